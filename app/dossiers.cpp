// The dossiers of the control database.
#include "app/dossiers.h"

#include "app/database_open.h"
#include "app/dossier_code.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {
namespace {

const QString DatabaseFile = QStringLiteral("tavcptdb.mdb");

QString DossierFolderOf(const QString &code)
{
    return St().BaseFolder + code + QStringLiteral("\\");
}

// The folder of the current row and its database; DossierFolder set once the folder exists.
bool PrepareFolder()
{
    AppState &s = St();
    const QString base = platform::NativePath(s.BaseFolder);
    const QString code = s.RsDossier->Text(fields::code);
    const QString folder = base + code;
    const bool created = !QFileInfo::exists(folder);
    if (created && !QDir().mkpath(folder))
        return false;
    s.DossierFolder = DossierFolderOf(code);
    const QString database = folder + QStringLiteral("/") + DatabaseFile;
    if (QFileInfo::exists(database))
        return true;
    if (QFile::copy(base + DatabaseFile, database))
        return true;
    // No database to put in it: a folder made just now goes too.
    if (created)
        QDir().rmdir(folder);
    return false;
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

void SaveDossier(bool adding, const QString &code, const QString &name)
{
    auto &dossier = *St().RsDossier;
    // Its commit tells whether the file kept the row when the disk fails at the end.
    platform::db::Transaction transaction(*St().DbControl);
    if (adding) {
        WaitAddNew(dossier);
        dossier.SetField(fields::code, code.trimmed());
        for (const QString &option : {fields::bcheck1, fields::bcheck2, fields::bcheck3})
            dossier.SetField(option, false);
    } else {
        WaitEdit(dossier);
    }
    dossier.SetField(fields::Lib, name);
    dossier.Update();
    transaction.Commit();
    dossier.SetBookmark(dossier.LastModified());
}

QString PrepareAddedDossier()
{
    AppState &s = St();
    s.DossierCode = s.RsDossier->Text(fields::code);
    if (PrepareFolder())
        return QString();
    // The dossier would have no database: its row goes too.
    const QString folder = DossierFolderOf(s.DossierCode);
    WaitDelete(*s.RsDossier);
    s.DossierFolder = s.BaseFolder;
    return QStringLiteral("Impossible de préparer le dossier ") + platform::ShownPath(folder)
           + QStringLiteral(" : le dossier n'est pas créé !");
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
