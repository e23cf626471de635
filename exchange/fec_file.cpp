#include "exchange/fec_file.h"

#include "app/ecr_fields.h"
#include "app/entry_side.h"
#include "app/fields.h"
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

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <charconv>
#include <functional>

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

void AppendAmount(QByteArray &out, qint64 cents)
{
    char chars[AmountChars];
    out.append(chars, WriteAmount(cents, chars));
}

void AppendNumber(QByteArray &out, qint64 n)
{
    char chars[24];
    out.append(chars, std::to_chars(chars, chars + sizeof chars, n).ptr - chars);
}

// A date of the file, or nothing for the stored "no date" values (the year-100 and 1900
// sentinels), which are not dates an auditor can read.
QByteArray DateText(const QDate &date)
{
    if (!date.isValid() || date.year() <= 1900)
        return QByteArray();
    return app::DateKeyText(date).toLatin1();
}

// Appends a text field in the code page with its "|", CR and LF turned into blanks (each is one
// byte of its own in the code page).
void AppendField(QByteArray &out, QStringView text)
{
    const qsizetype from = out.size();
    platform::AppendAnsi(out, text);
    char *const end = out.data() + out.size();
    for (char *c = out.data() + from; c != end; ++c) {
        if (*c == '|' || *c == '\r' || *c == '\n')
            *c = ' ';
    }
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
            AppendField(field, plan.Field(fields::pclib).toString());
        return *labels_.insert(numcp, field);
    }

private:
    QHash<QString, QByteArray> labels_;
};

// Calls `line` with each line of the year in the code page, in the order of index ecr06. The
// line given is a buffer reused from one line to the next.
void ForEachFecLine(int numex, const std::function<void(const QByteArray &)> &line)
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
            it = dateTexts.insert(date, DateText(date));
        return *it;
    };
    const char bar = '|';
    QByteArray text;
    ecr.SetIndex(QStringLiteral("ecr06"));
    ecr.Seek(QStringLiteral(">="), {numex});
    qint64 rank = 0;
    for (; !ecr.NoMatch() && !ecr.Eof(); ecr.MoveNext()) {
        if (ecr.FieldAt(f.numex).toLongLong() != numex)
            break;
        const QString jocod = ecr.TextAt(f.jocod);
        const QString numcp = ecr.TextAt(f.numcp).trimmed();
        QString refpi = ecr.TextAt(f.refpi);
        if (refpi.trimmed().isEmpty())
            refpi = entry::ProposedReference(jocod, ecr.FieldAt(f.pinum).toLongLong());
        const QByteArray entryDate = dateText(ecr.DateAt(f.ecdat));
        const auto appendDateOrEntry = [&](int field) {
            const QByteArray &date = dateText(ecr.DateAt(field));
            text += date.isEmpty() ? entryDate : date;
            text += bar;
        };
        const qint64 cents = app::LineCents(ecr, f.ecmon);
        const bool debit = app::IsDebitSide(ecr.FieldAt(f.ecsdc));
        text.resize(0);   // keeps the buffer
        AppendField(text, jocod);
        text += bar;
        text += jocod == QLatin1String("RC") ? "RECETTES" : "DEPENSES";
        text += bar;
        AppendNumber(text, ++rank);
        text += bar;
        appendDateOrEntry(opdat);
        AppendField(text, numcp);
        text += bar;
        text += labels.of(numcp);
        text += "|||";
        AppendField(text, refpi);
        text += bar;
        appendDateOrEntry(f.datpi);
        AppendField(text, ecr.TextAt(f.eclib));
        text += bar;
        if (debit)
            AppendAmount(text, cents);
        text += bar;
        if (!debit)
            AppendAmount(text, cents);
        text += "|||";
        appendDateOrEntry(f.datval);
        text += "||";
        text += entryDate;
        text += bar;
        AppendNumber(text, ecr.FieldAt(f.mp).toLongLong());
        text += "||";
        line(text);
    }
}

bool WriteBytes(QSaveFile &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size();
}

bool WriteText(QSaveFile &file, const QString &text)
{
    return WriteBytes(file, platform::ToAnsi(text));
}

bool WriteLine(QSaveFile &file, const QString &line)
{
    return WriteText(file, line + LineEnd);
}

QString FileError(const QSaveFile &file)
{
    return QStringLiteral("Ecriture impossible du fichier ") +
           QDir::toNativeSeparators(file.fileName()) + QStringLiteral(" : ") + file.errorString();
}

} // namespace

QString FecAmountText(qint64 cents)
{
    char chars[AmountChars];
    return QString::fromLatin1(chars, WriteAmount(cents, chars));
}

QString FecFieldText(const QString &text)
{
    QByteArray out;
    AppendField(out, text);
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
        for (methods.MoveFirst(); !methods.Eof(); methods.MoveNext())
            lines << QStringLiteral("       ") +
                         QString::number(methods.Field(fields::nor).toLongLong()) +
                         QLatin1Char(' ') + methods.Field(fields::Lib).toString();
    }
    lines << in + QStringLiteral("21 - nature opération à blanc: champ vide")
          << in + QStringLiteral("22 - identification du client à blanc: champ vide");
    return lines;
}

bool YearHasDrafts(int numex)
{
    Recordset &ecr = *app::St().RsEcr;
    ecr.SetIndex(QStringLiteral("ecr01"));
    ecr.Seek(QStringLiteral(">="), {numex});
    for (; !ecr.NoMatch() && !ecr.Eof(); ecr.MoveNext()) {
        if (ecr.Field(fields::numex).toLongLong() != numex)
            return false;
        if (!ecr.Field(fields::bval).toBool())
            return true;
    }
    return false;
}

FecOutcome GenerateFec(int numex, const QString &fecFileName, const QString &rmeFileName,
                       bool closeYear, QString *error)
{
    const QDir base(platform::NativePath(app::St().BaseFolder));
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return FecOutcome::Failed;
    };
    QSaveFile fec(base.filePath(fecFileName));
    QSaveFile notice(base.filePath(rmeFileName));
    if (!fec.open(QIODevice::WriteOnly))
        return fail(FileError(fec));
    bool written = WriteLine(fec, FecHeader());
    qint64 count = 0;
    // Lines go to the file in blocks, not one by one, and on to the disk while the next ones
    // are made.
    QByteArray block;
    int blocks = 0;
    ForEachFecLine(numex, [&](const QByteArray &line) {
        ++count;
        block += line;
        block += "\r\n";
        if (block.size() >= 1 << 16) {
            written = written && WriteBytes(fec, block);
            block.resize(0);
            if (++blocks % 16 == 0)
                platform::StartWriteBack(fec);
        }
    });
    written = written && WriteBytes(fec, block);
    if (count == 0) {
        // Nothing of this year: an existing file of that name stays as it was.
        fec.cancelWriting();
        return FecOutcome::NoLines;
    }
    if (!written)
        return fail(FileError(fec));
    if (!notice.open(QIODevice::WriteOnly))
        return fail(FileError(notice));
    for (const QString &line : FecNoticeLines(fecFileName))
        if (!WriteLine(notice, line))
            return fail(FileError(notice));
    if (!fec.commit())
        return fail(FileError(fec));
    if (!notice.commit())
        return fail(FileError(notice));
    try {
        app::AppState &s = app::St();
        platform::db::Transaction transaction(*s.DbDossier);
        Recordset &exo = *s.RsExo;
        exo.Edit();
        exo.SetField(fields::bfec, true);
        exo.SetField(fields::datfic, platform::Today());
        exo.SetField(fields::nomfic, fecFileName);
        if (closeYear)
            exo.SetField(fields::bclot, true);
        exo.Update();
        transaction.Commit();
    } catch (const std::exception &e) {
        if (app::St().RsExo->GetEditMode() != platform::db::EditMode::None)
            app::St().RsExo->CancelUpdate();
        return fail(QStringLiteral("L'exercice n'a pu être marqué : ") +
                    QString::fromLocal8Bit(e.what()));
    }
    return FecOutcome::Written;
}

} // namespace exchange
