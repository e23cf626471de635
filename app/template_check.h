// The check a delivered template database passes before it is used: it must hold the program's
// whole structure, so that an empty or cut template (what a failed copy leaves) never becomes a
// database of the program nor takes the indexes away from the databases it upgrades.
#pragma once

#include "platform/db/definitions.h"

#include <QList>
#include <QString>

namespace app {

// True when the file opens and holds every table, field (of the same kind, a text at least as
// wide) and index (same fields, same uniqueness) of `schema`. Throws DbError (kind Busy) when
// another process holds the file; any other failure to read it is a false.
bool TemplateHoldsSchema(const QString &nativePath, const QList<platform::db::TableDef> &schema);

}   // namespace app
