/*
 * Finds the folder that holds the export template, first among the family's installation folders
 * and then among a few fallback folders. It records in the shared print state where the template
 * was found and where exports go. It also opens the print dialog in text or grid mode.
 * SearchTemplate writes TemplateFolder on every try, but writes ExportFolder only when it finds a
 * template. showDialog sets GridMode in the same state before it builds the dialog.
 */
#include "genlib/print/mludgen.h"

#include "genlib/gen_state.h"
#include "genlib/print/frmtextprint.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace genlib {
namespace {

// Appends a slash when it is missing; an empty folder becomes "/".
QString withSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    return folder;
}

bool holdsTemplate(const QString &folder)
{
    // True only for a regular file named TemplateName; a folder of that name does not count.
    return QFileInfo(QDir(folder).filePath(QLatin1String(TemplateName))).isFile();
}

// The folder named `name` inside `folder`, created when no entry of that name exists there;
// proposed all the same when it cannot be created.
QString createdSubfolder(const QString &folder, const QString &name)
{
    const QString path = withSeparator(folder) + name;
    // Any existing entry, a file included, skips mkdir. mkdir creates only the last level, so the
    // parent folder must already exist.
    if (!QFileInfo::exists(path))
        QDir().mkdir(path);
    return withSeparator(path);
}

void showDialog(bool gridMode)
{
    moduleState().print.GridMode = gridMode;
    Frmtextprint dialog;
    platform::hooks().showModal(&dialog);
}

}   // namespace

QString repdata(const QString &name)
{
    // With no writable data location, the current folder is used instead; otherwise data/name/ is
    // returned without being created.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return withSeparator(QDir::currentPath());
    return withSeparator(withSeparator(data) + name);
}

QStringList EditionFolders()
{
    return {
        QStringLiteral("c:\\Facturation tavrin\\"), QStringLiteral("c:\\Tavrin-agenda\\"),
        QStringLiteral("c:\\Tavrin-planning\\"),    QStringLiteral("c:\\Tavrin-paie\\"),
        QStringLiteral("c:\\Tavrin-devis\\"),       QStringLiteral("c:\\Tavrin-cpt\\"),
        QStringLiteral("c:\\Tavrin-stock\\"),       QStringLiteral("c:\\Tavrin-contacts\\"),
    };
}

bool SearchTemplate()
{
    PrintState &s = moduleState().print;
    const QStringList editions = EditionFolders();
    for (int i = 0; i < editions.size(); ++i) {
        // Each folder goes into TemplateFolder before the test, so a failed search leaves the last
        // folder tried there.
        const QString folder = withSeparator(platform::NativePath(editions.at(i)));
        s.TemplateFolder = folder;
        if (!holdsTemplate(folder))
            continue;
        s.ExportFolder = folder;
        // The first folder exports into its establishment subfolder only when that subfolder also
        // holds the template.
        if (i == 0 && !s.EstablishmentName.isEmpty()) {
            const QString sub = withSeparator(folder + s.EstablishmentName);
            if (holdsTemplate(sub))
                s.ExportFolder = sub;
        } else if (i == 2 && !s.PrintInitials.isEmpty()) {
            // The third folder exports into a subfolder named after PrintInitials, created when
            // missing.
            s.ExportFolder = createdSubfolder(folder, s.PrintInitials);
        }
        return true;
    }
    // Then the user's own data folder, the drive's root and the program's own folder (which
    // stands for the installation folder); a template found there exports to "c:\tavrin\".
    const QStringList others = {
        repdata(QStringLiteral("tavrin")),
        withSeparator(platform::NativePath(QStringLiteral("c:\\"))),
        withSeparator(platform::LibraryFolder()),
    };
    // The first fallback folder that holds the template wins.
    for (const QString &folder : others) {
        s.TemplateFolder = folder;
        if (holdsTemplate(folder)) {
            s.ExportFolder = createdSubfolder(platform::NativePath(QStringLiteral("c:\\")),
                                              QStringLiteral("tavrin"));
            return true;
        }
    }
    // A failed search leaves ExportFolder as it was.
    return false;
}

void afftexte()
{
    showDialog(false);
}

void affgrille()
{
    showDialog(true);
}

}   // namespace genlib
