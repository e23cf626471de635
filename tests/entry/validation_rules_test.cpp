// The validation of drafts without a window: the months that hold drafts, the date rules and
// the marking.
#include "entry_fixture.h"

#include "app/library.h"
#include "entry/validation_rules.h"
#include "support/failing_sync.h"

namespace {

using entry::DateRules;
using entry::JournalMonth;
using entry::ValidationMonth;
using entrytest::Piece;

class ValidationRules : public entrytest::EntryFixture {
protected:
    // Expense lines entered in this order: 10 March, 5 April, 20 March (validated), and a
    // receipt of 1 June in between, which the expense rules never look at.
    void EnterSample()
    {
        AddPiece(Simple(QStringLiteral("DP"), 1, 3, 10, 1000));
        AddPiece(Simple(QStringLiteral("DP"), 2, 4, 5, 2000));
        AddPiece(Simple(QStringLiteral("RC"), 1, 6, 1, 500));
        AddPiece(Simple(QStringLiteral("DP"), 3, 3, 20, 3000, true));
    }

    static ValidationMonth Dp(int month) { return {QStringLiteral("DP"), {month, 2024}}; }

    // bval, datval and opdat of each line of the piece.
    static QStringList Marks(const QString &journal, int pinum)
    {
        QStringList marks;
        auto &ecr = Ecr();
        ecr.SetIndex(QStringLiteral("ecr01"));
        ecr.Seek(QStringLiteral(">="), {1, journal, pinum});
        for (; !ecr.Eof() && ecr.Int(QStringLiteral("pinum")) == pinum
               && ecr.Text(QStringLiteral("jocod")) == journal;
             ecr.MoveNext()) {
            marks << QStringLiteral("%1 %2 %3")
                         .arg(ecr.Bool(QStringLiteral("bval")))
                         .arg(ecr.Date(QStringLiteral("datval")).toString(Qt::ISODate),
                              ecr.Date(QStringLiteral("opdat")).toString(Qt::ISODate));
        }
        return marks;
    }
};

TEST_F(ValidationRules, DateRulesInOrder)
{
    EnterSample();
    const QString rule3One = QStringLiteral("date saisie < date de début du mois !");
    const QString rule3All = QStringLiteral("date saisie < date de début d'un ou des mois  !");
    const QString rule4 = QStringLiteral("écritures plus récentes que date saisie");
    struct Case {
        const char *date;
        QList<ValidationMonth> months;
        DateRules rules;
        QString message;   // empty: accepted
        QDate limit = {};
    };
    const QList<Case> cases{
        // 1: never after today, and the message shows today.
        {"16/06/2024", {Dp(3)}, DateRules::OneMonth, QStringLiteral("date saisie > 15/06/2024 !")},
        {"16/06/2024", {}, DateRules::AllMonths, QStringLiteral("date saisie > 15/06/2024 !")},
        // 2: today is taken at once by the all-months window only.
        {"15/06/2024", {Dp(7)}, DateRules::AllMonths, QString()},
        {"15/06/2024", {Dp(7)}, DateRules::OneMonth, rule3One},
        // 3: the first day of the month passes, the day before does not; an empty box reads as
        // the year 100.
        {"29/02/2024", {Dp(3)}, DateRules::OneMonth, rule3One},
        {"29/02/2024", {Dp(4), Dp(3)}, DateRules::AllMonths, rule3All},
        {"", {Dp(3)}, DateRules::OneMonth, rule3One},
        {"31/02/2024", {Dp(3)}, DateRules::OneMonth, rule3One},
        // 4: a line later in the month, validated or not; no line can be later than the 31st.
        {"15/03/2024", {Dp(3)}, DateRules::OneMonth, rule4},
        {"01/04/2024", {Dp(4)}, DateRules::OneMonth, rule4},
        {"05/04/2024", {Dp(4)}, DateRules::OneMonth, QString()},
        // 5: March's last line was entered after the April line: not before 5 April.
        {"31/03/2024",
         {Dp(3)},
         DateRules::OneMonth,
         QStringLiteral("pas d'arrêté possible avant le 05/04/2024"),
         QDate(2024, 4, 5)},
        {"05/04/2024", {Dp(3)}, DateRules::OneMonth, QString()},
        // Every month considered is tested in turn, each against its own limit.
        {"31/03/2024", {Dp(4), Dp(3)}, DateRules::AllMonths, rule3All},
        {"30/04/2024", {Dp(4), Dp(3)}, DateRules::AllMonths, QString()},
        {"04/04/2024",
         {Dp(3), Dp(4)},
         DateRules::AllMonths,
         QStringLiteral("pas d'arrêté possible avant le 05/04/2024"),
         QDate(2024, 4, 5)},
        // The receipts journal has its own order: June's only line has no limit.
        {"01/06/2024", {{QStringLiteral("RC"), {6, 2024}}}, DateRules::OneMonth, QString()},
    };
    for (const Case &c : cases) {
        const QString date = QString::fromLatin1(c.date);
        const auto check = entry::CheckValidationDate(app::TextDate(date), today, c.months,
                                                      c.rules);
        SCOPED_TRACE(date.toStdString() + " " + std::to_string(c.months.size()));
        EXPECT_EQ(check.accepted, c.message.isEmpty());
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.limit, c.limit);
    }
}

TEST_F(ValidationRules, LastJournalTestedIsTheLastMonthReached)
{
    EnterSample();
    const QList<ValidationMonth> both{Dp(3), {QStringLiteral("RC"), {6, 2024}}};
    EXPECT_EQ(entry::CheckValidationDate(QDate(2024, 6, 10), today, both, DateRules::AllMonths)
                  .lastJournal,
              QStringLiteral("RC"));
    EXPECT_EQ(entry::CheckValidationDate(QDate(2024, 3, 15), today, both, DateRules::AllMonths)
                  .lastJournal,
              QStringLiteral("DP"));
    EXPECT_TRUE(entry::CheckValidationDate(today.addDays(1), today, both, DateRules::AllMonths)
                    .lastJournal.isEmpty());
}

TEST_F(ValidationRules, MarkingWritesOnlyDraftsOfTheMonthsAndNoTotal)
{
    AddPiece(Simple(QStringLiteral("DP"), 1, 2, 3, 1000));
    AddPiece(Simple(QStringLiteral("DP"), 2, 2, 9, 1500));
    AddPiece(Simple(QStringLiteral("DP"), 3, 3, 1, 700));
    AddPiece(Simple(QStringLiteral("RC"), 1, 2, 4, 900));
    AddPiece(Simple(QStringLiteral("DP"), 4, 2, 12, 800, true));
    // opdat of piece 1 after the validation date, of piece 2 before it.
    auto setOpdat = [](int pinum, const QDate &d) {
        auto &ecr = Ecr();
        ecr.SetIndex(QStringLiteral("ecr01"));
        for (int brnum : {1, 2}) {
            ecr.Seek(QStringLiteral("="), {1, QStringLiteral("DP"), pinum, brnum});
            ecr.Edit();
            ecr.SetField(QStringLiteral("opdat"), d);
            ecr.Update();
        }
    };
    setOpdat(1, QDate(2024, 3, 20));
    setOpdat(2, QDate(2024, 3, 5));
    const auto balances = Balances();
    const QStringList validatedBefore = Marks(QStringLiteral("DP"), 4);

    EXPECT_EQ(entry::ValidateMonths({Dp(2)}, QDate(2024, 3, 10)), 4);

    EXPECT_EQ(Marks(QStringLiteral("DP"), 1),
              QStringList(2, QStringLiteral("1 2024-03-10 2024-03-10")));
    EXPECT_EQ(Marks(QStringLiteral("DP"), 2),
              QStringList(2, QStringLiteral("1 2024-03-10 2024-03-05")));
    EXPECT_EQ(Marks(QStringLiteral("DP"), 3),
              QStringList(2, QStringLiteral("0 2024-03-03 2024-03-03")));
    EXPECT_EQ(Marks(QStringLiteral("RC"), 1),
              QStringList(2, QStringLiteral("0 2024-02-06 2024-02-06")));
    EXPECT_EQ(Marks(QStringLiteral("DP"), 4), validatedBefore);
    EXPECT_EQ(Balances(), balances);
    EXPECT_EQ(Exo().Int(QStringLiteral("pinumd")), 4);
    EXPECT_EQ(app::St().RsEcr->Index(), QStringLiteral("ecr01"));
    // Validating a month again finds nothing left to mark.
    EXPECT_EQ(entry::ValidateMonths({Dp(2)}, QDate(2024, 3, 11)), 0);
}

// A commit whose sync fails: the marking is reported as done exactly when the dossier kept it.
TEST_F(ValidationRules, AFailedCommitIsReportedAsWhatTheDossierKept)
{
    using testsupport::SyncFailure;
    for (const auto &[failure, kept] : {std::pair{SyncFailure::DatabaseFile, false},
                                        std::pair{SyncFailure::JournalAfterDatabase, true}}) {
        SCOPED_TRACE(int(failure));
        AddPiece(Simple(QStringLiteral("DP"), kept ? 2 : 1, 2, 3, 1000));
        const QStringList before = Marks(QStringLiteral("DP"), kept ? 2 : 1);
        bool reported = false;
        {
            testsupport::ScopedSyncFailure failing(failure);
            try {
                reported = entry::ValidateMonths({Dp(2)}, QDate(2024, 3, 10)) > 0;
            } catch (const platform::db::DbError &) {
            }
            EXPECT_TRUE(testsupport::SyncFailed());
        }
        EXPECT_EQ(reported, kept);
        const QStringList after = Marks(QStringLiteral("DP"), kept ? 2 : 1);
        if (kept) {
            ASSERT_EQ(after.size(), 2);
            for (const QString &mark : after)
                EXPECT_TRUE(mark.startsWith(QStringLiteral("1 2024-03-10"))) << mark.toStdString();
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

// The months listed are journal months, and validating what was listed leaves no draft: a line
// whose date lies outside its journal month (as the receipts import can write) is listed under
// the month it is marked by.
TEST_F(ValidationRules, ListedMonthsAreExactlyTheMonthsMarked)
{
    AddPiece(Simple(QStringLiteral("RC"), 1, 5, 2, 1000));
    AddPiece(Simple(QStringLiteral("RC"), 2, 3, 30, 1000));
    AddPiece(Simple(QStringLiteral("RC"), 3, 4, 1, 1000, true));
    auto &ecr = Ecr();
    ecr.SetIndex(QStringLiteral("ecr01"));
    for (int brnum : {1, 2}) {
        ecr.Seek(QStringLiteral("="), {1, QStringLiteral("RC"), 2, brnum});
        ecr.Edit();
        ecr.SetField(QStringLiteral("jomois"), 2);   // dated 30 March, journal month February
        ecr.Update();
    }
    const QList<JournalMonth> months = entry::DraftMonths(QStringLiteral("RC"));
    EXPECT_EQ(months, (QList<JournalMonth>{{2, 2024}, {5, 2024}}));
    EXPECT_TRUE(entry::DraftMonths(QStringLiteral("DP")).isEmpty());
    EXPECT_TRUE(entry::MonthHasDrafts(QStringLiteral("RC"), {2, 2024}));
    EXPECT_FALSE(entry::MonthHasDrafts(QStringLiteral("RC"), {3, 2024}));
    EXPECT_FALSE(entry::MonthHasDrafts(QStringLiteral("DP"), {5, 2024}));

    QList<ValidationMonth> all;
    for (const JournalMonth &m : months)
        all.append({QStringLiteral("RC"), m});
    EXPECT_EQ(entry::ValidateMonths(all, today), 4);
    EXPECT_TRUE(entry::DraftMonths(QStringLiteral("RC")).isEmpty());
}

TEST_F(ValidationRules, EntryTexts)
{
    EXPECT_EQ(entry::DraftMonthEntryText({3, 2013}), QStringLiteral(" 3 2013"));
    EXPECT_EQ(entry::DraftMonthEntryText({12, 2013}), QStringLiteral(" 12 2013"));
    EXPECT_EQ(entry::OneMonthTitle(QStringLiteral("DP"), {3, 2013}),
              QStringLiteral("Dépenses : 3 / 2013"));
    EXPECT_EQ(entry::OneMonthTitle(QStringLiteral("RC"), {11, 2013}),
              QStringLiteral("Recettes : 11 / 2013"));
}

}   // namespace
