// The entry windows show their texts whole in the program's font (month choosers, month list,
// voucher entry new, draft and validated, both validations) with pieces on the chart's long
// account labels, the longest line labels and payment method and large amounts, and keep their
// size while in use.
#include "piece_fixture.h"

#include "entry/month_chooser_window.h"
#include "entry/month_list_window.h"
#include "entry/piece_rules.h"
#include "entry/validation_window.h"
#include "entry/voucher_entry_window.h"
#include "support/text_fit.h"
#include "support/ui_driver.h"

#include <QTest>

namespace {

class TextFit : public piecetest::PieceFixture {
protected:
    // Shows the entry window until its first timer tick has filled it, in the same frame.
    static void OpenEntry(entry::Secr &w)
    {
        w.Show(platform::Form::Modeless);
        const QRect frame = w.geometry();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.WindowReady; }));
        EXPECT_EQ(w.geometry(), frame);
    }

    // Shows a window that needs nothing before it opens, checks its texts, and hides it.
    template <class W>
    static void ExpectShownWhole()
    {
        W w;
        w.Show(platform::Form::Modeless);
        testsupport::ExpectTextsWhole(&w);
        w.Hide();
    }
};

TEST_F(TextFit, EntryWindowsShowTheirTextsWhole)
{
    // Labels of the field's 30 characters among the widest in the font, with the longest payment
    // method ("Effet de Commerce").
    const char *label = "HONORAIRES DUPONT-LAMBERT JEAN";
    AddStoredPiece("DP", 9,
                   {{1, "618500", "D", 98765432, false, label, 7},
                    {2, "606100", "D", 1234567, false, label, 7},
                    {3, "512100", "C", 99999999, false, label, 7}});
    AddStoredPiece("DP", 10,
                   {{1, "618500", "D", 5000, true, label}, {2, "512100", "C", 5000, true, label}});
    auto &s = app::St();

    ExpectShownWhole<entry::Fsm>();
    ExpectShownWhole<entry::Fsmb>();

    {
        entry::Fsais list;
        list.Show(platform::Form::Modeless);
        testsupport::WaitUntil([&list] { return list.GridReady; });
        testsupport::ExpectTextsWholeOnEveryRow(&list, *list.Mg);
    }

    s.AddMode = true;
    {
        entry::Secr w;
        OpenEntry(w);
        testsupport::ExpectTextsWhole(&w);
        // The balance of a piece being typed, at its widest.
        w.Label9->SetCaption(entry::WidestBalanceCaption());
        testsupport::ExpectTextsWhole(&w);
    }
    s.AddMode = false;
    for (int pinum : {9, 10}) {
        SCOPED_TRACE(pinum == 9 ? "draft piece" : "validated piece");
        SeekLine("DP", pinum, 1);
        entry::Secr w;
        OpenEntry(w);
        testsupport::ExpectTextsWhole(&w);
    }

    ExpectShownWhole<entry::Farrete>();
    ExpectShownWhole<entry::Farreteg>();
}

}   // namespace
