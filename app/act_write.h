// One act of the user's written as a whole: its rows go in one transaction, and an act that
// fails leaves nothing of itself, neither in the file nor in the shared cursors it used.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

namespace platform::db {
class Database;
class Recordset;
class Transaction;
}   // namespace platform::db

namespace app {

// Begins the act's transaction on `db`. Unless Commit() was called, the end of the object rolls
// everything back and cancels any edit left pending on `cursors` (a cursor left in its edit
// would count as held by another user at its next lock wait, which would never end).
class ActWrite {
public:
    using Cursor = std::unique_ptr<platform::db::Recordset>;
    ActWrite(platform::db::Database &db, std::initializer_list<Cursor *> cursors);
    ~ActWrite();
    ActWrite(const ActWrite &) = delete;
    ActWrite &operator=(const ActWrite &) = delete;
    // Throws when the file did not keep the act (everything of it then undone).
    void Commit();

private:
    std::unique_ptr<platform::db::Transaction> transaction_;
    std::vector<Cursor *> cursors_;
    bool committed_ = false;
};

}   // namespace app
