// Rules of the chart of accounts' rows.
#include "refdata/account_rules.h"

#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/state.h"
#include "platform/db/recordset.h"

namespace refdata {

bool SeekEntryAccount(platform::db::Recordset &plancpt, const QString &account)
{
    plancpt.SetIndex(QStringLiteral("plancpt01"));
    plancpt.Seek(QStringLiteral("="), {account, QStringLiteral("9")});
    return !plancpt.NoMatch();
}

bool FeedsTaxReturn(const QString &number)
{
    return number.startsWith(QLatin1Char('6')) || number.startsWith(QLatin1Char('7'));
}

QString CheckNewAccount(const QString &number)
{
    const QString trimmed = number.trimmed();
    if (trimmed.isEmpty())
        return QString::fromUtf8("N°Compte obligatoire!");
    if (SeekEntryAccount(app::Rs(app::St().RsPlancpt), trimmed))
        return QStringLiteral("Compte existant!");
    return QString();
}

void SaveAccount(bool adding, const AccountEntry &entry)
{
    platform::db::Recordset &plancpt = app::Rs(app::St().RsPlancpt);
    QString number;
    if (adding) {
        number = entry.number.trimmed();
        app::WaitAddNew(plancpt);
        plancpt.SetField(fields::numcp, number);
        plancpt.SetField(fields::pcniv, QStringLiteral("9"));
        plancpt.SetField(fields::pcent, QStringLiteral("N"));
    } else {
        number = plancpt.Field(fields::numcp).toString();
        app::WaitEdit(plancpt);
    }
    plancpt.SetField(fields::pclib, entry.label);
    plancpt.SetField(fields::a2035, FeedsTaxReturn(number) ? entry.link : QString());
    try {
        plancpt.Update();
    } catch (...) {
        plancpt.CancelUpdate();
        throw;
    }
    plancpt.SetBookmark(plancpt.LastModified());
}

bool AccountInUse(const QString &number)
{
    platform::db::Recordset &ecr = app::Rs(app::St().RsEcr);
    ecr.SetIndex(QStringLiteral("ecr04"));
    ecr.Seek(QStringLiteral(">="), {number});
    return !ecr.NoMatch()
        && ecr.Field(fields::numcp).toString().compare(number, Qt::CaseInsensitive) == 0;
}

bool DeleteEntryAccount()
{
    platform::db::Recordset &plancpt = app::Rs(app::St().RsPlancpt);
    if (plancpt.Field(fields::pcniv).toString() != QLatin1String("9")
        || AccountInUse(plancpt.Field(fields::numcp).toString()))
        return false;
    app::WaitDelete(plancpt);
    return true;
}

} // namespace refdata
