// The structure of the control database ("tavctl.mdb") and of a dossier database
// ("tavcptdb.mdb"): every table, field and index. The template tool, the opening checks and the
// structure upgrade all read it from here.
#pragma once

#include "platform/db/definitions.h"

#include <QList>
#include <QString>

namespace app {

inline constexpr char ControlDbFile[] = "tavctl.mdb";
inline constexpr char ControlTemplateFile[] = "tavctlvid.mdb";
inline constexpr char DossierDbFile[] = "tavcptdb.mdb";
inline constexpr char DossierTemplateFile[] = "tavcptvid.mdb";

// Tables agent, dossier, sauv.
QList<platform::db::TableDef> ControlSchema();
// Tables ecr, exo, plancpt, soldcpt, typecr, a2035, crab, crabr, ajb, Moyenpaiement, entete, fic.
QList<platform::db::TableDef> DossierSchema();

} // namespace app
