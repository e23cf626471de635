// An open dossier with a working fiscal year (January to December 2024, numbered 1), a small
// chart of accounts, the library object, a fixed today, and builders for pieces written as the
// entry window writes them (lines, account totals and the journal's counter).
#pragma once

#include "app/database_open.h"
#include "app/state.h"
#include "app/totals.h"
#include "entry/month_list_grid.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/dossier_builder.h"
#include "support/grid_picture.h"
#include "support/ui_driver.h"

#include <QDate>
#include <vector>

namespace entrytest {

struct Line {
    QString account;
    char side;   // 'D' or 'C'
    qint64 cents;
    int brnum = 0;   // 0: its place in the piece, 1 to 6
};

struct Piece {
    QString journal;
    int pinum;
    int month;
    int day;
    std::vector<Line> lines;
    bool validated = false;
    QString label = QStringLiteral("LIBELLE");
    int year = 2024;
};

class EntryFixture : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        testsupport::CreateGenLib();
        platform::hooks().today = [this] { return today; };
        AddYear(1, 1, 2024, 12, 2024);
        app::St().CurrentFiscalYear = 1;
        SelectYear(1);
        for (const char *account : {"606", "512", "706", "625"})
            AddAccount(QString::fromLatin1(account));
    }

    static platform::db::Recordset &Ecr() { return *app::St().RsEcr; }
    static platform::db::Recordset &Exo() { return *app::St().RsExo; }

    static void AddYear(int numex, int moisd, int And, int moisf, int anf)
    {
        testsupport::YearSpec year;
        year.numex = numex;
        year.lib = QStringLiteral("Exercice %1").arg(And);
        year.moisd = moisd;
        year.And = And;
        year.moisf = moisf;
        year.anf = anf;
        testsupport::AddYear(Exo(), year);
    }

    static void SelectYear(int numex)
    {
        Exo().SetIndex(QStringLiteral("exo01"));
        Exo().Seek(QStringLiteral("="), {numex});
        ASSERT_FALSE(Exo().NoMatch());
    }

    static void AddAccount(const QString &numcp)
    {
        testsupport::AccountSpec account;
        account.numcp = numcp;
        account.pclib = QStringLiteral("COMPTE ") + numcp;
        testsupport::AddAccount(*app::St().RsPlancpt, account);
    }

    // Writes the piece's lines with their totals, and raises the journal's counter to its number.
    static void AddPiece(const Piece &p)
    {
        app::AppState &s = app::St();
        auto &ecr = Ecr();
        const QDate date(p.year, p.month, p.day);
        int place = 0;
        for (const Line &l : p.lines) {
            ++place;
            testsupport::LineSpec line;
            line.numex = s.CurrentFiscalYear;
            line.jocod = p.journal;
            line.pinum = p.pinum;
            line.brnum = l.brnum ? l.brnum : place;
            line.numcp = l.account;
            line.ecdat = date;
            line.eclib = p.label;
            line.cents = l.cents;
            line.ecsdc = QString(QLatin1Char(l.side));
            line.refpi = p.journal.left(1) + QLatin1Char(' ') + QString::number(p.pinum);
            line.opdat = date.addDays(2);
            line.bval = p.validated;
            line.datval = date.addDays(2);
            ecr.SetBookmark(testsupport::AddLine(ecr, line));
            app::PostEntryToBalance(line.numex, ecr, 1);
        }
        const QString counter = p.journal == QLatin1String("DP") ? QStringLiteral("pinumd")
                                                                 : QStringLiteral("pinumr");
        auto &exo = Exo();
        if (exo.Int(counter) < p.pinum) {
            exo.Edit();
            exo.SetField(counter, p.pinum);
            exo.Update();
        }
    }

    // A balanced two-line piece: `cents` on `debit`, the same on `credit`.
    static Piece Simple(const QString &journal, int pinum, int month, int day, qint64 cents,
                        bool validated = false)
    {
        const bool expense = journal == QLatin1String("DP");
        return Piece{journal,
                     pinum,
                     month,
                     day,
                     {{expense ? QStringLiteral("606") : QStringLiteral("512"), 'D', cents},
                      {expense ? QStringLiteral("512") : QStringLiteral("706"), 'C', cents}},
                     validated};
    }

    static void EnterMonth(const QString &journal, int month, int year = 2024)
    {
        app::St().JournalCode = journal;
        app::St().EntryMonth = month;
        app::St().EntryYear = year;
    }

    // Every cell of a grid, row by row, with each row's height (to compare two grids).
    static QStringList GridPicture(const platform::FlexGrid &g)
    {
        return testsupport::GridPicture(g);
    }

    // A fresh build of the month list of `q`, as a picture of its cells, and its totals.
    static std::pair<QStringList, entry::Cents> Fresh(const entry::MonthQuery &q)
    {
        platform::FlexGrid g;
        entry::MonthListGrid list(g);
        list.InitGrid();
        list.Build(q);
        return {GridPicture(g), list.MonthTotals()};
    }

    // The soldcpt totals of the working year, per account.
    static QMap<QString, entry::Cents> Balances()
    {
        QMap<QString, entry::Cents> totals;
        auto &rs = *app::St().RsSoldcpt;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (rs.Int(QStringLiteral("numex")) != app::St().CurrentFiscalYear)
                continue;
            totals[rs.Text(QStringLiteral("numcp"))] = entry::Cents{
                rs.Cents(QStringLiteral("debit")), rs.Cents(QStringLiteral("credit"))};
        }
        return totals;
    }

    QDate today{2024, 6, 15};
};

}   // namespace entrytest
