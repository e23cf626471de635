// Rules of the chart of accounts' rows.
#include "refdata/account_rules.h"

#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/row_write.h"
#include "app/state.h"
#include "platform/db/recordset.h"

namespace refdata {

QString EntryLevel()
{
    return QStringLiteral("9");
}

bool IsEntryLevel(const QString &pcniv)
{
    // The level is trimmed first, so a stored " 9" or "9 " still counts as an entry level.
    return pcniv.trimmed() == EntryLevel();
}

bool SeekEntryAccount(platform::db::Recordset &plancpt, const QString &account)
{
    plancpt.SetIndex(QStringLiteral("plancpt01"));
    // The seek uses two keys, the number and then the level. A heading row with the same number is
    // therefore never found.
    plancpt.Seek(QStringLiteral("="), {account, EntryLevel()});
    return !plancpt.NoMatch();
}

int ClassDigit(const QString &number)
{
    // Only an ASCII digit in first place counts: "606100" gives 6, while "A12" and "" give -1.
    if (number.isEmpty() || number.at(0) < QLatin1Char('0') || number.at(0) > QLatin1Char('9'))
        return -1;
    return number.at(0).unicode() - '0';
}

bool IsExpenseAccount(const QString &number)
{
    return ClassDigit(number) == 6;
}

bool IsReceiptAccount(const QString &number)
{
    return ClassDigit(number) == 7;
}

bool FeedsTaxReturn(const QString &number)
{
    return IsExpenseAccount(number) || IsReceiptAccount(number);
}

bool IsTreasuryAccount(const QString &number)
{
    // For example "512000" and "108000" are treasury accounts, but "101000" is not.
    return ClassDigit(number) == 5 || number.startsWith(QLatin1String("108"));
}

AccountClass ClassOf(const QString &account)
{
    const int digit = ClassDigit(account);
    // Class 2 is tested before treasury, and "108..." is class 1, so it reaches the treasury test.
    // "445660" gives Vat, and "44" alone gives Other.
    if (digit == 6 || digit == 7 || digit == 2)
        return AccountClass::Operating;
    if (IsTreasuryAccount(account))
        return AccountClass::Treasury;
    if (account.size() >= 3 && account.startsWith(QLatin1String("44")))
        return AccountClass::Vat;
    return AccountClass::Other;
}

QString CheckNewAccount(const QString &number)
{
    const QString trimmed = number.trimmed();
    if (trimmed.isEmpty())
        return QString::fromUtf8("N°Compte obligatoire!");
    // The seek uses the trimmed number, the same value SaveAccount stores when adding.
    if (SeekEntryAccount(app::Rs(app::St().RsPlancpt), trimmed))
        return QStringLiteral("Compte existant!");
    return QString();
}

void SaveAccount(bool adding, const AccountEntry &entry)
{
    platform::db::Recordset &plancpt = app::Rs(app::St().RsPlancpt);
    app::WriteRowLeavingItCurrent(*app::St().DbDossier, plancpt, [&] {
        QString number;
        // The number is the typed one when adding and the stored one when modifying, so the link
        // test below judges the number the row actually holds.
        if (adding) {
            number = entry.number.trimmed();
            app::WaitAddNew(plancpt);
            plancpt.SetField(fields::numcp, number);
            plancpt.SetField(fields::pcniv, EntryLevel());
            plancpt.SetField(fields::pcent, QStringLiteral("N"));
        } else {
            number = plancpt.Field(fields::numcp).toString();
            app::WaitEdit(plancpt);
        }
        plancpt.SetField(fields::pclib, entry.label);
        // Modifying "401000" while a link is passed stores an empty link.
        plancpt.SetField(fields::a2035, FeedsTaxReturn(number) ? entry.link : QString());
        plancpt.Update();
    });
}

bool AccountInUse(const QString &number)
{
    platform::db::Recordset &ecr = app::Rs(app::St().RsEcr);
    ecr.SetIndex(QStringLiteral("ecr04"));
    // The seek finds the first line at or after the number, so the compare is still needed. If
    // there is no line for "606100" but there is one for "6061001", the seek lands on that line
    // and the result is false.
    ecr.Seek(QStringLiteral(">="), {number});
    return !ecr.NoMatch()
           && ecr.Field(fields::numcp).toString().compare(number, Qt::CaseInsensitive) == 0;
}

bool DeleteEntryAccount()
{
    platform::db::Recordset &plancpt = app::Rs(app::St().RsPlancpt);
    // Both conditions are checked again here, whatever state the Supprimer button was in.
    if (!IsEntryLevel(plancpt.Field(fields::pcniv).toString())
        || AccountInUse(plancpt.Field(fields::numcp).toString()))
        return false;
    app::WriteRow(*app::St().DbDossier, plancpt, [&plancpt] { app::WaitDelete(plancpt); });
    return true;
}

}   // namespace refdata
