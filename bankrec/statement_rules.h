// The rules of bank statements (crabr) and of bank-only lines (ajb), and the date rule of the
// statement-date dialog, as functions the dialogs call: numbering, the dates a statement or a
// line may take, the amounts they hold, and their writing.
//
// A statement's balance and a bank-only line's amount are stored as a positive number of cents
// with their side: a minus sign typed in front of an amount stands for the other side.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace bankrec {

// --- Statements ---------------------------------------------------------------------------------

// The number the next statement of the account in the working year takes: one more than the
// highest it has, 0 (the opening balance) when it has none. RsCrabr moves.
int NextStatementNumber(const QString &account);
// The date of statement `number` of the account in the working year, null when there is none.
// RsCrabr moves.
QDate StatementDate(const QString &account, int number);

struct StatementInput {
    bool debit = false, credit = false;   // Option1(0) "Solde débiteur", Option1(1)
    QString date;                         // Text2
    QString amount;                       // Text3
};
// The message refusing a statement, empty when it may be written. `number` is the statement
// being added (0 for the opening balance and for a change, which have no date rule); a new
// statement's date must be after `previous` and not after `last`, the year's last day.
QString CheckStatement(const StatementInput &input, int number, const QDate &previous,
                       const QDate &last);
// Adds statement `number` of the account, or (number < 0) changes the balance of the current
// RsCrabr row; RsCrabr is left on the row written. The input has passed CheckStatement. Throws,
// with nothing written, when the file refused it.
void SaveStatement(const StatementInput &input, const QString &account, int number);

// --- Bank-only lines ------------------------------------------------------------------------

struct BankLineInput {
    bool debit = false, credit = false;   // Option1(0) "débit", Option1(1) "Crédit"
    QString date;                         // Text2
    QString amount;                       // Text3
};
// The message refusing a bank-only line: no side, a date outside the working year
// [first, last], an amount that is no number or is zero. Empty when it may be written.
QString CheckBankLine(const BankLineInput &input, const QDate &first, const QDate &last);
// The sequence a new line of the account on `date` takes: one more than the last of that date.
int NextBankLineNumber(const QString &account, const QDate &date);
// Writes the line (kind 4 or 5) and leaves RsAjb on it; returns its bookmark. Throws, with
// nothing written, when the file refused it.
qint64 SaveBankLine(const BankLineInput &input, const QString &account, int kind);

// --- Statement date -------------------------------------------------------------------------

// A line may be moved to a date from the year's first day to the day after its last day.
bool DateInReach(const QDate &date, const QDate &first, const QDate &last);

}   // namespace bankrec
