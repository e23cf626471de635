// Vcomptd "Détail d'un compte": the lines of one account in the working fiscal year, both
// journals together in date order, with month subtotals, cumulative rows and the year's totals.
// The caller leaves RsPlancpt on the account's chart row. Beside the grid: the panel "Pièce" of
// the line entered with its piece viewer, "Imprimer" and "Fermer". It changes no data, and gives
// JournalCode back as it found it.
#pragma once

#include "ledgers/account_detail_grid.h"
#include "ledgers/line_window.h"

namespace ledgers {

class Vcomptd : public LineWindow {
    Q_OBJECT
public:
    explicit Vcomptd(QWidget *parent = nullptr);

    platform::Label *Label1 = nullptr;             // account number and label
    platform::Label *Label4 = nullptr;             // piece label
    platform::CommandButton *Command3 = nullptr;   // "Voir le détail"
    platform::CommandButton *Command2 = nullptr;   // "Imprimer"
    platform::CommandButton *Command1 = nullptr;   // "Fermer"

    QString DetailAccount;
    bool WideLayout = false;

protected:
    void Form_Load() override;
    LedgerRows Build(BuildProgress *progress) override;

private:
    void Mg_EnterCell();
};

}   // namespace ledgers
