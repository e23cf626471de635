/*
 * Orders UTF-8 text keys with case and accents folded away, both for SQLite as a collation and for
 * the program's own comparisons. A table built once maps each character below 0x250 to at most
 * three folded characters: NFKD decomposition with non-spacing marks dropped, then case folding,
 * with fixed spellings for a few letters NFKD leaves whole. FoldReader turns a UTF-8 buffer into a
 * stream of folded characters ending in 0. CompareText compares two such streams after their
 * shared ASCII beginning, and FoldedText collects one stream into a string.
 */
#include "platform/db/collation.h"

#include <QChar>
#include <algorithm>
#include <array>
// Also built into the loadable extension, where SQLite is reached through the routines the
// loading program hands over.
#ifdef TAVTEXT_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

namespace platform::db {

namespace {

// Latin letters fold to their base letter in lower case; the rest only lose their case.
constexpr char32_t FoldedLimit = 0x250;

struct Folding {
    std::array<char32_t, 3> chars{};
    int count = 0;
};

const std::array<Folding, FoldedLimit> &foldTable()
{
    // A function-local static, built once on the first call even when several threads call it;
    // RegisterCollation makes that first call.
    static const std::array<Folding, FoldedLimit> table = [] {
        std::array<Folding, FoldedLimit> t{};
        for (char32_t c = 0; c < FoldedLimit; ++c) {
            QString s;
            switch (c) {
            case 0xC6:
            case 0xE6:
                s = QStringLiteral("ae");
                break;
            case 0x152:
            case 0x153:
                s = QStringLiteral("oe");
                break;
            case 0xD8:
            case 0xF8:
                s = QStringLiteral("o");
                break;
            case 0x110:
            case 0x111:
                s = QStringLiteral("d");
                break;
            case 0x141:
            case 0x142:
                s = QStringLiteral("l");
                break;
            default: {
                // É (0xC9) decomposes to E and a combining acute; the mark is dropped and folding
                // gives e.
                QString d = QString(QChar(c)).normalized(QString::NormalizationForm_KD);
                for (QChar ch : d) {
                    if (ch.category() != QChar::Mark_NonSpacing)
                        s += ch;
                }
                s = s.toCaseFolded();
            }
            }
            Folding &f = t[c];
            for (QChar ch : s) {
                // A folding longer than three characters keeps only its first three.
                if (f.count < 3)
                    f.chars[f.count++] = ch.unicode();
            }
            if (f.count == 0)
                f.chars[f.count++] = c;
        }
        return t;
    }();
    return table;
}

// Reads the folded characters of a UTF-8 text one by one.
class FoldReader {
public:
    FoldReader(const unsigned char *p, const unsigned char *end) : p_(p), end_(end) {}
    // 0 at the end of the text.
    char32_t next()
    {
        if (pos_ < count_)
            return pending_[pos_++];
        if (p_ >= end_)
            return 0;
        char32_t c = *p_++;
        // ASCII needs no table: only A to Z change, by 32, to lower case.
        if (c < 0x80)
            return (c >= 'A' && c <= 'Z') ? c + 32 : c;
        c = decode(c);
        if (c < FoldedLimit) {
            const Folding &f = foldTable()[c];
            // Æ (0xC6) returns a now and leaves e in pending_ for the next call.
            for (int i = 1; i < f.count; ++i)
                pending_[i - 1] = f.chars[i];
            count_ = f.count - 1;
            pos_ = 0;
            return f.chars[0];
        }
        // Past the table only case is folded, so accents there still count.
        return QChar::toCaseFolded(c);
    }

private:
    char32_t decode(char32_t lead)
    {
        // Bytes C3 A9 give one extra byte and lead bits 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 =
        // 0xE9, which is é.
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t c = lead & (0x3F >> extra);
        for (int i = 0; i < extra && p_ < end_; ++i)
            c = (c << 6) | (*p_++ & 0x3F);
        return c;
    }

    const unsigned char *p_;
    const unsigned char *end_;
    char32_t pending_[2]{};
    int count_ = 0;
    int pos_ = 0;
};

int collate(void *, int lenA, const void *a, int lenB, const void *b)
{
    return CompareText(static_cast<const char *>(a), lenA, static_cast<const char *>(b), lenB);
}

}   // namespace

int CompareText(const char *a, int lenA, const char *b, int lenB)
{
    auto pa = reinterpret_cast<const unsigned char *>(a);
    auto pb = reinterpret_cast<const unsigned char *>(b);
    // A shared beginning of plain ASCII folds alike: it is passed over without folding. Only
    // ASCII, so that the reading goes on from the start of a character, as from the beginning.
    const int shared = std::min(lenA, lenB);
    int start = 0;
    // Durand against Dupont: Du is passed over, and the readers start at r and p.
    while (start < shared && pa[start] == pb[start] && pa[start] < 0x80)
        ++start;
    FoldReader ra(pa + start, pa + lenA);
    FoldReader rb(pb + start, pb + lenB);
    for (;;) {
        char32_t ca = ra.next();
        char32_t cb = rb.next();
        // A text that ends first reads 0 there, so it sorts before a longer one: abc comes before
        // abcd.
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int CompareText(const QString &a, const QString &b)
{
    QByteArray ua = a.toUtf8();
    QByteArray ub = b.toUtf8();
    return CompareText(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

QString FoldedText(const QString &text)
{
    const QByteArray u = text.toUtf8();
    auto p = reinterpret_cast<const unsigned char *>(u.constData());
    FoldReader reader(p, p + u.size());
    QString folded;
    folded.reserve(text.size());
    for (char32_t c = reader.next(); c != 0; c = reader.next())
        folded += QChar::fromUcs4(c);
    return folded;
}

int RegisterCollation(sqlite3 *db)
{
    // The table is built here, before SQLite can call collate.
    foldTable();
    return sqlite3_create_collation_v2(db, TextCollation, SQLITE_UTF8, nullptr, collate, nullptr);
}

}   // namespace platform::db
