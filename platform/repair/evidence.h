// The one rule of evidence by which the repair changes what the books say: a value stands where
// its witnesses agree. A row's witnesses are its record and its entries in the file's indexes;
// what one of them alone says against the others counts for nothing.
#pragma once

#include <QtGlobal>
#include <vector>

namespace platform::db {

// What witnesses of one field of a row say: a digest of the value, and how many say it (an
// index's entries of the row, copies of one another). `known` is false for witnesses that hold
// another value than the one read of their index, unread: they contradict, and give nothing.
struct Testimony {
    quint64 digest = 0;
    int count = 1;
    bool known = true;
};

// The field's value as judged: given by the testimony `witness` (its place in the list), and
// by `support` witnesses in all; or disputed, no value standing; or silent, none speaking.
struct Verdict {
    enum Kind { Silent, Judged, Disputed } kind = Silent;
    size_t witness = 0;
    int support = 0;
};

// A value stands when no more than one witness contradicts it and more witnesses give it than
// contradict it: a record alone against two entries alike gives way (its bytes were damaged,
// not theirs), one entry against its record and another entry is that damaged witness, and one
// against one decides nothing.
Verdict Judge(const std::vector<Testimony> &said);

}   // namespace platform::db
