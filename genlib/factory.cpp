// Entry point through which platform::CreateObject makes the library's objects.
#include "genlib/gen.h"

extern "C" __attribute__((visibility("default")))
platform::Component *tavrin_create_object(const char *className)
{
    if (className && QString::fromUtf8(className).compare(
            QLatin1String("TAVMorvex.gen"), Qt::CaseInsensitive) == 0)
        return new genlib::gen;
    return nullptr;
}
