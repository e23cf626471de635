// An engine built to leave what it deletes on disk, as its default build does: what the program
// deletes is gone only because its own connections say so.
#pragma once

#include <sqlite3.h>

namespace testsupport {

// Every connection opened while it lives starts with deleted content left on disk; the program's
// own setting, made after the opening, still wins.
class EngineLeavingDeletedContent {
public:
    EngineLeavingDeletedContent() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&leave)); }
    ~EngineLeavingDeletedContent()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&leave));
    }
    EngineLeavingDeletedContent(const EngineLeavingDeletedContent &) = delete;
    EngineLeavingDeletedContent &operator=(const EngineLeavingDeletedContent &) = delete;

private:
    static int leave(sqlite3 *db, char **, const void *)
    {
        return sqlite3_exec(db, "PRAGMA secure_delete=OFF", nullptr, nullptr, nullptr);
    }
};

}   // namespace testsupport
