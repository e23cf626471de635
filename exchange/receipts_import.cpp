// The import pass of the receipts import.
#include "exchange/receipts_import.h"

#include "app/bank_flags.h"
#include "app/database_notices.h"
#include "app/entry_side.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/money.h"
#include "app/schema.h"
#include "app/state.h"
#include "app/totals.h"
#include "entry/piece_write.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"

#include <QHash>
#include <algorithm>

namespace exchange {

namespace {

using platform::db::Recordset;

// The journal the imported receipts are written in.
const QString ReceiptsJournal = QStringLiteral("RC");

// The receipts journal has fewer numbers left than the file has pieces: none is written.
struct NoNumberLeft {
    qint64 left = 0;
    qint64 wanted = 0;
};

// Whether each account met is under reconciliation in the year, sought once per account.
class ReconciledAccounts {
public:
    explicit ReconciledAccounts(int year) : year_(year) {}
    bool Has(const QString &account)
    {
        auto it = known_.constFind(account);
        if (it == known_.constEnd())
            it = known_.insert(account, app::UnderReconciliation(year_, account));
        return *it;
    }

private:
    int year_;
    QHash<QString, bool> known_;
};

// The debit and credit cents of the lines written, per account in the order met, posted to the
// account totals once per account when every line is in.
class AccountSums {
public:
    void Add(const QString &account, qint64 debit, qint64 credit)
    {
        auto it = sums_.find(account);
        if (it == sums_.end()) {
            it = sums_.insert(account, {0, 0});
            order_ << account;
        }
        app::AddCents(it->first, debit);
        app::AddCents(it->second, credit);
    }
    void Post(int year) const
    {
        for (const QString &account : order_) {
            const auto &sum = sums_[account];
            app::PostToBalance(year, account, sum.first, sum.second);
        }
    }

private:
    QHash<QString, std::pair<qint64, qint64>> sums_;
    QStringList order_;
};

void WriteLine(Recordset &ecr, const CheckedReceipt &r, int year, int pinum, const QDate &today,
               ReconciledAccounts &reconciled, AccountSums &sums)
{
    const QDate paid = *r.paymentDate;
    const bool credit = r.creditCents != 0;
    entry::NewEntryLine line;
    line.numex = year;
    line.jocod = ReceiptsJournal;
    line.pinum = pinum;
    line.brnum = r.lineNumber;
    line.opdat = r.extractionDate.value_or(today);
    line.joan = paid.year();
    line.jomois = paid.month();
    line.ecday = paid.day();
    line.ecdat = paid;
    line.numcp = r.account;
    line.eclib = r.label;
    line.cents = credit ? r.creditCents : r.debitCents;
    line.side = credit ? app::EntrySide::Credit : app::EntrySide::Debit;
    line.refpi = r.reference;
    line.mp = r.method;
    line.datpi = r.invoiceDate.value_or(paid);
    // A draft: datval stays unwritten until validation.
    line.bankLine = reconciled.Has(r.account);
    entry::AddEntryLine(ecr, line);
    sums.Add(r.account, credit ? 0 : r.debitCents, credit ? r.creditCents : 0);
}

// What the import was writing when a write failed.
enum class Stage { Lines, Totals, Counter, Commit };

// Why a line of the file was refused: a text longer than its field (the check cuts labels and
// references and refuses long accounts, so only a check out of step gets here), or a line that
// the books already hold under the number the piece took (which numbering above every piece of
// the journal leaves to a file written by another program meanwhile).
QString RefusedLine(const CheckedReceipt &line, int pinum, const QString &field)
{
    const QString where = QStringLiteral("La ligne %1 de la pièce %2 du fichier n'a pas pu être "
                                         "écrite : ")
                              .arg(QString::number(line.lineNumber), line.pieceText);
    if (field.isEmpty()) {
        return where
               + QStringLiteral("la pièce %1 du journal RC a déjà une ligne %2.")
                     .arg(pinum)
                     .arg(line.lineNumber);
    }
    const int size = app::DossierTextSize(QStringLiteral("ecr"), field);
    const auto tooLong = [&](const char *what, const QString &text) {
        return where
               + QStringLiteral("%1 a %2 caractères, son champ en prend %3.")
                     .arg(QString::fromUtf8(what))
                     .arg(text.size())
                     .arg(size);
    };
    if (field == fields::eclib)
        return tooLong("le libellé", line.label);
    if (field == fields::refpi)
        return tooLong("la référence", line.reference);
    if (field == fields::numcp)
        return tooLong("le compte", line.account);
    return where
           + QStringLiteral("le champ %1 est trop long (%2 caractères au plus).")
                 .arg(field)
                 .arg(size);
}

// Why nothing was written: the write that failed, named for the user. Only a refused line is the
// file's doing; a write the disk failed, at whatever stage, is the disk's, and a write refused
// before it reached the dossier is told as every refused write is.
QString WriteError(Stage stage, const CheckedReceipt *line, int pinum,
                   const platform::db::DbError &error)
{
    using platform::db::DbErrorKind;
    const DbErrorKind kind = error.kind;
    if (stage == Stage::Lines && line && kind == DbErrorKind::Constraint)
        return RefusedLine(*line, pinum, error.field);
    if (kind == DbErrorKind::Damaged || kind == DbErrorKind::Busy) {
        return app::WriteRefusedNotice(platform::ShownPath(app::St().DbDossier->Path()),
                                       kind == DbErrorKind::Damaged
                                           ? platform::db::WriteRefusal::Damaged
                                           : platform::db::WriteRefusal::ReadElsewhere);
    }
    const std::optional<platform::WriteFault> fault = platform::db::WriteFaultOf(error);
    if (stage == Stage::Totals && !fault)
        return QStringLiteral("Les totaux des comptes n'ont pas pu être mis à jour.");
    if (stage == Stage::Counter && !fault)
        return QStringLiteral("Le compteur des pièces de recettes n'a pas pu être mis à jour.");
    return platform::WithWriteCause(QStringLiteral("Les écritures n'ont pas pu être enregistrées"),
                                    fault);
}

}   // namespace

ReceiptsImport ImportReceipts(const ReceiptsCheck &check)
{
    ReceiptsImport result;
    if (!check.Passed()) {
        result.error = QStringLiteral("Le fichier n'a pas passé le contrôle.");
        return result;
    }
    app::AppState &s = app::St();
    Recordset &ecr = app::Rs(s.RsEcr);
    Recordset &exo = app::Rs(s.RsExo);
    const int year = s.CurrentFiscalYear;
    const qint64 yearRow = exo.Bookmark();
    const CheckedReceipt *current = nullptr;
    qint64 last = 0;   // the number of the piece being written
    ReconciledAccounts reconciled(year);
    AccountSums sums;
    Stage stage = Stage::Lines;
    const QDate today = platform::Today();
    try {
        entry::PieceWrite write;   // all or nothing
        // Above every number the receipts journal gave, the year's counter or its lines (a
        // counter an older copy of the file or a hand left behind gives no number twice).
        last = app::LastPieceNumber(ReceiptsJournal);
        // One payment-date text on every line of a passed piece: the first line tells.
        const auto ofYear = [&check](const CheckedPiece &piece) {
            return !(check.lines[piece.firstLine].faults & OutsideYear);
        };
        const qint64 wanted = std::count_if(check.pieces.begin(), check.pieces.end(), ofYear);
        const qint64 left = app::LargestPieceNumber - std::min(last, app::LargestPieceNumber);
        if (wanted > left)
            throw NoNumberLeft{left, wanted};
        for (const CheckedPiece &piece : check.pieces) {
            if (!ofYear(piece))
                continue;
            ++last;
            if (result.firstPiece == 0)
                result.firstPiece = int(last);
            for (std::size_t i = piece.firstLine; i <= piece.lastLine; ++i) {
                current = &check.lines[i];
                WriteLine(ecr, *current, year, int(last), today, reconciled, sums);
                ++result.lines;
            }
            ++result.pieces;
        }
        current = nullptr;
        if (result.lines > 0)
            ecr.SetBookmark(ecr.LastModified());
        stage = Stage::Totals;
        sums.Post(year);
        stage = Stage::Counter;
        result.lastPiece = result.pieces ? int(last) : 0;
        exo.SetBookmark(yearRow);
        app::WaitEdit(exo);
        exo.SetField(fields::pinumr, last);
        exo.Update();
        stage = Stage::Commit;
        write.Commit();
        result.written = true;
    } catch (const NoNumberLeft &spent) {
        exo.SetBookmark(yearRow);
        result = ReceiptsImport{};
        result.error = app::TooFewPieceNumbersLeft(ReceiptsJournal, spent.left, spent.wanted);
    } catch (const app::CentsOverflow &) {
        exo.SetBookmark(yearRow);
        result = ReceiptsImport{};
        result.error = QStringLiteral("Les totaux des comptes dépasseraient les montants admis.");
    } catch (const platform::db::DbError &e) {
        exo.SetBookmark(yearRow);
        result = ReceiptsImport{};
        result.error = WriteError(stage, current, int(last), e);
        result.refusalTold = e.refusalTold;
    }
    return result;
}

QString ImportMessage(const ReceiptsImport &result)
{
    if (result.refusalTold)
        return QString();
    if (!result.written)
        return result.error + QStringLiteral("\nAucune écriture n'a été importée.");
    if (result.pieces == 0)
        return QStringLiteral("Aucune pièce ne concerne l'exercice en cours : "
                              "aucune écriture n'a été importée.");
    return QStringLiteral("Importation terminée : %1 pièce(s), %2 ligne(s) en brouillard "
                          "(pièces %3 à %4).")
        .arg(result.pieces)
        .arg(result.lines)
        .arg(result.firstPiece)
        .arg(result.lastPiece);
}

}   // namespace exchange
