// Text printing: reading the file, cutting it into pages at marker lines, and the print itself.
#include "genlib/gen.h"
#include "genlib/print/frmtextprint.h"
#include "genlib/print/text_file.h"
#include "print_pdf.h"
#include "support/print_dialog.h"
#include "support/scripted_ui.h"

#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A page marker is a no-break space followed by two dashes at the start of a line.
const QString Nbsp = QString(QChar(0x00A0));

// Returns the path whether or not the open or write succeeded; a failed write shows up later as a
// wrong read.
QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

}   // namespace

TEST(PrintText, PagesAreCutAtMarkerLines)
{
    const QString m = Nbsp + "--";
    struct Case {
        QString text;
        QStringList pages;
    };
    // A marker ends a page, and anything after it on the same line is dropped. A marker straight
    // after another stays as text on the next page. A marker on the last line adds no empty page.
    // The ¶ and § signs are removed, and empty text gives no pages.
    const Case cases[] = {
        {"one\ntwo", {"one\ntwo"}},   // the last character prints too
        {"a\n" + m + "\nb\n" + m + " x\nc", {"a", "b", "c"}},
        {"a\n" + m + "\n" + m + "\nb", {"a", m + "\nb"}},   // a marker right after another
        {"a\n" + m, {"a"}},                                 // marker on the last line
        {"p\u00B6ar\u00A7a\u00B6", {"para"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(genlib::TextPages(c.text), c.pages) << c.text.toStdString();
}

TEST(PrintText, ReadsPlainRichAndRefusesBinary)
{
    QTemporaryDir dir;
    // Bytes that are not valid UTF-8 are read as Latin-1, and CRLF becomes a single newline.
    EXPECT_EQ(*genlib::ReadPrintText(writeFile(dir, "a.txt", "l\xe9gende\r\nfin")),
              QString::fromUtf8("légende\nfin"));
    EXPECT_EQ(*genlib::ReadPrintText(writeFile(dir, "u.txt", "\xc3\xa9t\xc3\xa9")),
              QString::fromUtf8("été"));
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}"
                           "\\f0 Ligne \\'e9t\\'e9\\par Deux\\tab x\\u8364?\\par}";
    EXPECT_EQ(*genlib::ReadPrintText(writeFile(dir, "r.rtf", rtf)),
              QString::fromUtf8("Ligne été\nDeux\tx€\n"));
    // NUL bytes mark a file as binary, so it yields no text, just as a missing file does.
    EXPECT_FALSE(genlib::ReadPrintText(writeFile(dir, "b.bin", QByteArray("PK\0\0\x01", 5))));
    EXPECT_FALSE(genlib::ReadPrintText(dir.filePath("missing.txt")));
}

TEST(PrintText, PrintsEachPieceOnItsOwnPage)
{
    QTemporaryDir dir;
    // 0xA0 is the no-break space in Latin-1, so this file's markers match Nbsp once decoded.
    const QByteArray nb = "\xa0--";
    const QString path = writeFile(
        dir, "t.txt", "Premier bloc\n" + nb + "\nDeuxi\xe8me\n" + nb + " fin\nTroisi\xe8me bloc Z");
    PdfOutput pdf;
    testsupport::ScriptedUi ui;
    testsupport::OnPrintDialog(ui, [](QWidget *w) {
        // Command5 must already be disabled when the dialog shows; the handler then presses print.
        EXPECT_FALSE(w->findChild<QPushButton *>("Command5")->isEnabled());
        testsupport::PressPrint(w);
    });
    genlib::gen g;
    QVariant file = path;
    bool text = true;
    g.imptext(file, text);
    const QStringList pages = pdf.pages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("Premier bloc"));
    EXPECT_TRUE(pages[1].contains(QString::fromUtf8("Deuxième")));
    EXPECT_TRUE(pages[2].contains(QString::fromUtf8("Troisième bloc Z")));
    // The marker lines themselves never reach the printed pages.
    EXPECT_FALSE(pdf.pages().join("").contains("--"));
    EXPECT_EQ(
        ui.messageTexts(),
        QStringList{QString::fromUtf8("Le document est imprimé dans le fichier ") + pdf.path()});
}

TEST(PrintText, RefusesImagesAndUnreadableFiles)
{
    QTemporaryDir dir;
    struct Case {
        QString file;
        bool text;
        QString message;
    };
    const QString binary = writeFile(dir, "i.bin", QByteArray("\x89PNG\0\0", 6));
    const Case cases[] = {
        {writeFile(dir, "p.txt", "x"), false, "pas d'impression d'image"},
        {binary, true, "impossible de lire le fichier " + binary},
        {dir.filePath("none.txt"), true,
         "impossible de lire le fichier " + dir.filePath("none.txt")},
    };
    for (const Case &c : cases) {
        PdfOutput pdf;
        testsupport::ScriptedUi ui;
        // The dialog would print if it appeared, so an absent PDF shows that each refusal happens
        // before any printing.
        testsupport::PrintWhenAsked(ui);
        ui.expectMessage(c.message);
        genlib::gen g;
        QVariant file = c.file;
        bool text = c.text;
        g.imptext(file, text);
        EXPECT_FALSE(pdf.written()) << c.file.toStdString();
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].title, "morvex");
    }
}
