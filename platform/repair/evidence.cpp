/*
 * Sums every witness's count, then returns the first known testimony whose digest, counted over
 * all known witnesses alike, outnumbers the rest with at most one against; otherwise disputed, or
 * silent when none speak.
 */
#include "platform/repair/evidence.h"

namespace platform::db {

Verdict Judge(const std::vector<Testimony> &said)
{
    int total = 0;
    for (const Testimony &t : said)
        total += t.count;
    if (total == 0)
        return {};
    for (size_t i = 0; i < said.size(); ++i) {
        if (!said[i].known)
            continue;
        int support = 0;
        for (const Testimony &t : said) {
            if (t.known && t.digest == said[i].digest)
                support += t.count;
        }
        const int against = total - support;
        // A record against two matching entries gives total 3: the entries' support is 2 and
        // against is 1, so they stand, while the record's support of 1 faces 2 against.
        if (against <= 1 && support > against)
            return {Verdict::Judged, i, support};
    }
    return {Verdict::Disputed, 0, 0};
}

}   // namespace platform::db
