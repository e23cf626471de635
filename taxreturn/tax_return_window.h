// V2035 "N° 2035-A": the 2035-A return of the working fiscal year, read-only: the receipts lines
// with their sub-lines, the receipts linked to no line, the receipts total, the same for
// expenses, and the result. The panel "Ligne/Rubrique" names the line of the row entered and
// opens the accounts behind it (Vbali); "Imprimer" prints the grid, "Fermer" closes.
#pragma once

#include "platform/forms/form_timer.h"
#include "taxreturn/grid_panel_window.h"

#include <vector>

namespace taxreturn {

// The panel "Ligne/Rubrique" (Frame3) shows the line code (Label1) and the line label (Label2).
class V2035 : public GridPanelWindow {
    Q_OBJECT
public:
    explicit V2035(QWidget *parent = nullptr);

    platform::FormTimer *Timer1 = nullptr;

    // The a2035 row shown on each grid row, 0 where none.
    std::vector<qint64> RowBookmarks;
    // The panel follows the grid only while true: not during the computation or the print.
    bool CellTracking = false;

protected:
    void Form_Load() override;

private:
    void Timer1_Timer();
    void Mg_EnterCell();
    void Command3_Click();

    // The window has been built once in this run: the wheel works from the start from then on.
    static bool builtOnce_;
};

}   // namespace taxreturn
