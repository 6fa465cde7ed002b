// The text of an open request that a second start sends to the running program: one or more commands
// `[Open("path")]` back to back. A double quote inside the path is written twice, so every path can be
// carried; the reader takes the commands one after another and ignores those it does not know.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

QString FormatOpenRequest(const QStringList& FileNames);
// The paths of the request's Open commands, in order. Parsing stops at the first malformed command.
QStringList ParseOpenRequest(QStringView Request);

// Which missing files of open requests to report now. A flood of requests naming the same missing
// file is reported once: a file reported is named again only after requests for it stopped for
// QuietMs. Time is passed in (milliseconds of one monotonic clock), so that tests need not wait.
class TMissingFileReports {
public:
    static constexpr qint64 QuietMs = 10000;
    QStringList Fresh(const QStringList& Missing, qint64 NowMs);

private:
    QHash<QString, qint64> FLastAsked; // each reported file, and when a request last named it
};

// The message for missing files of open requests: the first few named, the rest counted.
QString MissingFilesMessage(const QStringList& Missing);
