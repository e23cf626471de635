// Recalculation of totals.
//
// The lines are read once, in piece order, and the totals and counters they give are gathered in
// memory as the one-line-at-a-time replay would leave them; the rows are then written once each.
// The result is the same row for row, at a small part of the cost.
#include "app/recalc.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/money.h"
#include "app/piece_counters.h"
#include "app/state.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <tuple>

namespace app {
namespace {

using platform::db::DbError;
using platform::db::Recordset;

// The rows are found first and deleted by their bookmarks: a walk that deletes as it goes
// starts again after each deletion from the key of the row it left, and a key whose bytes a
// damage made no text (a repaired dossier's) does not read back as it is stored, so the walk
// would pass over rows.
void DeleteTotals(Recordset &sold, const std::function<void()> &advance)
{
    if (sold.RecordCount() == 0)
        return;
    QList<qint64> rows;
    for (const Recordset &row : sold.Rows())
        rows << row.Bookmark();
    for (const qint64 row : rows) {
        sold.SetBookmark(row);
        WaitDelete(sold);
        advance();
    }
}

// The totals of one account in one year, in whole cents; numcp as the first line wrote it.
struct AccountTotal {
    qint64 numex = 0;
    QString numcp;
    qint64 debit = 0;
    qint64 credit = 0;
    QString firstLine;   // the line it came from first, as LineName says it
};

struct YearCounters {
    qint64 nbec = 0;
    qint64 nbpiece = 0;
    app::PieceCounters counters;
    bool unreadable = false;   // a line with an amount lacks its journal or piece number
};

// A line from which no total can be made: why, in the user's words.
struct LineRefused : std::runtime_error {
    explicit LineRefused(const QString &why) : std::runtime_error(why.toStdString()), why(why) {}
    QString why;
};

// The line as the user finds it in the journal.
QString LineName(const Recordset &ecr)
{
    return QString::fromUtf8("l'écriture de la pièce %1 du journal %2 de l'exercice %3 "
                             "(ligne %4)")
        .arg(ecr.Field(fields::pinum).toString(), ecr.Field(fields::jocod).toString(),
             ecr.Field(fields::numex).toString(), ecr.Field(fields::brnum).toString());
}

struct Replay {
    QList<AccountTotal> totals;                   // in the order their first line comes
    QHash<QPair<qint64, QString>, int> totalAt;   // (year, folded account) -> place in totals
    QHash<qint64, YearCounters> years;

    // Each piece number raises its journal's counter once, at its first line with an amount,
    // since the lines come in piece order.
    void count(const Recordset &ecr, qint64 numex)
    {
        YearCounters &c = years[numex];
        ++c.nbec;
        const QVariant piece = ecr.Field(fields::pinum);
        const QVariant journal = ecr.Field(fields::jocod);
        if (!piece.isValid() || !journal.isValid()) {
            c.unreadable = true;
            return;
        }
        qint64 &counter = c.counters.Of(journal.toString());
        if (piece.toLongLong() > counter) {
            ++c.nbpiece;
            counter = piece.toLongLong();
        }
    }

    void post(const Recordset &ecr, qint64 numex, qint64 cents)
    {
        const QString account = ecr.Text(fields::numcp);
        const bool debit = app::IsDebitSide(ecr.Field(fields::ecsdc));
        const QPair<qint64, QString> key{numex, platform::db::FoldedText(account)};
        auto it = totalAt.constFind(key);
        if (it == totalAt.constEnd()) {
            it = totalAt.insert(key, int(totals.size()));
            totals << AccountTotal{numex, account, 0, 0, LineName(ecr)};
        }
        AccountTotal &t = totals[*it];
        try {
            app::AddCents(debit ? t.debit : t.credit, cents);
        } catch (const app::CentsOverflow &) {
            throw LineRefused(
                QString::fromUtf8("avec %1, le total des %2 du compte %3 de "
                                  "l'exercice %4 dépasse le plus grand montant "
                                  "que le logiciel peut tenir")
                    .arg(LineName(ecr),
                         debit ? QString::fromUtf8("débits") : QString::fromUtf8("crédits"),
                         account)
                    .arg(numex));
        }
    }
};

void ReadLines(Recordset &ecr, Replay &replay, const std::function<void()> &advance)
{
    ecr.SetIndex(QStringLiteral("ecr01"));
    if (ecr.RecordCount() == 0)
        return;
    for (Recordset &line : ecr.Rows()) {
        if (line.Field(fields::ecmon).isValid()) {
            const qint64 cents = line.Cents(fields::ecmon);
            if (cents != 0) {
                const qint64 numex = line.Int(fields::numex);
                replay.post(line, numex, cents);
                replay.count(line, numex);
            }
        }
        advance();
    }
}

// Every year gets its counts, 0 when it has no line with an amount; lines of a year that has no
// row count nowhere. A piece counter only ever rises: the number it holds may stand on a voucher
// or in a FEC file already filed though its lines are gone (a repair that lost the last pieces of
// a year keeps its counters there), and it is never given to another piece.
void WriteCounters(Recordset &exo, const Replay &replay)
{
    exo.SetIndex(QStringLiteral("exo01"));
    if (exo.RecordCount() == 0)
        return;
    for (Recordset &year : exo.Rows()) {
        const YearCounters c = replay.years.value(year.Int(fields::numex));
        if (c.unreadable)
            throw DbError(QStringLiteral("ecr: a line with an amount has no journal or piece"));
        WaitEdit(year);
        year.SetField(fields::nbec, c.nbec);
        year.SetField(fields::nbpiece, c.nbpiece);
        year.SetField(fields::pinumd, std::max(year.Int(fields::pinumd), c.counters.pinumd));
        year.SetField(fields::pinumr, std::max(year.Int(fields::pinumr), c.counters.pinumr));
        year.Update();
    }
}

void WriteTotals(Recordset &sold, const Replay &replay)
{
    sold.SetIndex(QStringLiteral("soldcpt01"));
    for (const AccountTotal &t : replay.totals) {
        WaitAddNew(sold);
        sold.SetField(fields::numex, t.numex);
        sold.SetField(fields::numcp, t.numcp);
        sold.SetCents(fields::debit, t.debit);
        sold.SetCents(fields::credit, t.credit);
        try {
            sold.Update();
        } catch (const DbError &e) {
            if (e.kind != platform::db::DbErrorKind::Constraint || e.field != fields::numcp)
                throw;
            throw LineRefused(QString::fromUtf8("%1 porte le compte « %2 », trop long pour les "
                                                "soldes des comptes")
                                  .arg(t.firstLine, t.numcp));
        }
    }
}

}   // namespace
qint64 RecalculationSteps()
{
    const AppState &s = St();
    return s.RsSoldcpt->RecordCount() + s.RsEcr->RecordCount();
}

QList<TotalOffItsLines> TotalsOffTheirLines(bool storedWhole)
{
    AppState &s = St();
    Recordset &sold = *s.RsSoldcpt;
    Recordset &ecr = *s.RsEcr;
    Replay replay;
    try {
        ReadLines(ecr, replay, [] {});
    } catch (const std::exception &) {
        return {};
    }
    QSet<QPair<qint64, QString>> off, stored;
    sold.SetIndex(QStringLiteral("soldcpt01"));
    if (sold.RecordCount() > 0) {
        for (Recordset &row : sold.Rows()) {
            const QPair<qint64, QString> key{row.Int(fields::numex),
                                             platform::db::FoldedText(row.Text(fields::numcp))};
            stored.insert(key);
            const auto at = replay.totalAt.constFind(key);
            const AccountTotal none{key.first, row.Text(fields::numcp), 0, 0, {}};
            const AccountTotal &lines = at == replay.totalAt.cend() ? none : replay.totals[*at];
            bool agrees = false;
            try {
                agrees = row.Cents(fields::debit) == lines.debit
                         && row.Cents(fields::credit) == lines.credit;
            } catch (const std::exception &) {
                // A total that reads as no amount agrees with nothing.
            }
            if (!agrees)
                off.insert({key.first, lines.numcp});
        }
    }
    if (storedWhole) {
        for (const AccountTotal &t : std::as_const(replay.totals)) {
            if (!stored.contains({t.numex, platform::db::FoldedText(t.numcp)})
                && (t.debit != 0 || t.credit != 0))
                off.insert({t.numex, t.numcp});
        }
    }
    QList<TotalOffItsLines> out;
    for (const auto &[numex, numcp] : std::as_const(off))
        out << TotalOffItsLines{numex, numcp};
    std::sort(out.begin(), out.end(), [](const TotalOffItsLines &a, const TotalOffItsLines &b) {
        return std::tie(a.numex, a.numcp) < std::tie(b.numex, b.numcp);
    });
    ecr.SetIndex(QStringLiteral("ecr01"));
    return out;
}

Recalculation RecalculateTotals(const std::function<void()> &advance)
{
    AppState &s = St();
    Recordset &sold = *s.RsSoldcpt;
    Recordset &exo = *s.RsExo;
    Recordset &ecr = *s.RsEcr;
    const std::function<void()> step = advance ? advance : [] {};

    const std::optional<qint64> yearRow = CurrentRow(exo);
    const QString exoIndex = exo.Index();
    const int workingYear = s.CurrentFiscalYear;

    Recalculation outcome;
    try {
        platform::db::Transaction transaction(*s.DbDossier);
        DeleteTotals(sold, step);
        Replay replay;
        ReadLines(ecr, replay, step);
        WriteCounters(exo, replay);
        WriteTotals(sold, replay);
        transaction.Commit();
        outcome.done = true;
    } catch (const platform::ProgramEnded &) {
        s.CurrentFiscalYear = workingYear;
        throw;
    } catch (const LineRefused &e) {
        outcome.why = e.why;
    } catch (const std::exception &e) {
        // Rolled back: the totals and counters are those of before.
        outcome.fault = platform::db::WriteFaultOf(e);
        outcome.refusalTold = platform::db::RefusalTold(e);
    }
    s.CurrentFiscalYear = workingYear;
    if (!outcome.done) {
        sold.CancelUpdate();
        exo.CancelUpdate();
    }
    exo.SetIndex(exoIndex);
    if (yearRow)
        exo.SetBookmark(*yearRow);
    ecr.SetIndex(QStringLiteral("ecr01"));
    sold.SetIndex(QStringLiteral("soldcpt01"));
    return outcome;
}

}   // namespace app
