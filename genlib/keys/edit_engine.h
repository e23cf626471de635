// The editing engine behind gen::gestext, one object per event: it loads the box's text, caret
// and selection, runs the steps of the event and writes the box back.
#pragma once

#include "genlib/gen_state.h"
#include "genlib/keys/key_filters.h"

#include <QString>
#include <algorithm>

namespace platform {
class TextBox;
}

namespace genlib {
class gen;
}

namespace genlib::keys {

// Key codes: KeyDown codes and KeyPress characters the engine acts on.
constexpr short Backspace = 8, Enter = 13, Escape = 27, PageUp = 33, PageDown = 34, End = 35,
                Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
// A box taller than this is a true multi-line box.
constexpr int MultiLineHeight = 500;

// The box as the engine edits it: assigning the text puts the caret at 0 with nothing selected,
// setting the caret leaves nothing selected, and both are clamped to the text.
struct Box {
    QString text;
    int start = 0;
    int length = 0;

    int size() const { return int(text.size()); }
    void setText(const QString &t)
    {
        text = t;
        start = length = 0;
    }
    void setStart(int s)
    {
        start = std::clamp(s, 0, size());
        length = 0;
    }
    void setLength(int n) { length = std::clamp(n, 0, size() - start); }
    void replaceSelection(const QString &b)
    {
        text = text.left(start) + b + text.mid(start + length);
        start += int(b.size());
        length = 0;
    }
    QChar charAt(int i) const { return i >= 0 && i < size() ? text.at(i) : QChar(); }
    bool separatorAt(int i) const { return IsSeparator(charAt(i)) || charAt(i) == u'/'; }
};

class Engine {
public:
    // The format, key and limits are the caller's variables: the engine writes into them.
    Engine(gen &library, platform::TextBox &obj, const QString &format, short &key, short &llx,
           short &ddx);

    bool is(const char *letter) const { return format_ == QLatin1String(letter); }
    bool numeric() const { return (is("N") && ddx_ > 0) || is("H"); }
    void store();

    void gotFocus();
    void restoreSavedText()
    {
        box_.setText(state_.SavedText);
        box_.setStart(0);
    }
    // Click, KeyDown and KeyPress past the focus keys; `moved` is set by a Click.
    void edit(const QString &meth, bool moved);

private:
    // These return false when the call ends there.
    bool setUp();
    bool keyPress(bool &moved);
    void keyDown(bool &moved);
    bool makeRoom(QString &b, int &i);
    bool numberKey(QString &b, int i);
    void numberDigit(const QString &b, int i);
    void finish(bool moved);

    gen &library_;
    platform::TextBox &obj_;
    const QString &format_;
    short &key_;
    short &llx_;
    short &ddx_;
    ModuleState &state_;
    Box box_;
};

}   // namespace genlib::keys
