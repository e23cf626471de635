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

// How the pass sums a piece's amounts. Both leave to PieceBalances, which reads each amount as
// the cursors do, the pieces with an amount the program does not write (decimals, a text): SQL
// sums those as numbers with decimals.
enum class Sum {
    // As they are: the quickest; fails with a sum past the range.
    Plain,
    // Only whole cents no larger than a line may carry, which sum within the range whatever the
    // piece (it would need tens of millions of lines to leave it); a larger amount, too, leaves
    // its piece to PieceBalances.
    Bounded,
};

// The grouped pass over the lines `where` keeps: per piece, in piece order, the balance of its
// amounts (debits less credits) and whether it must be summed line by line; only the pieces that
// may not balance.
QString PassSql(const QString &where, Sum sum)
{
    const QString piece = QStringList{Q(fields::numex), Q(fields::jocod), Q(fields::pinum)}.join(
        QStringLiteral(", "));
    const QString bounded = QStringLiteral("(typeof(%1) = 'integer' AND %1 BETWEEN %2 AND %3)")
                                .arg(Q(fields::ecmon), QString::number(-MaxLineCents),
                                     QString::number(MaxLineCents));
    const QString columns =
        sum == Sum::Plain
            ? QStringLiteral("sum(%1) AS balance, typeof(sum(%1)) <> 'integer' AS others")
                  .arg(SignedAmount())
            : QStringLiteral("sum(CASE WHEN %1 THEN %2 END) AS balance, sum(%3 IS NOT NULL AND "
                             "NOT %1) AS others")
                  .arg(bounded, SignedAmount(), Q(fields::ecmon));
    QString sql = QStringLiteral("SELECT %1, %2 FROM \"ecr\"").arg(piece, columns);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql
           + QStringLiteral(" GROUP BY %1 HAVING balance <> 0 OR others > 0 ORDER BY %1")
                 .arg(piece);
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

// Whether the piece's debits and credits differ, or their sum goes past the range, summed line
// by line.
bool UnbalancedLineByLine(Recordset &ecr, const PieceToCheck &p)
{
    PieceBalances balances(ecr);
    for (Recordset &line : LinesOf(ecr, p))
        balances.Add(line);
    return !balances.Unbalanced().isEmpty();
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

void PieceBalances::Add(const Recordset &line, bool taken)
{
    Add(line.FieldAt(f_.numex).toLongLong(), line.TextAt(f_.jocod),
        line.FieldAt(f_.pinum).toLongLong(), IsDebitSide(line.FieldAt(f_.ecsdc)),
        LineCents(line, f_.ecmon), taken);
}

void PieceBalances::Add(qint64 numex, const QString &jocod, qint64 pinum, bool debit, qint64 cents,
                        bool taken)
{
    if (!last_ || std::get<2>(lastKey_) != pinum || std::get<1>(lastKey_) != jocod
        || std::get<0>(lastKey_) != numex) {
        lastKey_ = Key{numex, jocod, pinum};
        last_ = &sums_[lastKey_];
    }
    Sum &sum = *last_;
    sum.taken = sum.taken || taken;
    if (sum.outOfRange)
        return;
    try {
        sum.balance = debit ? SumCents(sum.balance, cents) : DiffCents(sum.balance, cents);
    } catch (const CentsOverflow &) {
        sum.outOfRange = true;
    }
}

QList<PieceToCheck> PieceBalances::Unbalanced() const
{
    QList<PieceToCheck> pieces;
    for (const auto &[key, sum] : sums_) {
        if (sum.taken && (sum.balance != 0 || sum.outOfRange))
            pieces << PieceToCheck{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
    }
    return pieces;
}

PieceScope YearScope(qint64 year)
{
    PieceScope scope;
    scope.year = year;
    return scope;
}

QList<PieceToCheck> UnbalancedPiecesOf(const PieceScope &scope)
{
    QStringList where;
    QVariantList bound;
    if (scope.year) {
        where << Q(fields::numex) + QStringLiteral(" = ?");
        bound << *scope.year;
    }
    if (!scope.journal.isEmpty()) {
        where << Q(fields::jocod) + QStringLiteral(" = ?");
        bound << scope.journal;
    }
    platform::db::Database &db = *St().DbDossier;
    QList<QVariantList> rows;
    const auto pass = [&](Sum sum) {
        rows.clear();
        db.Select(PassSql(where.join(QStringLiteral(" AND ")), sum), bound,
                  [&rows](const QVariantList &row) { rows << row; });
    };
    try {
        pass(Sum::Plain);
    } catch (const platform::db::DbError &e) {
        if (e.kind != platform::db::DbErrorKind::Other)
            throw;
        pass(Sum::Bounded);   // a sum past the range
    }
    QList<PieceToCheck> pieces = UnbalancedOfPass(db, rows);
    // The pieces that do not balance are few: which of them the months take is read line by
    // line, every line of each piece, whatever its month.
    if (!scope.months.isEmpty() && !pieces.isEmpty()) {
        const auto ecr = db.OpenTable(QStringLiteral("ecr"));
        ecr->SetIndex(QStringLiteral("ecr01"));
        pieces.removeIf([&](const PieceToCheck &p) { return !HasLineIn(*ecr, p, scope.months); });
    }
    return pieces;
}

QString EveryPieceBalanceSql()
{
    return PassSql({}, Sum::Bounded);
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
        if (UnbalancedLineByLine(*ecr, piece))
            pieces << piece;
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

QString UnbalancedPiecesRefusal(const QString &refused, const QList<PieceToCheck> &pieces)
{
    const auto name = [](const PieceToCheck &p) {
        return QString::fromUtf8("pièce %1 du journal %2 de l'exercice %3")
            .arg(QString::number(p.pinum), p.jocod, YearName(p.numex));
    };
    // A validated piece is listed in its month once "Visualiser les écritures validées" is
    // ticked; the months of a closed year are not open to the entry at all.
    const bool closed = std::any_of(pieces.cbegin(), pieces.cend(),
                                    [](const PieceToCheck &p) { return YearClosed(p.numex); });
    if (pieces.size() == 1)
        return refused
               + QString::fromUtf8(" : la %1 n'est pas équilibrée, ses débits et ses crédits "
                                   "diffèrent.\nOuvrez-la en modification depuis la saisie "
                                   "de son mois (menu Saisie, cochez « Visualiser les écritures "
                                   "validées », puis « modifier ») et complétez-la jusqu'à ce "
                                   "que ses débits égalent ses crédits, ou restaurez votre "
                                   "dernière sauvegarde.")
                     .arg(name(pieces.first()))
               + (closed ? QString::fromUtf8(" Son exercice est clôturé : rouvrez-le d'abord "
                                             "(« Choix de l'exercice », « Modifier », décochez "
                                             "« Clôturé »).")
                         : QString());
    QString text = refused
                   + QString::fromUtf8(" : ces pièces ne sont pas équilibrées, leurs débits et "
                                       "leurs crédits diffèrent :\n");
    text += ListLinesOf(pieces, name);
    return text
           + QString::fromUtf8("Ouvrez chacune en modification depuis la saisie de son mois "
                               "(menu Saisie, cochez « Visualiser les écritures validées », puis "
                               "« modifier ») et complétez-la jusqu'à ce que ses débits égalent "
                               "ses crédits, ou restaurez votre dernière sauvegarde.")
           + (closed ? QString::fromUtf8(" Un exercice clôturé se rouvre d'abord (« Choix de "
                                         "l'exercice », « Modifier », décochez « Clôturé »).")
                     : QString());
}

}   // namespace app
