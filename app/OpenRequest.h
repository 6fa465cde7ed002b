// The text of an open request that a second start sends to the running program: one or more commands
// `[Open("path")]` back to back. A double quote inside the path is written twice, so every path can be
// carried; the reader takes the commands one after another and ignores those it does not know.
#pragma once

#include <QString>
#include <QStringList>

QString FormatOpenRequest(const QStringList& FileNames);
// The paths of the request's Open commands, in order. Parsing stops at the first malformed command.
QStringList ParseOpenRequest(QStringView Request);
