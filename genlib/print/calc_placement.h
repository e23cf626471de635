// The exported workbook opened in LibreOffice Calc with the export text placed in its first
// worksheet, by the script shipped beside the library ("calc_place.py") through LibreOffice's
// own scripting bridge. The workbook stays open, unsaved, for the user.
#pragma once

#include <QString>

namespace genlib {

enum class Placement {
    Placed,
    NotStarted,   // LibreOffice (or its scripting bridge) is missing or did not start
    NotOpened,    // LibreOffice runs but the workbook could not be opened or filled
};

// Runs the placing script through the platform's program hook, the text on its standard input:
// NotStarted at once when LibreOffice, the Python interpreter or the script cannot be found.
Placement PlaceInWorkbook(const QString &workbook, const QString &text);

} // namespace genlib
