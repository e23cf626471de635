// What the writes of pieces share: one transaction that keeps the cursors clean when it fails,
// and the walk over every line of a piece.
#pragma once

#include <QList>
#include <memory>

namespace platform::db {
class Transaction;
}

namespace entry {

// One transaction on the dossier database for one act on pieces. Unless Commit() was called, the
// end of the object rolls everything back and cancels any edit left pending on RsEcr, RsSoldcpt
// and RsExo.
class PieceWrite {
public:
    PieceWrite();
    ~PieceWrite();
    PieceWrite(const PieceWrite &) = delete;
    PieceWrite &operator=(const PieceWrite &) = delete;
    void Commit();

private:
    std::unique_ptr<platform::db::Transaction> transaction_;
    bool committed_ = false;
};

// Bookmarks of every line of piece `number` of JournalCode in the working year, in line order.
// RsEcr is set to index ecr01 and moves.
QList<qint64> PieceLineRows(int number);
bool PieceHasLines(int number);

// Takes every line of the piece out of its account's totals and deletes it, whatever its line
// number. RsEcr is left on index ecr01 with no current row. A piece holding a validated line is
// refused (DbError) before anything moves.
void RemovePieceLines(int number);

} // namespace entry
