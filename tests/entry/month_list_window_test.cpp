// The month list window driven through its controls, with a stand-in for the entry window that
// writes a piece as the entry window does, the real validation window, and the real account
// detail with its piece viewer.
#include "entry_fixture.h"

#include "app/window_registry.h"
#include "entry/month_list_window.h"
#include "entry/register_windows.h"
#include "entry/validation_window.h"
#include "entry/voucher_entry_window.h"
#include "ledgers/account_detail_window.h"
#include "ledgers/piece_viewer_window.h"
#include "ledgers/register_windows.h"
#include "support/failing_sync.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <QTest>

namespace {

using entry::Cents;
using entry::Fsais;
using entrytest::Piece;
using testsupport::TypeOn;

class MonthListWindow : public entrytest::EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // The month entered here, month 3 of journal "DP", is the month every list in this file
        // opens on; only the closing test enters month 4 later.
        entry::RegisterWindows();
        EnterMonth(QStringLiteral("DP"), 3);
        // The entry window: a new piece gets the next number, a change adds a line to the piece
        // handed over; "Annuler" when cancel is set.
        app::RegisterWindow(QStringLiteral("Secr"), [this] {
            app::AppState &s = app::St();
            ++entryShown;
            // With cancel set, nothing is written and DialogResult is false, so the list must keep
            // its rows as they were; AddingAPiece checks that the row count stays 2.
            if (cancel) {
                s.DialogResult = false;
                return;
            }
            if (s.AddMode) {
                const int pinum = app::NextPieceNumber().value();
                AddPiece(Simple(s.JournalCode, pinum, s.EntryMonth, 12, 1000));
                Ecr().SetIndex(QStringLiteral("ecr01"));
                Ecr().Seek(QStringLiteral("="), {1, s.JournalCode, pinum, 1});
            } else {
                // A change reads the piece number from the current RsEcr record, so the list must
                // have positioned RsEcr on the selected piece before opening; ChangingAPiece moves
                // RsEcr elsewhere first to prove that it does.
                const int pinum = int(Ecr().Int(QStringLiteral("pinum")));
                changed = pinum;
                AddPiece(Piece{
                    s.JournalCode,
                    pinum,
                    s.EntryMonth,
                    12,
                    {{QStringLiteral("625"), 'D', 250, 3}, {QStringLiteral("512"), 'C', 250, 4}}});
            }
            s.DialogResult = true;
        });
    }

    void TearDown() override
    {
        for (const char *name : {"Fsm", "Fsmb", "Fsais", "Farrete", "Farreteg", "Secr", "Vcomptd",
                                 "Vjour", "Vjourd", "Vgl", "Vglm"})
            app::UnregisterWindow(QString::fromLatin1(name));
        EntryFixture::TearDown();
    }

    // The month list of the journal month, on screen and built.
    static void Open(Fsais &w)
    {
        // The grid is built after Show returns, so the test waits on GridReady before it reads any
        // row or label.
        w.Show(platform::Form::Modeless);
        testsupport::WaitUntil([&w] { return w.GridReady; });
    }

    bool cancel = false;
    int entryShown = 0;
    int changed = 0;
};

TEST_F(MonthListWindow, OpensOnTheMonth)
{
    // The second piece is validated and ShowValidated is off, so only piece 1 is listed. The grid
    // then has 2 rows plus one 7-row block, which gives 9 rows, and the month total is that
    // piece's 10.00.
    AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000));
    AddPiece(Simple(QStringLiteral("DP"), 2, 3, 6, 2000, true));
    Fsais w;
    Open(w);
    EXPECT_EQ(w.Caption(), QStringLiteral("Saisie des Dépenses : Exercice Exercice 2024"));
    EXPECT_EQ(w.Label4->Caption(), QStringLiteral("3 / 2024"));
    EXPECT_EQ(w.Label5->Caption(), QStringLiteral("Solde mois 3 / 2024"));
    EXPECT_EQ(w.Mg->Rows(), 9);
    EXPECT_EQ(w.Label6->Caption(), QStringLiteral("10.00"));
    EXPECT_FALSE(w.Frame3->isVisibleTo(&w));
    EXPECT_EQ(app::St().HelpPage, QStringLiteral("saisie-ecritures.htm"));

    // Selecting a line shows both panels; a separator hides them.
    w.Mg->SetRow(3);
    EXPECT_TRUE(w.Frame3->isVisibleTo(&w));
    EXPECT_EQ(w.Frame3->Caption(), QStringLiteral("Pièce D 1"));
    EXPECT_EQ(w.Label3->Caption(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(w.Label10->Caption(), QStringLiteral("512"));
    EXPECT_EQ(w.Label11->Caption(), QStringLiteral("COMPTE 512"));
    EXPECT_EQ(w.Text1->Text(), QString());
    EXPECT_EQ(w.Text2->Text(), QStringLiteral("30.00"));
    EXPECT_EQ(w.Text3->Text(), QStringLiteral("-30.00"));
    EXPECT_FALSE(w.Label2->isVisibleTo(&w));
    EXPECT_EQ(w.Command3->Caption(), QStringLiteral("modifier"));
    EXPECT_EQ(w.Mg->CellFormatAt(3, entry::ColAccount).back, w.Mg->BackColorSel());
    w.Mg->SetRow(8);
    EXPECT_FALSE(w.Frame3->isVisibleTo(&w));
    EXPECT_FALSE(w.Frame4->isVisibleTo(&w));
    EXPECT_EQ(w.Mg->CellFormatAt(3, entry::ColAccount).back, w.Mg->BackColor());
}

TEST_F(MonthListWindow, AddingAPieceAppendsItsBlockAndSelectsIt)
{
    Fsais w;
    Open(w);
    // An empty month has 2 rows and shows "0000.00" as its total.
    EXPECT_EQ(w.Label6->Caption(), QStringLiteral("0000.00"));
    cancel = true;
    // A declined entry leaves AddMode set, because the list sets it before opening the entry
    // window.
    testsupport::Press(w.Command2);
    EXPECT_EQ(w.Mg->Rows(), 2);
    EXPECT_EQ(w.Label6->Caption(), QStringLiteral("0000.00"));
    EXPECT_TRUE(app::St().AddMode);

    cancel = false;
    // Each piece added appends a 7-row block and selects its first row. The first block starts at
    // row 2 and takes the grid to 9 rows; the second starts at row 9 and takes it to 16. The total
    // grows 10.00 per piece.
    testsupport::Press(w.Command2);
    EXPECT_EQ(w.Mg->Rows(), 9);
    EXPECT_EQ(w.List().RowPiece(2), 1);
    EXPECT_EQ(w.Mg->TextMatrix(2, entry::ColValidation), QString());
    EXPECT_EQ(w.Mg->Row(), 2);
    EXPECT_EQ(w.Label6->Caption(), QStringLiteral("10.00"));
    EXPECT_EQ(w.Label7->Caption(), QStringLiteral("10.00"));
    EXPECT_TRUE(w.Frame3->isVisibleTo(&w));
    EXPECT_EQ(w.Frame3->Caption(), QStringLiteral("Pièce D 1"));
    EXPECT_TRUE(w.Command4->Enabled());
    testsupport::Press(w.Command2);
    EXPECT_EQ(w.Mg->Rows(), 16);
    EXPECT_EQ(w.Mg->Row(), 9);
    EXPECT_EQ(w.Label6->Caption(), QStringLiteral("20.00"));
}

// The real entry window from "ajouter" and "modifier": the piece typed there takes its block in
// the list, and after its change the list is what a fresh build shows.
TEST_F(MonthListWindow, RealEntryWindowAddsAndChangesAPiece)
{
    app::RegisterWindow(QStringLiteral("Secr"), app::ModalOpener<entry::Secr>());
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Secr"), [](QWidget *w) {
        auto &e = static_cast<entry::Secr &>(*w);
        e.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.WindowReady; }));
        if (app::St().AddMode) {
            TypeOn(e.Text6, QStringLiteral("12"));
            QTest::keyClick(e.Text6, Qt::Key_Return);
            TypeOn(e.Text4, QStringLiteral("achat"));
            e.Combo1->SetListIndex(3);
            TypeOn(e.Text1[0], QStringLiteral("606"));
            TypeOn(e.Text2[0], QStringLiteral("40.00"));
            TypeOn(e.Text1[1], QStringLiteral("512"));
            QTest::keyClick(e.Text2[1], Qt::Key_Return);
            TypeOn(e.Text3[1], QStringLiteral("40.00"));
        } else {
            TypeOn(e.Text2[0], QStringLiteral("45.00"));
            TypeOn(e.Text3[1], QStringLiteral("45.00"));
        }
        // Command5 is clicked only if the window is still open after the typing.
        if (e.isVisible())
            e.Command5->click();
    });
    // Fresh builds a list from scratch with this query, and the test compares the grid against it
    // after each step.
    const entry::MonthQuery march{1, QStringLiteral("DP"), 3, 2024, false};
    Fsais w;
    Open(w);
    testsupport::Press(w.Command2);
    EXPECT_EQ(w.List().RowPiece(w.Mg->Row()), 1);
    EXPECT_EQ(w.Label6->Caption(), QStringLiteral("40.00"));
    // The new block's "D.valid." stays empty until the list is built again.
    for (int r = 2; r < 8; ++r) {
        EXPECT_EQ(w.Mg->TextMatrix(r, entry::ColValidation), QString()) << r;
        w.Mg->SetTextMatrix(r, entry::ColValidation, QStringLiteral(" - "));
    }
    EXPECT_EQ(GridPicture(*w.Mg), Fresh(march).first);

    testsupport::Press(w.Command3);
    EXPECT_EQ(w.Label6->Caption(), QStringLiteral("45.00"));
    EXPECT_EQ(GridPicture(*w.Mg), Fresh(march).first);
    // The 512 balance is 45.00 and not 85.00: the change replaces the piece's amounts instead of
    // adding to them.
    EXPECT_EQ(Balances().value(QStringLiteral("512")), (Cents{0, 4500}));
    // The entry window opens once per press, and no message box appears in either pass.
    EXPECT_EQ(ui.shown(), (QStringList{"Secr", "Secr"}));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MonthListWindow, ChangingAPieceRewritesItsBlock)
{
    AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000));
    AddPiece(Simple(QStringLiteral("DP"), 2, 3, 6, 2000));
    Fsais w;
    Open(w);
    // Row 3 lies in piece 1's block, so the change must reach piece 1 even though RsEcr now points
    // at the last record of another index.
    w.Mg->SetRow(3);
    // Another window moved RsEcr meanwhile: the change still takes the selected piece.
    Ecr().SetIndex(QStringLiteral("ecr02"));
    Ecr().MoveLast();
    testsupport::Press(w.Command3);
    EXPECT_FALSE(app::St().AddMode);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(w.Mg->RowHeight(4), entry::LineRowHeight);
    EXPECT_EQ(w.Mg->TextMatrix(4, entry::ColDebit), QStringLiteral("2.50"));
    EXPECT_EQ(w.Label6->Caption(), QStringLiteral("32.50"));
    EXPECT_EQ(w.Label7->Caption(), QStringLiteral("32.50"));
    EXPECT_TRUE(w.Frame3->isVisibleTo(&w));
}

TEST_F(MonthListWindow, DeletingTheLastPiece)
{
    AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000));
    // The balances are taken before the deletion so their accounts can be compared afterwards: the
    // accounts stay and only their amounts drop to zero.
    const auto balances = Balances();
    Fsais w;
    Open(w);
    w.Mg->SetRow(2);
    ASSERT_TRUE(w.Command4->Enabled());
    // Each question the list asks takes the next queued answer. A No keeps the piece and its 9
    // rows, but the selection panel is hidden all the same.
    answers << platform::MsgAnswer::No;
    testsupport::Press(w.Command4);
    EXPECT_EQ(w.Mg->Rows(), 9);
    EXPECT_FALSE(w.Frame3->isVisibleTo(&w));

    w.Mg->SetRow(3);
    answers << platform::MsgAnswer::Yes;
    testsupport::Press(w.Command4);
    EXPECT_EQ(messages.last(), QStringLiteral("Supprimer la dernière pièce ?"));
    // After a Yes, the block goes, the totals go blank and the journal's piece counter pinumd
    // falls back to 0.
    EXPECT_EQ(w.Mg->Rows(), 2);
    EXPECT_EQ(w.Label6->Caption(), QString());
    EXPECT_EQ(w.Label7->Caption(), QString());
    EXPECT_EQ(Exo().Int(QStringLiteral("pinumd")), 0);
    for (const entry::Cents &c : Balances())
        EXPECT_EQ(c, Cents{});
    EXPECT_EQ(Balances().keys(), balances.keys());
    EXPECT_FALSE(w.Frame3->isVisibleTo(&w));
}

// A deletion the disk refuses names the disk's fault and leaves the piece and its counter.
TEST_F(MonthListWindow, ADeletionTheDiskRefusesNamesItsCause)
{
    AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000));
    Fsais w;
    Open(w);
    w.Mg->SetRow(2);
    answers << platform::MsgAnswer::Yes;
    {
        // Writes fail as a full disk only inside this scope; the counter check runs after it and
        // finds pinumd still at 1.
        testsupport::ScopedWriteFailure failing(testsupport::WriteFailure::DiskFull);
        testsupport::Press(w.Command4);
    }
    EXPECT_EQ(messages.last(), QStringLiteral("Suppression impossible : disque plein !"));
    EXPECT_EQ(Exo().Int(QStringLiteral("pinumd")), 1);
}

// "Supprimer" only on the journal's last piece, and never on one holding a validated line.
TEST_F(MonthListWindow, DeletionIsOfferedOnTheLastDraftPieceOnly)
{
    AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000));
    AddPiece(Simple(QStringLiteral("DP"), 2, 3, 6, 1000, true));
    app::St().ShowValidated = true;
    Fsais w;
    Open(w);
    // Row 2 belongs to piece 1, which is not the journal's last piece. Row 9 starts the block of
    // piece 2, which is validated and listed only because ShowValidated is set.
    w.Mg->SetRow(2);
    EXPECT_FALSE(w.Command4->Enabled());
    w.Mg->SetRow(9);
    EXPECT_FALSE(w.Command4->Enabled());
    EXPECT_EQ(w.Command3->Caption(), QStringLiteral("mod. limitée"));
    EXPECT_TRUE(w.Label15->isVisibleTo(&w));
    EXPECT_EQ(w.Label15->Caption(), QStringLiteral("Pièce validée le 08/03/2024"));
}

// A validated piece that no longer balances opens whole to be completed: its command says so.
// It is listed, as every validated piece, once "Visualiser les écritures validées" is ticked,
// which the advice of every refusal says.
TEST_F(MonthListWindow, AValidatedPieceThatDoesNotBalanceIsModifiedWhole)
{
    // The piece has a single 10.00 debit, so it cannot balance.
    Piece piece{QStringLiteral("DP"), 1, 3, 5, {{QStringLiteral("606"), 'D', 1000}}};
    piece.validated = true;
    AddPiece(piece);
    {
        // The first list is scoped so that it closes before the second one opens. With
        // ShowValidated off, it lists no block: row 2 belongs to no piece and the grid keeps its 2
        // rows.
        Fsais hidden;
        Open(hidden);
        EXPECT_EQ(hidden.List().RowPiece(2), 0);
        EXPECT_EQ(hidden.Mg->Rows(), 2);
    }
    app::St().ShowValidated = true;
    Fsais w;
    Open(w);
    w.Mg->SetRow(2);
    EXPECT_EQ(w.Command3->Caption(), QStringLiteral("modifier"));
    EXPECT_TRUE(w.Label2->isVisibleTo(&w));
}

TEST_F(MonthListWindow, UnbalancedPieceAndAccountOutsideTheChart)
{
    // The piece is off by one cent (10.00 against 9.99), and account 999 is outside the chart.
    AddPiece(Piece{QStringLiteral("DP"),
                   1,
                   3,
                   5,
                   {{QStringLiteral("606"), 'D', 1000}, {QStringLiteral("999"), 'C', 999}}});
    app::RegisterWindow(QStringLiteral("Vcomptd"), [] {});
    Fsais w;
    Open(w);
    w.Mg->SetRow(2);
    EXPECT_TRUE(w.Label2->isVisibleTo(&w));
    EXPECT_TRUE(w.Command5->Enabled());
    // Row 3 holds the 999 line: its name is not found in the chart, and no account detail is
    // offered for it.
    w.Mg->SetRow(3);
    EXPECT_EQ(w.Label11->Caption(), QStringLiteral("non retrouvé"));
    EXPECT_EQ(w.Text2->Text(), QStringLiteral("9.99"));
    EXPECT_FALSE(w.Command5->Enabled());
}

TEST_F(MonthListWindow, AccountDetailGivesTheJournalBack)
{
    AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000));
    QString account;
    app::RegisterWindow(QStringLiteral("Vcomptd"), [&account] {
        account = app::St().RsPlancpt->Text(QStringLiteral("numcp"));
        app::St().JournalCode = QStringLiteral("RC");
        Ecr().SetIndex(QStringLiteral("ecr03"));
        Ecr().MoveFirst();
    });
    Fsais w;
    Open(w);
    w.Mg->SetRow(2);
    testsupport::Press(w.Command5);
    EXPECT_EQ(account, QStringLiteral("606"));
    EXPECT_EQ(app::St().JournalCode, QStringLiteral("DP"));
    testsupport::Press(w.Command2);
    EXPECT_EQ(Exo().Int(QStringLiteral("pinumd")), 2);
    EXPECT_EQ(w.Frame3->Caption(), QStringLiteral("Pièce D 2"));
}

// The real account detail and piece viewer: the piece viewer leaves the chart on the piece's last
// account, and "voir le détail" pressed again on the same selection still shows the selected
// line's account.
TEST_F(MonthListWindow, AccountDetailShowsTheSelectedLinesAccountEveryTime)
{
    // The real ledger windows are registered; TearDown drops them again.
    ledgers::RegisterWindows();
    AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000));   // 606 debit, 512 credit
    testsupport::ScriptedUi ui;
    QStringList detailed;
    // On the first showing, the scripted detail walks its rows to the first one with both a piece
    // command and a visible panel, and opens that piece. Every showing ends by pressing Command1.
    ui.onShow(QStringLiteral("Vcomptd"), [&detailed](QWidget *widget) {
        auto *d = qobject_cast<ledgers::Vcomptd *>(widget);
        ASSERT_TRUE(d && QTest::qWaitFor([d] { return d->GridReady; }));
        detailed << d->DetailAccount;
        if (detailed.size() == 1) {
            // Enter the line's row and open its piece.
            int row = 1;
            for (; row < d->Mg->Rows(); ++row) {
                d->Mg->SetRow(row);
                if (d->Command3->Enabled() && d->Frame3->isVisibleTo(d))
                    break;
            }
            ASSERT_LT(row, d->Mg->Rows());
            testsupport::Press(d->Command3);
        }
        testsupport::Press(d->Command1);
    });
    ui.onShow(QStringLiteral("Vjourd"), [](QWidget *widget) {
        auto *v = qobject_cast<ledgers::Vjourd *>(widget);
        ASSERT_TRUE(v);
        // The viewer shows one Frame4 per line of the two-line piece.
        EXPECT_EQ(v->Frame4.size(), 2u);
        testsupport::Press(v->Command6);
    });
    Fsais w;
    Open(w);
    w.Mg->SetRow(2);
    ASSERT_EQ(w.Label10->Caption(), QStringLiteral("606"));
    testsupport::Press(w.Command5);
    // The second press on the same row must still detail 606, although the viewer ended on the
    // piece's last account; the viewer is shown only once, from the first detail.
    testsupport::Press(w.Command5);
    EXPECT_EQ(ui.shown(), (QStringList{"Vcomptd", "Vjourd", "Vcomptd"}));
    EXPECT_EQ(detailed, (QStringList{"606", "606"}));
    EXPECT_EQ(w.Label10->Caption(), QStringLiteral("606"));
    EXPECT_EQ(app::St().JournalCode, QStringLiteral("DP"));
}

// "Fermer" offers the validation only while the month of that journal holds a draft.
TEST_F(MonthListWindow, ClosingOffersTheValidationOfTheMonthsDrafts)
{
    // Month 3 of "DP" holds only a validated piece. The drafts are in journal "RC" for month 3 and
    // in "DP" for month 4, so closing month 3 of "DP" offers no validation.
    AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000, true));
    AddPiece(Simple(QStringLiteral("RC"), 1, 3, 5, 1000));
    AddPiece(Simple(QStringLiteral("DP"), 2, 4, 5, 1000));
    testsupport::ScriptedUi ui;
    QString title;
    ui.onShow(QStringLiteral("Farrete"), [&title](QWidget *window) {
        auto *f = static_cast<entry::Farrete *>(window);
        title = f->Label1->Caption();
        testsupport::Press(f->Command1);
    });
    {
        Fsais w;
        Open(w);
        testsupport::Press(w.Command1);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_TRUE(ui.shown().isEmpty());
    // Month 4 of "DP" holds a draft, so closing opens the validation window, titled with the
    // journal's name and the month; the script presses its Command1.
    EnterMonth(QStringLiteral("DP"), 4);
    Fsais w;
    Open(w);
    testsupport::Press(w.Command1);
    EXPECT_EQ(ui.shown(), QStringList{QStringLiteral("Farrete")});
    EXPECT_EQ(title, QStringLiteral("Dépenses : 4 / 2024"));
    EXPECT_FALSE(w.isVisible());
}

}   // namespace
