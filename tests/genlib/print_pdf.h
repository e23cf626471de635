// Reading back what the printer wrote: every print of a test goes to a PDF file, whose pages are
// read as text with pdftotext.
#pragma once

#include "platform/print/printer.h"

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
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path(),
                                              QStringLiteral("-")});
        p.waitForFinished(30000);
        QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QChar('\f'));
        if (!out.isEmpty() && out.last().trimmed().isEmpty())
            out.removeLast();
        return out;
    }

private:
    QTemporaryDir dir_;
};
