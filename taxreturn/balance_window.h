// The frame of the two account windows of the working year: Vbal "Balance des comptes" (the
// balance with its level subtotals and the result) and Vbali (the accounts behind one figure of
// the 2035-A). Both show their accounts in a grid with a "Compte" panel for the row entered, open
// the detail of a detail account ("Voir le détail", window Vcomptd), print the grid, find an
// account by the beginning of its number ("Atteindre") and scroll with the wheel.
#pragma once

#include "platform/forms/textbox.h"
#include "taxreturn/balance.h"
#include "taxreturn/grid_panel_window.h"

#include <vector>

namespace taxreturn {

// The balance windows are 195 twips wider than their design, 11940 rather than 11745: the grid
// widens by as much for its widened number and label columns, and the controls at its right move
// with it. The window stays inside a screen of 800 pixels.
inline constexpr int BalanceWidening = 195;

// The panel "Compte" (Frame3) shows the account number (Label1) and the account label in lower
// case (Label2). RowBookmarks holds the plancpt row of each grid row.
class BalanceWindow : public GridPanelWindow {
    Q_OBJECT
public:
    explicit BalanceWindow(QWidget *parent = nullptr);

    platform::Frame *Frame2 = nullptr;    // "Atteindre"
    platform::TextBox *Text1 = nullptr;   // account number to go to

protected:
    // The rows of the window's build, stepping `progress` once per chart row.
    virtual std::vector<BalanceRow> BuildRows(app::ui::BuildProgress *progress) = 0;
    // The second title of the print.
    virtual QString PrintSubtitle() const { return QString(); }

    // The go-to box emptied and the balance's layout.
    void InitGrid() override;
    std::vector<qint64> Fill(app::ui::BuildProgress *progress) override;
    // A separator hands the current row to the row below it.
    bool HandsRowOn(int row) override;
    void ShowRow(int row, qint64 bookmark) override;
    // The balance's print widths while it prints.
    void PrintGrid() override;

private:
    void Command2_Click();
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
    // The wheel works from the start.
    bool WheelReadyAtLoad() const override { return true; }
};

}   // namespace taxreturn
