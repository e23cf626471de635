// One act written as a whole.
#include "app/act_write.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace app {

ActWrite::ActWrite(platform::db::Database &db, std::initializer_list<Cursor *> cursors)
    : transaction_(std::make_unique<platform::db::Transaction>(db)), cursors_(cursors)
{}

ActWrite::~ActWrite()
{
    if (committed_)
        return;
    for (Cursor *cursor : cursors_) {
        try {
            if (*cursor && (*cursor)->GetEditMode() != platform::db::EditMode::None)
                (*cursor)->CancelUpdate();
        } catch (const std::exception &) {
            // A cursor whose database is closed has no edit left to drop.
        }
    }
    transaction_.reset();   // rolls back
}

void ActWrite::Commit()
{
    transaction_->Commit();
    committed_ = true;
}

}   // namespace app
