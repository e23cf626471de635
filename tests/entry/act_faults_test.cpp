// The acts on pieces tried with the disk refusing each of their writes in turn: each leaves the
// file as it was before or as it is after, never in between, tells a refusal with its cause, and
// the window shows what the file holds.
#include "entry_fixture.h"

#include "app/database_open.h"
#include "entry/month_list_window.h"
#include "entry/register_windows.h"
#include "support/act_faults.h"
#include "support/suite_run.h"
#include "support/ui_driver.h"

#include <iostream>
#include <memory>

namespace {

using entry::Fsais;
using entrytest::Piece;

class EntryActs : public entrytest::EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        entry::RegisterWindows();
        EnterMonth(QStringLiteral("DP"), 3);
    }

    // The act's frame: the dossier closed and opened again on year 1, the month of March.
    testsupport::Act Frame(const QString &name)
    {
        testsupport::Act act;
        act.name = name;
        act.folder = Base();
        act.dossierFile = Base(QStringLiteral("D1/tavcptdb.mdb"));
        act.close = [this] {
            window.reset();
            app::CloseDossierDatabase();
        };
        act.open = [] {
            ASSERT_TRUE(app::OpenDossierDatabase());
            app::St().CurrentFiscalYear = 1;
            SelectYear(1);
            EnterMonth(QStringLiteral("DP"), 3);
        };
        act.messages = [this] { return messages; };
        act.clearMessages = [this] { messages.clear(); };
        return act;
    }

    // The month list on screen, built.
    Fsais &OpenMonthList()
    {
        window = std::make_unique<Fsais>();
        window->Show(platform::Form::Modeless);
        testsupport::WaitUntil([this] { return window->GridReady; });
        return *window;
    }

    // The month list shows what a fresh build from the file shows.
    void MonthListAgrees()
    {
        ASSERT_TRUE(window);
        entry::MonthQuery q;
        q.fiscalYear = 1;
        q.journal = QStringLiteral("DP");
        q.month = 3;
        q.year = 2024;
        EXPECT_EQ(GridPicture(*window->Mg), Fresh(q).first);
    }

    // Three pieces, the last of five lines.
    static void AddPieces()
    {
        AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000));
        AddPiece(Simple(QStringLiteral("DP"), 2, 3, 6, 2500));
        AddPiece(Piece{QStringLiteral("DP"),
                       3,
                       3,
                       7,
                       {{QStringLiteral("606"), 'D', 223590},
                        {QStringLiteral("625"), 'D', 1000},
                        {QStringLiteral("625"), 'D', 410},
                        {QStringLiteral("512"), 'C', 200000},
                        {QStringLiteral("512"), 'C', 25000}}});
    }

    // The acts, from the pieces of AddPieces.
    QList<testsupport::Act> Acts()
    {
        testsupport::Act deletion = Frame(QStringLiteral("deleting the last piece"));
        deletion.run = [this] {
            Fsais &w = OpenMonthList();
            w.Mg->SetRow(w.Mg->Rows() - 3);
            answers << platform::MsgAnswer::Yes;
            testsupport::Press(w.Command4);
        };
        deletion.screenAgrees = [this] { MonthListAgrees(); };
        return {deletion};
    }

    void Report(const testsupport::Act &act, const testsupport::ActFaultsTried &tried)
    {
        const std::string figures = QStringLiteral("%1 positions, %2 tried: %3 before, %4 after")
                                        .arg(tried.positions)
                                        .arg(tried.tried)
                                        .arg(tried.before)
                                        .arg(tried.after)
                                        .toStdString();
        RecordProperty(act.name.toStdString(), figures);
        std::cout << act.name.toStdString() << ": " << figures << "\n";
    }

    std::unique_ptr<Fsais> window;
};

TEST_F(EntryActs, EachActIsWholeOrNotAtAll)
{
    AddPieces();
    for (const testsupport::Act &act : Acts())
        Report(act, testsupport::TryEveryPosition(act));
}

// The same acts on a real disk of a few kilobytes left, run by the suite's short-disk entry
// (scripts/short_disk_session.sh gives the program a small disk of its own).
TEST_F(EntryActs, OnANearlyFullDiskEachActIsWholeOrNotAtAll)
{
    if (qEnvironmentVariableIsEmpty("TAVRIN_SHORT_DISK"))
        SKIP_OR_FAIL("no small disk of the test's own (scripts/short_disk_session.sh)");
    AddPieces();
    QList<int> levels;
    for (int kib = 12; kib <= 56; kib += 4)
        levels << kib;
    for (const testsupport::Act &act : Acts())
        Report(act, testsupport::TryOnAShortDisk(act, levels));
}

}   // namespace
