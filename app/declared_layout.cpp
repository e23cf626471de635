// The fields the file declares against the program's.
#include "app/declared_layout.h"

#include "platform/db/database.h"

namespace app {

using platform::db::TableDef;

// The name is matched case-insensitively by HasDamagedFieldName, so a declared "xxaj" is passed
// over as well.
QString WideningField()
{
    return QStringLiteral("XXAJ");
}

// Two passes: the first only asks whether `declared` lacks any field of `own`. If it lacks none,
// no extra name counts. Otherwise any declared name unknown to `own`, other than WideningField,
// marks damage. With own {a,b,c}: declared {a,b} is an older file (false), {a,b,XXAJ} is an
// unfinished widening (false), and {a,b,x} is damaged (true).
bool HasDamagedFieldName(const TableDef &declared, const TableDef &own)
{
    bool lacks = false;
    for (const platform::db::FieldDef &f : own.fields)
        lacks = lacks || declared.FieldIndex(f.name) < 0;
    if (!lacks)
        return false;
    for (const platform::db::FieldDef &f : declared.fields) {
        if (own.FieldIndex(f.name) < 0 && f.name.compare(WideningField(), Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

void CheckDeclaredFields(const platform::db::Database &db, const QList<TableDef> &own)
{
    // Tables the file does not hold are skipped. The first damaged table throws, so later tables
    // go unchecked.
    for (const TableDef &table : own) {
        if (db.HasTable(table.name) && HasDamagedFieldName(db.Table(table.name), table))
            throw platform::db::DbError(
                QStringLiteral("a field name of %1 is damaged").arg(table.name),
                platform::db::DbErrorKind::Damaged);
    }
}

}   // namespace app
