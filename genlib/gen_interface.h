// _gen: the one public interface of the general functions library "TAVMorvex.gen", its 39
// members in dispatch order. The program obtains an object through
// platform::CreateObject("TAVMorvex.gen") and casts it to genlib::_gen.
//
// Argument conventions (every argument goes by reference, as callers of the library expect):
// - A member that writes back into an argument changes the caller's variable. A caller that
//   wants by-value behaviour (a constant, an expression, a property) copies it into a temporary
//   first: `QVariant t = box.text(); gen.ctod(t);` leaves the box alone.
// - variant: QVariant. Empty = QVariant() (invalid), Null = genlib::Null() (holds nullptr); see
//   genlib/variant.h. Numbers as int/double, texts as QString, dates as QDate or QDateTime.
// - An optional argument is a pointer that defaults to nullptr: nullptr = missing, which is not
//   the same as a pointer to an empty QVariant.
// - 16-bit integer: short &, 32-bit integer: int, text: QString &, date result: QDate (1 January
//   of the year 100 is the library's empty date).
// - objects: the text box is platform::TextBox, the grid platform::FlexGrid, the drawing
//   surface (printer or picture) platform::DrawSurface, the recordset platform::db::Recordset.
//   `remplir` takes its surface as a DrawSurface & like the other layout helpers, although its
//   other arguments are variants. `gestext`'s neighbour controls `objp`/`objs` are variants
//   holding a QObject * (QVariant::fromValue<QObject *>(w)), or Empty when there is none.
//
// Failure convention: every member but `gestext` and `tabl` guards itself and never throws;
// `gestext` and `tabl` let a failure propagate to the caller as an exception.
#pragma once

#include "platform/system/component.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace platform {
class TextBox;
class FlexGrid;
class DrawSurface;
namespace db {
class Recordset;
}
}   // namespace platform

namespace genlib {

class _gen : public platform::Component {
public:
    // Hours texts of a work-schedule row (fields heurdeb, hideb, ... of the current row).
    virtual QString fwhh(platform::db::Recordset &hor) = 0;
    virtual QString fwhtp(platform::db::Recordset &hor) = 0;
    virtual QString fwhc(platform::db::Recordset &hor) = 0;
    // Printer layout helpers on a grid of 144 x 242 twips cells.
    virtual void pprint(platform::DrawSurface &obj, QVariant &lig, QVariant &col,
                        QVariant &texte) = 0;
    virtual void pprintl(platform::DrawSurface &obj, QVariant &lig, QVariant &c1, QVariant &c2,
                         QVariant &texte) = 0;
    virtual void pprintc(platform::DrawSurface &obj, QVariant &lig, QVariant &c1, QVariant &c2,
                         QVariant &texte) = 0;
    virtual void pprintp(platform::DrawSurface &obj, QVariant &lig, QVariant &c1, QVariant &c2,
                         QVariant &texte) = 0;
    virtual void pprintd(platform::DrawSurface &obj, QVariant &lig, QVariant &col,
                         QVariant &texte) = 0;
    virtual void remplir(platform::DrawSurface &obj, QVariant &l1, QVariant &c1, QVariant &l2,
                         QVariant &c2, QVariant &xcolor) = 0;
    virtual void tabl(platform::DrawSurface &obj, QVariant &l1, QVariant &c1, QVariant &l2,
                      QVariant &c2, QVariant &bh, QVariant &bd, QVariant &bb, QVariant &bg,
                      QVariant &v1, QVariant &v2, QVariant &v3, QVariant &v4, QVariant &v5,
                      QVariant &h1, QVariant &h2, QVariant &h3) = 0;
    // Print dialog in text mode for the file fic.
    virtual void imptext(QVariant &fic, bool &bt, QVariant *xnometab = nullptr) = 0;
    // Date and number conversions.
    virtual QString substr(QString &zone, short &zd, short &zf) = 0;
    virtual QString dtoc(QVariant &xdt) = 0;
    virtual QString mmaa(QVariant &xdt) = 0;
    virtual QDate ctod(QVariant &xdt) = 0;   // writes "01/01/100" into xdt when not a date
    virtual QString strz(QVariant &znumb, QVariant &zl) = 0;
    virtual QString strc(QVariant &znumb, QVariant &zl) = 0;
    virtual QString strn(QVariant &znumb, QVariant &zl) = 0;
    virtual void bip() = 0;
    // Hours texts.
    virtual int valhor(QString &xzn) = 0;
    virtual QString fwhl(QVariant &zh, short &i) = 0;
    virtual QString fwhz(QVariant &zh, short &i) = 0;
    // Key filters and editing helpers.
    virtual short numkp(QString &na, short &key, short &lx, short &dx, QString &zone,
                        short &nstart) = 0;
    virtual QString effkp(QString &zone, short &istart, short &dec) = 0;
    virtual QString fcpoint(QVariant &xz) = 0;
    virtual short fcp1(QVariant &xz) = 0;
    virtual short fcp2(QVariant &xz) = 0;
    // Keystroke editing engine; the result holds the key (short) the box keeps.
    virtual QVariant gestext(platform::TextBox &obj, QVariant &objp, QVariant &objs,
                             QString &numalpha, QString &meth, short &key, short &llx,
                             short &ddx) = 0;
    virtual QString bonkey(short &key, QString &nalpha, short &pos) = 0;
    virtual void casacocher(platform::DrawSurface &nobj, QVariant &l1, QVariant &c1) = 0;
    // Francs and euros at 6.5 francs to the euro.
    virtual double fe(double &fr) = 0;
    virtual double ef(double &euros) = 0;
    virtual QString formchain(platform::DrawSurface &obj, short &largeur, short &c1, QString &t1,
                              QString &s1, short &c2, QString &t2, QString &s2, short &c3,
                              QString &t3, QString &s3, short &c4, QString &t4, QString &s4,
                              short &c5, QString &t5, QString &s5) = 0;
    virtual QString nomjour(short &i) = 0;
    // Print dialog in grid mode.
    virtual void msfgimpr(platform::FlexGrid &xmg, QVariant &xo, QVariant &xt1, QVariant &xt2,
                          QVariant *xnometab = nullptr) = 0;
    virtual void msfgimpr9(platform::FlexGrid &xmg, QVariant &xo, QVariant &xt1, QVariant &xt2,
                           QVariant *xnometab = nullptr) = 0;
    virtual void msfgimpr9m(platform::FlexGrid &xmg, QVariant &xo, QVariant &xt1, QVariant &xt2,
                            QVariant *xnometab = nullptr, QVariant *xinitiales = nullptr) = 0;
    // Deletes every row of the recordset.
    virtual void zap(platform::db::Recordset &fic) = 0;
    // ISO 8601 week number of a date; 0 for Null.
    virtual short nosem(QVariant &dat) = 0;
};

}   // namespace genlib
