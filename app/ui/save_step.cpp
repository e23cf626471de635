// A save the user asked for, and its refusal told.
#include "app/ui/save_step.h"

#include "platform/db/definitions.h"
#include "platform/system/hooks.h"
#include "platform/system/write_back.h"

namespace app::ui {

bool SaveOrTell(const std::function<void()> &write)
{
    try {
        write();
        return true;
    } catch (const platform::ProgramEnded &) {
        // The program's end is rethrown, not told as a refused save.
        throw;
    } catch (const std::exception &e) {
        // Every failure is told here, with no check for a refusal the database told already; the
        // disk's cause goes in when WriteFaultOf finds one, then " !".
        platform::MsgBox(platform::WithWriteCause(QStringLiteral("Enregistrement impossible"),
                                                  platform::db::WriteFaultOf(e),
                                                  QLatin1String(" !")));
        return false;
    }
}

}   // namespace app::ui
