// The general ledger windows and the account detail, driven headless through their controls.
#include "app/window_registry.h"
#include "app/windows/main_window.h"
#include "app/windows/print_orientation_dialog.h"
#include "genlib/print_pdf.h"
#include "ledgers/account_detail_window.h"
#include "ledgers/ledger_window.h"
#include "ledgers/piece_viewer_window.h"
#include "ledgers/register_windows.h"
#include "ledgers_fixture.h"
#include "platform/forms/control.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"

#include <QTest>
#include <tuple>

namespace {

using ledgers::LedgerWindow;
using ledgers::Vcomptd;
using platform::FlexGrid;

// Adds window registration to the ledger data fixture, so tests can open windows by name or from
// the main menu. Its helpers wait for a grid's build and script the orientation dialog.
class LedgerWindows : public ledgerstest::LedgersFixture {
protected:
    void SetUp() override
    {
        // The dossier, the 2024 year and its lines come first, so the windows registered next
        // build their grids from that data.
        LedgersFixture::SetUp();
        app::RegisterCoreWindows();
        ledgers::RegisterWindows();
    }

    // Waits until the window reports its grid as built, so the checks that follow read filled rows
    // and colours rather than an empty grid.
    static LedgerWindow *Ready(QWidget *widget)
    {
        auto *w = qobject_cast<LedgerWindow *>(widget);
        EXPECT_TRUE(w && QTest::qWaitFor([w] { return w->GridReady; }));
        return w;
    }

    static bool Shown(const QWidget *w) { return platform::ControlVisible(*w); }

    // Prints with the orientation chosen in the orientation dialog.
    static void ChooseOrientation(testsupport::ScriptedUi &ui, bool portrait)
    {
        // Option1[0] picks portrait and Option1[1] picks landscape; Command2 confirms, and the
        // print dialog is then answered by PrintWhenAsked.
        ui.onShow("Fpl", [portrait](QWidget *widget) {
            auto *fpl = qobject_cast<app::Fpl *>(widget);
            ASSERT_TRUE(fpl);
            fpl->Option1[portrait ? 0 : 1]->click();
            fpl->Command2->click();
        });
        testsupport::PrintWhenAsked(ui);
    }
};

// The menu opens Vgl, and Command2 there opens the selected line's piece in Vjourd. The journal
// code switches from DP to the piece's journal and stays switched after the viewer closes.
TEST_F(LedgerWindows, LedgerPanelGoToAndPieceViewer)
{
    app::St().JournalCode = QStringLiteral("DP");
    testsupport::ScriptedUi ui;
    ui.onShow("Vgl", [](QWidget *widget) {
        LedgerWindow *w = Ready(widget);
        FlexGrid &g = *w->Mg;
        EXPECT_EQ(w->Caption(), QStringLiteral("Détail des comptes : Exercice 2024"));
        EXPECT_EQ(w->Label1->Caption(), QStringLiteral("Grand Livre : Exercice 2024"));
        EXPECT_EQ(g.Rows(), 34);
        EXPECT_FALSE(Shown(w->Frame3));

        // A line row: coloured from column 1, its piece in the panel.
        g.SetRow(9);   // 512100, receipts piece 1
        // Entering a line row shows the piece panel, which is hidden on the title and header rows.
        EXPECT_TRUE(Shown(w->Frame3));
        EXPECT_EQ(w->Label2->Caption(), QStringLiteral("1"));
        EXPECT_EQ(w->Label3->Caption(), QStringLiteral("RECETTES"));
        EXPECT_EQ(g.CellFormatAt(9, 5).back, g.BackColorSel());
        EXPECT_FALSE(g.CellFormatAt(9, 0).hasBack);

        // The go-to box puts the first account beginning with the digits at the top.
        w->Text1->SetText(QStringLiteral("7"));
        // Typing "7" lands on row 27, the first account starting with 7. Being a header, that row
        // hides the panel and takes away row 9's selection colours.
        EXPECT_EQ(g.Row(), 27);
        EXPECT_TRUE(g.RowIsVisible(27));
        EXPECT_FALSE(Shown(w->Frame3));
        EXPECT_EQ(g.CellFormatAt(27, 5).back, g.BackColorFixed());   // a header keeps its look
        EXPECT_NE(g.CellFormatAt(9, 5).back, g.BackColorSel());

        // Row 9 is entered again so that Command2 opens receipts piece 1. Before Vjourd shows,
        // Command2 sets JournalCode to RC and RsEcr to index ecr03.
        g.SetRow(9);
        w->Command2->click();
        EXPECT_EQ(app::St().JournalCode, QStringLiteral("RC"));
        EXPECT_EQ(app::St().RsEcr->Index(), QStringLiteral("ecr03"));
        w->Command1->click();
    });
    ui.onShow("Vjourd", [](QWidget *widget) {
        auto *v = qobject_cast<ledgers::Vjourd *>(widget);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Label10->Caption(), QStringLiteral("Journal des Recettes Mois : 3 / 2024"));
        EXPECT_EQ(v->Frame4.size(), 2u);
        v->Command6->click();
    });
    // ScriptedUi records each window's name as it shows; the expected list proves that only these
    // two opened.
    app::Fcpt main;
    main.mnugl->trigger();
    EXPECT_EQ(ui.shown(), (QStringList{"Vgl", "Vjourd"}));
    EXPECT_EQ(app::St().JournalCode, QStringLiteral("RC"));
}

TEST_F(LedgerWindows, PrintPortraitLeavesOutThreeColumnsLandscapeKeepsThem)
{
    // Each orientation gets a fresh PdfOutput and ScriptedUi, so neither output nor handlers carry
    // over from the first pass.
    for (bool portrait : {true, false}) {
        PdfOutput pdf;
        testsupport::ScriptedUi ui;
        ui.onShow("Vglm", [](QWidget *widget) {
            LedgerWindow *w = Ready(widget);
            EXPECT_TRUE(w->Frame2->font().bold());
            // After printing, the screen column widths, the current row 3 and its selection
            // colours must all be back.
            w->Mg->SetRow(3);
            w->Command3->click();
            EXPECT_EQ(w->Mg->ColWidth(4), 3250);   // the screen widths again
            EXPECT_EQ(w->Mg->ColWidth(0), 855);
            EXPECT_EQ(w->Mg->Row(), 3);
            EXPECT_EQ(w->Mg->CellFormatAt(3, 5).back, w->Mg->BackColorSel());
            w->Command1->click();
        });
        ChooseOrientation(ui, portrait);
        ASSERT_TRUE(app::ShowWindow(QStringLiteral("Vglm")));
        ASSERT_TRUE(pdf.written()) << portrait << qPrintable(ui.shown().join(' '));
        const QString text = pdf.pages().join(QLatin1Char('\n'));
        for (const char *s : {"Grand Livre : Exercice 2024", "SOLDE GLOBAL FIN MOIS",
                              "SOLDE GENERAL EXERCICE", "2215.50"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << portrait;
        // The text "Prélèvement" appears only in landscape output, which keeps the three columns
        // that portrait leaves out.
        EXPECT_EQ(text.contains(QStringLiteral("Prélèvement")), !portrait);
        // The orientation chosen in the dialog is stored in the application state.
        EXPECT_EQ(app::St().PrintPortrait, portrait);
    }
}

// Command1 on the orientation dialog cancels. No PDF is written, and the grid is left redrawing.
TEST_F(LedgerWindows, CancelledOrientationPrintsNothing)
{
    PdfOutput pdf;
    testsupport::ScriptedUi ui;
    ui.onShow("Vgl", [](QWidget *widget) {
        LedgerWindow *w = Ready(widget);
        w->Command3->click();
        EXPECT_TRUE(w->Mg->Redraw());
        w->Command1->click();
    });
    // No PrintWhenAsked handler is registered, so any print dialog would also appear in the shown
    // list.
    ui.onShow("Fpl", [](QWidget *widget) { qobject_cast<app::Fpl *>(widget)->Command1->click(); });
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Vgl")));
    EXPECT_EQ(ui.shown(), (QStringList{"Vgl", "Fpl"}));
    EXPECT_FALSE(pdf.written());
}

// Command3 opens the line's piece in the RC journal, and the detail then puts DP back. Command2
// prints without any orientation dialog being scripted.
TEST_F(LedgerWindows, AccountDetailGivesTheJournalBackAndPrints)
{
    app::St().JournalCode = QStringLiteral("DP");
    // The detail window shows the account the chart recordset is on, so 512100 must be found
    // first.
    ASSERT_TRUE(FindAccount(QStringLiteral("512100")));
    PdfOutput pdf;
    testsupport::ScriptedUi ui;
    ui.onShow("Vcomptd", [](QWidget *widget) {
        auto *d = qobject_cast<Vcomptd *>(widget);
        ASSERT_TRUE(d && QTest::qWaitFor([d] { return d->GridReady; }));
        FlexGrid &g = *d->Mg;
        g.SetRow(3);   // the receipts line of March
        // The detail writes the piece number with a leading blank, unlike the ledger's "1".
        EXPECT_EQ(d->Label2->Caption(), QStringLiteral(" 1"));
        EXPECT_EQ(d->Label3->Caption(), QStringLiteral("RECETTES"));
        EXPECT_EQ(d->Label4->Caption(), QStringLiteral("HONORAIRES X"));
        EXPECT_EQ(g.CellFormatAt(3, 4).back, g.BackColorSel());
        d->Command3->click();
        // Unlike the ledger, the account detail gives its journal code back once the piece viewer
        // closes.
        EXPECT_EQ(app::St().JournalCode, QStringLiteral("DP"));
        g.SetRow(4);   // a month subtotal: no colours, no panel
        EXPECT_FALSE(Shown(d->Frame3));
        EXPECT_EQ(g.CellFormatAt(4, 4).back, g.BackColorFixed());
        EXPECT_NE(g.CellFormatAt(3, 4).back, g.BackColorSel());
        d->Command2->click();
        d->Command1->click();
    });
    ui.onShow("Vjourd", [](QWidget *widget) {
        auto *v = qobject_cast<ledgers::Vjourd *>(widget);
        ASSERT_TRUE(v);
        EXPECT_EQ(app::St().JournalCode, QStringLiteral("RC"));
        v->Command6->click();
    });
    testsupport::PrintWhenAsked(ui);
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Vcomptd")));
    ASSERT_TRUE(pdf.written());
    const QString text = pdf.pages().join(QLatin1Char('\n'));
    for (const char *s :
         {"Détail d'un compte : Exercice 2024", "BANQUE PRO", "SOLDE GLOBAL EXERCICE", "274.50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

// A print made before any row was entered changes no cell's colours and leaves the row each
// window makes current: the general ledger its first row below the titles, the account detail
// its marked row, row 0.
TEST_F(LedgerWindows, APrintBeforeAnyRowIsEnteredLeavesEachWindowsOwnCurrentRow)
{
    struct Case {
        const char *window;
        int rowAfter;
    };
    // Vgl expects row 1, its first row below the titles; Vcomptd expects row 0, its marked row.
    for (const Case &c : {Case{"Vgl", 1}, Case{"Vcomptd", 0}}) {
        // The ledger's build walks the chart to its end: the detail's caller seeks its account.
        ASSERT_TRUE(FindAccount(QStringLiteral("512100")));
        PdfOutput pdf;
        testsupport::ScriptedUi ui;
        ui.onShow(c.window, [&c](QWidget *widget) {
            // Both windows are reached through the shared LineWindow type, which holds GridReady,
            // Mg and MarkedRow.
            auto *w = qobject_cast<ledgers::LineWindow *>(widget);
            ASSERT_TRUE(w && QTest::qWaitFor([w] { return w->GridReady; }));
            const FlexGrid &g = *w->Mg;
            ASSERT_GT(g.Rows(), 10) << c.window;   // lines under the titles
            // Takes a snapshot of every cell's back, fore and bold settings in row order, so a
            // colour change in any cell breaks the equality.
            const auto looks = [&g] {
                QList<std::tuple<bool, quint32, bool, quint32, bool>> cells;
                for (int r = 0; r < g.Rows(); ++r) {
                    for (int col = 0; col < g.Cols(); ++col) {
                        const FlexGrid::CellFormat f = g.CellFormatAt(r, col);
                        cells << std::tuple(f.hasBack, f.back, f.hasFore, f.fore, f.bold);
                    }
                }
                return cells;
            };
            const auto before = looks();
            // The general ledger prints with Command3, and the account detail prints with
            // Command2.
            if (auto *ledger = qobject_cast<LedgerWindow *>(w))
                ledger->Command3->click();
            else
                qobject_cast<Vcomptd *>(w)->Command2->click();
            EXPECT_EQ(g.Row(), c.rowAfter) << c.window;
            EXPECT_EQ(w->MarkedRow, 0) << c.window;
            EXPECT_TRUE(looks() == before) << c.window;
            w->Hide();
        });
        // Portrait is answered for both windows; the check only needs some print to complete.
        ChooseOrientation(ui, true);
        ASSERT_TRUE(app::ShowWindow(QString::fromLatin1(c.window)));
        EXPECT_TRUE(pdf.written()) << c.window;
    }
}

}   // namespace
