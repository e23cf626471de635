// Entry point through which platform::CreateObject makes the library's objects.
#include "genlib/gen.h"
#include "platform/system/component.h"

extern "C" __attribute__((visibility("default"))) platform::Component *tavrin_create_object(
    const char *className)
{
    if (platform::IsClassName(className, "TAVMorvex.gen"))
        return new genlib::gen;
    return nullptr;
}
