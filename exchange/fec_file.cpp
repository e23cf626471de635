#include "exchange/fec_file.h"

#include "exchange/fec_output.h"

#include "app/drafts.h"
#include "app/ecr_fields.h"
#include "app/entry_side.h"
#include "app/fields.h"
#include "app/money.h"
#include "app/piece_balance.h"
#include "app/state.h"
#include "app/text_helpers.h"
#include "entry/piece_rules.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/codepage.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/write_back.h"
#include "refdata/account_rules.h"
#include "refdata/fiscal_years.h"

#include <QDir>
#include <QHash>
#include <charconv>
#include <functional>
#include <optional>

namespace exchange {
namespace {

using platform::db::Recordset;

const QLatin1String LineEnd("\r\n");

// Room for the longest amount text: a sign, 17 digits of euros, the comma and two decimals.
constexpr int AmountChars = 24;

// Writes the text of an amount (see FecAmountText) into `out`; its length. Done for every line of
// a year, so without allocating.
int WriteAmount(qint64 cents, char *out)
{
    const bool negative = cents < 0;
    const quint64 magnitude = negative ? 0 - quint64(cents) : quint64(cents);
    const quint64 euros = magnitude / 100;
    const int rest = int(magnitude % 100);
    char *to = out;
    if (negative && magnitude != 0)
        *to++ = '-';
    if (euros > 0 || rest == 0)
        to = std::to_chars(to, out + AmountChars, euros).ptr;
    if (rest != 0) {
        *to++ = ',';
        *to++ = char('0' + rest / 10);
        if (rest % 10 != 0)
            *to++ = char('0' + rest % 10);
    }
    return int(to - out);
}

void AppendNumber(QByteArray &out, qint64 n)
{
    char chars[24];
    out.append(chars, std::to_chars(chars, chars + sizeof chars, n).ptr - chars);
}

// The chart's label of each entry account met, looked up and made a field once per account.
class AccountLabels {
public:
    const QByteArray &of(const QString &numcp)
    {
        auto it = labels_.constFind(numcp);
        if (it != labels_.constEnd())
            return *it;
        Recordset &plan = *app::St().RsPlancpt;
        QByteArray field;
        if (refdata::SeekEntryAccount(plan, numcp))
            AppendFecField(field, plan.Field(fields::pclib).toString());
        return *labels_.insert(numcp, field);
    }

private:
    QHash<QString, QByteArray> labels_;
};

// What the walk that writes the lines learns of them: the debits and the credits written
// (outOfRange once a sum went past the range), and whether a line is a draft.
struct FecTotals {
    qint64 debit = 0;
    qint64 credit = 0;
    bool outOfRange = false;
    bool draft = false;
};

// Calls `line` with each line of the year in the code page, in the order of index ecr06, and
// adds it to `totals` and `pieces` when given. The line given is a buffer reused from one line
// to the next.
void ForEachFecLine(int numex, const std::function<void(const QByteArray &)> &line,
                    FecTotals *totals = nullptr, app::PieceBalances *pieces = nullptr)
{
    Recordset &ecr = *app::St().RsEcr;
    const app::EcrFields f(ecr);
    const int opdat = ecr.FieldIndex(fields::opdat);
    AccountLabels labels;
    // A year holds few distinct dates: each is written once.
    QHash<QDate, QByteArray> dateTexts;
    const auto dateText = [&dateTexts](const QDate &date) -> const QByteArray & {
        auto it = dateTexts.constFind(date);
        if (it == dateTexts.constEnd())
            it = dateTexts.insert(date, FecDateText(date));
        return *it;
    };
    const char bar = '|';
    QByteArray text;
    ecr.SetIndex(QStringLiteral("ecr06"));
    qint64 rank = 0;
    const auto ofYear = [&](const Recordset &r) {
        return r.FieldAt(f.numex).toLongLong() == numex;
    };
    for (Recordset &row : ecr.RowsFrom(QStringLiteral(">="), {numex}).While(ofYear)) {
        const QString jocod = row.TextAt(f.jocod);
        const QString numcp = row.TextAt(f.numcp).trimmed();
        QString refpi = row.TextAt(f.refpi);
        if (refpi.trimmed().isEmpty())
            refpi = entry::ProposedReference(jocod, row.FieldAt(f.pinum).toLongLong());
        const QByteArray entryDate = dateText(row.DateAt(f.ecdat));
        const auto appendDateOrEntry = [&](int field) {
            const QByteArray &date = dateText(row.DateAt(field));
            text += date.isEmpty() ? entryDate : date;
            text += bar;
        };
        const qint64 cents = row.CentsAt(f.ecmon);
        const bool debit = app::IsDebitSide(row.FieldAt(f.ecsdc));
        if (pieces) {
            const qint64 pinum = row.FieldAt(f.pinum).toLongLong();
            if (row.IsNumberAt(f.ecmon))
                pieces->Add(numex, jocod, pinum, debit, cents);
            else
                pieces->AddNoNumber(numex, jocod, pinum);
        }
        if (totals) {
            totals->draft = totals->draft || !row.FieldAt(f.bval).toBool();
            if (!totals->outOfRange) {
                try {
                    app::AddCents(debit ? totals->debit : totals->credit, cents);
                } catch (const app::CentsOverflow &) {
                    totals->outOfRange = true;
                }
            }
        }
        text.resize(0);   // keeps the buffer
        AppendFecField(text, jocod);
        text += bar;
        text += jocod == QLatin1String("RC") ? "RECETTES" : "DEPENSES";
        text += bar;
        AppendNumber(text, ++rank);
        text += bar;
        appendDateOrEntry(opdat);
        AppendFecField(text, numcp);
        text += bar;
        text += labels.of(numcp);
        text += "|||";
        AppendFecField(text, refpi);
        text += bar;
        appendDateOrEntry(f.datpi);
        AppendFecField(text, row.TextAt(f.eclib));
        text += bar;
        if (debit)
            AppendFecAmount(text, cents);
        text += bar;
        if (!debit)
            AppendFecAmount(text, cents);
        text += "|||";
        appendDateOrEntry(f.datval);
        text += "||";
        text += entryDate;
        text += bar;
        AppendNumber(text, row.FieldAt(f.mp).toLongLong());
        text += "||";
        line(text);
    }
}

// The notice as its file holds it.
QByteArray NoticeBytes(const QString &fecFileName)
{
    QByteArray bytes;
    for (const QString &line : FecNoticeLines(fecFileName))
        bytes += platform::ToAnsi(line + LineEnd);
    return bytes;
}

}   // namespace

QByteArray FecDateText(const QDate &date)
{
    if (!date.isValid() || date.year() <= 1900)
        return QByteArray();
    return app::DateKeyText(date).toLatin1();
}

void AppendFecAmount(QByteArray &out, qint64 cents)
{
    char chars[AmountChars];
    out.append(chars, WriteAmount(cents, chars));
}

// "|", CR, LF and NUL are each one byte of their own in the code page.
void AppendFecField(QByteArray &out, QStringView text)
{
    const qsizetype from = out.size();
    platform::AppendAnsi(out, text);
    char *const end = out.data() + out.size();
    for (char *c = out.data() + from; c != end; ++c) {
        if (*c == '|' || *c == '\r' || *c == '\n' || *c == '\0')
            *c = ' ';
    }
}

QString FecAmountText(qint64 cents)
{
    char chars[AmountChars];
    return QString::fromLatin1(chars, WriteAmount(cents, chars));
}

QString FecFieldText(const QString &text)
{
    QByteArray out;
    AppendFecField(out, text);
    return platform::FromAnsi(out);
}

QString FecHeader()
{
    return QStringLiteral("JournalCode|JournalLib|EcritureNum|EcritureDate|CompteNum|CompteLib|"
                          "CompAuxNum|CompAuxLib|PieceRef|PieceDate|EcritureLib|Debit|Crédit|"
                          "EcritureLet|DateLet|ValidDate|Montantdevise|Idevise|DateRglt|"
                          "ModeRglt|Natop|IdClient");
}

QStringList FecLines(int numex)
{
    QStringList lines;
    ForEachFecLine(numex, [&](const QByteArray &line) { lines << platform::FromAnsi(line); });
    return lines;
}

QStringList FecNoticeLines(const QString &fecFileName)
{
    const QString in = QStringLiteral("   ");
    QStringList lines{
        QStringLiteral("Le fichier ") + fecFileName + QStringLiteral(" a la structure suivante :"),
        QString(),
        QStringLiteral("Caractères codés en Windows-1252 (ANSI), un octet par caractère - "
                       "enregistrements de longueur variable terminés par CR LF - champs "
                       "séparés par le caractère |"),
        QString(),
        QStringLiteral("Les 22 champs sonts les suivants:"),
        in + QStringLiteral("1 - code journal RC ou DP"),
        in + QStringLiteral("2 - libellé journal"),
        in
            + QStringLiteral("3 - n° incrémenté de 1 en 1 à chaque écriture dans l'ordre de leur "
                             "saisie"),
        in + QStringLiteral("4 - date de comptabilisation - date du jour de saisie"),
        in + QStringLiteral("5 - numéro du compte de l'écriture, sans blanc au début ni à la fin"),
        in
            + QStringLiteral(
                "6 - libellé du compte - non nécessairement en adéquation avec le plan "
                "comptable commercial"),
        in + QStringLiteral("7 - 8 comptes auxiliaires: inexistants - champs vides "),
        in + QStringLiteral("9 - références pièces justificatives"),
        in + QStringLiteral("10 - AAAAMMJJ date de la pièce justificative"),
        in + QStringLiteral("11 - libellé de l'écriture - la même pour une même pièce"),
        in + QStringLiteral("12 - montant au débit (vide si crédit)"),
        in + QStringLiteral("13 - montant au crédit (vide si débit)"),
        in + QStringLiteral("14 - 15 - lettrage à blanc: champs vides"),
        in
            + QStringLiteral("16 - date de validation de l'écriture: date de validation des "
                             "brouillards de saisie"),
        in + QStringLiteral("17 - 18 - devises à blanc: champs vides - l'euro est présumé"),
        in + QStringLiteral("19 - AAAMMJJ du règlement"),
        in + QStringLiteral("20 - mode de règlement: code - 0 non retrouvé"),
    };
    Recordset &methods = *app::St().RsMoyenpaiement;
    methods.SetIndex(QStringLiteral("moyenpaiement1"));
    if (methods.RecordCount() > 0) {
        for (Recordset &method : methods.Rows())
            lines << QStringLiteral("       ")
                         + QString::number(method.Field(fields::nor).toLongLong())
                         + QLatin1Char(' ') + method.Field(fields::Lib).toString();
    }
    lines << in + QStringLiteral("21 - nature opération à blanc: champ vide")
          << in + QStringLiteral("22 - identification du client à blanc: champ vide");
    return lines;
}

namespace {

QString DraftsRefusal()
{
    return QStringLiteral("Des écritures non validées figurent encore dans les brouillards de "
                          "saisie:\nVeuillez les valider préalablement.");
}

}   // namespace

QString FecDraftsRefusal(int numex)
{
    return app::YearHasDrafts(numex) ? DraftsRefusal() : QString();
}

QString FecReadRefusal(const platform::db::DbError &e)
{
    return platform::WithWriteCause(
        QStringLiteral("Le FEC n'a pas été généré et l'exercice n'a pas été marqué : le dossier "
                       "n'a pu être lu"),
        platform::db::WriteFaultOf(e));
}

FecOutcome GenerateFec(int numex, const QString &fecFileName, const QString &rmeFileName,
                       bool closeYear, QString *error)
{
    const QDir base(platform::NativePath(app::St().BaseFolder));
    const auto fail = [&](const QString &why, FecOutcome outcome = FecOutcome::Failed) {
        if (error)
            *error = why;
        return outcome;
    };
    const QString nothingDone = QStringLiteral(
        "\nLe FEC n'a pas été généré et l'exercice n'a pas été marqué.");
    const QString notGenerated = QStringLiteral(
        "Le FEC n'a pas été généré et l'exercice n'a pas été marqué");
    RemoveFecLeftovers(base, {fecFileName, rmeFileName});
    FecOutput fec(base, fecFileName);
    FecOutput notice(base, rmeFileName);
    if (!fec.open()) {
        // A year with drafts is refused as such before anything else; the walk that writes the
        // lines finds them otherwise, at no pass of its own.
        QString drafts;
        try {
            drafts = FecDraftsRefusal(numex);
        } catch (const platform::db::DbError &e) {
            return fail(platform::db::RefusalTold(e) ? QString() : FecReadRefusal(e));
        }
        if (!drafts.isEmpty())
            return fail(drafts);
        return fail(fec.error() + nothingDone);
    }
    bool written = fec.write(platform::ToAnsi(FecHeader() + LineEnd));
    qint64 count = 0;
    // Lines go to the file in blocks, not one by one, and on to the disk while the next ones
    // are made.
    QByteArray block;
    int blocks = 0;
    FecTotals totals;
    // The pieces' balances are learnt in the walk that writes the lines, at no second reading.
    app::PieceBalances pieces(*app::St().RsEcr);
    try {
        ForEachFecLine(
            numex,
            [&](const QByteArray &line) {
                ++count;
                block += line;
                block += "\r\n";
                if (block.size() >= 1 << 16) {
                    written = written && fec.write(block);
                    block.resize(0);
                    if (written && ++blocks % 16 == 0)
                        fec.startWriteBack();
                }
            },
            &totals, &pieces);
    } catch (const platform::db::DbError &e) {
        // The dossier could not be read (a page the disk refuses): nothing is written, and a
        // dossier found damaged meanwhile has told the user so itself.
        fec.cancel();
        return fail(platform::db::RefusalTold(e) ? QString() : FecReadRefusal(e));
    }
    written = written && fec.write(block);
    if (totals.draft) {
        fec.cancel();
        return fail(DraftsRefusal());
    }
    if (count == 0) {
        // Nothing of this year: an existing file of that name stays as it was.
        fec.cancel();
        return FecOutcome::NoLines;
    }
    // A file whose debits and credits differ is refused by the tax office's checker: a piece
    // that does not balance is mended first, and the file written so far is dropped.
    const QList<app::PieceToCheck> unbalanced = pieces.Unbalanced();
    if (!unbalanced.isEmpty()) {
        fec.cancel();
        return fail(app::UnbalancedPiecesRefusal(notGenerated, unbalanced));
    }
    // The last guard, on what the file holds: it is told written only when it balances.
    if (totals.outOfRange || totals.debit != totals.credit) {
        fec.cancel();
        return fail(
            notGenerated
            + QStringLiteral(" : ses débits (%1) et ses crédits (%2) diffèrent.")
                  .arg(app::AmountTextOrZero(totals.debit), app::AmountTextOrZero(totals.credit)));
    }
    if (!written || !fec.sync())
        return fail(fec.error() + nothingDone);
    if (!notice.open() || !notice.write(NoticeBytes(fecFileName)) || !notice.sync())
        return fail(notice.error() + nothingDone);
    // The year is marked in a transaction that ends only once both files are in place and
    // safe on the disk. So the folder and the dossier agree: before, the files of these names as
    // they were (none, or an earlier generation's) and the year unmarked; after, both new files
    // and the year marked. Files whose mark fails are taken back, never left to be announced.
    const QString notPlaced = QStringLiteral("Le FEC n'a pas été mis en place : ");
    std::optional<platform::db::Transaction> mark;
    try {
        mark.emplace(*app::St().DbDossier);
    } catch (const platform::db::DbError &e) {
        // A dossier found damaged refuses the mark, and has told the user so.
        return fail(platform::db::RefusalTold(e)
                        ? QString()
                        : notPlaced + refdata::FecStampRefusal(platform::db::WriteFaultOf(e)));
    }
    QString why;
    if (!refdata::StampFec(fecFileName, platform::Today(), closeYear, &why))
        return fail(notPlaced + why);
    // What the user is told once the files are in place and the year is not marked: the files
    // are taken back first.
    const auto takeBack = [&](const QString &message) {
        if (notice.takeBack() & fec.takeBack())
            return fail(message);
        return fail(message + QStringLiteral("\nLes fichiers ") + fecFileName
                    + QStringLiteral(" et ") + rmeFileName
                    + QStringLiteral(" n'ont pas pu être retirés."));
    };
    if (!fec.commit())
        return fail(fec.error() + nothingDone);
    if (!notice.commit())
        return takeBack(notice.error() + nothingDone);
    // The renames reach the disk with the folder's own sync: until then a power cut could
    // leave the year marked and the files missing.
    platform::WriteFault fault;
    if (!platform::SyncFolder(base.path(), fault))
        return takeBack(platform::WithWriteCause(QStringLiteral("Ecriture impossible du dossier ")
                                                     + platform::ShownPath(base.path()),
                                                 fault)
                        + nothingDone);
    try {
        mark->Commit();
    } catch (const platform::db::DbError &e) {
        return takeBack(notPlaced + refdata::FecStampRefusal(platform::db::WriteFaultOf(e)));
    }
    fec.keep();
    notice.keep();
    return FecOutcome::Written;
}

}   // namespace exchange
