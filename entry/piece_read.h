// Reading a piece of the working year's journal JournalCode back from its entry lines, as the
// voucher entry shows it when a piece is changed.
#pragma once

#include "entry/piece_rules.h"

#include <QChar>
#include <QList>
#include <QString>

namespace entry {

struct StoredLine {
    int brnum = 0;
    QString account;
    qint64 cents = 0;
    QChar side;   // 'D' for a debit, 'C' for any other side
    bool validated = false;
};

struct StoredPiece {
    QList<StoredLine> lines;   // in line order
    bool validated = false;    // at least one line is validated
    // The six places cannot show the piece as it stands: a line numbered outside 1 to 6, lines
    // that differ in label, reference, piece date, payment method or entry date, or a line whose
    // amount is a number not above zero (lines of the receipts import). Such a piece is changed
    // in its header only, so that saving it keeps every line; one that does not balance takes
    // lines added to those it keeps. An amount that is no number leaves its piece unbalanced,
    // and its place shows it as 0 to be typed again.
    bool irregular = false;
    bool balanced = true;   // its debits equal its credits, each amount a number
    // Its lines' debits and credits as the entry window's balance adds them, negative amounts
    // with their sign; as far as they went when a sum leaves the range (the piece then never
    // balances).
    Balance amounts;

    // A validated piece that does not balance: it cannot be closed nor filed, so its accounts
    // and amounts may be completed, which the six places do when they show it whole.
    bool mendable() const { return validated && !balanced && !irregular; }
    // A piece that does not balance and that the six places cannot show, validated or not: it
    // is completed by lines added after its own, every line it holds kept as it stands.
    bool takesAddedLines() const { return !balanced && irregular; }
};

// Every line of (CurrentFiscalYear, JournalCode, number), walked on index ecr01, which RsEcr
// keeps; RsEcr's current row moves.
StoredPiece ReadPiece(int number);

}   // namespace entry
