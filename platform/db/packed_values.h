// Values of a row packed in one block of bytes, for rows held aside in memory: about as small as
// the file stored them, one allocation each.
#pragma once

#include "platform/db/file_pages.h"

#include <QByteArray>
#include <vector>

namespace platform::db {

// A kind byte each, then eight bytes for a number, or four bytes of size and the bytes of a text
// or a blob.
QByteArray PackValues(const std::vector<pages::Value> &values);
// The bytes PackValues makes of `values`.
qsizetype PackedSize(const std::vector<pages::Value> &values);
// The values packed: their texts and blobs point into `packed`, and live as long as it does.
std::vector<pages::Value> UnpackValues(const QByteArray &packed);

}   // namespace platform::db
