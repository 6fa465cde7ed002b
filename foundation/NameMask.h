// Name masks of the selection lists (reverse engineering, Generate Database, CSV export): which names
// a typed mask shows.
#pragma once

#include <QString>

// Whether Name matches Mask ignoring case: "*" any text, "?" one character, "[abc]" one of a set and
// "[^abc]" one character outside it.
bool MatchesMask(const QString& Name, const QString& Mask);
