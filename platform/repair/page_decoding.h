// The decoding shared by the readers of a damaged file's pages: the engine's integers, records
// and table cells, as the bytes of a page lay them out.
#pragma once

#include "platform/repair/file_pages.h"

#include <QVariant>
#include <unordered_set>

namespace platform::db::pages {

inline quint16 U16(const uchar *p)
{
    return quint16((p[0] << 8) | p[1]);
}

inline quint32 U32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// The cell count of a page whose header starts at `header` and whose pointers start at
// `pointers`, no more than its pointer array can hold below `limit`; `sound` turns false when the
// count declared was more.
int BoundedCellCount(const uchar *base, int header, int pointers, int limit, bool &sound);

// The engine's variable-length integer at p, read no further than end: its length in bytes, 0
// when it runs past end.
int Varint(const uchar *p, const uchar *end, quint64 &value);

// Decodes the record of a payload into row.values, if it holds no more than maxValues values.
// False when its header and body do not agree to the byte, or a text is not UTF-8 (every text
// the program writes is: a byte that is not was damaged). The header is read twice rather than
// held, so that a record's memory never grows with a header the file made long.
bool DecodeRecord(const uchar *payload, qint64 size, int maxValues, Row &row);

// The overflow pages the cells of one leaf took already: the engine gives each page to one chain,
// so a chain that two cells share is held once (the first's), never once for each cell.
using PagesClaimed = std::unordered_set<quint32>;

// Reads the cell of a table leaf at `offset`, within the page's first `limit` bytes: its row
// id and record, following its overflow chain through pages neither seen nor claimed yet. `end`
// receives where the cell ends in the page. A payload larger than the file's pages could hold is
// refused before any memory is taken for it.
bool ReadCell(const Image &image, const PageBytes &page, int offset, int limit,
              const PagesSeen &seen, const PagesClaimed &claimed, Row &row, QByteArray &spill,
              int &end, std::vector<quint32> &overflowPages);

// A value as stored, as the program reads it: qint64, double, QString or QByteArray; none for
// Null.
QVariant VariantOf(const Value &v);

}   // namespace platform::db::pages
