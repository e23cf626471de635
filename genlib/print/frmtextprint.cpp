/*
 * Builds the "Mise en forme pour impression" dialog from the print state that gen's entry points
 * fill. It shows the printer, the font and the grey-title option. "Imprimer" prints the grid
 * through PrintGrid or the text file through PrintTextFile, depending on GridMode, and reports the
 * outcome when a job was begun. "Imprimante..." and "Police..." change the device and the font of
 * ThePrinter. The Excel export is enabled only in grid mode when SearchTemplate succeeds.
 */
#include "genlib/print/frmtextprint.h"

#include "genlib/gen_state.h"
#include "genlib/print/dialog_button.h"
#include "genlib/print/grid_export.h"
#include "genlib/print/grid_print.h"
#include "genlib/print/mludgen.h"
#include "genlib/print/text_file.h"
#include "platform/forms/form.h"
#include "platform/forms/wait_cursor.h"
#include "platform/print/printer.h"
#include "platform/system/hooks.h"
#include "platform/system/twips.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>

namespace genlib {

using platform::TwipsRect;

Frmtextprint::Frmtextprint(QWidget *parent) : platform::Form(parent)
{
    setObjectName(QStringLiteral("Frmtextprint"));
    setWindowTitle(QStringLiteral("Mise en forme pour impression"));
    setFixedSize(TwipsRect(0, 0, 7215, 4170).size());

    // Starts empty; Form_Load puts the first print title here.
    Label1 = new platform::Label(QString(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setGeometry(TwipsRect(120, 120, 6855, 300));

    Frame1 = new QGroupBox(QStringLiteral("Options d'Impression"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsRect(120, 480, 6855, 1920));
    // The placeholder texts of Label3 and Label2 are replaced by the font and printer lines in
    // Form_Load.
    Label3 = new platform::Label(QStringLiteral("Label3"), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(TwipsRect(240, 360, 4200, 300));
    Label2 = new platform::Label(QStringLiteral("Label2"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setGeometry(TwipsRect(240, 780, 4200, 600));
    Command4 = DialogButton(Frame1, "Command4", QStringLiteral("Police..."),
                            TwipsRect(4680, 300, 1935, 375), false);
    Command3 = DialogButton(Frame1, "Command3", QStringLiteral("Imprimante..."),
                            TwipsRect(4680, 840, 1935, 375), false);
    Check1 = new QCheckBox(QStringLiteral("Titres en fond gris"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(TwipsRect(240, 1440, 4200, 315));

    // The progress bar stays hidden until printing starts.
    PgB = new QProgressBar(this);
    PgB->setObjectName(QStringLiteral("PgB"));
    PgB->setGeometry(TwipsRect(120, 2520, 6855, 255));
    PgB->setTextVisible(false);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(TwipsRect(120, 2880, 6855, 975));
    Command1 = DialogButton(Frame2, "Command1", QStringLiteral("Imprimer"),
                            TwipsRect(240, 300, 2000, 495), true);
    Command2 = DialogButton(Frame2, "Command2", QStringLiteral("Annuler"),
                            TwipsRect(2430, 300, 2000, 495), true);
    Command5 = DialogButton(Frame2, "Command5", QStringLiteral("Export.==> excel"),
                            TwipsRect(4620, 300, 2000, 495), true);

    connect(Command1, &QPushButton::clicked, this, &Frmtextprint::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frmtextprint::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Frmtextprint::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Frmtextprint::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Frmtextprint::Command5_Click);
    // The window manager draws a close box on every window: it, and Escape, cancel.
    SetCloseCommand(Command2);

    // Placed on the screen's centre when shown; its controls are filled now.
    Load();
}

void Frmtextprint::showPrinter()
{
    const platform::Printer &printer = platform::ThePrinter();
    QString text = printer.DeviceName() + QStringLiteral(" sur ") + printer.Port();
    // The label reads "device sur port". When the system lists no print queue, "Aucune imprimante
    // installée : " is put in front.
    if (platform::PrintQueues().isEmpty())
        text.prepend(QString::fromUtf8("Aucune imprimante installée : "));
    Label2->SetPlainText(text);
}

void Frmtextprint::Form_Load()
{
    const PrintState &s = moduleState().print;
    // Grey title bands are checked again each time the form loads.
    Check1->setChecked(true);
    PgB->hide();
    // The chosen device is selected before its name is shown.
    platform::ThePrinter().UseChosenDevice();
    showPrinter();
    Label3->SetPlainText(QStringLiteral("Police : ") + platform::ThePrinter().FontName());
    Label1->SetPlainText(s.PrintTitle1);
    // The export stays disabled in text mode, or when no template is found.
    if (!s.GridMode)
        Command5->setEnabled(false);
    if (!SearchTemplate())
        Command5->setEnabled(false);
}

void Frmtextprint::Command1_Click()
{
    platform::Printer &printer = platform::ThePrinter();
    // Portrait and single-sided are set before every print; the grid job carries its own
    // orientation separately.
    printer.SetOrientation(platform::Printer::Portrait);
    printer.SetDuplex(platform::Printer::Simplex);
    // The buttons are not enabled again, because the form hides at the end. The export button is
    // left as it was.
    for (QPushButton *b : {Command1, Command2, Command3, Command4})
        b->setEnabled(false);
    PgB->show();
    // Comparing the count of begun jobs tells whether anything reached the printer. For example, a
    // refused image print begins no job and shows no outcome message.
    const int jobs = printer.JobsBegun();
    if (moduleState().print.GridMode)
        imprgrille();
    else
        imprtexte();
    if (printer.JobsBegun() != jobs)
        tellOutcome();
    hide();
}

void Frmtextprint::tellOutcome()
{
    const platform::Printer &printer = platform::ThePrinter();
    QString text;
    // A failed job is reported first. A job printed to a file names that file. Otherwise nothing
    // is shown.
    if (printer.JobFailed())
        text = QStringLiteral("Impression impossible : ") + printer.JobError();
    else if (printer.PrintsToFile())
        text = QString::fromUtf8("Le document est imprimé dans le fichier ") + printer.JobFile();
    if (!text.isEmpty())
        platform::MsgBox(text, platform::MsgButtons::OK,
                         QString::fromLatin1(platform::LibraryTitle));
}

void Frmtextprint::Command2_Click()
{
    hide();
}

void Frmtextprint::Command3_Click()
{
    platform::Printer &printer = platform::ThePrinter();
    printer.EndDoc();
    platform::WaitCursor wait;
    printer.ChooseDevice();
    printer.EndDoc();
    showPrinter();
    Label2->repaint();
}

void Frmtextprint::Command4_Click()
{
    platform::Printer &printer = platform::ThePrinter();
    printer.EndDoc();
    platform::WaitCursor wait;
    // The chooser starts from Arial at the printer's current size. Only the family is copied back,
    // so a size chosen there is ignored.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(printer.FontSize());
    // A cancelled choice leaves the chooser's font, Arial, as the printer's.
    platform::hooks().chooseFont(font);
    printer.SetFontName(font.family());
    printer.EndDoc();
    Label3->SetPlainText(QStringLiteral("Police : ") + printer.FontName());
    Label3->repaint();
}

void Frmtextprint::Command5_Click()
{
    // The export receives the dialog itself.
    ExportGrid(*this);
    repaint();
}

void Frmtextprint::imprtexte()
{
    const PrintState &s = moduleState().print;
    // Only a text file can be printed; otherwise a message is shown and nothing is printed.
    if (!s.IsTextFile) {
        platform::MsgBox(QStringLiteral("pas d'impression d'image"), platform::MsgButtons::OK,
                         QString::fromLatin1(platform::LibraryTitle));
        return;
    }
    // PrintTextFile reports progress up to 100 through the lambda.
    PgB->setMaximum(100);
    const bool printed = PrintTextFile(platform::ThePrinter(), s.TextFileName, PgB->maximum(),
                                       [this](int v) { PgB->setValue(v); });
    if (!printed)
        platform::MsgBox(QStringLiteral("impossible de lire le fichier ") + s.TextFileName,
                         platform::MsgButtons::OK, QString::fromLatin1(platform::LibraryTitle));
}

void Frmtextprint::imprgrille()
{
    const PrintState &s = moduleState().print;
    // PrintGrid is set only while the grid entry points show the dialog. Without it nothing is
    // printed and no message is shown.
    if (!s.PrintGrid)
        return;
    GridPrintJob job;
    job.orientation = s.PrintOrientation;
    job.title1 = s.PrintTitle1;
    job.title2 = s.PrintTitle2;
    job.establishment = s.EstablishmentName;
    job.greyBands = Check1->isChecked();
    job.fixedColour = Text1BackColor;
    // The grid printer sets the bar's maximum itself, because the count of steps depends on the
    // grid.
    job.progressMax = [this](int m) { PgB->setMaximum(m); };
    job.progress = [this](int v) { PgB->setValue(v); };
    PrintGrid(platform::ThePrinter(), *s.PrintGrid, job);
}

}   // namespace genlib
