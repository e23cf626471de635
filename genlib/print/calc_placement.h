// The exported workbook opened in LibreOffice Calc with the export text placed in its first
// worksheet, by the script shipped beside the library ("calc_place.py") through LibreOffice's
// own scripting bridge. The workbook stays open, unsaved, for the user.
#pragma once

#include <QString>
#include <QStringList>

namespace genlib {

enum class Placement {
    Placed,
    NotStarted,   // LibreOffice (or its scripting bridge) is missing or did not start
    NotOpened,    // LibreOffice runs but the workbook could not be opened or filled
};

// The command that places `text` in `workbook`: program first, then its arguments. Empty when
// LibreOffice, the Python interpreter or the script cannot be found.
QStringList PlacementCommand(const QString &workbook);

// Runs that command through the platform's program hook, the text on its standard input.
Placement PlaceInWorkbook(const QString &workbook, const QString &text);

} // namespace genlib
