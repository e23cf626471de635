// Spreadsheet export of a grid and the template search of the print dialog.
#include "genlib/gen.h"
#include "genlib/gen_state.h"
#include "genlib/print/grid_export.h"
#include "genlib/print/mludgen.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/user_locale.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"
#include "support/temp_base.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A user whose region is France.
class FrenchLocale {
public:
    // previous_ is set by its member initializer before this body runs, so it holds the locale in
    // force before French is set; the destructor puts it back.
    FrenchLocale() { platform::SetUserLocale(QLocale(QLocale::French, QLocale::France)); }
    ~FrenchLocale() { platform::SetUserLocale(previous_); }

private:
    QLocale previous_ = platform::UserLocale();
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", so a check against expected bytes fails
    // visibly instead of matching empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first, so cases can seed files in folders that do not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// 3 columns, the middle one hidden; 5 rows, row 3 hidden.
void smallGrid(platform::FlexGrid &g)
{
    g.SetCols(3);
    g.SetRows(5);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    // The row 1 date is padded with blanks, row 2 holds a decimal and negative hours, and row 4
    // already uses a comma. Column 1 ("x") and row 3 are hidden below and must not reach the
    // export.
    const char *cells[5][3] = {
        {"Date", "x", "Heures"}, {" 01/01/2012 ", "x", "12h30"}, {"1234.56", "x", "-1h15"},
        {"hidden", "x", "row"},  {"1234", "x", "12,50"},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            g.SetTextMatrix(r, c, QString::fromLatin1(cells[r][c]));
    g.SetColWidth(1, 0);
    g.SetRowHeight(3, 0);
}

// Latin-1 bytes (\xe9 is é). A four-line title block of tab-framed cells comes first, with the
// third line empty, then a blank line; after that each visible row has tab-separated cells with a
// trailing tab and CRLF, followed by an empty CRLF line. Trace: "12h30" becomes 12,5 and "-1h15"
// becomes -1,25.
const QByteArray ExpectedFile = "\tTavrin\t\r\n\tD\xe9penses\t\r\n\t2012\t\r\n\t\t\r\n\r\n"
                                "Date\tHeures\t\r\n\r\n"
                                "01/01/2012\t12,5\t\r\n\r\n"
                                "1234,56\t-1,25\t\r\n\r\n"
                                "1234\t12,50\t\r\n\r\n";

}   // namespace

// Hours are turned into decimal hours: "12h30" is 12 + 30/60 = 12.5, "0h05" is 5/60 rounded to
// 0,08, and "h30" counts missing hours as 0. "8h" without minutes, dates and comma values are left
// as they are. A leading non-breaking space (\xa0) is not trimmed, so that cell is not converted.
TEST(PrintExport, CellsAreConvertedInTheUsersDecimalSeparator)
{
    // The French locale makes the decimal separator a comma in every expected value.
    FrenchLocale fr;
    struct Case {
        const char *in, *out;
    };
    const Case cases[] = {
        {"12h30", "12,5"},
        {"-1h15", "-1,25"},
        {"0h05", "0,08"},
        {"h30", "0,5"},
        {"8h", "8h"},
        {"1234.56", "1234,56"},
        {"-3.5", "-3,5"},
        {"1234", "1234"},
        {"12,50", "12,50"},
        {"01/01/2012", "01/01/2012"},
        {" 7.25 ", "7,25"},
        {"1234567.89", "1234567,89"},   // full precision, not single
        {"\xa0"
         "7.5",
         "\xa0"
         "7.5"},   // only blanks are trimmed
    };
    for (const Case &c : cases)
        EXPECT_EQ(genlib::ExportCell(QString::fromLatin1(c.in)), QString::fromLatin1(c.out))
            << c.in;
}

// By default trailing zeros are dropped ("15.50" gives 15,5 and "0.00" gives 0); AsInGrid keeps
// the grid's decimals. "-.50" gains a leading zero, and "1.2.30" stops at its second dot, giving
// 1,2 either way.
TEST(PrintExport, WorksheetTextKeepsTheDecimalsTheGridShows)
{
    FrenchLocale fr;
    struct Case {
        const char *in, *file, *worksheet;
    };
    const Case cases[] = {
        {"15.50", "15,5", "15,50"}, {"0.00", "0", "0,00"},
        {"-.50", "-0,5", "-0,50"},  {"1234567.89", "1234567,89", "1234567,89"},
        {"1.2.30", "1,2", "1,2"},   {"12h30", "12,5", "12,5"},
        {"1234", "1234", "1234"},   {"12,50", "12,50", "12,50"},
    };
    for (const Case &c : cases) {
        const QString in = QString::fromLatin1(c.in);
        EXPECT_EQ(genlib::ExportCell(in), QString::fromLatin1(c.file)) << c.in;
        EXPECT_EQ(genlib::ExportCell(in, genlib::CellDecimals::AsInGrid),
                  QString::fromLatin1(c.worksheet))
            << c.in;
    }
}

TEST(PrintExport, TextLaidOutWithoutHiddenRowsAndColumns)
{
    FrenchLocale fr;
    platform::FlexGrid g;
    smallGrid(g);
    // fromUtf8 here and fromLatin1 of \xe9 in ExpectedFile give the same QString, so the
    // comparison does not depend on the source encoding.
    EXPECT_EQ(genlib::ExportText(g, QString::fromUtf8("Dépenses"), "2012", true),
              QString::fromLatin1(ExpectedFile));
    // With false, no blank line separates rows, so no double CRLF may appear.
    EXPECT_FALSE(genlib::ExportText(g, "a", "b", false).contains("\r\n\r\n"));
}

TEST(PrintExport, WritesTheTextCopiesTheTemplateAndHandsTheTextToTheWorkbook)
{
    FrenchLocale fr;
    testsupport::TempDrive drive;
    // The folder box is expected to start on this template folder.
    const QString edition = platform::NativePath("c:\\Tavrin-cpt\\");
    writeAll(edition + "planning-tavrin.xls", "TEMPLATE");
    const QString target = drive.file("export");
    QDir().mkpath(target);
    // The clipboard is seeded so the test can show the export leaves it unchanged; the text
    // reaches the workbook as the program's input instead.
    QApplication::clipboard()->setText("USER");

    QList<platform::ProgramRun> runs;
    auto savedRun = platform::hooks().runProgram;
    // Every program run is recorded and reported as succeeding (status 0).
    platform::hooks().runProgram = [&](const platform::ProgramRun &run) {
        runs << run;
        return 0;
    };
    platform::FlexGrid grid;
    smallGrid(grid);
    testsupport::ScriptedUi ui;
    // Frepert, the export folder dialog, opens after the print dialog's export button is pressed;
    // the script points it at target and confirms.
    ui.onShow("Frepert", [&](QWidget *w) {
        auto *box = w->findChild<QLineEdit *>("Text1");
        EXPECT_EQ(box->text(), edition);
        box->setText(target);
        w->findChild<QPushButton *>("Command1")->click();
    });
    testsupport::OnPrintDialog(ui, [](QWidget *w) {
        ASSERT_TRUE(w->findChild<QPushButton *>("Command5")->isEnabled());
        testsupport::PressExport(w);
        EXPECT_TRUE(w->isVisible()) << "the dialog stays open after the export";
        testsupport::PressCancel(w);
    });
    genlib::gen g;
    QVariant o = "P", t1 = QString::fromUtf8("Dépenses"), t2 = "2012";
    g.msfgimpr(grid, o, t1, t2);
    platform::hooks().runProgram = savedRun;

    EXPECT_EQ(readAll(target + "/Tavexc.txt"), ExpectedFile);
    EXPECT_EQ(readAll(target + "/export-tavrin.xls"), "TEMPLATE");
    ASSERT_EQ(runs.size(), 1);
    const QStringList &args = runs[0].args;
    EXPECT_TRUE(args.contains("--workbook"));
    EXPECT_EQ(args.value(args.indexOf("--workbook") + 1), target + "/export-tavrin.xls");
    EXPECT_EQ(args.value(args.indexOf("--decimal") + 1), ",");
    EXPECT_EQ(runs[0].input,
              genlib::ExportText(grid, QString::fromUtf8("Dépenses"), "2012", false).toUtf8());
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), "USER");
}

TEST(PrintExport, FailuresGiveTheirMessagesAndLeaveEarlierFiles)
{
    testsupport::TempDrive drive;
    writeAll(platform::NativePath("c:\\Tavrin-cpt\\planning-tavrin.xls"), "TEMPLATE");
    // The trailing slash matters: the expected message appends "Tavexc.txt" straight to this
    // folder.
    const QString folder = drive.file("out") + "/";
    const QString data = QString::fromUtf8("données disponibles en fichier texte dans ") + folder
                         + "Tavexc.txt";
    const QString notFound = QString::fromUtf8("Pb EXCEL non retrouvé");
    const QString notStarted = "Pb lancement EXCEL !";
    struct Case {
        const char *name;
        bool lockedWorkbook;
        bool officeInstalled;
        int scriptStatus;   // what the placement script ends with
        QStringList messages;
    };
    // Locked workbook: no run, "non retrouvé", and the earlier text is kept. Office missing from
    // PATH: no run and "lancement". Script status 2 or -1 also gives "lancement", and status 3
    // gives "non retrouvé". Every case also says where the text data is.
    const Case cases[] = {
        {"workbook locked", true, true, 0, {notFound, data}},
        {"LibreOffice not installed", false, false, 0, {notStarted, data}},
        {"LibreOffice does not start", false, true, 2, {notStarted, data}},
        {"script could not run", false, true, -1, {notStarted, data}},
        {"workbook not opened", false, true, 3, {notFound, data}},
    };
    const QByteArray path = qgetenv("PATH");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so a directory or text file left by the previous
        // case cannot affect it.
        QDir(folder).removeRecursively();
        // Seeded content shows whether Tavexc.txt was written again.
        writeAll(folder + "Tavexc.txt", "EARLIER");
        if (c.lockedWorkbook)
            QDir().mkpath(folder + "export-tavrin.xls");   // cannot be replaced
        qputenv("PATH", c.officeInstalled ? path : QByteArray("/nonexistent"));
        auto savedRun = platform::hooks().runProgram;
        int runs = 0;
        platform::hooks().runProgram = [&](const platform::ProgramRun &) {
            ++runs;
            return c.scriptStatus;
        };
        platform::FlexGrid grid;
        smallGrid(grid);
        testsupport::ScriptedUi ui;
        ui.onShow("Frepert", [&](QWidget *w) {
            w->findChild<QLineEdit *>("Text1")->setText(folder);
            w->findChild<QPushButton *>("Command1")->click();
        });
        testsupport::OnPrintDialog(ui, testsupport::ExportThenCancel);
        genlib::gen g;
        QVariant o = "P", t1 = "T", t2 = "U";
        g.msfgimpr(grid, o, t1, t2);
        platform::hooks().runProgram = savedRun;
        qputenv("PATH", path);
        EXPECT_EQ(ui.messageTexts(), c.messages);
        // The workbook and office checks come before the script is run, so those cases run
        // nothing.
        EXPECT_EQ(runs, c.lockedWorkbook || !c.officeInstalled ? 0 : 1);
        if (c.lockedWorkbook)
            EXPECT_EQ(readAll(folder + "Tavexc.txt"), "EARLIER");
        else
            EXPECT_NE(readAll(folder + "Tavexc.txt"), "EARLIER");
    }
}

TEST(PrintExport, FolderDialogChecksAndCreatesTheFolder)
{
    testsupport::TempDrive drive;
    writeAll(platform::NativePath("c:\\Tavrin-cpt\\planning-tavrin.xls"), "T");
    const QString missing = drive.file("new");
    // Set to true first, so the false at the end proves that cancelling cleared it.
    genlib::moduleState().print.ExportConfirmed = true;
    testsupport::ScriptedUi ui;
    ui.expectMessage("chemin invalide");
    ui.expectMessage(QString::fromUtf8("Le répertoire ") + missing
                         + QString::fromUtf8("n'existe pas ! Voulez-vous le créer ? "),
                     platform::MsgAnswer::No);
    ui.onShow("Frepert", [&](QWidget *w) {
        auto *box = w->findChild<QLineEdit *>("Text1");
        auto *ok = w->findChild<QPushButton *>("Command1");
        // An empty path is refused with "chemin invalide" and the dialog stays open; a missing
        // folder brings the create question, and No keeps the dialog open without creating
        // anything; Command2 then cancels.
        box->setText("");
        ok->click();
        EXPECT_TRUE(w->isVisible());
        box->setText(missing + "/");
        ok->click();   // answered No: stays
        EXPECT_TRUE(w->isVisible());
        w->findChild<QPushButton *>("Command2")->click();
    });
    testsupport::OnPrintDialog(ui, testsupport::ExportThenCancel);
    platform::FlexGrid grid;
    smallGrid(grid);
    genlib::gen g;
    QVariant o = "P", t1 = "T", t2 = "U";
    g.msfgimpr(grid, o, t1, t2);
    EXPECT_FALSE(genlib::moduleState().print.ExportConfirmed);
    EXPECT_FALSE(QFile::exists(missing));
}

// The three blocks share s without resetting it, so EstablishmentName "Dupont" is still set in the
// second and third blocks. In each block the export folder is expected to be created if missing
// and to end in a slash.
TEST(PrintExport, TemplateSearchChoosesTheExportFolder)
{
    genlib::PrintState &s = genlib::moduleState().print;
    {
        testsupport::TempDrive drive;
        const QString first = platform::NativePath("c:\\Facturation tavrin\\");
        writeAll(first + "planning-tavrin.xls", "T");
        writeAll(first + "Dupont/planning-tavrin.xls", "T");
        s.EstablishmentName = "Dupont";
        // The template and a "Dupont" subfolder both exist, so the export goes to that subfolder
        // while the template folder stays the parent.
        EXPECT_TRUE(genlib::SearchTemplate());
        EXPECT_EQ(s.TemplateFolder, first);
        EXPECT_EQ(s.ExportFolder, first + "Dupont/");
    }
    {
        testsupport::TempDrive drive;
        const QString third = platform::NativePath("c:\\Tavrin-planning\\");
        writeAll(third + "planning-tavrin.xls", "T");
        s.PrintInitials = "AB";
        // With only this template folder present, the export folder is the initials subfolder,
        // created by the search.
        EXPECT_TRUE(genlib::SearchTemplate());
        EXPECT_EQ(s.ExportFolder, third + "AB/");
        EXPECT_TRUE(QFileInfo(third + "AB").isDir());
    }
    {
        testsupport::TempDrive drive;
        writeAll(drive.file("planning-tavrin.xls"), "T");   // only in "c:\"
        EXPECT_TRUE(genlib::SearchTemplate());
        EXPECT_EQ(s.ExportFolder, drive.file("tavrin") + "/");
        EXPECT_TRUE(QFileInfo(drive.file("tavrin")).isDir());
    }
    // The shared print state is reset so later tests do not inherit these folders, names or
    // initials.
    s = {};
}
