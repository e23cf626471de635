// The print dialog's printer: a PDF file when the system has no print queue, the device shown as
// it is, a print that fails told with its reason, and the user's last choice kept from one dialog
// to the next. The export folder dialog's example names a place of this system.
#include "genlib/gen.h"
#include "genlib/gen_state.h"
#include "genlib/print/frepert.h"
#include "platform/grid/flexgrid.h"
#include "platform/print/printer.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"
#include "support/temp_base.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using platform::ThePrinter;

class PrintDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole hook set is copied, so a test may replace any hook (printQueues, runProgram,
        // choosePrinter) and TearDown puts every one back with a single assignment.
        saved_ = platform::hooks();
        // The printer returned by ThePrinter() outlives each test, so a PDF path set by an earlier
        // test is cleared before the grid is built.
        ThePrinter().SetOutputPdf(QString());
        // Three rows with one fixed header row: column 1 holds the "Compte" header and two account
        // numbers, and column 0 stays empty.
        grid_.SetRows(3);
        grid_.SetCols(2);
        grid_.SetFixedRows(1);
        grid_.SetTextMatrix(0, 1, QStringLiteral("Compte"));
        grid_.SetTextMatrix(1, 1, QStringLiteral("512000"));
        grid_.SetTextMatrix(2, 1, QStringLiteral("706000"));
    }
    void TearDown() override
    {
        // Cleared again on the way out, because the failing-print test ends with its last case's
        // unwritable PDF path still set on the shared printer.
        ThePrinter().SetOutputPdf(QString());
        platform::hooks() = saved_;
    }

    // Shows the dialog for the grid; `script` runs in it.
    void Show(const std::function<void(QWidget *)> &script)
    {
        // The ScriptedUi collects the message boxes shown while it lives, so messages_ is read
        // before it goes out of scope at the end of Show.
        testsupport::ScriptedUi ui;
        testsupport::OnPrintDialog(ui, script);
        genlib::gen g;
        // "P" is passed where printThroughDialog passes its orientation; the title is "Balance"
        // and the second title is empty.
        QVariant o = QStringLiteral("P"), t1 = QStringLiteral("Balance"), t2 = QString();
        // The script runs while the dialog is open inside msfgimpr, so by the time this returns,
        // anything the script captured is filled in.
        g.msfgimpr(grid_, o, t1, t2);
        messages_ = ui.messageTexts();
    }

    // Shows the dialog, reads its printer label and prints.
    QString Print()
    {
        QString label;
        // The label is read before PressPrint, so it shows the printer the dialog opened on, not
        // anything printing might change.
        Show([&label](QWidget *w) {
            label = w->findChild<QLabel *>(QStringLiteral("Label2"))->text();
            testsupport::PressPrint(w);
        });
        return label;
    }

    // Default PDF files are expected under this drive, and each test's paths are built with
    // drive_.file.
    testsupport::TempDrive drive_;
    platform::FlexGrid grid_;
    QStringList messages_;
    platform::Hooks saved_;
};

// With the hooks left as saved, the label and the single message name the same default file, and
// the file is checked to be a real PDF.
TEST_F(PrintDialog, WithoutAPrintQueueItPrintsToAPdfFileAndSaysWhere)
{
    const QString file = drive_.file(QStringLiteral("impression-tavrin.pdf"));
    EXPECT_EQ(Print(), QString::fromUtf8("Aucune imprimante installée : Fichier PDF sur ") + file);
    EXPECT_EQ(messages_,
              QStringList{QString::fromUtf8("Le document est imprimé dans le fichier ") + file});
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Every PDF file begins with the five bytes "%PDF-".
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// Trace: the first print takes impression-tavrin.pdf, the second -2 and the third -3. Once -2 is
// removed, the next print takes -2 again, so the lowest free name is chosen rather than a running
// count.
TEST_F(PrintDialog, APrintToTheDefaultFileNeverWritesOverAnEarlierOne)
{
    const QString first = drive_.file(QStringLiteral("impression-tavrin.pdf"));
    const QString second = drive_.file(QStringLiteral("impression-tavrin-2.pdf"));
    const QString third = drive_.file(QStringLiteral("impression-tavrin-3.pdf"));
    const QString told = QString::fromUtf8("Le document est imprimé dans le fichier ");
    Print();
    QFile journal(first);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    // A byte snapshot of the first file, so a later print that wrote over it would show up as a
    // change.
    const QByteArray journalPdf = journal.readAll();
    journal.close();

    // Changing a cell makes the second PDF's content differ from the first, so an overwrite could
    // not pass unnoticed.
    grid_.SetTextMatrix(1, 1, QStringLiteral("411000"));
    EXPECT_EQ(Print(),
              QString::fromUtf8("Aucune imprimante installée : Fichier PDF sur ") + second);
    EXPECT_EQ(messages_, QStringList{told + second});
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_EQ(journal.readAll(), journalPdf);
    EXPECT_TRUE(QFile::exists(second));

    // A free name between two prints is taken again; a third print takes the next one.
    Print();
    EXPECT_EQ(messages_, QStringList{told + third});
    // Leaves a gap between the first and third files for the next print to fill.
    ASSERT_TRUE(QFile::remove(second));
    Print();
    EXPECT_EQ(messages_, QStringList{told + second});
}

TEST_F(PrintDialog, APrintThatFailsIsToldWithItsReason)
{
    const QString impossible = QStringLiteral("Impression impossible : ");
    const QString refused = QString::fromUtf8("le système d'impression a refusé le travail");
    const struct {
        const char *name;
        int lpStatus;
        const char *lpSays;
        QString pdf;   // a file that cannot be written, instead of the queue
        QString label;
        QString message;
    } cases[] = {
        {"lp refuses", 1, "lp: Error - The printer or class does not exist.\n", QString(),
         QStringLiteral("Bureau sur Bureau"),
         impossible + refused
             + QStringLiteral(" (lp: Error - The printer or class does not exist.).")},
        {"lp says nothing", 2, "", QString(), QStringLiteral("Bureau sur Bureau"),
         impossible + refused + QLatin1Char('.')},
        {"no lp", -1, "", QString(), QStringLiteral("Bureau sur Bureau"),
         impossible
             + QString::fromUtf8("la commande lp du système d'impression n'a pu s'exécuter "
                                 "(paquet cups-client).")},
        {"file in a missing folder", 0, "", drive_.file(QStringLiteral("none/x.pdf")),
         QStringLiteral("Fichier PDF sur ") + drive_.file(QStringLiteral("none/x.pdf")),
         impossible + QStringLiteral("le fichier ") + drive_.file(QStringLiteral("none/x.pdf"))
             + QString::fromUtf8(" ne peut être écrit.")},
    };
    // A single queue, "Bureau", makes the dialog print to that queue through the runProgram hook
    // rather than to a PDF file.
    platform::hooks().printQueues = [] { return QStringList{QStringLiteral("Bureau")}; };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lpArgs;
        // Replaces running lp: it keeps the arguments, writes lpSays into the error text when the
        // caller asks for it, and returns lpStatus. A status of -1 is told as lp failing to run at
        // all.
        platform::hooks().runProgram = [&](const platform::ProgramRun &run) {
            lpArgs = run.args;
            // run.errors may be null; the error text is written only when the caller passes
            // somewhere to put it.
            if (run.errors)
                *run.errors = QString::fromUtf8(c.lpSays);
            return c.lpStatus;
        };
        ThePrinter().SetOutputPdf(c.pdf);
        // In the first case lp's error text loses its trailing newline and is set in parentheses
        // before the final period; with empty error text only the period follows.
        EXPECT_EQ(Print(), c.label);
        EXPECT_EQ(messages_, QStringList{c.message});
        // Arguments are checked only in the queue cases. lp's "-d Bureau" selects the destination
        // queue.
        if (c.pdf.isEmpty()) {
            EXPECT_EQ(lpArgs.mid(0, 2), QStringList({"-d", "Bureau"}));
        }
    }
}

TEST_F(PrintDialog, ThePrinterAndOrientationChosenLastAreKept)
{
    const QString file = drive_.file(QStringLiteral("grand-livre.pdf"));
    // Replaces the system printer dialog: it picks a landscape PDF file and returns true, as an
    // accepted choice.
    platform::hooks().printQueues = [] { return QStringList{QStringLiteral("Bureau")}; };
    platform::hooks().choosePrinter = [&file](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    QString chosen;
    Show([&chosen](QWidget *w) {
        // Command3 opens the printer choice, which calls choosePrinter; Label2 then shows the
        // chosen file; Command1 prints.
        w->findChild<QPushButton *>(QStringLiteral("Command3"))->click();
        chosen = w->findChild<QLabel *>(QStringLiteral("Label2"))->text();
        w->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    });
    EXPECT_EQ(chosen, QStringLiteral("Fichier PDF sur ") + file);
    EXPECT_EQ(messages_,
              QStringList{QString::fromUtf8("Le document est imprimé dans le fichier ") + file});
    EXPECT_TRUE(QFile::exists(file));

    // The next dialog opens on the same file, in the orientation the user chose.
    int orientation = 0;
    QString label;
    Show([&](QWidget *w) {
        // Read while the second dialog is open, before Command2 closes it without printing, so the
        // value is what the printer carried over from the first dialog.
        orientation = ThePrinter().Orientation();
        label = w->findChild<QLabel *>(QStringLiteral("Label2"))->text();
        w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    });
    EXPECT_EQ(label, QStringLiteral("Fichier PDF sur ") + file);
    EXPECT_EQ(orientation, platform::Printer::Landscape);
}

TEST(ExportFolderDialog, TheExampleIsTheUsersKeyAsTheDesktopMountsIt)
{
    const QByteArray user = qgetenv("USER");
    // USER is changed only around the constructor, so the label text must be built when Frepert is
    // constructed; the old value is restored before the check, so a failing check leaves the
    // environment unchanged.
    qputenv("USER", "marie");
    genlib::Frepert dialog;
    qputenv("USER", user);
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Exemple: /media/marie/CLE/tavrin/export"));
}

TEST(ExportFolderDialog, TildeTypedIsTheHomeFolder)
{
    testsupport::TempDrive drive;
    const platform::Hooks saved = platform::hooks();
    QString browsedFrom;
    // Returning an empty folder leaves the typed text as it is; only the start folder the dialog
    // browses from is recorded.
    platform::hooks().chooseFolder = [&](const QString &, const QString &start) {
        browsedFrom = start;
        return QString();
    };
    // The folder exists, so confirming does not bring up the question about creating a missing
    // folder.
    QDir(drive.path()).mkpath(QStringLiteral("export"));
    genlib::Frepert dialog;
    dialog.Text1->setText(QStringLiteral("~/export"));
    dialog.Command3->click();
    // Confirming is expected to set ExportConfirmed and store the folder with a trailing slash.
    // The expectations treat drive.path() as the home folder that "~" stands for.
    dialog.Command1->click();
    // Hooks are restored before the checks, so a failed expectation cannot leave chooseFolder
    // replaced.
    platform::hooks() = saved;
    EXPECT_EQ(browsedFrom, drive.path() + QStringLiteral("/export"));
    EXPECT_TRUE(genlib::moduleState().print.ExportConfirmed);
    EXPECT_EQ(genlib::moduleState().print.ExportFolder, drive.path() + QStringLiteral("/export/"));
}

}   // namespace
