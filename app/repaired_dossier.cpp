// What a repaired dossier still needs.
#include "app/repaired_dossier.h"

#include "app/fields.h"
#include "app/fiscal_period.h"
#include "app/lock_wait.h"
#include "app/piece_balance.h"
#include "app/state.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QSet>
#include <algorithm>

namespace app {

using platform::db::Recordset;

QMap<qint64, PieceCounters> ReadPieceCounters()
{
    QMap<qint64, PieceCounters> counters;
    Recordset &exo = *St().RsExo;
    exo.SetIndex(QStringLiteral("exo01"));
    if (exo.RecordCount() == 0)
        return counters;
    for (Recordset &year : exo.Rows())
        counters.insert(year.Int(fields::numex),
                        PieceCounters{year.Int(fields::pinumd), year.Int(fields::pinumr)});
    return counters;
}

void KeepPieceCountersAtLeast(const QMap<qint64, PieceCounters> &floor)
{
    AppState &s = St();
    Recordset &exo = *s.RsExo;
    exo.SetIndex(QStringLiteral("exo01"));
    if (exo.RecordCount() == 0)
        return;
    platform::db::Transaction transaction(*s.DbDossier);
    for (Recordset &year : exo.Rows()) {
        const auto least = floor.constFind(year.Int(fields::numex));
        if (least == floor.cend())
            continue;
        const qint64 pinumd = std::max(year.Int(fields::pinumd), least->pinumd);
        const qint64 pinumr = std::max(year.Int(fields::pinumr), least->pinumr);
        if (pinumd == year.Int(fields::pinumd) && pinumr == year.Int(fields::pinumr))
            continue;
        WaitEdit(year);
        year.SetField(fields::pinumd, pinumd);
        year.SetField(fields::pinumr, pinumr);
        year.Update();
    }
    transaction.Commit();
}

namespace {

YearDays PeriodOfYear(const Recordset &year)
{
    return DaysOfYear(
        int(year.Field(fields::moisd).toLongLong()), int(year.Field(fields::And).toLongLong()),
        int(year.Field(fields::moisf).toLongLong()), int(year.Field(fields::anf).toLongLong()));
}

// The empty date is stored as the first day of the year 100.
bool IsDate(const QDate &date)
{
    return date.isValid() && date.year() > 100;
}

void Raise(PieceCounters &counters, const QString &jocod, qint64 pinum)
{
    qint64 &counter = jocod == QLatin1String("DP") ? counters.pinumd : counters.pinumr;
    counter = std::max(counter, pinum);
}

void Widen(LostYear &year, const QDate &date)
{
    if (!IsDate(date))
        return;
    if (!year.first.isValid() || date < year.first)
        year.first = date;
    if (!year.last.isValid() || date > year.last)
        year.last = date;
}

void SortPieces(QList<PieceToCheck> &pieces)
{
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
}

}   // namespace

PieceCounters HighestKeptPieces(qint64 numex)
{
    PieceCounters highest;
    auto ecr = St().DbDossier->OpenTable(QStringLiteral("ecr"));
    ecr->SetIndex(QStringLiteral("ecr06"));
    const auto ofYear = [numex](const Recordset &r) {
        return r.Field(fields::numex).toLongLong() == numex;
    };
    for (Recordset &line : ecr->RowsFrom(QStringLiteral("="), {numex}).While(ofYear))
        Raise(highest, line.Field(fields::jocod).toString(),
              line.Field(fields::pinum).toLongLong());
    return highest;
}

BooksRead ReadBooks()
{
    AppState &s = St();
    BooksRead read;
    DossierFindings &found = read.findings;

    QMap<qint64, YearDays> periods;
    Recordset &exo = *s.RsExo;
    exo.SetIndex(QStringLiteral("exo01"));
    if (exo.RecordCount() > 0) {
        for (Recordset &year : exo.Rows()) {
            const qint64 numex = year.Field(fields::numex).toLongLong();
            periods.insert(numex, PeriodOfYear(year));
            found.years.insert(numex, YearAsKnown(numex, year.Field(fields::Lib).toString(),
                                                  int(year.Field(fields::moisd).toLongLong()),
                                                  int(year.Field(fields::And).toLongLong()),
                                                  int(year.Field(fields::moisf).toLongLong()),
                                                  int(year.Field(fields::anf).toLongLong())));
        }
    }
    QSet<QString> accounts;
    Recordset &chart = *s.RsPlancpt;
    chart.SetIndex(QStringLiteral("plancpt01"));
    if (chart.RecordCount() > 0) {
        for (Recordset &account : chart.Rows())
            accounts.insert(platform::db::FoldedText(account.Field(fields::numcp).toString()));
    }

    QMap<qint64, LostYear> lost;
    Recordset &ecr = *s.RsEcr;
    ecr.SetIndex(QStringLiteral("ecr01"));
    if (ecr.RecordCount() == 0)
        return read;
    const int numexAt = ecr.FieldIndex(fields::numex), jocodAt = ecr.FieldIndex(fields::jocod),
              pinumAt = ecr.FieldIndex(fields::pinum), numcpAt = ecr.FieldIndex(fields::numcp),
              ecdatAt = ecr.FieldIndex(fields::ecdat);
    PieceBalances balances(ecr);
    PieceToCheck piece;
    bool first = true, wrong = false;
    auto close = [&] {
        if (!first && wrong)
            found.pieces << piece;
        wrong = false;
    };
    for (Recordset &line : ecr.Rows()) {
        const PieceToCheck here{line.FieldAt(numexAt).toLongLong(), line.TextAt(jocodAt),
                                line.FieldAt(pinumAt).toLongLong()};
        if (!(here == piece))
            close();
        first = false;
        piece = here;
        Raise(read.highest[here.numex], here.jocod, here.pinum);
        const QDate date = line.DateAt(ecdatAt);
        const auto period = periods.constFind(here.numex);
        if (period == periods.cend()) {
            wrong = true;
            LostYear &year = lost[here.numex];
            year.numex = here.numex;
            Widen(year, date);
        } else if (period->first.isValid() && IsDate(date)
                   && (date < period->first || date > period->last)) {
            wrong = true;
        }
        if (!accounts.contains(platform::db::FoldedText(line.TextAt(numcpAt))))
            wrong = true;
        // An amount that reads as no number leaves the piece to check.
        try {
            balances.Add(line);
        } catch (const std::exception &) {
            wrong = true;
        }
    }
    close();
    found.pieces << balances.Unbalanced();
    SortPieces(found.pieces);
    for (const LostYear &year : lost) {
        found.lostYears << year;
        found.years.insert(year.numex, LostYearAsKnown(year));
    }
    return read;
}

void AddWitnessed(const platform::db::RepairReport &report, DossierFindings &findings)
{
    AppState &s = St();
    // Years the witnesses alone know: named by the dates their entries give.
    QMap<qint64, LostYear> unknown;
    for (const platform::db::RepairedTable &t : report.tables) {
        if (t.Is(QLatin1String("plancpt"))) {
            for (const platform::db::WitnessedRow &w : t.witnessed) {
                const QString number = w.fields.value(fields::numcp).toString();
                QStringList &list = w.kept ? findings.accountsChanged : findings.accountsLost;
                if (!number.isEmpty() && !list.contains(number))
                    list << number;
            }
            continue;
        }
        if (!t.Is(QLatin1String("ecr")))
            continue;
        std::unique_ptr<Recordset> kept;
        if (s.DbDossier && s.DossierDbOpen)
            kept = s.DbDossier->OpenTable(QStringLiteral("ecr"));
        for (const platform::db::WitnessedRow &w : t.witnessed) {
            const QVariant numex = w.fields.value(fields::numex);
            const QVariant jocod = w.fields.value(fields::jocod);
            const QVariant pinum = w.fields.value(fields::pinum);
            if (numex.isValid() && jocod.isValid() && pinum.isValid()) {
                findings.pieces << PieceToCheck{numex.toLongLong(), jocod.toString(),
                                                pinum.toLongLong()};
                if (!findings.years.contains(numex.toLongLong())) {
                    LostYear &year = unknown[numex.toLongLong()];
                    year.numex = numex.toLongLong();
                    Widen(year, w.fields.value(fields::ecdat).toDate());
                }
            }
            if (!w.kept || !kept)
                continue;
            try {
                kept->SetBookmark(w.rowid);
            } catch (const platform::db::DbError &) {
                continue;
            }
            findings.pieces << PieceToCheck{kept->Field(fields::numex).toLongLong(),
                                            kept->Field(fields::jocod).toString(),
                                            kept->Field(fields::pinum).toLongLong()};
        }
    }
    for (const LostYear &year : unknown)
        findings.years.insert(year.numex, LostYearAsKnown(year));
    SortPieces(findings.pieces);
}

}   // namespace app
