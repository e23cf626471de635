// What a repaired dossier still needs.
#include "app/repaired_dossier.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/fiscal_period.h"
#include "app/lock_wait.h"
#include "app/piece_balance.h"
#include "app/state.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace app {

using platform::db::Recordset;

QMap<qint64, PieceCounters> KeepPieceCountersAtLeast(const QMap<qint64, PieceCounters> &floor)
{
    AppState &s = St();
    Recordset &exo = *s.RsExo;
    exo.SetIndex(QStringLiteral("exo01"));
    QMap<qint64, PieceCounters> withoutRow = floor;
    if (exo.RecordCount() == 0)
        return withoutRow;
    platform::db::Transaction transaction(*s.DbDossier);
    for (Recordset &year : exo.Rows()) {
        const auto least = floor.constFind(year.Int(fields::numex));
        if (least == floor.cend())
            continue;
        withoutRow.remove(least.key());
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
    return withoutRow;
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

void Widen(LostYear &year, const QDate &date)
{
    if (!IsDate(date))
        return;
    if (!year.first.isValid() || date < year.first)
        year.first = date;
    if (!year.last.isValid() || date > year.last)
        year.last = date;
}

// In piece order, once each: a piece found with an unreadable amount is named so, whatever else
// found it.
void SortPieces(QList<PieceToCheck> &pieces)
{
    std::sort(pieces.begin(), pieces.end());
    QList<PieceToCheck> once;
    for (const PieceToCheck &p : pieces) {
        if (!once.isEmpty() && once.last() == p)
            once.last().unreadableAmount = once.last().unreadableAmount || p.unreadableAmount;
        else
            once << p;
    }
    pieces = once;
}

}   // namespace

namespace {

// The open dossier's table `name` on the row `rowid`; none when the dossier is not open or no
// row has that id.
std::unique_ptr<Recordset> KeptRow(const QString &name, qint64 rowid)
{
    AppState &s = St();
    if (!s.DbDossier || !s.DossierDbOpen)
        return nullptr;
    std::unique_ptr<Recordset> kept = s.DbDossier->OpenTable(name);
    try {
        kept->SetBookmark(rowid);
    } catch (const platform::db::DbError &) {
        return nullptr;
    }
    return kept;
}

// The first and last dates the lines of year `numex` bear (invalid when none has a date).
LostYear DatesOfLines(Recordset &ecr, qint64 numex)
{
    LostYear dates;
    dates.numex = numex;
    const auto ofYear = [numex](const Recordset &r) {
        return r.Field(fields::numex).toLongLong() == numex;
    };
    for (Recordset &line : ecr.RowsFrom(QStringLiteral("="), {numex}).While(ofYear))
        Widen(dates, line.Field(fields::ecdat).toDate());
    return dates;
}

// Whether a year row's period and label allow it to be the year of lines dated `dates`: its
// period, when its months make one, holds every date; its label, when it names calendar years
// ("2023", "2023-2024"), names one the lines are dated in.
bool RowFitsDates(const Recordset &year, const LostYear &dates)
{
    if (!dates.first.isValid())
        return true;
    const YearDays period = PeriodOfYear(year);
    if (period.first.isValid() && (dates.first < period.first || dates.last > period.last))
        return false;
    static const QRegularExpression calendar(QStringLiteral("(?<!\\d)(1[89]|2[0-9])\\d\\d(?!\\d)"));
    bool named = false;
    for (auto m = calendar.globalMatch(year.Field(fields::Lib).toString()); m.hasNext();) {
        const int calendarYear = m.next().captured(0).toInt();
        named = true;
        if (calendarYear >= dates.first.year() && calendarYear <= dates.last.year())
            return true;
    }
    return !named;
}

}   // namespace

QStringList MendYearNumbers(const platform::db::RepairReport &report)
{
    AppState &s = St();
    Recordset &exo = *s.RsExo;
    exo.SetIndex(QStringLiteral("exo01"));
    QSet<qint64> rows;
    if (exo.RecordCount() > 0) {
        for (Recordset &year : exo.Rows())
            rows.insert(year.Int(fields::numex));
    }
    // The years the lines give, one seek each.
    QSet<qint64> given;
    auto ecr = s.DbDossier->OpenTable(QStringLiteral("ecr"));
    ecr->SetIndex(QStringLiteral("ecr06"));
    if (ecr->RecordCount() > 0) {
        ecr->MoveFirst();
        while (!ecr->Eof()) {
            const qint64 numex = ecr->Field(fields::numex).toLongLong();
            given.insert(numex);
            ecr->Seek(QStringLiteral(">"), {numex});
            if (ecr->NoMatch())
                break;
        }
    }
    const QSet<qint64> missing = given - rows;
    if (missing.isEmpty())
        return {};
    // A row is given another number only on the word of every witness: its own entry in the
    // years' index gives that number, a year that lines bear and no row holds; no line bears
    // the number its record holds; its period and label fit those lines' dates; and no other
    // row's entry claims the number. A row whose entry agrees with its record, or was lost,
    // keeps its number, whatever year lacks a row: an empty year beside a lost one is no
    // witness of anything.
    struct Claim {
        qint64 rowid;
        qint64 from;
    };
    QMap<qint64, QList<Claim>> claims;   // by the number the entry gives
    for (const platform::db::RepairedTable &t : report.tables) {
        if (!t.Is(QLatin1String("exo")))
            continue;
        for (const platform::db::WitnessedRow &w : t.witnessed) {
            const QVariant entry = w.fields.contains(fields::numex)
                                       ? w.fields.value(fields::numex)
                                       : w.againstRecord.value(fields::numex);
            if (!w.kept || !entry.isValid() || !missing.contains(entry.toLongLong()))
                continue;
            const std::unique_ptr<Recordset> kept = KeptRow(QStringLiteral("exo"), w.rowid);
            if (!kept)
                continue;
            const qint64 from = kept->Int(fields::numex);
            if (!given.contains(from) && from != entry.toLongLong())
                claims[entry.toLongLong()] << Claim{w.rowid, from};
        }
    }
    QStringList told;
    for (auto it = claims.cbegin(); it != claims.cend(); ++it) {
        if (it->size() != 1)
            continue;
        const qint64 to = it.key(), from = it->first().from;
        exo.Seek(QStringLiteral("="), {from});
        if (exo.NoMatch() || exo.Bookmark() != it->first().rowid
            || !RowFitsDates(exo, DatesOfLines(*ecr, to)))
            continue;
        const QString label = exo.Field(fields::Lib).toString().trimmed();
        platform::db::Transaction transaction(*s.DbDossier);
        WaitEdit(exo);
        exo.SetField(fields::numex, to);
        exo.Update();
        transaction.Commit();
        told << QString::fromUtf8("%1 « %2 » (numéro %3 dans le fichier endommagé, rétabli "
                                  "d'après ses écritures)")
                    .arg(QString::number(to), label, QString::number(from));
    }
    return told;
}

platform::db::RowRules DossierRowRules()
{
    return {{{QStringLiteral("ecr"), {{fields::numex, fields::jocod}, fields::pinum}}},
            {{QStringLiteral("ecr"),
              {fields::numex, fields::numcp},
              fields::ecmon,
              fields::ecsdc,
              SideText(EntrySide::Debit),
              QStringLiteral("soldcpt"),
              {fields::numex, fields::numcp},
              fields::debit,
              fields::credit}}};
}

void RaiseToWitnessedPieces(const platform::db::RepairReport &report,
                            QMap<qint64, PieceCounters> &highest)
{
    for (const platform::db::RepairedTable &t : report.tables) {
        if (!t.Is(QLatin1String("ecr")))
            continue;
        for (const platform::db::HighestNumber &h : t.highest) {
            if (h.group.size() == 2)
                highest[h.group[0].toLongLong()].Raise(h.group[1].toString(), h.number);
        }
    }
}

PieceCounters HighestKeptPieces(qint64 numex)
{
    PieceCounters highest;
    auto ecr = St().DbDossier->OpenTable(QStringLiteral("ecr"));
    ecr->SetIndex(QStringLiteral("ecr06"));
    const auto ofYear = [numex](const Recordset &r) {
        return r.Field(fields::numex).toLongLong() == numex;
    };
    for (Recordset &line : ecr->RowsFrom(QStringLiteral("="), {numex}).While(ofYear))
        highest.Raise(line.Field(fields::jocod).toString(), line.Field(fields::pinum).toLongLong());
    return highest;
}

namespace {

// What the user must do before the years that lost their row can be created again, each
// step one the list of years allows: a year without lines is deleted there, and "Nouveau"
// asks fewer than two open years (refdata's list of years holds both rules).
void FindWayToLostYears(const QMap<qint64, YearDays> &periods, const QSet<qint64> &open,
                        const QSet<qint64> &withLines, DossierFindings &found)
{
    if (found.lostYears.isEmpty())
        return;
    qsizetype openLeft = open.size();
    for (auto it = periods.cbegin(); it != periods.cend(); ++it) {
        if (withLines.contains(it.key()) || !it->first.isValid())
            continue;
        const bool meets = std::any_of(
            found.lostYears.cbegin(), found.lostYears.cend(), [&it](const LostYear &lost) {
                return lost.first.isValid() && lost.first <= it->last && it->first <= lost.last;
            });
        if (!meets)
            continue;
        found.emptyYearsFirst << found.years.value(it.key());
        if (open.contains(it.key()))
            --openLeft;
    }
    found.closeOneFirst = openLeft + found.lostYears.size() > 2;
}

}   // namespace

BooksRead ReadBooks()
{
    AppState &s = St();
    BooksRead read;
    DossierFindings &found = read.findings;

    QMap<qint64, YearDays> periods;
    QSet<qint64> open, withLines;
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
            if (year.Field(fields::bclot).toBool())
                found.closedYears.insert(numex);
            else
                open.insert(numex);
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
        withLines.insert(here.numex);
        read.highest[here.numex].Raise(here.jocod, here.pinum);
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
    FindWayToLostYears(periods, open, withLines, found);
    return read;
}

namespace {

// The piece a line belongs to by `fields` (as its witnesses agree on it, or its record gives
// it), named; a year the dossier does not know is then named by the dates they give. False
// when they agree on no piece.
bool NamePiece(const QMap<QString, QVariant> &fields, DossierFindings &findings,
               QMap<qint64, LostYear> &unknown)
{
    const QVariant numex = fields.value(fields::numex);
    const QVariant jocod = fields.value(fields::jocod);
    const QVariant pinum = fields.value(fields::pinum);
    if (!numex.isValid() || !jocod.isValid() || !pinum.isValid())
        return false;
    findings.pieces << PieceToCheck{numex.toLongLong(), jocod.toString(), pinum.toLongLong()};
    if (!findings.years.contains(numex.toLongLong())) {
        LostYear &year = unknown[numex.toLongLong()];
        year.numex = numex.toLongLong();
        Widen(year, fields.value(fields::ecdat).toDate());
    }
    return true;
}

QString ValuesText(const QMap<QString, QVariant> &values)
{
    QStringList texts;
    for (const QVariant &v : values)
        texts << v.toString();
    return texts.join(QStringLiteral(" "));
}

// A row of a table other than the lines and the chart that the witnesses tell: as its record
// holds its key (with its label, when it has one) and as the rest of the file gives it, or, lost,
// as the rest of the file gives it.
QString RowToCheck(const QString &table, const platform::db::WitnessedRow &w)
{
    const std::unique_ptr<Recordset> kept = w.kept ? KeptRow(table, w.rowid) : nullptr;
    if (!kept)
        return QString::fromUtf8("%1 (introuvable dans la base réparée)").arg(ValuesText(w.fields));
    QMap<QString, QVariant> held;
    for (auto it = w.fields.cbegin(); it != w.fields.cend(); ++it)
        held.insert(it.key(), kept->Field(it.key()));
    // Where its witnesses disagree, the record is kept as it is, and told.
    if (!w.disputed.isEmpty()) {
        QMap<QString, QVariant> record = held;
        for (const QString &f : w.disputed)
            record.insert(f, kept->Field(f));
        QString text = ValuesText(record);
        if (kept->Definition().FieldIndex(fields::Lib) >= 0)
            text += QString::fromUtf8(" « %1 »").arg(kept->Field(fields::Lib).toString().trimmed());
        return text;
    }
    // The row was given the values its entries give once the repair was done (a year's number
    // that its lines tell): told by that mending.
    if (!w.mended && ValuesText(held) == ValuesText(w.fields))
        return QString();
    QString text = ValuesText(held);
    if (kept->Definition().FieldIndex(fields::Lib) >= 0)
        text += QString::fromUtf8(" « %1 »").arg(kept->Field(fields::Lib).toString().trimmed());
    if (w.mended)
        return text;
    return QString::fromUtf8("%1 (le reste du fichier indique %2)").arg(text, ValuesText(w.fields));
}

}   // namespace

void AddWitnessed(const platform::db::RepairReport &report, DossierFindings &findings)
{
    // Years the witnesses alone know: named by the dates their entries give.
    QMap<qint64, LostYear> unknown;
    for (const platform::db::RepairedTable &t : report.tables) {
        // The rows told past those the repair held: counted, never named.
        const qint64 untold = std::max<qint64>(0, t.witnessedCount - t.witnessed.size());
        if (t.Is(QLatin1String("plancpt"))) {
            findings.accountsUntold += untold;
            for (const platform::db::WitnessedRow &w : t.witnessed) {
                QString number = w.fields.value(fields::numcp).toString();
                // Its witnesses agreeing on no number, a kept account is told as its record
                // holds it; a lost one is counted.
                if (number.isEmpty() && w.kept) {
                    if (const auto kept = KeptRow(QStringLiteral("plancpt"), w.rowid))
                        number = kept->Field(fields::numcp).toString();
                }
                QStringList &list = w.kept ? findings.accountsChanged : findings.accountsLost;
                if (number.isEmpty())
                    ++findings.accountsUntold;
                else if (!list.contains(number))
                    list << number;
            }
            for (const platform::db::WitnessedRow &w : t.stale) {
                const QString number = w.fields.value(fields::numcp).toString();
                if (!number.isEmpty() && !findings.accountsSetAside.contains(number))
                    findings.accountsSetAside << number;
            }
            continue;
        }
        // The totals follow the lines kept: the repair rebuilds them, whatever they held.
        if (t.Is(QLatin1String("soldcpt")))
            continue;
        if (!t.Is(QLatin1String("ecr"))) {
            auto told = std::find_if(findings.rowsToCheck.begin(), findings.rowsToCheck.end(),
                                     [&t](const DossierFindings::RowsToCheck &rows) {
                                         return rows.table.compare(t.name, Qt::CaseInsensitive)
                                                == 0;
                                     });
            DossierFindings::RowsToCheck rows{t.name, {}, untold};
            for (const platform::db::WitnessedRow &w : t.witnessed) {
                if (const QString row = RowToCheck(t.name, w); !row.isEmpty())
                    rows.rows << row;
            }
            if (told != findings.rowsToCheck.end()) {
                told->rows << rows.rows;
                told->untold += rows.untold;
            } else if (!rows.rows.isEmpty() || rows.untold > 0) {
                findings.rowsToCheck << rows;
            }
            continue;
        }
        // Each line told by the witnesses names the piece they give, and a kept one also the
        // piece its record gives; a line set aside as an older copy names its record's.
        findings.linesUntold += untold;
        for (const platform::db::WitnessedRow &w : t.witnessed) {
            const bool named = NamePiece(w.fields, findings, unknown);
            if (const std::unique_ptr<Recordset> kept =
                    w.kept ? KeptRow(QStringLiteral("ecr"), w.rowid) : nullptr)
                findings.pieces << PieceToCheck{kept->Field(fields::numex).toLongLong(),
                                                kept->Field(fields::jocod).toString(),
                                                kept->Field(fields::pinum).toLongLong()};
            else if (!named)
                ++findings.linesUntold;   // lost, its witnesses agreeing on no piece
        }
        for (const platform::db::WitnessedRow &w : t.stale)
            NamePiece(w.fields, findings, unknown);
    }
    for (const LostYear &year : unknown)
        findings.years.insert(year.numex, LostYearAsKnown(year));
    SortPieces(findings.pieces);
}

void AddTotalsOff(const QList<TotalOffItsLines> &off, DossierFindings &findings)
{
    for (const TotalOffItsLines &t : off)
        findings.totalsOffLines << QString::fromUtf8("%1, exercice %2")
                                       .arg(t.numcp, findings.years.value(
                                                         t.numex, QString::number(t.numex)));
}

}   // namespace app
