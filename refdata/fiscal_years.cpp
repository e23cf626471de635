// Fiscal years: periods, checks, saving and deletion of the rows of exo.
#include "refdata/fiscal_years.h"

#include "app/database_open.h"
#include "app/fields.h"
#include "app/fiscal_period.h"
#include "app/library.h"
#include "app/lock_wait.h"
#include "app/lost_years_numbers.h"
#include "app/piece_balance.h"
#include "app/repaired_dossier.h"
#include "app/row_write.h"
#include "app/state.h"
#include "app/text_helpers.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <optional>

namespace refdata {
namespace {

using platform::db::Recordset;

const char *const StartMonthWrong = "mois début incorrect";
const char *const EndMonthWrong = "mois fin incorrect";
const char *const StartYearWrong = "an début incorrect";
const char *const EndYearWrong = "an fin incorrect";
const char *const EndYearBeforeStart = "an fin< an début";
const char *const EndBeforeStart = " fin< début";
const char *const LongerThan18Months = "exercice comptable > 18 mois";
const char *const Overlaps = "Exercice à cheval sur un autre";
const char *const TooManyOpen =
    "Par sécurité, vous ne pouvez avoir plus de 2 exercices ouverts simultanément!";
const char *const EntriesOutside =
    "Des écritures ont été passées en dehors de la définition de l'exercice (début, fin) !";

constexpr int MaxMonths = 18;
constexpr int FirstYear = 2000;
constexpr int LastYear = 2050;

QString Msg(const char *text)
{
    return QString::fromUtf8(text);
}

// A whole value within [low, high]: negative, fractional or out-of-range values are not.
std::optional<int> WholeIn(double value, int low, int high)
{
    if (value != std::floor(value) || value < low || value > high)
        return std::nullopt;
    return int(value);
}

int IntField(const Recordset &rs, const QString &name)
{
    return int(rs.Field(name).toLongLong());
}

// A cursor of its own on a dossier table, so that reading never moves the shared ones.
std::unique_ptr<Recordset> PrivateCursor(const QString &table, const QString &index)
{
    auto rs = app::St().DbDossier->OpenTable(table);
    rs->SetIndex(index);
    return rs;
}

// Any row of exo, other than the year being changed, whose period shares a day with `period`.
bool OverlapsAnotherYear(const FiscalPeriod &period, int changedYear)
{
    auto exo = PrivateCursor(QStringLiteral("exo"), QStringLiteral("exo01"));
    for (Recordset &year : exo->Rows()) {
        if (changedYear != 0 && IntField(year, fields::numex) == changedYear)
            continue;
        const FiscalPeriod other = PeriodOfRow(year);
        if (other.IsValid() && other.first <= period.last && period.first <= other.last)
            return true;
    }
    return false;
}

int OpenYearsBesides(int changedYear)
{
    auto exo = PrivateCursor(QStringLiteral("exo"), QStringLiteral("exo01"));
    int open = 0;
    for (Recordset &year : exo->Rows()) {
        if (changedYear != 0 && IntField(year, fields::numex) == changedYear)
            continue;
        if (!year.Field(fields::bclot).toBool())
            ++open;
    }
    return open;
}

bool IsClosed(int numex)
{
    auto exo = PrivateCursor(QStringLiteral("exo"), QStringLiteral("exo01"));
    exo->Seek(QStringLiteral("="), {numex});
    return !exo->NoMatch() && exo->Field(fields::bclot).toBool();
}

// Every entry line of the year is tested, whatever its journal.
bool HasEntriesOutside(int numex, const FiscalPeriod &period)
{
    auto ecr = PrivateCursor(QStringLiteral("ecr"), QStringLiteral("ecr06"));
    const auto ofYear = [numex](const Recordset &r) { return IntField(r, fields::numex) == numex; };
    for (Recordset &line : ecr->RowsFrom(QStringLiteral("="), {numex}).While(ofYear)) {
        const QDate d = line.Field(fields::ecdat).toDate();
        if (d.isValid() && (d < period.first || d > period.last))
            return true;
    }
    return false;
}

// Deletes every row of the year from a cursor whose index begins with numex.
void DeleteYearRows(Recordset &rs, const QString &index, int numex)
{
    const QString previous = rs.Index();
    rs.SetIndex(index);
    for (;;) {
        rs.Seek(QStringLiteral("="), {numex});
        if (rs.NoMatch())
            break;
        rs.Delete();
    }
    rs.SetIndex(previous);
}

// The highest year number the lines bear, 0 when there is none.
qint64 LastYearOfLines()
{
    auto ecr = PrivateCursor(QStringLiteral("ecr"), QStringLiteral("ecr06"));
    if (ecr->RecordCount() == 0)
        return 0;
    ecr->MoveLast();
    return ecr->Field(fields::numex).toLongLong();
}

// The number of a year that lost its row (a repaired dossier's) while lines of it were kept,
// one of which is dated within `period`; 0 when none is. The year created again over that period
// takes back its lines and their piece numbers.
qint64 LostYearWithin(const FiscalPeriod &period)
{
    auto ecr = PrivateCursor(QStringLiteral("ecr"), QStringLiteral("ecr06"));
    auto exo = PrivateCursor(QStringLiteral("exo"), QStringLiteral("exo01"));
    if (ecr->RecordCount() == 0)
        return 0;
    // One look at each year the lines bear, from one year to the next by a seek.
    for (ecr->MoveFirst(); !ecr->Eof();) {
        const qint64 numex = ecr->Field(fields::numex).toLongLong();
        exo->Seek(QStringLiteral("="), {numex});
        if (exo->NoMatch()) {
            const auto ofYear = [numex](const Recordset &r) {
                return r.Field(fields::numex).toLongLong() == numex;
            };
            for (Recordset &line : ecr->RowsOnward().While(ofYear)) {
                const QDate d = line.Field(fields::ecdat).toDate();
                if (d.isValid() && d >= period.first && d <= period.last)
                    return numex;
            }
        }
        ecr->Seek(QStringLiteral(">"), {numex});
    }
    return 0;
}

}   // namespace

FiscalPeriod PeriodOf(int startMonth, int startYear, int endMonth, int endYear)
{
    const app::YearDays days = app::DaysOfYear(startMonth, startYear, endMonth, endYear);
    return {days.first, days.last};
}

FiscalPeriod PeriodOfRow(const Recordset &exo)
{
    return PeriodOf(IntField(exo, fields::moisd), IntField(exo, fields::And),
                    IntField(exo, fields::moisf), IntField(exo, fields::anf));
}

double BoxValue(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i).isSpace())
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        ++i;
        digits = true;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0;
}

int ProposedYear(const QDate &today)
{
    return today.month() > 10 ? today.year() + 1 : today.year();
}

QStringList CheckFiscalYear(const FiscalYearInput &input, int changedYear)
{
    const auto startMonth = WholeIn(BoxValue(input.startMonth), 1, 12);
    if (!startMonth)
        return {Msg(StartMonthWrong)};
    const auto endMonth = WholeIn(BoxValue(input.endMonth), 1, 12);
    if (!endMonth)
        return {Msg(EndMonthWrong)};
    const auto startYear = WholeIn(BoxValue(input.startYear), FirstYear, LastYear);
    if (!startYear)
        return {Msg(StartYearWrong)};
    const auto endYear = WholeIn(BoxValue(input.endYear), FirstYear, LastYear);
    if (!endYear)
        return {Msg(EndYearWrong)};
    if (*endYear < *startYear)
        return {Msg(EndYearBeforeStart)};
    if (*endYear == *startYear) {
        if (*startMonth > *endMonth)
            return {Msg(EndBeforeStart)};
    } else if (12 * (*endYear - *startYear) - *startMonth + 1 + *endMonth > MaxMonths) {
        return {Msg(LongerThan18Months)};
    }

    const FiscalPeriod period = PeriodOf(*startMonth, *startYear, *endMonth, *endYear);
    if (OverlapsAnotherYear(period, changedYear))
        return {Msg(Overlaps)};

    QStringList messages;
    if (!input.closed && OpenYearsBesides(changedYear) > 1) {
        messages << Msg(TooManyOpen);
        if (changedYear == 0)
            return messages;
    }
    if (changedYear != 0 && HasEntriesOutside(changedYear, period))
        messages << Msg(EntriesOutside);
    // A year is closed with every piece balanced: a piece that does not is mended first.
    if (changedYear != 0 && input.closed && !IsClosed(changedYear)) {
        const QList<app::PieceToCheck> unbalanced = app::UnbalancedPiecesOf(
            app::YearScope(changedYear));
        if (!unbalanced.isEmpty())
            messages << app::UnbalancedPiecesRefusal(QStringLiteral("Clôture impossible"),
                                                     unbalanced);
    }
    return messages;
}

int FiscalYearLabelSize()
{
    const auto &exo = app::St().RsExo;
    if (!exo)
        return 0;
    const platform::db::TableDef &table = exo->Definition();
    const int index = table.FieldIndex(fields::Lib);
    return index < 0 ? 0 : table.fields.at(index).size;
}

void SaveFiscalYear(const FiscalYearInput &input, int changedYear)
{
    app::AppState &s = app::St();
    Recordset &exo = app::Rs(s.RsExo);
    exo.SetIndex(QStringLiteral("exo01"));
    // A refused write puts the cursor back on the year the list had selected: after "Annuler"
    // the list goes on using that row.
    qint64 lostYear = 0;   // a year created again that had lost its row
    app::WriteRowLeavingItCurrent(*s.DbDossier, exo, [&] {
        if (changedYear == 0) {
            // A new year is numbered after every year a row or a line bears, unless it takes
            // back the lines of a year that lost its row: its counters then start at the
            // highest piece numbers those lines bear, so that none is given twice.
            qint64 numex = LostYearWithin(
                PeriodOf(int(BoxValue(input.startMonth)), int(BoxValue(input.startYear)),
                         int(BoxValue(input.endMonth)), int(BoxValue(input.endYear))));
            app::PieceCounters counters;
            if (numex != 0) {
                counters = app::HighestKeptPieces(numex);
                // Numbers the repair found given in the year, on lines lost with its row.
                const app::PieceCounters lost = app::NumbersOfLostYear(app::DossierPath(), numex);
                counters.pinumd = std::max(counters.pinumd, lost.pinumd);
                counters.pinumr = std::max(counters.pinumr, lost.pinumr);
                lostYear = numex;
            } else {
                numex = LastYearOfLines() + 1;
                if (exo.RecordCount() > 0) {
                    exo.MoveLast();
                    numex = std::max(numex, exo.Int(fields::numex) + 1);
                }
            }
            app::WaitAddNew(exo);
            exo.SetField(fields::numex, numex);
            exo.SetField(fields::nbec, 0);
            exo.SetField(fields::nbpiece, 0);
            exo.SetField(fields::pinumd, counters.pinumd);
            exo.SetField(fields::pinumr, counters.pinumr);
        } else {
            exo.Seek(QStringLiteral("="), {changedYear});
            app::WaitEdit(exo);
        }
        // The label is cut to what the field holds; the box already stops there.
        const int labelSize = FiscalYearLabelSize();
        exo.SetField(fields::Lib, labelSize > 0 ? input.label.left(labelSize) : input.label);
        exo.SetField(fields::And, qint64(BoxValue(input.startYear)));
        exo.SetField(fields::moisd, qint64(BoxValue(input.startMonth)));
        exo.SetField(fields::anf, qint64(BoxValue(input.endYear)));
        exo.SetField(fields::moisf, qint64(BoxValue(input.endMonth)));
        exo.SetField(fields::bclot, input.closed);
        exo.Update();
    });
    // The year has its row and its counters: the numbers kept for it have served.
    if (lostYear != 0)
        app::ForgetNumbersOfLostYear(app::DossierPath(), lostYear);
}

bool YearHasEntries(int numex)
{
    auto ecr = PrivateCursor(QStringLiteral("ecr"), QStringLiteral("ecr06"));
    ecr->Seek(QStringLiteral("="), {numex});
    return !ecr->NoMatch();
}

bool DeleteFiscalYear()
{
    app::AppState &s = app::St();
    Recordset &exo = app::Rs(s.RsExo);
    const int numex = int(exo.Int(fields::numex));
    platform::db::Transaction transaction(*s.DbDossier);
    app::WaitDelete(exo);
    // The lock wait is silent on a cursor with no current row: make sure the row went.
    auto check = PrivateCursor(QStringLiteral("exo"), QStringLiteral("exo01"));
    check->Seek(QStringLiteral("="), {numex});
    if (!check->NoMatch())
        return false;
    DeleteYearRows(app::Rs(s.RsSoldcpt), QStringLiteral("soldcpt01"), numex);
    DeleteYearRows(app::Rs(s.RsCrab), QStringLiteral("crab01"), numex);
    DeleteYearRows(app::Rs(s.RsCrabr), QStringLiteral("crabr01"), numex);
    DeleteYearRows(app::Rs(s.RsAjb), QStringLiteral("ajb01"), numex);
    transaction.Commit();
    return true;
}

QString FecLine(const Recordset &exo)
{
    if (!exo.Field(fields::bfec).toBool())
        return QStringLiteral("Cet exercice n'a pas fait l'objet d'une génération de FEC");
    const QString name = exo.Field(fields::nomfic).toString();
    QVariant stamp = exo.Field(fields::datfic);
    QString date;
    if (genlib::_gen *gen = app::GenLibrary())
        date = gen->dtoc(stamp);
    const QString folder = platform::NativePath(app::St().BaseFolder);
    if (!name.isEmpty() && QFileInfo(QDir(folder).filePath(name)).isFile())
        return QStringLiteral("Fichier : ") + name + QStringLiteral("\n en date du ") + date;
    return QStringLiteral("Fichier: ") + name + QStringLiteral(" du ") + date
           + QStringLiteral("\n (non retrouvé dans ") + platform::ShownPath(folder)
           + QLatin1Char(')');
}

QString CleanSiren()
{
    auto &entete = app::Rs(app::St().RsEntete);
    if (entete.RecordCount() == 0)
        return QString();
    entete.MoveFirst();
    QString siren = entete.Field(fields::siren).toString();
    siren.remove(QLatin1Char(' '));
    return siren;
}

bool IsValidSiren(const QString &cleaned)
{
    if (cleaned.size() != 9)
        return false;
    for (QChar c : cleaned)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

namespace {

QString YearEndKey(const Recordset &exo)
{
    return app::DateKeyText(PeriodOfRow(exo).last);
}

}   // namespace

QString FecFileNameFor(const QString &siren, const Recordset &exo)
{
    return siren + QStringLiteral("FEC") + YearEndKey(exo) + QStringLiteral(".csv");
}

QString NoticeFileNameFor(const QString &siren, const Recordset &exo)
{
    return siren + QStringLiteral("RME") + YearEndKey(exo) + QStringLiteral(".txt");
}

QString FecStampRefusal(std::optional<platform::WriteFault> fault)
{
    return platform::WithWriteCause(
        QStringLiteral("l'exercice n'a pas pu être marqué dans le fichier du dossier"), fault);
}

bool StampFec(const QString &fileName, const QDate &date, bool closeYear, QString *why)
{
    app::AppState &s = app::St();
    Recordset &exo = app::Rs(s.RsExo);
    try {
        platform::db::Transaction transaction(*s.DbDossier);
        app::WaitEdit(exo);
        exo.SetField(fields::bfec, true);
        exo.SetField(fields::datfic, date);
        exo.SetField(fields::nomfic, fileName);
        if (closeYear)
            exo.SetField(fields::bclot, true);
        exo.Update();
        transaction.Commit();
        return true;
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &e) {
        if (exo.GetEditMode() != platform::db::EditMode::None)
            exo.CancelUpdate();
        if (why)
            *why = FecStampRefusal(platform::db::WriteFaultOf(e));
        return false;
    }
}

}   // namespace refdata
