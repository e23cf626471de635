// Account totals and piece numbers.
#include "app/totals.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/money.h"
#include "app/piece_counters.h"
#include "app/state.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <algorithm>
#include <memory>

namespace app {
namespace {

using platform::db::Recordset;

// Writes into whichever RsExo row is current, with no seek: the callers keep the working year's
// row current.
void SetCounter(qint64 value)
{
    Recordset &exo = Rs(St().RsExo);
    WaitEdit(exo);
    exo.SetField(CounterField(St().JournalCode), value);
    exo.Update();
}

// The highest piece number the lines of `journal` in year `numex` bear, 0 when none: the last row
// of that journal and year in ecr01's order.
qint64 HighestPieceOfLines(qint64 numex, const QString &journal)
{
    // A cursor of its own, so the shared RsEcr keeps its index and row; it is closed when the
    // function returns.
    const std::unique_ptr<Recordset> ecr = St().DbDossier->OpenTable(QStringLiteral("ecr"));
    ecr->SetIndex(QStringLiteral("ecr01"));
    ecr->Seek(QStringLiteral("<="), {numex, journal});
    // The row found by the seek may belong to another year or journal (or there may be none): only
    // a row of the same year and journal, the journal compared through FoldedText, gives a number.
    if (ecr->NoMatch() || ecr->Int(fields::numex) != numex
        || platform::db::FoldedText(ecr->Text(fields::jocod)) != platform::db::FoldedText(journal))
        return 0;
    return ecr->Int(fields::pinum);
}

}   // namespace

qint64 LastPieceNumber(const QString &journal)
{
    const Recordset &exo = Rs(St().RsExo);
    // The largest of the three: counter 12 with lines up to 15 gives 15; a counter of -3 with no
    // lines gives 0.
    return std::max({qint64(0), exo.Int(CounterField(journal)),
                     HighestPieceOfLines(exo.Int(fields::numex), journal)});
}

std::optional<int> NextPieceNumber()
{
    const qint64 last = LastPieceNumber(St().JournalCode);
    // Checked before adding 1, as int(last + 1) would not fit: with last 41 the next is 42, with
    // last equal to LargestPieceNumber there is none.
    if (last >= LargestPieceNumber)
        return std::nullopt;
    return int(last + 1);
}

namespace {

// The journal as its messages name it.
QString JournalName(const QString &journal)
{
    // Only "DP" is the expense journal; every other code is named Recettes.
    return journal == QLatin1String("DP") ? QString::fromUtf8("Dépenses")
                                          : QStringLiteral("Recettes");
}

}   // namespace

QString NoPieceNumberLeft(const QString &journal)
{
    return QString::fromUtf8("Enregistrement impossible : le journal des %1 a atteint son dernier "
                             "numéro de pièce possible (%2) !")
        .arg(JournalName(journal))
        .arg(LargestPieceNumber);
}

QString TooFewPieceNumbersLeft(const QString &journal, qint64 left, qint64 wanted)
{
    // With left 1 the sentence takes the singular; with left 3 and wanted 5 it reads "que 3
    // pièces" and "contient 5".
    if (left <= 0)
        return NoPieceNumberLeft(journal);
    const QString room = left == 1 ? QString::fromUtf8("qu'une pièce")
                                   : QString::fromUtf8("que %1 pièces").arg(left);
    return QString::fromUtf8("Enregistrement impossible : le journal des %1 ne peut plus recevoir "
                             "%2 avant son dernier numéro de pièce possible (%3), le fichier en "
                             "contient %4 !")
        .arg(JournalName(journal), room)
        .arg(LargestPieceNumber)
        .arg(wanted);
}

void TakePieceNumber(int pinum)
{
    const Recordset &exo = Rs(St().RsExo);
    // The counter is only ever raised: writing piece 7 while the counter is 10 leaves it at 10.
    if (pinum > exo.Int(CounterField(St().JournalCode)))
        SetCounter(pinum);
}

void ReleasePieceNumber(int pinum)
{
    // Set unconditionally: releasing 10 puts the counter at 9 whatever it held.
    SetCounter(pinum - 1);
}

void PostEntryToBalance(int fiscalYear, const Recordset &line, int sign)
{
    const QString account = line.Text(fields::numcp);
    const qint64 cents = line.Cents(fields::ecmon);
    const bool debitSide = app::IsDebitSide(line.Field(fields::ecsdc));
    // The amount, signed by `sign`, goes to one side only according to ecsdc, the other side gets
    // 0: a credit line of 1500 cents removed gives debit 0 and credit -1500.
    const qint64 signedCents = SignedCents(sign, cents);
    const qint64 debit = debitSide ? signedCents : 0;
    const qint64 credit = debitSide ? 0 : signedCents;
    PostToBalance(fiscalYear, account, debit, credit);
}

void PostToBalance(int fiscalYear, const QString &account, qint64 debit, qint64 credit)
{
    Recordset &sold = Rs(St().RsSoldcpt);
    sold.SetIndex(QStringLiteral("soldcpt01"));
    sold.Seek(QStringLiteral("="), {fiscalYear, account});
    // A new row takes the amounts as given, negative ones included.
    if (sold.NoMatch()) {
        WaitAddNew(sold);
        sold.SetField(fields::numex, fiscalYear);
        sold.SetField(fields::numcp, account);
        sold.SetCents(fields::debit, debit);
        sold.SetCents(fields::credit, credit);
    } else {
        // The sums are read from the current row before it is put in edit.
        const qint64 newCredit = SumCents(sold.Cents(fields::credit), credit);
        const qint64 newDebit = SumCents(sold.Cents(fields::debit), debit);
        WaitEdit(sold);
        sold.SetCents(fields::credit, newCredit);
        sold.SetCents(fields::debit, newDebit);
    }
    sold.Update();
    // After Update the cursor is set back on the row just written, new or edited, which the header
    // promises.
    sold.SetBookmark(sold.LastModified());
}

}   // namespace app
