// The whole-year run: what it types (the dossier, the accounts, the pieces, the receipts file,
// the bank's statements) and the fixture whose stages drive the program's windows through the
// year, keeping the books as typed to check what the windows show.
#pragma once

#include "acceptance/person.h"

#include "app/money.h"
#include "app/state.h"
#include "app/windows/main_window.h"
#include "support/app_fixture.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <functional>

class QAction;

namespace bankrec {
class Frapb2;
}
namespace entry {
class Fsais;
class Secr;
}   // namespace entry
namespace platform {
class FlexGrid;
}
namespace testsupport {
class ScriptedUi;
}

namespace acceptance {

using app::St;

inline const QString Password = QStringLiteral("tav24");
inline const QString DossierName = QStringLiteral("Cabinet Lune");
inline const QString Siren = QStringLiteral("732829320");

// An account the run adds, with the 2035-A line it feeds as the line list shows it.
struct NewAccount {
    const char *number;
    const char *label;
    const char *line;
    const char *lineRow;
};
inline const NewAccount Accounts[] = {{"606800", "FOURNITURES INFORMATIQUES", "27", "27 "},
                                      {"706300", "HONORAIRES EXPERTISES", "01AA", "1 AA"}};

// One line of the books as the run typed it.
struct BookLine {
    QString journal;
    int piece = 0;
    QDate date;
    QString account;
    bool debit = false;
    qint64 cents = 0;
    QDate bankDate = date;   // where the bank shows a line of the bank account
};

// A piece of two lines: the account of its journal's side, and the bank on the other side.
struct Piece {
    const char *journal;
    int month;
    int day;
    const char *label;
    const char *account;
    qint64 cents;
    enum How { Typed, BalancedWithS, Model } how = Typed;
};

inline QString AmountText(qint64 cents)
{
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

inline QString AmountOrEmpty(qint64 cents)
{
    return cents ? AmountText(cents) : QString();
}

struct Sides {
    qint64 debit = 0;
    qint64 credit = 0;
    qint64 Balance() const { return std::abs(debit - credit); }
};

// The 2035-A line each account of the run feeds; receipts lines first.
inline const QHash<QString, QString> ReturnLines{{"706100", "01AA"}, {"706300", "01AA"},
                                                 {"613200", "15BF"}, {"606100", "20"},
                                                 {"606400", "27"},   {"606800", "27"}};

// The pieces of the run, in the order they are typed (each month of the expenses, then of the
// receipts). The last expense piece of March is deleted; the first of February changed.
inline const Piece Pieces[] = {
    {"DP", 1, 5, "LOYER JANVIER", "613200", 80000, Piece::BalancedWithS},
    {"DP", 1, 20, "", "606800", 25000, Piece::Model},
    {"DP", 2, 10, "FOURNITURES", "606400", 4550},
    {"DP", 2, 25, "EDF", "606100", 12000},
    {"DP", 3, 8, "LOYER MARS", "613200", 80000},
    {"DP", 3, 28, "ERREUR", "606300", 1000},
    {"RC", 1, 12, "HONORAIRES DUPONT", "706100", 150000},
    {"RC", 1, 26, "EXPERTISE MARTIN", "706300", 90000},
    {"RC", 2, 14, "HONORAIRES DURAND", "706100", 70000},
    {"RC", 2, 27, "HONORAIRES PETIT", "706100", 35000},
    {"RC", 3, 9, "EXPERTISE LEROY", "706300", 120000},
    {"RC", 3, 22, "HONORAIRES MOREAU", "706100", 45000},
};

// The receipts file of the billing: pieces of the bank against a fee account, with the day
// they were paid.
struct ImportedPiece {
    const char *paid;
    const char *account;
    const char *label;
    qint64 euros;
};
inline const ImportedPiece Imported[] = {{"20240215", "706100", "Bernard, Paul", 420},
                                         {"20240318", "706300", "Roux, Anne", 380}};

// The bank's statements of the bank account as printed: the opening balance of the year, then
// January and February, each in the account's favour ("créditeur"). February's balance is short
// of the books by bank charges that nobody has entered yet.
struct Statement {
    QDate date;
    qint64 cents;
};
inline const Statement Statements[] = {
    {QDate(2023, 12, 31), 200000}, {QDate(2024, 1, 31), 230000}, {QDate(2024, 2, 29), 448310}};

// The bank-only line: a cheque written last year that the bank paid on 4 January.
inline const QDate PriorYearChequeDate(2024, 1, 4);
inline const qint64 PriorYearChequeCents = 15000;

// The receipt the bank credited only in February, dragged to that statement.
inline const char *const LateReceipt = "EXPERTISE MARTIN";

class WholeYear : public testsupport::AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start, the dossier, its year, accounts and model (setup_stages.cpp).
    void Quit();
    void Start(bool first);
    void SetIdentity();
    void OpenYear(bool create);
    void AddAccounts();
    void AddModel();

    // The pieces typed, changed and deleted, the receipts imported and the validation
    // (entry_stages.cpp).
    void TypePiece(entry::Secr &w, const Piece &p);
    void ChangePiece(entry::Fsais &list, int number, qint64 cents);
    void DeletePiece(entry::Fsais &list, int number, testsupport::ScriptedUi &ui);
    static void SelectPiece(entry::Fsais &list, int number);
    void EnterJournal(const QString &journal);
    void ImportReceipts();
    void ValidateAllMonths();

    // The bank reconciliation (reconciliation_stage.cpp).
    void ReconcileBank();
    static int RowWithText(const platform::FlexGrid &g, int col, const QString &text);
    void MoveLateReceipt(bankrec::Frapb2 &w);
    qint64 BooksAtBank(const QDate &upTo) const;
    void ExpectReconciliation(bankrec::Frapb2 &w);

    // The year's close and its FEC file (close_stages.cpp).
    void CloseYearAndGenerateFec();
    void ExpectFecTellsTheBooks();

    // What the view windows show (view_checks.cpp).
    template <typename Window>
    QList<QStringList> View(QAction *item, const QString &name,
                            std::function<bool(Window &)> built = {});
    QMap<QString, Sides> AccountSides() const;
    qint64 JournalTotal(const QString &journal) const;
    qint64 ReturnResult() const;
    void ExpectViewsTellTheBooks();

    static void Click(QAbstractButton *b) { acceptance::Click(b); }

    QPointer<app::Fcpt> main;
    QList<BookLine> books;
    bool yearClosed = false;
};

}   // namespace acceptance
