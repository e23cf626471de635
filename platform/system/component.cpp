#include "platform/system/component.h"

#include "platform/system/paths.h"

#include <QDir>
#include <QHash>
#include <QLibrary>

namespace platform {
namespace {

using Factory = Component *(*)(const char *);

// Library file of each class, keyed by the class name in lower case (class names are not
// case-sensitive). Tests may override an entry.
QHash<QString, QString> &overrides()
{
    static QHash<QString, QString> map;
    return map;
}

QString libraryOf(const QString &className)
{
    const QString key = className.toLower();
    if (auto it = overrides().constFind(key); it != overrides().constEnd())
        return *it;
    QString file;
    if (key == QLatin1String("tavmorvex.gen"))
        file = QStringLiteral("libtavmorvex.so");
    else if (key == QLatin1String("pemlor.mousewheel"))
        file = QStringLiteral("libmulvet.so");
    else
        return {};
    return QDir(LibraryFolder()).filePath(file);
}

}   // namespace

CannotCreateObject::CannotCreateObject(const QString &name)
    : std::runtime_error("cannot create object " + name.toStdString()), className(name)
{}

bool IsClassName(const char *className, const char *name)
{
    return className && name
           && QString::fromUtf8(className).compare(QString::fromUtf8(name), Qt::CaseInsensitive)
                  == 0;
}

std::unique_ptr<Component> CreateObject(const QString &className)
{
    const QString path = libraryOf(className);
    if (path.isEmpty())
        throw CannotCreateObject(className);
    // The library stays loaded for the rest of the process: objects it made may outlive any
    // handle, and its module state must too.
    QLibrary library(path);
    auto factory = reinterpret_cast<Factory>(library.resolve("tavrin_create_object"));
    if (!factory)
        throw CannotCreateObject(className);
    Component *object = factory(className.toUtf8().constData());
    if (!object)
        throw CannotCreateObject(className);
    return std::unique_ptr<Component>(object);
}

void SetComponentLibrary(const QString &className, const QString &libraryPath)
{
    overrides().insert(className.toLower(), libraryPath);
}

}   // namespace platform
