// What the tests of the opening of the databases share: a fixture with a dossier's pieces, and
// another running copy of the program in a child process.
#pragma once

#include "app/database_notices.h"
#include "app/database_open.h"
#include "app/dossier_code.h"
#include "app/recalc.h"
#include "app/schema.h"
#include "platform/db/damage_mark.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/repair/repair.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "support/app_fixture.h"
#include "support/damaged_files.h"
#include "support/dossier_builder.h"
#include "support/failing_sync.h"
#include "support/other_process_lock.h"
#include "support/user_settings.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QSettings>
#include <cerrno>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dbopen {

using app::AppState;
using app::St;
using platform::db::Database;
using platform::db::Recordset;

const char *const ControlUnreadable =
    "Pb base de données tavtcl.mdb - illisible - procèder à une restauration";
const char *const DossierDamaged =
    "la base de données tavcptdb.mdb a été endommagée: le logiciel va essayer de la réparer";

class DatabaseOpen : public testsupport::AppFixture {
protected:
    // Two expense pieces of year 1 in the open dossier, of 100.00 and 200.00 on 606100 against
    // 512000, and their totals.
    static void MakeTwoPieces()
    {
        testsupport::AddYear(*St().RsExo, testsupport::YearSpec{});
        for (int n = 1; n <= 2; ++n)
            AddPiece(n, 10000 * n);
        ASSERT_TRUE(app::RecalculateTotals());
    }
    // Expense piece `pinum` of year 1, of `cents` on 606100 against 512000, in the open dossier.
    static void AddPiece(int pinum, qint64 cents)
    {
        for (const char *side : {"D", "C"}) {
            testsupport::LineSpec line;
            line.pinum = pinum;
            line.brnum = side[0] == 'D' ? 1 : 2;
            line.numcp = side[0] == 'D' ? QStringLiteral("606100") : QStringLiteral("512000");
            line.ecsdc = QLatin1String(side);
            line.cents = cents;
            testsupport::AddLine(*St().RsEcr, line);
        }
    }
    static qint64 Rows(const QString &path, const char *table)
    {
        auto db = Database::Open(path);
        return db->OpenTable(QLatin1String(table))->RecordCount();
    }

    // Dossier D1 with MakeTwoPieces' lines and totals, and a table lost (which sends it to the
    // repair, every line still whole): its bytes.
    QByteArray MakeDamagedDossier()
    {
        const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
        MakeDossier(QStringLiteral("D1"));
        EXPECT_TRUE(app::OpenDossierDatabase());
        MakeTwoPieces();
        app::CloseDossierDatabase();
        testsupport::WriteRaw(file, "DROP TABLE fic");
        return Bytes(file);
    }

    // Opens dossier D1 again, with what the check made after the opening told.
    void openAndCheck()
    {
        app::CloseDossierDatabase();
        messages.clear();
        EXPECT_TRUE(app::OpenDossierDatabase());
        if (St().DbDossier)
            St().DbDossier->WaitForCheck();
        QCoreApplication::sendPostedEvents();
    }

    static QByteArray Bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The files of dossier D1's folder, rollback journals and hidden files included.
    QStringList DossierFiles() const
    {
        return QDir(Base(QStringLiteral("D1"))).entryList(QDir::Files | QDir::Hidden);
    }

    // The open dossier's lines: bookmark, piece, account, side and amount of each.
    static QStringList Lines()
    {
        QStringList lines;
        for (Recordset &line : St().RsEcr->Rows())
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(line.Bookmark())
                         .arg(line.Int(QStringLiteral("pinum")))
                         .arg(line.Text(QStringLiteral("numcp")),
                              line.Text(QStringLiteral("ecsdc")))
                         .arg(line.Cents(QStringLiteral("ecmon")));
        return lines;
    }
};

// Another running copy of the program, in a child process, opening the dossier: it is held at
// `heldAt` of its repair's moves until Release(), after `prepare` (run in the child first). Its
// exit status says whether it opened the dossier; 0 too when it ends at once at `killedAt`, a
// later step of its moves (as a copy killed there).
class HeldCopy {
public:
    HeldCopy(platform::db::RepairMove heldAt, const std::function<void()> &prepare = {},
             std::optional<platform::db::RepairMove> killedAt = {})
    {
        if (::pipe(held_) != 0 || ::pipe(go_) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(held_[0]);
            ::close(go_[1]);
            if (prepare)
                prepare();
            // Held until this copy lets it go on (or ends).
            platform::db::RepairMoveWatch() = [this, heldAt,
                                               killedAt](platform::db::RepairMove reached) {
                if (reached == killedAt)
                    ::_exit(0);
                char byte = 0;
                if (reached == heldAt && ::write(held_[1], "h", 1) == 1) {
                    const ssize_t got = ::read(go_[0], &byte, 1);
                    (void)got;
                }
            };
            ::_exit(app::OpenDossierDatabase() ? 0 : 1);
        }
        ::close(held_[1]);
        ::close(go_[0]);
        char byte = 0;
        reached_ = child_ > 0 && ::read(held_[0], &byte, 1) == 1;
        ::close(held_[0]);
    }
    ~HeldCopy()
    {
        if (!released_)
            Release();
    }
    HeldCopy(const HeldCopy &) = delete;
    HeldCopy &operator=(const HeldCopy &) = delete;

    // Whether it reached the move it is held at.
    bool Reached() const { return reached_; }
    // Lets it go on and waits for its end: its exit status, or -1.
    int Release()
    {
        released_ = true;
        ::close(go_[1]);
        int status = 0;
        if (child_ <= 0 || ::waitpid(child_, &status, 0) != child_ || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private:
    int held_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    pid_t child_ = -1;
    bool reached_ = false;
    bool released_ = false;
};

}   // namespace dbopen
