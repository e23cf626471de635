// The reference data's windows show their texts whole in the program's font: captions, frames,
// grid titles and cells (the chart's indented numbers included), with a row selected.
#include "chart_fixture.h"

#include "refdata/account_dialog.h"
#include "refdata/chart_of_accounts_window.h"
#include "refdata/fiscal_year_list_window.h"
#include "refdata/voucher_model_list_window.h"
#include "support/text_fit.h"

#include <QTest>

namespace {

// Opens each reference window without blocking and checks that it shows no clipped text. The
// fixture type adds nothing and only names the suite. Before any window opens, the test installs a
// chart and writes one year, because the windows read that state when shown. Windows whose
// selected row can change are also checked to keep the size they had right after showing.
class TextFit : public charttest::ChartFixture {};

TEST_F(TextFit, ReferenceWindowsShowTheirTextsWhole)
{
    // Adds accounts at three more depths, the deepest with the longest label, so the chart grid
    // holds wider rows.
    QList<charttest::Account> chart = charttest::SmallChart();
    chart << charttest::Account{"60", "ACHATS", "2"} << charttest::Account{"602", "STOCKS", "3"}
          << charttest::Account{"602200", "FOURNITURES CONSOMMABLES", "9"};
    SetChart(chart);
    // Writes one year with Update, so the years window has a row 1 to select.
    auto &exo = *app::St().RsExo;
    exo.AddNew();
    exo.SetField(QStringLiteral("numex"), 1);
    exo.SetField(QStringLiteral("Lib"), QStringLiteral("2024"));
    exo.SetField(QStringLiteral("moisd"), 1);
    exo.SetField(QStringLiteral("And"), 2024);
    exo.SetField(QStringLiteral("moisf"), 12);
    exo.SetField(QStringLiteral("anf"), 2024);
    exo.SetField(QStringLiteral("nbec"), 0);
    exo.Update();
    app::St().PickMode = false;

    refdata::Lexo years;
    years.Show(platform::Form::Modeless);
    const QSize yearsSize = years.size();
    years.Mg->SetRow(1);
    EXPECT_EQ(testsupport::TextsThatDoNotFit(&years), QStringList());
    EXPECT_EQ(years.size(), yearsSize) << "the window keeps its size when a year is shown";

    refdata::Plancp accounts;
    accounts.Show(platform::Form::Modeless);
    const QSize accountsSize = accounts.size();
    // Checking before GridReady would measure a grid not yet filled.
    ASSERT_TRUE(QTest::qWaitFor([&accounts] { return accounts.GridReady; }));
    EXPECT_EQ(testsupport::TextsThatDoNotFit(&accounts), QStringList());
    // Selects every row from 1 up; a selection that resized the window would fail at that row.
    for (int row = 1; row < accounts.Mg->Rows(); ++row) {
        accounts.Mg->SetRow(row);   // summary and entry accounts, with and without 2035 line
        EXPECT_EQ(accounts.size(), accountsSize) << "row " << row;
    }

    // Set before the account dialog is built and shown, so its texts are checked in that mode.
    app::St().AddMode = true;
    refdata::plancpm account;
    account.Show(platform::Form::Modeless);
    EXPECT_EQ(testsupport::TextsThatDoNotFit(&account), QStringList());
    account.Hide();

    refdata::Lect models;
    models.Show(platform::Form::Modeless);
    EXPECT_EQ(testsupport::TextsThatDoNotFit(&models), QStringList());
}

}   // namespace
