// The reconciliation windows driven through their controls: a row dragged with real mouse
// events, the commands through their dialogs, new pieces through stand-ins of the month
// picker and the voucher entry, and the list of accounts under reconciliation.
#include "bankrec_fixture.h"
#include "workspace_picture.h"

#include "app/window_registry.h"
#include "bankrec/account_list.h"
#include "bankrec/account_pick_dialog.h"
#include "bankrec/bank_accounts_window.h"
#include "bankrec/bank_line_dialogs.h"
#include "bankrec/statement_dialog.h"
#include "bankrec/workspace_window.h"
#include "platform/grid/flexgrid.h"
#include "support/mouse_driver.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

using bankrec::Frapb1;
using bankrec::Frapb2;
using bankrec::RowKind;
using bankrectest::Account;
using bankrectest::RowOf;
using testsupport::CellCentre;
using testsupport::SendMouse;

// Each test starts from the base fixture's data plus the small workspace, whose row layout the
// tests below assert. The windows that tests register under "Fsmb", "Secr" and "Plancp" are
// unregistered in TearDown, before the base teardown runs.
class Windows : public bankrectest::BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        // Runs after BankFixture::SetUp, so the workspace's statements and lines are added to the
        // state the base set up.
        AddSmallWorkspace();
    }

    void TearDown() override
    {
        // Unregistered whether or not the test registered them, so a handler written by one test
        // does not answer a window opened in the next.
        app::UnregisterWindow(QStringLiteral("Fsmb"));
        app::UnregisterWindow(QStringLiteral("Secr"));
        app::UnregisterWindow(QStringLiteral("Plancp"));
        BankFixture::TearDown();
    }
};

TEST_F(Windows, RowDraggedWithTheMouseLandsBeforeTheRowUnderTheBar)
{
    // The returned handle owns the window, and w.get() gives the widget that receives the
    // window-level release further down.
    auto w = OpenWorkspace();
    platform::FlexGrid &g = *w->Mg;
    platform::FlexGridView &view = *w->MgView;
    // Rows: 1 sep, 2 N°0, 3-4 sep, 5 entry 03/01, 6 bank-only, 7 entry 10/01, 8 N°1,
    // 9 Compta, 10-11 sep, 12 entry 01/02, 13 N°2, 14 Compta, 15 sep, 16 "//", 17 closing.
    ASSERT_EQ(g.TextMatrix(5, 1), QStringLiteral("03/01/2024"));
    // The bookmark is taken before the drag because the line changes rows. It is the only way to
    // find the line again afterwards.
    const qint64 line = w->Ws.EntryBookmark(5);
    // A left press on a data cell starts the drag. It sets Dragging and switches the grid's mouse
    // pointer to 4. The release puts the pointer back to 0.
    SendMouse(view, QEvent::MouseButtonPress, CellCentre(g, 5, 1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(w->Dragging);
    EXPECT_EQ(g.MousePointer(), 4);
    // The move is sent with the left button still held, so it counts as a drag. The window then
    // shows the "Avant :" hint with the date of the row under the bar, and remembers that row in
    // DragTargetRow.
    SendMouse(view, QEvent::MouseMove, CellCentre(g, 12, 1), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(w->Text8->isVisible());
    EXPECT_EQ(w->Text8->Text(), QStringLiteral("Avant :"));
    EXPECT_EQ(w->Text9->Text(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(w->DragTargetRow, 12);
    // The wheel does nothing while the row is held.
    EXPECT_FALSE(w->GridReady);
    // The drop goes before row 12, but row 5 leaves from above it. Every row in between shifts up
    // one, so the line ends at row 11: 12 - 1.
    SendMouse(view, QEvent::MouseButtonRelease, CellCentre(g, 12, 1), Qt::LeftButton, Qt::NoButton);

    EXPECT_FALSE(w->Dragging);
    EXPECT_TRUE(w->GridReady);
    EXPECT_FALSE(w->Text8->isVisible());
    EXPECT_EQ(g.MousePointer(), 0);
    EXPECT_EQ(g.Row(), 11);
    EXPECT_EQ(w->Ws.EntryBookmark(11), line);
    // Column 0 now reads " 2", so the line belongs to statement 2's block.
    EXPECT_EQ(g.TextMatrix(11, 0), QStringLiteral(" 2"));
    EXPECT_EQ(g.TextMatrix(8, 3), QStringLiteral("1310.00"));   // Compta 1 lost the 20.00
    // The moved line stays selected, so its entry panel Frame3 is shown.
    EXPECT_TRUE(w->Frame3->isVisible());
    // The record itself changed: banqd takes the date of the row it was dropped before
    // (01/02/2024), and banqt becomes 2, the moved-but-not-seen state.
    auto &ecr = *app::St().RsEcr;
    ecr.SetBookmark(line);
    EXPECT_EQ(ecr.Date(QStringLiteral("banqd")), QDate(2024, 2, 1));
    EXPECT_EQ(ecr.Int(QStringLiteral("banqt")), 2);

    // A release on the window itself ends a drag and gives the grid back; nothing moves.
    const QStringList before = [&] {
        QStringList t;
        for (int r = 1; r < g.Rows(); ++r)
            t << g.TextMatrix(r, 1);
        return t;
    }();
    SendMouse(view, QEvent::MouseButtonPress, CellCentre(g, 5, 1), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(w->Dragging);
    // The bar is over row 16 when the button is let go.
    SendMouse(view, QEvent::MouseMove, CellCentre(g, 16, 1), Qt::NoButton, Qt::LeftButton);
    // The release lands near the window's top-right corner, outside the grid view, so the view
    // never sees it. The window alone must end the drag and give the grid back.
    QTest::mouseRelease(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(w->width() - 5, 5));
    EXPECT_FALSE(w->Dragging);
    EXPECT_TRUE(w->GridReady);
    EXPECT_EQ(g.MousePointer(), 0);
    EXPECT_FALSE(w->Text8->isVisible());
    QStringList after;
    for (int r = 1; r < g.Rows(); ++r)
        after << g.TextMatrix(r, 1);
    // Nothing moved, because a release off the grid cancels the drop instead of using
    // DragTargetRow.
    EXPECT_EQ(after, before);
    w->Unload();
}

TEST_F(Windows, StatementAndBankOnlyCommandsGoThroughTheirDialogs)
{
    testsupport::ScriptedUi ui;
    // The statement dialog opens on the last statement's date (29/02/2024) and offers number 3,
    // the next one. The script enters a new date, an amount of 15.00 and the second option, then
    // confirms.
    ui.onShow(QStringLiteral("Frapb1m"), [](QWidget *d) {
        auto *m = static_cast<bankrec::Frapb1m *>(d);
        EXPECT_EQ(m->Text2->Text(), QStringLiteral("29/02/2024"));
        EXPECT_EQ(m->Label1->Caption(), QStringLiteral("Solde sur le relevé bancaire N° 3"));
        m->Text2->SetText(QStringLiteral("31/03/2024"));
        m->Text3->SetText(QStringLiteral("15.00"));
        m->Option1[1]->SetValue(true);
        m->Command1->click();
    });
    auto w = OpenWorkspace();
    platform::FlexGrid &g = *w->Mg;
    // Adding a statement selects its new row, which shows the statement panel Frame1. Delete is
    // enabled there because the new statement is now the last one.
    w->Command3->click();
    const int statement = g.Row();
    EXPECT_EQ(g.TextMatrix(statement, 0), QStringLiteral("N° 3"));
    EXPECT_TRUE(w->Frame1->isVisible());
    EXPECT_TRUE(w->Command5->isEnabled());
    EXPECT_EQ(w->Frame1->Caption(), QStringLiteral("Relevé N°  3"));

    // The last statement goes; the lines of its block fall into the rows after the statements.
    ui.expectMessage(QStringLiteral("Supprimer ce dernier relevé?"), platform::MsgAnswer::Yes);
    // After the confirmation the block of statement 3 is gone, LastStatement drops back to 2, and
    // the selection moves to statement 2's row.
    w->Command5->click();
    EXPECT_EQ(w->Ws.LastStatement, 2);
    EXPECT_EQ(g.TextMatrix(g.Row(), 0), QStringLiteral("N° 2"));

    // A bank error on the row of 10/01, then deleted.
    const qint64 line = [] {
        auto &ecr = *app::St().RsEcr;
        ecr.SetIndex(QStringLiteral("ecr01"));
        ecr.Seek(QStringLiteral("="), {1, QStringLiteral("RC"), 3, 1});
        return ecr.Bookmark();
    }();
    g.SetRow(RowOf(w->Ws, line));
    // The bank-error dialog starts from the selected line's date. The first option gives side D,
    // which the entry panel shows as the line's side.
    ui.onShow(QStringLiteral("Frapb2m"), [](QWidget *d) {
        auto *m = static_cast<bankrec::Frapb2m *>(d);
        EXPECT_EQ(m->Text2->Text(), QStringLiteral("10/01/2024"));
        EXPECT_EQ(m->Caption(), QStringLiteral("Erreur de banque [ exercice 2024]"));
        m->Text3->SetText(QStringLiteral("7.50"));
        m->Option1[0]->SetValue(true);
        m->Command1->click();
    });
    // The new bank-only row becomes the selection. Only its own delete command (Command14) is
    // enabled; Command13 is not.
    w->Command11->click();
    EXPECT_EQ(w->Text16->Text(), QStringLiteral("7.50"));
    EXPECT_EQ(w->Label19->Caption(), QStringLiteral("D"));
    const int added = g.Row();
    EXPECT_EQ(w->Ws.RowAt(added).kind, RowKind::BankLine);
    EXPECT_TRUE(w->Command14->isEnabled());
    EXPECT_FALSE(w->Command13->isEnabled());
    EXPECT_EQ(w->Frame3->Caption(), QStringLiteral("Ecriture  [hors compta]"));
    ui.expectMessage(QStringLiteral("Supprimer l'écriture (hors compta) du relevé ?"),
                     platform::MsgAnswer::Yes);
    // Once deleted, the panel amount is cleared and RsAjb is back to its single fixture line.
    w->Command14->click();
    EXPECT_EQ(w->Text16->Text(), QString());
    EXPECT_EQ(app::St().RsAjb->RecordCount(), 1);

    // Another statement date for the line of 10/01: after the statements, moved and not seen.
    g.SetRow(RowOf(w->Ws, line));
    ui.onShow(QStringLiteral("Sdate"), [](QWidget *d) {
        auto *m = static_cast<bankrec::Sdate *>(d);
        EXPECT_EQ(m->Text1->Text(), QStringLiteral("10/01/2024"));
        m->Text1->SetText(QStringLiteral("02/03/2024"));
        m->Command1->click();
    });
    // This confirmation is asked by the date dialog itself after its OK, before the workspace
    // moves the line.
    ui.expectMessage(QStringLiteral("Confirmer la date au 02/03/2024 !"), platform::MsgAnswer::Yes);
    w->Command6->click();
    // 02/03/2024 lies after the last statement (29/02), so the line goes to the rows marked "//"
    // and gets the moved, not-seen state.
    EXPECT_EQ(g.TextMatrix(g.Row(), 0), QStringLiteral("//"));
    EXPECT_EQ(g.TextMatrix(g.Row(), 5), QStringLiteral("non vu - déplacé"));

    // A double-click toggles the seen state of an entry row.
    const QPoint cell = CellCentre(g, g.Row(), 1);
    // A double-click on column 1 of an entry row flips seen and not seen but keeps "moved". The
    // panel caption shortens the same state to "vu - dépl.".
    QTest::mouseDClick(w->MgView->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_EQ(g.TextMatrix(g.Row(), 5), QStringLiteral("vu - déplacé"));
    EXPECT_EQ(w->Frame3->Caption(), QStringLiteral("Ecriture  [vu - dépl.]"));

    // "Terminer" stores every line's row.
    const int stored = g.Row();
    const qint64 storedLine = w->Ws.EntryBookmark(stored);
    w->Command2->click();
    EXPECT_FALSE(w->isVisible());
    auto &ecr = *app::St().RsEcr;
    ecr.SetBookmark(storedLine);
    EXPECT_EQ(ecr.Int(QStringLiteral("numr")), stored);
}

TEST_F(Windows, OnlyTheLastStatementCanBeDeleted)
{
    auto w = OpenWorkspace();
    platform::FlexGrid &g = *w->Mg;
    // Rows 2 (opening), 8 and 9 (statement 1 and its Compta row), 13 (statement 2).
    const struct {
        int row, selected;
        bool deletable;
        const char *caption;
    } cases[] = {{2, 2, false, "Relevé N°  0"},
                 {8, 8, false, "Relevé N°  1"},
                 {9, 8, false, "Relevé N°  1"},
                 {13, 13, true, "Relevé N°  2"}};
    for (const auto &c : cases) {
        g.SetRow(c.row);
        EXPECT_EQ(g.Row(), c.selected) << c.row;
        EXPECT_TRUE(w->Frame1->isVisible()) << c.row;
        EXPECT_EQ(w->Frame1->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->Command5->isEnabled(), c.deletable) << c.row;
    }
    // The opening balance shows the same amounts twice and no difference.
    g.SetRow(2);
    EXPECT_EQ(w->Text3->Text(), QStringLiteral("1000.00"));
    EXPECT_EQ(w->Text5->Text(), QStringLiteral("1000.00"));
    EXPECT_FALSE(w->Label16->isVisible());
    w->Unload();
}

TEST_F(Windows, PanelsShowTheBalancesOfTheSelectedRow)
{
    auto w = OpenWorkspace();
    platform::FlexGrid &g = *w->Mg;
    // The amounts are joined as "debit|credit"; the empty side shows which column the amount is
    // in. For example, "|1200.00" is 1200.00 on the credit side.
    auto pair = [](const platform::TextBox *debit, const platform::TextBox *credit) {
        return debit->Text() + QLatin1Char('|') + credit->Text();
    };
    // Rows 8 (N°1) and 13 (N°2): the bank's balance, the books', their difference.
    const struct {
        int row;
        const char *bank, *books, *difference;
    } statements[] = {{8, "|1200.00", "|1330.00", "Ecart Cpt-Banq = -130.00"},
                      {13, "900.00|", "670.00|", "Ecart Cpt-Banq = -230.00"}};
    for (const auto &c : statements) {
        g.SetRow(c.row);
        EXPECT_EQ(pair(w->Text2, w->Text3), QLatin1String(c.bank)) << c.row;
        EXPECT_EQ(pair(w->Text4, w->Text5), QLatin1String(c.books)) << c.row;
        EXPECT_TRUE(w->Label16->isVisible()) << c.row;
        EXPECT_EQ(w->Label16->Caption(), QLatin1String(c.difference)) << c.row;
    }
    // Rows 5 and 6 (block 1), 12 (block 2), 16 (after the statements): the line's amount.
    const struct {
        int row;
        const char *meaning, *amount;
    } lines[] = {{5, "Montant passé au crédit du relevé  1", "20.00"},
                 {6, "Montant passé au crédit du relevé  1", "10.00"},
                 {12, "Montant passé au débit du relevé  2", "2000.00"},
                 {16, "Montant futur au crédit des relevés", "50.00"}};
    // The meaning text names the side and the statement number. For lines after the last statement
    // it says "futur ... des relevés" instead.
    for (const auto &c : lines) {
        g.SetRow(c.row);
        EXPECT_EQ(w->Label9->Caption(), QString::fromUtf8(c.meaning)) << c.row;
        EXPECT_EQ(w->Text1->Text(), QLatin1String(c.amount)) << c.row;
    }
    // The line of 03/01 moved into block 2: statement 1's books follow at once.
    ASSERT_EQ(w->Ws.MoveRow(5, 12), 11);
    g.SetRow(7);
    EXPECT_EQ(w->Frame1->Caption(), QStringLiteral("Relevé N°  1"));
    EXPECT_EQ(pair(w->Text4, w->Text5), QStringLiteral("|1310.00"));
    EXPECT_EQ(w->Label16->Caption(), QStringLiteral("Ecart Cpt-Banq = -110.00"));

    // A statement where bank and books agree shows no difference.
    AddStatement(3, QDate(2024, 3, 31), 62000, "D");
    w->Command1->click();   // detail hidden, then shown: the grid is rebuilt
    w->Command1->click();
    int third = 0;
    // Statement 3's row is searched by kind and number, since the rebuild decides where it lands.
    for (int r = 1; r < g.Rows() && !third; ++r)
        if (w->Ws.RowAt(r).kind == RowKind::Statement && w->Ws.RowAt(r).statement == 3)
            third = r;
    g.SetRow(third);
    // The books come to 620.00 D, the same as the bank's 620.00 D, so no difference is shown.
    EXPECT_EQ(pair(w->Text4, w->Text5), QStringLiteral("620.00|"));
    EXPECT_FALSE(w->Label16->isVisible());
    w->Unload();
}

// A row the selection leaves gets its normal look back in columns 1 to 4: the statement rows,
// their Compta rows and the closing row the fixed cells' grey (with the difference in dark red),
// every other row, separators included, the grid's own colours.
TEST_F(Windows, LeavingARowGivesItsNormalLookBack)
{
    auto w = OpenWorkspace();
    platform::FlexGrid &g = *w->Mg;
    // Returns the first workspace row of the given kind at or after `from`, or 0 when there is
    // none. Row 0 is the title row, which the ASSERT_GT below rules out as a case.
    auto first = [&w](RowKind kind, int from = 1) {
        for (int r = from; r < int(w->Ws.Rows().size()); ++r)
            if (w->Ws.RowAt(r).kind == kind)
                return r;
        return 0;
    };
    const int entry = first(RowKind::Entry);
    // The second statement row is taken, skipping the opening statement, so that a Compta row
    // follows it.
    const int statement = first(RowKind::Statement, first(RowKind::Statement) + 1);
    ASSERT_EQ(w->Ws.RowAt(statement + 1).kind, RowKind::Compta);
    const int separator = first(RowKind::Separator, entry);
    const int closing = g.Rows() - 1;
    ASSERT_EQ(w->Ws.RowAt(closing).kind, RowKind::Closing);
    // Statement rows, Compta rows and the closing row are painted in the fixed cells' grey. The
    // difference column of Compta and closing rows uses the difference colour.
    const quint32 grey = g.BackColorFixed(), red = bankrec::RowColours().differenceFore;
    const struct {
        int selected, row;
        quint32 back, difference;   // column 4's text colour
    } cases[] = {
        {statement, statement, grey, g.ForeColor()},
        {statement, statement + 1, grey, red},
        {statement + 1, statement, grey, g.ForeColor()},
        {closing, closing, grey, red},
        {first(RowKind::Entry, entry + 1), first(RowKind::Entry, entry + 1), g.BackColor(),
         g.ForeColor()},
        {first(RowKind::BankLine), first(RowKind::BankLine), g.BackColor(), g.ForeColor()},
        {separator, separator, g.BackColor(), g.ForeColor()},
        {1, 1, g.BackColor(), g.ForeColor()},   // the separator under the titles
    };
    // Selecting a statement or its Compta row highlights the other of the pair too. So each case
    // first proves that c.row is highlighted, then selects the first entry row so the selection
    // leaves c.row.
    for (const auto &c : cases) {
        ASSERT_GT(c.selected, 0);
        g.SetRow(c.selected);
        ASSERT_EQ(g.CellFormatAt(c.row, 1).back, g.BackColorSel()) << c.row;
        g.SetRow(entry);
        for (int col = 1; col <= 4; ++col) {
            EXPECT_EQ(g.CellFormatAt(c.row, col).back, c.back) << c.row << " " << col;
            EXPECT_EQ(g.CellFormatAt(c.row, col).fore, col == 4 ? c.difference : g.ForeColor())
                << c.row << " " << col;
        }
    }
    w->Unload();
}

TEST_F(Windows, HighlightedRowKeepsItsLooksWhenANewPieceLandsAboveIt)
{
    testsupport::ScriptedUi ui;
    // The month window just accepts. The voucher window writes piece 31 dated 20/01 and points
    // RsEcr at its line, as the workspace expects after an accepted entry.
    app::RegisterWindow(QStringLiteral("Fsmb"), [] { app::St().DialogResult = true; });
    app::RegisterWindow(QStringLiteral("Secr"), [] {
        app::AppState &s = app::St();
        s.RsEcr->SetBookmark(AddEntry({"RC", 31, 1, QDate(2024, 1, 20), 700, "D"}));
        s.DialogResult = true;
    });
    auto w = OpenWorkspace();
    platform::FlexGrid &g = *w->Mg;
    // The selection is row 12, the 01/02 line in block 2.
    g.SetRow(12);   // the line of 01/02, highlighted
    w->Command10->click();
    // The new line lands in block 1, above the row that was highlighted, and is selected.
    ASSERT_EQ(g.Row(), 8);
    EXPECT_EQ(g.TextMatrix(8, 4), QStringLiteral("Rec.  31 [1]"));
    QList<int> highlighted;
    for (int r = 1; r < g.Rows(); ++r)
        if (g.CellFormatAt(r, 1).back == g.BackColorSel())
            highlighted << r;
    // Only the new row keeps the highlight. The old selection's cells, now one row lower, are not
    // left painted as selected.
    EXPECT_EQ(highlighted, QList<int>{8});
    w->Unload();
}

TEST_F(Windows, NewPieceFromTheWorkspaceShowsEachLineOnTheAccount)
{
    testsupport::ScriptedUi ui;
    // The month window is opened with month 1 for the selected 03/01 row. Changing it to 2 must
    // not stop the lines from landing by their own date.
    app::RegisterWindow(QStringLiteral("Fsmb"), [] {
        EXPECT_EQ(app::St().EntryMonth, 1);
        app::St().EntryMonth = 2;
        app::St().DialogResult = true;
    });
    app::RegisterWindow(QStringLiteral("Secr"), [] {
        app::AppState &s = app::St();
        EXPECT_TRUE(s.AddMode);
        EXPECT_EQ(s.JournalCode, QStringLiteral("DP"));
        // The voucher entry writes two lines on the account and one elsewhere.
        const qint64 first = AddEntry({"DP", 30, 1, QDate(2024, 2, 12), 1500, "C"});
        // This line is on account 606, not on the reconciled account, so it must not appear in the
        // grid.
        AddEntry({"DP", 30, 2, QDate(2024, 2, 12), 1000, "D", 0, -1, {}, QStringLiteral("606")});
        AddEntry({"DP", 30, 3, QDate(2024, 2, 12), 500, "C"});
        s.RsEcr->SetBookmark(first);
        // The voucher entry leaves the chart's cursor elsewhere, yet the workspace still reports
        // the same BankAccount afterwards.
        s.RsPlancpt->MoveFirst();   // the entry moves the chart's cursor
        s.DialogResult = true;
    });
    auto w = OpenWorkspace();
    platform::FlexGrid &g = *w->Mg;
    g.SetRow(5);
    w->Command12->click();
    QStringList labels;
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 0) == QLatin1String(" 2"))
            labels << g.TextMatrix(r, 4);
    EXPECT_EQ(labels, (QStringList{"Dép.  13 [1]", "Dép.  30 [1]", "Dép.  30 [3]"}));
    EXPECT_EQ(w->Ws.BankAccount, Account);
    // After the insert, the grid accepts input again and redraws. The selection is on the piece's
    // first line.
    EXPECT_TRUE(w->GridReady);
    EXPECT_TRUE(g.Redraw());
    EXPECT_EQ(g.TextMatrix(g.Row(), 4), QStringLiteral("Dép.  30 [1]"));

    // Correcting a piece on a bank-only row does nothing.
    int bankRow = 0;
    for (int r = 1; r < g.Rows() && !bankRow; ++r)
        if (w->Ws.RowAt(r).kind == RowKind::BankLine)
            bankRow = r;
    g.SetRow(bankRow);
    // The voucher window is replaced by one that fails the test, so opening it from a bank-only
    // row would be caught.
    app::RegisterWindow(QStringLiteral("Secr"), [] { ADD_FAILURE() << "voucher entry opened"; });
    w->Command9->click();
    w->Unload();
}

TEST_F(Windows, AccountListAddsTakesOffAndCountsStatementsAfterTheWorkspace)
{
    testsupport::ScriptedUi ui;
    // Plancp stands in: it picks 512200.
    app::RegisterWindow(QStringLiteral("Plancp"), [] {
        app::AppState &s = app::St();
        EXPECT_TRUE(s.PickMode);
        EXPECT_EQ(s.PickKey, QStringLiteral("51"));
        s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
        s.RsPlancpt->Seek(QStringLiteral("="), {QStringLiteral("512200"), QStringLiteral("9")});
        s.DialogResult = true;
    });
    // This line is written on 512200 before the account is added, so putting the account under
    // reconciliation must mark it.
    AddEntry({"RC", 40, 1, QDate(2024, 4, 1), 100, "D", 0, -1, {}, QStringLiteral("512200")});
    // OK stays disabled until an account is picked. After the pick, the label shows the account
    // and its chart label.
    ui.onShow(QStringLiteral("Frapb1i"), [](QWidget *d) {
        auto *m = static_cast<bankrec::Frapb1i *>(d);
        EXPECT_FALSE(m->Command1->isEnabled());
        m->Command3->click();
        EXPECT_EQ(m->Label4->Caption(), QStringLiteral("512200 BANQUE COMPTE 2"));
        m->Command1->click();
    });
    Frapb1 list;
    list.Show(platform::Form::Modeless);
    platform::FlexGrid &g = *list.Mg;
    // The fixture's account has statements 0, 1 and 2 but counts 2, so the opening balance is not
    // counted.
    EXPECT_EQ(g.TextMatrix(1, 0), Account);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral(" 2"));
    EXPECT_EQ(list.Label5->Caption(), QStringLiteral("nombre de relevés : 2"));
    list.Command3->click();
    // The added account is appended as row 2 with a count of 0, and it becomes the selection.
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("512200"));
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral(" 0"));
    // The earlier line is now marked: bbanq is set, its bank date is its own date 01/04/2024, and
    // numr is -1, which means no stored row yet.
    auto &ecr = *app::St().RsEcr;
    ecr.SetIndex(QStringLiteral("ecr01"));
    ecr.Seek(QStringLiteral("="), {1, QStringLiteral("RC"), 40, 1});
    EXPECT_TRUE(ecr.Bool(QStringLiteral("bbanq")));
    EXPECT_EQ(ecr.Date(QStringLiteral("banqd")), QDate(2024, 4, 1));
    EXPECT_EQ(ecr.Int(QStringLiteral("numr")), -1);

    // Again: the account is there already.
    ui.onShow(QStringLiteral("Frapb1i"), [](QWidget *d) {
        auto *m = static_cast<bankrec::Frapb1i *>(d);
        m->Command3->click();
        m->Command1->click();
        EXPECT_TRUE(m->isVisible());
        m->Command2->click();
    });
    ui.expectMessage(QStringLiteral("compte déjà sélectionné pour un rapprochement bancaire"));
    list.Command3->click();
    EXPECT_EQ(app::St().RsCrab->RecordCount(), 2);

    // The workspace of 512200 records its opening balance and statement 1: the count shows 1.
    ui.onShow(QStringLiteral("Frapb1m"), [](QWidget *d) {
        auto *m = static_cast<bankrec::Frapb1m *>(d);
        if (!m->Text2->isEnabled()) {
            EXPECT_EQ(m->Label1->Caption(),
                      QStringLiteral("Solde début d'exercice sur relevé bancaire :"));
        } else {
            m->Text2->SetText(QStringLiteral("30/04/2024"));
        }
        m->Option1[1]->SetValue(true);
        m->Command1->click();
    });
    ui.onShow(QStringLiteral("Frapb2"), [](QWidget *d) {
        auto *w = static_cast<Frapb2 *>(d);
        EXPECT_EQ(w->Label8->Caption(), QStringLiteral("512200 BANQUE COMPTE 2"));
        w->Command3->click();
        w->Command3->click();
        w->Command2->click();
    });
    list.Command1->click();
    // Opening plus statement 1 counts 1, again leaving the opening balance out.
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral(" 1"));
    EXPECT_EQ(g.Row(), 2);

    ui.expectMessage(QStringLiteral("Supprimer ce compte des rapprochements bancaires ?"),
                     platform::MsgAnswer::Yes);
    // Removing the account leaves the title row and the fixture's single account.
    list.Command5->click();
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(app::St().RsCrab->RecordCount(), 1);
    list.Unload();
}

}   // namespace

namespace {

class AccountList : public bankrectest::BankFixture {};

TEST_F(AccountList, EmptyYearAndAccountWithoutChartRow)
{
    // Another year's account does not show; the working year's only account is taken off.
    app::AppState &s = app::St();
    // The only record of the working year is replaced by one with numex 2. Only the record with
    // numex 1 added below is listed.
    s.RsCrab->MoveFirst();
    s.RsCrab->Delete();
    s.RsCrab->AddNew();
    s.RsCrab->SetField(QStringLiteral("numex"), 2);
    s.RsCrab->SetField(QStringLiteral("numcp"), Account);
    s.RsCrab->Update();
    {
        Frapb1 list;
        list.Show(platform::Form::Modeless);
        // An empty list still has one blank data row. With no account selected, the frame stays
        // hidden and open and delete are disabled.
        EXPECT_EQ(list.Mg->Rows(), 2);
        EXPECT_EQ(list.Mg->TextMatrix(1, 0), QString());
        EXPECT_FALSE(list.Frame1->isVisible());
        EXPECT_FALSE(list.Command1->isEnabled());
        EXPECT_FALSE(list.Command5->isEnabled());
        list.Unload();
    }
    // An account whose chart row is gone: listed without label, can be taken off, not opened.
    s.RsCrab->AddNew();
    s.RsCrab->SetField(QStringLiteral("numex"), 1);
    s.RsCrab->SetField(QStringLiteral("numcp"), QStringLiteral("519999"));
    s.RsCrab->Update();
    Frapb1 list;
    list.Show(platform::Form::Modeless);
    EXPECT_EQ(list.Mg->TextMatrix(1, 0), QStringLiteral("519999"));
    EXPECT_EQ(list.Mg->TextMatrix(1, 1), QString());
    EXPECT_EQ(list.Mg->TextMatrix(1, 2), QStringLiteral(" 0"));
    EXPECT_FALSE(list.Frame1->isVisible());
    EXPECT_FALSE(list.Command1->isEnabled());
    EXPECT_TRUE(list.Command5->isEnabled());
    list.Unload();
}

// An account taken off and put back in the same year: its lines marked before keep their
// statement row, bank date and state; only a line written on it in the meantime is marked.
TEST_F(AccountList, PutBackKeepsTheLinesAlreadyMarked)
{
    auto &ecr = *app::St().RsEcr;
    // A line already marked (state 3, stored row 7, bank date 12/01) before the account is taken
    // off.
    const qint64 placed = AddEntry(
        {"RC", 2, 1, QDate(2024, 1, 12), 2000, "D", 3, 7, QDate(2024, 1, 3)});   // seen, moved
    app::St().RsCrab->MoveFirst();
    bankrec::TakeOffReconciliation(app::St().RsCrab->Bookmark());
    // This line is written while the account is off. Its reconciliation fields are then set to
    // values it must not keep.
    const qint64 meanwhile = AddEntry({"RC", 3, 1, QDate(2024, 2, 5), 3000, "D"});
    ecr.SetBookmark(meanwhile);
    ecr.Edit();
    ecr.SetField(QStringLiteral("bbanq"), false);
    ecr.SetField(QStringLiteral("banqd"), QDate(2024, 3, 1));
    ecr.SetField(QStringLiteral("banqt"), 1);
    ecr.SetField(QStringLiteral("numr"), 9);
    ecr.Update();

    // Putting the account back leaves the earlier line untouched. The later line is marked afresh:
    // bank date is its own date 05/02, state is 0 and numr is -1.
    ASSERT_TRUE(bankrec::PutUnderReconciliation(Account));
    const struct {
        qint64 line;
        QDate banqd;
        int banqt, numr;
    } cases[] = {{placed, QDate(2024, 1, 12), 3, 7}, {meanwhile, QDate(2024, 2, 5), 0, -1}};
    for (const auto &c : cases) {
        ecr.SetBookmark(c.line);
        EXPECT_TRUE(ecr.Bool(QStringLiteral("bbanq"))) << c.line;
        EXPECT_EQ(ecr.Date(QStringLiteral("banqd")), c.banqd) << c.line;
        EXPECT_EQ(ecr.Int(QStringLiteral("banqt")), c.banqt) << c.line;
        EXPECT_EQ(ecr.Int(QStringLiteral("numr")), c.numr) << c.line;
    }
}

}   // namespace

namespace {

class DateDialog : public bankrectest::BankFixture {};

TEST_F(DateDialog, RefusedOrUnconfirmedDatesKeepItOpen)
{
    // The dialog opens on DialogDate, shown as 06/05/2024.
    app::AppState &s = app::St();
    s.FiscalYearStart = QDate(2024, 1, 1);
    s.FiscalYearEnd = QDate(2024, 12, 31);
    s.DialogDate = QDate(2024, 5, 6);
    testsupport::ScriptedUi ui;
    bankrec::Sdate d;
    d.Show(platform::Form::Modeless);
    EXPECT_EQ(d.Text1->Text(), QStringLiteral("06/05/2024"));
    // For each date the confirmation comes first and the range check second. 31/12/2023, one day
    // before FiscalYearStart, is confirmed, then refused, and the dialog stays open.
    d.Text1->SetText(QStringLiteral("31/12/2023"));
    ui.expectMessage(QStringLiteral("Confirmer la date au 31/12/2023 !"), platform::MsgAnswer::Yes);
    ui.expectMessage(QStringLiteral("date incorrecte (hors exercice)"));
    d.Command1->click();
    EXPECT_TRUE(d.isVisible());
    d.Text1->SetText(QStringLiteral("01/01/2025"));
    // Answering No keeps the dialog open without a range check. With Yes, 01/01/2025, one day
    // after FiscalYearEnd, is accepted and the dialog closes.
    ui.expectMessage(QStringLiteral("Confirmer la date au 01/01/2025 !"), platform::MsgAnswer::No);
    d.Command1->click();
    EXPECT_TRUE(d.isVisible());
    ui.expectMessage(QStringLiteral("Confirmer la date au 01/01/2025 !"), platform::MsgAnswer::Yes);
    d.Command1->click();
    EXPECT_FALSE(d.isVisible());
    // The outcome is read from the shared state: DialogResult is set and DialogDate holds the
    // accepted date.
    EXPECT_TRUE(s.DialogResult);
    EXPECT_EQ(s.DialogDate, QDate(2025, 1, 1));
}

}   // namespace
