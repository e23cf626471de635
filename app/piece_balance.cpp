// Whether each piece balances, and the refusal of an act over those that do not.
#include "app/piece_balance.h"

#include "app/ecr_fields.h"
#include "app/entry_side.h"
#include "app/fields.h"
#include "app/library.h"
#include "app/money.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QDate>

namespace app {
namespace {

using platform::db::Recordset;

// The lines of the scope's year and journal, on `ecr` (index ecr01), in piece order.
platform::db::RowWalk LinesOf(Recordset &ecr, const PieceScope &scope)
{
    ecr.SetIndex(QStringLiteral("ecr01"));
    if (!scope.year)
        return ecr.Rows();
    const qint64 year = *scope.year;
    if (scope.journal.isEmpty())
        return ecr.RowsFrom(QStringLiteral(">="), {year}).While([year](const Recordset &r) {
            return r.Int(fields::numex) == year;
        });
    const QString journal = scope.journal;
    return ecr.RowsFrom(QStringLiteral(">="), {year, journal})
        .While([year, journal](const Recordset &r) {
            return r.Int(fields::numex) == year && r.Text(fields::jocod) == journal;
        });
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
    const auto ecr = St().DbDossier->OpenTable(QStringLiteral("ecr"));
    if (ecr->RecordCount() == 0)
        return {};
    const int jocod = ecr->FieldIndex(fields::jocod);
    PieceBalances balances(*ecr);
    for (Recordset &line : LinesOf(*ecr, scope)) {
        if (!scope.journal.isEmpty() && line.TextAt(jocod) != scope.journal)
            continue;
        balances.Add(line, !scope.taken || scope.taken(line));
    }
    return balances.Unbalanced();
}

QString UnbalancedPiecesRefusal(const QString &refused, const QList<PieceToCheck> &pieces)
{
    const auto name = [](const PieceToCheck &p) {
        return QString::fromUtf8("pièce %1 du journal %2 de l'exercice %3")
            .arg(QString::number(p.pinum), p.jocod, YearName(p.numex));
    };
    if (pieces.size() == 1)
        return refused
               + QString::fromUtf8(" : la %1 n'est pas équilibrée, ses débits et ses crédits "
                                   "diffèrent.\nOuvrez-la en modification depuis la saisie "
                                   "de son mois (menu Saisie, « modifier ») et complétez-la "
                                   "jusqu'à ce que ses débits égalent ses crédits, ou restaurez "
                                   "votre dernière sauvegarde.")
                     .arg(name(pieces.first()));
    QString text = refused
                   + QString::fromUtf8(" : ces pièces ne sont pas équilibrées, leurs débits et "
                                       "leurs crédits diffèrent :\n");
    // The first ones, so that the message stays on the screen.
    constexpr int Shown = 20;
    for (const PieceToCheck &p : pieces.first(std::min<qsizetype>(pieces.size(), Shown)))
        text += QStringLiteral("    ") + name(p) + QLatin1Char('\n');
    if (pieces.size() > Shown)
        text += QString::fromUtf8("    … et %1 autres\n").arg(pieces.size() - Shown);
    return text
           + QString::fromUtf8("Ouvrez chacune en modification depuis la saisie de son mois "
                               "(menu Saisie, « modifier ») et complétez-la jusqu'à ce que ses "
                               "débits égalent ses crédits, ou restaurez votre dernière "
                               "sauvegarde.");
}

}   // namespace app
