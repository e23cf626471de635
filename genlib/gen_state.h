// The library's module state: one set for the whole process, shared by every gen object, alive
// from the first use of the library until the process ends. Creating another gen object neither
// resets nor copies it.
#pragma once

#include <QString>

namespace platform {
class FlexGrid;
}

namespace genlib {

// State of the print dialog (the grid or file being printed, orientation, titles,
// establishment name, initials, text or grid mode). Its members belong to the print work.
// Each entry point overwrites only what it receives: a value stays until a later call replaces it.
// Folders are native paths ending with the separator.
struct PrintState {
    platform::FlexGrid *PrintGrid = nullptr;   // the grid to print or export
    QString PrintOrientation;                  // "P", "L", or anything else: chosen from the width
    QString PrintTitle1;
    QString PrintTitle2;
    QString EstablishmentName;   // the dossier name
    QString PrintInitials;
    QString TextFileName;      // the file text mode prints
    bool IsTextFile = false;   // false: an image, which text mode refuses
    bool GridMode = false;
    QString TemplateFolder;   // where "planning-tavrin.xls" was found
    QString ExportFolder;     // where the export writes its two files
    bool ExportConfirmed = false;
};

struct ModuleState {
    // Keystroke engine: insert (true) or overwrite (false), one flag for every box.
    bool InsertMode = false;
    // Text of the box that last received the focus, as it stood after the focus normalisation.
    QString SavedText;
    PrintState print;
};

ModuleState &moduleState();

}   // namespace genlib
