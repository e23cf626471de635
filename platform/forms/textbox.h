// TextBox: the one-line entry box of every window. Besides being a QLineEdit it raises the events
// the windows were written against, in the same order: Click, GotFocus, LostFocus,
// KeyDown(KeyCode, Shift), KeyPress(KeyAscii) and Change. One key of the keyboard raises KeyDown
// then, when it gives a character, KeyPress. A handler that sets the key to 0 swallows it: the
// box then does nothing with it. An Enter swallowed while the focus stays in the box goes on to
// the window, which presses its default button if it has one; so does an Escape swallowed with
// the text left as it was (the window then does what its close box does).
//
// KeyDown codes are the virtual-key codes of the original platform (Enter 13, Escape 27, Page Up
// 33, Page Down 34, End 35, Home 36, Left 37, Up 38, Right 39, Down 40, Insert 45, Delete 46, digits
// 48..57, letters 65..90, F1.. 112..); Shift is 1 for Shift, 2 for Ctrl, 4 for Alt, added.
// KeyPress codes are characters of the 8-bit Windows code page (Backspace 8, Enter 13, Escape 27,
// Ctrl+letter 1..26); a character that code page lacks comes as a code above 255 (its Unicode
// value, at most 32767), which the key filters refuse.
//
// Events are Qt signals taking the key by reference: connect them directly (never queued).
#pragma once

#include <QLineEdit>
#include <QStringList>

namespace platform {

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    // Setting the text puts the caret before the first character, nothing selected.
    QString Text() const { return text(); }
    void SetText(const QString &text);
    // Caret (characters before it) and count of selected characters after it. Setting SelStart
    // leaves nothing selected; setting SelLength selects from SelStart. Both are clamped to the
    // text.
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    // Most characters the keyboard may type; 0: no limit. Texts the program sets are not cut.
    int MaxLength() const;
    void SetMaxLength(int length);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    // Not hidden by the program, nor inside a hidden frame (see platform/forms/control.h).
    bool Visible() const;
    void SetVisible(bool visible) { setVisible(visible); }
    int Height() const;   // twips
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    // Only the keyboard edits the box: no context menu, no drops, no middle-button paste. Set
    // on the boxes whose keys an editing engine checks, so that nothing goes around it.
    void SetKeyboardOnly(bool on);

    // The marks the program writes in the box for "nothing here" ("inutilisé", "////////"): they
    // are the box's text, not a greyed hint. A box showing one is selected whole when the user
    // enters it, by click (before its Click handler) as by Tab (after its GotFocus handler), so
    // that typing replaces the mark.
    void SetPlaceholderTexts(const QStringList &texts) { placeholders_ = texts; }
    bool ShowsPlaceholder() const { return placeholders_.contains(text()); }

    // Virtual-key code of a Qt key (0xFF for a key that has none) and the Shift argument.
    static short KeyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);
    static short ShiftOf(Qt::KeyboardModifiers modifiers);
    // KeyPress code of a key event; 0 when the key gives no character.
    static short KeyAsciiOf(int qtKey, Qt::KeyboardModifiers modifiers, const QString &text);

signals:
    void Click();
    void GotFocus();
    void LostFocus();
    void KeyDown(short &KeyCode, short Shift);
    void KeyPress(short &KeyAscii);
    void Change();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    // Types the character of a KeyPress code that a handler put in place of the key's own.
    void typeCode(short code);

    bool roomFor(int characters) const;

    int maxLength_ = 0;
    bool keyboardOnly_ = false;
    QStringList placeholders_;
    // Entered by a mouse press: the press places the caret, so the placeholder is selected when
    // the button is released.
    bool enteredByMouse_ = false;
    // The box kept the focus while its window was inactive: no Lost/GotFocus for that.
    bool focusParked_ = false;
};

}   // namespace platform
