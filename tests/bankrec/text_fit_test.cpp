// The reconciliation windows show their texts whole in the program's font (the accounts under
// reconciliation, the account picker, the workspace on every row, the statement, bank-only line
// and date dialogs) with the delivered chart's long bank label and large amounts, and keep their
// size and place while in use.
#include "bankrec_fixture.h"
#include "workspace_picture.h"

#include "bankrec/account_pick_dialog.h"
#include "bankrec/bank_accounts_window.h"
#include "bankrec/bank_line_dialogs.h"
#include "bankrec/statement_dialog.h"
#include "bankrec/workspace_window.h"
#include "support/scripted_ui.h"
#include "support/text_fit.h"

#include <QTest>

namespace {

class TextFit : public bankrectest::BankFixture {};

// A dialog's texts checked, then "Annuler".
template <class Dialog>
void CheckThenCancel(QWidget *d)
{
    testsupport::ExpectTextsWhole(d);
    static_cast<Dialog *>(d)->Command2->click();
}

TEST_F(TextFit, ReconciliationWindowsShowTheirTextsWhole)
{
    AddOpeningAndTwoStatements();
    AddEntry({"RC", 2, 1, QDate(2024, 1, 3), 98765432, "D"});
    const qint64 line = AddEntry({"RC", 3, 1, QDate(2024, 1, 10), 30000, "D"});
    AddEntry({"DP", 13, 1, QDate(2024, 2, 1), 99999999, "C"});
    AddEntry({"RC", 4, 1, QDate(2024, 3, 5), 5000, "D"});
    AddBankLine(QDate(2024, 1, 5), 1234567, "C", 4);

    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Frapb1i"), CheckThenCancel<bankrec::Frapb1i>);
    ui.onShow(QStringLiteral("Frapb1m"), CheckThenCancel<bankrec::Frapb1m>);
    ui.onShow(QStringLiteral("Frapb2m"), CheckThenCancel<bankrec::Frapb2m>);
    ui.onShow(QStringLiteral("Sdate"), CheckThenCancel<bankrec::Sdate>);

    {
        bankrec::Frapb1 list;
        list.Show(platform::Form::Modeless);
        testsupport::ExpectTextsWholeOnEveryRow(&list, *list.Mg);
        list.Command3->click();
        list.Unload();
    }

    PutOnAccount();
    bankrec::Frapb2 w;
    w.Show(platform::Form::Modeless);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    testsupport::ExpectTextsWholeOnEveryRow(&w, *w.Mg);
    // The "?" beside "Terminer" keeps its whole width.
    EXPECT_FALSE(w.Command7->geometry().intersects(w.Command2->geometry()));
    w.Command3->click();
    w.Mg->SetRow(bankrectest::RowOf(w.Ws, line));
    w.Command11->click();
    w.Command6->click();
    EXPECT_EQ(ui.shown(), (QStringList{"Frapb1i", "Frapb1m", "Frapb2m", "Sdate"}));
    w.Unload();
}

}   // namespace
