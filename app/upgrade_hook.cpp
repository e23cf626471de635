// The upgrade in force for the openings of the databases.
#include "app/upgrade.h"

namespace app {

UpgradeFunction &UpgradeHook()
{
    static UpgradeFunction hook = UpgradeDatabase;
    return hook;
}

}   // namespace app
