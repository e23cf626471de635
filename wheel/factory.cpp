// Entry point through which platform::CreateObject makes the component's objects.
#include "platform/system/component.h"
#include "wheel/mouse_wheel.h"

extern "C" __attribute__((visibility("default"))) platform::Component *tavrin_create_object(
    const char *className)
{
    if (platform::IsClassName(className, "Pemlor.MouseWheel"))
        return new wheel::MouseWheel;
    return nullptr;
}
