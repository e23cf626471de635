// Date texts of the reconciliation through the library object.
#include "bankrec/dates.h"

#include "app/library.h"
#include "app/state.h"
#include "refdata/fiscal_years.h"

#include <QVariant>

namespace bankrec {

QString Dtoc(const QDate &date)
{
    genlib::_gen *library = app::GenLibrary();
    // A missing library and a null or invalid date both give an empty text without calling the
    // library.
    if (!library || !date.isValid())
        return {};
    QVariant v = date;
    return library->dtoc(v);
}

QDate Ctod(const QString &text)
{
    genlib::_gen *library = app::GenLibrary();
    if (!library)
        return NoDate();
    QVariant v = text;
    const QDate d = library->ctod(v);
    // An invalid result is mapped to NoDate, so callers always get a valid date; 1 January 100
    // then fails range checks against a working year.
    return d.isValid() ? d : NoDate();
}

YearBounds WorkingYear()
{
    const refdata::FiscalPeriod p = refdata::PeriodOfRow(app::Rs(app::St().RsExo));
    return {p.first, p.last};
}

}   // namespace bankrec
