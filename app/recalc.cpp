// Recalculation of totals.
#include "app/recalc.h"

#include "app/lock_wait.h"
#include "app/state.h"
#include "app/totals.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"

#include <optional>

namespace app {
namespace {

using platform::db::Recordset;

void DeleteTotals(Recordset &sold, const std::function<void()> &advance)
{
    if (sold.RecordCount() == 0)
        return;
    sold.MoveFirst();
    while (!sold.Eof()) {
        WaitDelete(sold);
        advance();
        sold.MoveNext();
    }
}

void ResetCounters(Recordset &exo)
{
    if (exo.RecordCount() == 0)
        return;
    for (exo.MoveFirst(); !exo.Eof(); exo.MoveNext()) {
        WaitEdit(exo);
        for (const char *field : {"nbec", "nbpiece", "pinumd", "pinumr"})
            exo.SetField(QLatin1String(field), qint64(0));
        exo.Update();
    }
}

// Counts the current line in its year's counters: each piece number raises its journal's counter
// once, at its first line with an amount, since the lines come in piece order.
void CountLine(Recordset &exo, const Recordset &ecr)
{
    const qint64 piece = ecr.Int(QStringLiteral("pinum"));
    const bool expense = ecr.Text(QStringLiteral("jocod")) == QLatin1String("DP");
    const qint64 expenseCandidate = expense ? piece : 0;
    const qint64 receiptCandidate = expense ? 0 : piece;
    exo.Seek(QStringLiteral("="), {ecr.Int(QStringLiteral("numex"))});
    if (exo.NoMatch())
        return;
    WaitEdit(exo);
    exo.SetField(QStringLiteral("nbec"), exo.Int(QStringLiteral("nbec")) + 1);
    if (expenseCandidate > exo.Int(QStringLiteral("pinumd"))) {
        exo.SetField(QStringLiteral("nbpiece"), exo.Int(QStringLiteral("nbpiece")) + 1);
        exo.SetField(QStringLiteral("pinumd"), expenseCandidate);
    }
    if (receiptCandidate > exo.Int(QStringLiteral("pinumr"))) {
        exo.SetField(QStringLiteral("nbpiece"), exo.Int(QStringLiteral("nbpiece")) + 1);
        exo.SetField(QStringLiteral("pinumr"), receiptCandidate);
    }
    exo.Update();
}

void ReplayLines(Recordset &ecr, Recordset &exo, const std::function<void()> &advance)
{
    AppState &s = St();
    ecr.SetIndex(QStringLiteral("ecr01"));
    exo.SetIndex(QStringLiteral("exo01"));
    if (ecr.RecordCount() == 0)
        return;
    for (ecr.MoveFirst(); !ecr.Eof(); ecr.MoveNext()) {
        const QVariant amount = ecr.Field(QStringLiteral("ecmon"));
        if (amount.isValid() && ecr.Cents(QStringLiteral("ecmon")) != 0) {
            // The line's own year takes the total: the posting goes to CurrentFiscalYear.
            s.CurrentFiscalYear = int(ecr.Int(QStringLiteral("numex")));
            PostEntryToBalance(+1);
            CountLine(exo, ecr);
        }
        advance();
    }
}

} // namespace

qint64 RecalculationSteps()
{
    const AppState &s = St();
    return s.RsSoldcpt->RecordCount() + s.RsEcr->RecordCount();
}

bool RecalculateTotals(const std::function<void()> &advance)
{
    AppState &s = St();
    Recordset &sold = *s.RsSoldcpt;
    Recordset &exo = *s.RsExo;
    Recordset &ecr = *s.RsEcr;
    const std::function<void()> step = advance ? advance : [] {};

    const std::optional<qint64> yearRow = CurrentRow(exo);
    const QString exoIndex = exo.Index();
    const int workingYear = s.CurrentFiscalYear;

    bool done = false;
    try {
        platform::db::Transaction transaction(*s.DbDossier);
        DeleteTotals(sold, step);
        ResetCounters(exo);
        ReplayLines(ecr, exo, step);
        transaction.Commit();
        done = true;
    } catch (const platform::ProgramEnded &) {
        s.CurrentFiscalYear = workingYear;
        throw;
    } catch (const std::exception &) {
        // Rolled back: the totals and counters are those of before.
    }
    s.CurrentFiscalYear = workingYear;
    if (!done) {
        sold.CancelUpdate();
        exo.CancelUpdate();
    }
    exo.SetIndex(exoIndex);
    if (yearRow)
        exo.SetBookmark(*yearRow);
    ecr.SetIndex(QStringLiteral("ecr01"));
    sold.SetIndex(QStringLiteral("soldcpt01"));
    return done;
}

} // namespace app
