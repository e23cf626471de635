// The receipts file that the invoicing program writes for a dossier: ";"-separated lines in the
// 8-bit code page (or in UTF-8, as spreadsheets save it), title lines at the top, one line per
// entry line. This module reads it into lines and fields, and reads the numbers and yyyymmdd
// dates its fields hold; app::FileAmountCents (app/money.h) reads its amounts. Both the check
// pass and the import pass read the file through it.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace exchange {

// Where each kind of field stands in a line: a column counted from 1, 0 when the file has none.
struct ReceiptsLayout {
    int journal = 1;
    int piece = 2;
    int line = 3;
    int extractionDate = 4;
    int account = 5;
    int reference = 6;
    int label = 7;
    int debit = 8;
    int credit = 9;
    int paymentDate = 10;
    int methodCode = 11;
    int methodLabel = 12;
    int invoiceDate = 13;
    // The file's codes of payment methods 1 to 9.
    std::array<QString, 9> methodCodes{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    int titleLines = 2;
    bool amountsInCents = false;
};

// The layout's 13 columns in the order of the layout row's fields c1 to c13 (journal, piece,
// line ... invoice date), to read or set them in turn.
std::array<int *, 13> LayoutColumns(ReceiptsLayout &layout);

// The layout with each column counted once: when two fields name one column, the column serves
// the first of them in the order line number, extraction date, account ... invoice date, and the
// others read as absent. The piece-number column is read whatever the others name.
ReceiptsLayout ServedLayout(const ReceiptsLayout &layout);

// Bytes that read as no character: bytes UTF-8 cannot hold in a file read as UTF-8, or in a file
// read in the code page one of the five codes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
enum class UnreadableBytes { None, NotUtf8, NotInCodePage };

// One data line of the file: its fields from column 1, as the file holds them.
struct ReceiptsFileLine {
    QStringList fields;
    int fileLine = 0;   // the line's number in the file, from 1, title lines included
    // Bytes of the line that the file's encoding gives no character, each read as U+FFFD.
    UnreadableBytes badBytes = UnreadableBytes::None;
    // Field at `column` (from 1); empty when the layout has no such column (0) or the line
    // holds fewer fields.
    QString Field(int column) const;
};

enum class ReceiptsReadStatus { Read, EmptyFile, OnlyTitleLines, Unreadable };

struct ReceiptsFile {
    ReceiptsReadStatus status = ReceiptsReadStatus::Read;
    std::vector<ReceiptsFileLine> lines;
};

// "Fichier vide !", "le fichier ne contient que des lignes de titre !", or the message for a file
// that cannot be opened; empty for a file read.
QString ReceiptsReadMessage(ReceiptsReadStatus status);

// Splits the file's bytes: a line ends at CR LF, at LF or at CR; a last line without a line end
// is kept; any other control character (a TAB) is data. The first `titleLines` lines are passed
// over. Within a line each ";" ends a field, even an empty one; nothing is quoted. At the line
// end the pending text is the last field only when it is not empty. A file that holds UTF-8 is
// read as UTF-8 (without its byte-order mark), each line that holds a byte UTF-8 cannot hold
// marked; a file without any UTF-8 sequence is read in the code page, each line that holds a code
// the code page leaves undefined marked.
ReceiptsFile SplitReceipts(const QByteArray &bytes, int titleLines);
ReceiptsFile ReadReceiptsFile(const QString &path, int titleLines);

// A piece or line number: the number the text begins with, rounded to the nearest integer
// (halves to the even neighbour); 0 when the text begins with no number. Nothing beyond 18
// digits.
std::optional<qint64> FileNumber(const QString &field);

// What the file writes for a date it does not give, 1 January 1900; the check grid shows it for
// an absent payment date.
QDate NoFileDate();

// A date written yyyymmdd (characters after the 8th ignored). Nothing when the text is shorter,
// when a part is not all digits or is 0, when the parts name no calendar day (30 February), or
// for 19000101, which the file writes for a date it does not give.
std::optional<QDate> ParseFileDate(const QString &field);
// An extraction or an invoice date: as ParseFileDate, and nothing for any date of the year 1900,
// which stands for a date the file does not give (the program then puts today or the payment
// date in its place).
std::optional<QDate> ParseOptionalFileDate(const QString &field);

}   // namespace exchange
