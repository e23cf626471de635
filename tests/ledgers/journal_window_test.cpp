// The journal window, the piece viewer and the account detail, driven headless through their
// controls.
#include "app/money.h"
#include "app/window_registry.h"
#include "app/windows/main_window.h"
#include "genlib/print_pdf.h"
#include "ledgers/account_detail_window.h"
#include "ledgers/journal_window.h"
#include "ledgers/piece_view.h"
#include "ledgers/piece_viewer_window.h"
#include "ledgers/register_windows.h"
#include "ledgers_fixture.h"
#include "platform/forms/control.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"

#include <QTest>
#include <limits>

namespace {

using ledgers::Vcomptd;
using ledgers::Vjour;
using ledgers::Vjourd;
using platform::FlexGrid;

// Ledger data from the base fixture, plus RegisterWindows, called before any test opens a window
// by name through app::ShowWindow or a menu action.
class JournalWindow : public ledgerstest::LedgersFixture {
protected:
    void SetUp() override
    {
        LedgersFixture::SetUp();
        ledgers::RegisterWindows();
    }

    // Returns the window only once GridReady is set. A failed cast or a wait that runs out records
    // a failure, yet the pointer is still handed back to the handler.
    static Vjour *Ready(QWidget *widget)
    {
        auto *w = qobject_cast<Vjour *>(widget);
        EXPECT_TRUE(w && QTest::qWaitFor([w] { return w->GridReady; }));
        return w;
    }

    static bool Shown(const QWidget *w) { return platform::ControlVisible(*w); }

    // Colours of columns 3 to 5 of a journal row.
    static bool Coloured(const FlexGrid &grid, int row, quint32 back)
    {
        for (int c = 3; c <= 5; ++c) {
            const FlexGrid::CellFormat f = grid.CellFormatAt(row, c);
            // A cell with no back colour of its own fails the check even where it looks the same,
            // so a match on BackColor() means the window wrote the normal colour back.
            if (!f.hasBack || f.back != back)
                return false;
        }
        return true;
    }
};

TEST_F(JournalWindow, WholeYearPanelsMonthChoiceAndSearch)
{
    // Each onShow handler runs while its window is up. This one drives Vjour, and its Command3 and
    // Command4 clicks bring up the Vjourd and Vcomptd handlers below, in the order the last check
    // expects.
    testsupport::ScriptedUi ui;
    ui.onShow("Vjour", [](QWidget *widget) {
        Vjour *w = Ready(widget);
        FlexGrid &g = *w->Mg;
        EXPECT_EQ(w->Caption(), QStringLiteral("Dépenses : Exercice 2024"));
        EXPECT_EQ(app::St().HelpPage, QString());
        // Thirteen entries: the whole-year choice first, then one per month of the twelve-month
        // year 2024.
        EXPECT_EQ(w->Combo1->ListCount(), 13);
        EXPECT_EQ(w->Combo1->ListIndex(), 0);
        EXPECT_EQ(w->Combo2->List(w->Combo2->ListIndex()), QStringLiteral(" Débit ou Crédit"));
        EXPECT_EQ(g.Rows(), 16);
        EXPECT_FALSE(w->Pgb->isVisible());
        EXPECT_FALSE(w->Command2->Enabled());
        EXPECT_FALSE(Shown(w->Frame3));

        // The second line of piece 1: the piece's first line and the row's own account.
        g.SetRow(2);
        EXPECT_TRUE(Shown(w->Frame3));
        EXPECT_EQ(w->Frame3->Caption(), QStringLiteral("Pièce 1"));
        EXPECT_EQ(w->Label3->Caption(), QStringLiteral("05/03/2024"));
        EXPECT_EQ(w->Label1->Caption(), QStringLiteral("EDF MARS"));
        // Piece 1 balances, 100.00 + 20.00 debit against 120.00 credit, so the unbalanced-piece
        // flag stays hidden.
        EXPECT_FALSE(Shown(w->Label2));
        EXPECT_EQ(w->Label4->Caption(), QStringLiteral("445660"));
        EXPECT_EQ(w->Label5->Caption(), QStringLiteral("TVA DEDUCTIBLE"));
        EXPECT_TRUE(Coloured(g, 2, g.BackColorSel()));
        EXPECT_EQ(g.Row(), 2);

        // A month total hides both panels; the line row gets its normal colours back.
        g.SetRow(7);
        EXPECT_FALSE(Shown(w->Frame3));
        EXPECT_FALSE(Shown(w->Frame4));
        EXPECT_TRUE(Coloured(g, 2, g.BackColor()));
        EXPECT_TRUE(Coloured(g, 7, g.BackColorSel()));
        // An account that has left the chart.
        g.SetRow(12);
        // Once row 7 is left, its total cells go back to the fixed colour they were built with,
        // not to the line colour.
        EXPECT_TRUE(Coloured(g, 7, g.BackColorFixed()));
        EXPECT_EQ(w->Label4->Caption(), QStringLiteral("999999"));
        EXPECT_EQ(w->Label5->Caption(), QStringLiteral("non retrouvé"));

        // April alone.
        w->Combo1->SetListIndex(4);
        // Index 4 is April: index 0 is the whole year, and the months follow from January at index
        // 1. The grid is the 8-row April build, whose year total still counts March, and the mark
        // is reset to 0.
        EXPECT_EQ(g.Rows(), 8);
        EXPECT_EQ(w->MarkedRow, 0);
        EXPECT_EQ(g.TextMatrix(7, 4), QStringLiteral("975.50"));

        // The search waits for an amount, then finds the credit of 800.00.
        w->Text1->SetText(QStringLiteral("800"));
        EXPECT_TRUE(w->Command2->Enabled());
        w->Combo2->SetListIndex(2);
        // Row 1 holds the 800.00 debit but, as the current row, is never compared, so the search
        // lands on the 800.00 credit of row 2.
        g.SetRow(1);
        w->Command2->click();
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(w->Label4->Caption(), QStringLiteral("512100"));
        // No April cell holds 5.00, so the row stays put and the window raises the "non trouvée !"
        // message expected below.
        w->Text1->SetText(QStringLiteral("5"));
        w->Command2->click();
        EXPECT_EQ(g.Row(), 2);
        w->Text1->SetText(QString());
        EXPECT_FALSE(w->Command2->Enabled());

        // The detail buttons open the piece and the account of the row pressed.
        w->Command3->click();
        w->Command4->click();
        EXPECT_EQ(app::St().JournalCode, QStringLiteral("DP"));
        w->Command1->click();
    });
    ui.expectMessage(QStringLiteral("non trouvée !"));
    ui.onShow("Vjourd", [](QWidget *widget) {
        auto *v = qobject_cast<Vjourd *>(widget);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Label10->Caption(), QStringLiteral("Journal des Dépenses Mois : 4 / 2024"));
        EXPECT_EQ(v->Text5->Text(), QStringLiteral("3"));
        // Three lines where the journal grid shows two: the viewer also lists the piece's line of
        // amount 0, which the grid leaves out.
        ASSERT_EQ(v->Frame4.size(), 3u);
        EXPECT_EQ(v->Text3[1]->Text(), QStringLiteral("800.00"));
        EXPECT_EQ(v->Text2[2]->Text(), QStringLiteral("0.00"));   // the line of amount 0
        EXPECT_EQ(v->Label9->Caption(), QStringLiteral("Solde 0.00"));
        v->Command6->click();
    });
    ui.onShow("Vcomptd", [](QWidget *widget) {
        auto *d = qobject_cast<Vcomptd *>(widget);
        ASSERT_TRUE(d && QTest::qWaitFor([d] { return d->GridReady; }));
        EXPECT_EQ(d->Label1->Caption(), QStringLiteral("512100  BANQUE PRO"));
        EXPECT_EQ(d->Caption(), QStringLiteral("Détail d'un compte : Exercice 2024"));
        // Eleven rows: the titles and the ten rows of 512100's detail for year 1, as in the
        // account-detail build.
        EXPECT_EQ(d->Mg->Rows(), 11);
        d->Command1->click();
    });
    app::Fcpt main;
    main.mnuvdep->trigger();
    EXPECT_EQ(ui.shown(), (QStringList{"Vjour", "Vjourd", "Vcomptd"}));
}

TEST_F(JournalWindow, UnbalancedPieceIsFlagged)
{
    // Piece 5 is a cent short on its credit side: 100.00 debit against 99.99 credit.
    AddLine({"DP", 5, 1, "606100", {2024, 5, 2}, 10000, 'D', "ECART"});
    AddLine({"DP", 5, 2, "512100", {2024, 5, 2}, 9999, 'C', "ECART"});
    app::St().JournalCode = QStringLiteral("DP");
    testsupport::ScriptedUi ui;
    ui.onShow("Vjour", [](QWidget *widget) {
        Vjour *w = Ready(widget);
        const int row = w->Mg->Rows() - 3;   // the last line, before the totals
        w->Mg->SetRow(row);
        EXPECT_EQ(w->Frame3->Caption(), QStringLiteral("Pièce 5"));
        // Label2 shows for piece 5 only. Row 1 belongs to the balanced piece 1 and hides it again.
        EXPECT_TRUE(Shown(w->Label2));
        w->Mg->SetRow(1);
        EXPECT_FALSE(Shown(w->Label2));
        w->Command1->click();
    });
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Vjour")));
}

TEST_F(JournalWindow, PrintsTheJournalWithoutItsMark)
{
    app::St().JournalCode = QStringLiteral("RC");
    PdfOutput pdf;
    testsupport::ScriptedUi ui;
    ui.onShow("Vjour", [](QWidget *widget) {
        Vjour *w = Ready(widget);
        EXPECT_EQ(w->Caption(), QStringLiteral("Recettes : Exercice 2024"));
        w->Mg->SetRow(1);
        // Command5 prints, and the PrintWhenAsked handler registered below answers the print
        // dialog. Afterwards the grid draws again with row 1 still marked as selected.
        w->Command5->click();
        EXPECT_TRUE(w->Mg->Redraw());
        EXPECT_TRUE(Coloured(*w->Mg, 1, w->Mg->BackColorSel()));
        w->Command1->click();
    });
    testsupport::PrintWhenAsked(ui);
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Vjour")));
    ASSERT_TRUE(pdf.written());
    const QString text = pdf.pages().join(QLatin1Char('\n'));
    // 1250.00 is the receipts year total, 1000.00 plus 250.00.
    for (const char *s : {"Journal des Recettes : Exercice 2024", "CABINET DURAND", "HONORAIRES X",
                          "Total Ex. 4", "1250.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

// The piece viewer's balance past the range of 64-bit cents is refused, never shown wrapped
// round.
TEST(PieceView, BalancePastTheRangeIsRefused)
{
    ledgers::PieceView view;
    // Debit at the qint64 maximum: a credit of -1 would push the balance past it and must throw
    // CentsOverflow. A credit of 1 leaves 9223372036854775806 cents, shown as
    // 92233720368547758.06.
    view.debitCents = std::numeric_limits<qint64>::max();
    view.creditCents = -1;
    EXPECT_THROW((void)view.BalanceText(), app::CentsOverflow);
    view.creditCents = 1;
    EXPECT_EQ(view.BalanceText(), QStringLiteral("Solde 92233720368547758.06"));
}

TEST_F(JournalWindow, PieceViewerShowsEveryLineOfAnImportedPiece)
{
    // Receipts imported with line numbers up to 8, one of them missing.
    for (int n : {1, 2, 3, 4, 5, 6, 8})
        AddLine({"RC",
                 7,
                 n,
                 n == 8 ? "512100" : "706100",
                 {2024, 11, 5},
                 1000 * n,
                 n == 8 ? 'D' : 'C',
                 "IMPORT"});
    auto &ecr = *app::St().RsEcr;
    ecr.SetIndex(QStringLiteral("ecr01"));
    ecr.Seek(QStringLiteral("="), {1, QStringLiteral("RC"), 7, 3});
    ASSERT_FALSE(ecr.NoMatch());
    app::St().JournalCode = QStringLiteral("RC");
    testsupport::ScriptedUi ui;
    ui.onShow("Vjourd", [](QWidget *widget) {
        auto *v = qobject_cast<Vjourd *>(widget);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Caption(), QStringLiteral("Visualisation Pièce comptable:"));
        EXPECT_EQ(v->Label10->Caption(), QStringLiteral("Journal des Recettes Mois : 11 / 2024"));
        EXPECT_EQ(v->Text6->Text(), QStringLiteral("5"));
        EXPECT_EQ(v->Text8->Text(), QStringLiteral("03/11/2024"));
        EXPECT_EQ(v->Text7->Text(), QStringLiteral("Virement"));
        // One frame per stored line, seven in all. The seventh is labelled by its own number,
        // Ligne 8, and the gap at 7 gets no frame.
        ASSERT_EQ(v->Frame4.size(), 7u);
        EXPECT_EQ(v->Label1[6]->Caption(), QStringLiteral("Ligne 8 :"));
        EXPECT_EQ(v->Text2[6]->Text(), QStringLiteral("80.00"));
        EXPECT_EQ(v->Text3[6]->Text(), QStringLiteral("////////"));
        EXPECT_EQ(v->Label2[0]->Caption(), QStringLiteral("HONORAIRES"));
        // 80.00 debit against 210.00 credit.
        EXPECT_EQ(v->Label9->Caption(), QStringLiteral("Solde -130.00"));
        v->Command6->click();
    });
    ASSERT_TRUE(app::ShowWindow(QStringLiteral("Vjourd")));
    EXPECT_FALSE(app::St().DialogResult);
}

}   // namespace
