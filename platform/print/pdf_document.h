// A PDF file written page by page, as the printer's own writer makes it: each page's drawing
// instructions are gathered, then written as the page is ended; the standard fonts the pages
// name, the page list and the file's table of objects are written when the file is closed.
#pragma once

#include "platform/print/pdf_fonts.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSizeF>
#include <array>
#include <memory>

namespace platform {

// Appends a number with at most two decimals, as a PDF file writes it ("12", "-0.5", "3.25").
void AppendPdfNumber(QByteArray &out, double value);

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    // Creates the file; every page has `pagePoints` as its size. False when it cannot be written.
    bool open(const QString &path, const QSizeF &pagePoints);
    bool isOpen() const { return file_.isOpen(); }
    // The drawing instructions of the page being drawn.
    QByteArray &content() { return content_; }
    // The resource name of a standard face ("/F3"), the face being written with the file.
    const char *fontResource(int face);
    // Writes the page drawn so far; the next instructions go to a new page.
    void endPage();
    // Writes the last page and completes the file. False when something could not be written.
    bool close();

private:
    int newObject();
    void write(const QByteArray &bytes);

    // The one compression stream of the document, set up once and reset for each page.
    class Packer;
    std::unique_ptr<Packer> packer_;
    QFile file_;
    QSizeF size_;
    QByteArray content_;
    QList<qint64> offsets_;   // of each object, numbered from 1
    QList<int> pages_;        // page objects
    std::array<bool, StandardFaceCount> fontsUsed_{};
    qint64 written_ = 0;
    bool ok_ = true;
};

}   // namespace platform
