// Entry point of every test program: a headless application, the test hooks, and a drive root in a
// temporary folder so that no test can touch the user's own files. An unexpected error (a window's
// load step that failed) fails the running test; a test that provokes one on purpose says so
// through ScriptedUi::expectUnexpectedError(). SQLite's files go through a layer whose sync a test
// can make fail.
#include "platform/forms/interface_look.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "support/failing_sync.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two ctest entries may run one test program; when results go to a folder, an entry that gives
// TAVRIN_RESULTS_NAME writes them to a file of that name instead of the program's own.
void NameResultsFile()
{
    const std::string name = qgetenv("TAVRIN_RESULTS_NAME").toStdString();
    const std::string output = GTEST_FLAG_GET(output);
    if (!name.empty() && output.rfind("xml:", 0) == 0 && output.back() == '/')
        GTEST_FLAG_SET(output, output + name + ".xml");
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    testsupport::InstallFailingSync();
    QApplication app(argc, argv);
    // The windows are measured in the program's own font.
    platform::UseInterfaceFont();
    QTemporaryDir drive;
    platform::SetDriveRoot(drive.path());
    platform::setTestUnexpectedErrorHandler([](const QString &detail) {
        ADD_FAILURE() << "unexpected error reported: " << detail.toStdString();
    });
    platform::useTestHooks();
    NameResultsFile();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
