// The order of text keys: case and accents do not count, as in the original engine's indexes.
#pragma once

#include <QString>

struct sqlite3;

namespace platform::db {

inline constexpr const char *TextCollation = "tavtext";

// <0, 0, >0 as a sorts before, with, or after b in key order (both UTF-8).
int CompareText(const char *a, int lenA, const char *b, int lenB);
int CompareText(const QString &a, const QString &b);

// The text with case and accents folded away: two texts compare equal in key order exactly when
// their folded texts are the same.
QString FoldedText(const QString &text);

// Makes the collation known to a connection; every connection to our files needs it. Returns
// SQLite's result code.
int RegisterCollation(sqlite3 *db);

}   // namespace platform::db
