// Values of a row packed in a run of bytes.
#include "platform/repair/packed_values.h"

#include <cstring>

namespace platform::db {

// Counts byte for byte what AppendPacked writes: an Integer and a five-byte Text give 1+8 + 1+4+5
// = 19.
qsizetype PackedSize(const std::vector<pages::Value> &values)
{
    qsizetype size = 0;
    for (const pages::Value &v : values) {
        size += 1;
        if (v.type == pages::Value::Integer || v.type == pages::Value::Real)
            size += 8;
        else if (v.type == pages::Value::Text || v.type == pages::Value::Blob)
            size += 4 + v.size;
    }
    return size;
}

void AppendPacked(const std::vector<pages::Value> &values, QByteArray &packed)
{
    for (const pages::Value &v : values) {
        // A Null, or any other kind, is this one byte alone.
        packed += char(v.type);
        if (v.type == pages::Value::Integer || v.type == pages::Value::Real) {
            // The eight bytes keep the machine's byte order, so only UnpackValues on the same
            // machine reads them back.
            char word[8];
            if (v.type == pages::Value::Integer)
                std::memcpy(word, &v.integer, 8);
            else
                std::memcpy(word, &v.real, 8);
            packed.append(word, 8);
        } else if (v.type == pages::Value::Text || v.type == pages::Value::Blob) {
            const qint32 length = v.size;
            // The length is written as a native-order qint32, the same four bytes UnpackValues
            // reads.
            packed.append(reinterpret_cast<const char *>(&length), 4);
            packed.append(v.bytes, v.size);
        }
    }
}

std::vector<pages::Value> UnpackValues(const QByteArray &packed)
{
    std::vector<pages::Value> values;
    const char *p = packed.constData();
    const char *end = p + packed.size();
    while (p < end) {
        pages::Value v;
        // Reads the kind byte, then exactly as many bytes as AppendPacked wrote for that kind.
        v.type = pages::Value::Type(*p++);
        if (v.type == pages::Value::Integer) {
            std::memcpy(&v.integer, p, 8);
            p += 8;
        } else if (v.type == pages::Value::Real) {
            std::memcpy(&v.real, p, 8);
            p += 8;
        } else if (v.type == pages::Value::Text || v.type == pages::Value::Blob) {
            qint32 length = 0;
            std::memcpy(&length, p, 4);
            // No copy is made of the text or blob: the value points at its bytes.
            v.bytes = p + 4;
            v.size = length;
            p += 4 + length;
        }
        // A Null is pushed with only its type set.
        values.push_back(v);
    }
    return values;
}

}   // namespace platform::db
