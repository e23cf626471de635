// Whether each piece balances, and the refusal of an act over those that do not.
#include "app/piece_balance.h"

#include "app/ecr_fields.h"
#include "app/entry_side.h"
#include "app/fields.h"
#include "app/library.h"
#include "app/money.h"
#include "app/state.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <algorithm>

namespace app {
namespace {

using platform::db::Recordset;

// A field's name as SQL reads it.
QString Q(const QString &field)
{
    return QLatin1Char('"') + field + QLatin1Char('"');
}

// A line's amount with its side's sign: only the debit's exact text is a debit, as SideOf reads
// the side.
QString SignedAmount()
{
    return QStringLiteral("CASE WHEN %1 = '%2' COLLATE BINARY THEN %3 ELSE -%3 END")
        .arg(Q(fields::ecsdc), SideText(EntrySide::Debit), Q(fields::ecmon));
}

// Whether a line's amount is what the passes sum: whole cents no larger than a line may carry,
// which sum within the range whatever the piece (it would need tens of millions of lines to leave
// it), in any order, as the cursors read them (platform::db::StoredCents). A piece with any other
// amount (decimals, a text, an empty one, a larger one) is left to PieceBalances, which reads
// each of its amounts through the cursors, in key order, and knows there which are no number.
QString SummedAmount()
{
    return QStringLiteral("(typeof(%1) = 'integer' AND %1 BETWEEN %2 AND %3)")
        .arg(Q(fields::ecmon), QString::number(-MaxLineCents), QString::number(MaxLineCents));
}

// The grouped pass over every line: per piece, in piece order, the balance of its amounts summed
// (debits less credits) and the number of its other amounts; only the pieces that may not
// balance, or hold an amount that may be no number.
QString PassSql()
{
    const QString piece = QStringList{Q(fields::numex), Q(fields::jocod), Q(fields::pinum)}.join(
        QStringLiteral(", "));
    return QStringLiteral("SELECT %1, sum(CASE WHEN %2 THEN %3 END) AS balance, sum(NOT %2) AS "
                          "others FROM \"ecr\" GROUP BY %1 HAVING balance <> "
                          "0 OR others > 0 ORDER BY %1")
        .arg(piece, SummedAmount(), SignedAmount());
}

// The scope's lines, each with its piece, its amount with its side's sign when the passes sum it
// (else Null) and whether they do not, and the values to bind. The table read whole in the order
// the file holds it, where a piece's lines mostly come together, so that the pieces are summed as
// the lines come: a grouped statement reads the lines in piece order, one seek each and the
// lines' pages once for each journal, and an index of the year or the journal adds a seek per
// line.
std::pair<QString, QVariantList> LinesSql(const PieceScope &scope)
{
    QString sql = QStringLiteral("SELECT %1, %2, %3, CASE WHEN %4 THEN %5 END, NOT %4 FROM \"ecr\"")
                      .arg(Q(fields::numex), Q(fields::jocod), Q(fields::pinum), SummedAmount(),
                           SignedAmount());
    QStringList where;
    QVariantList bound;
    if (scope.year) {
        where << QStringLiteral("+") + Q(fields::numex) + QStringLiteral(" = ?");
        bound << *scope.year;
    }
    if (!scope.journal.isEmpty()) {
        where << QStringLiteral("+") + Q(fields::jocod) + QStringLiteral(" = ?");
        bound << scope.journal;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return {sql, bound};
}

// The lines of piece `p` on `ecr` (index ecr01).
platform::db::RowWalk LinesOf(Recordset &ecr, const PieceToCheck &p)
{
    const int numex = ecr.FieldIndex(fields::numex), jocod = ecr.FieldIndex(fields::jocod),
              pinum = ecr.FieldIndex(fields::pinum);
    return ecr.RowsFrom(QStringLiteral(">="), {p.numex, p.jocod, p.pinum})
        .While([=](const Recordset &r) {
            return r.FieldAt(numex).toLongLong() == p.numex
                   && platform::db::CompareText(r.TextAt(jocod), p.jocod) == 0
                   && r.FieldAt(pinum).toLongLong() == p.pinum;
        });
}

// The piece, when its debits and credits differ, their sum goes past the range, or one of its
// amounts is no number, summed line by line; none when it balances.
std::optional<PieceToCheck> UnbalancedLineByLine(Recordset &ecr, const PieceToCheck &p)
{
    PieceBalances balances(ecr);
    for (Recordset &line : LinesOf(ecr, p))
        balances.Add(line);
    const QList<PieceToCheck> found = balances.Unbalanced();
    if (found.isEmpty())
        return std::nullopt;
    PieceToCheck piece = p;
    piece.unreadableAmount = found.first().unreadableAmount;
    return piece;
}

// Whether a line of the piece, any of them, is in one of `months`.
bool HasLineIn(Recordset &ecr, const PieceToCheck &p, const QList<PieceScope::Month> &months)
{
    const int jocod = ecr.FieldIndex(fields::jocod), jomois = ecr.FieldIndex(fields::jomois),
              joan = ecr.FieldIndex(fields::joan);
    for (Recordset &line : LinesOf(ecr, p)) {
        const QString journal = line.TextAt(jocod);
        const qint64 month = line.FieldAt(jomois).toLongLong(),
                     year = line.FieldAt(joan).toLongLong();
        for (const PieceScope::Month &m : months) {
            if (m.journal == journal && m.month == month && m.year == year)
                return true;
        }
    }
    return false;
}

// The year as the user knows it.
QString YearName(qint64 numex)
{
    auto exo = St().DbDossier->OpenTable(QStringLiteral("exo"));
    exo->SetIndex(QStringLiteral("exo01"));
    exo->Seek(QStringLiteral("="), {numex});
    if (exo->NoMatch())
        return QString::number(numex);
    return YearAsKnown(numex, exo->Text(fields::Lib), int(exo->Int(fields::moisd)),
                       int(exo->Int(fields::And)), int(exo->Int(fields::moisf)),
                       int(exo->Int(fields::anf)));
}

// Whether the year is closed: its months are then out of the entry's reach until it is opened
// again.
bool YearClosed(qint64 numex)
{
    auto exo = St().DbDossier->OpenTable(QStringLiteral("exo"));
    exo->SetIndex(QStringLiteral("exo01"));
    exo->Seek(QStringLiteral("="), {numex});
    return !exo->NoMatch() && exo->Field(fields::bclot).toBool();
}

}   // namespace

PieceBalances::PieceBalances(const Recordset &ecr) : f_(ecr) {}

void PieceBalances::Add(const Recordset &line)
{
    if (!line.IsNumberAt(f_.ecmon)) {
        AddNoNumber(line.FieldAt(f_.numex).toLongLong(), line.TextAt(f_.jocod),
                    line.FieldAt(f_.pinum).toLongLong());
        return;
    }
    Add(line.FieldAt(f_.numex).toLongLong(), line.TextAt(f_.jocod),
        line.FieldAt(f_.pinum).toLongLong(), IsDebitSide(line.FieldAt(f_.ecsdc)),
        line.CentsAt(f_.ecmon));
}

void PieceBalances::Add(qint64 numex, const QString &jocod, qint64 pinum, bool debit, qint64 cents)
{
    Sum &sum = RunOf(numex, jocod, pinum);
    if (sum.outOfRange)
        return;
    try {
        sum.balance = debit ? SumCents(sum.balance, cents) : DiffCents(sum.balance, cents);
    } catch (const CentsOverflow &) {
        sum.outOfRange = true;
    }
}

void PieceBalances::AddUnread(qint64 numex, const QString &jocod, qint64 pinum)
{
    RunOf(numex, jocod, pinum).unread = true;
}

void PieceBalances::AddNoNumber(qint64 numex, const QString &jocod, qint64 pinum)
{
    RunOf(numex, jocod, pinum).noNumber = true;
}

PieceBalances::Sum &PieceBalances::RunOf(qint64 numex, const QString &jocod, qint64 pinum)
{
    if (run_ && run_->pinum == pinum && run_->numex == numex && run_->jocod == jocod)
        return run_->sum;
    if (run_)
        AddRun(pieces_, *run_);
    run_ = Run{numex, jocod, pinum, {}};
    return run_->sum;
}

void PieceBalances::AddRun(Pieces &pieces, const Run &run)
{
    if (run.sum.balance == 0 && !run.sum.outOfRange && !run.sum.unread && !run.sum.noNumber)
        return;
    const auto [place, added] = pieces.try_emplace(
        Key{run.numex, platform::db::FoldedText(run.jocod), run.pinum});
    Piece &piece = place->second;
    if (added)
        piece.jocod = run.jocod;
    Sum &sum = piece.sum;
    sum.unread = sum.unread || run.sum.unread;
    sum.noNumber = sum.noNumber || run.sum.noNumber;
    if (sum.outOfRange || run.sum.outOfRange) {
        sum.outOfRange = true;
        return;
    }
    try {
        sum.balance = SumCents(sum.balance, run.sum.balance);
    } catch (const CentsOverflow &) {
        sum.outOfRange = true;
    }
}

QList<PieceToCheck> PieceBalances::Unbalanced(const LineByLine &readLineByLine) const
{
    Pieces pieces = pieces_;
    if (run_)
        AddRun(pieces, *run_);
    QList<PieceToCheck> found;
    for (const auto &[key, piece] : pieces) {
        const Sum &sum = piece.sum;
        const PieceToCheck p{std::get<0>(key), piece.jocod, std::get<2>(key), sum.noNumber};
        if (sum.outOfRange || sum.noNumber || (!sum.unread && sum.balance != 0)) {
            found << p;
        } else if (sum.unread && readLineByLine) {
            if (const std::optional<PieceToCheck> read = readLineByLine(p))
                found << *read;
        }
    }
    return found;
}

PieceScope YearScope(qint64 year)
{
    PieceScope scope;
    scope.year = year;
    return scope;
}

QList<PieceToCheck> UnbalancedPiecesOf(const PieceScope &scope)
{
    platform::db::Database &db = *St().DbDossier;
    const auto ecr = db.OpenTable(QStringLiteral("ecr"));
    ecr->SetIndex(QStringLiteral("ecr01"));
    PieceBalances balances(*ecr);
    const auto [sql, bound] = LinesSql(scope);
    QByteArray journalUtf8;
    QString journal;   // one text for the lines of one journal that come together
    db.SelectEach(sql, bound, [&](const platform::db::SelectedRow &line) {
        if (line.Utf8(1) != journalUtf8) {
            journalUtf8 = line.Utf8(1).toByteArray();
            journal = QString::fromUtf8(journalUtf8);
        }
        const qint64 numex = line.Integer(0), pinum = line.Integer(2);
        if (line.Integer(4))   // an amount the pass does not sum: its piece is read line by line
            balances.AddUnread(numex, journal, pinum);
        else
            balances.Add(numex, journal, pinum, true, line.Integer(3));
    });
    QList<PieceToCheck> pieces = balances.Unbalanced(
        [&ecr](const PieceToCheck &p) { return UnbalancedLineByLine(*ecr, p); });
    // The pieces that do not balance are few: which of them the months take is read line by
    // line, every line of each piece, whatever its month.
    if (!scope.months.isEmpty())
        pieces.removeIf([&](const PieceToCheck &p) { return !HasLineIn(*ecr, p, scope.months); });
    return pieces;
}

QString EveryPieceBalanceSql()
{
    return PassSql();
}

QList<PieceToCheck> UnbalancedOfPass(platform::db::Database &db, const QList<QVariantList> &rows)
{
    QList<PieceToCheck> pieces;
    std::unique_ptr<Recordset> ecr;
    for (const QVariantList &row : rows) {
        const PieceToCheck piece{row.at(0).toLongLong(), row.at(1).toString(),
                                 row.at(2).toLongLong()};
        if (row.at(4).toLongLong() == 0) {
            if (row.at(3).toLongLong() != 0)
                pieces << piece;
            continue;
        }
        if (!ecr) {
            ecr = db.OpenTable(QStringLiteral("ecr"));
            ecr->SetIndex(QStringLiteral("ecr01"));
        }
        if (const std::optional<PieceToCheck> read = UnbalancedLineByLine(*ecr, piece))
            pieces << *read;
    }
    return pieces;
}

QMap<qint64, QString> YearsOf(const QList<PieceToCheck> &pieces)
{
    QMap<qint64, QString> years;
    for (const PieceToCheck &p : pieces) {
        if (!years.contains(p.numex))
            years.insert(p.numex, YearName(p.numex));
    }
    return years;
}

bool AnyYearClosed(const QList<PieceToCheck> &pieces)
{
    return std::any_of(pieces.cbegin(), pieces.cend(),
                       [](const PieceToCheck &p) { return YearClosed(p.numex); });
}

QString UnbalancedPiecesRefusal(const QString &refused, const QList<PieceToCheck> &pieces)
{
    const auto name = [](const PieceToCheck &p) {
        return QString::fromUtf8("pièce %1 du journal %2 de l'exercice %3")
            .arg(QString::number(p.pinum), p.jocod, YearName(p.numex));
    };
    const auto listed = [&name](const PieceToCheck &p) {
        return name(p) + UnreadableAmountMark(p);
    };
    // A validated piece is listed in its month once "Visualiser les écritures validées" is
    // ticked; the months of a closed year are not open to the entry at all.
    const QString reopen = AnyYearClosed(pieces) ? QLatin1Char(' ') + ReopenClosedYearAdvice()
                                                 : QString();
    if (pieces.size() == 1)
        return refused
               + (pieces.first().unreadableAmount
                      ? QString::fromUtf8(" : la %1 a un montant illisible, ses débits et ses "
                                          "crédits ne peuvent être comparés.")
                      : QString::fromUtf8(" : la %1 n'est pas équilibrée, ses débits et ses "
                                          "crédits diffèrent."))
                     .arg(name(pieces.first()))
               + QString::fromUtf8("\nOuvrez-la en modification depuis la saisie "
                                   "de son mois (menu Saisie, cochez « Visualiser les écritures "
                                   "validées », puis « modifier ») et complétez-la jusqu'à ce "
                                   "que ses débits égalent ses crédits, ou restaurez votre "
                                   "dernière sauvegarde.")
               + reopen;
    QString text = refused
                   + (AnyUnreadableAmount(pieces)
                          ? QString::fromUtf8(" : ces pièces ne sont pas équilibrées ou ont un "
                                              "montant illisible :\n")
                          : QString::fromUtf8(" : ces pièces ne sont pas équilibrées, leurs "
                                              "débits et leurs crédits diffèrent :\n"));
    text += ListLinesOf(pieces, listed);
    return text
           + QString::fromUtf8("Ouvrez chacune en modification depuis la saisie de son mois "
                               "(menu Saisie, cochez « Visualiser les écritures validées », puis "
                               "« modifier ») et complétez-la jusqu'à ce que ses débits égalent "
                               "ses crédits, ou restaurez votre dernière sauvegarde.")
           + reopen;
}

}   // namespace app
