// The library object the program created at start (GenLib), seen through its interface, and the
// wiring of an entry box to its keystroke engine.
#pragma once

#include "genlib/gen_interface.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class QObject;
namespace platform {
class TextBox;
}

namespace app {

// GenLib as the library's interface; nullptr while no library object is held.
genlib::_gen *GenLibrary();

// The library's dtoc: a date (or a date's stored value) as "dd/mm/yyyy", the empty text for Null
// or while no library object is held.
QString DateText(const QVariant &date);
// The library's ctod on a copy of `text` (the caller's text is left alone): the date it stands
// for, 1 January 100 for an empty or invalid text or while no library object is held.
QDate TextDate(const QString &text);

// Hands the box's Click, GotFocus, KeyDown and KeyPress to the library's keystroke engine with
// this format letter, neighbours, maximum length and decimals. Without a library object the box
// edits as a plain box capped at maxLength.
void EditBox(platform::TextBox &box, const QString &format, QObject *previous, QObject *next,
             short maxLength, short decimals = 0);

// The engine's call for one box whose event procedures do work of their own around it: the
// caller wires the box's events and calls edit("KP", key) where its procedure hands the key on.
// Without a library object the key comes back unchanged and the box edits as a plain box capped
// at maxLength.
using BoxEdit = std::function<short(const char *event, short key)>;
BoxEdit BoxEditor(platform::TextBox &box, const QString &format, QObject *previous, QObject *next,
                  short maxLength, short decimals = 0);

}   // namespace app
