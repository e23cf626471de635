// The program's shared state.
#include "app/state.h"

namespace app {

namespace {
AppState &Instance()
{
    // A function-local static: built on the first call and shared by the whole process.
    static AppState state;
    return state;
}
}   // namespace

AppState &St()
{
    return Instance();
}

platform::db::Recordset &Rs(const std::unique_ptr<platform::db::Recordset> &cursor)
{
    // A cursor that is not open is reported as a DbError instead of dereferencing a null pointer.
    if (!cursor)
        throw platform::db::DbError(QStringLiteral("table cursor not open"));
    return *cursor;
}

std::optional<qint64> CurrentRow(const platform::db::Recordset &rs)
{
    try {
        // Before the first or after the last row there is no current row; a DbError while reading
        // the bookmark also counts as none.
        if (rs.Bof() || rs.Eof())
            return std::nullopt;
        return rs.Bookmark();
    } catch (const platform::db::DbError &) {
        return std::nullopt;
    }
}

void ResetState()
{
    AppState &s = Instance();
    // Cursors before their databases.
    for (auto *rs : {&s.RsAgent, &s.RsDossier, &s.RsSauv, &s.RsAjb, &s.RsCrab, &s.RsCrabr,
                     &s.RsA2035, &s.RsExo, &s.RsPlancpt, &s.RsSoldcpt, &s.RsTypecr, &s.RsEcr,
                     &s.RsMoyenpaiement, &s.RsEntete, &s.RsFic})
        rs->reset();
    // The assignment replaces members in declaration order, databases first, so without the loop
    // above a database could close while cursors on it were still open.
    s = AppState{};
}

}   // namespace app
