/*
 * Wraps QLineEdit so that keystrokes, input-method commits, focus changes and mouse releases
 * become the form events declared in the header. The static helpers at the top turn keys into
 * virtual-key codes and characters into code page codes. Handlers get the code by reference, and
 * the box checks what they left before letting QLineEdit act. Any handler may delete the box or
 * move the focus, so each emit is followed by a QPointer check. maxLength_ is enforced here rather
 * than by QLineEdit, and only on user input.
 */
#include "platform/forms/textbox.h"

#include "platform/forms/control.h"
#include "platform/system/codepage.h"
#include "platform/system/twips.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Nonzero, so an unknown key still reaches QLineEdit unless a KeyDown handler sets it to 0.
constexpr short NoVirtualKey = 0xFF;

// Virtual-key codes of the keys that have one whatever the keyboard layout.
short fixedKeyCode(int key, bool keypad)
{
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 42;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        break;
    }
    // Keypad digits take their own codes: keypad 5 gives 96 + 5 = 101. The keypad's comma and
    // period share 110.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return short(96 + key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    // Qt's codes for digits and capital letters equal the virtual-key codes ('0' is 48, 'A' is
    // 65), so they pass unchanged. F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return short(key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return short(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return short(112 + key - Qt::Key_F1);
    // 0 means "not a fixed key", and KeyCodeOf then tries the layout table.
    return 0;
}

// The other printable keys, placed as on a US keyboard.
short layoutKeyCode(int key)
{
    // A shifted symbol shares the code of its unshifted key: '!' gives 49, the code of the 1 key.
    // The keypad '*' is caught earlier as 106, so only the main '*' gets 56 here.
    static const struct {
        int key;
        short code;
    } table[] = {
        {Qt::Key_ParenRight, 48},   {Qt::Key_Exclam, 49},        {Qt::Key_At, 50},
        {Qt::Key_NumberSign, 51},   {Qt::Key_Dollar, 52},        {Qt::Key_Percent, 53},
        {Qt::Key_AsciiCircum, 54},  {Qt::Key_Ampersand, 55},     {Qt::Key_Asterisk, 56},
        {Qt::Key_ParenLeft, 57},    {Qt::Key_Semicolon, 186},    {Qt::Key_Colon, 186},
        {Qt::Key_Equal, 187},       {Qt::Key_Plus, 187},         {Qt::Key_Comma, 188},
        {Qt::Key_Less, 188},        {Qt::Key_Minus, 189},        {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190},      {Qt::Key_Greater, 190},      {Qt::Key_Slash, 191},
        {Qt::Key_Question, 191},    {Qt::Key_QuoteLeft, 192},    {Qt::Key_AsciiTilde, 192},
        {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},    {Qt::Key_Backslash, 220},
        {Qt::Key_Bar, 220},         {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
        {Qt::Key_Apostrophe, 222},  {Qt::Key_QuoteDbl, 222},
    };
    for (const auto &entry : table) {
        if (entry.key == key)
            return entry.code;
    }
    return NoVirtualKey;
}

// KeyPress code of one typed character: its code page code, else a code above 255.
short codeOfCharacter(char32_t c)
{
    // Control characters and DEL give 0, which means no KeyPress for them.
    if (c < 32 || c == 127)
        return 0;
    const int code = AnsiCode(c);
    if (code >= 0)
        return short(code);
    // The cap keeps the value within a short; U+1F600, for example, comes out as 32767.
    return short(std::min<char32_t>(c, 32767));
}

// Focus lost or regained for these reasons only parks it: the window was deactivated or a popup
// opened.
bool parksFocus(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}   // namespace

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    // textChanged fires for program texts as well as user edits, so Change is raised for both.
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
    // What the user pastes or drops is cut to the limit; the program's own texts are not.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited fires only for user edits, so text the program sets is never cut. The caret
        // is kept, but no further than the new end.
        if (maxLength_ > 0 && text.size() > maxLength_) {
            const int caret = std::min(cursorPosition(), maxLength_);
            setText(text.left(maxLength_));
            setCursorPosition(caret);
        }
    });
}

bool TextBox::roomFor(int characters) const
{
    // Counts the selection as freed, since typing replaces it. For example, with a limit of 5, the
    // text "abcde" and "cd" selected, 5 - 2 + 1 = 4 leaves room.
    return maxLength_ <= 0 || text().size() - selectedText().size() + characters <= maxLength_;
}

void TextBox::SetText(const QString &text)
{
    setText(text);
    setCursorPosition(0);
}

int TextBox::SelStart() const
{
    // With a selection, the start is its first character wherever the caret sits.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextBox::SetSelStart(int start)
{
    start = std::clamp(start, 0, int(text().size()));
    deselect();
    setCursorPosition(start);
}

int TextBox::SelLength() const
{
    return hasSelectedText() ? selectionLength() : 0;
}

void TextBox::SetSelLength(int length)
{
    const int start = SelStart();
    // Clamps to what lies after the start: with "hello", start 3 and length 10, only "lo" is
    // selected.
    length = std::clamp(length, 0, int(text().size()) - start);
    if (length > 0) {
        setSelection(start, length);
    } else {
        deselect();
        setCursorPosition(start);
    }
}

int TextBox::MaxLength() const
{
    return maxLength_;
}

void TextBox::SetMaxLength(int length)
{
    // A negative limit becomes 0, which means no limit.
    maxLength_ = std::max(length, 0);
}

bool TextBox::Visible() const
{
    return ControlVisible(*this);
}

int TextBox::Height() const
{
    return PixelsToTwips(height());
}

void TextBox::SetKeyboardOnly(bool on)
{
    keyboardOnly_ = on;
    setContextMenuPolicy(on ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    setAcceptDrops(!on);
    // Turning the mode off restores menu and drops, but does not turn dragging back on.
    if (on)
        setDragEnabled(false);
}

short TextBox::KeyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // fixedKeyCode returns 0 for a key it does not know, which sends the lookup on to the layout
    // table.
    if (const short code = fixedKeyCode(qtKey, modifiers & Qt::KeypadModifier))
        return code;
    return layoutKeyCode(qtKey);
}

short TextBox::ShiftOf(Qt::KeyboardModifiers modifiers)
{
    // Flags are added: Shift+Alt gives 1 + 4 = 5.
    return short((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
                 | (modifiers & Qt::AltModifier ? 4 : 0));
}

short TextBox::KeyAsciiOf(int qtKey, Qt::KeyboardModifiers modifiers, const QString &text)
{
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // Ctrl+Alt falls through to the typed text, since some layouts type characters with it.
    if (alt && !ctrl)
        return 0;   // a menu key: no character
    if (ctrl && !alt)
        return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z ? short(qtKey - Qt::Key_A + 1) : 0;
    const auto chars = text.toUcs4();
    return chars.isEmpty() ? 0 : codeOfCharacter(chars.first());
}

void TextBox::keyPressEvent(QKeyEvent *e)
{
    QPointer<TextBox> alive(this);
    // Local and passed by reference: a KeyDown handler that sets it to 0 swallows a key that gives
    // no character.
    short keyCode = KeyCodeOf(e->key(), e->modifiers());
    emit KeyDown(keyCode, ShiftOf(e->modifiers()));
    if (!alive)
        return;
    const short typed = KeyAsciiOf(e->key(), e->modifiers(), e->text());
    if (typed == 0) {
        // No character: KeyDown alone decides.
        if (keyCode == 0)
            e->accept();
        else
            QLineEdit::keyPressEvent(e);
        return;
    }
    // A character: the box types it unless KeyPress swallowed it, whatever KeyDown did.
    short keyAscii = typed;
    // The text is captured only for Escape, to see afterwards whether a handler restored it.
    const QString before = typed == 27 ? text() : QString();
    emit KeyPress(keyAscii);
    if (!alive)
        return;
    if (keyAscii == typed) {
        // Only printable codes are refused when the box is full; Backspace (8) still works.
        if (keyAscii >= 32 && !roomFor(1))
            e->accept();   // the box is full: the character is not typed
        else
            QLineEdit::keyPressEvent(e);
    } else {
        // A handler that put 0 in place makes typeCode do nothing, so the key is simply swallowed.
        typeCode(keyAscii);
        e->accept();
        // An Enter that moved the focus nowhere goes on to the window (its default button), and
        // so does an Escape that had no text to restore (the window's close command).
        if (keyAscii == 0 && hasFocus() && (typed == 13 || (typed == 27 && text() == before)))
            e->ignore();
    }
}

void TextBox::typeCode(short code)
{
    // Backspace is handled apart because its code is below 32, which the next test refuses.
    if (code == 8) {
        backspace();
        return;
    }
    if (code < 32 || isReadOnly() || !roomFor(1))
        return;
    // Codes up to 255 go through the code page. Higher codes are taken as Unicode values. A null
    // character from AnsiChar means nothing is inserted.
    const QChar c = code <= 255 ? AnsiChar(code) : QChar(code);
    if (!c.isNull())
        insert(QString(c));
}

void TextBox::inputMethodEvent(QInputMethodEvent *e)
{
    const QString committed = e->commitString();
    if (committed.isEmpty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    // The composing part is shown as usual; each committed character is a key press.
    QInputMethodEvent composing(e->preeditString(), e->attributes());
    QLineEdit::inputMethodEvent(&composing);
    QPointer<TextBox> alive(this);
    for (char32_t c : committed.toUcs4()) {
        const short typed = codeOfCharacter(c);
        if (typed == 0)
            continue;
        short keyAscii = typed;
        emit KeyPress(keyAscii);
        if (!alive)
            return;
        if (keyAscii == typed && !isReadOnly() && roomFor(1))
            insert(QString::fromUcs4(&c, 1));
        else if (keyAscii != 0)
            typeCode(keyAscii);
    }
    e->accept();
}

void TextBox::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // Coming back to a window that was left (another window, a message box, a menu) is no new
    // focus for the box.
    const bool parked = focusParked_ && parksFocus(e->reason());
    focusParked_ = false;
    if (parked)
        return;
    QPointer<TextBox> alive(this);
    emit GotFocus();
    // A GotFocus handler may delete the box or move the focus elsewhere; selecting would then be
    // wrong.
    if (!alive || !hasFocus())
        return;
    // After a mouse entry the press still places the caret, so selecting now would be undone;
    // mouseReleaseEvent does it instead.
    if (e->reason() == Qt::MouseFocusReason)
        enteredByMouse_ = true;
    else if (ShowsPlaceholder())
        selectAll();
}

void TextBox::focusOutEvent(QFocusEvent *e)
{
    // Cleared first, so a release that comes after the focus has left does not select.
    enteredByMouse_ = false;
    QLineEdit::focusOutEvent(e);
    if (parksFocus(e->reason())) {
        focusParked_ = true;
        return;
    }
    emit LostFocus();
}

void TextBox::mouseReleaseEvent(QMouseEvent *e)
{
    // Reads and clears the flag in one step, so only the first release after entering selects the
    // placeholder.
    const bool entered = std::exchange(enteredByMouse_, false);
    if (keyboardOnly_ && e->button() == Qt::MiddleButton) {
        e->accept();   // no paste of the mouse selection
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    // Selecting before emitting Click lets the Click handler see the placeholder already selected.
    if (entered && ShowsPlaceholder())
        selectAll();
    emit Click();
}

}   // namespace platform
