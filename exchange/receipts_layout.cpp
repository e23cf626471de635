// The receipts import's layout row and default file.
#include "exchange/receipts_layout.h"

#include "app/dossier_code.h"
#include "app/state.h"
#include "platform/db/recordset.h"
#include "platform/system/number_text.h"
#include "platform/system/paths.h"

#include <QDir>
#include <cmath>

namespace exchange {

namespace {

using platform::db::Recordset;

Recordset &Fic() { return app::Rs(app::St().RsFic); }

QString ColumnField(int k) { return QStringLiteral("c%1").arg(k); }
QString CodeField(int k) { return QStringLiteral("m%1").arg(k); }

void WriteFields(Recordset &fic, ReceiptsLayout layout)
{
    const auto columns = LayoutColumns(layout);
    for (int k = 1; k <= 13; ++k)
        fic.SetField(ColumnField(k), *columns[std::size_t(k - 1)]);
    for (int k = 1; k <= 9; ++k)
        fic.SetField(CodeField(k), layout.methodCodes[std::size_t(k - 1)]);
    fic.SetField(QStringLiteral("nl"), layout.titleLines);
    fic.SetField(QStringLiteral("bcentimes"), layout.amountsInCents);
}

} // namespace

std::optional<ReceiptsLayout> ReadLayoutRow()
{
    Recordset &fic = Fic();
    if (fic.RecordCount() == 0)
        return std::nullopt;
    fic.MoveFirst();
    ReceiptsLayout layout;
    const auto columns = LayoutColumns(layout);
    for (int k = 1; k <= 13; ++k)
        *columns[std::size_t(k - 1)] = int(fic.Field(ColumnField(k)).toLongLong());
    for (int k = 1; k <= 9; ++k)
        layout.methodCodes[std::size_t(k - 1)] = fic.Field(CodeField(k)).toString();
    layout.titleLines = int(fic.Field(QStringLiteral("nl")).toLongLong());
    layout.amountsInCents = fic.Field(QStringLiteral("bcentimes")).toBool();
    return layout;
}

void AddLayoutRow()
{
    Recordset &fic = Fic();
    fic.AddNew();
    WriteFields(fic, ReceiptsLayout{});
    fic.SetField(QStringLiteral("nor"), 1);
    fic.Update();
    fic.SetBookmark(fic.LastModified());
}

void WriteLayoutRow(const ReceiptsLayout &layout)
{
    Recordset &fic = Fic();
    if (fic.RecordCount() == 0) {
        AddLayoutRow();
    }
    fic.MoveFirst();
    fic.Edit();
    WriteFields(fic, layout);
    fic.Update();
}

int ColumnOfText(const QString &text)
{
    const double n = std::round(platform::LeadingNumber(text));
    return n >= 0 && n <= 32767 ? int(n) : 0;
}

QString ReceiptsFolder(const QString &dossierCode)
{
    if (!app::IsValidDossierCode(dossierCode))
        return QString();
    return platform::NativePath(QStringLiteral("c:\\Facturation tavrin\\") + dossierCode
                                + QStringLiteral("\\"));
}

QString DefaultReceiptsFile(const QString &dossierCode)
{
    const QString folder = ReceiptsFolder(dossierCode);
    if (folder.isEmpty())
        return QString();
    const QDir dir(folder);
    QString last;
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (!name.startsWith(QLatin1String("ECR2"))
            || !name.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
            continue;
        if (last.isEmpty() || QString::compare(name, last, Qt::CaseInsensitive) > 0)
            last = name;
    }
    return last.isEmpty() ? QString() : dir.filePath(last);
}

} // namespace exchange
