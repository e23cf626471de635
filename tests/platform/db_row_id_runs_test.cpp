// Row ids held as runs: whatever order and gaps they come in, a range holds one exactly when
// some id added lies in it.
#include "platform/repair/row_id_runs.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using platform::db::RowIdRuns;

namespace {

constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Highest = std::numeric_limits<qint64>::max();

TEST(RowIdRuns, ARangeHoldsAnIdExactlyWhenOneWasAdded)
{
    const std::vector<std::vector<qint64>> added = {
        {},
        {5},
        {1, 2, 3, 4, 5, 10, 11, 12},
        {10, 11, 12, 1, 2, 3, 4, 5},            // runs met out of order
        {1, 3, 5, 7, 2, 4},                     // ids alone, then filling gaps
        {100, 101, 102, 103, 200, 1, 2, 150},   // a run spanning an id alone's range
        {Lowest, Lowest + 1, Highest - 1, Highest},
        {1, 2, 3, 2, 3, 4},   // an id met twice
    };
    for (const std::vector<qint64> &ids : added) {
        RowIdRuns runs;
        for (const qint64 id : ids)
            runs.Add(id);
        // Every range between the ids met and around them, against the ids themselves.
        std::vector<qint64> edges = {Lowest, Highest, 0};
        for (const qint64 id : ids) {
            edges.push_back(id);
            if (id != Lowest)
                edges.push_back(id - 1);
        }
        for (const qint64 above : edges) {
            for (const qint64 upTo : edges) {
                bool expected = false;
                for (const qint64 id : ids)
                    expected = expected || (id > above && id <= upTo);
                EXPECT_EQ(runs.AnyIn(above, upTo), expected)
                    << "ids: " << ids.size() << " (first " << (ids.empty() ? 0 : ids[0])
                    << "), above " << above << ", up to " << upTo;
            }
        }
    }
}

}   // namespace
