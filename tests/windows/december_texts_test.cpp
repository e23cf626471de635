// The journal and the month list of December, in a year from July to June, draw every text whole
// on the two smallest screens, and the journal's print writes its month and year totals whole.
#include "longest_dossier.h"
#include "window_table.h"

#include "entry/month_list_window.h"
#include "genlib/print_pdf.h"
#include "ledgers/journal_window.h"
#include "platform/grid/flexgrid.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"
#include "support/text_fit.h"
#include "support/ui_driver.h"

namespace {

const QSize SmallScreens[] = {{1024, 768}, {1366, 768}};

// The totals the journal of the year writes for October to December.
const QStringList Totals = {"Tot. Mois 10", "Total Ex. 10", "Tot. Mois 11",
                            "Total Ex. 11", "Tot. Mois 12", "Total Ex. 12"};

QStringList ColumnTexts(const platform::FlexGrid &grid, int col)
{
    QStringList texts;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

using DecemberTexts = windowstest::LongestDossierFixture;

TEST_F(DecemberTexts, JournalAndMonthListDrawEveryTextWhole)
{
    for (const QSize &screen : SmallScreens) {
        SCOPED_TRACE(
            QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        windowstest::UseScreen(screen);
        windowstest::OpenWindow(QStringLiteral("Vjour"), [](QWidget &w) {
            auto &journal = static_cast<ledgers::Vjour &>(w);
            const QStringList accounts = ColumnTexts(*journal.Mg, 3);
            for (const QString &total : Totals)
                EXPECT_TRUE(accounts.contains(total)) << total.toStdString();
            testsupport::ExpectTextsWhole(&w);
        });
        windowstest::OpenWindow(QStringLiteral("Fsais"), [](QWidget &w) {
            auto &list = static_cast<entry::Fsais &>(w);
            EXPECT_EQ(list.Label5->Caption(), QStringLiteral("Solde mois 12 / 2025"));
            testsupport::ExpectTextsWhole(&w);
        });
    }
}

TEST_F(DecemberTexts, JournalPrintWritesItsTotalsWhole)
{
    testsupport::CreateGenLib();
    PdfOutput pdf;
    testsupport::ScriptedUi ui;
    testsupport::PrintWhenAsked(ui);
    windowstest::OpenWindow(
        QStringLiteral("Vjour"),
        [](QWidget &w) { static_cast<ledgers::Vjour &>(w).Command5->click(); }, ui);
    ASSERT_TRUE(pdf.written());
    const QString text = pdf.pages().join(QLatin1Char('\n'));
    // A total with no room would print shortened: "Tot. Mois ...".
    for (const QString &total : Totals)
        EXPECT_TRUE(text.contains(total)) << total.toStdString();
}

}   // namespace
