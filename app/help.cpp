// Help opener.
#include "app/help.h"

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

bool IsAddress(const QString &target)
{
    return QUrl(target).scheme().size() > 1;
}

// A local file as an absolute native path; an address (scheme of more than one letter) as it is.
QString Resolve(const QString &target)
{
    if (IsAddress(target))
        return target;
    const QString native = platform::NativePath(target);
    return QDir::current().absoluteFilePath(native);
}

// Where the user finds the page by hand: a local page as its path, an address as it is.
QString ShownPlace(const QString &target)
{
    const QUrl url(target);
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : Resolve(target);
}

// The help address, ending with "/": the setting help/address when one is set, else the address
// (file:) of the pages shipped beside the program.
QString HelpAddress()
{
    const QString address = LoadSettings().helpAddress;
    if (!address.isEmpty())
        return address;
    return QUrl::fromLocalFile(HelpFolder() + QLatin1Char('/')).toString(QUrl::FullyEncoded);
}

}   // namespace

QString HelpFolder()
{
    return QDir(platform::LibraryFolder()).filePath(QStringLiteral("help"));
}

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

void ShowHelp()
{
    AppState &s = St();
    if (s.HelpPage.isEmpty())
        s.HelpPage = SummaryPage;
    const QString page = s.HelpPage;
    if (FileExists(QDir::current().absoluteFilePath(page)))
        s.HelpTarget = page;
    else if (FileExists(platform::NativePath(s.BaseFolder + page)))
        s.HelpTarget = s.BaseFolder + page;
    else
        s.HelpTarget = HelpAddress() + page;
    if (ShellOpen(s.HelpTarget, 0) <= 32) {
        platform::MsgBox(QString::fromUtf8("L'aide n'a pu être affichée : aucun navigateur n'a "
                                           "pu être lancé.\nOuvrez cette page dans un "
                                           "navigateur :\n")
                         + ShownPlace(s.HelpTarget));
    }
    s.HelpPage = SummaryPage;
}

}   // namespace app
