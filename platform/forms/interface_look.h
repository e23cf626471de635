// The look every window shares: one interface font whose widths are those the windows' layouts
// in twips were drawn for, and the toolkit's own dialogs (printer, font, file) in French.
#pragma once

class QApplication;
class QFont;

namespace platform {

// The interface font: Liberation Sans (the metric twin of the sans-serif the layouts were drawn
// with) at 8.25 points. Fixed texts, captions and grid cells then fit the widths the windows
// give them in twips.
QFont InterfaceFont();

// Sets the interface font as the application's font. Called once, before any window is built.
void UseInterfaceFont();

// The toolkit's own texts in French: its translations (qtbase_fr from the toolkit's translation
// folder) and French as its locale, for the month names, sizes and dates its dialogs show. The
// program writes the numbers and dates of its files by its own rules, whatever the locale; what
// follows the user's region reads platform::UserLocale(). False when the translations are not
// installed: the toolkit's dialogs then keep their English words.
bool UseFrenchToolkit(QApplication &app);

}   // namespace platform
