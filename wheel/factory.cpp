// Entry point through which platform::CreateObject makes the component's objects.
#include "wheel/mouse_wheel.h"

#include <QString>

extern "C" __attribute__((visibility("default")))
platform::Component *tavrin_create_object(const char *className)
{
    if (className && QString::fromUtf8(className).compare(
            QLatin1String("Pemlor.MouseWheel"), Qt::CaseInsensitive) == 0)
        return new wheel::MouseWheel;
    return nullptr;
}
