// Voucher models: reading, checking and writing a typecr row, and the dialog's list texts.
#include "refdata/voucher_models.h"

#include "app/entry_side.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/money.h"
#include "app/row_write.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "refdata/account_rules.h"

#include <optional>

namespace refdata {
namespace {

using platform::db::Recordset;

// Seeks the code on index typecr01, which stays set, then moves back to the row that was current,
// so a refused add leaves the listed model current; with no current row, the cursor stays where
// the seek left it.
bool CodeExists(Recordset &typecr, const QString &code)
{
    const std::optional<qint64> shown = app::CurrentRow(typecr);
    typecr.SetIndex(QStringLiteral("typecr01"));
    typecr.Seek(QStringLiteral("="), {code});
    const bool found = !typecr.NoMatch();
    if (shown)
        typecr.SetBookmark(*shown);
    return found;
}

}   // namespace

bool NamesNoAccount(const QString &account)
{
    return account.trimmed().isEmpty() || account == UnusedAccount() || account == NoAmount();
}

QString AmountBoxText(qint64 cents)
{
    // Zero shows the "0000.00" marker rather than a formatted amount; any other value is formatted
    // from its cents.
    return cents == 0 ? ZeroAmount() : app::AmountTextCents(cents);
}

ModelForm ReadModel(const Recordset &typecr)
{
    ModelForm m;
    m.code = typecr.Field(fields::typec).toString();
    m.label = typecr.Field(fields::libec).toString();
    m.journal = typecr.Field(fields::journal).toString();
    m.mp = int(typecr.Field(fields::mp).toLongLong());
    m.delay = int(typecr.Field(fields::delai).toLongLong());
    // A line with an empty account keeps its defaults: "inutilisé", both amount boxes "////////",
    // side None.
    for (int k = 1; k <= 6; ++k) {
        const QString account = typecr.Field(fields::nocp(k)).toString();
        if (account.isEmpty())
            continue;
        ModelLine &line = m.lines[k - 1];
        line.account = account;
        // Only the stored side's box gets the amount, and the other keeps "////////"; any side
        // value that IsDebitSide does not accept is read as credit.
        const QString text = AmountBoxText(typecr.Cents(fields::mont(k)));
        if (app::IsDebitSide(typecr.Field(fields::sens(k)))) {
            line.side = Side::Debit;
            line.debit = text;
        } else {
            line.side = Side::Credit;
            line.credit = text;
        }
    }
    return m;
}

QString CheckModel(const ModelForm &model, bool adding, Recordset &plancpt, Recordset &typecr)
{
    // Every line naming an account must name one that takes entries, with a side chosen.
    bool wrongLine = false;
    // Blank and marker accounts are skipped; every other line needs an account SeekEntryAccount
    // finds once trimmed and at least one filled amount box, e.g. "512" with both boxes "////////"
    // is refused.
    for (const ModelLine &line : model.lines) {
        if (line.account.isEmpty() || line.account == UnusedAccount() || line.account == NoAmount())
            continue;
        if (!SeekEntryAccount(plancpt, line.account.trimmed())
            || (line.debit == NoAmount() && line.credit == NoAmount()))
            wrongLine = true;
    }
    if (wrongLine)
        return QString::fromUtf8("N° Compte erroné ou zone débit / crédit non initialisée");

    // An amount set on a line that names no account is refused, e.g. account "inutilisé" with
    // debit "0000.00".
    for (const ModelLine &line : model.lines) {
        if ((line.debit != NoAmount() || line.credit != NoAmount()) && NamesNoAccount(line.account))
            return QString::fromUtf8("zone débit ou crédit positionnée sans compte défini !");
    }

    // Only an add checks the code: it must be non-blank once trimmed and must not already be in
    // typecr.
    if (adding) {
        const QString code = model.code.trimmed();
        if (code.isEmpty())
            return QString::fromUtf8("Code à définir !");
        if (CodeExists(typecr, code))
            return QString::fromUtf8("code déjà existant !");
    }

    // Each line except "inutilisé" is looked up again, untrimmed, and the message quotes the
    // account as typed.
    for (const ModelLine &line : model.lines) {
        if (line.account != UnusedAccount() && !SeekEntryAccount(plancpt, line.account))
            return line.account + QStringLiteral(" n'est pas un compte valide");
    }

    // Among lines with an account there must be at least one debit and one credit; Side::None
    // counts as neither, so two debit lines are refused.
    bool debit = false, credit = false;
    for (const ModelLine &line : model.lines) {
        if (line.account.trimmed().isEmpty() || line.account == UnusedAccount())
            continue;
        debit = debit || line.side == Side::Debit;
        credit = credit || line.side == Side::Credit;
    }
    if (!debit || !credit)
        return QString::fromUtf8(
            "Votre écriture ne contient que des débits ou que des crédits ou ni débits ni "
            "crédits!");
    return QString();
}

void SaveModel(const ModelForm &model, bool adding, qint64 bookmark, Recordset &typecr)
{
    // The write runs inside WriteRowLeavingItCurrent, which keeps the written row current; the add
    // or edit starts only after its lock wait.
    app::WriteRowLeavingItCurrent(*app::St().DbDossier, typecr, [&] {
        if (adding) {
            app::WaitAddNew(typecr);
        } else {
            typecr.SetBookmark(bookmark);
            app::WaitEdit(typecr);
        }
        // The code is written only on an add, so a changed model keeps its code.
        if (adding)
            typecr.SetField(fields::typec, model.code.trimmed());
        typecr.SetField(fields::journal, model.journal);
        typecr.SetField(fields::mp, model.mp);
        typecr.SetField(fields::delai, model.delay);
        typecr.SetField(fields::libec, model.label.trimmed());
        // Markers are stored as an empty account; a line with side None is stored as a debit of 0
        // cents.
        for (int k = 1; k <= fields::ModelLines; ++k) {
            const ModelLine &line = model.lines[k - 1];
            typecr.SetField(fields::nocp(k),
                            line.account == UnusedAccount() || line.account == NoAmount()
                                ? QString()
                                : line.account);
            qint64 cents = 0;
            app::EntrySide side = app::EntrySide::Debit;
            if (line.side == Side::Credit) {
                side = app::EntrySide::Credit;
                cents = app::LeadingAmountCents(line.credit);
            } else if (line.side == Side::Debit) {
                cents = app::LeadingAmountCents(line.debit);
            }
            typecr.SetField(fields::sens(k), app::SideText(side));
            typecr.SetCents(fields::mont(k), cents);
        }
        typecr.Update();
    });
}

void DeleteModel(platform::db::Recordset &typecr)
{
    // The deletion runs inside WriteRow, after WaitDelete's lock wait.
    app::WriteRow(*app::St().DbDossier, typecr, [&typecr] { app::WaitDelete(typecr); });
}

QStringList JournalEntries()
{
    // The order matches JournalEntryIndex: 0 any journal, 1 RC, 2 DP.
    return {QStringLiteral("   Tout Journal"), QStringLiteral("RC Recettes"),
            QString::fromUtf8("DP Dépenses")};
}

QStringList PaymentEntries(Recordset &moyenpaiement)
{
    // Each entry after "0 tout moyen" begins with the method's nor and a space, the form
    // PaymentEntryIndex parses back.
    QStringList entries{QStringLiteral("0 tout moyen")};
    moyenpaiement.SetIndex(QStringLiteral("moyenpaiement1"));
    if (moyenpaiement.RecordCount() == 0)
        return entries;
    for (Recordset &method : moyenpaiement.Rows())
        entries << method.Field(fields::nor).toString().trimmed() + QLatin1Char(' ')
                       + method.Field(fields::Lib).toString();
    return entries;
}

QStringList DelayEntries()
{
    QStringList entries;
    // 151 entries, so an entry's index equals its days.
    for (int days = 0; days <= 150; ++days)
        entries << QString::number(days) + QStringLiteral(" Jours");
    return entries;
}

int JournalEntryIndex(const QString &storedJournal)
{
    // Blank gives 0 and "RC" gives 1; any other stored value gives 2.
    if (storedJournal.trimmed().isEmpty())
        return 0;
    return storedJournal == QLatin1String("RC") ? 1 : 2;
}

int PaymentEntryIndex(const QStringList &entries, int storedMp)
{
    // The search starts at 1, past "0 tout moyen", and compares each entry's first word as a
    // number; with no match it falls back to 0.
    for (int i = 1; i < entries.size(); ++i) {
        if (entries.at(i).section(QLatin1Char(' '), 0, 0).toInt() == storedMp)
            return i;
    }
    return 0;
}

int DelayEntryIndex(int storedDelay)
{
    // Out-of-range delays select entry 0, e.g. 200 gives "0 Jours".
    return storedDelay >= 1 && storedDelay <= 150 ? storedDelay : 0;
}

QString JournalOfEntry(const QString &entry)
{
    // "RC Recettes" gives "RC"; "   Tout Journal" gives empty once its spaces are removed, the
    // value stored for no journal.
    return entry.left(2).remove(QLatin1Char(' '));
}

int PaymentOfEntry(const QString &entry)
{
    // Only the first character is read, e.g. "0 tout moyen" gives 0.
    return entry.left(1).toInt();
}

}   // namespace refdata
