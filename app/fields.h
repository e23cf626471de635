// The names of the database fields, one constant per name, so that a misspelled field is a
// compile error rather than a failed read. The schema (app/schema.cpp) builds every table from
// these constants; a name held by several tables (numex, numcp, Lib...) has one constant.
// The numbered fields of the voucher models (nocp1..6, sens1..6, mont1..6) and of the receipts
// layout (c1..13, m1..9) are made from their number.
#pragma once

#include <QString>

// Every single field name, once.
// A list of names, kept as written: clang-format cannot settle on one layout for it.
// clang-format off
#define APP_FIELD_NAMES(X) \
    X(mpp) X(code) X(Lib) X(bcheck1) X(bcheck2) X(bcheck3) X(chemin) X(numex) X(jocod) X(pinum) \
    X(brnum) X(numcp) X(ecdat) X(ecday) X(joan) X(jomois) X(eclib) X(ecmon) X(ecsdc) X(refpi) \
    X(mp) X(datpi) X(opdat) X(bval) X(datval) X(bbanq) X(banqd) X(banqt) X(numr) X(And) \
    X(moisd) X(anf) X(moisf) X(bclot) X(nbec) X(nbpiece) X(pinumd) X(pinumr) X(bfec) X(datfic) \
    X(nomfic) X(pclib) X(pcniv) X(pcent) X(a2035) X(debit) X(credit) X(typec) X(libec) \
    X(journal) X(delai) X(nol) X(ref) X(brec) X(badeduire) X(soustot) X(datfin) X(numpi) X(nor) \
    X(enr) X(nom) X(nomc) X(ad1) X(ad3) X(cp) X(tel) X(fax) X(siren) X(ape) X(notva) X(lig1) \
    X(lig2) X(lig3) X(nl) X(bcentimes)
// clang-format on

namespace app::fields {

#define APP_FIELD_CONSTANT(name) inline const QString name = QStringLiteral(#name);
APP_FIELD_NAMES(APP_FIELD_CONSTANT)
#undef APP_FIELD_CONSTANT

// How many lines a voucher model has, and the fields of its line k (1 to ModelLines).
inline constexpr int ModelLines = 6;
QString nocp(int k);
QString sens(int k);
QString mont(int k);

// How many columns and payment-method codes the receipts layout row holds, and their fields
// (1 to LayoutColumnCount, 1 to LayoutCodeCount).
inline constexpr int LayoutColumnCount = 13;
inline constexpr int LayoutCodeCount = 9;
QString c(int k);
QString m(int k);

}   // namespace app::fields

// Every folder reads the fields as fields::numex.
namespace fields = app::fields;
