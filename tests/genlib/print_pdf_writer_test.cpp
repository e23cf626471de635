// The printer's own PDF writer: a grid printed through it looks as through the toolkit's writer,
// texts come back exactly, texts it cannot name in a standard font still show, a printer font
// with no standard twin keeps the toolkit's writer, and a printer job goes to CUPS's queue.
#include "genlib/print/grid_print.h"
#include "platform/grid/flexgrid.h"
#include "platform/print/pdf_device.h"
#include "platform/print/print_queue.h"
#include "platform/system/hooks.h"
#include "print_pdf.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using platform::Printer;
using platform::ThePrinter;

// A grid with what a journal shows: header row and column, coloured and bold cells, a merged
// column, texts of every length, amounts on the right.
void fillGrid(platform::FlexGrid &g)
{
    g.SetCols(5);
    g.SetRows(41);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    const int widths[] = {1200, 900, 3600, 1400, 1400};
    const char *titles[] = {"Date", "Pièce", "Libellé", "Débit", "Crédit"};
    for (int c = 0; c < 5; ++c) {
        g.SetColWidth(c, widths[c]);
        g.SetTextMatrix(0, c, QString::fromUtf8(titles[c]));
    }
    g.SetColAlignment(3, 7);
    g.SetColAlignment(4, 7);
    g.SetMergeCol(1, true);
    for (int r = 1; r < 41; ++r) {
        g.SetTextMatrix(r, 0, QStringLiteral("%1/03/2024").arg(r % 28 + 1, 2, 10, QChar('0')));
        g.SetTextMatrix(r, 1, QString::number(r / 3 + 1));
        g.SetTextMatrix(r, 2, QString::fromUtf8("Fournitures à régler n°%1 (bureau)").arg(r));
        g.SetTextMatrix(r, 3 + r % 2, QString::number(r * 1234.5, 'f', 2));
        if (r % 5 == 0) {
            g.SetCellBackColorAt(r, 2, 0xE0E0E0);
            g.SetCellForeColorAt(r, 3 + r % 2, 0x0000C0);
        }
    }
}

struct Word {
    QString text;
    QRectF box;   // in points
};

// The words of the first page and their boxes, as pdftotext places them.
QList<Word> words(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    QList<Word> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Prints a few texts, one under the other, in the printer's font.
void printTexts(const QStringList &texts)
{
    Printer &p = ThePrinter();
    for (const QString &t : texts)
        p.PrintLine(t);
    p.EndDoc();
}

class PdfWriter : public ::testing::Test {
protected:
    void TearDown() override
    {
        Printer &p = ThePrinter();
        p.SetOwnPdfWriter(true);
        p.SetFontName(QStringLiteral("Arial"));
        p.SetFontSize(10);
        p.SetFontBold(false);
        p.SetFontItalic(false);
    }
};

// Prints the grid through both writers and compares their first pages.
void compareWriters(const QString &orientation)
{
    platform::FlexGrid grid;
    fillGrid(grid);
    genlib::GridPrintJob job;
    job.orientation = orientation;
    job.title1 = QStringLiteral("Journal des dépenses");
    job.title2 = QStringLiteral("du 01/01/2024 au 31/12/2024");
    job.establishment = QStringLiteral("Cabinet (test) \\ Dupont");
    auto savedNow = platform::hooks().now;
    platform::hooks().now = [] { return QDateTime(QDate(2024, 12, 31), QTime(10, 30)); };
    PdfOutput toolkit, own;
    ThePrinter().SetOwnPdfWriter(false);
    ThePrinter().SetOutputPdf(toolkit.path());
    ASSERT_TRUE(genlib::PrintGrid(ThePrinter(), grid, job));
    ThePrinter().SetOwnPdfWriter(true);
    ThePrinter().SetOutputPdf(own.path());
    ASSERT_TRUE(genlib::PrintGrid(ThePrinter(), grid, job));
    platform::hooks().now = savedNow;
    ASSERT_TRUE(fileBytes(own.path()).contains("/BaseFont /Helvetica"));
    ASSERT_FALSE(fileBytes(toolkit.path()).contains("/BaseFont /Helvetica"));

    // The same words at the same places (the letters' shapes may differ a little).
    const QList<Word> expected = words(toolkit.path()), got = words(own.path());
    ASSERT_GT(expected.size(), 150);
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text) << i;
        EXPECT_NEAR(got[i].box.left(), expected[i].box.left(), 0.5) << got[i].text.toStdString();
        EXPECT_NEAR(got[i].box.right(), expected[i].box.right(), 1.0) << got[i].text.toStdString();
        EXPECT_NEAR(got[i].box.bottom(), expected[i].box.bottom(), 1.5)
            << got[i].text.toStdString();
    }

    // Away from the words, every pixel alike: rules, boxes and fills at the same places.
    const int dpi = 100;
    const QImage a = toolkit.pageImage(1, dpi), b = own.pageImage(1, dpi);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    // Word boxes, a little wider, are left out of the comparison.
    std::vector<char> masked(size_t(a.width()) * size_t(a.height()), 0);
    for (const QList<Word> &list : {expected, got})
        for (const Word &w : list) {
            const QRect r =
                QRect(QPoint(int(w.box.left() * dpi / 72) - 2, int(w.box.top() * dpi / 72) - 2),
                      QPoint(int(w.box.right() * dpi / 72) + 2, int(w.box.bottom() * dpi / 72) + 2))
                    .intersected(a.rect());
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::fill_n(masked.begin() + y * a.width() + r.left(), r.width(), 1);
        }
    int differing = 0, compared = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (masked[size_t(y) * size_t(a.width()) + size_t(x)])
                continue;
            ++compared;
            if (a.pixel(x, y) != b.pixel(x, y) && ++differing <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << a.pixel(x, y)
                              << " vs " << b.pixel(x, y);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(compared, a.width() * a.height() / 2);
}

TEST_F(PdfWriter, GridPrintLooksAsThroughTheToolkitsWriter)
{
    for (const char *orientation : {"P", "L"}) {
        SCOPED_TRACE(orientation);
        compareWriters(QString::fromLatin1(orientation));
    }
}

TEST_F(PdfWriter, TextsComeBackExactlyOrStillShow)
{
    // Each text alone on a line; a text the standard fonts cannot write is drawn as outlines:
    // it shows on the page but is no text to pdftotext.
    const struct {
        const char *text;
        bool readable;
    } cases[] = {
        {"Écriture à régler : 1 234,56 € – « reçu » œuvre ’n°’", true},
        {"(ouverte) ) ( \\ fin\\", true},
        {"ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸàâäçéèêëîïôöùûüÿ", true},
        {"Łódź", false},
        {"Ελλάδα", false},
    };
    PdfOutput pdf;
    QStringList texts;
    for (const auto &c : cases)
        texts << QString::fromUtf8(c.text);
    printTexts(texts);
    ASSERT_FALSE(ThePrinter().JobFailed());
    const QString page = pdf.pages().value(0);
    EXPECT_TRUE(fileBytes(pdf.path()).contains("/BaseFont /Helvetica"));
    const QImage image = pdf.pageImage(1, 72);
    const double lineHeight = ThePrinter().TextHeight(QStringLiteral("W")) / 20;   // points
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString text = QString::fromUtf8(cases[i].text);
        EXPECT_EQ(page.contains(text), cases[i].readable) << cases[i].text;
        // Something dark on the text's line, at the left of the printable area (18 pt in).
        bool ink = false;
        const int top = 18 + int(i * lineHeight);
        for (int y = top; y < top + int(lineHeight) && !ink; ++y)
            for (int x = 18; x < 60 && !ink; ++x)
                ink = qGray(image.pixel(x, y)) < 128;
        EXPECT_TRUE(ink) << cases[i].text;
    }
}

TEST_F(PdfWriter, EachFontInItsStandardTwinOrTheToolkitsWriter)
{
    const struct {
        const char *font;
        bool bold, italic;
        const char *face;   // nullptr: the toolkit's writer, fonts embedded
    } cases[] = {
        {"Arial", false, false, "Helvetica"},
        {"Liberation Sans", true, true, "Helvetica-BoldOblique"},
        {"Times New Roman", true, false, "Times-Bold"},
        {"Courier New", false, true, "Courier-Oblique"},
        {"DejaVu Sans", false, false, nullptr},
    };
    for (const auto &c : cases) {
        PdfOutput pdf;
        Printer &p = ThePrinter();
        p.SetFontName(QString::fromLatin1(c.font));
        p.SetFontBold(c.bold);
        p.SetFontItalic(c.italic);
        printTexts({QStringLiteral("Total général : 15 000,00 €")});
        const QByteArray bytes = fileBytes(pdf.path());
        if (c.face)
            EXPECT_TRUE(bytes.contains("/BaseFont /" + QByteArray(c.face) + " ")) << c.font;
        else
            EXPECT_FALSE(bytes.contains("/WinAnsiEncoding")) << c.font;
        const QString total = QString::fromUtf8("Total général : 15 000,00 €");
        EXPECT_TRUE(pdf.pages().value(0).contains(total)) << c.font;
    }
}

TEST_F(PdfWriter, TableOfObjectsPointsAtEveryObject)
{
    // Readers mend a wrong table silently: it is read here as a strict reader reads it.
    PdfOutput pdf;
    Printer &p = ThePrinter();
    p.PrintLine(QStringLiteral("un"));
    p.NewPage();
    p.PrintLine(QStringLiteral("deux"));
    p.NewPage();
    p.PrintLine(QStringLiteral("trois"));
    p.EndDoc();
    EXPECT_EQ(p.Page(), 3);
    const QByteArray bytes = fileBytes(pdf.path());
    ASSERT_TRUE(bytes.startsWith("%PDF-1.4\n"));
    ASSERT_TRUE(bytes.endsWith("%%EOF\n"));
    const qsizetype at = bytes.lastIndexOf("startxref\n");
    const qsizetype table = bytes.mid(at + 10).split('\n').value(0).toLongLong();
    const QList<QByteArray> lines = bytes.mid(table).split('\n');
    ASSERT_EQ(lines.value(0), "xref");
    const int count = lines.value(1).split(' ').value(1).toInt();
    ASSERT_GT(count, 6);
    EXPECT_EQ(lines.value(2), "0000000000 65535 f ");
    for (int i = 1; i < count; ++i) {
        const QByteArray &entry = lines.value(2 + i);
        ASSERT_EQ(entry.size(), 19) << i;   // 20 bytes with its end of line
        EXPECT_TRUE(
            bytes.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj\n"))
            << i;
    }
    EXPECT_TRUE(bytes.contains("/Size " + QByteArray::number(count) + " "));
    EXPECT_TRUE(bytes.contains("/Count 3 "));
    EXPECT_EQ(pdf.pages(), QStringList({"un\n", "deux\n", "trois\n"}));
}

TEST_F(PdfWriter, ImagesKeepTheirPixelsAndPlace)
{
    // No print of the program draws a picture yet; one drawn lands whole, first row on top.
    PdfOutput pdf;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    QImage image(2, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
    for (int i = 0; i < 4; ++i)
        image.setPixel(i % 2, i / 2, colours[i]);
    {
        platform::PdfDevice device(pdf.path(), printer.pageLayout(), 1200);
        QPainter painter(&device);
        // An inch square, one inch right of and below the printable area's corner.
        painter.drawImage(QRectF(1200, 1200, 1200, 1200), image);
    }
    const QImage page = pdf.pageImage(1, 72);
    const int corner = qRound(10 / 25.4 * 72) + 72;   // the square's corner, in points
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page.pixel(corner + 18 + 36 * (i % 2), corner + 18 + 36 * (i / 2)), colours[i])
            << i;
    EXPECT_EQ(page.pixel(corner - 4, corner + 18), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(corner + 76, corner + 18), qRgb(255, 255, 255));
}

TEST(PrintQueue, JobGoesToLpWithPrinterPaperSidesAndCopies)
{
    using platform::PrintQueueJob;
    const struct {
        PrintQueueJob job;
        QStringList args;
    } cases[] = {
        {{QStringLiteral("Bureau"), QPageSize::A4, QPrinter::DuplexNone, QPageLayout::Portrait, 1,
          QStringLiteral("/tmp/a.pdf")},
         {"-d", "Bureau", "-o", "media=A4", "-o", "sides=one-sided", "/tmp/a.pdf"}},
        {{QString(), QPageSize::A3, QPrinter::DuplexLongSide, QPageLayout::Landscape, 2,
          QStringLiteral("/tmp/b.pdf")},
         {"-n", "2", "-o", "media=A3", "-o", "sides=two-sided-long-edge", "/tmp/b.pdf"}},
        {{QStringLiteral("Salle 2"), QPageSize::B5, QPrinter::DuplexShortSide,
          QPageLayout::Portrait, 1, QStringLiteral("/tmp/c.pdf")},
         {"-d", "Salle 2", "-o", "sides=two-sided-short-edge", "/tmp/c.pdf"}},
        {{QStringLiteral("Bureau"), QPageSize::Letter, QPrinter::DuplexAuto, QPageLayout::Landscape,
          1, QStringLiteral("/tmp/d.pdf")},
         {"-d", "Bureau", "-o", "media=Letter", "-o", "sides=two-sided-short-edge", "/tmp/d.pdf"}},
    };
    auto saved = platform::hooks().runProgram;
    for (const auto &c : cases) {
        for (int status : {0, 1, -1}) {
            platform::ProgramRun seen;
            platform::hooks().runProgram = [&](const platform::ProgramRun &run) {
                seen = run;
                return status;
            };
            EXPECT_EQ(platform::SendToPrintQueue(c.job).isEmpty(), status == 0);
            EXPECT_EQ(seen.program, QStringLiteral("lp"));
            EXPECT_EQ(seen.args, c.args) << seen.args.join(' ').toStdString();
        }
    }
    platform::hooks().runProgram = saved;
}

}   // namespace
