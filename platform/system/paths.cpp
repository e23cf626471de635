/*
 * Maps drive "c:" paths and "~" paths onto one root folder, kept in a function-local static. The
 * root starts as the home folder and SetDriveRoot replaces it. ShownPath builds on NativePath.
 */
#include "platform/system/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {
QString &root()
{
    static QString r = QDir::homePath();
    return r;
}
}   // namespace

QString DriveRoot()
{
    return root();
}

void SetDriveRoot(const QString &folder)
{
    root() = QDir::cleanPath(folder);
}

QString NativePath(const QString &windowsPath)
{
    QString p = windowsPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only drive c, in either case, is mapped. With root "/home/u", "C:\Tav\a.mdb" gives rest
    // "/Tav/a.mdb" and so "/home/u/Tav/a.mdb"; "d:\x" only has its "\" turned to "/".
    const bool drive = p.size() >= 2 && p.at(1) == QLatin1Char(':')
                       && p.at(0).toLower() == QLatin1Char('c');
    const bool home = p == QLatin1String("~") || p.startsWith(QLatin1String("~/"));
    if (drive || home) {
        QString rest = p.mid(drive ? 2 : 1);
        // "c:" alone gives the root followed by "/".
        if (!rest.startsWith(QLatin1Char('/')))
            rest.prepend(QLatin1Char('/'));
        QString r = root();
        if (r.endsWith(QLatin1Char('/')))
            r.chop(1);
        return r + rest;
    }
    return p;
}

QString ShownPath(const QString &path)
{
    QString p = NativePath(path);
    // The size test keeps "/" itself from becoming empty.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString ExampleRemovableFolder()
{
    QString user = qEnvironmentVariable("USER");
    // When USER is unset, the name is taken from the password entry. If that fails too, the name
    // stays empty, giving "/media//CLE".
    if (user.isEmpty()) {
        if (const passwd *entry = getpwuid(getuid()))
            user = QString::fromLocal8Bit(entry->pw_name);
    }
    return QStringLiteral("/media/") + user + QStringLiteral("/CLE");
}

QString LibraryFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // With no QCoreApplication, the folder comes from the running executable's /proc/self/exe
    // link.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

}   // namespace platform
