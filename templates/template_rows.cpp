// Reading the starting rows of the dossier template.
#include "template_rows.h"

#include <QFile>
#include <stdexcept>

namespace templates {

RowFile ReadRowFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    // Splitting on '\n' and chopping a trailing '\r' accepts both LF and CRLF files.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    RowFile result;
    int lineNo = 0;
    for (QString line : lines) {
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines, including a final one, are skipped, so the first non-blank line is the
        // header.
        if (line.isEmpty())
            continue;
        // There is no quoting, so a value cannot hold ';'.
        const QStringList values = line.split(QLatin1Char(';'));
        if (result.fields.isEmpty()) {
            result.fields = values;
            continue;
        }
        // lineNo counts blank lines too, so the error names the file's physical line.
        if (values.size() != result.fields.size())
            throw std::runtime_error(path.toStdString() + ": line " + std::to_string(lineNo)
                                     + " does not match its header");
        result.rows << values;
    }
    return result;
}

}   // namespace templates
