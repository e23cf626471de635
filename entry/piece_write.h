// What the writes of pieces share: one transaction that keeps the cursors clean when it fails,
// and the walk over every line of a piece.
#pragma once

#include "app/act_write.h"
#include "app/entry_side.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace platform::db {
class Recordset;
}   // namespace platform::db

namespace entry {

// One transaction on the dossier database for one act on pieces; a failed act also drops the
// edits left pending on RsEcr, RsSoldcpt and RsExo.
class PieceWrite : public app::ActWrite {
public:
    PieceWrite();
};

// One entry line as the voucher entry and the receipts import write it.
struct NewEntryLine {
    int numex = 0;
    QString jocod;
    int pinum = 0;
    int brnum = 0;
    QDate opdat;
    int joan = 0;
    int jomois = 0;
    int ecday = 0;
    QDate ecdat;
    QString numcp;
    QString eclib;
    qint64 cents = 0;
    app::EntrySide side = app::EntrySide::Debit;
    QString refpi;
    int mp = 0;
    QDate datpi;
    // The voucher entry gives a draft its date of entry; the receipts import leaves it unwritten
    // (the empty date) until the validation.
    std::optional<QDate> datval;
    // Written validated (bval True): a line that completes a validated piece.
    bool validated = false;
    // On an account under reconciliation in the year: written with its starting bank fields.
    bool bankLine = false;
};

// Adds the line to `ecr` in one insert (lock-waiting); bval False unless `validated`. Returns
// the new row's bookmark; the cursor's current row is not moved.
qint64 AddEntryLine(platform::db::Recordset &ecr, const NewEntryLine &line);

// Bookmarks of every line of piece `number` of JournalCode in the working year, in line order.
// RsEcr is set to index ecr01 and moves.
QList<qint64> PieceLineRows(int number);

// Takes every line of the piece out of its account's totals and deletes it, whatever its line
// number. RsEcr is left on index ecr01 with no current row. A piece holding a validated line is
// refused (DbError) before anything moves.
void RemovePieceLines(int number);

}   // namespace entry
