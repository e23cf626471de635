// The checks of a piece before it is written: one table of pieces, each with the answers given to
// the questions, the outcome and the messages shown in order.
#include "entry/piece_checks.h"
#include "entry/piece_questions.h"
#include "piece_fixture.h"

namespace {

using entry::PieceBoxes;
using piecetest::Credit;
using piecetest::Debit;
using platform::MsgAnswer;

// These are the expected texts of the questions and refusals, compared with what was shown after
// conversion through Msgs.
const char *const DateAfter = "Date pièce > Date écriture ! Continue ?";
const char *const DateYearBefore = "Date pièce <= Date écriture - 365 jours ! Continue ?";
const char *const DateInvalid = "Date pièce invalide : elle sera enregistrée vide ! Continue ?";
const char *const NoTreasury =
    "Pas de compte banque ni exploitant : le mode de règlement devrait être 9 - OD ! Continuer ?";
const char *const TreasuryOd =
    "Compte de trésorerie en jeu : le mode de règlement devrait être <> 9 - OD ! Continuer ?";
const char *const VatQuestion = "la TVA ne semble pas juste ! continue ?";
const char *const BadAccount = "N° Compte erroné !";

// One row of the table: the answers are taken in order by the questions asked, and month and year
// give the journal month the check runs in.
struct Case {
    const char *name;
    PieceBoxes boxes;
    QList<MsgAnswer> answers;
    bool accepted;
    QStringList messages;
    int month = 3;
    int year = 2024;
};

// The texts are read as UTF-8 so the accented literals equal the shown QStrings.
QStringList Msgs(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

class PieceChecks : public piecetest::PieceFixture {
protected:
    // The context takes the journal month and year from its arguments and the known accounts from
    // the chart in RsPlancpt.
    static entry::PieceContext Context(int month = 3, int year = 2024)
    {
        return entry::ChartContext(month, year, *app::St().RsPlancpt);
    }

    // Checks a piece and puts the verdict to the scripted user as the entry window does.
    static bool Accepted(PieceBoxes &boxes, int month = 3, int year = 2024)
    {
        return entry::PutToUser(entry::CheckPiece(boxes, Context(month, year))).accepted;
    }
    // Only the header checks run, so amounts are never looked at.
    static bool HeaderAccepted(const PieceBoxes &boxes)
    {
        return entry::PutToUser(entry::CheckPieceHeader(boxes, Context())).accepted;
    }
};

TEST_F(PieceChecks, RefusalsAndQuestionsInTheirOrder)
{
    // By default the piece is paid "4 Chèque" on day 15 with a piece date of 15/03/2024, which
    // matches the default journal month of March 2024.
    const auto piece = [](QList<entry::PlaceBoxes> places, const char *payment = "4 Chèque",
                          const char *day = "15", const char *date = "15/03/2024") {
        return Boxes(places, payment, day, date);
    };
    const QList<entry::PlaceBoxes> bank{Debit("606100", "100.00"), Credit("512100", "100.00")};
    // With both the day and the label missing, only the day's refusal is shown, so the day is
    // checked first.
    PieceBoxes noLabel = piece(bank, "4 Chèque", "");
    noLabel.label.clear();
    PieceBoxes blankLabel = piece(bank);
    blankLabel.label = QStringLiteral("   ");

    // Date cases: day 29 passes in February 2024 but not in 2023, and 31 fails in April. Against
    // an entry date of 31/03/2024, a piece dated 01/04/2023 is exactly 365 days earlier and
    // passes, while 31/03/2023 is 366 days earlier and asks. An empty piece date asks the 365-day
    // question, and 30/02/2024 asks whether to save it empty.
    const QList<Case> cases{
        {"day first, even without label", noLabel, {}, false, Msgs({"jour non saisi !"})},
        {"label", blankLabel, {}, false, Msgs({"Libellé écriture non saisi !"})},
        {"payment method", piece(bank, ""), {}, false, Msgs({"Mode de règlement non identifié !"})},
        {"29 February of a leap year",
         piece(bank, "4 Chèque", "29", "29/02/2024"),
         {},
         true,
         {},
         2,
         2024},
        {"29 February of 2023",
         piece(bank, "4 Chèque", "29", "28/02/2023"),
         {},
         false,
         Msgs({"jour incorrect !"}),
         2,
         2023},
        {"31 April",
         piece(bank, "4 Chèque", "31", "30/04/2024"),
         {},
         false,
         Msgs({"jour incorrect !"}),
         4,
         2024},
        {"day 0", piece(bank, "4 Chèque", "0"), {}, false, Msgs({"jour incorrect !"})},
        {"piece date after the entry date, No",
         piece(bank, "4 Chèque", "15", "16/03/2024"),
         {MsgAnswer::No},
         false,
         Msgs({DateAfter})},
        {"piece date after the entry date, Yes",
         piece(bank, "4 Chèque", "15", "16/03/2024"),
         {MsgAnswer::Yes},
         true,
         Msgs({DateAfter})},
        {"exactly 365 days before", piece(bank, "4 Chèque", "31", "01/04/2023"), {}, true, {}},
        {"366 days before, No",
         piece(bank, "4 Chèque", "31", "31/03/2023"),
         {MsgAnswer::No},
         false,
         Msgs({DateYearBefore})},
        {"empty piece date",
         piece(bank, "4 Chèque", "15", ""),
         {MsgAnswer::Yes},
         true,
         Msgs({DateYearBefore})},
        {"30 February, No",
         piece(bank, "4 Chèque", "15", "30/02/2024"),
         {MsgAnswer::No},
         false,
         Msgs({DateInvalid})},
        {"30 February, Yes",
         piece(bank, "4 Chèque", "15", "30/02/2024"),
         {MsgAnswer::Yes},
         true,
         Msgs({DateInvalid})},
        {"VAT within a third of the bank",
         piece({Debit("606100", "100.00"), Debit("445660", "20.00"), Credit("512100", "120.00")}),
         {},
         true,
         {}},
        {"VAT at a third of the bank's units, plus one",
         piece({Debit("606100", "79.00"), Debit("445660", "41.00"), Credit("512100", "120.00")}),
         {},
         true,
         {}},
        {"VAT a cent above it",
         piece({Debit("606100", "78.99"), Debit("445660", "41.01"), Credit("512100", "120.00")}),
         {MsgAnswer::Yes},
         true,
         Msgs({VatQuestion})},
        {"VAT above a third of the bank, on any places",
         piece({Credit("512100", "160.00"), Debit("445660", "60.00"), Debit("606100", "100.00")}),
         {MsgAnswer::No},
         false,
         Msgs({VatQuestion})},
        {"VAT test only, even with method 9",
         piece({Debit("606100", "100.00"), Debit("445660", "20.00"), Credit("512100", "120.00")},
               "9 sans Règl.- OD"),
         {},
         true,
         {}},
        {"treasury with method 9",
         piece({Credit("706100", "50.00"), Debit("512100", "50.00")}, "9 sans Règl.- OD"),
         {MsgAnswer::No},
         false,
         Msgs({TreasuryOd})},
        {"treasury with method 3",
         piece({Credit("706100", "50.00"), Debit("512100", "50.00")}, "3 Virement"),
         {},
         true,
         {}},
        {"no treasury and a payment",
         piece({Debit("606100", "80.00"), Credit("467000", "80.00")}),
         {MsgAnswer::Yes},
         true,
         Msgs({NoTreasury})},
        {"no treasury, method 9",
         piece({Debit("606100", "80.00"), Credit("467000", "80.00")}, "9 sans Règl.- OD"),
         {},
         true,
         {}},
        {"only unknown accounts",
         piece({Debit("699999", "10.00"), Credit("599999", "10.00")}),
         {},
         false,
         Msgs({BadAccount})},
        {"an amount on an unknown account beside known ones",
         piece({Debit("606100", "10.00"), Debit("699999", "5.00"), Credit("512100", "15.00")}),
         {},
         false,
         Msgs({BadAccount})},
        {"an amount with no account",
         piece({Debit("606100", "10.00"), Debit("", "5.00"), Credit("512100", "15.00")}),
         {},
         false,
         Msgs({BadAccount})},
        {"amounts on both sides of a place",
         piece({{"606100", "10.00", "10.00"}, Debit("606300", "5.00"), Credit("512100", "5.00")}),
         {},
         false,
         Msgs({BadAccount})},
        {"a negative amount",
         piece({Debit("606100", "5.00"), Credit("512100", "-5.00")}),
         {},
         false,
         Msgs({"Valeurs négatives interdites !"})},
    };
    // VAT cases: with 120.00 paid through the bank, a third is 40 units and one more gives 41. A
    // VAT line of 41.00 passes and 41.01 asks. Whenever a VAT account is in the piece, the
    // payment-method test is skipped. Each case clears the messages, queues its answers and checks
    // a copy of its boxes.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answers = c.answers;
        PieceBoxes boxes = c.boxes;
        EXPECT_EQ(Accepted(boxes, c.month, c.year), c.accepted);
        EXPECT_EQ(messages, c.messages);
    }
}

// A known account with no amount before the first place holding one loses its account; after
// it, it keeps it.
TEST_F(PieceChecks, EmptiesLeadingAccountsWithoutAmount)
{
    // 606400 comes before the first place with an amount, so its account is cleared; 606300 comes
    // after it and keeps its account.
    PieceBoxes boxes = Boxes({Debit("606400", "0.00"), Debit("606100", "10.00"),
                              Debit("606300", "0.00"), Credit("512100", "10.00")});
    EXPECT_TRUE(Accepted(boxes));
    EXPECT_EQ(boxes.places[0].account, QString());
    EXPECT_EQ(boxes.places[2].account, QStringLiteral("606300"));
}

// The verdict alone: the checks go on past a warning and stop at the first refusal, reading the
// journal month and the accounts from the context they are given, not from the shared state.
TEST_F(PieceChecks, VerdictHoldsTheWarningsUpToTheRefusal)
{
    // The shared state is set to a month that would refuse day 31. The "day of the given month"
    // case still passes, which shows the checks read the month from the context.
    app::St().EntryMonth = 4;   // no 31st, and 2023 knows no 29 February: never read
    app::St().EntryYear = 2023;
    const QStringList accounts{"606100", "445660", "512100", "706100"};
    // The look-up knows only these four accounts, so 606300 is refused even where the chart may
    // hold it.
    const entry::PieceContext context{
        3, 2024, [&accounts](const QString &account) { return accounts.contains(account); }};
    const char *const after = "16/03/2024";
    // warningsBeforeAccounts counts the warnings found before the account checks, or is -1 when a
    // refusal comes before them.
    struct VerdictCase {
        const char *name;
        PieceBoxes boxes;
        QStringList warnings;
        QString refusal;
        int warningsBeforeAccounts;
    };
    const QList<VerdictCase> cases{
        {"a date warning, then a refusal",
         Boxes({Debit("606100", "10.00"), Debit("699999", "5.00"), Credit("512100", "15.00")},
               "4 Chèque", "15", after),
         Msgs({DateAfter}), QString::fromUtf8(BadAccount), 1},
        {"a date warning, then the VAT and not the method",
         Boxes({Debit("606100", "100.00"), Debit("445660", "60.00"), Credit("512100", "160.00")},
               "9 sans Règl.- OD", "15", after),
         Msgs({DateAfter, VatQuestion}), QString(), 1},
        {"a date warning, then the method",
         Boxes({Debit("606100", "80.00"), Credit("706100", "80.00")}, "4 Chèque", "15", after),
         Msgs({DateAfter, NoTreasury}), QString(), 1},
        {"a chart account the look-up does not give",
         Boxes({Debit("606300", "10.00"), Credit("512100", "10.00")}),
         {},
         QString::fromUtf8(BadAccount),
         0},
        {"the day of the given month",
         Boxes({Debit("606100", "10.00"), Credit("512100", "10.00")}, "4 Chèque", "31",
               "31/03/2024"),
         {},
         {},
         0},
        {"a refusal before the accounts",
         Boxes({}, ""),
         {},
         QString::fromUtf8("Mode de règlement non identifié !"),
         -1},
    };
    for (const VerdictCase &c : cases) {
        SCOPED_TRACE(c.name);
        PieceBoxes boxes = c.boxes;
        const entry::PieceVerdict verdict = entry::CheckPiece(boxes, context);
        EXPECT_EQ(verdict.warnings, c.warnings);
        EXPECT_EQ(verdict.refusal, c.refusal);
        EXPECT_EQ(verdict.warningsBeforeAccounts, c.warningsBeforeAccounts);
        // A verdict passes only when it holds neither a warning nor a refusal.
        EXPECT_EQ(verdict.passes(), c.warnings.isEmpty() && c.refusal.isEmpty());
    }
    // Building a verdict shows nothing; only PutToUser shows messages.
    EXPECT_TRUE(messages.isEmpty());
}

// The warnings are asked in order until a No; the refusal is shown only once they are accepted;
// the emptied account boxes count once the warnings before the accounts are accepted.
TEST_F(PieceChecks, VerdictPutToTheUser)
{
    using entry::PieceVerdict;
    const QString first = QStringLiteral("Première ?");
    const QString second = QStringLiteral("Seconde ?");
    const QString no = QStringLiteral("Refus !");
    struct AnswerCase {
        const char *name;
        PieceVerdict verdict;
        QList<MsgAnswer> answers;
        bool accepted;
        bool accountsReached;
        QStringList shown;
    };
    // With warningsBeforeAccounts at 1, a No on the first warning leaves the accounts unreached,
    // while Yes then No reaches them. A -1 verdict never reaches them, and a refusal is shown only
    // after every warning is accepted.
    const QList<AnswerCase> cases{
        {"nothing to ask", {{}, {}, 0}, {}, true, true, {}},
        {"all accepted",
         {{first, second}, {}, 1},
         {MsgAnswer::Yes, MsgAnswer::Yes},
         true,
         true,
         {first, second}},
        {"a No stops the questions",
         {{first, second}, no, 1},
         {MsgAnswer::No},
         false,
         false,
         {first}},
        {"a No after the accounts",
         {{first, second}, {}, 1},
         {MsgAnswer::Yes, MsgAnswer::No},
         false,
         true,
         {first, second}},
        {"the refusal after the warnings",
         {{first}, no, 0},
         {MsgAnswer::Yes},
         false,
         true,
         {first, no}},
        {"a refusal before the accounts", {{}, no, -1}, {}, false, false, {no}},
    };
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answers = c.answers;
        const entry::PieceAnswer answer = entry::PutToUser(c.verdict);
        EXPECT_EQ(answer.accepted, c.accepted);
        EXPECT_EQ(answer.accountsReached, c.accountsReached);
        EXPECT_EQ(messages, c.shown);
    }
}

TEST_F(PieceChecks, HeaderOfAValidatedPiece)
{
    // A -10.00 credit would be refused in a full check, yet the header passes with no message.
    PieceBoxes boxes = Boxes({Debit("606100", "10.00"), Credit("512100", "-10.00")});
    EXPECT_TRUE(HeaderAccepted(boxes));   // amounts are locked: not read
    EXPECT_TRUE(messages.isEmpty());
    boxes.payment = QString::fromUtf8("9 sans Règl.- OD");
    // Method 9 with bank account 512 asks the treasury question, and No refuses the header.
    answers = {MsgAnswer::No};
    EXPECT_FALSE(HeaderAccepted(boxes));
    EXPECT_EQ(messages, Msgs({TreasuryOd}));
    // A cleared label is refused; no answer is needed because a refusal asks nothing.
    boxes.label.clear();
    messages.clear();
    EXPECT_FALSE(HeaderAccepted(boxes));
    EXPECT_EQ(messages, Msgs({"Libellé écriture non saisi !"}));

    // The piece date against the entry day, as for a new piece; No refuses.
    const struct {
        const char *pieceDate;
        QList<MsgAnswer> answers;
        bool accepted;
        QStringList shown;
    } dates[] = {
        {"16/03/2024", {MsgAnswer::No}, false, Msgs({DateAfter})},
        {"16/03/2024", {MsgAnswer::Yes}, true, Msgs({DateAfter})},
        {"14/03/2023", {MsgAnswer::No}, false, Msgs({DateYearBefore})},
        {"30/02/2024", {MsgAnswer::Yes}, true, Msgs({DateInvalid})},
        {"15/03/2024", {}, true, {}},
    };
    // Each date is set on fresh boxes, so only the piece date differs from the default piece that
    // passes with no message.
    for (const auto &c : dates) {
        SCOPED_TRACE(c.pieceDate);
        PieceBoxes dated = Boxes({Debit("606100", "10.00"), Credit("512100", "10.00")});
        dated.pieceDate = QString::fromLatin1(c.pieceDate);
        messages.clear();
        answers = c.answers;
        EXPECT_EQ(HeaderAccepted(dated), c.accepted);
        EXPECT_EQ(messages, c.shown);
    }
}

}   // namespace
