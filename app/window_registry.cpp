#include "app/window_registry.h"

#include "platform/system/hooks.h"

#include <QHash>

namespace app {
namespace {
QHash<QString, WindowOpener> &registry()
{
    static QHash<QString, WindowOpener> r;
    return r;
}
}   // namespace

void RegisterWindow(const QString &name, WindowOpener opener)
{
    registry().insert(name, std::move(opener));
}

void UnregisterWindow(const QString &name)
{
    registry().remove(name);
}

bool HasWindow(const QString &name)
{
    return registry().contains(name);
}

QStringList RegisteredWindows()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

bool ShowWindow(const QString &name)
{
    auto it = registry().constFind(name);
    if (it == registry().constEnd()) {
        // A name no folder registered is a fault of the program, not of the user.
        platform::ReportUnexpectedError(QStringLiteral("no window named %1").arg(name));
        return false;
    }
    // A copy: the opener may register or unregister windows while it runs.
    WindowOpener opener = it.value();
    opener();
    return true;
}

}   // namespace app
