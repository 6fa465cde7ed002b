// Reading and writing whole text files: decoding by byte-order mark, else UTF-8 when valid, else
// Latin-1; writing through a temporary file renamed over the target, so a file is written whole or not.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

QString DecodeText(const QByteArray& bytes);
QString ReadTextFile(const QString& fileName);      // raises EntivaError naming the file
QStringList ReadTextLines(const QString& fileName); // split at LF, CR LF or CR
void WriteBytesFile(const QString& fileName, const QByteArray& bytes);
void WriteTextFile(const QString& fileName, const QString& text, bool byteOrderMark = false); // UTF-8
