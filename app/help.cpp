// Help opener.
#include "app/help.h"

#include "app/help_sections.h"
#include "app/settings.h"
#include "app/state.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace app {
namespace {

const QString SummaryPage = QStringLiteral("sommaire.htm");

bool FileExists(const QString &nativePath)
{
    return QFileInfo(nativePath).isFile();
}

// A local file as an absolute native path; an address (scheme of more than one letter) as it is.
QString Resolve(const QString &target)
{
    const QUrl url(target);
    if (url.scheme().size() > 1)
        return target;
    const QString native = platform::NativePath(target);
    return QDir::current().absoluteFilePath(native);
}

} // namespace

int ShellOpen(const QString &target, int /*showCommand*/)
{
    try {
        const auto &open = platform::hooks().openDocument;
        return open && open(Resolve(target)) ? 42 : 2;
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        return 2;
    }
}

void ShowHelp(const QString &window)
{
    AppState &s = St();
    if (s.HelpPage.isEmpty())
        s.HelpPage = SummaryPage;
    bool windowKnown = false;
    HelpSection section = HelpSectionOf(window, &windowKnown);
    if (!windowKnown)
        section = HelpSectionOf(s.HelpPage);
    const QString fragment =
        section.anchor.isEmpty() ? QString() : QStringLiteral("#") + section.anchor;

    // A page the user keeps in the current or the base folder comes first, as it always did;
    // then the help address when one is set, else the pages shipped beside the program.
    QString file;
    for (const QString &candidate : {QDir::current().absoluteFilePath(section.page),
                                     platform::NativePath(s.BaseFolder + section.page)}) {
        if (file.isEmpty() && FileExists(candidate))
            file = candidate;
    }
    const QString address = LoadSettings().helpAddress;
    if (file.isEmpty() && address.isEmpty())
        file = QDir(HelpFolder()).filePath(section.page);
    if (file.isEmpty()) {
        s.HelpTarget = address + section.page + fragment;
    } else {
        QUrl url = QUrl::fromLocalFile(file);
        url.setFragment(section.anchor.isEmpty() ? QString() : section.anchor);
        s.HelpTarget = url.toString(QUrl::FullyEncoded);
    }
    if (ShellOpen(s.HelpTarget, 0) <= 32) {
        platform::MsgBox(QString::fromUtf8("L'aide n'a pu être affichée : aucun navigateur n'a "
                                           "pu être lancé.\nOuvrez cette page dans un "
                                           "navigateur :\n")
                         + (file.isEmpty() ? s.HelpTarget : file));
    }
    s.HelpPage = SummaryPage;
}

} // namespace app
