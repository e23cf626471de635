// Where the help of a window lies among the pages shipped beside the program (the folder "help"):
// one page per menu group and one section (an anchor of the page) per window. The page names that
// the windows leave in HelpPage ("plan-comptable.htm") lead to the section of the family they name.
#pragma once

#include <QString>
#include <QStringList>

namespace app {

struct HelpSection {
    QString page;     // "parametrage.htm"
    QString anchor;   // "plan-comptable"; empty: the top of the page
};

// The section of a window (its name, "Plancp") or of a page name ("plan-comptable.htm"); a page
// name the table does not hold stands for itself, with no anchor. `known` says whether the table
// holds the name.
HelpSection HelpSectionOf(const QString &name, bool *known = nullptr);

// Every name the table holds, windows and page names.
QStringList HelpSectionNames();

// The folder of the pages shipped beside the program.
QString HelpFolder();

} // namespace app
