// A whole year through the program's own windows, from a fresh base folder made from the
// delivered templates: the password and the login, a dossier, its identity, the fiscal year, two
// accounts and a voucher model, the pieces of three months, a receipts file, the validation, the
// bank reconciliation against two statements, the year's close and its FEC; then the checks of
// what the windows show, computed here from what was typed, and a restart on the same folder
// that finds everything again.
#include "acceptance/whole_year.h"

#include "platform/db/recordset.h"

namespace acceptance {

TEST_F(WholeYear, FromTheTemplatesToTheFecFile)
{
    Start(true);
    SetIdentity();
    OpenYear(true);
    AddAccounts();
    AddModel();
    EnterJournal(QStringLiteral("DP"));
    EnterJournal(QStringLiteral("RC"));
    ImportReceipts();
    ValidateAllMonths();
    ReconcileBank();
    ExpectViewsTellTheBooks();

    // What the windows wrote.
    auto &entete = *St().RsEntete;
    entete.MoveFirst();
    EXPECT_EQ(entete.Text(QStringLiteral("siren")), Siren);
    auto &plan = *St().RsPlancpt;
    plan.SetIndex(QStringLiteral("plancpt01"));
    for (const NewAccount &a : Accounts) {
        plan.Seek(QStringLiteral("="), {QLatin1String(a.number), QStringLiteral("9")});
        ASSERT_FALSE(plan.NoMatch()) << a.number;
        EXPECT_EQ(plan.Text(QStringLiteral("a2035")), QLatin1String(a.line));
    }
    auto &models = *St().RsTypecr;
    models.SetIndex(QStringLiteral("typecr01"));
    models.Seek(QStringLiteral("="), {QStringLiteral("INFO")});
    ASSERT_FALSE(models.NoMatch());
    EXPECT_EQ(models.Text(QStringLiteral("journal")), QStringLiteral("DP"));

    CloseYearAndGenerateFec();
    ExpectFecTellsTheBooks();

    // A restart on the same folder finds the dossier, its closed year, accounts and model, and
    // the views tell the same books.
    Quit();
    app::ResetState();
    Start(false);
    OpenYear(false);
    ExpectViewsTellTheBooks();
}

}   // namespace acceptance
