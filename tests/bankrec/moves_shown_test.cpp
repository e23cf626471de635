// What the workspace shows of a line moved to another date, by a drag or by "Date": the grid takes
// the move once the file holds it, never before, and a move the file refuses leaves the grid as
// the user left it.
#include "bankrec_fixture.h"
#include "workspace_picture.h"

#include "bankrec/bank_line_dialogs.h"
#include "bankrec/workspace_window.h"
#include "platform/grid/flexgrid.h"
#include "support/failing_sync.h"
#include "support/mouse_driver.h"
#include "support/scripted_ui.h"

#include <QStringList>
#include <functional>
#include <sqlite3.h>

namespace {

using bankrec::RowKind;

// What runs when a transaction of any connection is about to commit (SQLite's commit hook, set on
// every connection opened while the fixture lives).
std::function<void()> &atCommit()
{
    static std::function<void()> action;
    return action;
}

int RunAtCommit(void *)
{
    if (atCommit())
        atCommit()();
    return 0;   // the commit goes on
}

int HookCommits(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_commit_hook(db, RunAtCommit, nullptr);
    return SQLITE_OK;
}

class MovesShown : public bankrectest::BankFixture {
protected:
    void SetUp() override
    {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(HookCommits));
        BankFixture::SetUp();
        AddSmallWorkspace();
    }
    void TearDown() override
    {
        atCommit() = nullptr;
        BankFixture::TearDown();
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(HookCommits));
    }
};

// Every cell of the grid, row by row.
QStringList AllCells(const platform::FlexGrid &g)
{
    QStringList rows;
    for (int r = 0; r < g.Rows(); ++r)
        rows << bankrectest::Cells(g, r, 0, g.Cols() - 1);
    return rows;
}

int ComptaRow(const bankrec::Workspace &ws, int statement)
{
    for (int r = 1; r < int(ws.Rows().size()); ++r) {
        if (ws.RowAt(r).kind == RowKind::Compta && ws.RowAt(r).statement == statement)
            return r;
    }
    return 0;
}

// The line of 03/01, in statement 1's block, dragged before the line of 01/02 in statement 2's:
// when the act commits, the grid still shows the line at its date of 03/01 and statement 1's
// books with it; once committed, at 01/02 and without it.
TEST_F(MovesShown, ADraggedRowTakesItsNewDateOnceTheFileHoldsIt)
{
    auto w = OpenWorkspace();
    platform::FlexGrid &g = *w->Mg;
    // Rows: 5 entry 03/01, 8 N°1, 9 Compta, 12 entry 01/02 (AddSmallWorkspace).
    ASSERT_EQ(g.TextMatrix(5, 1), QStringLiteral("03/01/2024"));
    ASSERT_EQ(g.TextMatrix(12, 1), QStringLiteral("01/02/2024"));
    const qint64 line = w->Ws.EntryBookmark(5);
    const QString books = g.TextMatrix(ComptaRow(w->Ws, 1), 3);
    QStringList datesAtCommit;
    QString booksAtCommit;
    atCommit() = [&] {
        for (int r = 1; r < int(w->Ws.Rows().size()); ++r) {
            if (w->Ws.EntryBookmark(r) == line && !g.TextMatrix(r, 1).isEmpty())
                datesAtCommit << g.TextMatrix(r, 1);
        }
        booksAtCommit = g.TextMatrix(ComptaRow(w->Ws, 1), 3);
    };
    testsupport::DragRow(*w->MgView, 5, 12, 1);
    atCommit() = nullptr;

    EXPECT_EQ(datesAtCommit, QStringList{QStringLiteral("03/01/2024")});
    EXPECT_EQ(booksAtCommit, books);
    ASSERT_EQ(w->Ws.EntryBookmark(g.Row()), line);
    EXPECT_EQ(g.TextMatrix(g.Row(), 1), QStringLiteral("01/02/2024"));
    EXPECT_NE(g.TextMatrix(ComptaRow(w->Ws, 1), 3), books);
    w->Unload();
}

// "Date" on a line when the disk is full: the user is told, and the grid stays as the user left
// it, a row dragged earlier where it was put (its place is the session's until "Terminer" stores
// it) and the same row current.
TEST_F(MovesShown, ADateTheFileRefusesLeavesTheGridAsTheUserLeftIt)
{
    testsupport::ScriptedUi ui;
    auto w = OpenWorkspace();
    platform::FlexGrid &g = *w->Mg;
    // The line of 10/01 (piece 3) dragged before the line of 03/01 (piece 2): both of 03/01, in
    // the order the user gave them, which a grid built from the file would not keep.
    const qint64 dragged = w->Ws.EntryBookmark(7);
    testsupport::DragRow(*w->MgView, 7, 5, 1);
    ASSERT_EQ(w->Ws.EntryBookmark(5), dragged);
    const int row = 6;
    ASSERT_EQ(g.TextMatrix(row, 1), QStringLiteral("03/01/2024"));
    g.SetRow(row);
    const qint64 line = w->Ws.EntryBookmark(row);
    const QStringList before = AllCells(g);

    ui.onShow(QStringLiteral("Sdate"), [](QWidget *d) {
        auto *dialog = static_cast<bankrec::Sdate *>(d);
        dialog->Text1->SetText(QStringLiteral("02/03/2024"));
        dialog->Command1->click();
    });
    ui.expectMessage(QStringLiteral("Confirmer la date au 02/03/2024 !"), platform::MsgAnswer::Yes);
    {
        const testsupport::ScopedWriteFailure full(testsupport::WriteFailure::DiskFull);
        w->Command6->click();
    }
    EXPECT_TRUE(ui.messageTexts().join(QLatin1Char('\n')).contains(QStringLiteral("disque plein")))
        << ui.messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(AllCells(g), before);
    EXPECT_EQ(g.Row(), row);
    EXPECT_EQ(w->Ws.EntryBookmark(g.Row()), line);
    w->Unload();
}

}   // namespace
