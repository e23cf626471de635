// Reading the starting rows of the dossier template from their text files.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace templates {

struct RowFile {
    QStringList fields;        // header line: the table's field names
    QList<QStringList> rows;   // one value per field, as written ("" for an empty field)
};

// Reads a ';'-separated UTF-8 file with one header line. Throws std::runtime_error when the file
// cannot be read or a line has not as many values as the header.
RowFile ReadRowFile(const QString &path);

}   // namespace templates
