#include "platform/print/pdf_document.h"

#include "platform/print/pdf_fonts.h"

#include <cmath>
#include <vector>
#include <zlib.h>

namespace platform {
namespace {

// Objects of fixed numbers, written when the file closes: the catalog, the page list and the
// one resource dictionary that every page shares.
constexpr int CatalogObject = 1;
constexpr int PagesObject = 2;
constexpr int ResourcesObject = 3;

// Page contents are packed at zlib's fastest level: a page of a journal holds about 30 KB of
// instructions, which packing brings to about 5 KB for a tenth of the time a page takes.
constexpr int PackLevel = 1;

QByteArray number(double v)
{
    QByteArray out;
    AppendPdfNumber(out, v);
    return out;
}

QByteArray reference(int object)
{
    return QByteArray::number(object) + " 0 R";
}

}   // namespace

// Setting a compressor up and freeing it for every page cost more than the packing itself (the
// C library gave its memory back and took it again page after page): one stream and one output
// buffer serve every page of the document.
class PdfDocument::Packer {
public:
    Packer()
    {
        stream_.zalloc = Z_NULL;
        stream_.zfree = Z_NULL;
        stream_.opaque = Z_NULL;
        ready_ = deflateInit(&stream_, PackLevel) == Z_OK;
    }
    ~Packer()
    {
        if (ready_)
            deflateEnd(&stream_);
    }
    Packer(const Packer &) = delete;
    Packer &operator=(const Packer &) = delete;

    // The page's instructions as one zlib stream; false when they could not be packed.
    bool pack(const QByteArray &content, QByteArray &packed)
    {
        if (!ready_ || deflateReset(&stream_) != Z_OK)
            return false;
        out_.resize(deflateBound(&stream_, uLong(content.size())));
        stream_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.constData()));
        stream_.avail_in = uInt(content.size());
        stream_.next_out = out_.data();
        stream_.avail_out = uInt(out_.size());
        if (deflate(&stream_, Z_FINISH) != Z_STREAM_END)
            return false;
        packed.setRawData(reinterpret_cast<const char *>(out_.data()), uint(stream_.total_out));
        return true;
    }

private:
    z_stream stream_{};
    std::vector<Bytef> out_;
    bool ready_ = false;
};

PdfDocument::PdfDocument() : packer_(std::make_unique<Packer>()) {}

PdfDocument::~PdfDocument() = default;

void AppendPdfNumber(QByteArray &out, double value)
{
    const long long hundredths = std::llround(value * 100);
    unsigned long long n = hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths)
                                          : static_cast<unsigned long long>(hundredths);
    char buffer[32];
    char *end = buffer + sizeof buffer;
    char *p = end;
    const unsigned fraction = unsigned(n % 100);
    n /= 100;
    if (fraction != 0) {
        if (fraction % 10 != 0)
            *--p = char('0' + fraction % 10);
        *--p = char('0' + fraction / 10);
        *--p = '.';
    }
    do {
        *--p = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (hundredths < 0)
        *--p = '-';
    out.append(p, end - p);
}

bool PdfDocument::open(const QString &path, const QSizeF &pagePoints)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    size_ = pagePoints;
    content_.clear();
    content_.reserve(1 << 16);
    offsets_ = {0, 0, 0};
    pages_.clear();
    fontsUsed_.fill(false);
    written_ = 0;
    ok_ = true;
    // The binary comment tells transfer programs that the file is not plain text.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    return true;
}

const char *PdfDocument::fontResource(int face)
{
    static const char *const names[StandardFaceCount] = {
        "/F0", "/F1", "/F2", "/F3", "/F4", "/F5", "/F6", "/F7", "/F8", "/F9", "/F10", "/F11",
    };
    if (face < 0 || face >= StandardFaceCount)
        face = 0;
    fontsUsed_[size_t(face)] = true;
    return names[face];
}

int PdfDocument::newObject()
{
    offsets_.append(written_);
    return int(offsets_.size());
}

void PdfDocument::write(const QByteArray &bytes)
{
    if (file_.write(bytes) != bytes.size())
        ok_ = false;
    written_ += bytes.size();
}

void PdfDocument::endPage()
{
    if (!isOpen())
        return;
    const int contents = newObject();
    // The packed bytes stay in the packer's buffer: they are written before the next page.
    QByteArray packed;
    if (packer_->pack(content_, packed)) {
        write(QByteArray::number(contents) + " 0 obj\n<< /Length "
              + QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\nstream\n");
        write(packed);
    } else {
        write(QByteArray::number(contents) + " 0 obj\n<< /Length "
              + QByteArray::number(content_.size()) + " >>\nstream\n");
        write(content_);
    }
    write("\nendstream\nendobj\n");
    content_.clear();
    const int page = newObject();
    write(QByteArray::number(page) + " 0 obj\n<< /Type /Page /Parent " + reference(PagesObject)
          + " /MediaBox [0 0 " + number(size_.width()) + ' ' + number(size_.height())
          + "] /Resources " + reference(ResourcesObject) + " /Contents " + reference(contents)
          + " >>\nendobj\n");
    pages_.append(page);
}

bool PdfDocument::close()
{
    if (!isOpen())
        return false;
    endPage();
    QByteArray fonts;
    for (int face = 0; face < StandardFaceCount; ++face) {
        if (!fontsUsed_[size_t(face)])
            continue;
        const int font = newObject();
        write(QByteArray::number(font) + " 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /"
              + StandardFaceName(face) + " /Encoding /WinAnsiEncoding >>\nendobj\n");
        fonts += "/F" + QByteArray::number(face) + ' ' + reference(font) + ' ';
    }
    offsets_[ResourcesObject - 1] = written_;
    write(QByteArray::number(ResourcesObject) + " 0 obj\n<< /ProcSet [/PDF /Text /ImageC] "
          + "/Font << " + fonts + ">> >>\nendobj\n");
    QByteArray kids;
    for (int page : pages_)
        kids += reference(page) + ' ';
    offsets_[PagesObject - 1] = written_;
    write(QByteArray::number(PagesObject) + " 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count "
          + QByteArray::number(pages_.size()) + " >>\nendobj\n");
    offsets_[CatalogObject - 1] = written_;
    write(QByteArray::number(CatalogObject) + " 0 obj\n<< /Type /Catalog /Pages "
          + reference(PagesObject) + " >>\nendobj\n");

    const qint64 xref = written_;
    QByteArray table = "xref\n0 " + QByteArray::number(offsets_.size() + 1)
                       + "\n0000000000 65535 f \n";
    for (qint64 offset : offsets_)
        table += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    table += "trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root "
             + reference(CatalogObject) + " >>\nstartxref\n" + QByteArray::number(xref)
             + "\n%%EOF\n";
    write(table);
    file_.close();
    return ok_ && file_.error() == QFileDevice::NoError;
}

}   // namespace platform
