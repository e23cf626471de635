#include "genlib/keys/edit_engine.h"

#include "genlib/gen.h"
#include "platform/forms/textbox.h"
#include "platform/system/hooks.h"

namespace genlib::keys {
namespace {

// Numbers and hours drop leading zeros and put one before a leading separator; the caret
// follows the text.
void normaliseNumber(Box &box)
{
    int k = box.start;
    if (box.text.startsWith(u'+'))
        box.setText(box.text.mid(1));
    const int s = box.text.startsWith(u'-') ? 1 : 0;   // index of the first digit
    while (!box.text.isEmpty() && !IsSeparator(box.charAt(s + 1)) && box.charAt(s) == u'0') {
        QString t = box.text;
        box.setText(t.remove(s, 1));
        k = std::max(k - 1, 0);
        box.setStart(k);
    }
    if (IsSeparator(box.charAt(s))) {
        QString t = box.text;
        box.setText(t.insert(s, u'0'));
        box.setStart(k + 1);
    }
}

}   // namespace

Engine::Engine(gen &library, platform::TextBox &obj, const QString &format, short &key, short &llx,
               short &ddx)
    : library_(library), obj_(obj), format_(format), key_(key), llx_(llx), ddx_(ddx),
      state_(moduleState())
{
    box_.text = obj.Text();
    box_.start = obj.SelStart();
    box_.length = obj.SelLength();
}

void Engine::store()
{
    if (obj_.Text() != box_.text)
        obj_.SetText(box_.text);
    obj_.SetSelStart(box_.start);
    obj_.SetSelLength(box_.length);
}

void Engine::gotFocus()
{
    if (numeric()) {
        QString t = box_.text;
        if (t.startsWith(u'+'))
            t.remove(0, 1);
        const int s = t.startsWith(u'-') ? 1 : 0;
        if (s < t.size() && IsSeparator(t.at(s)))
            t.insert(s, u'0');
        if (t != box_.text)
            box_.setText(t);
    }
    state_.SavedText = box_.text;
    state_.InsertMode = false;
    box_.setStart(0);
    box_.setLength(is("D") ? 1 : box_.size());
    store();
}

bool Engine::setUp()
{
    if (llx_ < 2) {
        state_.InsertMode = false;
        if (box_.length == 0)
            box_.setLength(1);
    }
    if (is("D")) {
        state_.InsertMode = false;
        if (box_.size() < 10) {
            // An incomplete date becomes today's; the key itself is not applied.
            QVariant today(platform::Today());
            box_.setText(library_.dtoc(today));
            box_.setLength(1);
            platform::Beep();
            return false;
        }
        if (box_.start == 2 || box_.start == 5) {
            box_.setStart(box_.start + 1);
            key_ = 0;
        }
        if (box_.start == 10) {
            box_.setStart(9);
            key_ = 0;
        }
        if (box_.length != 1)
            box_.setLength(1);
        llx_ = 13;
        ddx_ = 3;
    }
    if (box_.length == box_.size())
        state_.InsertMode = false;
    return true;
}

void Engine::keyDown(bool &moved)
{
    const bool date = is("D");
    // In overwrite, the caret of a number, an hours text or a date never rests on a separator.
    const auto stepOverSeparator = [this](bool right) {
        if (ddx_ > 0 && !state_.InsertMode && box_.separatorAt(box_.start)) {
            const bool forward = right ? box_.start < box_.size() : box_.start == 0;
            box_.setStart(forward ? box_.start + 1 : box_.start - 1);
        }
    };
    switch (key_) {
    case End:
        box_.setStart(date ? 9 : box_.size());
        moved = true;
        break;
    case Home:
        box_.setStart(0);
        moved = true;
        break;
    case Left:
        if (box_.start > 0) {
            moved = true;
            box_.setStart(box_.start - 1);
            stepOverSeparator(false);
        }
        break;
    case Right:
        if (box_.start < box_.size() - (date ? 1 : 0)) {
            moved = true;
            box_.setStart(box_.start + 1);
            stepOverSeparator(true);
        }
        break;
    case Delete:
        if (date)
            break;
        moved = true;
        if (box_.start < box_.size()) {
            const int caret = box_.start;
            const int count = box_.length > 0 ? box_.length : 1;
            for (int n = 0; n < count; ++n) {
                box_.setText(DeleteAt(box_.text, caret, ddx_));
                box_.setStart(caret);
            }
        }
        break;
    default:
        break;
    }
}

// Insertion with nothing selected: the length limit and the room of the integer and decimal
// parts. An integer part that is full gets its separator by itself. False: refused.
bool Engine::makeRoom(QString &b, int &i)
{
    if (box_.size() >= llx_) {
        platform::Beep();
        return false;
    }
    if (ddx_ <= 0)
        return true;
    const int ip = IntegerLength(box_.text);
    const int dp = DecimalCount(box_.text);
    const int room = llx_ - ddx_;
    const bool separator = b == u"." || b == u"h";
    bool refuse = false;
    if (ip >= room && box_.start < room) {
        refuse = !separator;
    } else if (ip >= room) {
        if (box_.start == box_.size() && box_.size() == room) {
            box_.setText(box_.text + (is("N") ? u'.' : u'h'));
            box_.setStart(box_.size());
            if (separator)
                b.clear();
            ++i;
        }
        // A digit in front of the separator would overflow the integer part.
        const bool digit = b.size() == 1 && b.at(0).isDigit();
        refuse = (i >= room && dp >= ddx_ - 1) || (digit && box_.start <= ip);
    } else {
        refuse = box_.start > ip && dp >= ddx_ - 1;
    }
    if (refuse)
        platform::Beep();
    return !refuse;
}

// A key of a number or hours box: signs, leading zero, separator, digits. False: refused.
bool Engine::numberKey(QString &b, int i)
{
    const QChar separator = is("N") ? u'.' : u'h';
    const int room = llx_ - ddx_;
    if (b == u"H")
        b = QStringLiteral("h");
    if (b == u"-" || b == u"+") {
        box_.setStart(0);
        const bool negative = box_.text.startsWith(u'-');
        // The sign takes a place like a digit: never past the maximum length nor the room of
        // the integer part.
        if (b == u"-" && !negative
            && (box_.size() >= llx_ || (ddx_ > 0 && IntegerLength(box_.text) >= room))) {
            platform::Beep();
            return false;
        }
        if (b == u"+" && negative)
            box_.setText(box_.text.mid(1));
        else if (b == u"-" && !negative)
            box_.setText(u'-' + box_.text);
    } else if (box_.start == 0 && b == u"0") {
        // A leading zero is no digit of a number: in overwrite it only removes the digit.
        if (!state_.InsertMode && !IsSeparator(box_.charAt(0)))
            box_.setText(box_.text.mid(1));
    } else if (ddx_ > 0 && b == QString(separator)) {
        if (!state_.InsertMode && box_.charAt(box_.start) == separator) {
            box_.setStart(box_.start + 1);
        } else {
            box_.setText(IntegerPart(box_.text.left(box_.start)) + b);
            box_.setStart(box_.size());
        }
    } else {
        numberDigit(b, i);
    }
    return true;
}

void Engine::numberDigit(const QString &b, int i)
{
    const int room = llx_ - ddx_;
    if (box_.length == 0 && box_.start == 0 && box_.text.startsWith(u'-')) {
        // Nothing goes in front of the sign: the digit goes after it.
        box_.setStart(1);
        i = 1;
    }
    if (ddx_ > 0) {
        if (is("H") && box_.charAt(box_.start - 1) == u'h' && b > u"5")
            return;   // minutes tens above 5: nothing, and no beep
        if (box_.length > 0 && IsSeparator(box_.charAt(box_.start))) {
            // Typing over the separator drops the decimals when the integer part has room.
            if (IntegerLength(box_.text) < room)
                box_.setText(box_.text.left(box_.start) + b);
            box_.setStart(i + 1);
        } else {
            box_.replaceSelection(b);
            box_.setStart(i + 1);
        }
    } else {
        box_.replaceSelection(b);
        box_.setStart(i + 1);
    }
}

bool Engine::keyPress(bool &moved)
{
    if (key_ == Backspace && !is("D")) {
        if (box_.start > 0) {
            moved = true;
            const int caret = box_.start - 1;
            box_.setText(DeleteAt(box_.text, caret, ddx_));
            box_.setStart(caret);
        }
        return true;
    }
    QString b = KeyText(key_, format_, box_.start);
    int i = box_.start;
    if (b.isEmpty()) {
        key_ = 0;
        platform::Beep();
        return true;
    }
    moved = true;
    if (box_.length >= box_.size()) {
        // The whole text is selected: the key replaces it.
        if ((is("N") || is("H")) && b == u"0")
            b.clear();
        if (!b.isEmpty()) {
            box_.setText(b);
            box_.setStart(1);
        } else {
            box_.setText(QString());
        }
        return true;
    }
    if (box_.length == 0 && !makeRoom(b, i))
        return false;
    if (is("N") || is("H"))
        return numberKey(b, i);
    // Free text, codes and dates; a date digit before a "/" takes the caret past it.
    box_.replaceSelection(b);
    box_.setStart(is("D") && (i == 1 || i == 4) ? i + 2 : i + 1);
    return true;
}

void Engine::finish(bool moved)
{
    if (is("D") || llx_ < 2)
        state_.InsertMode = false;
    if (numeric())
        normaliseNumber(box_);
    if (key_ == 0 || moved)
        box_.setLength(state_.InsertMode ? 0 : 1);
}

void Engine::edit(const QString &meth, bool moved)
{
    if (!setUp()) {
        store();
        return;
    }
    if (meth == u"KD") {
        if (key_ == Insert && !is("D")) {
            if (state_.InsertMode) {
                state_.InsertMode = false;
                box_.setLength(1);
            } else {
                box_.setLength(0);
                state_.InsertMode = llx_ >= 2;
            }
            store();
            return;
        }
        keyDown(moved);
    } else if (meth == u"KP") {
        if (!keyPress(moved)) {
            store();
            return;
        }
    }
    finish(moved);
    store();
}

}   // namespace genlib::keys
