// Voucher models ("modèles de pièce", table typecr): a code, an operation label, the journal the
// model serves, the usual payment method and delay, and up to six lines of an account, a side and
// an optional preset amount. Here: the model as the dialog Lects shows it (read from a row,
// checked, written back), and the texts of its three lists.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace platform::db {
class Recordset;
}

namespace refdata {

// The markers of the six-line boxes: an account box of a line not used, the amount box of a side
// not chosen, and the amount box of the chosen side when its amount is zero.
inline constexpr const char *UnusedAccountText = "inutilisé";
inline QString UnusedAccount()
{
    return QString::fromUtf8(UnusedAccountText);
}
inline QString NoAmount()
{
    return QStringLiteral("////////");
}
inline QString ZeroAmount()
{
    return QStringLiteral("0000.00");
}

// An account box that names no account: blank, "inutilisé" or "////////".
bool NamesNoAccount(const QString &account);

// What an amount box shows for a stored amount on its side: "0000.00" for zero.
QString AmountBoxText(qint64 cents);

enum class Side { None, Debit, Credit };

// One line as its boxes read: account box, debit box, credit box, the side button set.
struct ModelLine {
    QString account = UnusedAccount();
    QString debit = NoAmount();
    QString credit = NoAmount();
    Side side = Side::None;
};

// A model as the dialog holds it. journal, mp and delay are the stored values (a loaded model)
// or those of the lists' choices (a model to write).
struct ModelForm {
    QString code;
    QString label;
    QString journal;
    int mp = 0;
    int delay = 0;
    std::array<ModelLine, 6> lines;
};

// The current row of typecr as the dialog shows it when changing a model. A Null journal reads
// as empty, a Null mp or delai as 0, a Null or empty account as a line not used.
ModelForm ReadModel(const platform::db::Recordset &typecr);

// The first refusal of a model about to be written, or the empty text when it may be written.
// Accounts are looked up in plancpt; when adding, the code in typecr, whose current row is
// kept (a refused or cancelled add leaves the model the list shows current).
QString CheckModel(const ModelForm &model, bool adding, platform::db::Recordset &plancpt,
                   platform::db::Recordset &typecr);

// Writes the model: a new row when adding, else the row at `bookmark`, each after the lock
// wait. The row written is left current. On a failure the edit is cancelled and the error
// goes on to the caller.
void SaveModel(const ModelForm &model, bool adding, qint64 bookmark,
               platform::db::Recordset &typecr);

// Deletes the current model of typecr after the lock wait; a refused deletion is thrown.
void DeleteModel(platform::db::Recordset &typecr);

// The three lists of the dialog: journal, payment method (from Moyenpaiement in index order),
// delay in days.
QStringList JournalEntries();
QStringList PaymentEntries(platform::db::Recordset &moyenpaiement);
QStringList DelayEntries();
// Start choices for a model being changed (adding: journal none, payment and delay entry 0).
int JournalEntryIndex(const QString &storedJournal);
int PaymentEntryIndex(const QStringList &entries, int storedMp);
int DelayEntryIndex(int storedDelay);
// Stored values of the lists' choices (an empty entry: no choice).
QString JournalOfEntry(const QString &entry);
int PaymentOfEntry(const QString &entry);

}   // namespace refdata
