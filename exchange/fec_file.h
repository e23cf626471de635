// The FEC file ("Fichier des Ecritures Comptables") of a fiscal year and its notice: one line per
// entry line of the year in 22 "|"-separated fields, in the 8-bit Windows code page with CR LF
// after every line, and a text that describes the fields and lists the payment methods.
//
// Both files are written under temporary names and put in place only when complete; the year's
// stamp (and its closing, when asked) is written in one transaction that commits once both are
// there and the folder's sync has made their renames safe on the disk: files whose stamp fails
// are taken back.
#pragma once

#include "platform/db/definitions.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace exchange {

// An amount of the file from whole cents: no thousands separator, a decimal comma, no trailing
// zeros, no "0" before the comma below one euro: 125000 -> "1250", 1250 -> "12,5", 75 -> ",75".
QString FecAmountText(qint64 cents);

// A text field as written: a "|", CR or LF inside it would add a field or a line, and a NUL has
// no place in a text file, so each becomes a blank; a character the code page lacks reads "?", as in the file.
QString FecFieldText(const QString &text);

// The same two appended to a line of the file, in the code page, without allocating.
void AppendFecAmount(QByteArray &out, qint64 cents);
void AppendFecField(QByteArray &out, QStringView text);

// A date of the file ("20230105"), or nothing for the stored "no date" values (the year-100 and
// 1900 sentinels), which are not dates an auditor can read.
QByteArray FecDateText(const QDate &date);

// The header: the 22 field names.
QString FecHeader();

// The lines of year numex as the file holds them, in file order (after the header, without line
// ends), read through the shared cursors (RsEcr, RsPlancpt). Empty when the year has no line.
QStringList FecLines(int numex);

// The notice of the file named fecFileName, line by line, with the payment methods of
// RsMoyenpaiement.
QStringList FecNoticeLines(const QString &fecFileName);

// The refusal of year numex while it holds lines not yet validated (drafts), as the user is
// told it; empty when it holds none. A FEC holds validated lines only.
QString FecDraftsRefusal(int numex);

// Failed: the year is not marked, and the folder holds the files of these names as it did.
enum class FecOutcome { Written, NoLines, Failed };

// The generation refused because the dossier could not be read (`e`: a page the disk refused).
QString FecReadRefusal(const platform::db::DbError &e);

// Writes the FEC file and its notice in the base folder and stamps the current row of RsExo
// (bfec, datfic = today, nomfic, and bclot when closeYear), both or neither. Temporary files an
// earlier generation left are removed first. NoLines writes and stamps nothing; Failed leaves
// the year unstamped and the files as they were, `error` saying why, as the user is told
// (empty when the dossier, found damaged, refused the mark and told the user itself). A year
// holding a piece that does not balance, or one of whose amounts is no number, fails, its pieces
// named, and leaves no file: a file is kept only when its debits equal its credits. So does a
// year that holds drafts (FecDraftsRefusal), whoever asks for its file and whenever, found in
// the walk that writes the lines.
FecOutcome GenerateFec(int numex, const QString &fecFileName, const QString &rmeFileName,
                       bool closeYear, QString *error = nullptr);

}   // namespace exchange
