// An open dossier with a working year 2024 (numex 3), the library object for dates and the
// keystroke engine, a fixed today, and builders and readers for pieces: boxes as the entry window
// holds them, stored lines written directly, account totals and the books' invariants.
#pragma once

#include "app/database_open.h"
#include "app/state.h"
#include "entry/piece_rules.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/component.h"
#include "support/app_fixture.h"
#include "support/dossier_builder.h"
#include "support/suite_run.h"

#include <QDate>
#include <QMap>
#include <QVariantList>

namespace piecetest {

// One stored line, for pieces written around the entry window (imports, validated pieces).
struct Stored {
    int brnum;
    const char *account;
    const char *side;
    qint64 cents;
    bool validated = false;
    const char *label = "ACHAT";
    int mp = 4;
};

struct Totals {
    qint64 debit = 0;
    qint64 credit = 0;
    bool operator==(const Totals &) const = default;
};

class PieceFixture : public testsupport::AppFixture {
protected:
    static constexpr int Year = 3;

    void SetUp() override
    {
        AppFixture::SetUp();
        MakeDossier(QStringLiteral("D1"));
        ASSERT_TRUE(app::OpenDossierDatabase());
        try {
            app::St().GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
        } catch (const platform::CannotCreateObject &) {
            SKIP_OR_FAIL("the library component is not built");
        }
        platform::hooks().today = [] { return QDate(2024, 4, 2); };
        testsupport::YearSpec year;
        year.numex = Year;
        year.lib = QStringLiteral("2024");
        year.And = year.anf = 2024;
        year.pinumd = 11;
        year.pinumr = 6;
        auto &exo = *app::St().RsExo;
        testsupport::AddYear(exo, year);
        exo.SetIndex(QStringLiteral("exo01"));
        exo.Seek(QStringLiteral("="), {Year});
        auto &s = app::St();
        s.CurrentFiscalYear = Year;
        s.JournalCode = QStringLiteral("DP");
        s.EntryMonth = 3;
        s.EntryYear = 2024;
    }

    // Boxes of a piece: day, label, piece date, payment entry and up to six places.
    static entry::PieceBoxes Boxes(const QList<entry::PlaceBoxes> &places,
                                   const char *payment = "4 Chèque", const char *day = "15",
                                   const char *pieceDate = "15/03/2024")
    {
        entry::PieceBoxes b;
        b.day = QString::fromLatin1(day);
        b.label = QStringLiteral("ACHAT");
        b.pieceDate = QString::fromLatin1(pieceDate);
        b.reference = QStringLiteral("F123");
        b.payment = QString::fromUtf8(payment);
        for (int i = 0; i < entry::PlaceCount; ++i)
            b.places[i] = i < places.size() ? places.at(i)
                                            : entry::PlaceBoxes{QString(), QStringLiteral("0.0"),
                                                                QStringLiteral("0.0")};
        return b;
    }

    static int Counter(const char *journal)
    {
        auto &exo = *app::St().RsExo;
        return int(exo.Int(QString::fromLatin1(journal)[0] == QLatin1Char('D')
                               ? QStringLiteral("pinumd")
                               : QStringLiteral("pinumr")));
    }

    // Writes lines of a piece of the working year straight into ecr, with their totals, as an
    // import would.
    static void AddStoredPiece(const char *journal, int pinum, const QList<Stored> &lines)
    {
        auto &ecr = *app::St().RsEcr;
        for (const Stored &l : lines) {
            testsupport::LineSpec line;
            line.numex = Year;
            line.jocod = QString::fromLatin1(journal);
            line.pinum = pinum;
            line.brnum = l.brnum;
            line.numcp = QString::fromLatin1(l.account);
            line.ecdat = QDate(2024, 3, 10);
            line.eclib = QString::fromLatin1(l.label);
            line.cents = l.cents;
            line.ecsdc = QString::fromLatin1(l.side);
            line.refpi = QStringLiteral("D %1").arg(pinum);
            line.mp = l.mp;
            line.datpi = QDate(2024, 3, 8);
            line.bval = l.validated;
            line.datval = QDate(2024, 3, 31);
            ecr.SetBookmark(testsupport::AddLine(ecr, line));
            app::PostEntryToBalance(line.numex, ecr, 1);
        }
    }

    // Puts RsEcr on line brnum of a piece of the working year.
    static void SeekLine(const char *journal, int pinum, int brnum)
    {
        auto &ecr = *app::St().RsEcr;
        ecr.SetIndex(QStringLiteral("ecr01"));
        ecr.Seek(QStringLiteral("="), {Year, QString::fromLatin1(journal), pinum, brnum});
        ASSERT_FALSE(ecr.NoMatch());
    }

    // The stored lines of a piece: "brnum account side cents" each.
    static QStringList PieceLines(const char *journal, int pinum)
    {
        QStringList out;
        auto &ecr = *app::St().RsEcr;
        ecr.SetIndex(QStringLiteral("ecr01"));
        ecr.Seek(QStringLiteral(">="), {Year, QString::fromLatin1(journal), pinum});
        for (; !ecr.NoMatch() && !ecr.Eof(); ecr.MoveNext()) {
            if (ecr.Int(QStringLiteral("numex")) != Year
                || ecr.Text(QStringLiteral("jocod")) != QLatin1String(journal)
                || ecr.Int(QStringLiteral("pinum")) != pinum)
                break;
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(ecr.Int(QStringLiteral("brnum")))
                       .arg(ecr.Text(QStringLiteral("numcp")), ecr.Text(QStringLiteral("ecsdc")))
                       .arg(ecr.Cents(QStringLiteral("ecmon")));
        }
        return out;
    }

    // Each stored line of a piece of the working year as the file holds it, by row id: every
    // column's stored type and value, to see a line left as it stood.
    static QStringList StoredRows(const char *journal, int pinum)
    {
        QStringList rows;
        app::St().DbDossier->Select(
            QStringLiteral("SELECT rowid, * FROM \"ecr\" WHERE numex = ? AND jocod = ? AND "
                           "pinum = ? ORDER BY rowid"),
            {qint64(Year), QString::fromLatin1(journal), qint64(pinum)},
            [&rows](const QVariantList &row) {
                QStringList values;
                for (const QVariant &v : row)
                    values << QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
                rows << values.join(QLatin1Char('|'));
            });
        return rows;
    }

    static Totals AccountTotals(const char *account, int numex = Year)
    {
        auto &sold = *app::St().RsSoldcpt;
        sold.SetIndex(QStringLiteral("soldcpt01"));
        sold.Seek(QStringLiteral("="), {numex, QString::fromLatin1(account)});
        if (sold.NoMatch())
            return {};
        return {sold.Cents(QStringLiteral("debit")), sold.Cents(QStringLiteral("credit"))};
    }

    // The books hold together: the totals of each account and year equal the sum of its lines,
    // the counters of the working year are the last piece numbers of their journals, and every
    // piece balances. Returns what is wrong, empty when nothing is.
    static QStringList BrokenInvariants()
    {
        QStringList wrong;
        auto &ecr = *app::St().RsEcr;
        QMap<QPair<qint64, QString>, Totals> fromLines;
        QMap<QString, qint64> lastNumber;
        QMap<QString, qint64> pieceBalance;
        ecr.SetIndex(QStringLiteral("ecr01"));
        if (ecr.RecordCount() > 0) {
            for (ecr.MoveFirst(); !ecr.Eof(); ecr.MoveNext()) {
                const qint64 numex = ecr.Int(QStringLiteral("numex"));
                const QString jocod = ecr.Text(QStringLiteral("jocod"));
                const qint64 pinum = ecr.Int(QStringLiteral("pinum"));
                const qint64 cents = ecr.Cents(QStringLiteral("ecmon"));
                const bool debit = ecr.Text(QStringLiteral("ecsdc")) == QLatin1String("D");
                Totals &t = fromLines[{numex, ecr.Text(QStringLiteral("numcp"))}];
                (debit ? t.debit : t.credit) += cents;
                if (numex == Year)
                    lastNumber[jocod] = std::max(lastNumber.value(jocod), pinum);
                pieceBalance[QStringLiteral("%1 %2 %3").arg(numex).arg(jocod).arg(pinum)] +=
                    debit ? cents : -cents;
            }
        }
        auto &sold = *app::St().RsSoldcpt;
        sold.SetIndex(QStringLiteral("soldcpt01"));
        QMap<QPair<qint64, QString>, Totals> stored;
        if (sold.RecordCount() > 0) {
            for (sold.MoveFirst(); !sold.Eof(); sold.MoveNext()) {
                const Totals t{sold.Cents(QStringLiteral("debit")),
                               sold.Cents(QStringLiteral("credit"))};
                if (t != Totals{})
                    stored[{sold.Int(QStringLiteral("numex")),
                            sold.Text(QStringLiteral("numcp"))}] = t;
            }
        }
        for (auto it = fromLines.begin(); it != fromLines.end();) {
            if (it.value() == Totals{})
                it = fromLines.erase(it);
            else
                ++it;
        }
        if (fromLines != stored)
            wrong << QStringLiteral("account totals differ from the lines");
        for (const char *journal : {"DP", "RC"}) {
            const qint64 counter = Counter(journal);
            if (lastNumber.value(QString::fromLatin1(journal)) != counter
                && lastNumber.contains(QString::fromLatin1(journal)))
                wrong << QStringLiteral("counter of %1 is %2, last piece %3")
                             .arg(QString::fromLatin1(journal))
                             .arg(counter)
                             .arg(lastNumber.value(QString::fromLatin1(journal)));
        }
        for (auto it = pieceBalance.cbegin(); it != pieceBalance.cend(); ++it) {
            if (it.value() != 0)
                wrong << QStringLiteral("piece %1 does not balance").arg(it.key());
        }
        return wrong;
    }
};

inline entry::PlaceBoxes Debit(const char *account, const char *amount)
{
    return {QString::fromLatin1(account), QString::fromLatin1(amount), entry::NoAmountText()};
}

inline entry::PlaceBoxes Credit(const char *account, const char *amount)
{
    return {QString::fromLatin1(account), entry::NoAmountText(), QString::fromLatin1(amount)};
}

}   // namespace piecetest
