// Fsais: the month list. The pieces of one journal month of the working year, seven grid rows a
// piece, with the month's totals under the grid; selecting a row shows the "Pièce" panel (number,
// entry date, label, balance, validation, and the buttons that change or delete it) and the
// "Compte" panel (the line's account with its totals for the year). "ajouter" and "modifier"
// go through the entry window, "Supprimer" deletes the journal's last piece, "voir le détail"
// opens the account detail and "Fermer" offers the validation of the month's drafts first.
#pragma once

#include "app/ui/grid_window.h"
#include "entry/month_list_grid.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/forms/textbox.h"
#include "platform/grid/flexgrid_view.h"

#include <QSize>
#include <memory>

namespace entry {

class Fsais : public app::ui::GridWindow {
    Q_OBJECT
public:
    explicit Fsais(QWidget *parent = nullptr);

    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = nullptr;
    platform::Label *Label4 = nullptr;   // the month, above the grid
    platform::Label *Label8 = nullptr;   // "(écritures par N° de Pièce)"
    platform::ProgressBar *Pgb = nullptr;
    platform::Frame *Frame1 = nullptr;
    platform::CommandButton *Command1 = nullptr;   // "Fermer"
    platform::Frame *Frame3 = nullptr;             // "Pièce"
    platform::Label *Label3 = nullptr;             // entry date
    platform::Label *Label1 = nullptr;             // label of the piece
    platform::Label *Label2 = nullptr;             // "pièce déséquilibrée"
    platform::Label *Label15 = nullptr;            // "Pièce validée le ..."
    platform::CommandButton *Command3 = nullptr;   // "modifier" / "mod. limitée"
    platform::CommandButton *Command4 = nullptr;   // "Supprimer"
    platform::FormTimer *Timer1 = nullptr;
    platform::Frame *Frame4 = nullptr;             // "Compte"
    platform::Label *Label10 = nullptr;            // account number
    platform::Label *Label11 = nullptr;            // account label
    platform::Label *Label12 = nullptr;            // "Débit"
    platform::Label *Label13 = nullptr;            // "Crédit"
    platform::Label *Label14 = nullptr;            // "Solde"
    platform::TextBox *Text1 = nullptr;            // account debit total
    platform::TextBox *Text2 = nullptr;            // account credit total
    platform::TextBox *Text3 = nullptr;            // account balance
    platform::CommandButton *Command5 = nullptr;   // "voir le détail"
    platform::Frame *Frame2 = nullptr;             // "Nouvelle pièce"
    platform::CommandButton *Command2 = nullptr;   // "ajouter"
    platform::Label *Label5 = nullptr;             // "Solde mois 3 / 2024"
    platform::Label *Label6 = nullptr;             // month debit total
    platform::Label *Label7 = nullptr;             // month credit total
    platform::Label *Label9 = nullptr;             // "Seule la dernière pièce est supprimable"

    // The grid's rows, tables and month totals.
    MonthListGrid &List() { return *list_; }
    // The row whose account and amount cells carry the selection colours; 0 for none.
    int SelectedRow = 0;
    // Totals of the piece in the "Pièce" panel.
    Cents PieceCents;

protected:
    void Form_Load() override;

private:
    void FillGrid();
    void ShowMonthTotals();
    void ScrollToRow(int row);
    void Mg_EnterCell();
    void Highlight(int row, bool selected);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

    std::unique_ptr<MonthListGrid> list_;
    MonthQuery query_;
};

}   // namespace entry
