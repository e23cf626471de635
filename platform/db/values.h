// How each kind of field is declared in the file and how its values are stored: texts as text,
// numbers as integers (amounts in whole cents), booleans as 0/1, dates as ISO-8601 text.
#pragma once

#include "platform/db/definitions.h"

#include <QVariant>

struct sqlite3_stmt;

namespace platform::db {

// Name of the hidden row id column that every table has: the bookmark.
inline constexpr const char *RowIdColumn = "tavrid";

QString DeclaredType(const FieldDef &field);   // "TEXT(30)", "NUM2", ...
// The field's DEFAULT clause (" DEFAULT 0", " DEFAULT ''"), empty when it has no default.
QString DefaultClause(const FieldDef &field);
// A field as the file declares it: its type and the text of its default (empty: none).
FieldDef FieldFromDeclared(const QString &name, const QString &declared,
                           const QString &defaultSql = {});
QString Quoted(const QString &identifier);   // "name" with quotes doubled

// A stored value: invalid (Null), qint64, double or QString. A Bool field is never Null: Null
// is stored and read as False.
QVariant ToStored(const FieldDef &field, const QVariant &value);   // throws on a bad value
QVariant FromStored(const FieldDef &field, const QVariant &stored);

QString DateText(const QDate &date);
QDate DateFromText(const QString &text);
QDate DateFromText(QByteArrayView text);   // the same from the stored UTF-8 bytes
qint64 RoundCents(double amount);          // amount x 100, half to even
// A stored amount in whole cents: the one reading of a stored amount, for the cursors and for
// every sum of amounts. Whole cents as the program stores them; euros with decimals, as another
// program may write them, to the cent (half to even); an amount that is no number (below) as 0,
// so that its line is still listed and its piece can be opened and its amount typed again.
qint64 StoredCents(const FieldDef &field, const QVariant &stored);
// Whether a stored amount is a number of cents: not an empty amount (Null), nor a text (no
// number: the engine keeps as numbers every text that reads as one, "3011,98" stays a text),
// nor a number past what cents can count. A piece that holds such an amount cannot be known to
// balance, whatever its other amounts: the checks name it as one whose amount is unreadable.
bool IsNumberAmount(const QVariant &stored);
// Whether DateFromText reads the stored bytes as a valid date, without making it.
bool IsDateText(QByteArrayView text);

// Binding and reading of stored values on a statement (columns and parameters from 0 and 1).
void BindStored(sqlite3_stmt *stmt, int param, const QVariant &stored);
QVariant ColumnStored(sqlite3_stmt *stmt, int column);

}   // namespace platform::db
