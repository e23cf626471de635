// The dossiers of the control database.
#include "app/dossiers.h"

#include "app/act_write.h"
#include "app/database_open.h"
#include "app/dossier_code.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/paths.h"
#include "platform/system/write_back.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace app {
namespace {

const QString DatabaseFile = QStringLiteral("tavcptdb.mdb");

QString DossierFolderOf(const QString &code)
{
    return St().BaseFolder + code + QStringLiteral("\\");
}

// What the preparation of an added dossier's folder made, to be taken back when its row is not
// kept: the folder, and the copy of the base's empty database in it.
struct PreparedFolder {
    QString folder;
    bool folderMade = false;
    bool databaseCopied = false;
    std::optional<platform::WriteFault> fault;

    void TakeBack() const
    {
        if (databaseCopied)
            QFile::remove(folder + QLatin1Char('/') + DatabaseFile);
        if (folderMade)
            QDir().rmdir(folder);
    }
};

// Makes the folder of the dossier `code` under the base folder, with a copy of the base's empty
// database on the disk, unless the folder holds a database already (a dossier deleted and added
// again finds its books). False when it could not: what it made is gone again.
bool PrepareFolder(const QString &code, PreparedFolder &made)
{
    const QString base = platform::NativePath(St().BaseFolder);
    made.folder = base + code;
    const QString database = made.folder + QLatin1Char('/') + DatabaseFile;
    if (QFileInfo::exists(database))
        return true;
    made.folderMade = !QFileInfo::exists(made.folder);
    platform::WriteFault fault = platform::WriteFault::WriteError;
    if (made.folderMade && !platform::MakeFolder(made.folder, fault)) {
        made.folderMade = false;
        made.fault = fault;
        return false;
    }
    made.databaseCopied = true;
    if (!platform::CopyToDisk(base + DatabaseFile, database, made.fault)) {
        made.TakeBack();
        return false;
    }
    if (!platform::SyncFolder(made.folder, fault)
        || (made.folderMade && !platform::SyncFolder(base, fault))) {
        made.fault = fault;
        made.TakeBack();
        return false;
    }
    return true;
}

QString FolderRefusal(const QString &code, std::optional<platform::WriteFault> fault)
{
    return platform::WithWriteCause(QStringLiteral("Impossible de préparer le dossier ")
                                        + platform::ShownPath(DossierFolderOf(code)),
                                    fault, QLatin1String(""))
           + QStringLiteral(" : le dossier n'est pas créé !");
}

}   // namespace

QString CheckNewDossierCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Code obligatoire!");
    if (!IsValidDossierCode(trimmed))
        return QStringLiteral("Le code ne doit contenir que des lettres et des chiffres !");
    auto &dossier = *St().RsDossier;
    dossier.SetIndex(QStringLiteral("dossier01"));
    dossier.Seek(QStringLiteral("="), {trimmed});
    if (!dossier.NoMatch())
        return QStringLiteral("Code déjà attribué!");
    return QString();
}

QString SaveDossier(bool adding, const QString &code, const QString &name)
{
    AppState &s = St();
    auto &dossier = *s.RsDossier;
    const QString trimmed = code.trimmed();
    // Its commit tells whether the file kept the row when the disk fails at the end.
    ActWrite act(*s.DbControl, {&s.RsDossier});
    if (adding) {
        WaitAddNew(dossier);
        dossier.SetField(fields::code, trimmed);
        for (const QString &option : {fields::bcheck1, fields::bcheck2, fields::bcheck3})
            dossier.SetField(option, false);
    } else {
        WaitEdit(dossier);
    }
    dossier.SetField(fields::Lib, name);
    dossier.Update();
    // The row written is left current, read within the act: nothing is read once the file has
    // kept it, so that a read that failed then could not tell a kept row as refused.
    if (!adding) {
        dossier.SetBookmark(dossier.LastModified());
        act.Commit();
        return QString();
    }
    // A dossier is never kept without its folder and database, nor they without its row.
    PreparedFolder made;
    if (!PrepareFolder(trimmed, made))
        return FolderRefusal(trimmed, made.fault);
    try {
        dossier.SetBookmark(dossier.LastModified());
        act.Commit();
    } catch (...) {
        made.TakeBack();
        throw;
    }
    s.DossierCode = trimmed;
    s.DossierFolder = DossierFolderOf(trimmed);
    return QString();
}

void DeleteDossier()
{
    platform::db::Transaction transaction(*St().DbControl);
    WaitDelete(*St().RsDossier);
    transaction.Commit();
}

DossierOpening OpenDossier(const QString &code)
{
    AppState &s = St();
    s.DossierCode = code;
    s.DossierFolder = DossierFolderOf(code);
    const QString database = s.DossierFolder + DatabaseFile;
    if (!QFileInfo::exists(platform::NativePath(database)))
        return {false, QStringLiteral("Base de données ") + platform::ShownPath(database)
                           + QStringLiteral(" non retrouvée !")};
    return {OpenDossierDatabase(), QString()};
}

}   // namespace app
