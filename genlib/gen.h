// gen: the class behind "TAVMorvex.gen". It holds no data of its own: every gen object of the
// process works on the one module state of genlib/gen_state.h. Its members are defined in the
// .cpp files of genlib/ (conversions, hours, calendar), genlib/keys/ (editing engine and key
// filters) and genlib/print/ (layout helpers and print dialog).
#pragma once

#include "genlib/gen_interface.h"

namespace genlib {

class gen final : public _gen {
public:
    // Hours texts of a work-schedule row (fields heurdeb, hideb, ... of the current row).
    QString fwhh(platform::db::Recordset &hor) override;
    QString fwhtp(platform::db::Recordset &hor) override;
    QString fwhc(platform::db::Recordset &hor) override;
    // Printer layout helpers on a grid of 144 x 242 twips cells.
    void pprint(platform::DrawSurface &obj, QVariant &lig, QVariant &col, QVariant &texte) override;
    void pprintl(platform::DrawSurface &obj, QVariant &lig, QVariant &c1, QVariant &c2,
                 QVariant &texte) override;
    void pprintc(platform::DrawSurface &obj, QVariant &lig, QVariant &c1, QVariant &c2,
                 QVariant &texte) override;
    void pprintp(platform::DrawSurface &obj, QVariant &lig, QVariant &c1, QVariant &c2,
                 QVariant &texte) override;
    void pprintd(platform::DrawSurface &obj, QVariant &lig, QVariant &col,
                 QVariant &texte) override;
    void remplir(platform::DrawSurface &obj, QVariant &l1, QVariant &c1, QVariant &l2, QVariant &c2,
                 QVariant &xcolor) override;
    void tabl(platform::DrawSurface &obj, QVariant &l1, QVariant &c1, QVariant &l2, QVariant &c2,
              QVariant &bh, QVariant &bd, QVariant &bb, QVariant &bg, QVariant &v1, QVariant &v2,
              QVariant &v3, QVariant &v4, QVariant &v5, QVariant &h1, QVariant &h2,
              QVariant &h3) override;
    // Print dialog in text mode for the file fic.
    void imptext(QVariant &fic, bool &bt, QVariant *xnometab = nullptr) override;
    // Date and number conversions.
    QString substr(QString &zone, short &zd, short &zf) override;
    QString dtoc(QVariant &xdt) override;
    QString mmaa(QVariant &xdt) override;
    QDate ctod(QVariant &xdt) override;   // writes "01/01/100" into xdt when not a date
    QString strz(QVariant &znumb, QVariant &zl) override;
    QString strc(QVariant &znumb, QVariant &zl) override;
    QString strn(QVariant &znumb, QVariant &zl) override;
    void bip() override;
    // Hours texts.
    int valhor(QString &xzn) override;
    QString fwhl(QVariant &zh, short &i) override;
    QString fwhz(QVariant &zh, short &i) override;
    // Key filters and editing helpers.
    short numkp(QString &na, short &key, short &lx, short &dx, QString &zone,
                short &nstart) override;
    QString effkp(QString &zone, short &istart, short &dec) override;
    QString fcpoint(QVariant &xz) override;
    short fcp1(QVariant &xz) override;
    short fcp2(QVariant &xz) override;
    // Keystroke editing engine; the result holds the key (short) the box keeps.
    QVariant gestext(platform::TextBox &obj, QVariant &objp, QVariant &objs, QString &numalpha,
                     QString &meth, short &key, short &llx, short &ddx) override;
    QString bonkey(short &key, QString &nalpha, short &pos) override;
    void casacocher(platform::DrawSurface &nobj, QVariant &l1, QVariant &c1) override;
    // Francs and euros at 6.5 francs to the euro.
    double fe(double &fr) override;
    double ef(double &euros) override;
    QString formchain(platform::DrawSurface &obj, short &largeur, short &c1, QString &t1,
                      QString &s1, short &c2, QString &t2, QString &s2, short &c3, QString &t3,
                      QString &s3, short &c4, QString &t4, QString &s4, short &c5, QString &t5,
                      QString &s5) override;
    QString nomjour(short &i) override;
    // Print dialog in grid mode.
    void msfgimpr(platform::FlexGrid &xmg, QVariant &xo, QVariant &xt1, QVariant &xt2,
                  QVariant *xnometab = nullptr) override;
    void msfgimpr9(platform::FlexGrid &xmg, QVariant &xo, QVariant &xt1, QVariant &xt2,
                   QVariant *xnometab = nullptr) override;
    void msfgimpr9m(platform::FlexGrid &xmg, QVariant &xo, QVariant &xt1, QVariant &xt2,
                    QVariant *xnometab = nullptr, QVariant *xinitiales = nullptr) override;
    // Deletes every row of the recordset.
    void zap(platform::db::Recordset &fic) override;
    // ISO 8601 week number of a date; 0 for Null.
    short nosem(QVariant &dat) override;
};

}   // namespace genlib
