// gestext: the keystroke editing engine. A box hands it its Click ("CK"), GotFocus ("GF"),
// KeyDown ("KD") and KeyPress ("KP") events with its format letter, its neighbours, its maximum
// length and its decimals; the engine edits the box's text, caret and selection itself and
// returns the key the box is to keep (0 nearly always).
#include "genlib/gen.h"
#include "genlib/keys/edit_engine.h"
#include "genlib/variant.h"
#include "platform/forms/control.h"
#include "platform/forms/textbox.h"

#include <QWidget>
#include <stdexcept>

namespace genlib {
namespace {

using namespace keys;

// A neighbour of the box: missing, or a control the focus can go to.
void focusNeighbour(const QVariant &neighbour)
{
    if (IsEmpty(neighbour))
        return;
    if (!neighbour.canConvert<QObject *>())
        throw std::invalid_argument("gestext: a neighbour is not a control");
    QObject *object = neighbour.value<QObject *>();
    if (!object)
        return;
    auto *control = qobject_cast<QWidget *>(object);
    if (!control)
        throw std::invalid_argument("gestext: a neighbour is not a control");
    if (platform::ControlVisible(*control) && platform::ControlEnabled(*control))
        platform::ControlSetFocus(*control);
}

}   // namespace

QVariant gen::gestext(platform::TextBox &obj, QVariant &objp, QVariant &objs, QString &numalpha,
                      QString &meth, short &key, short &llx, short &ddx)
{
    const QVariant kept(short(0));
    if (numalpha == u"H") {
        ddx = 3;
        llx = std::max<short>(llx, 5);
    } else if (numalpha == u"D") {
        llx = 13;
        ddx = 3;
    }
    if (numalpha != u"N" && numalpha != u"H" && obj.Height() > MultiLineHeight
        && (key == Enter || key == Up || key == Down))
        return QVariant(key);

    Engine engine(*this, obj, numalpha, key, llx, ddx);
    if (meth == u"GF") {
        engine.gotFocus();
        return kept;
    }
    if ((meth == u"KD" && (key == PageDown || key == Down)) || (meth == u"KP" && key == Enter)) {
        focusNeighbour(objs);
        return kept;
    }
    if (meth == u"KD" && (key == PageUp || key == Up)) {
        focusNeighbour(objp);
        return kept;
    }
    bool moved = false;
    if (meth == u"CK") {
        key = 0;
        meth = QStringLiteral("KP");
        moved = true;
        if (obj.SelLength() > 0)
            return kept;   // a selection made with the mouse stays
    }
    if (meth == u"KP" && key == Escape) {
        engine.restoreSavedText();
        key = 0;
    }
    engine.edit(meth, moved);
    return kept;
}

}   // namespace genlib
