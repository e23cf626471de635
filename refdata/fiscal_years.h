// Fiscal years ("exercices"): the rows of exo, their periods, the checks a year must pass before
// it is saved, its saving and its deletion. The windows Lexon and Lexo wire their controls to
// these functions.
#pragma once

#include "platform/system/write_back.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::db {
class Recordset;
}

namespace refdata {

// First and last day of a year's period; both null when the values make no period.
struct FiscalPeriod {
    QDate first;
    QDate last;
    bool IsValid() const { return first.isValid() && last.isValid(); }
};

// From the first day of startMonth/startYear to the last day of endMonth/endYear.
FiscalPeriod PeriodOf(int startMonth, int startYear, int endMonth, int endYear);
// Period of the current row of an exo cursor (moisd, And, moisf, anf).
FiscalPeriod PeriodOfRow(const platform::db::Recordset &exo);

// Value of a month or year box: the number its text begins with after leading blanks, sign and
// decimals included; 0 when the text does not begin with a number.
double BoxValue(const QString &text);

// Year that the dialog proposes for a new fiscal year on `today`: that year, or the next one from
// November on.
int ProposedYear(const QDate &today);

// What the fiscal-year dialog holds: the box texts as typed and the closed flag.
struct FiscalYearInput {
    QString label;         // Text5
    QString startMonth;    // Text1
    QString startYear;     // Text2
    QString endMonth;      // Text3
    QString endYear;       // Text4
    bool closed = false;   // Check1
};

// The checks of a year about to be saved, against the rows of exo and, for a changed year, its
// entry lines. changedYear is the numex of the year being changed, 0 for a new year. Returns the
// messages to show, in order; none when the year may be saved. Moves no shared cursor.
QStringList CheckFiscalYear(const FiscalYearInput &input, int changedYear);

// Longest label exo.Lib holds (0: no limit known).
int FiscalYearLabelSize();

// Writes the year, as one act: a new row (changedYear 0) numbered after every year a row or a
// line bears, with its counters at 0, or the row of changedYear. A new year over the dates of
// lines whose year lost its row (a repaired dossier's) takes back that year's number, its
// counters at the highest piece numbers those lines bear. RsExo is left on the row written. When the file did
// not keep it, throws, RsExo left out of any edit and back on the row it was on.
void SaveFiscalYear(const FiscalYearInput &input, int changedYear);

// True when some entry line (ecr) belongs to the year. Moves no shared cursor.
bool YearHasEntries(int numex);

// Deletes the year that is the current row of RsExo together with its rows of soldcpt, crab,
// crabr and ajb, all in one transaction. False when the cursor is on no row; throws DbError when
// the deletion failed. Either way nothing was deleted.
bool DeleteFiscalYear();

// The FEC line of the current row of exo: whether a FEC file was generated for the year, and
// whether that file is still in the base folder.
QString FecLine(const platform::db::Recordset &exo);

// The SIREN of the identity (first row of entete) with every blank removed; empty when unset.
QString CleanSiren();
// A SIREN names files in the base folder: exactly nine digits, nothing else.
bool IsValidSiren(const QString &cleaned);
// The FEC file's and the notice's names for a SIREN and the current row of RsExo:
// siren + "FEC" + last day of the year as yyyymmdd + ".csv", and the same with "RME" and ".txt".
QString FecFileNameFor(const QString &siren, const platform::db::Recordset &exo);
QString NoticeFileNameFor(const QString &siren, const platform::db::Recordset &exo);

// The FEC stamp of the current row of RsExo: bfec, datfic = `date`, nomfic = `fileName`, and
// bclot when closeYear, in one transaction. False when the dossier could not keep it (nothing
// of it is stored); `why` then says so in the program's words, with the disk's fault when it
// is the cause ("l'exercice n'a pas pu être marqué dans le fichier du dossier : disque plein.").
bool StampFec(const QString &fileName, const QDate &date, bool closeYear, QString *why = nullptr);
// The words of a stamp the dossier did not keep, with the disk's fault when it is the cause.
QString FecStampRefusal(std::optional<platform::WriteFault> fault);

}   // namespace refdata
