// The workspace's piece commands with the real month picker and voucher entry: a piece typed
// key by key from "DEPENSES : saisir une pièce" takes its place in the grid, then is corrected
// through "Corriger la pièce comptable"; after each, the grid is what a fresh rebuild shows.
#include "bankrec_fixture.h"
#include "workspace_picture.h"

#include "app/window_registry.h"
#include "bankrec/workspace_window.h"
#include "entry/month_chooser_window.h"
#include "entry/register_windows.h"
#include "entry/voucher_entry_window.h"
#include "platform/db/recordset.h"
#include "support/scripted_ui.h"
#include "support/ui_driver.h"

#include <QTest>

namespace {

using bankrec::Frapb2;
using bankrectest::Account;
using bankrectest::RowOf;
using testsupport::TypeOn;

// Statements 0 to 2, entry RC 2 on 03/01, entry DP 13 on 01/02 and a bank-only credit of 10.00 on
// 05/01; the entry windows are registered last.
class PieceCommands : public bankrectest::BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        AddOpeningAndTwoStatements();
        AddEntry({"RC", 2, 1, QDate(2024, 1, 3), 2000, "D"});
        AddEntry({"DP", 13, 1, QDate(2024, 2, 1), 200000, "C"});
        AddBankLine(QDate(2024, 1, 5), 1000, "C", 4);
        entry::RegisterWindows();
    }

    void TearDown() override
    {
        // The six window names are unregistered before the base TearDown, so no test inherits
        // them.
        for (const char *name : {"Fsm", "Fsmb", "Fsais", "Farrete", "Farreteg", "Secr"})
            app::UnregisterWindow(QString::fromLatin1(name));
        BankFixture::TearDown();
    }

    // The entry window once its first tick has run.
    static void WaitReady(entry::Secr &e)
    {
        // The window is activated first, then the test waits for it to become active and for
        // WindowReady to be set.
        e.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.WindowReady; }));
    }

    static void Validate(entry::Secr &e)
    {
        // A window that has already closed is left alone; otherwise Command5 must be enabled, so a
        // disabled button fails the test instead of being clicked uselessly.
        if (!e.isVisible())
            return;
        ASSERT_TRUE(e.Command5->Enabled());
        e.Command5->click();
    }

    // The bookmark of a line of piece DP `pinum`.
    static qint64 Line(int pinum, int brnum)
    {
        // Seeks ecr01 with year 1, journal DP, the piece and the line number; 0 means no such
        // line.
        auto &ecr = *app::St().RsEcr;
        ecr.SetIndex(QStringLiteral("ecr01"));
        ecr.Seek(QStringLiteral("="), {1, QStringLiteral("DP"), pinum, brnum});
        return ecr.NoMatch() ? 0 : ecr.Bookmark();
    }
};

TEST_F(PieceCommands, PieceEnteredAndCorrectedThroughTheRealWindows)
{
    testsupport::ScriptedUi ui;
    ui.onShow(QStringLiteral("Fsmb"), [](QWidget *w) {
        auto &f = static_cast<entry::Fsmb &>(*w);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Combo1->ListIndex() >= 0; }));
        // Row 5 (03/01) is selected before Command12, so the picker should open on January; index
        // 1 then picks February, which the entry window's caption checks.
        EXPECT_EQ(f.Combo1->ListIndex(), 0);   // January, the month of the selected line
        f.Combo1->SetListIndex(1);
        f.Command1->click();
    });
    ui.onShow(QStringLiteral("Secr"), [this](QWidget *w) {
        auto &e = static_cast<entry::Secr &>(*w);
        WaitReady(e);
        EXPECT_EQ(e.Label10->Caption(), QString::fromUtf8("Journal des Dépenses Mois : 2 / 2024"));
        // Day 12 of the chosen month gives the date 12/02/2024 checked on the grid later.
        TypeOn(e.Text6, QStringLiteral("12"));
        QTest::keyClick(e.Text6, Qt::Key_Return);
        TypeOn(e.Text4, QStringLiteral("fournitures"));
        e.Combo1->SetListIndex(3);
        TypeOn(e.Text1[0], QStringLiteral("606400"));
        TypeOn(e.Text2[0], QStringLiteral("150.00"));
        TypeOn(e.Text1[1], Account);
        QTest::keyClick(e.Text2[1], Qt::Key_Return);   // on to the credit side
        TypeOn(e.Text3[1], QStringLiteral("150.00"));
        Validate(e);
    });

    PutOnAccount();
    Frapb2 w;
    w.Show(platform::Form::Modeless);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    platform::FlexGrid &g = *w.Mg;
    ASSERT_EQ(g.TextMatrix(5, 1), QStringLiteral("03/01/2024"));
    g.SetRow(5);
    w.Command12->click();

    EXPECT_EQ(ui.shown(), (QStringList{"Fsmb", "Secr"}));
    const qint64 bank = Line(14, 2);
    ASSERT_NE(bank, 0);
    auto &ecr = *app::St().RsEcr;
    ecr.SetBookmark(bank);
    EXPECT_TRUE(ecr.Field(QStringLiteral("bbanq")).toBool());
    const qint64 expense = Line(14, 1);
    ASSERT_NE(expense, 0);
    // RowOf gives 0 when the line has no row in the grid.
    EXPECT_EQ(RowOf(w.Ws, expense), 0);   // not on the reconciled account
    const int row = RowOf(w.Ws, bank);
    ASSERT_GT(row, 0);
    EXPECT_EQ(g.Row(), row);
    EXPECT_EQ(g.TextMatrix(row, 0), QStringLiteral(" 2"));
    EXPECT_EQ(g.TextMatrix(row, 1), QStringLiteral("12/02/2024"));
    EXPECT_EQ(g.TextMatrix(row, 2), QStringLiteral("150.00"));
    EXPECT_TRUE(w.GridReady);
    EXPECT_TRUE(g.Redraw());
    // Compares the grid as updated with the one a fresh rebuild of the workspace shows.
    bankrectest::ExpectSameAsRebuild(w.Ws, g, "after the new piece");

    // The same piece corrected: both lines to 200.00.
    ui.onShow(QStringLiteral("Secr"), [this](QWidget *w) {
        auto &e = static_cast<entry::Secr &>(*w);
        WaitReady(e);
        EXPECT_EQ(e.Text5->Text(), QStringLiteral("14"));
        TypeOn(e.Text2[0], QStringLiteral("200.00"));
        TypeOn(e.Text3[1], QStringLiteral("200.00"));
        Validate(e);
    });
    g.SetRow(row);
    // Command9 corrects the piece of the current row; the handler checks that it opens on piece
    // 14.
    w.Command9->click();

    // The line is looked up by key again and its row found anew, so the check reads the grid after
    // the correction.
    const qint64 corrected = Line(14, 2);
    const int now = RowOf(w.Ws, corrected);
    ASSERT_GT(now, 0);
    EXPECT_EQ(g.TextMatrix(now, 2), QStringLiteral("200.00"));
    EXPECT_TRUE(w.GridReady);
    EXPECT_TRUE(g.Redraw());
    bankrectest::ExpectSameAsRebuild(w.Ws, g, "after the correction");
    // No message box may appear anywhere in the test; any that did are printed.
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    w.Unload();
}

}   // namespace
