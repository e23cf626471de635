// What a test compares of the workspace with a fresh rebuild: every balance row, the bank-only
// totals, and which rows stand in each statement's block (their order inside a block aside).
#pragma once

#include "bankrec/workspace_grid.h"
#include "platform/grid/flexgrid.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bankrectest {

using bankrec::GridRow;
using bankrec::RowKind;
using bankrec::Workspace;

inline bool IsLine(const GridRow &r)
{
    return r.kind == RowKind::Entry || r.kind == RowKind::BankLine;
}

// The grid row of an entry line, 0 when the grid does not show it.
inline int RowOf(const Workspace &ws, qint64 entry)
{
    for (int i = 1; i < int(ws.Rows().size()); ++i)
        if (ws.EntryBookmark(i) == entry)
            return i;
    return 0;
}

// The statement whose block holds row i by its place in the grid: the first statement row
// below it, 0 when the closing row comes first.
inline int BlockByPlace(const Workspace &ws, int i)
{
    const auto &rows = ws.Rows();
    for (int j = i + 1; j < int(rows.size()); ++j) {
        if (rows[j].kind == RowKind::Statement)
            return rows[j].statement;
        if (rows[j].kind == RowKind::Closing)
            return 0;
    }
    return 0;
}

inline QString Cells(const platform::FlexGrid &g, int row, int from, int to)
{
    QStringList cells;
    for (int c = from; c <= to; ++c)
        cells << g.TextMatrix(row, c);
    return cells.join(QLatin1Char('|'));
}

struct Picture {
    std::map<int, QString> compta;   // statement -> its Compta row's cells
    std::map<int, std::vector<std::pair<int, qint64>>> blocks;   // block -> (kind, record)
    std::map<std::pair<int, qint64>, QString> lines;             // (kind, record) -> cells 0 to 5
    QString closing;
    bankrec::BankLineTotals totals;
};

inline Picture PictureOf(const Workspace &ws, const platform::FlexGrid &g)
{
    Picture p;
    const auto &rows = ws.Rows();
    EXPECT_EQ(int(rows.size()), g.Rows());
    for (int i = 1; i < int(rows.size()); ++i) {
        const GridRow &r = rows[i];
        if (r.kind == RowKind::Compta)
            p.compta[r.statement] = Cells(g, i, 0, 5);
        else if (r.kind == RowKind::Closing)
            p.closing = Cells(g, i, 0, 5);
        else if (IsLine(r)) {
            const int block = BlockByPlace(ws, i);
            EXPECT_EQ(r.statement, block) << "row " << i;
            const std::pair key{int(r.kind), r.bookmark};
            p.blocks[block].push_back(key);
            p.lines[key] = Cells(g, i, 0, 5);
        }
    }
    for (auto &[block, keys] : p.blocks)
        std::sort(keys.begin(), keys.end());
    p.totals = ws.BankTotals();
    return p;
}

// Compares the workspace on `grid` with a fresh rebuild of the same account and detail.
inline void ExpectSameAsRebuild(const Workspace &ws, const platform::FlexGrid &grid,
                                const std::string &context)
{
    platform::FlexGrid freshGrid;
    Workspace fresh(freshGrid);
    fresh.AccountBookmark = ws.AccountBookmark;
    fresh.ShowDetail = ws.ShowDetail;
    fresh.SetUpGrid();
    fresh.RebuildGrid();
    const Picture now = PictureOf(ws, grid), expected = PictureOf(fresh, freshGrid);
    EXPECT_EQ(now.compta, expected.compta) << context;
    EXPECT_EQ(now.closing, expected.closing) << context;
    EXPECT_EQ(now.blocks, expected.blocks) << context;
    EXPECT_EQ(now.lines, expected.lines) << context;
    EXPECT_EQ(now.totals, expected.totals) << context;
    EXPECT_EQ(ws.AfterStatementsIn(), fresh.AfterStatementsIn()) << context;
    EXPECT_EQ(ws.AfterStatementsOut(), fresh.AfterStatementsOut()) << context;
}

}   // namespace bankrectest
