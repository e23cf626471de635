// Walks over a cursor's rows: where they start, where their condition ends them, where they leave
// the cursor, and writes made while walking.
#include "db_fixture.h"

#include <functional>

using namespace dbtest;

namespace {

QString K(const Recordset &r)
{
    return r.Text(QStringLiteral("k"));
}

TEST_F(CursorTest, RowWalksStartAndEndWhereTheySay)
{
    const auto isB = [](const Recordset &r) { return K(r) == QLatin1String("B"); };
    struct Case {
        const char *name;
        std::function<RowWalk(Recordset &)> walk;
        QList<qint64> rows;   // n of each row walked
        int after;            // n of the row the cursor is left on, 0: none
    };
    const Case cases[] = {
        {"whole index", [](Recordset &r) { return r.Rows(); }, {1, 2, 3, 4, 5}, 0},
        {"from a key", [](Recordset &r) { return r.RowsFrom(">=", {"B"}); }, {3, 4, 5}, 0},
        {"while the key holds",
         [&](Recordset &r) { return r.RowsFrom(">=", {"B"}).While(isB); },
         {3, 4},
         5},
        {"from an equal key",
         [&](Recordset &r) {
             return r.RowsFrom("=", {"b", 4}).While(isB);
         },
         {4},
         5},
        {"condition false at once", [&](Recordset &r) { return r.Rows().While(isB); }, {}, 1},
        {"seek past the end", [](Recordset &r) { return r.RowsFrom(">=", {"D"}); }, {}, 0},
        // Found nothing equal: no current row, yet not Eof.
        {"seek with no match", [](Recordset &r) { return r.RowsFrom("=", {"BB"}); }, {}, 0},
        {"seek with no match, condition",
         [&](Recordset &r) {
             return r.RowsFrom("=", {"A", 9}).While(isB);
         },
         {},
         0},
        {"onward from the current row",
         [](Recordset &r) {
             r.Seek(QStringLiteral("="), {QStringLiteral("A"), 2});
             return r.RowsOnward();
         },
         {2, 3, 4, 5},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<qint64> rows;
        for (Recordset &row : c.walk(*rs))
            rows << row.Int(QStringLiteral("n"));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(rs->Index(), QLatin1String("ix"));
        if (c.after)
            EXPECT_EQ(rs->Int(QStringLiteral("n")), c.after);
        else
            EXPECT_THROW(rs->Bookmark(), DbError);
    }
}

TEST_F(CursorTest, RowWalkOfAnEmptyTableHasNoRow)
{
    auto db2 = Database::Create(path(QStringLiteral("e.mdb")), {SampleTable()});
    auto e = db2->OpenTable(QStringLiteral("t"));
    int rows = 0;
    for (Recordset &row : e->Rows())
        rows += row.Bookmark() != 0;
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(e->Eof());
}

// A row deleted or changed in the body: the walk steps on from it as a hand loop's MoveNext does.
TEST_F(CursorTest, RowWalkGoesOnAfterWritesInItsBody)
{
    QList<qint64> seen;
    for (Recordset &row : rs->RowsFrom(QStringLiteral(">="), {QStringLiteral("A")})) {
        seen << row.Int(QStringLiteral("n"));
        if (K(row) == QLatin1String("A")) {
            row.Delete();
        } else {
            row.Edit();
            row.SetField(QStringLiteral("m"), QStringLiteral("vu"));
            row.Update();
        }
    }
    EXPECT_EQ(seen, (QList<qint64>{1, 2, 3, 4, 5}));
    QList<qint64> left;
    for (Recordset &row : rs->Rows().While(
             [](const Recordset &r) { return r.Text(QStringLiteral("m")) == QLatin1String("vu"); }))
        left << row.Int(QStringLiteral("n"));
    EXPECT_EQ(left, (QList<qint64>{3, 4, 5}));
}

}   // namespace
