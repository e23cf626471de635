// The receipts import's layout row and default file.
#include "exchange/receipts_layout.h"

#include "app/dossier_code.h"
#include "app/fields.h"
#include "app/row_write.h"
#include "app/state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/number_text.h"
#include "platform/system/paths.h"

#include <QDir>
#include <cmath>

namespace exchange {

namespace {

using platform::db::Recordset;

// Every function of this file reaches table fic through the recordset that RsFic names in the
// application state.
Recordset &Fic()
{
    return app::Rs(app::St().RsFic);
}

// Fills the current fic row, which the caller has already put into add or edit mode, and leaves
// the Update to the caller. Columns go to c(1)..c(13) in LayoutColumns order and method codes to
// m(1)..m(9), the same pairing that ReadLayoutRow reads back.
void WriteFields(Recordset &fic, ReceiptsLayout layout)
{
    const auto columns = LayoutColumns(layout);
    for (int k = 1; k <= 13; ++k)
        fic.SetField(fields::c(k), *columns[std::size_t(k - 1)]);
    for (int k = 1; k <= 9; ++k)
        fic.SetField(fields::m(k), layout.methodCodes[std::size_t(k - 1)]);
    fic.SetField(fields::nl, layout.titleLines);
    fic.SetField(fields::bcentimes, layout.amountsInCents);
}

// The layout row, row number 1, holding `layout`.
void AddRow(Recordset &fic, const ReceiptsLayout &layout)
{
    fic.AddNew();
    WriteFields(fic, layout);
    fic.SetField(fields::nor, 1);
    fic.Update();
}

}   // namespace

// Reads only the first row. Numeric fields come through toLongLong and are narrowed to int.
std::optional<ReceiptsLayout> ReadLayoutRow()
{
    Recordset &fic = Fic();
    if (fic.RecordCount() == 0)
        return std::nullopt;
    fic.MoveFirst();
    ReceiptsLayout layout;
    const auto columns = LayoutColumns(layout);
    for (int k = 1; k <= 13; ++k)
        *columns[std::size_t(k - 1)] = int(fic.Field(fields::c(k)).toLongLong());
    for (int k = 1; k <= 9; ++k)
        layout.methodCodes[std::size_t(k - 1)] = fic.Field(fields::m(k)).toString();
    layout.titleLines = int(fic.Field(fields::nl).toLongLong());
    layout.amountsInCents = fic.Field(fields::bcentimes).toBool();
    return layout;
}

void AddLayoutRow()
{
    Recordset &fic = Fic();
    // The row added is the default layout, and the write leaves it as RsFic's current row.
    app::WriteRowLeavingItCurrent(*app::St().DbDossier, fic,
                                  [&fic] { AddRow(fic, ReceiptsLayout{}); });
}

void WriteLayoutRow(const ReceiptsLayout &layout)
{
    Recordset &fic = Fic();
    app::WriteRow(*app::St().DbDossier, fic, [&fic, &layout] {
        // A dossier whose row could not be added when the window opened gets it now, with
        // the layout shown, in one write.
        if (fic.RecordCount() == 0) {
            AddRow(fic, layout);
            return;
        }
        // Only the first row is edited, so any later rows stay as they are.
        fic.MoveFirst();
        fic.Edit();
        WriteFields(fic, layout);
        fic.Update();
    });
}

int ColumnOfText(const QString &text)
{
    // The number is rounded half away from zero, so a leading 2.5 gives column 3. Anything outside
    // 0..32767, such as 40000 or -3, gives 0. A leading -0.4 rounds to -0, which passes the test
    // and also gives 0.
    const double n = std::round(platform::LeadingNumber(text));
    return n >= 0 && n <= 32767 ? int(n) : 0;
}

QString ReceiptsFolder(const QString &dossierCode)
{
    // A code that is not valid yields no folder, so no path is ever built from it.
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
    // The "ECR2" prefix is matched with case, the ".csv" ending without it. The case-blind
    // comparison keeps the greatest name, so of "ECR2_01.csv" and "ECR2_02.CSV" the second is
    // kept. Names that differ only in case keep the first one met, because the test is strictly
    // greater.
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (!name.startsWith(QLatin1String("ECR2"))
            || !name.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
            continue;
        if (last.isEmpty() || QString::compare(name, last, Qt::CaseInsensitive) > 0)
            last = name;
    }
    return last.isEmpty() ? QString() : dir.filePath(last);
}

}   // namespace exchange
