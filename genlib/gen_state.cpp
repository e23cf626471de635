// The one module state of the library.
#include "genlib/gen_state.h"

namespace genlib {

ModuleState &moduleState()
{
    static ModuleState state;
    return state;
}

}   // namespace genlib
