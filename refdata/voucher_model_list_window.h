// Lect "Modèles de pièce": the voucher models with the six lines of the selected one; adds,
// changes (through Lects), deletes and prints them. Opened with PickMode True it is the model
// picker of the voucher entry: only the models of JournalCode or of no journal are listed, and
// "OK" (or a double-click) leaves the chosen model the current row of RsTypecr.
#pragma once

#include "app/ui/grid_window.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/forms/textbox.h"
#include "platform/grid/flexgrid_view.h"

#include <QList>

namespace refdata {

class Lect : public app::ui::GridWindow {
    Q_OBJECT
public:
    explicit Lect(QWidget *parent = nullptr);

    platform::Label *Label1 = nullptr;    // "Atteindre"
    platform::TextBox *Text1 = nullptr;   // search by model code
    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = nullptr;    // the model list
    platform::Frame *Frame1 = nullptr;   // "Ecritures types": the model shown
    platform::Label *Label2 = nullptr;   // its code and label
    platform::FlexGridView *MgeView = nullptr;
    platform::FlexGrid *Mge = nullptr;             // its six lines
    platform::CommandButton *Command3 = nullptr;   // "Ajouter"
    platform::CommandButton *Command4 = nullptr;   // "Modifier"
    platform::CommandButton *Command5 = nullptr;   // "Supprimer"
    platform::CommandButton *Command8 = nullptr;   // "Imprimer"
    platform::CommandButton *Command1 = nullptr;   // "OK" (picker)
    platform::CommandButton *Command2 = nullptr;   // "Annuler" (picker)
    platform::CommandButton *Command6 = nullptr;   // "Terminer" (list)
    platform::CommandButton *Command7 = nullptr;   // "?"
    platform::FormTimer *Timer1 = nullptr;

    // Window-level state (and GridReady, OpenedAsPicker).
    QList<qint64> RowBookmarks;   // typecr bookmark of list row n at position n
    int ModelCount = 0;
    QString SelectCode;
    int SelectRow = 0;
    int CurrentRow = 0;

protected:
    void Form_Load() override;

private:
    void LoadModelList();
    void RowEntry();
    void ShowModel();
    bool MakeShownModelCurrent();
    void Timer1_Timer();
    void Text1_Change();
    void Mg_DblClick();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command8_Click();
};

}   // namespace refdata
