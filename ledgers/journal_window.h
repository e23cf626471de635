// Vjour: the journal of expenses ("DP") or receipts ("RC") of the working fiscal year, for the
// whole year or one month ("Limiter à"), one row per line with piece separators, month totals and
// running year totals. Beside the grid: the amount search "Chercher un montant", the panel
// "Pièce" of the row entered (with its piece viewer) and the panel "Compte" (with the account
// detail), "Imprimer" and "Fermer". It changes no data.
#pragma once

#include "app/ui/grid_window.h"
#include "ledgers/journal_grid.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"
#include "platform/grid/flexgrid_view.h"

namespace ledgers {

class Vjour : public app::ui::GridWindow {
    Q_OBJECT
public:
    explicit Vjour(QWidget *parent = nullptr);

    platform::Label *Label6 = nullptr;      // "Limiter à"
    platform::ComboBox *Combo1 = nullptr;   // periods
    platform::ProgressBar *Pgb = nullptr;
    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = nullptr;
    platform::Frame *Frame2 = nullptr;             // "Chercher un montant"
    platform::TextBox *Text1 = nullptr;            // amount
    platform::ComboBox *Combo2 = nullptr;          // side
    platform::CommandButton *Command2 = nullptr;   // "rechercher"
    platform::Frame *Frame3 = nullptr;             // "Pièce"
    platform::Label *Label3 = nullptr;             // piece date
    platform::Label *Label1 = nullptr;             // piece label
    platform::Label *Label2 = nullptr;             // "ERREUR: pièce déséquilibrée"
    platform::CommandButton *Command3 = nullptr;   // "Voir détail" of the piece
    platform::Frame *Frame4 = nullptr;             // "Compte"
    platform::Label *Label4 = nullptr;             // account number
    platform::Label *Label5 = nullptr;             // account label
    platform::CommandButton *Command4 = nullptr;   // "Voir détail" of the account
    platform::CommandButton *Command5 = nullptr;   // "Imprimer"
    platform::CommandButton *Command1 = nullptr;   // "Fermer"
    platform::FormTimer *Timer1 = nullptr;

    // Window-level state.
    QList<JournalPeriod> Periods;   // the entries of Combo1
    int SelectedMonth = 0;
    int SelectedYear = 0;
    JournalRows Rows;   // piece and line number by grid row, year totals
    bool CellTracking = false;
    int MarkedRow = 0;

protected:
    void Form_Load() override;

private:
    void Combo1_Click();
    void FillGrid();
    void Mg_EnterCell();
    void MarkRow(int row);
    void UnmarkRow();
    void ShowPanels(int row);
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Text1_Change();
};

}   // namespace ledgers
