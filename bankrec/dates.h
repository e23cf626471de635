// Dates of the reconciliation as the library writes and reads them: "dd/mm/yyyy" texts.
#pragma once

#include <QDate>
#include <QString>

namespace bankrec {

// dd/mm/yyyy through the library; empty for a null date or without the library.
QString Dtoc(const QDate &date);
// The date of a dd/mm/yyyy text through the library: 1 January 100 for an empty or invalid
// text (and without the library).
QDate Ctod(const QString &text);
// The library's date of no date.
inline QDate NoDate()
{
    return QDate(100, 1, 1);
}

// First and last day of the working fiscal year (current RsExo row); null dates when the row
// makes no period.
struct YearBounds {
    QDate first, last;
};
YearBounds WorkingYear();

}   // namespace bankrec
