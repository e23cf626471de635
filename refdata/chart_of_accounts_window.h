// Plancp "Plan comptable": the accounts of the open dossier's chart in a grid with a detail panel;
// accounts are added, modified and deleted through plancpm, the list is printed, and three
// display options are kept per dossier. Opened with PickMode True it is the account picker: "OK"
// (or a double-click) leaves the chosen entry account as the current row of RsPlancpt.
#pragma once

#include "app/ui/grid_window.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/forms/textbox.h"
#include "platform/grid/flexgrid_view.h"
#include "refdata/chart_of_accounts_grid.h"

namespace refdata {

class Plancp : public app::ui::GridWindow {
    Q_OBJECT
public:
    explicit Plancp(QWidget *parent = nullptr);

    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = nullptr;
    platform::Label *Label4 = nullptr;             // "Atteindre"
    platform::TextBox *Text1 = nullptr;            // search box
    platform::Frame *Frame1 = nullptr;             // "Compte": detail panel
    platform::Label *Label2 = nullptr;             // number and label
    platform::Label *Label1 = nullptr;             // entry or summary account
    platform::Frame *Frame2 = nullptr;             // "2035"
    platform::Label *Label5 = nullptr;             // line code
    platform::Label *Label6 = nullptr;             // line label
    platform::Label *Label3 = nullptr;             // fixed text on levels
    platform::CommandButton *Command3 = nullptr;   // "Ajouter"
    platform::CommandButton *Command4 = nullptr;   // "Modifier"
    platform::CommandButton *Command5 = nullptr;   // "Supprimer"
    platform::CommandButton *Command8 = nullptr;   // "Imprimer"
    platform::CheckBox *Check1 = nullptr;
    platform::CheckBox *Check2 = nullptr;
    platform::CheckBox *Check3 = nullptr;
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"
    platform::CommandButton *Command6 = nullptr;   // "Terminer"
    platform::CommandButton *Command7 = nullptr;   // "?"
    platform::FormTimer *Timer1 = nullptr;

    // Window-level state (and GridReady, OpenedAsPicker).
    ChartList Rows;   // bookmarks and entry-account numbers by grid row
    int CurrentRow = 0;
    QString CurrentAccount;
    bool OptionsChanged = false;

protected:
    void Form_Load() override;

private:
    ChartOptions Options() const;
    void LoadAccountList();
    void Mg_Click();
    void Mg_DblClick();
    void ShowAccount();
    void SaveDisplayOptions();
    void Text1_Change();
    void OptionClick();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command8_Click();
    void Close(bool result);

    bool clicking_ = false;
};

}   // namespace refdata
