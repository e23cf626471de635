// The check pass of the receipts import: every data line of the file is read against the
// dossier's chart of accounts and the working year, its faults are marked cell by cell and
// counted by kind, and the verdict says whether the file may be imported.
#pragma once

#include "exchange/receipts_csv.h"

#include <QDate>
#include <QString>
#include <vector>

namespace exchange {

// The faults a line can carry, one bit each; all but BadMethod block the import.
enum ReceiptFault : unsigned {
    BadAccount = 1u << 0,       // not a level-9 account of the chart
    BadPaymentDate = 1u << 1,   // payment date absent or no calendar day
    BadAmount = 1u << 2,        // debit and credit both 0, both filled, one below 0, one above
                                // the largest amount of a line (app::MaxLineCents), or a field
                                // that holds more than an amount
    BadMethod = 1u << 3,        // payment-method code matches none of the nine codes
    MixedDate = 1u << 4,        // payment-date text differs from the piece's first line
    Unbalanced = 1u << 5,       // the line's piece has debits and credits that differ
    RepeatedLine = 1u << 6,     // the piece already has a line of this number
    OutsideYear = 1u << 7,      // payment date outside the working year: left out, not blocking
    BadPieceNumber = 1u << 8,   // a piece number the books cannot hold (below 0, beyond 32 bits)
    BadLineNumber = 1u << 9,    // a line number the books cannot hold (below 0, beyond 32 bits)
    BadBytes = 1u << 10,        // bytes that read as no character (UnreadableBytes)
    // Texts longer than their entry field, cut to its width: told, not blocking.
    CutLabel = 1u << 11,
    CutReference = 1u << 12,
};

constexpr unsigned kBlockingFaults = BadAccount | BadPaymentDate | BadAmount | MixedDate
                                     | Unbalanced | RepeatedLine | BadPieceNumber | BadLineNumber
                                     | BadBytes;

// One data line as the check read it. Texts are the file's fields as written; a text is empty,
// an amount 0 and a date absent when the layout has no column for it.
struct CheckedReceipt {
    int fileLine = 0;   // the line's number in the file, from 1
    qint64 piece = 0;   // the file's piece number
    QString pieceText;
    QString lineText;
    // The line's number in its piece as the books keep it: the explicit number (plus 1 from the
    // first line numbered 0 in the file on), or the line's place in its piece from 1.
    qint64 lineNumber = 0;
    std::optional<QDate> paymentDate;
    std::optional<QDate> extractionDate;   // absent stands for today
    std::optional<QDate> invoiceDate;      // absent: the payment date stands for it
    QString account;     // as written; an account longer than its field is a fault
    QString reference;   // cut to its entry field's width, as the import writes it
    QString label;       // likewise
    qint64 debitCents = 0;
    qint64 creditCents = 0;
    // The debit or credit field as written when it holds more than an amount (its cents are
    // then 0); empty otherwise.
    QString unreadDebit;
    QString unreadCredit;
    int method = 0;   // payment method 1 to 9, 0 when the code matches none
    QString methodCode;
    QString methodLabel;
    unsigned faults = 0;
    bool Blocks() const { return (faults & kBlockingFaults) != 0; }
};

// A piece: a run of consecutive lines with one piece number; a number that comes back after
// another piece starts a new piece.
struct CheckedPiece {
    std::size_t firstLine = 0;
    std::size_t lastLine = 0;
};

struct ReceiptsCheck {
    std::vector<CheckedReceipt> lines;
    std::vector<CheckedPiece> pieces;
    int badAccountCount = 0;       // "Compte absent ou non au plan comptable:"
    int badPaymentDateCount = 0;   // "Date de règlement absente ou incorrecte"
    int badAmountCount = 0;        // "Débit Crédit tous 2 à zéro ou tous 2 >0 ou <0"
    int badMethodCount = 0;        // "Erreurs sur code moyen de paiement"
    int unbalancedCount = 0;       // "Pièces déséquilibrées"
    int mixedDateCount = 0;        // "Dates règlements diff. selon la ligne"
    int repeatedLineCount = 0;     // lines whose explicit number repeats within the piece
    int badNumberCount = 0;        // lines whose piece or line number is negative or too large
    int badBytesCount = 0;         // lines with bytes that read as no character
    UnreadableBytes unreadable = UnreadableBytes::None;   // which, in this file's encoding
    int cutLabelCount = 0;                                // labels cut to their field's width
    int cutReferenceCount = 0;                            // references cut likewise
    int labelSize = 0;                                    // the widths they were cut to
    int referenceSize = 0;
    bool otherYears = false;   // some payment date lies outside the working year
    // True when no line or piece blocks the import.
    bool Passed() const;
};

// What the window's six counts do not show, one sentence each, under two headings: first the
// faults that block the import besides them (repeated line numbers, numbers negative or too
// large, the lines that hold unreadable bytes), whose lines the grid marks; then the warnings that
// do not block (the texts cut to their field's width). Empty when there is nothing to tell.
QString CheckMessage(const ReceiptsCheck &check);

// Checks the data lines read with `layout` against the chart (RsPlancpt, left on its index
// plancpt01) and the working year (current row of RsExo). Writes nothing.
ReceiptsCheck CheckReceipts(const std::vector<ReceiptsFileLine> &lines,
                            const ReceiptsLayout &layout);

}   // namespace exchange
