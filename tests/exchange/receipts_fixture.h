// The receipts import's tests share a small dossier: a bank account under reconciliation, two
// receipt accounts, the receipt counter at 41, a fixed today; builders for the lines of a file in
// the default layout, and readers of the entry lines and totals written.
#pragma once

#include "app/database_open.h"
#include "app/state.h"
#include "exchange/receipts_import.h"
#include "exchange/receipts_layout.h"
#include "platform/system/codepage.h"
#include "support/damaged_files.h"
#include "support/dossier_fixture.h"

#include <QCoreApplication>
#include <QDate>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace receiptstest {

using app::St;
using platform::db::Recordset;

inline const QDate kToday(2012, 6, 15);

class ReceiptsImport : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        platform::hooks().today = [] { return kToday; };
        for (const char *number : {"51200000", "70600000", "70800000"}) {
            testsupport::AccountSpec a;
            a.numcp = number;
            testsupport::AddAccount(*St().RsPlancpt, a);
        }
        // The bank account is under reconciliation in the working year.
        Recordset &crab = *St().RsCrab;
        crab.AddNew();
        crab.SetField(QStringLiteral("numex"), 1);
        crab.SetField(QStringLiteral("numcp"), QStringLiteral("51200000"));
        crab.Update();
        SetReceiptCounter(41);
    }

    static void SetReceiptCounter(int n)
    {
        Recordset &exo = *St().RsExo;
        exo.Edit();
        exo.SetField(QStringLiteral("pinumr"), n);
        exo.Update();
    }

    // The counter as stored, read afresh.
    static qint64 StoredReceiptCounter()
    {
        Recordset &exo = *St().RsExo;
        exo.Seek(QStringLiteral("="), {1});
        return exo.Int(QStringLiteral("pinumr"));
    }

    // One line of the default layout; an empty extraction or invoice date leaves the field empty.
    static QString Line(const QString &piece, const QString &line, const QString &account,
                        const QString &debit, const QString &credit,
                        const QString &payment = "20120310", const QString &label = "Dupont, Jean",
                        const QString &extraction = "20120401", const QString &invoice = "")
    {
        return QStringList{"RC",  piece,  line,    extraction, account,    "F12",  label,
                           debit, credit, payment, "3",        "Virement", invoice}
            .join(u';');
    }

    static QByteArray FileBytes(const QStringList &lines)
    {
        return platform::ToAnsi("titre 1\r\ntitre 2\r\n" + lines.join("\r\n") + "\r\n");
    }

    static exchange::ReceiptsCheck Check(const QStringList &lines)
    {
        const auto file = exchange::SplitReceipts(FileBytes(lines), 2);
        return exchange::CheckReceipts(file.lines, exchange::ReceiptsLayout{});
    }

    struct Written {
        qint64 pinum, brnum;
        QString numcp, ecsdc, eclib;
        qint64 cents;
        QDate ecdat, opdat, datpi;
        bool bval, bbanq;
        QDate banqd;
        qint64 banqt, numr, mp;
    };

    static std::vector<Written> ReceiptLines()
    {
        std::vector<Written> out;
        Recordset &ecr = *St().RsEcr;
        ecr.SetIndex(QStringLiteral("ecr01"));
        for (ecr.Seek(QStringLiteral(">="), {1, QStringLiteral("RC")});
             !ecr.NoMatch() && !ecr.Eof(); ecr.MoveNext()) {
            const auto f = [&](const char *name) { return ecr.Field(QLatin1String(name)); };
            out.push_back({f("pinum").toLongLong(), f("brnum").toLongLong(), f("numcp").toString(),
                           f("ecsdc").toString(), f("eclib").toString(),
                           ecr.Cents(QStringLiteral("ecmon")), f("ecdat").toDate(),
                           f("opdat").toDate(), f("datpi").toDate(), f("bval").toBool(),
                           f("bbanq").toBool(), f("banqd").toDate(), f("banqt").toLongLong(),
                           f("numr").toLongLong(), f("mp").toLongLong()});
        }
        return out;
    }

    // Reopens the dossier with an index emptied: the check made at the opening finds it damaged,
    // and from then on the dossier refuses every write. With `newsTold`, the check's news of it
    // has reached the user; else it still waits in the event queue. Returns the dossier's file.
    QString ReopenFoundDamaged(bool newsTold = true)
    {
        const QString file = Base(QStringLiteral("D1/tavcptdb.mdb"));
        app::CloseDossierDatabase();
        testsupport::EmptyIndex(file, QStringLiteral("moyenpaiement1"));
        EXPECT_TRUE(app::OpenDossierDatabase());
        St().DbDossier->WaitForCheck();
        if (newsTold)
            QCoreApplication::sendPostedEvents();
        testsupport::WorkIn(1);
        return file;
    }

    // The stored totals of the working year, account -> (debit, credit) in cents.
    static std::map<QString, std::pair<qint64, qint64>> Totals()
    {
        std::map<QString, std::pair<qint64, qint64>> out;
        Recordset &sold = *St().RsSoldcpt;
        if (sold.RecordCount() == 0)
            return out;
        for (sold.MoveFirst(); !sold.Eof(); sold.MoveNext()) {
            out[sold.Text(QStringLiteral("numcp"))] = {sold.Cents(QStringLiteral("debit")),
                                                       sold.Cents(QStringLiteral("credit"))};
        }
        return out;
    }
};

}   // namespace receiptstest
