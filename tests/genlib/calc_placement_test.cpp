// The export placed in a real LibreOffice Calc (without a window, in a profile of its own): the
// document it holds open is stored as CSV and read back cell by cell, with each cell's format and
// each column's width.
#include "genlib/gen.h"
#include "genlib/print/calc_placement.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/paths.h"
#include "platform/system/user_locale.h"
#include "support/headless_calc.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"
#include "support/temp_base.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

TEST(CalcPlacement, EveryCellOfTheGridIsInTheWorksheetWithItsValue)
{
    const QLocale previous = platform::UserLocale();
    platform::SetUserLocale(QLocale(QLocale::French, QLocale::France));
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
    platform::SetUserLocale(previous);

    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(" / ").toStdString();
    EXPECT_EQ(calc.calls(), 1);
    EXPECT_TRUE(QFile::exists(target + "/Tavexc.txt"));
    // Calc speaks French: decimal commas, dd/mm/yyyy dates.
    const QString expected = QString::fromUtf8("\t\"Tavrin\"\t\t\n"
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

// The export's LibreOffice belongs to the program's display: its pipe differs from one display
// (and user) to another, and the LibreOffice the script starts gets the program's display. A
// stand-in for LibreOffice notes what it was given and never answers.
TEST(CalcPlacement, TheSpreadsheetIsStartedOnTheProgramsOwnDisplay)
{
    EXPECT_NE(genlib::CalcPipeName(1000, ":0"), genlib::CalcPipeName(1000, ":1"));
    EXPECT_NE(genlib::CalcPipeName(1000, ":0"), genlib::CalcPipeName(1001, ":0"));
    EXPECT_NE(genlib::CalcPipeName(1000, ":1"), genlib::CalcPipeName(1000, ":1.1"));

    QTemporaryDir dir;
    const QString office = dir.filePath("soffice");
    {
        QFile f(office);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                "echo \"DISPLAY=$DISPLAY\" > \"$0.noted\"\n"
                "echo \"$@\" >> \"$0.noted\"\n");
    }
    QFile::setPermissions(office, QFile::permissions(office) | QFileDevice::ExeOwner);
    // The hook and the display are put back however the test ends.
    const auto saved = platform::hooks().runProgram;
    const QByteArray display = qgetenv("DISPLAY");
    const std::shared_ptr<void> putBack(nullptr, [&](void *) {
        platform::hooks().runProgram = saved;
        if (display.isNull())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", display);
    });
    QString said;
    platform::hooks().runProgram = [&](const platform::ProgramRun &run) {
        platform::ProgramRun standIn = run;
        standIn.errors = &said;
        const int at = standIn.args.indexOf("--soffice");
        EXPECT_GE(at, 0);
        if (at < 0)
            return -1;
        standIn.args[at + 1] = office;
        standIn.args << QStringList{"--wait", "1"};
        return platform::RunProgram(standIn);
    };
    QStringList pipes;
    for (const char *screen : {":7", ":8.0"}) {
        SCOPED_TRACE(screen);
        qputenv("DISPLAY", screen);
        QFile::remove(office + ".noted");
        EXPECT_EQ(genlib::PlaceInWorkbook(dir.filePath("export.xls"), "x\t\r\n"),
                  genlib::Placement::NotStarted);
        EXPECT_TRUE(said.contains("LibreOffice did not answer")) << said.toStdString();
        QFile f(office + ".noted");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral("DISPLAY=") + screen);
        const QString pipe = genlib::CalcPipeName(::getuid(), screen);
        EXPECT_TRUE(lines[1].contains("--accept=pipe,name=" + pipe + ";"))
            << lines[1].toStdString();
        pipes << pipe;
    }
    ASSERT_EQ(pipes.size(), 2);
    EXPECT_NE(pipes[0], pipes[1]);
}

// A LibreOffice that answers on the pipe but shows on another display (one of the user's other
// session that took the pipe over from the launcher) is never used: the export is not placed.
TEST(CalcPlacement, ALibreOfficeOfAnotherDisplayIsNotUsed)
{
    QTemporaryDir dir;
    const QString pipe =
        QStringLiteral("tavrin-test-%1-other").arg(QCoreApplication::applicationPid());
    const QString profile =
        QUrl::fromLocalFile(dir.filePath("profile")).toString(QUrl::FullyEncoded);
    QString said;
    const auto saved = platform::hooks().runProgram;
    const QByteArray display = qgetenv("DISPLAY");
    const std::shared_ptr<void> putBack(nullptr, [&](void *) {
        // The LibreOffice left open ends with its workbook.
        platform::ProgramRun end;
        end.program = QStringLiteral("/usr/bin/python3");
        end.args = QStringList{
            "-I", "-c",
            "import sys, uno\n"
            "c = uno.getComponentContext()\n"
            "r = c.ServiceManager.createInstanceWithContext("
            "'com.sun.star.bridge.UnoUrlResolver', c)\n"
            "o = r.resolve('uno:pipe,name=%s;urp;StarOffice.ComponentContext' % sys.argv[1])\n"
            "d = o.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', o)\n"
            "e = d.getComponents().createEnumeration()\n"
            "while e.hasMoreElements():\n"
            "    e.nextElement().close(True)\n"
            "try:\n"
            "    d.terminate()\n"
            "except Exception:\n"   // the bridge goes with the office
            "    pass\n",
            pipe};
        end.errors = &said;
        platform::RunProgram(end);
        platform::hooks().runProgram = saved;
        if (display.isNull())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", display);
    });
    platform::hooks().runProgram = [&](const platform::ProgramRun &run) {
        platform::ProgramRun headless = run;
        headless.errors = &said;
        headless.args << QStringList{"--headless", "--profile", profile, "--pipe", pipe};
        return platform::RunProgram(headless);
    };
    const QString workbooks[2] = {dir.filePath("export.xls"), dir.filePath("export-2.xls")};
    for (const QString &workbook : workbooks) {
        ASSERT_TRUE(QFile::copy(platform::LibraryFolder() + "/planning-tavrin.xls", workbook));
        QFile::setPermissions(workbook, QFile::permissions(workbook) | QFileDevice::WriteOwner);
    }

    // The other session's export leaves its LibreOffice open on its display.
    qputenv("DISPLAY", ":98");
    ASSERT_EQ(genlib::PlaceInWorkbook(workbooks[0], "x\t\r\n"), genlib::Placement::Placed)
        << said.toStdString();
    qputenv("DISPLAY", ":99");
    EXPECT_EQ(genlib::PlaceInWorkbook(workbooks[1], "x\t\r\n"), genlib::Placement::NotStarted);
    EXPECT_TRUE(said.contains("another display")) << said.toStdString();
}
