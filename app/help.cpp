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
        s.HelpTarget = LoadSettings().helpAddress + page;
    ShellOpen(s.HelpTarget, 0);
    s.HelpPage = SummaryPage;
}

} // namespace app
