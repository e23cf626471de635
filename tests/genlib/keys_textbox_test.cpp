// The text box as the windows meet it: its events in the original's order, keys swallowed by a
// handler, the caret and selection, and the key codes of the original platform.
#include "keys_support.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QStringList>

using keystest::BoxWindow;
using platform::TextBox;

namespace {

class TextBoxEvents : public BoxWindow {
protected:
    void SetUp() override
    {
        BoxWindow::SetUp();
        QObject::connect(box, &TextBox::Click, [this] { log << "Click"; });
        QObject::connect(box, &TextBox::GotFocus, [this] { log << "GotFocus"; });
        QObject::connect(box, &TextBox::LostFocus, [this] { log << "LostFocus"; });
        QObject::connect(box, &TextBox::Change, [this] { log << "Change"; });
        QObject::connect(box, &TextBox::KeyDown, [this](short &code, short shift) {
            log << QStringLiteral("KeyDown %1 %2").arg(code).arg(shift);
            if (code == swallowDown)
                code = 0;
        });
        QObject::connect(box, &TextBox::KeyPress, [this](short &ascii) {
            log << QStringLiteral("KeyPress %1").arg(ascii);
            if (ascii == swallowPress)
                ascii = 0;
            else if (ascii == 'a')
                ascii = 'b';
        });
    }
    // Sends one key with the text it types, as a keyboard of any layout would.
    void sendKey(int key, const QString &text, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(box, &e);
    }
    QString events()
    {
        const QString all = log.join(", ");
        log.clear();
        return all;
    }

    QStringList log;
    short swallowDown = -1, swallowPress = -1;
};

}   // namespace

TEST_F(TextBoxEvents, FocusKeysAndChangeComeInTheOriginalOrder)
{
    box->SetFocus();
    EXPECT_EQ(events(), "GotFocus");
    QTest::keyClick(box, 'x');
    EXPECT_EQ(events(), "KeyDown 88 0, KeyPress 120, Change");
    sendKey(Qt::Key_X, "X", Qt::ShiftModifier);
    EXPECT_EQ(events(), "KeyDown 88 1, KeyPress 88, Change");
    // "&" and "(" are the codes of Up and Down in a KeyDown: they come as their own keys.
    QTest::keyClick(box, '&');
    QTest::keyClick(box, '(');
    EXPECT_EQ(events(), "KeyDown 55 0, KeyPress 38, Change, KeyDown 57 0, KeyPress 40, Change");
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(events(), "KeyDown 37 0, KeyDown 46 0, Change");
    EXPECT_EQ(box->Text(), "xX&");
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Backspace})
        QTest::keyClick(box, k);
    EXPECT_EQ(events(), "KeyDown 13 0, KeyPress 13, KeyDown 27 0, KeyPress 27, "
                        "KeyDown 8 0, KeyPress 8, Change");
    // Ctrl+V pastes nothing: the clipboard may hold what an earlier test copied there.
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_F2);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(events(), "KeyDown 113 0, KeyDown 17 2, KeyDown 86 2, KeyPress 22, "
                        "KeyDown 101 0, KeyPress 53, Change");
    other->SetFocus();
    EXPECT_EQ(events(), "LostFocus");
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(events(), "GotFocus, Click");
}

TEST_F(TextBoxEvents, AHandlerThatSetsTheKeyToZeroSwallowsIt)
{
    box->SetText("abc");
    box->SetFocus();
    box->SetSelStart(3);
    swallowPress = 'c';
    QTest::keyClick(box, 'c');
    EXPECT_EQ(box->Text(), "abc");
    QTest::keyClick(box, 'a');   // the handler puts another character in its place
    EXPECT_EQ(box->Text(), "abcb");
    swallowDown = 37;
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(box->SelStart(), 4);
    // KeyDown alone does not hold back a character: KeyPress decides.
    swallowDown = 68;
    QTest::keyClick(box, 'd');
    EXPECT_EQ(box->Text(), "abcbd");
    swallowPress = 13;
    events();
    QTest::keyClick(box, Qt::Key_Escape);
    swallowPress = 27;
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(events(), "KeyDown 27 0, KeyPress 27, KeyDown 27 0, KeyPress 27");
}

TEST_F(TextBoxEvents, CharactersComeAsCodesOfTheWindowsCodePage)
{
    struct Case {
        const char *utf8;
        short code;
    };
    const Case cases[] = {
        {"é", 233}, {"€", 128}, {"Œ", 140}, {"ÿ", 255}, {"Ł", 321}, {"😀", 32767},
    };
    box->SetFocus();
    for (const Case &c : cases) {
        events();
        swallowPress = c.code;
        sendKey(Qt::Key_unknown, QString::fromUtf8(c.utf8));
        EXPECT_EQ(events(), QStringLiteral("KeyDown 255 0, KeyPress %1").arg(c.code)) << c.utf8;
    }
    swallowPress = -1;
    sendKey(Qt::Key_Eacute, QString::fromUtf8("é"));
    EXPECT_EQ(box->Text(), QString::fromUtf8("é"));
    // A character that a handler puts in place of another is taken from the code page.
    QObject::connect(box, &TextBox::KeyPress, [](short &ascii) {
        if (ascii == 'e')
            ascii = 128;
    });
    QTest::keyClick(box, 'e');
    EXPECT_EQ(box->Text(), QString::fromUtf8("é€"));
}

TEST_F(TextBoxEvents, WindowSwitchesAreNoFocusChanges)
{
    box->SetFocus();
    events();
    for (auto reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason), in(QEvent::FocusIn, reason);
        QApplication::sendEvent(box, &out);
        QApplication::sendEvent(box, &in);
    }
    EXPECT_EQ(events(), "");
}

TEST(TextBox, SelStartAndSelLengthKeepTheirMeaning)
{
    TextBox box;
    box.setText("12345");
    box.SetText("12345");
    EXPECT_EQ(box.SelStart(), 0);   // a new text puts the caret in front
    box.SetSelStart(2);
    box.SetSelLength(2);
    EXPECT_EQ(box.selectedText(), "34");
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelLength(), 2);
    box.SetSelStart(1);   // moving the caret drops the selection
    EXPECT_EQ(box.SelLength(), 0);
    box.SetSelLength(9);
    EXPECT_EQ(box.selectedText(), "2345");
    box.SetSelStart(9);
    EXPECT_EQ(box.SelStart(), 5);
    box.SetSelStart(-1);
    EXPECT_EQ(box.SelStart(), 0);
    box.SetMaxLength(0);
    EXPECT_EQ(box.MaxLength(), 0);
    box.resize(100, 24);
    EXPECT_EQ(box.Height(), 360);
}

TEST(TextBox, KeyCodes)
{
    using K = TextBox;
    EXPECT_EQ(K::KeyCodeOf(Qt::Key_PageUp, {}), 33);
    EXPECT_EQ(K::KeyCodeOf(Qt::Key_End, {}), 35);
    EXPECT_EQ(K::KeyCodeOf(Qt::Key_Insert, {}), 45);
    EXPECT_EQ(K::KeyCodeOf(Qt::Key_Enter, Qt::KeypadModifier), 13);
    EXPECT_EQ(K::KeyCodeOf(Qt::Key_Period, Qt::KeypadModifier), 110);
    EXPECT_EQ(K::KeyCodeOf(Qt::Key_F12, {}), 123);
    EXPECT_EQ(K::KeyCodeOf(Qt::Key_Minus, {}), 189);
    EXPECT_EQ(K::ShiftOf(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(K::KeyAsciiOf(Qt::Key_A, Qt::AltModifier, "a"), 0);
    EXPECT_EQ(K::KeyAsciiOf(Qt::Key_Z, Qt::ControlModifier, ""), 26);
    EXPECT_EQ(K::KeyAsciiOf(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, "€"), 128);
    EXPECT_EQ(K::KeyAsciiOf(Qt::Key_Delete, {}, "\x7f"), 0);
}
