// Vbali "Comptes totalisés en 2035 dans la rubrique :": the detail accounts, with their totals of
// the working year, behind one figure of the 2035-A return: the accounts of one line (PickKey
// empty: the current row of RsA2035), or the expense ("6") or receipt ("7") accounts that count
// as linked to no line. Its frame is the balance's.
#pragma once

#include "taxreturn/balance_window.h"

namespace taxreturn {

class Vbali : public BalanceWindow {
    Q_OBJECT
public:
    explicit Vbali(QWidget *parent = nullptr);

    platform::Label *Label3 = nullptr;   // heading: the line or the class listed
    QString LineCode;                    // the line listed; empty in class mode

protected:
    QString LoadCaption() override;
    std::vector<BalanceRow> BuildRows(app::ui::BuildProgress *progress) override;
    QString PrintSubtitle() const override { return Label3->Caption(); }
    bool NarrowSelectionForPrint() const override { return false; }

private:
    LineAccountsChoice choice_;
};

}   // namespace taxreturn
