// The keystroke engine driven through a real box with the keyboard's events.
#include "keys_support.h"

#include <QRandomGenerator>
#include <QRegularExpression>

using keystest::BoxWindow;

namespace {
// An empty fixture that gives these tests their own suite name over the shared three-box window.
class Engine : public BoxWindow {};
}   // namespace

TEST_F(Engine, AmountBoxFillsIntegerPartThenDecimals)
{
    // Length 9 with 3 for decimals leaves an integer room of 9 - 3 = 6 digits, a point and two
    // decimals: 123456.78 is exactly 9 characters.
    edit("N", 9, 3);
    type("1");
    EXPECT_EQ(shown(), "1|");
    type("23456");
    EXPECT_EQ(shown(), "123456|");
    // The integer part already holds its 6 digits, so this digit starts the decimals instead of
    // being refused.
    type("7");   // the point comes by itself
    EXPECT_EQ(shown(), "123456.7|");
    type("8");
    EXPECT_EQ(shown(), "123456.78|");
    EXPECT_EQ(sounds.take(), 0);
    // The two decimals are full, so the key is refused with one beep.
    type("9");
    EXPECT_EQ(shown(), "123456.78|");
    EXPECT_EQ(sounds.take(), 1);
}

TEST_F(Engine, AmountBoxKeepsTwoDecimals)
{
    edit("N", 9, 3);
    type("12.56");
    EXPECT_EQ(shown(), "12.56|");
    type("7");
    EXPECT_EQ(shown(), "12.56|");
    EXPECT_EQ(sounds.take(), 1);
    type("a");   // refused by the filter and by the engine
    EXPECT_EQ(sounds.take(), 2);
}

TEST_F(Engine, TypingOverTheWholeText)
{
    struct Case {
        const char *before;
        const char *keys;
        const char *after;
    };
    // On the focus the whole text is selected, so the first key replaces it. A lone 0 leaves the
    // box empty, because no leading zero is kept, and a lone + leaves it empty as well.
    const Case cases[] = {
        {"12.50", "0", "|"},    {"12.50", ".", "0.|"}, {"12.50", "7", "7|"},
        {"12.50", "-5", "-5|"}, {"12.50", "+", "|"},
    };
    for (const Case &c : cases) {
        // Each case calls SetUp and TearDown itself to get a fresh window and a cleared module
        // state. The fixture's own calls still run around the whole test.
        SetUp();
        edit("N", 9, 3, c.before);
        EXPECT_EQ(shown(), QStringLiteral("[%1]").arg(c.before));
        type(c.keys);
        EXPECT_EQ(shown(), c.after) << c.before << " + " << c.keys;
        TearDown();
    }
}

TEST_F(Engine, NumbersAreNormalised)
{
    // On the focus: no "+", a zero before a leading point.
    struct Case {
        const char *before;
        const char *focused;
    };
    for (const Case &c :
         {Case{".5", "0.5"}, Case{"-.5", "-0.5"}, Case{"+12", "12"}, Case{"-12", "-12"}}) {
        SetUp();
        edit("N", 9, 3, c.before);
        EXPECT_EQ(box->Text(), c.focused) << c.before;
        TearDown();
    }
    // After any key: no leading zeros, but the one before the point.
    for (Case c : {Case{"007.5", "7.5"}, Case{"0", ""}, Case{"0.5", "0.5"}, Case{"-007", "-7"}}) {
        SetUp();
        edit("N", 9, 3, c.before);
        press(Qt::Key_Home);
        EXPECT_EQ(box->Text(), c.focused) << c.before;
        TearDown();
    }
}

TEST_F(Engine, SignKeysWorkFromTheFront)
{
    // The sign goes to the front wherever the caret is, and it is left selected. A plus removes it
    // and selects the first digit.
    edit("N", 9, 3, "12.5");
    press(Qt::Key_End);
    type("-");
    EXPECT_EQ(shown(), "[-]12.5");
    type("+");
    EXPECT_EQ(shown(), "[1]2.5");
    type("--");
    EXPECT_EQ(shown(), "[-]12.5");
    EXPECT_EQ(sounds.take(), 0);
}

TEST_F(Engine, TheSignNeverOverflowsTheBox)
{
    // Both texts fill the 6-digit integer room. The sign counts toward that room, as the
    // well-formedness check at the end of this file counts it, so even the 6-character text
    // refuses it.
    for (const char *full : {"123456.78", "123456"}) {
        SetUp();
        edit("N", 9, 3, full);
        press(Qt::Key_Home);
        type("-");
        EXPECT_EQ(box->Text(), full);
        EXPECT_EQ(sounds.take(), 1) << full;
        TearDown();
    }
}

TEST_F(Engine, OverwriteStepsOverThePoint)
{
    // The box starts in overwrite mode, so each caret position shows as a one-character selection.
    edit("N", 9, 3, "12.50");
    press(Qt::Key_Home);
    EXPECT_EQ(shown(), "[1]2.50");
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(shown(), "12.[5]0");
    press(Qt::Key_Left);
    EXPECT_EQ(shown(), "1[2].50");
    type("9");
    EXPECT_EQ(shown(), "19[.]50");
    // A digit typed over the point drops the decimals while the integer part has room...
    type("3");
    EXPECT_EQ(shown(), "193|");
    // ...and only steps over it when it has none.
    SetUp();
    // Length 6 with 3 leaves an integer room of 3, which 123 already fills.
    edit("N", 6, 3, "123.45");
    // Selects the point itself, at index 3.
    box->SetSelStart(3);
    box->SetSelLength(1);
    type("9");
    EXPECT_EQ(shown(), "123.[4]5");
}

TEST_F(Engine, InsertMode)
{
    // Home and two Right keys put the caret after 12. Insert then switches the shared module flag,
    // and the selection collapses to a caret.
    edit("N", 9, 3, "1234");
    press(Qt::Key_Home);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Insert);
    EXPECT_EQ(shown(), "12|34");
    EXPECT_TRUE(genlib::moduleState().InsertMode);
    type("5");
    EXPECT_EQ(shown(), "125|34");
    type(".");   // the point drops what follows the caret
    EXPECT_EQ(shown(), "125.|");
    press(Qt::Key_Insert);
    EXPECT_FALSE(genlib::moduleState().InsertMode);
    // Free text in insert mode: the length limit applies.
    SetUp();
    // Upper-case free text of length 5: x fits as the fifth character, and y would make six.
    edit("M", 5, 0, "ABCD");
    press(Qt::Key_Home);
    press(Qt::Key_Insert);
    type("x");
    EXPECT_EQ(shown(), "X|ABCD");
    type("y");
    EXPECT_EQ(shown(), "X|ABCD");
    EXPECT_EQ(sounds.take(), 1);
    // A box of one character stays in overwrite.
    SetUp();
    // With a maximum length of one, Insert does not switch the mode on.
    edit("m", 1, 0, "a");
    press(Qt::Key_Insert);
    EXPECT_FALSE(genlib::moduleState().InsertMode);
}

TEST_F(Engine, UpperCaseBox)
{
    edit("M", 5, 0);
    type("ab");
    // Sent as a raw event so that it carries the accented text, which a plain keyClick on a
    // character cannot.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
    QApplication::sendEvent(focused(), &e);
    type("cde");
    // a, b, É, c and d fill the 5 places, so the e is refused with a beep.
    EXPECT_EQ(box->Text(), QString::fromUtf8("ABÉCD"));
    EXPECT_EQ(sounds.take(), 1);
    press(Qt::Key_Home);
    type("z");
    EXPECT_EQ(shown(), QString::fromUtf8("Z[B]ÉCD"));
}

TEST_F(Engine, TooLongTextAllowsOverwritingAndDeleting)
{
    // The given text is already longer than the limit of 5. Adding at the end is refused, but
    // overwriting and deleting still work.
    edit("m", 5, 0, "abcdefgh");
    press(Qt::Key_End);
    type("x");
    EXPECT_EQ(box->Text(), "abcdefgh");
    press(Qt::Key_Home);
    type("x");
    press(Qt::Key_Delete);
    EXPECT_EQ(shown(), "x[c]defgh");
}

TEST_F(Engine, DeleteAndBackspace)
{
    edit("N", 9, 3, "12.50");
    press(Qt::Key_End);
    press(Qt::Key_Backspace);
    EXPECT_EQ(shown(), "12.5|");
    press(Qt::Key_Home);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    press(Qt::Key_Delete);
    EXPECT_EQ(shown(), "1[.]5");
    press(Qt::Key_Delete);   // the point takes its decimals with it
    EXPECT_EQ(shown(), "1|");
    press(Qt::Key_Home);
    press(Qt::Key_Backspace);
    // Backspace with the caret in front deletes nothing. It selects the first character, and there
    // is no beep.
    EXPECT_EQ(shown(), "[1]");
    EXPECT_EQ(sounds.take(), 0);
    // Without decimals nothing is normalised.
    SetUp();
    // Length 3 with no decimals.
    edit("N", 3, 0, "50");
    type(".");
    EXPECT_EQ(box->Text(), ".");
    SetUp();
    edit("N", 3, 0, "50");
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    EXPECT_EQ(shown(), "[0]");
}

TEST_F(Engine, DateBox)
{
    // The fixture fixes today at 5 March 2012, which is the date filled in here.
    edit("D", 10, 0);
    // An incomplete date becomes today's at the key's KeyDown; its KeyPress then types.
    type("2");
    EXPECT_EQ(shown(), "2[5]/03/2012");
    EXPECT_EQ(sounds.take(), 1);
    SetUp();
    edit("D", 10, 0, "05/03/2012");
    // The first day digit may not exceed 3, so 4 is refused.
    type("4");
    EXPECT_EQ(shown(), "[0]5/03/2012");
    EXPECT_EQ(sounds.take(), 2);
    type("1");
    EXPECT_EQ(shown(), "1[5]/03/2012");
    type("2");
    EXPECT_EQ(shown(), "12/[0]3/2012");
    // The first month digit may not exceed 1, so this 2 is refused.
    type("2");
    EXPECT_EQ(sounds.take(), 2);
    type("19");   // digits are checked one place at a time, not as a date
    EXPECT_EQ(shown(), "12/19/[2]012");
    // The first year digit is limited too, and 3 is refused there.
    type("3");
    EXPECT_EQ(sounds.take(), 2);
    type("1");
    EXPECT_EQ(shown(), "12/19/1[0]12");
    press(Qt::Key_End);
    EXPECT_EQ(shown(), "12/19/101[2]");
    // At the last place Delete, Insert and Right do nothing, and a date box never enters insert
    // mode.
    for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Right})
        press(k);
    EXPECT_EQ(shown(), "12/19/101[2]");
    EXPECT_FALSE(genlib::moduleState().InsertMode);
    EXPECT_EQ(sounds.take(), 0);
    press(Qt::Key_Backspace);
    EXPECT_EQ(shown(), "12/19/101[2]");
    EXPECT_EQ(sounds.take(), 1);
    // From index 9 the caret goes to 8, 7 and 6, then jumps to 4 over the / at index 5.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Left);
    EXPECT_EQ(shown(), "12/1[9]/1012");   // the caret steps over the "/"
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(shown(), "1[2]/19/1012");
}

TEST_F(Engine, DateKeyPressAloneIsNotAppliedWhereTheCaretCannotBe)
{
    edit("D", 10, 0, "1/1");
    QVariant none;
    QString format = "D", meth = "KP";
    short key = '1', llx = 10, ddx = 0;
    // Calls the key-press handler directly with method KP, without a KeyDown first. The incomplete
    // text 1/1 is still replaced by today's date, and the key is refused with a beep.
    lib.gestext(*box, none, none, format, meth, key, llx, ddx);
    EXPECT_EQ(shown(), "[0]5/03/2012");
    EXPECT_EQ(sounds.take(), 1);

    box->SetText("05/03/2012");
    // The caret is placed past the last digit, at index 10.
    box->SetSelStart(10);
    key = '5';
    EXPECT_EQ(lib.gestext(*box, none, none, format, meth, key, llx, ddx).toInt(), 0);
    EXPECT_EQ(shown(), "05/03/201[2]");
    EXPECT_EQ(sounds.take(), 1);
    EXPECT_EQ(llx, 13);   // the date format's limits are written back
    EXPECT_EQ(ddx, 3);
    // A refused key is set to 0 through its reference, so the caller's box does not type it.
    EXPECT_EQ(key, 0);
    // Index 2 holds a /, so the key is refused and the caret goes on to the month's first digit.
    box->SetSelStart(2);
    key = '5';
    lib.gestext(*box, none, none, format, meth, key, llx, ddx);
    EXPECT_EQ(shown(), "05/[0]3/2012");
    EXPECT_EQ(sounds.take(), 1);
}

TEST_F(Engine, HoursBox)
{
    // On the focus a leading h gets a 0 before it.
    edit("H", 5, 0, "h30");
    EXPECT_EQ(box->Text(), "0h30");
    SetUp();
    edit("H", 5, 0);
    // The point is read as the h separator, as the key filter maps it.
    type("12.");
    EXPECT_EQ(shown(), "12h|");
    // A first minute digit above 5 is dropped here without a beep.
    type("6");
    EXPECT_EQ(shown(), "12h|");
    EXPECT_EQ(sounds.take(), 0);
    type("45");
    EXPECT_EQ(shown(), "12h45|");
}

TEST_F(Engine, ClickSelectsOneCharacterOrKeepsADragSelection)
{
    // A click with no selection selects the character after the caret and beeps. A selection made
    // by dragging is kept, with no beep.
    edit("N", 9, 3, "12.50");
    box->SetSelStart(1);
    emit box->Click();
    EXPECT_EQ(shown(), "1[2].50");
    EXPECT_EQ(sounds.take(), 1);
    box->SetSelStart(0);
    box->SetSelLength(3);
    emit box->Click();
    EXPECT_EQ(shown(), "[12.]50");
    EXPECT_EQ(sounds.take(), 0);
}

TEST_F(Engine, EscapeRestoresTheTextOfTheFocus)
{
    // The focus turned .5 into 0.5, so Escape restores 0.5, selects its first character and beeps,
    // and the window stays open.
    edit("N", 9, 3, ".5");
    type("3");
    EXPECT_EQ(box->Text(), "3");
    press(Qt::Key_Escape);
    EXPECT_EQ(shown(), "[0].5");
    EXPECT_EQ(sounds.take(), 1);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Engine, EnterAndArrowsMoveTheFocus)
{
    edit("N", 9, 3, "12.5");
    next->SetText("x");
    // Return, Down and PageDown move to the next box, while Up and PageUp move to the previous
    // one.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), next);
    box->SetFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), next);
    box->SetFocus();
    press(Qt::Key_PageDown);
    EXPECT_EQ(focused(), next);
    box->SetFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), prev);
    box->SetFocus();
    press(Qt::Key_PageUp);
    EXPECT_EQ(focused(), prev);
    // A hidden or disabled neighbour keeps the focus in the box, which is left as it was.
    box->SetFocus();
    next->SetVisible(false);
    press(Qt::Key_Return);
    next->SetVisible(true);
    prev->SetEnabled(false);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), box);
    EXPECT_EQ(shown(), "[12.5]");
    EXPECT_EQ(sounds.take(), 0);
}

TEST_F(Engine, ANeighbourThatIsNoControlIsAnError)
{
    edit("m", 10, 0, "abc");
    QObject notAControl;
    // The next neighbour is given as an object that is no text box. The throw happens when Enter
    // tries to move to it.
    QVariant objp, objs = QVariant::fromValue<QObject *>(&notAControl);
    QString format = "m", meth = "KP";
    short key = 13, llx = 10, ddx = 0;
    EXPECT_THROW(lib.gestext(*box, objp, objs, format, meth, key, llx, ddx), std::invalid_argument);
}

TEST_F(Engine, TallBoxKeepsEnterAndArrows)
{
    edit("m", 50, 0, "abc");
    // The threshold lies between 495 and 600 twips, at 15 twips per pixel. A taller box keeps
    // Enter and the arrows for itself.
    box->setFixedHeight(40);   // 600 twips
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), box);
    box->setFixedHeight(33);   // 495 twips
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), next);
}

TEST_F(Engine, TwoLibraryObjectsShareTheInsertFlag)
{
    // A second gen object wires the next box. The insert flag lives in the shared module state,
    // not in either object.
    genlib::gen second;
    genlib::EditBox(*next, second, "m", box, nullptr, 10, 0);
    edit("m", 10, 0, "abc");
    press(Qt::Key_Insert);
    // The other object's box sees insert mode: nothing selected after a key.
    next->SetText("xyz");
    QVariant none;
    QString format = "m", meth = "KP";
    short key = 'q', llx = 10, ddx = 0;
    second.gestext(*next, none, none, format, meth, key, llx, ddx);
    EXPECT_EQ(next->Text(), "qxyz");
    EXPECT_EQ(next->SelLength(), 0);
    // Until a box gets the focus.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), next);
    EXPECT_FALSE(genlib::moduleState().InsertMode);
}

// Whatever the keys, a box never holds more than its length, and a number or an hours box never
// a malformed one nor an integer part past its room.
TEST_F(Engine, BoxesStayWellFormedUnderAnyKeys)
{
    struct Case {
        const char *format;
        short llx;
        short ddx;
        const char *pattern;
    };
    const Case cases[] = {
        {"N", 9, 3, "^-?((0|[1-9][0-9]*)(\\.[0-9]{0,2})?)?$"},
        {"N", 10, 3, "^-?((0|[1-9][0-9]*)(\\.[0-9]{0,2})?)?$"},
        {"H", 5, 0, "^-?((0|[1-9][0-9]*)(h([0-5][0-9]?)?)?)?$"},
        {"N", 3, 0, "^[-0-9.+]*$"},
        {"M", 5, 0, "^[^a-z]*$"},
        {"m", 4, 0, ""},
        {"n", 5, 0, "^[ -9]*$"},
    };
    const char printable[] = "0123456789.-+ahH";
    const Qt::Key moves[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,   Qt::Key_Right,
                             Qt::Key_Home,      Qt::Key_End,    Qt::Key_Insert, Qt::Key_Escape};
    for (const Case &c : cases) {
        SetUp();
        const QRegularExpression valid(QString::fromLatin1(c.pattern));
        // The integer room is the length minus the decimals for numbers, 2 for hours, and the
        // whole length otherwise. For example N 10 3 gives 7.
        const int room = c.ddx > 0 ? c.llx - c.ddx : c.format == QLatin1String("H") ? 2 : c.llx;
        // A fixed seed makes every run press the same 3000 keys, so a failure can be reproduced.
        QRandomGenerator random(20120305);
        edit(c.format, c.llx, c.ddx, "");
        for (int step = 0; step < 3000; ++step) {
            // The state before the key, with the mode, goes into the failure message.
            const QString before = shown() + (genlib::moduleState().InsertMode ? " ins" : " ovr");
            // About one step in three presses a moving or editing key. The others type a character
            // from the set, whose size minus one leaves out the string's closing zero.
            if (random.bounded(3) == 0)
                press(moves[random.bounded(int(std::size(moves)))]);
            else
                QTest::keyClick(focused(), printable[random.bounded(int(sizeof printable) - 1)]);
            const QString t = box->Text();
            // The integer part ends at the first point or h, and it includes any sign.
            const auto integer = t.indexOf(QRegularExpression("[.h]"));
            ASSERT_LE(t.size(), c.llx) << c.format << ": " << qPrintable(before);
            // The empty pattern for the m case matches any text, so only the length is checked
            // there.
            ASSERT_TRUE(valid.match(t).hasMatch())
                << c.format << ": " << qPrintable(t) << " after " << qPrintable(before);
            ASSERT_LE(integer < 0 ? t.size() : integer, room)
                << c.format << ": " << qPrintable(t) << " after " << qPrintable(before);
        }
        TearDown();
    }
}
