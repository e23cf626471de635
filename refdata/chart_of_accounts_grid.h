// The list of the chart of accounts as the "Plan comptable" window shows it: the layout of its
// grid, the build of its rows from plancpt (with the label of each linked 2035-A line), and the
// search of an entry account by the beginning of its number. No window is needed: the grid is a
// FlexGrid object and the tables are the shared cursors.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class FlexGrid;
}

namespace refdata {

// The three display options of the list, kept per dossier (dossier.bcheck1 to bcheck3).
struct ChartOptions {
    bool entryAccountsOnly = false;   // Check1: only level-9 accounts, bare numbers
    bool only2035For67 = false;       // Check2: class 6 and 7 accounts only when linked
    bool by2035Line = false;          // Check3: in the order of the 2035-A lines
};

// What a build leaves for the window, by grid row (index 0, the title row, is unused).
struct ChartList {
    std::vector<qint64> bookmarks;   // the plancpt row shown on each grid row
    QStringList accounts;            // numcp on a level-9 account's row, "" otherwise
    int rowCount = 0;                // accounts listed
    int selectedRow = 0;             // last listed row of the account asked for, 0 when none
};

// Column widths in twips. The indented number holds the deepest level's nine "- " before the
// widest number of the chart, "8RESULTAT", in bold.
inline constexpr int NumberColWidth = 2100;
inline constexpr int BareNumberColWidth = 1200;

// Two rows, four columns, one fixed row and column, titles, widths and alignments.
void InitAccountGrid(platform::FlexGrid &grid);

// Lists the accounts of RsPlancpt into `grid` (from row 1) under the options, with the labels of
// their lines from RsA2035, and notes the row of `currentAccount`. Leaves RsPlancpt on index
// plancpt01 and RsA2035 on a203501 (once a linked account is listed). Redrawing is off while it
// builds; the current cell is left on row 1 for the caller to move.
ChartList LoadAccountList(platform::FlexGrid &grid, const ChartOptions &options,
                          const QString &currentAccount);

// A 2035-A line code as the list shows it: "07AG" -> "07 AG".
QString A2035CodeText(const QString &code);

// The first grid row (1 .. gridRows - 1) whose entry account begins with `text` (trimmed,
// compared exactly); 0 when `text` is blank or nothing matches.
int FindAccountRow(const ChartList &list, int gridRows, const QString &text);

}   // namespace refdata
