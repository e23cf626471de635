// Frapb2 "Relevés bancaires": the reconciliation workspace of one account in the working year.
// The grid (bankrec::Workspace) on the left; on the right the statement panel "Relevé N°" or the
// line panel "Ecriture" of the selected row, with their commands; the previous-year and
// bank-error balances on top. Rows are dragged with the mouse from one place of the grid to
// another, under a grey bar "Avant :" that shows where the row will land.
//
// The window is spread over files by what they hold: workspace_window.cpp builds and loads it,
// workspace_window_panels.cpp shows the selected row and its panel,
// workspace_window_drag.cpp moves rows with the mouse, workspace_window_commands.cpp runs the
// buttons (their work on the data is in workspace_commands.h).
#pragma once

#include "bankrec/workspace_grid.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/labels.h"
#include "platform/forms/textbox.h"
#include "platform/grid/flexgrid_view.h"

namespace app::ui {
class GridWheel;
}

namespace bankrec {

class Frapb2 : public platform::Form {
    Q_OBJECT
public:
    explicit Frapb2(QWidget *parent = nullptr);
    ~Frapb2() override;

private:
    platform::FlexGrid grid_;   // before the workspace that fills it
    const RowColours Colours;   // the rows' looks, before the workspace that paints them

public:
    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = &grid_;
    Workspace Ws{grid_, Colours};

    // The grid takes the user's clicks, cell entries and wheel: False while it is rebuilt or
    // changed, and while a row is held with the mouse.
    bool GridReady = false;
    int CurrentRow = 0;    // the selected row
    int PreviousRow = 0;   // the highlighted row, given back its looks when another is selected
    // The row held with the mouse: allowed while an entry or bank-only row is selected; taken
    // from DragSourceRow, over DragTargetRow.
    bool Dragging = false;
    bool DragAllowed = false;
    int DragSourceRow = 0;
    int DragTargetRow = 0;

    platform::Label *Label8 = nullptr;   // account number and label
    platform::Label *Label6 = nullptr;   // "Solde EX-1"
    platform::TextBox *Text15 = nullptr;
    platform::Label *Label18 = nullptr;
    platform::Label *Label17 = nullptr;   // "Solde Err. Bque"
    platform::TextBox *Text16 = nullptr;
    platform::Label *Label19 = nullptr;
    platform::Label *Label15 = nullptr;            // the double-click hint
    platform::CommandButton *Command1 = nullptr;   // detail on or off
    platform::CommandButton *Command3 = nullptr;   // "Ajouter un relevé"
    platform::CommandButton *Command2 = nullptr;   // "Terminer"
    platform::CommandButton *Command7 = nullptr;   // "?"

    // Statement panel.
    platform::Frame *Frame1 = nullptr;
    platform::TextBox *afin = nullptr;
    platform::TextBox *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr;
    platform::Label *Label16 = nullptr;            // "Ecart Cpt-Banq = ..."
    platform::CommandButton *Command4 = nullptr;   // "Modifier"
    platform::CommandButton *Command5 = nullptr;   // "Supprimer"

    // Line panel.
    platform::Frame *Frame3 = nullptr;
    platform::Label *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr,
                    *Label7 = nullptr, *Label9 = nullptr, *Label14 = nullptr;
    platform::TextBox *Text1 = nullptr;
    platform::CommandButton *Command13 = nullptr;   // "Vu / Non vu"
    platform::CommandButton *Command6 = nullptr;    // another statement date
    platform::CommandButton *Command8 = nullptr;    // previous-year line
    platform::CommandButton *Command11 = nullptr;   // bank error
    platform::CommandButton *Command9 = nullptr;    // correct the piece
    platform::CommandButton *Command12 = nullptr;   // new expense piece
    platform::CommandButton *Command10 = nullptr;   // new receipt piece
    platform::CommandButton *Command14 = nullptr;   // delete the bank-only line

    // The drop bar: "Avant :" and the texts of columns 1 to 4 of the row under the pointer.
    platform::TextBox *Text8 = nullptr, *Text9 = nullptr, *Text10 = nullptr, *Text11 = nullptr,
                      *Text12 = nullptr;

    // Rebuilds the grid, shows the bank-only balances and selects the row the Select keys name.
    void RebuildGrid();
    void Mg_Click();
    void Mg_EnterCell();

    // Mouse handlers of the grid (positions in twips from the grid's top-left corner).
    void Mg_MouseDown(int button, int shift, int x, int y);
    void Mg_MouseMove(int button, int shift, int x, int y);
    void Mg_MouseUp(int button, int shift, int x, int y);

protected:
    void Form_Load() override;
    void Form_MouseUp(int button, int shift, int x, int y) override;

private:
    void SetUpGrid();
    // The drop bar's boxes over columns 0 to 4 of the grid, hidden.
    void SetUpBar();
    // After a rebuild, with the grid ready: the row the rebuild chose, current and in view.
    void ShowRebuiltGrid();
    void ShowBankLineTotals();
    void HighlightRow(int row);
    void RestoreRowLook(int row);
    void ShowStatementPanel();
    void ShowEntryPanel();
    void ShowBankOnlyPanel();
    void ShowLineAmount(bool debit);
    void Mg_DblClick();
    void EndDrag();
    void HideBar();
    void EnterNewPiece();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command8_Click();
    void Command9_Click();
    void Command11_Click();
    void Command13_Click();
    void Command14_Click();
    void OpenStatementDialog(bool adding);
    void AddBankLine(const QString &caption, int kind);
    // RsPlancpt and BankAccount back on the account after the voucher entry.
    void PutAccountBack();

    app::ui::GridWheel *wheel_ = nullptr;
};

}   // namespace bankrec
