// A row written as one act.
#include "app/row_write.h"

#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace app {

void WriteRow(platform::db::Database &db, platform::db::Recordset &rs,
              const std::function<void()> &write)
{
    try {
        platform::db::Transaction transaction(db);
        write();
        transaction.Commit();
    } catch (...) {
        rs.CancelUpdate();
        throw;
    }
}

void WriteRowLeavingItCurrent(platform::db::Database &db, platform::db::Recordset &rs,
                              const std::function<void()> &write)
{
    const std::optional<qint64> before = CurrentRow(rs);
    try {
        WriteRow(db, rs, [&] {
            write();
            rs.SetBookmark(rs.LastModified());
        });
    } catch (...) {
        // The write's own failure is the one the user is told: a cursor that cannot stand on its
        // row again (the file unreadable by now, say) stays where it is, its error dropped.
        if (before) {
            try {
                rs.SetBookmark(*before);
            } catch (...) {
            }
        }
        throw;
    }
}

}   // namespace app
