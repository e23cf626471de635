// frmdos "Dossier comptable": the list of the dossiers, where the user adds, renames, deletes and
// chooses one; frmdosm "Dossiers comptables": adds or renames one row.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/form_timer.h"
#include "platform/forms/labels.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"

namespace app {

class frmdos : public platform::Form {
    Q_OBJECT
public:
    explicit frmdos(QWidget *parent = nullptr);

    platform::ListBox *List1 = nullptr;
    platform::Frame *Frame1 = nullptr;
    platform::TextBox *mcode = nullptr;
    platform::TextBox *mlibel = nullptr;
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"
    platform::CommandButton *Command3 = nullptr;   // "Ajouter"
    platform::CommandButton *Command4 = nullptr;   // "Modifier"
    platform::CommandButton *Command5 = nullptr;   // "Supprimer"
    platform::CommandButton *Command6 = nullptr;   // "?"
    platform::FormTimer *Timer1 = nullptr;

protected:
    void Form_Load() override;

private:
    void FillDossierList();
    void SelectionChanged();
    void ShowSelectedDossier();
    void SelectCode(const QString &code);
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
};

class frmdosm : public platform::Form {
    Q_OBJECT
public:
    explicit frmdosm(QWidget *parent = nullptr);

    platform::TextBox *Text1 = nullptr;            // code
    platform::TextBox *Text3 = nullptr;            // name
    platform::CommandButton *Command1 = nullptr;   // "OK"
    platform::CommandButton *Command2 = nullptr;   // "Annuler"
    platform::CommandButton *Command3 = nullptr;   // "?"
    platform::FormTimer *Timer1 = nullptr;

protected:
    void Form_Load() override;

private:
    void Command1_Click();
};

// The text of a dossier's list row: the code, three blanks, a tab, the name.
QString DossierRowText(const QString &code, const QString &lib);

}   // namespace app
