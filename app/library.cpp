#include "app/library.h"

#include "app/state.h"
#include "genlib/keys/edit_box.h"
#include "platform/forms/textbox.h"

namespace app {

genlib::_gen *GenLibrary() { return dynamic_cast<genlib::_gen *>(St().GenLib.get()); }

void EditBox(platform::TextBox &box, const QString &format, QObject *previous, QObject *next,
             short maxLength, short decimals)
{
    box.SetMaxLength(maxLength);
    if (genlib::_gen *library = GenLibrary())
        genlib::EditBox(box, *library, format, previous, next, maxLength, decimals);
}

} // namespace app
