// The 2035-A return window, the balance and the accounts of one line, driven through their
// controls, and printed.
#include "taxreturn_fixture.h"

#include "app/ui/build_progress.h"
#include "app/window_registry.h"
#include "app/windows/main_window.h"
#include "genlib/print_pdf.h"
#include "platform/system/component.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"
#include "taxreturn/balance.h"
#include "taxreturn/balance_window.h"
#include "taxreturn/line_accounts_window.h"
#include "taxreturn/register_windows.h"
#include "taxreturn/tax_return.h"
#include "taxreturn/tax_return_window.h"

#include <QTest>
#include <algorithm>
#include <functional>

namespace {

using namespace taxtest;
using taxreturn::V2035;
using taxreturn::Vbal;
using taxreturn::Vbali;

// Each test starts from this data: three return lines, a ten-row chart and totals for five
// accounts, so every caption, amount and row count expected below follows from this setup.
class ReturnWindows : public TaxFixture {
protected:
    void SetUp() override
    {
        TaxFixture::SetUp();
        app::St().GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
        // The windows are registered again for each test, and the Vcomptd entry added next is
        // removed again in TearDown.
        taxreturn::RegisterWindows();
        // The account detail window stands in the registry; here it notes its account.
        app::RegisterWindow(QStringLiteral("Vcomptd"),
                            [this] { detailShown << Plan().Text(QStringLiteral("numcp")); });
        // 04AD is a receipts line, 01AA is a receipts sub-line totalling into 04AD, and 15BF is an
        // expenses line.
        SetLines({{"04AD", 4, "AD", "Montant net", true},
                  {"01AA", 1, "AA", "Recettes", true, "04AD"},
                  {"15BF", 15, "BF", "Loyer", false}});
        // Ten chart rows, which is where the ten build steps of the balance and of the line
        // accounts come from; 708000 is the only receipts account linked to no line, and 618000
        // the only such expenses account.
        SetAccounts({{"6", "1"},
                     {"61", "2"},
                     {"613200", "9", "15BF", "LOYER"},
                     {"618000", "9", "", "DIVERS"},
                     {"7", "1"},
                     {"706100", "9", "01AA", "HONORAIRES"},
                     {"706200", "9", "01AA", "HONORAIRES 2"},
                     {"708000", "9", "", "AUTRES"},
                     {"8", "1"},
                     {"8RESULTAT", "9", "", "RESULTAT"}});
        // Debit then credit, in cents: receipts 1000.00 + 20.00 + 7.00 = 1027.00 against expenses
        // 300.00 + 15.00 = 315.00, which leaves the 712 shown on the last row of the 2035-A.
        SetTotals({{"613200", 30000, 0},
                   {"618000", 1500, 0},
                   {"706100", 0, 100000},
                   {"706200", 0, 2000},
                   {"708000", 0, 700}});
    }

    void TearDown() override
    {
        // The registered lambda captures this fixture, so it is unregistered before teardown;
        // otherwise a later show of Vcomptd would call into a destroyed fixture.
        app::UnregisterWindow(QStringLiteral("Vcomptd"));
        TaxFixture::TearDown();
    }

    // Scans from row 1, past the header row 0, for the first row whose cell in col equals text
    // exactly; returns -1 when no row matches.
    static int RowOf(platform::FlexGrid &grid, int col, const QString &text)
    {
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, col) == text)
                return r;
        return -1;
    }

    // Account numbers read from the plan's numcp field, in order, each time the Vcomptd window is
    // shown; tests compare the whole list.
    QStringList detailShown;
};

TEST_F(ReturnWindows, ReturnPanelHandsTheRowToTheAccountsWindow)
{
    testsupport::ScriptedUi ui;
    ui.onShow("V2035", [](QWidget *widget) {
        auto *w = qobject_cast<V2035 *>(widget);
        // Every handler waits until CellTracking is on before it touches the grid or reads the
        // panel.
        ASSERT_TRUE(w && QTest::qWaitFor([w] { return w->CellTracking; }));
        EXPECT_EQ(w->Caption(), QStringLiteral("N° 2035-A 2012"));
        EXPECT_FALSE(w->Frame3->isVisibleTo(w));   // before any row is entered
        // The build leaves the last row current, the result, whose column 3 holds the 712 worked
        // out from the totals.
        EXPECT_EQ(w->Mg->Row(), w->Mg->Rows() - 1);
        EXPECT_EQ(w->Mg->TextMatrix(w->Mg->Row(), 3), QStringLiteral(" 712"));
        // The row coded "///" holds the unimputed receipts; selecting it shows the panel and puts
        // class 7 into PickKey.
        w->Mg->SetRow(RowOf(*w->Mg, 0, QStringLiteral("///")));
        EXPECT_TRUE(w->Frame3->isVisibleTo(w));
        EXPECT_EQ(w->Label2->Caption(), QStringLiteral("Recettes non imputées"));
        EXPECT_EQ(app::St().PickKey, QStringLiteral("7"));
        w->Command2->click();
        // Selecting a real line clears PickKey, so the second Vbali opening lists the accounts of
        // 01AA rather than a class.
        w->Mg->SetRow(RowOf(*w->Mg, 0, QStringLiteral("01AA")));
        EXPECT_EQ(w->Label1->Caption(), QStringLiteral("01AA"));
        EXPECT_TRUE(app::St().PickKey.isEmpty());
        w->Command2->click();
        // 07AG is the receipts-total row, and selecting it hides the panel again.
        w->Mg->SetRow(RowOf(*w->Mg, 0, QStringLiteral("07AG")));
        EXPECT_FALSE(w->Frame3->isVisibleTo(w));
        w->Command1->click();
    });
    int opening = 0;
    ui.onShow("Vbali", [&opening, this](QWidget *widget) {
        auto *w = qobject_cast<Vbali *>(widget);
        ASSERT_TRUE(w && QTest::qWaitFor([w] { return w->CellTracking; }));
        if (opening++ == 0) {
            EXPECT_EQ(w->Label3->Caption(),
                      QStringLiteral("Comptes de recettes non imputés en 2035"));
            // The header plus 708000, the only receipts account with no line.
            EXPECT_EQ(w->Mg->Rows(), 2);
            EXPECT_EQ(w->Mg->TextMatrix(1, 5), QStringLiteral("708000"));
        } else {
            EXPECT_EQ(w->Caption(),
                      QStringLiteral("Exercice 2012 Comptes totalisés en 2035 dans la rubrique :"));
            EXPECT_EQ(w->Label3->Caption(), QStringLiteral("01AA Recettes"));
            // The header plus 706100 and 706200, the two accounts linked to 01AA.
            EXPECT_EQ(w->Mg->Rows(), 3);
            w->Mg->SetRow(2);
            EXPECT_EQ(w->Label1->Caption(), QStringLiteral("706200"));
            // The account's label appears in lower case, while the chart holds it as "HONORAIRES
            // 2".
            EXPECT_EQ(w->Label2->Caption(), QStringLiteral("honoraires 2"));
            w->Command2->click();
            EXPECT_EQ(detailShown, QStringList({"706200"}));
        }
        w->Command1->click();
    });
    app::Fcpt main;
    ASSERT_TRUE(main.mnuv2035->isEnabled());
    main.mnuv2035->trigger();
    // Both Vbali openings happen inside the V2035 handler, so all three showings are recorded
    // before trigger returns.
    EXPECT_EQ(ui.shown(), QStringList({"V2035", "Vbali", "Vbali"}));
}

// Each build takes one step per row walked: the chart's 10 rows for the balance and for the
// accounts of a line, twice the 3 lines of the return for the 2035-A (whose walks, sub-lines
// counted, would go beyond and stop at the end). Each window's bar follows its build and ends
// full.
TEST_F(ReturnWindows, BuildsStepOncePerRowAndTheirBarsEndFull)
{
    const int year = app::St().CurrentFiscalYear;
    using Build = std::function<void(app::ui::BuildProgress *)>;
    struct Case {
        const char *window;
        int steps;
        Build build;
    };
    // The step counts come from the data in SetUp: 2 × 3 lines for the return and 10 chart rows
    // for each of the other two builds.
    const Case cases[] = {
        {"V2035", 6, [year](app::ui::BuildProgress *p) { taxreturn::ComputeTaxReturn(year, p); }},
        {"Vbal", 10, [year](app::ui::BuildProgress *p) { taxreturn::BuildBalance(year, p); }},
        {"Vbali", 10,
         [year](app::ui::BuildProgress *p) {
             // The same choice that PickKey "7" gives the Vbali window below: the class-7 accounts
             // linked to no line.
             taxreturn::LineAccountsChoice choice;
             choice.classMode = true;
             choice.accountClass = QStringLiteral("7");
             taxreturn::BuildLineAccounts(year, choice, p);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        QList<int> steps;
        // Each call brings the step reached and the build's maximum; the maximum must never change
        // during the build.
        app::ui::BuildProgress progress([&steps, &c](int value, int maximum) {
            EXPECT_EQ(maximum, c.steps);
            steps << value;
        });
        c.build(&progress);
        QList<int> expected;
        // For example, Vbal expects 0, 1, …, 10: eleven values, with no step skipped or repeated.
        for (int v = 0; v <= c.steps; ++v)
            expected << v;
        EXPECT_EQ(steps, expected);

        QList<int> shown;
        int maximum = 0;
        testsupport::ScriptedUi ui;
        // The bar is watched from the moment the window is shown, so every value it takes during
        // its own build is recorded.
        ui.onShow(c.window, [&shown, &maximum](QWidget *widget) {
            auto *v2035 = qobject_cast<V2035 *>(widget);
            auto *balance = qobject_cast<taxreturn::BalanceWindow *>(widget);
            ASSERT_TRUE(v2035 || balance);
            // Both window types expose the bar as Pgb, so the same check serves all three cases.
            platform::ProgressBar *bar = v2035 ? v2035->Pgb : balance->Pgb;
            QObject::connect(bar, &QProgressBar::valueChanged, [&shown, &maximum, bar](int v) {
                shown << v;
                maximum = bar->maximum();
            });
            ASSERT_TRUE(QTest::qWaitFor(
                [v2035, balance] { return v2035 ? v2035->CellTracking : balance->CellTracking; }));
            // Once the build is done the bar is hidden.
            EXPECT_FALSE(bar->isVisible());
            (v2035 ? v2035->Command1 : balance->Command1)->click();
        });
        app::St().PickKey = QStringLiteral("7");   // Vbali: the receipts linked to no line
        ASSERT_TRUE(app::ShowWindow(QString::fromLatin1(c.window)));
        ASSERT_FALSE(shown.isEmpty());
        // Repeated values pass, but any value lower than the one before it fails.
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_EQ(shown.last(), c.steps);
        EXPECT_EQ(maximum, c.steps);
    }
}

TEST_F(ReturnWindows, BalancePanelSeparatorsAndGoTo)
{
    testsupport::ScriptedUi ui;
    ui.onShow("Vbal", [this](QWidget *widget) {
        auto *w = qobject_cast<Vbal *>(widget);
        ASSERT_TRUE(w && QTest::qWaitFor([w] { return w->CellTracking; }));
        EXPECT_EQ(w->Caption(), QStringLiteral("Balance des Comptes : Exercice 2012"));
        platform::FlexGrid &g = *w->Mg;
        EXPECT_FALSE(w->Frame3->isVisibleTo(w));
        // Clicking a separator makes the row below it current.
        const int subtotal = RowOf(g, 5, QStringLiteral("61"));
        // The row must be past the first data row, so that the row above it can be a separator.
        ASSERT_GT(subtotal, 1);
        ASSERT_TRUE(taxreturn::IsSeparatorRow(g, subtotal - 1));
        g.SetRow(subtotal - 1);
        EXPECT_EQ(g.Row(), subtotal);
        EXPECT_EQ(w->Label1->Caption(), QStringLiteral("61"));
        EXPECT_FALSE(w->Command2->Enabled());   // a summary account
        // The go-to box finds the first account of the number typed.
        QTest::keyClicks(w->Text1, QStringLiteral("7081"));
        EXPECT_EQ(w->Text1->Text(), QStringLiteral("708"));
        EXPECT_EQ(g.TextMatrix(g.Row(), 5), QStringLiteral("708000"));
        EXPECT_TRUE(w->Command2->Enabled());
        w->Command2->click();
        EXPECT_EQ(detailShown, QStringList({"708000"}));
        // Columns 2 to 4 of the result row hold the 300.00 + 15.00 of debits, the 1000.00 + 20.00
        // + 7.00 of credits, and their difference.
        const int result = RowOf(g, 5, QStringLiteral("8RESULTAT"));
        EXPECT_EQ(g.TextMatrix(result, 2), QStringLiteral("315.00"));
        EXPECT_EQ(g.TextMatrix(result, 3), QStringLiteral("1027.00"));
        EXPECT_EQ(g.TextMatrix(result, 4), QStringLiteral("712.00"));
        w->Command1->click();
    });
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Vbal")));
}

TEST_F(ReturnWindows, ReturnAndBalancePrint)
{
    testsupport::ScriptedUi ui;
    // Answers the print dialog whenever a window asks, so Command3 prints without a person at the
    // screen.
    testsupport::PrintWhenAsked(ui);
    {
        // Each block has its own PdfOutput, so each window's printout is checked on its own.
        PdfOutput pdf;
        ui.onShow("V2035", [](QWidget *widget) {
            auto *w = qobject_cast<V2035 *>(widget);
            ASSERT_TRUE(w && QTest::qWaitFor([w] { return w->CellTracking; }));
            w->Mg->SetRow(2);
            w->Command3->click();
            // After printing, the grid must be back as it was: the same current row, a whole-row
            // selection, redraw on and cell tracking on.
            EXPECT_EQ(w->Mg->Row(), 2);
            EXPECT_EQ(w->Mg->ColSel(), 4);
            EXPECT_TRUE(w->Mg->Redraw());
            EXPECT_TRUE(w->CellTracking);
            w->Command1->click();
        });
        ASSERT_TRUE(app::ShowWindow(QStringLiteral("V2035")));
        ASSERT_TRUE(pdf.written());
        const QString text = pdf.pages().join(QLatin1Char('\n'));
        // Besides the window's caption, the printout carries the text expected from the header,
        // the totals, a line label and the result row.
        for (const char *s :
             {"N° 2035-A 2012", "CABINET DURAND", "TOTAL DES GAINS", "Loyer", "Résultat"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    }
    {
        PdfOutput pdf;
        ui.onShow("Vbal", [](QWidget *widget) {
            auto *w = qobject_cast<Vbal *>(widget);
            ASSERT_TRUE(w && QTest::qWaitFor([w] { return w->CellTracking; }));
            w->Command3->click();
            EXPECT_EQ(w->Mg->ColWidth(0), 1905);   // screen widths again
            EXPECT_EQ(w->Mg->ColSel(), 5);
            EXPECT_TRUE(w->Mg->Redraw());
            EXPECT_TRUE(w->CellTracking);
            w->Command1->click();
        });
        ASSERT_TRUE(app::ShowWindow(QStringLiteral("Vbal")));
        ASSERT_TRUE(pdf.written());
        const QString text = pdf.pages().join(QLatin1Char('\n'));
        for (const char *s : {"Balance des Comptes", "613200", "LOYER", "8RESULTAT", "1027.00"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    }
}

// On a tall screen the frame of the 2035-A and of the balance grows in height only: the grid and
// the panel by as much as the window, the frame of "Imprimer" and "Fermer" moves down by as much.
TEST_F(ReturnWindows, FrameGrowsInHeightOnly)
{
    using platform::TwipsToPixels;
    // Gives the windows a 1920 × 1080 screen, larger than their design size, so that they grow.
    platform::hooks().screenArea = [] { return QRect(0, 0, 1920, 1080); };
    struct Case {
        const char *window;
        int width, panelHeight;   // design twips
    };
    for (const Case &c : {Case{"V2035", 11745, 3915}, Case{"Vbal", 11940, 2955}}) {
        SCOPED_TRACE(c.window);
        testsupport::ScriptedUi ui;
        ui.onShow(c.window, [&c](QWidget *widget) {
            auto *w = qobject_cast<taxreturn::GridPanelWindow *>(widget);
            ASSERT_TRUE(w);
            const auto *ret = qobject_cast<V2035 *>(w);
            const auto *bal = qobject_cast<taxreturn::BalanceWindow *>(w);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return ret ? ret->CellTracking : bal->CellTracking; }));
            // 5955 twips is the design height; all the expected heights and positions below are
            // design twips plus this growth in pixels.
            const int growth = w->height() - TwipsToPixels(5955);
            EXPECT_GT(growth, 0);
            EXPECT_EQ(w->width(), TwipsToPixels(c.width));
            EXPECT_EQ(w->MgView->height(), TwipsToPixels(5415) + growth);
            EXPECT_EQ(w->Frame3->height(), TwipsToPixels(c.panelHeight) + growth);
            EXPECT_EQ(w->Frame1->y(), TwipsToPixels(4380) + growth);
            // The button frame keeps its height and only moves down.
            EXPECT_EQ(w->Frame1->height(), TwipsToPixels(1515));
            w->Command1->click();
        });
        ASSERT_TRUE(app::ShowWindow(QString::fromLatin1(c.window)));
        EXPECT_EQ(ui.shown(), QStringList{QString::fromLatin1(c.window)});
    }
}

}   // namespace
