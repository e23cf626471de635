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

// The pipe the LibreOffice of the export accepts connections on: one for each user and display,
// so that an export never reaches a LibreOffice shown on another display (another session of
// the same user).
QString CalcPipeName(uint userId, const QString &display);

// Runs the placing script through the platform's program hook, the text on its standard input:
// NotStarted at once when LibreOffice, the Python interpreter or the script cannot be found.
// The script talks only to a LibreOffice of the program's own display (DISPLAY), or starts one
// there.
Placement PlaceInWorkbook(const QString &workbook, const QString &text);

}   // namespace genlib
