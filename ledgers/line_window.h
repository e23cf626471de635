// What the general ledgers and the account detail share: a grid of lines built once on the first
// timer tick with a moving progress bar, a marked row that follows the row entered (line rows
// take the selection colours from a given column on, taller rows never), the panel "Pièce" of the
// line entered with its "Voir le détail" (the piece viewer on that very line), and the print of
// the grid without its mark.
#pragma once

#include "app/ui/grid_window.h"
#include "ledgers/ledger_grid.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/grid/flexgrid_view.h"

#include <functional>

namespace ledgers {

class LineWindow : public app::ui::GridWindow {
    Q_OBJECT
public:
    platform::ProgressBar *Pgb = nullptr;
    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = nullptr;
    platform::Frame *Frame3 = nullptr;   // "Pièce"
    platform::Label *Label2 = nullptr;   // piece number
    platform::Label *Label3 = nullptr;   // journal
    platform::FormTimer *Timer1 = nullptr;

    // Window-level state.
    LedgerRows Rows;   // the line of each grid row, and the totals of the build
    int MarkedRow = 0;
    bool CellTracking = false;

protected:
    // The marked row's colours start at column markFrom.
    LineWindow(QWidget *parent, int markFrom);

    // The piece panel with its labels and its button "Voir le détail".
    platform::CommandButton *MakePiecePanel();

    // Fills the grid: the window's own build. The first timer tick runs it under the
    // hourglass, with the progress bar moving and no cell entry meanwhile; no row is marked and
    // the panel is hidden afterwards.
    virtual LedgerRows Build(BuildProgress *progress) = 0;

    // The cell-entry handling: moves the mark, then puts RsEcr on the row's line and returns
    // true, or hides the panel and returns false when the row shows no line.
    bool EnterLine();

    // "Voir le détail": the piece viewer on the line of the current row, with JournalCode set
    // to that line's journal (and given back afterwards when keepJournal); RsEcr ends on the
    // line again, on index ecr03.
    void ShowPiece(bool keepJournal);

    // Prints the grid without its mark: print widths set before, screen widths set again after,
    // then the mark back, or, when no row is marked, `unmarkedRow` made current (each window
    // says which: the ledgers their first row below the titles, the account detail row 0).
    void PrintGrid(const QString &title1, const QString &title2, const QString &orientation,
                   const std::function<void()> &printWidths,
                   const std::function<void()> &screenWidths, int unmarkedRow);

private:
    void RunBuild();

    int markFrom_;
};

}   // namespace ledgers
