// Reading the receipts file: lines, fields, amounts, numbers and dates.
#include "exchange/receipts_csv.h"

#include "app/money.h"
#include "platform/system/codepage.h"

#include <QFile>

namespace exchange {

QDate NoFileDate()
{
    return QDate(1900, 1, 1);
}

std::array<int *, 13> LayoutColumns(ReceiptsLayout &l)
{
    return {&l.journal,    &l.piece,       &l.line,       &l.extractionDate, &l.account,
            &l.reference,  &l.label,       &l.debit,      &l.credit,         &l.paymentDate,
            &l.methodCode, &l.methodLabel, &l.invoiceDate};
}

ReceiptsLayout ServedLayout(const ReceiptsLayout &layout)
{
    ReceiptsLayout served = layout;
    int *const fields[] = {&served.line,        &served.extractionDate, &served.account,
                           &served.reference,   &served.label,          &served.debit,
                           &served.credit,      &served.paymentDate,    &served.methodCode,
                           &served.methodLabel, &served.invoiceDate};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (*fields[i] != 0 && *fields[i] == *fields[j])
                *fields[i] = 0;
        }
    }
    return served;
}

QString ReceiptsFileLine::Field(int column) const
{
    if (column < 1 || column > fields.size())
        return QString();
    return fields[column - 1];
}

QString ReceiptsReadMessage(ReceiptsReadStatus status)
{
    switch (status) {
    case ReceiptsReadStatus::EmptyFile:
        return QStringLiteral("Fichier vide !");
    case ReceiptsReadStatus::OnlyTitleLines:
        return QStringLiteral("le fichier ne contient que des lignes de titre !");
    case ReceiptsReadStatus::Unreadable:
        return QStringLiteral("Fichier non retrouvé !");
    case ReceiptsReadStatus::Read:
        break;
    }
    return QString();
}

ReceiptsFile SplitReceipts(const QByteArray &bytes, int titleLines)
{
    ReceiptsFile file;
    // A file of fewer than 2 bytes counts as empty, a one-byte file included.
    if (bytes.size() < 2) {
        file.status = ReceiptsReadStatus::EmptyFile;
        return file;
    }
    // A file that holds UTF-8 is read as UTF-8 even where a byte is not: read in the code page,
    // every accented letter of it would turn into two ("RÃ©glÃ©"), and no one would be told.
    QByteArrayView all(bytes);
    const bool utf8 = all.isValidUtf8() || platform::HoldsUtf8Sequence(all);
    // The byte-order mark is dropped only on the UTF-8 path.
    if (utf8 && all.startsWith("\xEF\xBB\xBF"))
        all = all.sliced(3);

    // Line ends and ";" are single bytes in both encodings: the lines are split as bytes, then
    // each is read.
    std::vector<QByteArrayView> rawLines;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype size = all.size();
    while (i < size) {
        const char c = all[i];
        // CR LF is one line end: "a\r\n\r\nb" gives the lines "a", "" and "b", and the empty one
        // later becomes a data line with no fields.
        if (c == '\r' || c == '\n') {
            rawLines.push_back(all.sliced(start, i - start));
            if (c == '\r' && i + 1 < size && all[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // A file that ends in a line end adds no empty last line.
    if (start < size)
        rawLines.push_back(all.sliced(start));
    // A negative count of title lines skips none. With 2 title lines and only 2 lines read, the
    // file holds only titles.
    const std::size_t skipped = titleLines > 0 ? std::size_t(titleLines) : 0;
    if (rawLines.size() <= skipped) {
        file.status = ReceiptsReadStatus::OnlyTitleLines;
        return file;
    }
    file.lines.reserve(rawLines.size() - skipped);
    for (std::size_t n = skipped; n < rawLines.size(); ++n) {
        ReceiptsFileLine line;
        // n counts the title lines too, so the first data line after 2 title lines has fileLine 3.
        line.fileLine = int(n + 1);
        QString text;
        // Either way a byte that reads as no character reads as U+FFFD.
        if (utf8) {
            text = QString::fromUtf8(rawLines[n]);
            // The mark comes from the raw bytes, because the decoded text has already had them
            // replaced.
            if (!rawLines[n].isValidUtf8())
                line.badBytes = UnreadableBytes::NotUtf8;
        } else {
            text = platform::FromAnsi(rawLines[n].toByteArray());
            if (text.contains(QChar::ReplacementCharacter))
                line.badBytes = UnreadableBytes::NotInCodePage;
        }
        // "a;;b;" gives the fields "a", "" and "b"; "a;b" gives "a" and "b".
        const QList<QStringView> parts = QStringView(text).split(u';');
        line.fields.reserve(parts.size());
        for (qsizetype p = 0; p < parts.size(); ++p) {
            // A ";" closes even an empty field; the text after the last one counts only
            // when it is not empty.
            if (p + 1 == parts.size() && parts[p].isEmpty())
                break;
            line.fields << parts[p].toString();
        }
        file.lines.push_back(std::move(line));
    }
    return file;
}

ReceiptsFile ReadReceiptsFile(const QString &path, int titleLines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ReceiptsFile file;
        file.status = ReceiptsReadStatus::Unreadable;
        return file;
    }
    return SplitReceipts(f.readAll(), titleLines);
}

std::optional<qint64> FileNumber(const QString &field)
{
    // Scale 0 drops every decimal digit and rounds halves to even: whole 2 with decimals 5 stays
    // 2, and whole 3 with decimals 5 gives 4.
    return app::ScaledValue(app::LeadingWrittenNumber(field, true), 0, true);
}

std::optional<QDate> ParseFileDate(const QString &field)
{
    if (field.size() < 8)
        return std::nullopt;
    int parts[3];
    const QStringView view(field);
    // The parts stand at fixed places, yyyy mm dd, so "2024-1-5" fails on its "-".
    const QStringView texts[3] = {view.mid(0, 4), view.mid(4, 2), view.mid(6, 2)};
    for (int p = 0; p < 3; ++p) {
        for (const QChar c : texts[p]) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        parts[p] = texts[p].toInt();
        // A part of 0, such as month 00 or day 00, is rejected before QDate sees it.
        if (parts[p] == 0)
            return std::nullopt;
    }
    const QDate date(parts[0], parts[1], parts[2]);
    // Years below 100 are rejected, so "00991231" gives nothing, as does 20240230, which names no
    // day.
    if (!date.isValid() || parts[0] < 100 || date == NoFileDate())
        return std::nullopt;
    return date;
}

std::optional<QDate> ParseOptionalFileDate(const QString &field)
{
    const std::optional<QDate> date = ParseFileDate(field);
    // Any date in 1900, such as 19001231, reads as absent here, although ParseFileDate accepts it.
    if (date && date->year() == NoFileDate().year())
        return std::nullopt;
    return date;
}

}   // namespace exchange
