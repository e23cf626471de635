// Telling a refused write.
#include "app/ui/refused_write.h"

#include "platform/db/definitions.h"
#include "platform/system/hooks.h"
#include "platform/system/write_back.h"

namespace app::ui {

bool WriteOrTell(const QString &refusal, const std::function<void()> &write)
{
    try {
        write();
        return true;
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &e) {
        // A dossier that refuses every write (found damaged) has told the user already.
        if (!platform::db::RefusalTold(e))
            platform::MsgBox(platform::WithWriteCause(refusal, platform::db::WriteFaultOf(e),
                                                      QLatin1String(" !")));
        return false;
    }
}

}   // namespace app::ui
