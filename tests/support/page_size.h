// The page size a database file's header gives, read from its bytes alone: for the tests and
// benchmarks that lay pages out or count them without the program's page reader.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// The header's page size (bytes 16-17, big-endian; 1 stands for 65,536), 0 for a file that has
// no header.
inline int PageSize(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = f.read(18);
    if (header.size() < 18)
        return 0;
    const int size = (quint8(header[16]) << 8) | quint8(header[17]);
    return size == 1 ? 65536 : size;
}

}   // namespace testsupport
