// The export placed in a real LibreOffice Calc (without a window, in a profile of its own): the
// document it holds open is stored as CSV and read back cell by cell, with each cell's format and
// each column's width.
#include "genlib/gen.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/paths.h"
#include "support/headless_calc.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"
#include "support/temp_base.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(CalcPlacement, EveryCellOfTheGridIsInTheWorksheetWithItsValue)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    testsupport::TempDrive drive;
    const QString edition = platform::NativePath("c:\\Tavrin-cpt\\");
    QDir().mkpath(edition);
    ASSERT_TRUE(QFile::copy(platform::LibraryFolder() + "/planning-tavrin.xls",
                            edition + "planning-tavrin.xls"));
    const QString target = drive.file("export dossier n°1#");   // to be encoded in a URL
    QDir().mkpath(target);

    // The third column is hidden; dates become dates, but texts stay texts even when they look
    // like a formula, a code with leading zeros or a day that does not exist. Amounts keep the
    // decimals the grid shows.
    const char *cells[7][5] = {
        {"Libellé", "Montant", "x", "Heures", "Date"},
        {"Honoraires été", "1234.56", "x", "12h30", "01/01/2012"},
        {"Frais de déplacement", "", "x", "-1h15", "31/12/2012"},
        {"", "-.50", "x", "", "32/01/2012"},
        {"=1+1", "1234", "x", "0h05", "007"},
        {"- - - - - - - - - 445660", "15.50", "x", "", ""},
        {"", "0.00", "x", "", ""},
    };
    platform::FlexGrid grid;
    grid.SetCols(5);
    grid.SetRows(7);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            grid.SetTextMatrix(r, c, QString::fromUtf8(cells[r][c]));
    grid.SetColWidth(2, 0);

    testsupport::HeadlessCalc calc;
    testsupport::ScriptedUi ui;
    ui.onShow("Frepert", [&](QWidget *w) {
        w->findChild<QLineEdit *>("Text1")->setText(target + "/");
        w->findChild<QPushButton *>("Command1")->click();
    });
    testsupport::OnPrintDialog(ui, testsupport::ExportThenCancel);
    genlib::gen g;
    QVariant o = "P", t1 = QString::fromUtf8("Dépenses à régler"), t2 = "Exercice 2012";
    g.msfgimpr(grid, o, t1, t2);
    QLocale::setDefault(previous);

    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(" / ").toStdString();
    EXPECT_EQ(calc.calls(), 1);
    EXPECT_TRUE(QFile::exists(target + "/Tavexc.txt"));
    // Calc speaks French: decimal commas, dd/mm/yyyy dates.
    const QString expected = QString::fromUtf8(
        "\t\"Tavrin\"\t\t\n"
        "\t\"Dépenses à régler\"\t\t\n"
        "\t\"Exercice 2012\"\t\t\n"
        "\t\t\t\n"
        "\"Libellé\"\t\"Montant\"\t\"Heures\"\t\"Date\"\n"
        "\"Honoraires été\"\t1234,56\t12,5\t01/01/2012\n"
        "\"Frais de déplacement\"\t\t-1,25\t31/12/2012\n"
        "\t-0,50\t\t\"32/01/2012\"\n"
        "\"=1+1\"\t1234\t0,08\t\"007\"\n"
        "\"- - - - - - - - - 445660\"\t15,50\t\t\n"
        "\t0,00\t\t\n");
    EXPECT_EQ(calc.csv(), expected);

    const QJsonObject details = calc.details();
    EXPECT_EQ(details.value("newSheetName").toString(), "Feuille1") << "Calc's own language";
    QHash<QString, QJsonObject> placed;
    for (const QJsonValue &cell : details.value("cells").toArray())
        placed.insert(cell.toObject().value("cell").toString(), cell.toObject());
    struct Format {
        const char *cell, *shown, *format;
    };
    for (const Format f : {Format{"B6", "1234,56", "0,00"}, Format{"C6", "12,5", "0,0"},
                           Format{"D6", "01/01/2012", "JJ/MM/AAAA"}, Format{"B8", "-0,50", "0,00"},
                           Format{"B9", "1234", "Standard"}, Format{"C9", "0,08", "0,00"},
                           Format{"B10", "15,50", "0,00"}, Format{"B11", "0,00", "0,00"}}) {
        const QJsonObject cell = placed.value(f.cell);
        EXPECT_EQ(cell.value("shown").toString(), QString::fromUtf8(f.shown)) << f.cell;
        EXPECT_EQ(cell.value("format").toString(), QString::fromUtf8(f.format)) << f.cell;
        EXPECT_EQ(cell.value("locale").toString(), "fr-FR") << f.cell;
    }

    // Each column has the width of the grid's texts in it: the indented account number shows
    // whole, and the long titles, which run over the empty cells beside them, widen nothing.
    const QJsonArray columns = details.value("columns").toArray();
    ASSERT_EQ(columns.size(), 4);
    for (const QJsonValue &column : columns)
        EXPECT_TRUE(column.toObject().value("optimal").toBool());
    const int accounts = columns[0].toObject().value("width").toInt();
    const int amounts = columns[1].toObject().value("width").toInt();
    EXPECT_GT(2 * accounts, 3 * amounts) << accounts << " / " << amounts;
}
