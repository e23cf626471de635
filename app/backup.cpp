// Backup of the databases.
#include "app/backup.h"

#include "app/database_open.h"
#include "app/dossier_code.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/schema.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/write_back.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <optional>

namespace app {
namespace {

QString Native(const QString &path)
{
    return platform::NativePath(path);
}

QString CopyFailure(const QString &from, std::optional<platform::WriteFault> fault)
{
    return platform::WithWriteCause(QString::fromUtf8("la copie de ") + platform::ShownPath(from)
                                        + QString::fromUtf8(" n'a pu s'effectuer"),
                                    fault, QLatin1String("!"))
           + QString::fromUtf8(" => sauvegarde incomplète");
}

// A database that the check finds damaged is not copied: the earlier backup's copy may be its
// only sound one. `database` names it, `whatToDo` says how it is repaired.
QString DamagedNotCopied(const QString &database, const QString &whatToDo)
{
    return database
           + QString::fromUtf8(" est endommagée : elle n'a pas été copiée, la copie de la "
                               "sauvegarde précédente est conservée. ")
           + whatToDo + QString::fromUtf8(" => sauvegarde incomplète");
}

// What to do about a damaged database that the backup opens again, and so repairs, before it
// shows what was not copied.
QString RepairedAtItsReopening()
{
    return QString::fromUtf8("Elle a été réparée à sa réouverture : refaites la sauvegarde");
}

// Copies the database `from` into the folder `folder` (made when missing) under the name `name`,
// once the check that its opening makes has found it sound; the failure's message, empty when
// it went well. A damaged database is not copied: `damaged` is then the message.
QString CopyInto(const QString &from, const QString &folder, const QString &name,
                 const QString &damaged)
{
    std::optional<platform::WriteFault> fault;
    try {
        platform::db::Database::Check(from);
    } catch (const platform::db::DbError &e) {
        if (e.kind == platform::db::DbErrorKind::Damaged)
            return damaged;
        return CopyFailure(from, platform::db::WriteFaultOf(e));
    }
    platform::WriteFault made = platform::WriteFault::WriteError;
    if (!platform::MakeFolder(folder, made))
        fault = made;
    else if (platform::CopyReplacing(from, QDir(folder).filePath(name), fault))
        return QString();
    return CopyFailure(from, fault);
}

// Copies the database of every listed dossier that has one; returns the failures.
QStringList CopyDossiers(const QString &folder)
{
    AppState &s = St();
    QStringList failures;
    platform::db::Recordset &dossiers = *s.RsDossier;
    dossiers.SetIndex(QStringLiteral("dossier01"));
    if (dossiers.RecordCount() == 0)
        return failures;
    for (platform::db::Recordset &dossier : dossiers.Rows()) {
        const QString code = dossier.Field(fields::code).toString();
        if (!IsValidDossierCode(code)) {
            failures << InvalidDossierCodeMessage(code)
                            + QString::fromUtf8(" => sauvegarde incomplète");
            continue;
        }
        const QString source = Native(s.BaseFolder + code + QLatin1Char('\\')
                                      + QLatin1String(DossierDbFile));
        if (!QFileInfo::exists(source))
            continue;
        // The open dossier is opened again once the copies are made, which repairs it; the
        // failures are shown only once it is.
        const bool open = s.DossierFolder != s.BaseFolder
                          && code.compare(s.DossierCode, Qt::CaseInsensitive) == 0;
        const QString damaged = DamagedNotCopied(
            QString::fromUtf8("la base de données du dossier %1 (%2)")
                .arg(code, platform::ShownPath(source)),
            open ? RepairedAtItsReopening()
                 : QString::fromUtf8("Ouvrez ce dossier, ce qui la réparera, avant la prochaine "
                                     "sauvegarde"));
        if (const QString failure = CopyInto(source, QDir(folder).filePath(code),
                                             QLatin1String(DossierDbFile), damaged);
            !failure.isEmpty())
            failures << failure;
    }
    return failures;
}

// sauv.chemin of its one row, as typed.
void RememberBackupFolder(const QString &typed)
{
    AppState &s = St();
    // Its commit tells whether the file kept the row when the disk fails at the end.
    platform::db::Transaction transaction(*s.DbControl);
    s.RsSauv->MoveFirst();
    WaitEdit(*s.RsSauv);
    s.RsSauv->SetField(fields::chemin, typed);
    s.RsSauv->Update();
    transaction.Commit();
}

}   // namespace

QString BackupFolder(const QString &typed)
{
    QString folder = typed;
    if (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    return folder;
}

bool IsUsableBackupFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString native = Native(folder);
    if (!QFileInfo(native).isDir())
        return false;
    QTemporaryFile probe(QDir(native).filePath(QStringLiteral("tavrin-XXXXXX")));
    return probe.open();
}

QString RememberedBackupFolder()
{
    platform::db::Recordset &sauv = *St().RsSauv;
    if (sauv.RecordCount() == 0)
        return QString();
    sauv.MoveFirst();
    return sauv.Field(fields::chemin).toString();
}

bool SaveToFolder(const QString &typed)
{
    AppState &s = St();
    const QString folder = BackupFolder(typed);
    if (!IsUsableBackupFolder(folder)) {
        platform::MsgBox(QString::fromUtf8("Chemin non retrouvé ou périphérique indisponible!"));
        return false;
    }
    s.CloseAfterBackup = false;
    // A folder that could not be remembered does not stop the backup: the user is told, and the
    // copies are made all the same.
    try {
        RememberBackupFolder(typed);
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &e) {
        s.RsSauv->CancelUpdate();
        if (!platform::db::RefusalTold(e))
            platform::MsgBox(platform::WithWriteCause(
                QString::fromUtf8("Le chemin de sauvegarde n'a pu être enregistré"),
                platform::db::WriteFaultOf(e)));
    }
    BackupDatabases(folder);
    return true;
}

void BackupDatabases(const QString &folder)
{
    AppState &s = St();
    const QString native = Native(folder);
    if (s.DossierDbOpen)
        CloseDossierDatabase();
    CloseControlDatabase();

    QStringList failures;
    const QString control = Native(s.BaseFolder + QLatin1String(ControlDbFile));
    // Shown only once the control database is open again: a damaged one was repaired there.
    const QString damaged = DamagedNotCopied(QString::fromUtf8("la base de données ")
                                                 + platform::ShownPath(control),
                                             RepairedAtItsReopening());
    if (const QString failure = CopyInto(control, native, QLatin1String(ControlDbFile), damaged);
        !failure.isEmpty())
        failures << failure;

    if (!OpenControlDatabase()) {
        platform::MsgBox(QString::fromUtf8("la réouverture de la base de données ")
                         + platform::ShownPath(s.BaseFolder + QStringLiteral("tavcptl.mdb"))
                         + QString::fromUtf8(" ne peut s'effectuer normalement! "
                                             "=> fermeture du logiciel"));
        s.CloseAfterBackup = true;
        return;
    }
    failures << CopyDossiers(native);

    if (s.DossierFolder != s.BaseFolder) {
        s.RsDossier->SetIndex(QStringLiteral("dossier01"));
        s.RsDossier->Seek(QStringLiteral("="), {s.DossierCode});
        // A dossier whose row has gone cannot be reopened either.
        if (s.RsDossier->NoMatch() || !OpenDossierDatabase()) {
            platform::MsgBox(QString::fromUtf8("la réouverture de la base de données ")
                             + platform::ShownPath(s.DossierFolder + QStringLiteral("tavcptdb.mdb"))
                             + QString::fromUtf8(" ne peut s'effectuer normalement! "
                                                 "=> fermeture de l'exercice"));
            s.CloseAfterBackup = true;
            s.FiscalYearOpen = false;
            s.DossierCode.clear();
            s.DossierFolder = s.BaseFolder;
            return;
        }
    }
    if (!failures.isEmpty()) {
        platform::MsgBox(failures.join(QLatin1Char('\n')));
        return;
    }
    platform::MsgBox(QStringLiteral("sauvegarde OK"));
}

}   // namespace app
