// EditBox: hands a text box's Click, GotFocus, KeyDown and KeyPress to the library's keystroke
// engine (`gestext`), so that a window only names the format letter, the neighbours, the maximum
// length and the decimals:
//
//     genlib::EditBox(*Text1, *GenLib, "N", Text0, Text2, 10, 3);   // an amount, 2 decimals
//
// Header only: the program reaches the library through the interface of the object it created by
// class name and does not link the library itself. The library object must outlive the box.
#pragma once

#include "genlib/gen_interface.h"
#include "platform/forms/textbox.h"

#include <QDebug>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>

namespace genlib {

// The engine's call for one box: event "CK", "GF", "KD" or "KP" and the key in, the key the box
// keeps out. For a window whose event procedures do their own work before or after the engine
// (or skip it), and wire the box's events themselves.
using BoxEdit = std::function<short(const char *event, short key)>;

// format: "m" free text, "M" upper case, "n" code, "N" number, "H" hours, "D" date.
// previous/next: the controls Up/Page Up and Enter/Down/Page Down go to; nullptr for none.
// decimals counts the separator: 3 for two decimals, 0 for none.
inline BoxEdit BoxEditor(platform::TextBox &box, _gen &library, const QString &format,
                         QObject *previous, QObject *next, short maxLength, short decimals = 0)
{
    box.SetKeyboardOnly(true);
    const auto neighbour = [](const QPointer<QObject> &control) {
        return control ? QVariant::fromValue<QObject *>(control.data()) : QVariant();
    };
    // The engine gets copies of the format, the event, the key and the limits, as the windows
    // passed constants; only its result is kept.
    return [&library, &box, format, neighbour, prev = QPointer<QObject>(previous),
            succ = QPointer<QObject>(next), maxLength,
            decimals](const char *event, short key) -> short {
        QVariant objp = neighbour(prev), objs = neighbour(succ);
        QString numalpha = format, meth = QString::fromLatin1(event);
        short llx = maxLength, ddx = decimals;
        try {
            return short(library.gestext(box, objp, objs, numalpha, meth, key, llx, ddx).toInt());
        } catch (const std::exception &e) {
            qWarning("EditBox: %s", e.what());   // a wiring fault: the key is dropped
            return 0;
        }
    };
}

// The box's four events handed to the engine as they come.
inline void EditBox(platform::TextBox &box, _gen &library, const QString &format, QObject *previous,
                    QObject *next, short maxLength, short decimals = 0)
{
    const BoxEdit edit = BoxEditor(box, library, format, previous, next, maxLength, decimals);
    QObject::connect(&box, &platform::TextBox::Click, &box, [edit] { edit("CK", 0); });
    QObject::connect(&box, &platform::TextBox::GotFocus, &box, [edit] { edit("GF", 0); });
    QObject::connect(&box, &platform::TextBox::KeyDown, &box,
                     [edit](short &keyCode, short) { keyCode = edit("KD", keyCode); });
    QObject::connect(&box, &platform::TextBox::KeyPress, &box,
                     [edit](short &keyAscii) { keyAscii = edit("KP", keyAscii); });
}

}   // namespace genlib
