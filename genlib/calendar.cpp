// Calendar, currency and table helpers of gen: francs and euros, day names, week numbers, and
// the emptying of a table.
#include "genlib/gen.h"
#include "genlib/variant_reading.h"

#include "platform/db/recordset.h"

#include <cmath>
#include <exception>

namespace genlib {

namespace {
// The conversion rate of the library, 6.5 francs to the euro (not the official 6.55957).
constexpr double FrancsPerEuro = 6.5;
}   // namespace

// Both conversions cut to the cent toward minus infinity; they do not round.
double gen::fe(double &fr)
{
    return std::floor(fr / FrancsPerEuro * 100) / 100;
}

double gen::ef(double &euros)
{
    return std::floor(euros * FrancsPerEuro * 100) / 100;
}

QString gen::nomjour(short &i)
{
    // Day 1 is Sunday, and 8 comes round to Sunday again.
    static const char *const names[] = {"Dimanche", "Lundi",    "Mardi",  "Mercredi",
                                        "Jeudi",    "Vendredi", "Samedi", "Dimanche"};
    if (i < 1 || i > 8)
        return {};
    return QString::fromLatin1(names[i - 1]);
}

short gen::nosem(QVariant &dat)
{
    const auto d = DateOf(dat);
    if (!d)
        return 0;
    // The week runs Monday to Sunday; it belongs to the year of its Friday, and week 1 is the
    // one whose Friday comes first in the year, so weeks are counted from the Friday on or
    // before 1 January.
    const QDate friday = d->addDays(5 - d->dayOfWeek());
    int year = friday.year();
    if (friday.month() == 1 && friday.day() == 1)
        --year;
    if (year < 100)
        return 0;
    QVariant newYearText = QStringLiteral("01/01/") + QString::number(year);
    const QDate newYear = ctod(newYearText);
    const QDate start = newYear.addDays(-((newYear.dayOfWeek() + 2) % 7));
    return short((start.daysTo(friday) + 1) / 7);
}

void gen::zap(platform::db::Recordset &fic)
{
    bool hasRows = true;   // when the count cannot be read the deletion is attempted all the same
    try {
        hasRows = fic.RecordCount() > 0;
    } catch (const std::exception &) {
    }
    try {
        if (hasRows)
            fic.MoveFirst();
    } catch (const std::exception &) {
    }
    for (;;) {
        try {
            if (fic.Eof())
                return;
        } catch (const std::exception &) {
            return;
        }
        try {
            fic.Delete();   // a row that cannot be deleted stays
        } catch (const std::exception &) {
        }
        try {
            fic.MoveNext();
        } catch (const std::exception &) {
            return;   // no way forward: stop rather than spin on the same row
        }
    }
}

}   // namespace genlib
