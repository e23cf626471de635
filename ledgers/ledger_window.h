// Vgl "Grand livre" and Vglm "Grand Livre (Totalisation / Mois)": the general ledger of the
// working fiscal year, with a running balance per account (Vgl) or with month subtotals inside
// each account (Vglm). Beside the grid: the go-to box "Atteindre" (an account number's first
// digits), the panel "Pièce" of the line entered with its piece viewer, "Imprimer" (portrait or
// landscape) and "Fermer". They change no data.
#pragma once

#include "ledgers/line_window.h"
#include "platform/forms/textbox.h"

namespace ledgers {

class LedgerWindow : public LineWindow {
    Q_OBJECT
public:
    explicit LedgerWindow(QWidget *parent = nullptr);

    platform::Label *Label1 = nullptr;             // ledger title
    platform::Frame *Frame2 = nullptr;             // "Atteindre"
    platform::TextBox *Text1 = nullptr;            // account number to go to
    platform::CommandButton *Command2 = nullptr;   // "Voir le détail"
    platform::CommandButton *Command3 = nullptr;   // "Imprimer"
    platform::CommandButton *Command1 = nullptr;   // "Fermer"

protected:
    void Form_Load() override;

private:
    void Mg_EnterCell();
    void Command3_Click();
    void Text1_Change();
};

class Vgl : public LedgerWindow {
    Q_OBJECT
public:
    explicit Vgl(QWidget *parent = nullptr);

protected:
    LedgerRows Build(BuildProgress *progress) override;
};

class Vglm : public LedgerWindow {
    Q_OBJECT
public:
    explicit Vglm(QWidget *parent = nullptr);

protected:
    LedgerRows Build(BuildProgress *progress) override;
};

}   // namespace ledgers
