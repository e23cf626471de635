// The frame of the two account windows of the working year: Vbal "Balance des comptes" (the
// balance with its level subtotals and the result) and Vbali (the accounts behind one figure of
// the 2035-A). Both show their accounts in a grid with a "Compte" panel for the row entered, open
// the detail of a detail account ("Voir le détail", window Vcomptd), print the grid, find an
// account by the beginning of its number ("Atteindre") and scroll with the wheel.
#pragma once

#include "platform/forms/form_timer.h"
#include "platform/forms/textbox.h"
#include "taxreturn/balance.h"
#include "taxreturn/grid_panel_window.h"

#include <vector>

namespace taxreturn {

// The balance windows are 195 twips wider than their design, 11940 rather than 11745: the grid
// widens by as much for its widened number and label columns, and the controls at its right move
// with it. The window stays inside a screen of 800 pixels.
inline constexpr int BalanceWidening = 195;

// The label of the working fiscal year (the current row of RsExo).
QString WorkingYearLabel();

// The panel "Compte" (Frame3) shows the account number (Label1) and the account label in lower
// case (Label2).
class BalanceWindow : public GridPanelWindow {
    Q_OBJECT
public:
    explicit BalanceWindow(QWidget *parent = nullptr);

    platform::Frame *Frame2 = nullptr;    // "Atteindre"
    platform::TextBox *Text1 = nullptr;   // account number to go to
    platform::FormTimer *Timer1 = nullptr;

    // The plancpt row shown on each grid row, 0 where none.
    std::vector<qint64> RowBookmarks;
    // The panel follows the grid only while true: not during the build or the print.
    bool CellTracking = false;

protected:
    void Form_Load() override;
    // The window's caption, set at load.
    virtual QString LoadCaption() = 0;
    // The rows of the window's build, stepping `progress` once per chart row.
    virtual std::vector<BalanceRow> BuildRows(app::ui::BuildProgress *progress) = 0;
    // The second title of the print.
    virtual QString PrintSubtitle() const { return QString(); }
    // The selection is narrowed to column 0 while the grid prints.
    virtual bool NarrowSelectionForPrint() const { return true; }
    // The wheel scrolls the grid while GridReady: always in Vbal, in Vbali once the window has
    // been built in this run. Sets GridReady at load.
    virtual bool WheelReadyAtLoad() const { return true; }
    // Called after each build.
    virtual void Built() {}

private:
    void Timer1_Timer();
    void Mg_EnterCell();
    void Command2_Click();
    void Command3_Click();
    void Text1_Change();
};

// Vbal: the balance of accounts of the working year.
class Vbal : public BalanceWindow {
    Q_OBJECT
public:
    explicit Vbal(QWidget *parent = nullptr);

protected:
    QString LoadCaption() override;
    std::vector<BalanceRow> BuildRows(app::ui::BuildProgress *progress) override;
};

}   // namespace taxreturn
