/*
 * Finds the library object held in GenLib through its interface, and routes date texts and
 * entry-box keystrokes through it. Each call falls back to a fixed result or a plain box when no
 * library object is held.
 */
#include "app/library.h"

#include "app/state.h"
#include "genlib/keys/edit_box.h"
#include "platform/forms/textbox.h"

namespace app {

genlib::_gen *GenLibrary()
{
    // The cast gives nullptr both when GenLib holds nothing and when it holds an object of another
    // type; callers treat both as no library.
    return dynamic_cast<genlib::_gen *>(St().GenLib.get());
}

QString DateText(const QVariant &date)
{
    genlib::_gen *library = GenLibrary();
    if (!library)
        return QString();
    // The library gets a local copy, so the caller's value is left alone.
    QVariant value = date;
    return library->dtoc(value);
}

QDate TextDate(const QString &text)
{
    genlib::_gen *library = GenLibrary();
    if (!library)
        return QDate(100, 1, 1);
    QVariant value = text;
    return library->ctod(value);
}

void EditBox(platform::TextBox &box, const QString &format, QObject *previous, QObject *next,
             short maxLength, short decimals)
{
    // The cap is set before the wiring, so it holds even when there is no library.
    box.SetMaxLength(maxLength);
    if (genlib::_gen *library = GenLibrary())
        genlib::EditBox(box, *library, format, previous, next, maxLength, decimals);
}

BoxEdit BoxEditor(platform::TextBox &box, const QString &format, QObject *previous, QObject *next,
                  short maxLength, short decimals)
{
    box.SetMaxLength(maxLength);
    if (genlib::_gen *library = GenLibrary())
        return genlib::BoxEditor(box, *library, format, previous, next, maxLength, decimals);
    // The fallback ignores the event name and hands back every key unchanged.
    return [](const char *, short key) { return key; };
}

}   // namespace app
