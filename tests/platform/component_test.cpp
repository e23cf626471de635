// Creating component objects by class name.
#include "platform/system/component.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Registers two class names, one at a path where no file exists and one at a file that exists but
// is not a shared library, and leaves a third name unregistered. Each case must throw
// CannotCreateObject naming the class asked for.
TEST(Component, MissingOrUnknownLibraryCannotCreateObject)
{
    QTemporaryDir dir;
    const QString notALibrary = dir.filePath("libbroken.so");
    QFile file(notALibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a shared library");
    file.close();

    platform::SetComponentLibrary("Test.Missing", dir.filePath("libmissing.so"));
    platform::SetComponentLibrary("Test.Broken", notALibrary);
    // An exception of another type would escape the try and fail the test, so this loop also
    // checks that every failure is reported with this one type.
    for (const char *name : {"Test.Missing", "Test.Broken", "No.SuchClass"}) {
        try {
            platform::CreateObject(QString::fromLatin1(name));
            ADD_FAILURE() << name << " was created";
        } catch (const platform::CannotCreateObject &e) {
            EXPECT_EQ(e.className, QString::fromLatin1(name));
        }
    }
}
