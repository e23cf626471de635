// The acts on pieces tried with the disk refusing each of their writes in turn: each leaves the
// file as it was before or as it is after, never in between, tells a refusal with its cause, and
// the window shows what the file holds.
#include "entry_fixture.h"

#include "app/database_open.h"
#include "entry/month_list_window.h"
#include "entry/piece_write.h"
#include "entry/register_windows.h"
#include "entry/validation_rules.h"
#include "entry/validation_window.h"
#include "entry/voucher_entry_window.h"
#include "support/act_faults.h"
#include "support/suite_run.h"
#include "support/ui_driver.h"

#include <QTest>
#include <memory>

namespace {

using entry::Fsais;
using entry::Secr;
using entrytest::Piece;

// What the user types on one line of the voucher entry.
struct Typed {
    QString account;
    QString debit;   // empty: the amount goes to the credit side
    QString credit;
};

class EntryActs : public entrytest::EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        entry::RegisterWindows();
        EnterMonth(QStringLiteral("DP"), 3);
    }

    // The act's frame: the dossier closed and opened again on year 1, the given journal month.
    testsupport::Act Frame(const QString &name, const QString &journal = QStringLiteral("DP"))
    {
        testsupport::Act act = testsupport::ActOn(
            name, Base(), Base(QStringLiteral("D1/tavcptdb.mdb")), messages);
        act.close = [this] {
            window.reset();
            form.reset();
            app::CloseDossierDatabase();
        };
        act.open = [journal] {
            ASSERT_TRUE(app::OpenDossierDatabase());
            app::St().CurrentFiscalYear = 1;
            SelectYear(1);
            EnterMonth(journal, 3);
        };
        return act;
    }

    // The month list on screen, built.
    Fsais &OpenMonthList()
    {
        window = std::make_unique<Fsais>();
        window->Show(platform::Form::Modeless);
        testsupport::WaitUntil([this] { return window->GridReady; });
        return *window;
    }

    // The month list shows what a fresh build from the file shows.
    void MonthListAgrees()
    {
        ASSERT_TRUE(window);
        entry::MonthQuery q;
        q.fiscalYear = 1;
        q.journal = QStringLiteral("DP");
        q.month = 3;
        q.year = 2024;
        EXPECT_EQ(GridPicture(*window->Mg), Fresh(q).first);
    }

    // The voucher entry on screen, ready for keys: a new piece, or the piece `pinum` of the
    // journal month's journal.
    Secr &OpenVoucherEntry(int pinum = 0)
    {
        app::St().AddMode = pinum == 0;
        app::St().DialogResult = false;
        if (pinum != 0) {
            const QList<qint64> rows = entry::PieceLineRows(pinum);
            EXPECT_FALSE(rows.isEmpty());
            if (!rows.isEmpty())
                Ecr().SetBookmark(rows.first());
        }
        auto *w = new Secr;
        form.reset(w);
        w->Show(platform::Form::Modeless);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->WindowReady; }));
        return *w;
    }

    // Types a line's amount on its side; the account too when given.
    static void TypeLine(Secr &w, int i, const Typed &line)
    {
        if (!line.account.isEmpty())
            testsupport::TypeOn(w.Text1[i], line.account);
        if (!line.debit.isEmpty()) {
            testsupport::TypeOn(w.Text2[i], line.debit);
        } else {
            QTest::keyClick(w.Text2[i], Qt::Key_Return);   // drops the debit side
            testsupport::TypeOn(w.Text3[i], line.credit);
        }
    }

    // The piece's lines as the file holds them: "brnum account side cents".
    static QStringList StoredLines(int pinum)
    {
        QStringList lines;
        for (qint64 row : entry::PieceLineRows(pinum)) {
            Ecr().SetBookmark(row);
            lines << QStringLiteral("%1 %2 %3 %4")
                         .arg(QString::number(Ecr().Int(QStringLiteral("brnum"))),
                              Ecr().Text(QStringLiteral("numcp")).trimmed(),
                              Ecr().Text(QStringLiteral("ecsdc")),
                              QString::number(Ecr().Cents(QStringLiteral("ecmon"))));
        }
        return lines;
    }

    // The voucher entry left on screen with the piece as typed when the file does not hold it,
    // gone with DialogResult True when it does.
    void VoucherEntryAgrees(bool fileHoldsIt, const QStringList &typedDebits)
    {
        auto *w = static_cast<Secr *>(form.get());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->isVisible(), !fileHoldsIt);
        EXPECT_EQ(app::St().DialogResult, fileHoldsIt);
        if (fileHoldsIt)
            return;
        QStringList shown;
        for (int i = 0; i < typedDebits.size(); ++i)
            shown << w->Text2[i]->Text();
        EXPECT_EQ(shown, typedDebits);
    }

    // The validation window on screen, confirmed at the date it proposes.
    void Validate(std::unique_ptr<entry::ValidationWindow> w)
    {
        app::St().DialogResult = false;
        w->Show(platform::Form::Modeless);
        answers << platform::MsgAnswer::Yes;
        testsupport::Press(w->Command2);
        form = std::move(w);
    }

    // The pieces the acts start from and the acts: three expense pieces in March, the last of
    // five lines, and a validated receipt of three lines. Each act but the validations is
    // followed by another of its kind in the same opening.
    QList<testsupport::Act> PiecesAndActs()
    {
        AddPiece(Simple(QStringLiteral("DP"), 1, 3, 5, 1000));
        AddPiece(Simple(QStringLiteral("DP"), 2, 3, 6, 2500));
        const std::vector<entrytest::Line> five{{QStringLiteral("606"), 'D', 223590},
                                                {QStringLiteral("625"), 'D', 1000},
                                                {QStringLiteral("625"), 'D', 410},
                                                {QStringLiteral("512"), 'C', 200000},
                                                {QStringLiteral("512"), 'C', 25000}};
        AddPiece(Piece{QStringLiteral("DP"), 3, 3, 7, five});
        AddPiece(Piece{QStringLiteral("RC"),
                       1,
                       3,
                       9,
                       {{QStringLiteral("512"), 'D', 50000},
                        {QStringLiteral("706"), 'C', 30000},
                        {QStringLiteral("706"), 'C', 20000}},
                       true});

        testsupport::Act deletion = Frame(QStringLiteral("deleting the last piece"));
        deletion.refusals = testsupport::RefusalWith(QStringLiteral("Suppression impossible"),
                                                     QStringLiteral(" !"));
        deletion.run = [this] {
            Fsais &w = OpenMonthList();
            w.Mg->SetRow(w.Mg->Rows() - 3);
            answers << platform::MsgAnswer::Yes;
            testsupport::Press(w.Command4);
        };
        deletion.screenAgrees = [this] { MonthListAgrees(); };
        // The piece before it, now the last.
        deletion.next = [this] {
            window->Mg->SetRow(window->Mg->Rows() - 3);
            answers << platform::MsgAnswer::Yes;
            testsupport::Press(window->Command4);
            MonthListAgrees();
        };

        // A new piece of five lines, as the example.
        const QList<Typed> newLines{{QStringLiteral("606"), QStringLiteral("2235.90"), QString()},
                                    {QStringLiteral("625"), QStringLiteral("10.00"), QString()},
                                    {QStringLiteral("625"), QStringLiteral("4.10"), QString()},
                                    {QStringLiteral("512"), QString(), QStringLiteral("2000.00")},
                                    {QStringLiteral("512"), QString(), QStringLiteral("250.00")}};
        const auto typeNewPiece = [this, newLines](const QString &day) {
            Secr &w = OpenVoucherEntry();
            testsupport::TypeOn(w.Text6, day);
            QTest::keyClick(w.Text6, Qt::Key_Return);
            testsupport::TypeOn(w.Text4, QStringLiteral("achats divers"));
            w.Combo1->SetListIndex(3);
            for (int i = 0; i < newLines.size(); ++i)
                TypeLine(w, i, newLines[i]);
            w.Command5->click();
        };
        testsupport::Act newPiece = Frame(QStringLiteral("saving a new piece"));
        newPiece.refusals = testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"),
                                                     QStringLiteral(" !"));
        newPiece.run = [typeNewPiece] { typeNewPiece(QStringLiteral("20")); };
        newPiece.next = [this, typeNewPiece] {
            typeNewPiece(QStringLiteral("21"));
            EXPECT_FALSE(StoredLines(5).isEmpty());
        };
        newPiece.screenAgrees = [this] {
            VoucherEntryAgrees(!StoredLines(4).isEmpty(),
                               {QStringLiteral("2235.90"), QStringLiteral("10.00"),
                                QStringLiteral("4.10"), entry::NoAmountText(),
                                entry::NoAmountText()});
        };

        // The five-line draft rewritten: two amounts changed, the others kept.
        const auto changeDraft = [this](const QString &debit, const QString &credit) {
            Secr &w = OpenVoucherEntry(3);
            testsupport::TypeOn(w.Text2[0], debit);
            testsupport::TypeOn(w.Text3[3], credit);
            w.Command5->click();
        };
        testsupport::Act changed = Frame(QStringLiteral("saving a changed draft piece"));
        changed.refusals = newPiece.refusals;
        changed.run = [changeDraft] {
            changeDraft(QStringLiteral("2335.90"), QStringLiteral("2100.00"));
        };
        changed.next = [this, changeDraft] {
            changeDraft(QStringLiteral("2435.90"), QStringLiteral("2200.00"));
            EXPECT_TRUE(StoredLines(3).contains(QStringLiteral("1 606 D 243590")));
        };
        changed.screenAgrees = [this] {
            VoucherEntryAgrees(StoredLines(3).contains(QStringLiteral("1 606 D 233590")),
                               {QStringLiteral("2335.90"), QStringLiteral("10.00"),
                                QStringLiteral("4.10"), entry::NoAmountText(),
                                entry::NoAmountText()});
        };

        // The validated receipt: only its label changes, on each of its three lines.
        testsupport::Act header = Frame(QStringLiteral("rewriting a validated piece's header"),
                                        QStringLiteral("RC"));
        header.refusals = testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"),
                                                   QStringLiteral(" !"));
        const auto addToLabel = [this](const QString &words) {
            Secr &w = OpenVoucherEntry(1);
            testsupport::TypeOn(w.Text4, words);
            w.Command5->click();
        };
        header.run = [addToLabel] { addToLabel(QStringLiteral(" revu")); };
        header.next = [addToLabel] { addToLabel(QStringLiteral(" bis")); };
        header.screenAgrees = [this] {
            const QList<qint64> rows = entry::PieceLineRows(1);
            ASSERT_FALSE(rows.isEmpty());
            Ecr().SetBookmark(rows.first());
            const bool written =
                Ecr().Text(QStringLiteral("eclib")).endsWith(QStringLiteral("REVU"));
            auto *w = static_cast<Secr *>(form.get());
            EXPECT_EQ(w->isVisible(), !written);
            EXPECT_TRUE(w->Text4->Text().endsWith(QStringLiteral("REVU")));
        };

        // The validation windows: stays open while the file holds drafts it was to validate.
        const auto validationAgrees = [this](int month) {
            const bool drafts = entry::MonthHasDrafts(QStringLiteral("DP"), {month, 2024});
            ASSERT_TRUE(form);
            EXPECT_EQ(form->isVisible(), drafts);
            EXPECT_EQ(app::St().DialogResult, !drafts);
        };
        const QStringList validationRefused = testsupport::RefusalWith(
            QStringLiteral("Arrêté impossible : aucune écriture n'a été validée"),
            QStringLiteral(" !"));
        testsupport::Act allMonths = Frame(QStringLiteral("validating the drafts of all months"));
        allMonths.refusals = validationRefused;
        allMonths.run = [this] { Validate(std::make_unique<entry::Farreteg>()); };
        allMonths.screenAgrees = [validationAgrees] { validationAgrees(3); };
        testsupport::Act oneMonth = Frame(QStringLiteral("validating the drafts of one month"));
        oneMonth.refusals = validationRefused;
        oneMonth.run = [this] { Validate(std::make_unique<entry::Farrete>()); };
        oneMonth.screenAgrees = [validationAgrees] { validationAgrees(3); };

        return {deletion, newPiece, changed, header, allMonths, oneMonth};
    }

    // Two validated receipts that lost their last line, and their completion in their window:
    // RC 2, which the six places show, its credit set; RC 3, its lines numbered 1 and 7, a line
    // added to them. Their books do not balance before the acts, so only the files' states are
    // judged. Once kept a piece balances and is locked: no other act of its kind follows.
    QList<testsupport::Act> CompletionActs()
    {
        AddPiece(Piece{QStringLiteral("RC"),
                       2,
                       3,
                       10,
                       {{QStringLiteral("512"), 'D', 50000}, {QStringLiteral("706"), 'C', 30000}},
                       true});
        AddPiece(
            Piece{QStringLiteral("RC"),
                  3,
                  3,
                  11,
                  {{QStringLiteral("512"), 'D', 50000}, {QStringLiteral("706"), 'C', 30000, 7}},
                  true});
        const auto completion = [this](const QString &name, int pinum, int place,
                                       const QString &account, const QString &keptLine) {
            testsupport::Act mend = Frame(name, QStringLiteral("RC"));
            mend.dossierFile.clear();
            mend.refusals = testsupport::RefusalWith(QStringLiteral("Enregistrement impossible"),
                                                     QStringLiteral(" !"));
            mend.run = [this, pinum, place, account] {
                Secr &w = OpenVoucherEntry(pinum);
                if (!account.isEmpty())
                    TypeLine(w, place, {account, QString(), QStringLiteral("200.00")});
                else
                    testsupport::TypeOn(w.Text3[place], QStringLiteral("500.00"));
                w.Command5->click();
            };
            mend.screenAgrees = [this, pinum, place, account, keptLine] {
                const bool kept = StoredLines(pinum).contains(keptLine);
                auto *w = static_cast<Secr *>(form.get());
                ASSERT_TRUE(w);
                EXPECT_EQ(w->isVisible(), !kept);
                EXPECT_EQ(app::St().DialogResult, kept);
                if (!kept) {
                    EXPECT_EQ(w->Text3[place]->Text(), account.isEmpty()
                                                           ? QStringLiteral("500.00")
                                                           : QStringLiteral("200.00"));
                }
            };
            return mend;
        };
        return {completion(QStringLiteral("completing a validated piece"), 2, 1, QString(),
                           QStringLiteral("2 706 C 50000")),
                completion(QStringLiteral("adding a line to a validated piece"), 3, 0,
                           QStringLiteral("706"), QStringLiteral("8 706 C 20000"))};
    }

    // The room left on the small disk, in KiB, for each trial.
    static QList<int> ShortDiskLevels()
    {
        QList<int> levels;
        for (int kib = 12; kib <= 56; kib += 4)
            levels << kib;
        return levels;
    }

    std::unique_ptr<Fsais> window;
    std::unique_ptr<platform::Form> form;
};

TEST_F(EntryActs, EachActIsWholeOrNotAtAll)
{
    for (const testsupport::Act &act : PiecesAndActs())
        testsupport::ReportTried(act, testsupport::TryEveryPosition(act));
}

TEST_F(EntryActs, CompletingAValidatedPieceIsWholeOrNotAtAll)
{
    for (const testsupport::Act &act : CompletionActs())
        testsupport::ReportTried(act, testsupport::TryEveryPosition(act));
}

// The same acts on a real disk with a few kilobytes left, run by the suite's short-disk entry
// (scripts/short_disk_session.sh gives the program a small disk of its own).
TEST_F(EntryActs, OnANearlyFullDiskEachActIsWholeOrNotAtAll)
{
    if (qEnvironmentVariableIsEmpty("TAVRIN_SHORT_DISK"))
        SKIP_OR_FAIL("no small disk of the test's own (scripts/short_disk_session.sh)");
    for (const testsupport::Act &act : PiecesAndActs())
        testsupport::ReportTried(act, testsupport::TryOnAShortDisk(act, ShortDiskLevels()));
}

TEST_F(EntryActs, OnANearlyFullDiskCompletingAValidatedPieceIsWholeOrNotAtAll)
{
    if (qEnvironmentVariableIsEmpty("TAVRIN_SHORT_DISK"))
        SKIP_OR_FAIL("no small disk of the test's own (scripts/short_disk_session.sh)");
    for (const testsupport::Act &act : CompletionActs())
        testsupport::ReportTried(act, testsupport::TryOnAShortDisk(act, ShortDiskLevels()));
}

}   // namespace
