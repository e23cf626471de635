// The validation ("arrêté") of draft entry lines: the months of each journal that still hold
// drafts, the rules a validation date must pass, and the marking of a month's draft lines as
// validated at that date. A journal month is the lines of the working year with that journal,
// jomois and joan. Validation writes bval, datval and opdat of draft lines, nothing else.
#pragma once

#include "entry/year_months.h"

#include <QDate>
#include <QList>
#include <QString>

namespace entry {

struct ValidationMonth {
    QString journal;   // "DP" or "RC"
    JournalMonth month;
    bool operator==(const ValidationMonth &) const = default;
};

// The journal months of the working year in which `journal` holds at least one draft line, in
// calendar order, each once.
QList<JournalMonth> DraftMonths(const QString &journal);
// Whether the journal month holds at least one draft line of the working year.
bool MonthHasDrafts(const QString &journal, const JournalMonth &month);

// Which window checks the date: the validation of all months accepts today's date at once; the
// validation of one month goes on with the other rules.
enum class DateRules { AllMonths, OneMonth };

struct DateCheck {
    bool accepted = false;
    QString message;       // the refusal shown, empty when accepted
    QDate limit;           // a refusal for the entry order: the date the box then shows
    QString lastJournal;   // journal of the last month tested; empty when none was
};

// The rules a validation date must pass for `months` (in the order the window considers them),
// read from the working year's lines:
//   1. not after today;
//   2. (all months only) today is accepted at once;
//   3. not before the first day of a month;
//   4. within a month, no line of that month (draft or not) is dated later in the month;
//   5. not before the entry-order limit of the month: the date of the last line of another month
//      of the same journal entered before the month's last line.
// Each month is tested against rules 3 to 5 in turn, against its own limit.
DateCheck CheckValidationDate(const QDate &date, const QDate &today,
                              const QList<ValidationMonth> &months, DateRules rules);

// The refusal of the validation of `months` while a piece of them (one of its lines in one of
// them) does not balance: "Arrêté impossible", naming the pieces. Empty when they all balance.
QString UnbalancedRefusal(const QList<ValidationMonth> &months);

// Marks every draft line of `months` as validated at `date` (bval True, datval the date, opdat
// lowered to the date when later), all in one transaction: every line or none. Returns the number
// of lines marked. Throws when the write fails, after rolling back. The lines are written by a
// few set-based statements, not row by row: a year's drafts are validated at the speed of one
// plain update.
qint64 ValidateMonths(const QList<ValidationMonth> &months, const QDate &date);

// The entries of the two validation windows: " 3 2013" (all months) and the title
// "Dépenses : 3 / 2013" (one month).
QString DraftMonthEntryText(const JournalMonth &m);
QString OneMonthTitle(const QString &journal, const JournalMonth &m);

}   // namespace entry
