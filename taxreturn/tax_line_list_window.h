// L2035 "2035": the lines of the dossier's 2035-A return in code order, with the selected line in
// a panel; lines are added and modified through F2035m, deleted when nothing uses them, and the
// list is printed. Opened with PickMode True it is the line picker of the account dialog: "OK"
// (or a double-click) leaves the chosen line as the current row of RsA2035.
#pragma once

#include "app/ui/grid_window.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/grid/flexgrid_view.h"
#include "taxreturn/tax_line_grid.h"

namespace taxreturn {

class L2035 : public app::ui::GridWindow {
    Q_OBJECT
public:
    explicit L2035(QWidget *parent = nullptr);

    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = nullptr;
    platform::Frame *Frame1 = nullptr;             // "Ligne": the line shown
    platform::Label *Label2 = nullptr;             // code and label
    platform::Label *Label3 = nullptr;             // "A déduire", side
    platform::Label *Label1 = nullptr;             // the line it totals into
    platform::CommandButton *Command3 = nullptr;   // "Ajouter"
    platform::CommandButton *Command4 = nullptr;   // "Modifier"
    platform::CommandButton *Command5 = nullptr;   // "Supprimer"
    platform::CommandButton *Command8 = nullptr;   // "Imprimer"
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command6 = nullptr;   // "Terminer"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"
    platform::CommandButton *Command7 = nullptr;   // "?"
    platform::FormTimer *Timer1 = nullptr;

    // Window-level state (and GridReady, OpenedAsPicker).
    TaxLineList Rows;
    int CurrentRow = 0;
    // The line to make current at the next load: the line last shown, kept from one opening of
    // the window to the next while the program runs.
    static QString SelectCode;

protected:
    void Form_Load() override;

private:
    void LoadTaxLineList();
    void Mg_EnterCell();
    void Mg_DblClick();
    void ShowTaxLine();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command8_Click();
    void EditLine(bool adding);

    bool entering_ = false;
};

}   // namespace taxreturn
