// The checks a piece goes through when "Valider" is pressed in the voucher entry, before anything
// is written. They show nothing: they return their verdict, the Yes/No warnings met on the way
// and the refusal that stops them, which the window puts to the user (entry/piece_questions.h).
#pragma once

#include "entry/piece_rules.h"

#include <QStringList>
#include <functional>

namespace platform::db {
class Recordset;
}

namespace entry {

// What the checks are given beside the boxes: the journal month the day belongs to, and the
// look-up of an entry account of the chart (true when `account`, trimmed, takes entries).
struct PieceContext {
    int month = 0;
    int year = 0;
    std::function<bool(const QString &account)> isEntryAccount;
};

// The context of the journal month `month` of `year` whose accounts are looked up in `plancpt`
// (the look-up moves that cursor, as refdata::SeekEntryAccount does).
PieceContext ChartContext(int month, int year, platform::db::Recordset &plancpt);

// The checks' verdict. The checks go on past a warning as if it were accepted and stop at the
// first refusal: the piece may be written when every warning is answered Yes and there is no
// refusal. A warning answered No refuses the piece without a further message.
struct PieceVerdict {
    QStringList warnings;   // the Yes/No questions, in the order they are asked
    QString refusal;        // shown (OK) once the warnings are accepted; empty: none
    // CheckPiece empties account boxes once it reaches the accounts, after this many of the
    // warnings; -1: it stopped before them and `boxes` is as it came.
    int warningsBeforeAccounts = -1;

    // Written without a question: no warning and no refusal.
    bool passes() const { return warnings.isEmpty() && refusal.isEmpty(); }
};

// A new or draft piece: day, label, payment method, day of the month, piece date against the
// entry date, accounts and amounts, VAT against the treasury amount, payment method against the
// treasury accounts. The account boxes of the known accounts that come before the first place
// holding an amount are emptied in `boxes`.
//
// Besides, a place that holds an amount on an account outside the chart's entry accounts (or on
// no account), or an amount on both sides, refuses the piece with "N° Compte erroné !": a piece
// is written whole and balanced, or not at all.
PieceVerdict CheckPiece(PieceBoxes &boxes, const PieceContext &context);

// Lines added to a piece that keeps every line it holds, under its own header: the accounts and
// amounts of the places as CheckPiece checks them, and nothing of the header, which is the
// piece's; no question is asked (those of the payment method and the VAT look at lines the
// places do not show).
PieceVerdict CheckAddedLines(PieceBoxes &boxes, const PieceContext &context);

// A validated piece whose header only is rewritten: label, payment method, piece date against
// the entry date, payment method against the treasury accounts.
PieceVerdict CheckPieceHeader(const PieceBoxes &boxes, const PieceContext &context);

}   // namespace entry
