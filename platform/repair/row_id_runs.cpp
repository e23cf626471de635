/*
 * Keeps ids either as runs or alone, and answers whether any id falls in a range by binary search
 * over each. The lists are sorted and indexed on the first AnyIn, which is why no id may follow
 * it.
 */
#include "platform/repair/row_id_runs.h"

#include <algorithm>
#include <limits>

namespace platform::db {

void RowIdRuns::Add(qint64 id)
{
    // The lowest id has no predecessor, and id - 1 would overflow.
    const bool follows = id != std::numeric_limits<qint64>::min();
    // An id one past the lone id just added turns both into a run: 7 then 8 gives run (7, 8).
    if (follows && last_ == Last::Alone && alone_.back() == id - 1) {
        runs_.emplace_back(id - 1, id);
        alone_.pop_back();
        last_ = Last::Run;
    } else if (follows && last_ == Last::Run && runs_.back().second == id - 1) {
        runs_.back().second = id;
    } else {
        alone_.push_back(id);
        last_ = Last::Alone;
    }
}

bool RowIdRuns::AnyIn(qint64 above, qint64 upTo)
{
    if (!sorted_) {
        std::sort(alone_.begin(), alone_.end());
        std::sort(runs_.begin(), runs_.end());
        // Runs sorted by first id need not end in order, so each slot holds the highest end so
        // far.
        highestUpTo_.resize(runs_.size());
        qint64 highest = std::numeric_limits<qint64>::min();
        for (size_t i = 0; i < runs_.size(); ++i)
            highestUpTo_[i] = highest = std::max(highest, runs_[i].second);
        sorted_ = true;
    }
    if (above >= upTo)
        return false;
    if (auto a = std::upper_bound(alone_.begin(), alone_.end(), above);
        a != alone_.end() && *a <= upTo)
        return true;
    // A run that begins within the range, or one that begins before it and ends past its start.
    const auto r = std::upper_bound(runs_.begin(), runs_.end(), above,
                                    [](qint64 id, const auto &run) { return id < run.first; });
    if (r != runs_.end() && r->first <= upTo)
        return true;
    // A run starting at or before `above` may still reach past it: runs (1, 10), (3, 4) with above
    // 5, up to 8, give a highest end of 10 > 5.
    return r != runs_.begin() && highestUpTo_[size_t(r - runs_.begin()) - 1] > above;
}

}   // namespace platform::db
