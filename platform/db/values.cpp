/*
 * Converts between the program's field values and what the file stores, and between field
 * definitions and the types and defaults the file declares. DeclaredType and FieldFromDeclared
 * share one table of declared names, plus TEXT(n) for texts, so each declared type reads back as
 * its kind; DefaultClause and DefaultFromSql do the same for defaults. ToStored gives the stored
 * form of a value and FromStored turns it back. BindStored and ColumnStored move stored values in
 * and out of SQLite statements. Dates are parsed by one digit reader that works on both QString
 * data and stored UTF-8 bytes.
 */
#include "platform/db/values.h"

#include <QDate>
#include <cmath>
#include <sqlite3.h>

namespace platform::db {

namespace {

// The declared type of every kind of field but Text, which carries its size ("TEXT(50)").
struct KindName {
    FieldKind kind;
    const char *declared;
};
// The single list both directions use: a kind added here is declared and read back alike.
constexpr KindName SizelessKinds[] = {
    {FieldKind::Integer, "INTEGER16"}, {FieldKind::Whole, "INTEGER32"}, {FieldKind::Num2, "NUM2"},
    {FieldKind::Double, "DOUBLE"},     {FieldKind::Bool, "BOOL"},       {FieldKind::Date, "DATE"},
    {FieldKind::Memo, "LONGTEXT"},
};

}   // namespace

QString DeclaredType(const FieldDef &field)
{
    if (field.kind == FieldKind::Text)
        return QStringLiteral("TEXT(%1)").arg(TextCapacity(field));
    for (const KindName &k : SizelessKinds) {
        if (k.kind == field.kind)
            return QLatin1String(k.declared);
    }
    // A kind that is neither Text nor in the table declares as an empty type.
    return {};
}

QString DefaultClause(const FieldDef &field)
{
    const QVariant &v = field.defaultValue;
    // Only qint64, double and QString defaults give a clause; an Int or Bool QVariant gives none.
    // Doubles are written with 17 significant digits so they read back as the same double.
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QStringLiteral(" DEFAULT %1").arg(v.toLongLong());
    case QMetaType::Double:
        return QStringLiteral(" DEFAULT %1").arg(v.toDouble(), 0, 'g', 17);
    case QMetaType::QString: {
        QString text = v.toString();
        // Single quotes are doubled for SQL, e.g. it's becomes 'it''s'; DefaultFromSql undoes
        // this.
        text.replace(QLatin1Char('\''), QLatin1String("''"));
        return QStringLiteral(" DEFAULT '%1'").arg(text);
    }
    default:
        return {};
    }
}

namespace {

// The stored value of a default as SQLite gives its text back: a quoted text or a number.
QVariant DefaultFromSql(const QString &sql)
{
    const QString t = sql.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) {
        QString text = t.mid(1, t.size() - 2);
        text.replace(QLatin1String("''"), QLatin1String("'"));
        return text;
    }
    // The integer is tried first, so "0" comes back as qint64 and "0.5" as double; any other text
    // throws.
    bool ok = false;
    const qint64 whole = t.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = t.toDouble(&ok);
    if (ok)
        return number;
    throw DbError(QStringLiteral("unknown default value %1").arg(sql));
}

}   // namespace

FieldDef FieldFromDeclared(const QString &name, const QString &declared, const QString &defaultSql)
{
    // The type is uppercased, so "text(50)" matches too.
    const QString t = declared.trimmed().toUpper();
    FieldDef f{name, FieldKind::Text, 0, DefaultFromSql(defaultSql)};
    if (t.startsWith(QLatin1String("TEXT("))) {
        // mid(5, size-6) drops "TEXT(" and the last character: "TEXT(50)" of 8 characters gives
        // "50". A size that is not a number reads as 0.
        f.size = t.mid(5, t.size() - 6).toInt();
        return f;
    }
    for (const KindName &k : SizelessKinds) {
        if (t == QLatin1String(k.declared)) {
            f.kind = k.kind;
            return f;
        }
    }
    throw DbError(QStringLiteral("field %1: unknown declared type %2").arg(name, declared));
}

QString Quoted(const QString &identifier)
{
    QString q = identifier;
    // Embedded double quotes are doubled: a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString DateText(const QDate &date)
{
    // The zero-padded form of exactly 10 characters is the only one datePartsOf accepts, for years
    // 1 to 9999.
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

namespace {

struct DateParts {
    // -1 marks a part that was not all digits.
    int year = -1, month = -1, day = -1;
    bool read() const { return year >= 0 && month >= 0 && day >= 0; }
};

// Dates are read on every row a walk meets: digits are read in place.
template <typename Char>
DateParts datePartsOf(const Char *t, qsizetype size)
{
    // Only the yyyy-MM-dd shape is read: "2024-1-05" has 9 characters and gives no parts.
    if (size != 10 || t[4] != Char('-') || t[7] != Char('-'))
        return {};
    const auto number = [t](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (t[i] < Char('0') || t[i] > Char('9'))
                return -1;
            n = n * 10 + int(t[i] - Char('0'));
        }
        return n;
    };
    return {number(0, 4), number(5, 2), number(8, 2)};
}

QDate dateOf(const DateParts &parts)
{
    // read() checks digits only. A month of 13 still reaches QDate, which makes it an invalid
    // date.
    return parts.read() ? QDate(parts.year, parts.month, parts.day) : QDate();
}

}   // namespace

QDate DateFromText(const QString &text)
{
    // QString data is UTF-16, read as char16_t, so no conversion to bytes is made.
    return dateOf(datePartsOf(reinterpret_cast<const char16_t *>(text.constData()), text.size()));
}

QDate DateFromText(QByteArrayView text)
{
    return dateOf(datePartsOf(text.data(), text.size()));
}

bool IsDateText(QByteArrayView text)
{
    const DateParts parts = datePartsOf(text.data(), text.size());
    // Checks validity without building a QDate, so "2023-02-30" is refused.
    return parts.read() && QDate::isValid(parts.year, parts.month, parts.day);
}

qint64 RoundCents(double amount)
{
    // nearbyint uses the current rounding mode, by default to nearest even: 0.125 gives 12.5,
    // which becomes 12.
    return static_cast<qint64>(std::nearbyint(amount * 100.0));
}

qint64 StoredCents(const FieldDef &field, const QVariant &stored)
{
    if (!IsNumberAmount(stored))
        return 0;
    // A Num2 integer is already cents. Anything else goes through FromStored as euros: an Integer
    // field holding 12 gives 1200, a double 3.5 gives 350.
    if (stored.typeId() == QMetaType::LongLong && field.kind == FieldKind::Num2)
        return stored.toLongLong();
    return RoundCents(FromStored(field, stored).toDouble());
}

bool IsNumberAmount(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::LongLong:
        return true;
    case QMetaType::Double: {
        // Euros whose cents a 64-bit count holds: past it, and for an infinity, no cents.
        const double cents = stored.toDouble() * 100.0;
        // 9.2e18 lies just below 2^63, so the cast in RoundCents stays within qint64.
        return std::isfinite(cents) && std::fabs(cents) < 9.2e18;
    }
    default:   // Null, or a text
        return false;
    }
}

namespace {

[[noreturn]] void mismatch(const FieldDef &field, const QVariant &value)
{
    throw DbError(QStringLiteral("field %1: cannot store %2").arg(field.name, value.toString()));
}

qint64 toWhole(const FieldDef &field, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Doubles are rounded, not truncated: 2.6 gives 3.
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return static_cast<qint64>(std::nearbyint(value.toDouble()));
    default:
        break;
    }
    bool ok = false;
    qint64 v = value.toLongLong(&ok);
    // A text such as "3.6" fails as an integer and is read as a double, giving 4. A text that is
    // neither throws.
    if (!ok) {
        double d = value.toDouble(&ok);
        if (!ok)
            mismatch(field, value);
        v = static_cast<qint64>(std::nearbyint(d));
    }
    return v;
}

double toDouble(const FieldDef &field, const QVariant &value)
{
    bool ok = false;
    double d = value.toDouble(&ok);
    if (!ok)
        mismatch(field, value);
    return d;
}

}   // namespace

QVariant ToStored(const FieldDef &field, const QVariant &value)
{
    // Null input: a Bool becomes 0. A null QString stays an empty text for Text and Memo fields
    // and becomes Null for the others.
    if (!value.isValid() || value.isNull()) {
        if (field.kind == FieldKind::Bool)
            return qint64(0);
        if (value.typeId() == QMetaType::QString)   // a null QString is still a text: ""
            return field.kind == FieldKind::Text || field.kind == FieldKind::Memo
                       ? QVariant(QString(QLatin1String("")))
                       : QVariant();
        return {};
    }
    switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return value.toString();
    case FieldKind::Integer:
    case FieldKind::Whole:
        return toWhole(field, value);
    case FieldKind::Num2:
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // An integral value counts euros: 5 is stored as 500 cents. Fractional values are
            // rounded to the cent.
            return value.toLongLong() * 100;
        default:
            return RoundCents(toDouble(field, value));
        }
    case FieldKind::Double:
        return toDouble(field, value);
    case FieldKind::Bool:
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            // "vrai" and "faux" are accepted alongside "true" and "false", after trimming and
            // lowercasing. Any other text goes through toWhole, so "2" is true.
            if (s == QLatin1String("true") || s == QLatin1String("vrai"))
                return qint64(1);
            if (s == QLatin1String("false") || s == QLatin1String("faux"))
                return qint64(0);
        }
        return qint64(toWhole(field, value) != 0 ? 1 : 0);
    case FieldKind::Date: {
        QDate d;
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString)
            d = DateFromText(value.toString());
        // An invalid date, or a text not in yyyy-MM-dd form, throws. So does a year before 1,
        // which DateText could not write in a form that reads back.
        if (!d.isValid())
            mismatch(field, value);
        if (d.year() < 1)
            mismatch(field, value);
        return DateText(d);
    }
    }
    return {};
}

QVariant FromStored(const FieldDef &field, const QVariant &stored)
{
    if (!stored.isValid())
        return field.kind == FieldKind::Bool ? QVariant(false) : QVariant();
    switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return stored.toString();
    case FieldKind::Integer:
    case FieldKind::Whole:
        return stored.toLongLong();
    case FieldKind::Num2:
        if (stored.typeId() == QMetaType::Double)   // written by another program
            return stored.toDouble();
        // Cents go back to euros: 1234 becomes 12.34.
        return static_cast<double>(stored.toLongLong()) / 100.0;
    case FieldKind::Double:
        return stored.toDouble();
    case FieldKind::Bool:
        // Any nonzero integer reads as true.
        return stored.toLongLong() != 0;
    case FieldKind::Date:
        return DateFromText(stored.toString());
    }
    return {};
}

void BindStored(sqlite3_stmt *stmt, int param, const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::LongLong:
        sqlite3_bind_int64(stmt, param, stored.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, param, stored.toDouble());
        break;
    case QMetaType::QString: {
        // Reads the QString in place. SQLITE_TRANSIENT makes SQLite copy the UTF-8 bytes, since u
        // is destroyed when this case ends.
        const QString &s = *static_cast<const QString *>(stored.constData());
        QByteArray u = s.toUtf8();
        sqlite3_bind_text(stmt, param, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        // Invalid values, and any type other than qint64, double and QString, are bound as NULL.
        sqlite3_bind_null(stmt, param);
    }
}

// Through the column's value: one call into the connection per column instead of one for its
// type and more for its content. (A connection is only ever used from the thread that opened
// it, so reading the value unguarded is safe.)
QVariant ColumnStored(sqlite3_stmt *stmt, int column)
{
    sqlite3_value *value = sqlite3_column_value(stmt, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // sqlite3_value_text is called before sqlite3_value_bytes, so the byte count is that of
        // the UTF-8 text. A blob's bytes are read as UTF-8 text too.
        auto p = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return QString::fromUtf8(p, sqlite3_value_bytes(value));
    }
    default:
        return {};
    }
}

}   // namespace platform::db
