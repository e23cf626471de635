// Rows of a dossier for tests: the dossier itself, fiscal years, accounts, entry lines, whole
// pieces and voucher models. Every builder writes every field of its row, from a description whose
// defaults describe an ordinary row, so a test states only what matters to it.
//
// The row builders take the table cursor to write through; Piece() and OpenDossier() work on the
// program's shared cursors (app::St()). Header-only: test programs that include it link the
// program's core (tavapp).
#pragma once

#include "app/database_open.h"
#include "app/state.h"
#include "app/totals.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace testsupport {

// The date the program stores for "no date".
inline QDate NoDate()
{
    return QDate(100, 1, 1);
}

struct YearSpec {
    int numex = 1;
    QString lib = QStringLiteral("2012");
    int moisd = 1, And = 2012, moisf = 12, anf = 2012;
    bool bclot = false;
    int nbec = 0, nbpiece = 0, pinumd = 0, pinumr = 0;
    bool bfec = false;
    QDate datfic = NoDate();
    QString nomfic;
};

struct AccountSpec {
    QString numcp;
    QString pclib = QStringLiteral("COMPTE");
    QString pcniv = QStringLiteral("9");
    QString a2035;
    QString pcent = QStringLiteral("N");
};

struct LineSpec {
    int numex = 1;
    QString jocod = QStringLiteral("DP");
    int pinum = 1;
    int brnum = 1;
    QString numcp = QStringLiteral("606100");
    QDate ecdat{2012, 3, 5};
    QString eclib = QStringLiteral("LIBELLE");
    qint64 cents = 1000;
    QString ecsdc = QStringLiteral("D");
    QString refpi;
    int mp = 1;
    QDate datpi;   // invalid: the line's date
    QDate opdat;   // invalid: the line's date
    bool bval = false;
    QDate datval = NoDate();
    bool bbanq = false;
    QDate banqd = NoDate();
    int banqt = 0;
    int numr = 0;
};

// One line of a piece: account, side ("D" or "C"), amount in cents.
struct PieceLine {
    QString numcp;
    QString ecsdc;
    qint64 cents = 0;
};

struct PieceSpec {
    int numex = 1;
    QString jocod = QStringLiteral("DP");
    int pinum = 0;   // 0: the journal's next number, which the year's counter then keeps
    QDate ecdat{2012, 3, 5};
    QString eclib = QStringLiteral("LIBELLE");
    QString refpi;
    int mp = 1;
    bool bval = false;
    QList<PieceLine> lines;
};

struct ModelSpec {
    QString typec;
    QString libec = QStringLiteral("MODELE");
    QVariant journal = QStringLiteral("DP");   // an invalid QVariant stores Null
    int mp = 0;
    int delai = 0;
    QList<PieceLine> lines;   // up to 6; the others are written unused
};

inline void AddYear(platform::db::Recordset &exo, const YearSpec &y)
{
    exo.AddNew();
    exo.SetField(QStringLiteral("numex"), y.numex);
    exo.SetField(QStringLiteral("Lib"), y.lib);
    exo.SetField(QStringLiteral("moisd"), y.moisd);
    exo.SetField(QStringLiteral("And"), y.And);
    exo.SetField(QStringLiteral("moisf"), y.moisf);
    exo.SetField(QStringLiteral("anf"), y.anf);
    exo.SetField(QStringLiteral("bclot"), y.bclot);
    exo.SetField(QStringLiteral("nbec"), y.nbec);
    exo.SetField(QStringLiteral("nbpiece"), y.nbpiece);
    exo.SetField(QStringLiteral("pinumd"), y.pinumd);
    exo.SetField(QStringLiteral("pinumr"), y.pinumr);
    exo.SetField(QStringLiteral("bfec"), y.bfec);
    exo.SetField(QStringLiteral("datfic"), y.datfic);
    exo.SetField(QStringLiteral("nomfic"), y.nomfic);
    exo.Update();
}

inline void AddAccount(platform::db::Recordset &plan, const AccountSpec &a)
{
    plan.AddNew();
    plan.SetField(QStringLiteral("numcp"), a.numcp);
    plan.SetField(QStringLiteral("pclib"), a.pclib);
    plan.SetField(QStringLiteral("pcniv"), a.pcniv);
    plan.SetField(QStringLiteral("pcent"), a.pcent);
    plan.SetField(QStringLiteral("a2035"), a.a2035);
    plan.Update();
}

// Writes the line alone (no totals); returns its bookmark.
inline qint64 AddLine(platform::db::Recordset &ecr, const LineSpec &l)
{
    ecr.AddNew();
    ecr.SetField(QStringLiteral("numex"), l.numex);
    ecr.SetField(QStringLiteral("jocod"), l.jocod);
    ecr.SetField(QStringLiteral("pinum"), l.pinum);
    ecr.SetField(QStringLiteral("brnum"), l.brnum);
    ecr.SetField(QStringLiteral("numcp"), l.numcp);
    ecr.SetField(QStringLiteral("ecdat"), l.ecdat);
    ecr.SetField(QStringLiteral("ecday"), l.ecdat.day());
    ecr.SetField(QStringLiteral("joan"), l.ecdat.year());
    ecr.SetField(QStringLiteral("jomois"), l.ecdat.month());
    ecr.SetField(QStringLiteral("eclib"), l.eclib);
    ecr.SetCents(QStringLiteral("ecmon"), l.cents);
    ecr.SetField(QStringLiteral("ecsdc"), l.ecsdc);
    ecr.SetField(QStringLiteral("refpi"), l.refpi);
    ecr.SetField(QStringLiteral("mp"), l.mp);
    ecr.SetField(QStringLiteral("datpi"), l.datpi.isValid() ? l.datpi : l.ecdat);
    ecr.SetField(QStringLiteral("opdat"), l.opdat.isValid() ? l.opdat : l.ecdat);
    ecr.SetField(QStringLiteral("bval"), l.bval);
    ecr.SetField(QStringLiteral("datval"), l.datval);
    ecr.SetField(QStringLiteral("bbanq"), l.bbanq);
    ecr.SetField(QStringLiteral("banqd"), l.banqd);
    ecr.SetField(QStringLiteral("banqt"), l.banqt);
    ecr.SetField(QStringLiteral("numr"), l.numr);
    ecr.Update();
    return ecr.LastModified();
}

inline void AddModel(platform::db::Recordset &typecr, const ModelSpec &m)
{
    typecr.AddNew();
    typecr.SetField(QStringLiteral("typec"), m.typec);
    typecr.SetField(QStringLiteral("libec"), m.libec);
    typecr.SetField(QStringLiteral("journal"), m.journal);
    typecr.SetField(QStringLiteral("mp"), m.mp);
    typecr.SetField(QStringLiteral("delai"), m.delai);
    for (int k = 1; k <= 6; ++k) {
        const PieceLine line = k <= m.lines.size() ? m.lines.at(k - 1)
                                                   : PieceLine{QString(), QStringLiteral("D"), 0};
        typecr.SetField(QStringLiteral("nocp%1").arg(k), line.numcp);
        typecr.SetField(QStringLiteral("sens%1").arg(k), line.ecsdc);
        typecr.SetCents(QStringLiteral("mont%1").arg(k), line.cents);
    }
    typecr.Update();
}

// A control row "code" made current in RsDossier (the control database must be open).
inline void AddDossierRow(const QString &code, const QString &lib)
{
    auto &dossier = *app::St().RsDossier;
    dossier.AddNew();
    dossier.SetField(QStringLiteral("code"), code);
    dossier.SetField(QStringLiteral("Lib"), lib);
    dossier.SetField(QStringLiteral("bcheck1"), false);
    dossier.SetField(QStringLiteral("bcheck2"), false);
    dossier.SetField(QStringLiteral("bcheck3"), false);
    dossier.Update();
    dossier.SetBookmark(dossier.LastModified());
}

// Gives the dossier's identity row its SIREN, creating the row when the dossier has none yet.
inline void SetSiren(const QString &siren)
{
    auto &entete = *app::St().RsEntete;
    entete.SetIndex(QStringLiteral("entete01"));
    if (entete.RecordCount() == 0) {
        entete.AddNew();
        entete.SetField(QStringLiteral("enr"), 1);
    } else {
        entete.MoveFirst();
        entete.Edit();
    }
    entete.SetField(QStringLiteral("siren"), siren);
    entete.Update();
}

// Statement `numr` of `account` in year 1: its balance at `date`, on side "D" or "C".
inline qint64 AddStatement(const QString &account, int numr, const QDate &date, qint64 cents,
                           const char *side)
{
    auto &rs = *app::St().RsCrabr;
    rs.AddNew();
    rs.SetField(QStringLiteral("numex"), 1);
    rs.SetField(QStringLiteral("numcp"), account);
    rs.SetField(QStringLiteral("numr"), numr);
    rs.SetField(QStringLiteral("datfin"), date);
    rs.SetCents(QStringLiteral("ecmon"), cents);
    rs.SetField(QStringLiteral("ecsdc"), QLatin1String(side));
    rs.Update();
    return rs.LastModified();
}

// Makes the year the working one, as choosing it in the fiscal-year list does: RsExo on its row,
// CurrentFiscalYear and FiscalYearOpen set.
inline void WorkIn(int numex)
{
    auto &s = app::St();
    s.RsExo->SetIndex(QStringLiteral("exo01"));
    s.RsExo->Seek(QStringLiteral("="), {numex});
    if (s.RsExo->NoMatch())
        return;
    s.CurrentFiscalYear = numex;
    s.FiscalYearOpen = !s.RsExo->Bool(QStringLiteral("bclot"));
}

// A whole piece on the shared cursors, as a save writes it: lines numbered from 1, each posted to
// the account totals, and the journal's counter moved on when the number was taken from it. The
// piece's year must be the working year (RsExo on its row). Returns the piece number.
inline int AddPiece(const PieceSpec &p)
{
    auto &s = app::St();
    const QString savedJournal = s.JournalCode;
    s.JournalCode = p.jocod;
    const int pinum = p.pinum ? p.pinum : app::NextPieceNumber().value();
    platform::db::Transaction tx(*s.DbDossier);
    int brnum = 0;
    for (const PieceLine &pl : p.lines) {
        LineSpec l;
        l.numex = p.numex;
        l.jocod = p.jocod;
        l.pinum = pinum;
        l.brnum = ++brnum;
        l.numcp = pl.numcp;
        l.ecdat = p.ecdat;
        l.eclib = p.eclib;
        l.cents = pl.cents;
        l.ecsdc = pl.ecsdc;
        l.refpi = p.refpi;
        l.mp = p.mp;
        l.bval = p.bval;
        l.datval = p.bval ? p.ecdat : NoDate();
        s.RsEcr->SetBookmark(AddLine(*s.RsEcr, l));
        app::PostEntryToBalance(p.numex, *s.RsEcr, +1);
    }
    if (!p.pinum)
        app::TakePieceNumber(pinum);
    tx.Commit();
    s.JournalCode = savedJournal;
    return pinum;
}

// The account totals of the open dossier, "year account debit credit" (in cents) for every
// soldcpt row, in key order.
inline QStringList TotalRows()
{
    platform::db::Recordset &sold = *app::St().RsSoldcpt;
    sold.SetIndex(QStringLiteral("soldcpt01"));
    QStringList rows;
    if (sold.RecordCount() == 0)
        return rows;
    for (sold.MoveFirst(); !sold.Eof(); sold.MoveNext())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(sold.Int(QStringLiteral("numex")))
                    .arg(sold.Text(QStringLiteral("numcp")))
                    .arg(sold.Cents(QStringLiteral("debit")))
                    .arg(sold.Cents(QStringLiteral("credit")));
    return rows;
}

}   // namespace testsupport
