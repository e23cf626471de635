// What the piece viewer shows of one piece: the header taken from the line the caller left
// current in RsEcr (journal and month, day, label, piece date, reference, payment method, piece
// number), every line of the piece with its account, the account's label and its amount on its
// side, and the balance of the piece in whole cents.
#pragma once

#include <QString>
#include <vector>

namespace ledgers {

struct PieceViewLine {
    int number = 0;   // ecr.brnum
    QString account;
    QString accountLabel;   // "non retrouvé" when the chart has no such entry account
    bool debit = false;
    QString amountText;   // "0.00" for a line of amount 0
    qint64 cents = 0;
};

struct PieceView {
    bool found = false;   // RsEcr stood on a line
    QString title;        // "Journal des Dépenses Mois : 3 / 2024"
    int piece = 0;
    QString day;
    QString label;
    QString payment;
    QString pieceDate;
    QString reference;
    std::vector<PieceViewLine> lines;
    qint64 debitCents = 0;
    qint64 creditCents = 0;

    bool Balanced() const { return debitCents == creditCents; }
    // "Solde 0.00", or "Solde " and the difference, negative when the credits are larger.
    QString BalanceText() const;
};

// Reads the piece of the current RsEcr line in `journal` of `fiscalYear`: the header from that
// line, the lines of the piece in line order on index ecr01. Leaves RsEcr on index ecr01 and
// RsPlancpt on the last account looked up.
PieceView ReadPieceView(const QString &journal, int fiscalYear);

}   // namespace ledgers
