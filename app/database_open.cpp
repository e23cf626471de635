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

template <std::size_t N>
void OpenCursors(Database &db, const TableCursor (&cursors)[N])
{
    AppState &s = St();
    for (const TableCursor &c : cursors) {
        s.*(c.cursor) = db.OpenTable(QLatin1String(c.table));
        (s.*(c.cursor))->SetIndex(QLatin1String(c.index));
    }
}

template <std::size_t N>
void CloseCursors(const TableCursor (&cursors)[N])
{
    AppState &s = St();
    for (const TableCursor &c : cursors)
        (s.*(c.cursor)).reset();
}

// Opens tavctl.mdb and its three tables; sauv receives its one row when empty.
void OpenControlTables()
{
    AppState &s = St();
    s.DbControl = Database::Open(ControlPath(), OpenMode::Shared);
    s.ControlDbOpen = true;
    OpenCursors(*s.DbControl, ControlCursors);
    if (s.RsSauv->RecordCount() == 0) {
        WaitAddNew(*s.RsSauv);
        s.RsSauv->SetField(QStringLiteral("chemin"), QString(""));
        s.RsSauv->Update();
    }
}

void OpenDossierTables()
{
    AppState &s = St();
    s.DbDossier = Database::Open(DossierPath(), OpenMode::Shared);
    s.DossierDbOpen = true;
    OpenCursors(*s.DbDossier, DossierCursors);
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

// The control template: upgrades tavctl.mdb, or becomes it. The template goes once it has served.
void ApplyControlTemplate()
{
    const QString templatePath = InBase(ControlTemplateFile);
    if (!QFile::exists(templatePath))
        return;
    bool served = true;
    if (QFile::exists(ControlPath()))
        served = Upgrade(templatePath, ControlPath());
    else
        CopyFile(templatePath, ControlPath());
    if (served)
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
    bool served = true;
    const QString root = InBase(DossierDbFile);
    if (QFile::exists(root)) {
        s.UpgradingDossier = false;
        served = Upgrade(templatePath, root) && served;
    } else {
        CopyFile(templatePath, root);
    }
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
    AppState &s = St();
    CloseCursors(ControlCursors);
    if (s.DbControl)
        s.DbControl->Close();
    s.DbControl.reset();
    s.ControlDbOpen = false;
}

void CloseDossierDatabase()
{
    AppState &s = St();
    CloseCursors(DossierCursors);
    if (s.DbDossier)
        s.DbDossier->Close();
    s.DbDossier.reset();
    s.DossierDbOpen = false;
}

bool OpenControlDatabase()
{
    ApplyControlTemplate();
    try {
        OpenControlTables();
        ApplyDossierTemplate();
        return true;
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        // Nothing half-open may stay on the file while it is repaired.
        CloseControlDatabase();
    }
    if (RepairControlDatabase())
        return true;
    platform::MsgBox(QString::fromUtf8(
        "Pb base de données tavtcl.mdb - illisible - procèder à une restauration"));
    return false;
}

bool RepairControlDatabase()
{
    try {
        Database::Repair(ControlPath());
        OpenControlTables();
        return true;
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        CloseControlDatabase();
        return false;
    }
}

bool OpenDossierDatabase()
{
    St().FiscalYearOpen = false;
    try {
        OpenDossierTables();
        return true;
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        CloseDossierDatabase();
    }
    platform::MsgBox(QString::fromUtf8("la base de données tavcptdb.mdb a été endommagée: "
                                       "le logiciel va essayer de la réparer"));
    try {
        Database::Repair(DossierPath());
        OpenDossierTables();
        return true;
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        CloseDossierDatabase();
        return false;
    }
}

} // namespace app
