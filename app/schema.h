// The structure of the control database ("tavctl.mdb") and of a dossier database
// ("tavcptdb.mdb"): every table, field and index. The template tool, the opening checks and the
// structure upgrade all read it from here.
#pragma once

#include "platform/db/definitions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace app {

inline constexpr char ControlDbFile[] = "tavctl.mdb";
inline constexpr char ControlTemplateFile[] = "tavctlvid.mdb";
inline constexpr char DossierDbFile[] = "tavcptdb.mdb";
inline constexpr char DossierTemplateFile[] = "tavcptvid.mdb";

// The empty date of the program: 1 January 100 (what an empty or invalid date box stores).
QDate EmptyDate();
// What a field of this kind holds when nothing was written in it: the default of every field of
// the schema, and what the structure upgrade fills empty fields with. False, the empty text, 0,
// the empty date.
QVariant EmptyValue(platform::db::FieldKind kind);

// Tables agent, dossier, sauv.
QList<platform::db::TableDef> ControlSchema();
// Tables ecr, exo, plancpt, soldcpt, typecr, a2035, crab, crabr, ajb, Moyenpaiement, entete, fic.
QList<platform::db::TableDef> DossierSchema();
// The number of characters text field `field` of table `table` of a dossier database holds, as
// declared here; 0 when the table has no such text field.
int DossierTextSize(const QString &table, const QString &field);

}   // namespace app
