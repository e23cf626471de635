// The months of a fiscal year and the two month choosers, driven through their controls.
#include "entry_fixture.h"

#include "app/window_registry.h"
#include "entry/month_chooser_window.h"
#include "entry/month_list_window.h"
#include "support/scripted_ui.h"

namespace {

using entry::JournalMonth;

// Each case passes a fiscal year's start month and year and its end month and year, and expects
// how many months are listed, from the first to the last inclusive; for example, September 2024 to
// August 2025 gives 12.
TEST(YearMonths, FromFirstToLastMonth)
{
    struct Case {
        int moisd, And, moisf, anf;
        int count;
        JournalMonth first, last;
    };
    // July 2024 to December 2025 counts 6 months of 2024 plus 12 of 2025, so 18. In the capped
    // row, the 25th month from January 2020 is January 2022 (12 + 12 + 1).
    const Case cases[] = {
        {9, 2024, 8, 2025, 12, {9, 2024}, {8, 2025}},
        {7, 2024, 12, 2025, 18, {7, 2024}, {12, 2025}},
        {1, 2024, 12, 2024, 12, {1, 2024}, {12, 2024}},
        {5, 2024, 5, 2024, 1, {5, 2024}, {5, 2024}},
        // A row no dialog writes: an end before the start lists nothing, a span longer than
        // 25 months stops at 25.
        {5, 2024, 4, 2024, 0, {}, {}},
        {1, 2020, 12, 2025, 25, {1, 2020}, {1, 2022}},
    };
    // Checking the count first with ASSERT stops first() and last() from being read on an empty
    // list.
    for (const Case &c : cases) {
        const auto months = entry::YearMonths(c.moisd, c.And, c.moisf, c.anf);
        SCOPED_TRACE(c.count);
        ASSERT_EQ(months.size(), c.count);
        if (c.count) {
            EXPECT_EQ(months.first(), c.first);
            EXPECT_EQ(months.last(), c.last);
        }
    }
    // Indices 0 to 3 are September to December 2024, so index 4 is where the year rolls over to
    // January 2025.
    const auto autumn = entry::YearMonths(9, 2024, 8, 2025);
    EXPECT_EQ(autumn.at(3), (JournalMonth{12, 2024}));
    EXPECT_EQ(autumn.at(4), (JournalMonth{1, 2025}));
    // The entry text puts two spaces on each side of the dash.
    EXPECT_EQ(entry::MonthEntryText({9, 2024}), QStringLiteral("9  -  2024"));
}

class MonthChoosers : public entrytest::EntryFixture {
protected:
    // Adds one row to the models recordset, with the code as both typec and libec. An invalid
    // QVariant writes a Null journal.
    void AddModel(const QString &code, const QVariant &journal)
    {
        auto &rs = *app::St().RsTypecr;
        rs.AddNew();
        rs.SetField(QStringLiteral("typec"), code);
        rs.SetField(QStringLiteral("libec"), code);
        rs.SetField(QStringLiteral("journal"), journal);
        rs.Update();
    }
};

TEST_F(MonthChoosers, FsmOpensTheMonthListOfEachMonthChosen)
{
    app::St().JournalCode = QStringLiteral("RC");
    testsupport::ScriptedUi ui;
    QList<std::tuple<int, int, bool, bool>> opened;
    // Each press of Command1 opens the window registered as "Fsais", so this records the month,
    // year and both options at that moment.
    app::RegisterWindow(QStringLiteral("Fsais"), [&opened] {
        const app::AppState &s = app::St();
        opened.append({s.EntryMonth, s.EntryYear, s.PreferVoucherModels, s.ShowValidated});
    });
    entry::Fsm w;
    w.Show(platform::Form::Modeless);
    EXPECT_EQ(w.Caption(), QStringLiteral("Saisie des recettes (Exercice 2024) :"));
    // A January-to-December year lists 12 months, and none is selected yet, so Command1 starts
    // disabled.
    EXPECT_EQ(w.Combo1->ListCount(), 12);
    EXPECT_EQ(w.Combo1->ListIndex(), -1);
    EXPECT_FALSE(w.Command1->Enabled());
    EXPECT_EQ(app::St().HelpPage, QStringLiteral("saisie-ecritures.htm"));

    // Index 2 is March, which gives the first expected tuple {3, 2024, false, true}. Check2 feeds
    // ShowValidated and Check1 feeds PreferVoucherModels.
    w.Combo1->SetListIndex(2);
    EXPECT_TRUE(w.Command1->Enabled());
    w.Check2->SetValue(1);
    testsupport::Press(w.Command1);
    w.Combo1->SetListIndex(11);
    w.Check2->SetValue(0);
    w.Check1->SetValue(1);
    testsupport::Press(w.Command1);
    EXPECT_EQ(opened, (QList<std::tuple<int, int, bool, bool>>{{3, 2024, false, true},
                                                               {12, 2024, true, false}}));
    // Opening a month list leaves Fsm shown. Only Command2 hides it, and that also clears
    // DialogResult and HelpPage.
    EXPECT_TRUE(w.isVisible());
    testsupport::Press(w.Command2);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(app::St().DialogResult);
    EXPECT_TRUE(app::St().HelpPage.isEmpty());
    // The lambda holds `opened` by reference, so it must be unregistered before that list goes out
    // of scope.
    app::UnregisterWindow(QStringLiteral("Fsais"));
}

// The keyboard reaches the two options right after the month, as the window reads.
TEST_F(MonthChoosers, FsmTabsFromTheMonthThroughItsOptionsToContinuer)
{
    app::St().JournalCode = QStringLiteral("RC");
    entry::Fsm w;
    w.Show(platform::Form::Modeless);
    w.Combo1->SetListIndex(10);
    QWidget *at = w.Combo1;
    QList<QWidget *> reached;
    // Steps along the focus chain and skips widgets that don't take tab focus or aren't visible in
    // the window. The first three stops must be Check1, Check2 and Command1.
    for (int i = 0; i < 3; ++i) {
        at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(&w))
            at = at->nextInFocusChain();
        reached << at;
    }
    EXPECT_EQ(reached, (QList<QWidget *>{w.Check1, w.Check2, w.Command1}));
    w.Hide();
}

// The box "Privilégier la saisie par type de pièce" is ticked when a model serves the journal
// (its own or a blank journal); otherwise it shows what the option already was.
TEST_F(MonthChoosers, ModelPreference)
{
    struct Case {
        QList<QVariant> journals;   // the models' journals; an invalid QVariant is Null
        bool before;
        bool ticked;
    };
    // The journal is DP. A model of RC alone ticks the box only if the option was already on, and
    // a Null journal never does. An RC model plus a DP model ticks it, and so does a blank "  "
    // journal.
    const QList<Case> cases{
        {{}, false, false},
        {{QStringLiteral("RC")}, false, false},
        {{QStringLiteral("RC")}, true, true},
        {{QStringLiteral("RC"), QStringLiteral("DP")}, false, true},
        {{QStringLiteral("  ")}, false, true},
        {{QVariant()}, false, false},
    };
    app::St().JournalCode = QStringLiteral("DP");
    for (const Case &c : cases) {
        auto &typecr = *app::St().RsTypecr;
        // Goes back to the first row after each Delete, so the table ends up empty before each
        // case adds its models.
        for (typecr.MoveFirst(); !typecr.Eof(); typecr.MoveFirst())
            typecr.Delete();
        int n = 0;
        for (const QVariant &journal : c.journals)
            AddModel(QStringLiteral("M%1").arg(++n), journal);
        app::St().PreferVoucherModels = c.before;
        entry::Fsm w;
        w.Load();
        SCOPED_TRACE(c.journals.size());
        EXPECT_EQ(w.Check1->Value(), c.ticked ? 1 : 0);
        // Check2 starts unticked in every case.
        EXPECT_EQ(w.Check2->Value(), 0);
    }
}

TEST_F(MonthChoosers, FsmbPreselectsTheCallersMonth)
{
    // A year from September 2024 to August 2025.
    AddYear(2, 9, 2024, 8, 2025);
    SelectYear(2);
    struct Case {
        JournalMonth asked;
        int index;
    };
    // In a September-to-August year, November 2024 is index 2 and August 2025 is index 11. August
    // 2024 is outside the year and {0, 0} is no month, so both fall back to index 0.
    for (const Case &c :
         {Case{{11, 2024}, 2}, Case{{8, 2025}, 11}, Case{{8, 2024}, 0}, Case{{0, 0}, 0}}) {
        app::St().JournalCode = QStringLiteral("DP");
        EnterMonth(QStringLiteral("DP"), c.asked.month, c.asked.year);
        entry::Fsmb w;
        w.Show(platform::Form::Modeless);
        EXPECT_FALSE(w.Command1->Enabled());
        // The preselection only appears after Show, which is why Command1 is still disabled at
        // this point.
        testsupport::WaitUntil([&w] { return w.Combo1->ListIndex() >= 0; });
        EXPECT_EQ(w.Combo1->ListIndex(), c.index);
        EXPECT_TRUE(w.Command1->Enabled());
        // The caption names the year that the fiscal year starts in.
        EXPECT_EQ(w.Caption(), QStringLiteral("Saisie des dépenses (Exercice 2024) :"));
    }
}

TEST_F(MonthChoosers, FsmbOkAndCancel)
{
    EnterMonth(QStringLiteral("RC"), 4, 2024);
    {
        entry::Fsmb w;
        w.Show(platform::Form::Modeless);
        // April is index 3 of the January year. Index 6 is July, so OK stores month 7 and keeps
        // HelpPage.
        testsupport::WaitUntil([&w] { return w.Combo1->ListIndex() == 3; });
        w.Combo1->SetListIndex(6);
        app::St().HelpPage = QStringLiteral("x.htm");
        testsupport::Press(w.Command1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(app::St().DialogResult);
        EXPECT_EQ(app::St().EntryMonth, 7);
        EXPECT_EQ(app::St().HelpPage, QStringLiteral("x.htm"));
    }
    // OK changed EntryMonth, so it is set back to April before the cancel case.
    EnterMonth(QStringLiteral("RC"), 4, 2024);
    entry::Fsmb w;
    w.Show(platform::Form::Modeless);
    testsupport::WaitUntil([&w] { return w.Combo1->ListIndex() == 3; });
    w.Combo1->SetListIndex(6);
    // Cancel leaves EntryMonth at 4 and clears HelpPage.
    testsupport::Press(w.Command2);
    EXPECT_FALSE(app::St().DialogResult);
    EXPECT_EQ(app::St().EntryMonth, 4);
    EXPECT_TRUE(app::St().HelpPage.isEmpty());
}

}   // namespace
