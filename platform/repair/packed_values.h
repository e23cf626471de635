// Values of a row packed in a run of bytes, for rows held aside in memory: about as small as the
// file stored them, many rows end to end in one block.
#pragma once

#include "platform/repair/file_pages.h"

#include <QByteArray>
#include <vector>

namespace platform::db {

// Appends `values` packed to `packed`: a kind byte each, then eight bytes for a number, or four
// bytes of size and the bytes of a text or a blob.
void AppendPacked(const std::vector<pages::Value> &values, QByteArray &packed);
// How many bytes AppendPacked adds for `values`.
qsizetype PackedSize(const std::vector<pages::Value> &values);
// The values packed: their texts and blobs point into `packed`, and live as long as it does.
std::vector<pages::Value> UnpackValues(const QByteArray &packed);

}   // namespace platform::db
