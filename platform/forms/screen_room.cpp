#include "platform/forms/screen_room.h"

#include "platform/system/hooks.h"
#include "platform/system/twips.h"

namespace platform {

QSize ManagerFrame()
{
    // A border each side and a title bar; common managers draw less.
    return {12, 36};
}

QSize ScreenRoom()
{
    const QRect area = hooks().screenArea();
    if (area.isEmpty())
        return {};
    const QSize inside = area.size() - ManagerFrame();
    return {PixelsToTwips(inside.width()), PixelsToTwips(inside.height())};
}

}   // namespace platform
