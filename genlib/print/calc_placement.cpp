// The exported workbook opened in LibreOffice Calc with the export text placed in it.
#include "genlib/print/calc_placement.h"

#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/user_locale.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <unistd.h>

namespace genlib {
namespace {

// The script's exit statuses.
constexpr int ScriptPlaced = 0;
constexpr int ScriptNotOpened = 3;

// LibreOffice starts cold in a few seconds, in tens on a slow machine with a new profile.
constexpr int PlacementTimeoutMs = 240000;

// The command that places the text in `workbook`: program first, then its arguments. Empty when
// LibreOffice, the Python interpreter or the script cannot be found.
QStringList placementCommand(const QString &workbook)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // LibreOffice's Python bridge is installed for the system's interpreter, which comes first
    // whatever other Python the user's search path holds.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"),
                                                    {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString script =
        QDir(platform::LibraryFolder()).filePath(QStringLiteral("calc_place.py"));
    if (office.isEmpty() || python.isEmpty() || !QFileInfo(script).isFile())
        return {};
    const QString display = qEnvironmentVariable("DISPLAY");
    // -I: no environment variable or user folder of Python's can change what the script runs.
    return {python,
            QStringLiteral("-I"),
            script,
            QStringLiteral("--soffice"),
            office,
            QStringLiteral("--workbook"),
            QFileInfo(workbook).absoluteFilePath(),
            QStringLiteral("--decimal"),
            platform::UserLocale().decimalPoint(),
            QStringLiteral("--display"),
            display,
            QStringLiteral("--pipe"),
            CalcPipeName(::getuid(), display)};
}

}   // namespace

QString CalcPipeName(uint userId, const QString &display)
{
    // The pipe's name is a file name and a part of the connection string: only letters and
    // digits of the display are kept (":1.0" -> "_1_0").
    QString screen = display;
    for (QChar &c : screen) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            c = QLatin1Char('_');
    }
    return QStringLiteral("tavrin-calc-%1-%2").arg(userId).arg(screen);
}

Placement PlaceInWorkbook(const QString &workbook, const QString &text)
{
    const QStringList command = placementCommand(workbook);
    if (command.isEmpty())
        return Placement::NotStarted;
    platform::ProgramRun run;
    run.program = command.first();
    run.args = command.mid(1);
    run.input = text.toUtf8();
    run.timeoutMs = PlacementTimeoutMs;
    switch (platform::hooks().runProgram(run)) {
    case ScriptPlaced:
        return Placement::Placed;
    case ScriptNotOpened:
        return Placement::NotOpened;
    default:
        return Placement::NotStarted;
    }
}

}   // namespace genlib
