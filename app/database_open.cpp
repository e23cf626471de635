// Opening and repairing the databases.
#include "app/database_open.h"

#include "app/lock_wait.h"
#include "app/schema.h"
#include "app/state.h"
#include "app/upgrade.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"

#include <QFile>
#include <memory>
#include <span>

namespace app {
namespace {

using platform::db::Database;
using platform::db::DbError;
using platform::db::OpenMode;
using platform::db::Recordset;
using Cursor = std::unique_ptr<Recordset> AppState::*;

struct TableCursor {
    const char *table;
    const char *index;
    Cursor cursor;
};

// In the order they are opened.
const TableCursor ControlCursors[] = {
    {"agent", "agent01", &AppState::RsAgent},
    {"dossier", "dossier01", &AppState::RsDossier},
    {"sauv", "sauv01", &AppState::RsSauv},
};

const TableCursor DossierCursors[] = {
    {"ajb", "ajb01", &AppState::RsAjb},
    {"crab", "crab01", &AppState::RsCrab},
    {"crabr", "crabr01", &AppState::RsCrabr},
    {"a2035", "a203501", &AppState::RsA2035},
    {"exo", "exo01", &AppState::RsExo},
    {"plancpt", "plancpt01", &AppState::RsPlancpt},
    {"soldcpt", "soldcpt01", &AppState::RsSoldcpt},
    {"typecr", "typecr01", &AppState::RsTypecr},
    {"ecr", "ecr01", &AppState::RsEcr},
    {"Moyenpaiement", "moyenpaiement1", &AppState::RsMoyenpaiement},
    {"entete", "entete01", &AppState::RsEntete},
    {"fic", "fic01", &AppState::RsFic},
};

// A database of the program: where the state keeps it, its open flag and its cursors.
struct DatabaseSlot {
    std::unique_ptr<Database> AppState::*db;
    bool AppState::*open;
    std::span<const TableCursor> cursors;
};

const DatabaseSlot Control{&AppState::DbControl, &AppState::ControlDbOpen, ControlCursors};
const DatabaseSlot Dossier{&AppState::DbDossier, &AppState::DossierDbOpen, DossierCursors};

QString InBase(const char *file)
{
    return platform::NativePath(St().BaseFolder + QLatin1String(file));
}

QString ControlPath()
{
    return InBase(ControlDbFile);
}

QString DossierPath()
{
    return platform::NativePath(St().DossierFolder + QLatin1String(DossierDbFile));
}

void CloseSlot(const DatabaseSlot &slot)
{
    AppState &s = St();
    for (const TableCursor &c : slot.cursors)
        (s.*(c.cursor)).reset();
    if (s.*slot.db)
        (s.*slot.db)->Close();
    (s.*slot.db).reset();
    s.*slot.open = false;
}

// Replaces what the slot holds: a handle still open on the file would hold its lock against
// the new opening.
void OpenSlot(const DatabaseSlot &slot, const QString &path)
{
    AppState &s = St();
    CloseSlot(slot);
    s.*slot.db = Database::Open(path, OpenMode::Shared);
    s.*slot.open = true;
    for (const TableCursor &c : slot.cursors) {
        s.*(c.cursor) = (s.*slot.db)->OpenTable(QLatin1String(c.table));
        (s.*(c.cursor))->SetIndex(QLatin1String(c.index));
    }
}

// Runs an opening; on a failure (other than the end of the program) closes what it left
// half-open, so that nothing stays on the file while it is repaired, and returns false.
template <typename Opening>
bool Attempt(const DatabaseSlot &slot, Opening opening)
{
    try {
        opening();
        return true;
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        CloseSlot(slot);
        return false;
    }
}

// Opens tavctl.mdb and its three tables; sauv receives its one row when empty.
void OpenControlTables()
{
    AppState &s = St();
    OpenSlot(Control, ControlPath());
    if (s.RsSauv->RecordCount() == 0) {
        WaitAddNew(*s.RsSauv);
        s.RsSauv->SetField(QStringLiteral("chemin"), QString(""));
        s.RsSauv->Update();
    }
}

void OpenDossierTables()
{
    AppState &s = St();
    OpenSlot(Dossier, DossierPath());
    Recordset &entete = *s.RsEntete;
    if (entete.RecordCount() > 0) {
        entete.MoveFirst();
        return;
    }
    WaitAddNew(entete);
    entete.SetField(QStringLiteral("enr"), 1);
    for (const char *field : {"nom", "nomc", "ad1", "ad3", "cp", "tel", "fax", "siren", "ape",
                              "lig1", "lig2", "lig3", "notva"})
        entete.SetField(QLatin1String(field), QString(""));
    entete.Update();
    entete.SetBookmark(entete.LastModified());
}

// The upgrade of one database from a template; false when it did not run.
bool Upgrade(const QString &templatePath, const QString &targetPath)
{
    const UpgradeFunction &upgrade = UpgradeHook();
    return upgrade ? upgrade(templatePath, targetPath) : false;
}

void CopyFile(const QString &from, const QString &to)
{
    if (!QFile::copy(from, to))
        throw DbError(QStringLiteral("cannot copy %1 to %2").arg(from, to));
}

void RemoveFile(const QString &path)
{
    if (!QFile::remove(path))
        throw DbError(QStringLiteral("cannot delete %1").arg(path));
}

// The template upgrades the database at target, or becomes it when there is none; true when it
// has served.
// A template that is not a sound database never becomes a database of the program: it is
// reported and left for the user to replace.
bool IsSoundDatabase(const QString &path)
{
    try {
        Database::Open(path, OpenMode::Exclusive)->Close();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

bool ServeTemplate(const QString &templatePath, const QString &target)
{
    if (QFile::exists(target))
        return Upgrade(templatePath, target);
    if (!IsSoundDatabase(templatePath)) {
        platform::MsgBox(QStringLiteral("La base de données modèle ")
                         + platform::WindowsPath(templatePath)
                         + QStringLiteral(" est illisible: elle n'a pas été utilisée."));
        return false;
    }
    CopyFile(templatePath, target);
    return true;
}

// The control template: upgrades tavctl.mdb, or becomes it. The template goes once it has served.
void ApplyControlTemplate()
{
    const QString templatePath = InBase(ControlTemplateFile);
    St().UpgradingDossier = false;
    if (QFile::exists(templatePath) && ServeTemplate(templatePath, ControlPath()))
        RemoveFile(templatePath);
}

// The dossier template: upgrades (or becomes) the root copy, then upgrades every listed dossier
// that has a database. It goes once it has served every one of them.
void ApplyDossierTemplate()
{
    AppState &s = St();
    const QString templatePath = InBase(DossierTemplateFile);
    if (!QFile::exists(templatePath))
        return;
    s.UpgradingDossier = false;
    bool served = ServeTemplate(templatePath, InBase(DossierDbFile));
    Recordset &dossiers = *s.RsDossier;
    dossiers.SetIndex(QStringLiteral("dossier01"));
    if (dossiers.RecordCount() > 0) {
        for (dossiers.MoveFirst(); !dossiers.Eof(); dossiers.MoveNext()) {
            const QString target = platform::NativePath(
                s.BaseFolder + dossiers.Text(QStringLiteral("code")) + QLatin1Char('\\')
                + QLatin1String(DossierDbFile));
            if (!QFile::exists(target))
                continue;
            s.UpgradingDossier = true;
            served = Upgrade(templatePath, target) && served;
        }
    }
    if (served)
        RemoveFile(templatePath);
}

} // namespace

void CloseControlDatabase()
{
    CloseSlot(Control);
}

void CloseDossierDatabase()
{
    CloseSlot(Dossier);
}

bool OpenControlDatabase()
{
    ApplyControlTemplate();
    if (Attempt(Control, [] {
            OpenControlTables();
            ApplyDossierTemplate();
        }))
        return true;
    if (RepairControlDatabase())
        return true;
    platform::MsgBox(QString::fromUtf8(
        "Pb base de données tavtcl.mdb - illisible - procèder à une restauration"));
    return false;
}

bool RepairControlDatabase()
{
    return Attempt(Control, [] {
        Database::Repair(ControlPath());
        OpenControlTables();
    });
}

bool OpenDossierDatabase()
{
    St().FiscalYearOpen = false;
    if (Attempt(Dossier, OpenDossierTables))
        return true;
    platform::MsgBox(QString::fromUtf8("la base de données tavcptdb.mdb a été endommagée: "
                                       "le logiciel va essayer de la réparer"));
    return Attempt(Dossier, [] {
        Database::Repair(DossierPath());
        OpenDossierTables();
    });
}

} // namespace app
