// The rules of a row of the chart of accounts (plancpt): the look-up of an entry account, which
// accounts feed the 2035-A return, the checks of a new account, the writing of an added or
// modified account, and whether entry lines still name an account.
#pragma once

#include <QString>

namespace platform::db {
class Recordset;
}

namespace refdata {

// The level (plancpt.pcniv) of the chart's rows that take entry lines: "9". The other levels are
// headings that group them.
QString EntryLevel();
bool IsEntryLevel(const QString &pcniv);

// Sets plancpt to plancpt01 and seeks the account that takes entries (level "9"); true when
// found, plancpt then standing on it.
bool SeekEntryAccount(platform::db::Recordset &plancpt, const QString &account);

// The class of an account is the digit its number begins with: 6 expenses, 7 receipts, 5
// financial accounts, ...; -1 for a number that begins with no digit.
int ClassDigit(const QString &number);
bool IsExpenseAccount(const QString &number);   // class 6
bool IsReceiptAccount(const QString &number);   // class 7

// Class 6 (expenses) and class 7 (receipts) accounts are the ones linked to 2035-A lines.
bool FeedsTaxReturn(const QString &number);

// Treasury accounts: class 5 and the owner's account "108..." (the only class-1 one).
bool IsTreasuryAccount(const QString &number);

// What an account is to a piece's checks, tested in this order: operating (classes 6, 7 and 2),
// treasury, VAT ("44" followed by at least one more character), anything else.
enum class AccountClass { Other, Operating, Treasury, Vat };
AccountClass ClassOf(const QString &account);

// The refusal of a new entry account numbered `number` (trimmed here), empty when it may be
// created: "N°Compte obligatoire!" for a blank number, "Compte existant!" when an entry account
// of that number exists. Leaves RsPlancpt on index plancpt01.
QString CheckNewAccount(const QString &number);

// What the account dialog writes.
struct AccountEntry {
    QString number;   // adding only: the typed number, stored trimmed
    QString label;    // stored as given
    QString link;     // the 2035-A line code; "" for none
};

// Adds a level-9 account (adding) or rewrites the label and link of the current row of RsPlancpt
// (modifying; its number never changes), through the lock-waiting edits. An account outside
// classes 6 and 7 is stored without link. The row written is left current. A refused write is
// cancelled and thrown, nothing written.
void SaveAccount(bool adding, const AccountEntry &entry);

// An entry line of any fiscal year names the account. Leaves RsEcr on index ecr04.
bool AccountInUse(const QString &number);

// Deletes the current row of RsPlancpt when it is an entry account (level "9") that no entry
// line names, whatever the window offered; true when it went. Through the lock-waiting delete,
// whose refusal is thrown.
bool DeleteEntryAccount();

}   // namespace refdata
