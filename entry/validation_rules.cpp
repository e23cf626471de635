// The validation of draft lines: draft months, date rules and marking.
#include "entry/validation_rules.h"

#include "app/fields.h"
#include "app/library.h"
#include "app/piece_balance.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <set>

namespace entry {
namespace {

using platform::db::Recordset;

JournalMonth LineMonth(const Recordset &ecr)
{
    return JournalMonth{ecr.Field(fields::jomois).toInt(), ecr.Field(fields::joan).toInt()};
}

bool IsDraft(const Recordset &ecr)
{
    return !ecr.Field(fields::bval).toBool();
}

// Calls `line` for each line of `journal` in the working year, in piece order, on RsEcr (index
// ecr01), until it returns false.
template <typename Line>
void WalkJournal(const QString &journal, Line line)
{
    const int year = app::St().CurrentFiscalYear;
    Recordset &ecr = app::Rs(app::St().RsEcr);
    ecr.SetIndex(QStringLiteral("ecr01"));
    const auto inJournal = [&](const Recordset &r) {
        return r.Field(fields::numex).toInt() == year
               && r.Field(fields::jocod).toString() == journal;
    };
    for (Recordset &row : ecr.RowsFrom(QStringLiteral(">="), {year, journal}).While(inJournal)) {
        if (!line(row))
            return;
    }
}

// What the date rules need to know of one month considered, read in one walk of the year's lines
// in the order they were entered (index ecr06).
struct MonthFacts {
    int latestDay = 0;                 // highest ecday of the month's lines
    QDate limit = QDate(1900, 1, 1);   // entry-order limit
};

// The facts of every month considered, keyed by journal and month.
std::map<std::pair<QString, JournalMonth>, MonthFacts> ReadMonthFacts(
    const QList<ValidationMonth> &months)
{
    std::map<std::pair<QString, JournalMonth>, MonthFacts> facts;
    for (const ValidationMonth &m : months)
        facts[{m.journal, m.month}];

    // Per journal: the month and date of its last line, and the date of the last line before
    // the current run of lines of one month (the last line of another month than that run's).
    struct Run {
        bool any = false;
        JournalMonth month;
        QDate lastDate = QDate(1900, 1, 1);
        QDate beforeRun = QDate(1900, 1, 1);
    };
    QHash<QString, Run> runs;

    const int year = app::St().CurrentFiscalYear;
    Recordset &ecr = app::Rs(app::St().RsEcr);
    ecr.SetIndex(QStringLiteral("ecr06"));
    const auto ofYear = [year](const Recordset &r) {
        return r.Field(fields::numex).toInt() == year;
    };
    for (Recordset &line : ecr.RowsFrom(QStringLiteral(">="), {year}).While(ofYear)) {
        const QString journal = line.Field(fields::jocod).toString();
        const JournalMonth month = LineMonth(line);
        Run &run = runs[journal];
        const auto it = facts.find({journal, month});
        if (it != facts.end()) {
            MonthFacts &f = it->second;
            f.latestDay = std::max(f.latestDay, line.Field(fields::ecday).toInt());
            f.limit = run.any && run.month != month ? run.lastDate : run.beforeRun;
        }
        if (run.any && run.month != month)
            run.beforeRun = run.lastDate;
        run.any = true;
        run.month = month;
        const QDate date = line.Field(fields::ecdat).toDate();
        if (date.isValid())
            run.lastDate = date;
    }
    return facts;
}

}   // namespace

QList<JournalMonth> DraftMonths(const QString &journal)
{
    std::set<JournalMonth> found;
    WalkJournal(journal, [&found](const Recordset &ecr) {
        if (IsDraft(ecr))
            found.insert(LineMonth(ecr));
        return true;
    });
    return QList<JournalMonth>(found.begin(), found.end());
}

bool MonthHasDrafts(const QString &journal, const JournalMonth &month)
{
    bool drafts = false;
    WalkJournal(journal, [&](const Recordset &ecr) {
        drafts = IsDraft(ecr) && LineMonth(ecr) == month;
        return !drafts;
    });
    return drafts;
}

DateCheck CheckValidationDate(const QDate &date, const QDate &today,
                              const QList<ValidationMonth> &months, DateRules rules)
{
    DateCheck check;
    if (date > today) {
        check.message = QStringLiteral("date saisie > ") + app::DateText(today)
                        + QStringLiteral(" !");
        return check;
    }
    if (rules == DateRules::AllMonths && date == today) {
        check.accepted = true;
        return check;
    }
    const auto facts = months.isEmpty() ? decltype(ReadMonthFacts(months)){}
                                        : ReadMonthFacts(months);
    for (const ValidationMonth &m : months) {
        if (date < QDate(m.month.year, m.month.month, 1)) {
            check.message = rules == DateRules::AllMonths
                                ? QStringLiteral("date saisie < date de début d'un ou des mois  !")
                                : QStringLiteral("date saisie < date de début du mois !");
            return check;
        }
        check.lastJournal = m.journal;
        const MonthFacts &f = facts.at({m.journal, m.month});
        if (date.month() == m.month.month && date.year() == m.month.year
            && f.latestDay > date.day()) {
            check.message = QStringLiteral("écritures plus récentes que date saisie");
            return check;
        }
        if (date < f.limit) {
            check.message = QStringLiteral("pas d'arrêté possible avant le ")
                            + app::DateText(f.limit);
            check.limit = f.limit;
            return check;
        }
    }
    check.accepted = true;
    return check;
}

QString UnbalancedRefusal(const QList<ValidationMonth> &months)
{
    if (months.isEmpty())
        return QString();
    app::PieceScope scope;
    scope.year = app::St().CurrentFiscalYear;
    // The month of one journal reads that journal's lines only.
    if (std::all_of(months.cbegin(), months.cend(),
                    [&](const ValidationMonth &m) { return m.journal == months.first().journal; }))
        scope.journal = months.first().journal;
    for (const ValidationMonth &m : months)
        scope.months.append({m.journal, m.month.month, m.month.year});
    const QList<app::PieceToCheck> pieces = app::UnbalancedPiecesOf(scope);
    return pieces.isEmpty()
               ? QString()
               : app::UnbalancedPiecesRefusal(QStringLiteral("Arrêté impossible"), pieces);
}

qint64 ValidateMonths(const QList<ValidationMonth> &months, const QDate &date)
{
    using Condition = platform::db::Database::Condition;
    using Conditions = platform::db::Database::Conditions;
    app::AppState &s = app::St();
    platform::db::Database &db = *s.DbDossier;
    QStringList journals;
    QHash<QString, QList<Conditions>> monthsOf;   // per journal: jomois and joan of each month
    for (const ValidationMonth &m : months) {
        if (!monthsOf.contains(m.journal))
            journals << m.journal;
        monthsOf[m.journal].append({Condition{fields::jomois, QStringLiteral("="), m.month.month},
                                    Condition{fields::joan, QStringLiteral("="), m.month.year}});
    }
    // Each journal's draft lines of its months in two statements: opdat lowered to the date
    // where it is later, then the lines marked.
    qint64 marked = 0;
    platform::db::Transaction transaction(db);
    for (const QString &journal : journals) {
        const Conditions drafts{Condition{fields::numex, QStringLiteral("="), s.CurrentFiscalYear},
                                Condition{fields::jocod, QStringLiteral("="), journal},
                                Condition{fields::bval, QStringLiteral("="), false}};
        Conditions later = drafts;
        later.append(Condition{fields::opdat, QStringLiteral(">"), date});
        db.UpdateWhere(QStringLiteral("ecr"), {{fields::opdat, date}}, later,
                       monthsOf.value(journal));
        marked += db.UpdateWhere(QStringLiteral("ecr"),
                                 {{fields::bval, true}, {fields::datval, date}}, drafts,
                                 monthsOf.value(journal));
    }
    transaction.Commit();
    app::Rs(s.RsEcr).SetIndex(QStringLiteral("ecr01"));
    return marked;
}

QString DraftMonthEntryText(const JournalMonth &m)
{
    return QLatin1Char(' ') + QString::number(m.month) + QLatin1Char(' ') + QString::number(m.year);
}

QString OneMonthTitle(const QString &journal, const JournalMonth &m)
{
    return (IsExpenses(journal) ? QStringLiteral("Dépenses : ") : QStringLiteral("Recettes : "))
           + QString::number(m.month) + QStringLiteral(" / ") + QString::number(m.year);
}

}   // namespace entry
