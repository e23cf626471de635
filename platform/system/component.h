// Components created by class name at run time, as the program's two companion libraries are:
// "TAVMorvex.gen" (libtavmorvex.so) and "Pemlor.MouseWheel" (libmulvet.so).
#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

namespace platform {

// Base of every object a component library hands out.
class Component {
public:
    virtual ~Component() = default;
};

// The platform's "cannot create object" error: the library is missing, does not load, or does not
// know the class.
struct CannotCreateObject : std::runtime_error {
    explicit CannotCreateObject(const QString &className);
    QString className;
};

// Loads the component library of className from LibraryFolder() and calls its exported factory
//   extern "C" platform::Component *tavrin_create_object(const char *className);
// Throws CannotCreateObject.
std::unique_ptr<Component> CreateObject(const QString &className);

// For a library's factory: true when className asks for the class `name` (class names are not
// case-sensitive).
bool IsClassName(const char *className, const char *name);

// Tests may point a class name at another library file (or at one that does not exist).
void SetComponentLibrary(const QString &className, const QString &libraryPath);

}   // namespace platform
