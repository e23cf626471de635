// Backup of the databases.
#include "app/backup.h"

#include "app/database_open.h"
#include "app/dossier_code.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/schema.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/database_copy.h"
#include "platform/db/file_identity.h"
#include "platform/db/live_files.h"
#include "platform/db/recordset.h"
#include "platform/db/repair_stamp.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/write_back.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariantList>
#include <optional>

namespace app {
namespace {

QString Native(const QString &path)
{
    return platform::NativePath(path);
}

// The native path of the database of the dossier `code`.
QString DossierDatabase(const QString &code)
{
    return Native(St().BaseFolder + code + QLatin1Char('\\') + QLatin1String(DossierDbFile));
}

// The codes of the dossiers that the control database lists, when it is open and reads, each
// a folder name.
QStringList ListedDossiers()
{
    AppState &s = St();
    QStringList codes;
    try {
        if (s.ControlDbOpen && s.DbControl)
            s.DbControl->Select(QStringLiteral("SELECT \"code\" FROM \"dossier\""), {},
                                [&codes](const QVariantList &row) {
                                    const QString code = row.value(0).toString();
                                    if (IsValidDossierCode(code))
                                        codes << code;
                                });
    } catch (const platform::db::DbError &) {
        // Told by the backup itself, which reads the list again once the control database is
        // opened afresh.
    }
    return codes;
}

// The native path of the control database.
QString ControlDatabase()
{
    return Native(St().BaseFolder + QLatin1String(ControlDbFile));
}

// The databases a backup copies (native paths), which no copy may replace: the control
// database and each listed dossier's.
QStringList LiveDatabases()
{
    QStringList live{ControlDatabase()};
    for (const QString &code : ListedDossiers())
        live << DossierDatabase(code);
    return live;
}

// The database, of those a backup copies, that would be replaced by a copy into the native
// folder `folder`: its own or another's copy would be that very file, whatever the path that
// leads there (platform/db/live_files.h): the base folder typed otherwise, a link to it or into
// it, the same folder through another file system. Empty when there is none. Each copy is judged
// again as it is made (CopyDatabase).
QString DatabaseUnderACopy(const QString &folder)
{
    const QStringList live = LiveDatabases();
    QStringList copies{QDir(folder).filePath(QLatin1String(ControlDbFile))};
    for (const QString &code : ListedDossiers())
        copies << QDir(QDir(folder).filePath(code)).filePath(QLatin1String(DossierDbFile));
    for (const QString &copy : copies)
        if (const QString held = platform::db::LiveFileAt(copy, live); !held.isEmpty())
            return held;
    return QString();
}

// Why no backup goes into the folder `folder`: the copy there would replace `database` itself.
QString CopyOverItselfRefusal(const QString &folder, const QString &database)
{
    return QString::fromUtf8("Le dossier %1 ne peut recevoir la sauvegarde : la copie de %2 y "
                             "serait ce fichier lui-même, que la sauvegarde écraserait. "
                             "Choisissez un dossier à part, hors de %3, de préférence sur un "
                             "autre disque (une clé USB par exemple).")
        .arg(platform::ShownPath(folder), platform::ShownPath(database),
             platform::ShownPath(Native(St().BaseFolder)));
}

// Why no copy goes into the folder `folder`: its path leads nowhere, a symbolic link on it
// leading back to itself.
QString LinkLoopRefusal(const QString &folder)
{
    return QString::fromUtf8("Le dossier %1 ne peut recevoir la sauvegarde : son chemin passe par "
                             "un lien symbolique qui ramène à lui-même (une boucle de liens). "
                             "Supprimez ou corrigez ce lien, ou choisissez un autre dossier.")
        .arg(platform::ShownPath(folder));
}

// Why the copy of `database` did not go into the folder `folder`: another program put a file or
// a link at the name of the copy being made (`partial`), through which nothing is written.
QString TakenNameRefusal(const QString &folder, const QString &database, const QString &partial)
{
    return QString::fromUtf8("Le dossier %1 ne peut recevoir la sauvegarde : pendant la copie de "
                             "%2, un autre programme y a mis un fichier ou un lien au nom %3, à "
                             "la place de la copie en cours ; rien n'a été écrit à travers lui. "
                             "Choisissez un dossier où aucun autre programme n'écrit.")
        .arg(platform::ShownPath(folder), platform::ShownPath(database),
             QFileInfo(partial).fileName());
}

// Refuses, with the words why, a folder where a copy would replace a database: true when it
// did.
bool RefusedAsItsOwnFiles(const QString &folder)
{
    const QString native = Native(folder);
    const QString database = DatabaseUnderACopy(native);
    if (database.isEmpty())
        return false;
    platform::MsgBox(CopyOverItselfRefusal(native, database));
    return true;
}

QString CopyFailure(const QString &from, std::optional<platform::WriteFault> fault)
{
    const QString failed = QString::fromUtf8("la copie de ") + platform::ShownPath(from)
                           + QString::fromUtf8(" n'a pu s'effectuer");
    // Every failure but a write's is the disk that could not read a file.
    return (fault ? platform::WithWriteCause(failed, fault, QLatin1String("!"))
                  : platform::WithReadCause(failed, QLatin1String("!")))
           + QString::fromUtf8(" => sauvegarde incomplète");
}

// What the backup folder keeps of a database that was not copied: the earlier backup's copy,
// when there is one, may be its only sound one.
QString EarlierCopy(const QString &copy)
{
    return QFileInfo::exists(copy)
               ? QString::fromUtf8("la copie de la sauvegarde précédente est conservée")
               : QString::fromUtf8("la sauvegarde n'en contient aucune copie");
}

// A database that was not copied: `database` names it, `why` says why, `whatToDo` how to mend
// it; `copy` is its copy in the backup folder.
QString NotCopied(const QString &database, const QString &why, const QString &copy,
                  const QString &whatToDo)
{
    return database + why + QString::fromUtf8(" : elle n'a pas été copiée, ") + EarlierCopy(copy)
           + QString::fromUtf8(". ") + whatToDo + QString::fromUtf8(" => sauvegarde incomplète");
}

// The name under which a backup keeps `copy`, made before a repair of today.
QString KeptAfterRepairToday(const QString &copy)
{
    return platform::ShownPath(platform::db::KeptCopyName(copy, platform::Today()));
}

// What to do about a damaged database that the backup opens again, and so repairs, before it
// shows what was not copied; `copy` is its copy in the backup folder, which the next backup
// keeps, made before the repair.
QString RepairedAtItsReopening(const QString &copy)
{
    QString text = QString::fromUtf8("Elle a été réparée à sa réouverture : refaites la "
                                     "sauvegarde");
    if (QFileInfo::exists(copy))
        text += QString::fromUtf8(", votre dernière sauvegarde y sera conservée sous le nom ")
                + KeptAfterRepairToday(copy);
    return text;
}

// The earlier copy of `database` kept under the name `kept`: the database was repaired since.
QString KeptNote(const QString &database, const QString &kept)
{
    return database
           + QString::fromUtf8(" a été réparée depuis la sauvegarde précédente : votre dernière "
                               "sauvegarde est conservée sous le nom ")
           + platform::ShownPath(kept);
}

// The program's opening `db` when it holds the file `path`, else null.
platform::db::Database *HeldOpen(platform::db::Database *db, const QString &path)
{
    return db && QFileInfo(db->Path()) == QFileInfo(path) ? db : nullptr;
}

// A database to copy, and what the user is told of it.
struct Source {
    QString path;       // native
    QString database;   // how the messages name it
    // What to do when it is damaged; empty: it is repaired at its reopening by the backup.
    QString whenDamaged;
    platform::db::Database *open = nullptr;   // the program's opening of it, if it holds it
};

// What a backup tells: the databases not copied, and the earlier copies kept; and how long the
// dossiers' copies took.
struct Told {
    QStringList failures;
    QStringList kept;
    BackupPhases phases;
};

// Copies the database `source` into the folder `folder` (made when missing) under the name
// `name`, never over one of the `live` databases. The failure's message, empty when it went
// well; `outcome` says how it went. An earlier copy kept, and the time taken, go to `told`.
QString CopyInto(const Source &source, const QString &folder, const QString &name,
                 const QStringList &live, platform::db::CopyOutcome &outcome, Told &told)
{
    const QString incomplete = QString::fromUtf8(" => sauvegarde incomplète");
    outcome = platform::db::CopyOutcome::Failed;
    platform::WriteFault made = platform::WriteFault::WriteError;
    if (!platform::MakeFolderSynced(folder, made))
        return platform::IsLinkLoop(folder) ? LinkLoopRefusal(folder) + incomplete
                                            : CopyFailure(source.path, made);
    const QString copy = QDir(folder).filePath(name);
    const platform::db::DatabaseCopy done = platform::db::CopyDatabase(source.path, copy,
                                                                       source.open, live);
    outcome = done.outcome;
    if (!done.kept.isEmpty())
        told.kept << KeptNote(source.database, done.kept);
    told.phases.copyMs += done.copyMs;
    told.phases.checkMs += done.checkMs;
    switch (done.outcome) {
    case platform::db::CopyOutcome::Copied:
        return QString();
    case platform::db::CopyOutcome::Damaged:
        return NotCopied(source.database, QString::fromUtf8(" est endommagée"), copy,
                         source.whenDamaged.isEmpty() ? RepairedAtItsReopening(copy)
                                                      : source.whenDamaged);
    case platform::db::CopyOutcome::Held:
        return NotCopied(source.database,
                         QString::fromUtf8(" est utilisée par un autre programme qui y écrit "
                                           "(une autre copie du logiciel, l'interpréteur "
                                           "sqlite3...)"),
                         copy,
                         QString::fromUtf8("Fermez ce programme, puis refaites la "
                                           "sauvegarde"));
    case platform::db::CopyOutcome::Itself:
        return CopyOverItselfRefusal(folder, done.live) + incomplete;
    case platform::db::CopyOutcome::Taken:
        return TakenNameRefusal(folder, source.path, platform::PartialCopyOf(copy)) + incomplete;
    case platform::db::CopyOutcome::LinkLoop:
        return LinkLoopRefusal(folder) + incomplete;
    case platform::db::CopyOutcome::Failed:
        break;
    }
    return CopyFailure(source.path, done.fault);
}

// Copies the database of every listed dossier into `told`. The open dossier found damaged is
// closed, so that its reopening repairs it.
void CopyDossiers(const QString &folder, Told &told)
{
    AppState &s = St();
    const QStringList live = LiveDatabases();
    QStringList &failures = told.failures;
    platform::db::Recordset &dossiers = *s.RsDossier;
    dossiers.SetIndex(QStringLiteral("dossier01"));
    if (dossiers.RecordCount() == 0)
        return;
    for (platform::db::Recordset &dossier : dossiers.Rows()) {
        const QString code = dossier.Field(fields::code).toString();
        if (!IsValidDossierCode(code)) {
            failures << InvalidDossierCodeMessage(code)
                            + QString::fromUtf8(" => sauvegarde incomplète");
            continue;
        }
        const QString path = DossierDatabase(code);
        const QString database = QString::fromUtf8("la base de données du dossier %1 (%2)")
                                     .arg(code, platform::ShownPath(path));
        if (!QFileInfo::exists(path)) {
            failures << database
                            + QString::fromUtf8(" est introuvable : ce dossier n'a pas été "
                                                "sauvegardé => sauvegarde incomplète");
            continue;
        }
        // The open dossier is copied under the program's own lock; found damaged, it is opened
        // again once the copies are made, which repairs it, and the failures are shown only
        // once it is.
        const bool open = s.DossierFolder != s.BaseFolder
                          && code.compare(s.DossierCode, Qt::CaseInsensitive) == 0;
        const Source source{path, database,
                            open ? QString()
                                 : QString::fromUtf8("Ouvrez ce dossier, ce qui la réparera, "
                                                     "avant la prochaine sauvegarde"),
                            open && s.DossierDbOpen ? HeldOpen(s.DbDossier.get(), path) : nullptr};
        platform::db::CopyOutcome outcome = platform::db::CopyOutcome::Failed;
        if (const QString failure = CopyInto(source, QDir(folder).filePath(code),
                                             QLatin1String(DossierDbFile), live, outcome, told);
            !failure.isEmpty())
            failures << failure;
        if (outcome == platform::db::CopyOutcome::Damaged && source.open)
            CloseDossierDatabase();
    }
}

// What the backup's message adds when the control database refused to remember its folder
// and said itself that nothing was saved in it: the copies do not depend on it.
QString FolderNotRemembered()
{
    return QString::fromUtf8("Le dossier de sauvegarde n'a pu être retenu pour la prochaine "
                             "fois, rien n'ayant pu être enregistré dans %1 : seul ce choix est "
                             "perdu, les copies de cette sauvegarde n'en dépendent pas.")
        .arg(platform::ShownPath(ControlDatabase()));
}

// The backup into `folder` (BackupDatabases), its message ending with `notRemembered` when it
// is not empty.
void BackUp(const QString &folder, const QString &notRemembered, BackupPhases *phases);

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

QString CopyKeptAtNextBackup(const QString &nativePath, const QString &code, qint32 repairStamp)
{
    const QDate repaired = platform::db::RepairDateOf(repairStamp, platform::Today());
    const QString file = QFileInfo(nativePath).fileName();
    const AppState &s = St();
    const QString remembered = s.ControlDbOpen && s.RsSauv ? RememberedBackupFolder() : QString();
    if (!remembered.isEmpty()) {
        const QDir folder(Native(BackupFolder(remembered)));
        const QString copy = code.isEmpty() ? folder.filePath(file)
                                            : QDir(folder.filePath(code)).filePath(file);
        if (platform::db::MadeBeforeRepair(copy, repairStamp))
            return platform::ShownPath(platform::db::KeptCopyName(copy, repaired));
    }
    return QString();
}

bool SaveToFolder(const QString &typed)
{
    AppState &s = St();
    const QString folder = BackupFolder(typed);
    if (!IsUsableBackupFolder(folder)) {
        platform::MsgBox(platform::IsLinkLoop(Native(folder))
                             ? LinkLoopRefusal(Native(folder))
                             : QString::fromUtf8("Chemin non retrouvé ou périphérique "
                                                 "indisponible!"));
        return false;
    }
    if (RefusedAsItsOwnFiles(folder))
        return false;
    s.CloseAfterBackup = false;
    // A folder that could not be remembered does not stop the backup: the user is told, and the
    // copies are made all the same. A refusal the control database told itself (protected,
    // damaged, read by another program) ends in "rien n'y a été enregistré": the backup's own
    // message then says that only the folder was not remembered.
    QString notRemembered;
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
        else if (const auto *refused = dynamic_cast<const platform::db::DbError *>(&e);
                 refused && refused->kind != platform::db::DbErrorKind::Damaged)
            // A file that may not be written: the backup's words say what it costs. A damaged
            // one's refusal told the user what to do, and nothing is added to it.
            notRemembered = FolderNotRemembered();
    }
    BackUp(folder, notRemembered, nullptr);
    return true;
}

void BackupDatabases(const QString &folder, BackupPhases *phases)
{
    BackUp(folder, QString(), phases);
}

namespace {

void BackUp(const QString &folder, const QString &notRemembered, BackupPhases *phases)
{
    AppState &s = St();
    // Nothing is closed, nor copied, for a folder where a copy would replace a database.
    if (RefusedAsItsOwnFiles(folder))
        return;
    const QString native = Native(folder);
    Told told;
    QElapsedTimer controlTime;
    controlTime.start();
    // The control database, small as it is, is copied closed and opened again afresh, its list
    // of dossiers then read from the file: a damaged one is repaired, and one whose last write
    // the disk refused reads again what the file holds, or tells why it cannot. A dossier
    // template still to serve upgrades every dossier at that opening: the open dossier is then
    // closed for it.
    const QStringList live = LiveDatabases();
    if (s.DossierDbOpen
        && QFileInfo::exists(Native(s.BaseFolder + QLatin1String(DossierTemplateFile))))
        CloseDossierDatabase();
    CloseControlDatabase();
    const QString control = ControlDatabase();
    // Shown only once the control database is open again: a damaged one was repaired there.
    const Source source{control,
                        QString::fromUtf8("la base de données ") + platform::ShownPath(control),
                        QString()};
    platform::db::CopyOutcome outcome = platform::db::CopyOutcome::Failed;
    if (const QString failure = CopyInto(source, native, QLatin1String(ControlDbFile), live,
                                         outcome, told);
        !failure.isEmpty())
        told.failures << failure;
    // The dossiers' phases are timed apart from the control database's.
    told.phases = {};

    if (!ReopenControlDatabase()) {
        platform::MsgBox(QString::fromUtf8("la réouverture de la base de données ")
                         + platform::ShownPath(s.BaseFolder + QStringLiteral("tavcptl.mdb"))
                         + QString::fromUtf8(" ne peut s'effectuer normalement! "
                                             "=> fermeture du logiciel"));
        s.CloseAfterBackup = true;
        return;
    }
    const double controlMs = double(controlTime.nsecsElapsed()) / 1e6;
    CopyDossiers(native, told);
    if (phases) {
        *phases = told.phases;
        phases->controlMs = controlMs;
    }

    if (s.DossierFolder != s.BaseFolder) {
        s.RsDossier->SetIndex(QStringLiteral("dossier01"));
        s.RsDossier->Seek(QStringLiteral("="), {s.DossierCode});
        // A dossier whose row has gone cannot be reopened either.
        if (s.RsDossier->NoMatch() || (!s.DossierDbOpen && !OpenDossierDatabase())) {
            platform::MsgBox(QString::fromUtf8("la réouverture de la base de données ")
                             + platform::ShownPath(s.DossierFolder + QStringLiteral("tavcptdb.mdb"))
                             + QString::fromUtf8(" ne peut s'effectuer normalement! "
                                                 "=> fermeture de l'exercice"));
            if (s.DossierDbOpen)
                CloseDossierDatabase();
            s.CloseAfterBackup = true;
            s.FiscalYearOpen = false;
            s.DossierCode.clear();
            s.DossierFolder = s.BaseFolder;
            return;
        }
    }
    QStringList lines = told.failures.isEmpty()
                            ? QStringList{QStringLiteral("sauvegarde OK")} + told.kept
                            : told.failures + told.kept;
    if (!notRemembered.isEmpty())
        lines << notRemembered;
    platform::MsgBox(lines.join(QLatin1Char('\n')));
}

}   // namespace

}   // namespace app
