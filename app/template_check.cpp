// The check of a delivered template database.
#include "app/template_check.h"

#include "platform/db/database.h"

namespace app {
namespace {

using platform::db::FieldKind;
using platform::db::TableDef;

// Same count, same order, names compared case-insensitively: ("numex", "jocod") matches ("NUMEX",
// "JOCOD"), but not ("jocod", "numex").
bool SameNames(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// Checks only that everything of `own` is in `have`: extra fields or indexes in the file are
// allowed. A text of 60 characters where 40 are declared passes, one of 30 fails.
bool HoldsTable(const TableDef &have, const TableDef &own)
{
    for (const platform::db::FieldDef &f : own.fields) {
        const int i = have.FieldIndex(f.name);
        if (i < 0 || have.fields[i].kind != f.kind)
            return false;
        if (f.kind == FieldKind::Text && have.fields[i].size < f.size)
            return false;
    }
    for (const platform::db::IndexDef &index : own.indexes) {
        const int i = have.IndexIndex(index.name);
        if (i < 0 || have.indexes[i].unique != index.unique
            || !SameNames(have.indexes[i].fields, index.fields))
            return false;
    }
    return true;
}

}   // namespace

bool TemplateHoldsSchema(const QString &nativePath, const QList<TableDef> &schema)
{
    try {
        // Any DbError other than Busy (missing, unreadable or damaged file) is taken as a template
        // that does not hold the schema; Busy is passed up so the caller can tell a locked file
        // from a bad one.
        auto db = platform::db::Database::Open(nativePath, platform::db::OpenMode::Exclusive);
        for (const TableDef &own : schema) {
            // The first missing or different table ends the check.
            if (!db->HasTable(own.name) || !HoldsTable(db->Table(own.name), own))
                return false;
        }
        return true;
    } catch (const platform::db::DbError &e) {
        if (e.kind == platform::db::DbErrorKind::Busy)
            throw;
        return false;
    }
}

}   // namespace app
