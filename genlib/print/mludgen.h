// Module Mludgen of the library: the per-user folder lookup, the search for the export template
// "planning-tavrin.xls", and the two procedures that show the print dialog.
#pragma once

#include <QString>
#include <QStringList>

namespace genlib {

inline constexpr const char *TemplateName = "planning-tavrin.xls";

// The per-user application-data folder (the XDG data folder) followed by name and the
// separator; the current folder followed by the separator when there is none.
QString repdata(const QString &name);

// The installation folders of the programs of the family, in the order the template search
// tries them, as the original's drive names them ("c:\...\"). Folder 1 is the invoicing
// program's, folder 6 the bookkeeping program's base folder.
QStringList EditionFolders();

// Runs the template search over the print state: sets TemplateFolder and ExportFolder (creating
// the folders the search creates) and tells whether the template was found.
bool SearchTemplate();

// Show a new print dialog modally in text mode or grid mode; it is gone when they return.
void afftexte();
void affgrille();

}   // namespace genlib
