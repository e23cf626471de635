// Row ids met one after another, most of them in runs of consecutive ones, as the rows of a leaf
// and of the leaves after it come: a run is kept as its first and last id, an id alone as itself,
// so that millions of rows take a few bytes, and no id more than eight.
#pragma once

#include <QtGlobal>
#include <utility>
#include <vector>

namespace platform::db {

class RowIdRuns {
public:
    void Add(qint64 id);
    // Whether some id added lies above `above`, up to `upTo`. Once asked, no more are added.
    bool AnyIn(qint64 above, qint64 upTo);

private:
    std::vector<qint64> alone_;
    std::vector<std::pair<qint64, qint64>> runs_;   // first, last
    enum class Last { None, Alone, Run } last_ = Last::None;
    // Once asked: the runs by their first id, and the highest last id of each run and those
    // before it.
    bool sorted_ = false;
    std::vector<qint64> highestUpTo_;
};

}   // namespace platform::db
