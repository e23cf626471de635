// Lock-waiting row edits.
#include "app/lock_wait.h"

#include "platform/db/recordset.h"
#include "platform/system/hooks.h"

namespace app {
namespace {

using platform::db::EditMode;
using platform::db::Recordset;

constexpr int PollsPerRound = 1000;

template <typename Operation>
void WaitThen(Recordset &rs, Operation operation)
{
    for (;;) {
        for (int poll = 0; poll < PollsPerRound; ++poll) {
            bool free = true;
            try {
                free = rs.GetEditMode() == EditMode::None;
            } catch (const std::exception &) {
                // An edit state that cannot be read counts as free.
            }
            if (free) {
                try {
                    operation();
                } catch (const platform::db::DbError &e) {
                    // A cursor with no current row is left for the caller's next write to meet;
                    // any other failure (the disk, a damaged file, a refused key) is the
                    // caller's at once.
                    if (e.kind != platform::db::DbErrorKind::NoCurrentRow)
                        throw;
                }
                return;
            }
        }
        const auto answer = platform::MsgBox(QString::fromUtf8(LockQuestion),
                                             platform::MsgButtons::YesNo);
        if (answer == platform::MsgAnswer::No)
            platform::EndProgram();
    }
}

}   // namespace

void WaitEdit(Recordset &rs)
{
    WaitThen(rs, [&rs] { rs.Edit(); });
}

void WaitAddNew(Recordset &rs)
{
    WaitThen(rs, [&rs] { rs.AddNew(); });
}

void WaitDelete(Recordset &rs)
{
    WaitThen(rs, [&rs] { rs.Delete(); });
}

}   // namespace app
