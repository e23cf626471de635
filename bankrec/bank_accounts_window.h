// Frapb1 "Rapprochements bancaires": the accounts under reconciliation in the working year, the
// selected one in a panel, an account added (Frapb1i) or taken off, and the workspace opened for
// the selected account ("Continuer").
#pragma once

#include "app/ui/grid_window.h"
#include "platform/forms/labels.h"
#include "platform/grid/flexgrid_view.h"

#include <QList>

namespace bankrec {

class Frapb1 : public app::ui::GridWindow {
    Q_OBJECT
public:
    explicit Frapb1(QWidget *parent = nullptr);

    platform::FlexGridView *MgView = nullptr;
    platform::FlexGrid *Mg = nullptr;
    platform::Label *Label1 = nullptr;             // "Choix du compte"
    platform::Frame *Frame1 = nullptr;             // "Compte N° ..."
    platform::Label *Label2 = nullptr;             // the account's label
    platform::Label *Label5 = nullptr;             // "nombre de relevés : n"
    platform::CommandButton *Command3 = nullptr;   // "Ajouter"
    platform::CommandButton *Command5 = nullptr;   // "Supprimer"
    platform::CommandButton *Command1 = nullptr;   // "Continuer"
    platform::CommandButton *Command2 = nullptr;   // "Terminer"
    platform::CommandButton *Command7 = nullptr;   // "?"

    QList<qint64> AccountRowBookmarks;   // crab row of grid row i + 1
    QString ReselectAccount;

    void LoadBankAccountList();

protected:
    void Form_Load() override;

private:
    void Mg_EnterCell();
    void Mg_DblClick();
    void ShowBankAccount();
    void HidePanel();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
};

}   // namespace bankrec
