// A database repaired at its opening is held by the opening from then on, as a sound one is:
// another running copy of the program (here the sqlite3 shell, which takes its lock the way the
// program does) cannot open it beside this one, whose cache would then undo what it saved.
#include "app/database_open.h"
#include "support/app_fixture.h"
#include "support/damaged_files.h"
#include "support/other_process_lock.h"

#include <functional>

namespace {

using app::St;

class RepairedFileHeld : public testsupport::AppFixture {};

TEST_F(RepairedFileHeld, AnotherRunningCopyFindsTheRepairedFileHeld)
{
    const struct {
        const char *file;
        std::function<void()> damage;
        std::function<bool()> open;
    } databases[] = {
        {"D1/tavcptdb.mdb",
         [this] {
             MakeDossier(QStringLiteral("D1"));
             testsupport::WriteRaw(Base(QStringLiteral("D1/tavcptdb.mdb")), "DROP TABLE fic");
         },
         app::OpenDossierDatabase},
        {"tavctl.mdb",
         [this] {
             MakeControl({QStringLiteral("A1")});
             testsupport::EmptyIndex(Base(QStringLiteral("tavctl.mdb")),
                                     QStringLiteral("dossier01"));
         },
         app::OpenControlDatabase},
    };
    for (const auto &d : databases) {
        SCOPED_TRACE(d.file);
        d.damage();
        messages.clear();
        ASSERT_TRUE(d.open());
        ASSERT_FALSE(messages.isEmpty());   // repaired, and told so
        testsupport::OtherProcessLock other(Base(QLatin1String(d.file)));
        EXPECT_FALSE(other.held());
    }
}

}   // namespace
