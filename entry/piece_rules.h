// The rules of a piece as the voucher entry holds it on screen: what its boxes are worth (day,
// amounts, payment method, dates), which places write a line and with which amount and side, the
// running balance and its caption, and the classes of accounts the checks look at.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <array>

#include "app/money.h"
#include "refdata/account_rules.h"

namespace entry {

inline constexpr int PlaceCount = 6;
// The most an amount box takes: "999999.99".
inline constexpr qint64 LargestBoxCents = 99999999;

// The three boxes of one line place: account, debit, credit.
struct PlaceBoxes {
    QString account;
    QString debit;
    QString credit;
};

// What the entry window's boxes hold when a piece is checked or saved.
struct PieceBoxes {
    QString day;         // day of the entry date
    QString label;       // piece label
    QString pieceDate;   // dd/mm/yyyy
    QString reference;
    QString payment;   // the chosen payment-method entry ("4 Chèque"); empty: none chosen
    std::array<PlaceBoxes, PlaceCount> places;
};

// The text of the side of a line that is not used.
QString NoAmountText();

// The whole part of the number a text begins with (blanks skipped), 0 when none: "15" 15,
// " 5x" 5, "" 0.
int LeadingInteger(const QString &text);

// A day of the journal month `month` of `year`: 1 to 31, 29 in February only in a year divisible
// by 4, no 31 in April, June, September and November.
bool DayIsValid(int day, int month, int year);

// The entry date of a day box in the journal month: "5/3/2024" for day " 5" of March 2024, and
// the date the library reads from it (1 January 100 when it is none).
QString EntryDateText(const QString &day, int month, int year);
QDate EntryDate(const QString &day, int month, int year);
// A date as dd/mm/yyyy, "" for a null date (a date text is read back by app::TextDate).
QString TextOfDate(const QDate &date);

// Whole cents of an amount box: "////////", "" and text without a number are 0; the value of
// a text is the number it begins with (app::LeadingAmountCents).
qint64 BoxCents(const QString &text);

// The reference proposed for a new piece: the journal's first letter, a blank and the piece
// number ("D 12").
QString ProposedReference(const QString &journal, qint64 piece);

// The payment method of a list entry: the numeric value of its first two characters ("4 Chèque"
// 4), 0 for none.
int PaymentCode(const QString &entry);

// The line a place writes: an account (blanks trimmed) and an amount above zero on one side.
// When both sides hold an amount the credit wins, as the entry always wrote it; the checks
// refuse such a place before anything is written.
struct PlaceLine {
    bool writes = false;
    QString account;
    qint64 cents = 0;
    QChar side;   // 'D' or 'C'
};
PlaceLine LineOfPlace(const PlaceBoxes &place);

// The running balance of the six places, placeholders left out, negative amounts with their sign.
struct Balance {
    qint64 debitCents = 0;
    qint64 creditCents = 0;
    qint64 cents() const { return app::DiffCents(debitCents, creditCents); }
    // "Valider" may be pressed: balanced and not empty.
    bool allowsSave() const { return debitCents == creditCents && debitCents != 0; }
};
// Added to `from` (the lines a piece keeps beside its places); throws app::CentsOverflow past the
// range.
Balance BalanceOf(const std::array<PlaceBoxes, PlaceCount> &places, const Balance &from = {});
// "Solde 0.00", "Solde 12.50", "Solde -3.00", "Solde .40".
QString BalanceCaption(qint64 cents);
// The widest balance a piece can show: every place's credit at its largest and no debit.
QString WidestBalanceCaption();

// What an account is to the piece checks (the chart's rules).
using refdata::AccountClass;
using refdata::ClassOf;

}   // namespace entry
