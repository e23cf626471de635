#include "platform/system/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {
QString &root()
{
    static QString r = QDir::homePath();
    return r;
}
} // namespace

QString DriveRoot() { return root(); }

void SetDriveRoot(const QString &folder) { root() = QDir::cleanPath(folder); }

QString NativePath(const QString &windowsPath)
{
    QString p = windowsPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).toLower() == QLatin1Char('c')) {
        QString rest = p.mid(2);
        if (!rest.startsWith(QLatin1Char('/')))
            rest.prepend(QLatin1Char('/'));
        QString r = root();
        if (r.endsWith(QLatin1Char('/')))
            r.chop(1);
        return r + rest;
    }
    return p;
}

QString WindowsPath(const QString &nativePath)
{
    QString r = root();
    if (r.endsWith(QLatin1Char('/')))
        r.chop(1);
    if (nativePath == r || nativePath.startsWith(r + QLatin1Char('/'))) {
        QString rest = nativePath.mid(r.size());
        rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
        if (rest.isEmpty())
            rest = QStringLiteral("\\");
        return QStringLiteral("c:") + rest;
    }
    return nativePath;
}

QString LibraryFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace platform
