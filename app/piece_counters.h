// Which counter of its year a journal's pieces take: "DP" its own (pinumd), every other journal
// that of the receipts (pinumr). Said here alone.
#pragma once

#include "app/fields.h"

#include <QString>
#include <algorithm>

namespace app {

inline bool TakesExpenseCounter(const QString &journal)
{
    return journal == QLatin1String("DP");
}

// The field of a year's row that holds the last piece number of `journal`.
inline QString CounterField(const QString &journal)
{
    return TakesExpenseCounter(journal) ? fields::pinumd : fields::pinumr;
}

// The last piece number of each journal of a year.
struct PieceCounters {
    qint64 pinumd = 0;   // journal "DP"
    qint64 pinumr = 0;   // journal "RC"

    qint64 &Of(const QString &journal) { return TakesExpenseCounter(journal) ? pinumd : pinumr; }
    void Raise(const QString &journal, qint64 pinum)
    {
        qint64 &counter = Of(journal);
        counter = std::max(counter, pinum);
    }
};

}   // namespace app
