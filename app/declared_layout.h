// The fields a file declares for the program's tables, against the program's own. A file of an
// older version lacks the fields added since, and the upgrade gives them; but a table that lacks
// one of the program's fields and declares another name instead has had a name damaged (a byte of
// its statement): it is no layout the program ever wrote, and its rows go through the repair,
// which reads them with the program's declaration.
#pragma once

#include "platform/db/definitions.h"

#include <QList>
#include <QString>

namespace platform::db {
class Database;
}

namespace app {

// The field an interrupted widening of an older upgrade left in a table; the upgrade finishes it.
QString WideningField();

// True when `declared` lacks a field of `own` and declares a field `own` does not know.
bool HasDamagedFieldName(const platform::db::TableDef &declared, const platform::db::TableDef &own);

// Throws DbError (kind Damaged) when a table of `own` that the file holds has a damaged field name.
void CheckDeclaredFields(const platform::db::Database &db,
                         const QList<platform::db::TableDef> &own);

}   // namespace app
