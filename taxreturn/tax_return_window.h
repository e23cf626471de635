// V2035 "N° 2035-A": the 2035-A return of the working fiscal year, read-only: the receipts lines
// with their sub-lines, the receipts linked to no line, the receipts total, the same for
// expenses, and the result. The panel "Ligne/Rubrique" names the line of the row entered and
// opens the accounts behind it (Vbali); "Imprimer" prints the grid, "Fermer" closes.
#pragma once

#include "app/ui/grid_window.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/grid/flexgrid_view.h"

#include <vector>

namespace taxreturn {

class V2035 : public app::ui::GridWindow {
    Q_OBJECT
public:
    explicit V2035(QWidget *parent = nullptr);

    platform::ProgressBar *Pgb = nullptr;
    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = nullptr;
    platform::Frame *Frame3 = nullptr;             // "Ligne/Rubrique"
    platform::Label *Label1 = nullptr;             // line code
    platform::Label *Label2 = nullptr;             // line label
    platform::CommandButton *Command2 = nullptr;   // "Voir le détail"
    platform::Frame *Frame1 = nullptr;
    platform::CommandButton *Command3 = nullptr;   // "Imprimer"
    platform::CommandButton *Command1 = nullptr;   // "Fermer"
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

} // namespace taxreturn
