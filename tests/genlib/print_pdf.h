// Reading back what the printer wrote: every print of a test goes to a PDF file, whose pages are
// read as text with pdftotext, or as pictures with pdftoppm.
#pragma once

#include "platform/print/printer.h"

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class PdfOutput {
public:
    PdfOutput() { platform::ThePrinter().SetOutputPdf(path()); }
    ~PdfOutput() { platform::ThePrinter().SetOutputPdf(QString()); }
    QString path() const { return dir_.filePath(QStringLiteral("out.pdf")); }
    bool written() const { return QFile::exists(path()); }
    // The text of each page.
    QStringList pages() const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), path(), QStringLiteral("-")});
        p.waitForFinished(30000);
        QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QChar('\f'));
        if (!out.isEmpty() && out.last().trimmed().isEmpty())
            out.removeLast();
        return out;
    }
    // A page drawn at `dpi` dots per inch, without anti-aliasing (colours stay exact).
    QImage pageImage(int page, int dpi) const
    {
        const QString prefix = dir_.filePath(QStringLiteral("page"));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                 QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), QStringLiteral("-aa"),
                 QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), path(),
                 prefix});
        p.waitForFinished(30000);
        return QImage(prefix + QStringLiteral(".png"));
    }

private:
    QTemporaryDir dir_;
};
