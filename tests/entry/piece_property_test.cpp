// Any sequence of adds, changes, header rewrites, failed writes and deletions of pieces in both
// journals keeps the books whole: account totals equal the sum of the lines per year and account,
// the counters equal the last piece numbers, and every piece balances.
#include "app/money.h"
#include "app/totals.h"
#include "entry/piece_deletion.h"
#include "entry/piece_read.h"
#include "entry/piece_save.h"
#include "piece_fixture.h"

#include <random>

namespace {

// Adds to the piece fixture a builder of random balanced pieces and a way to validate a stored
// piece line by line.
class PieceProperty : public piecetest::PieceFixture {
protected:
    // A balanced piece of 2 to 6 lines on random places and accounts.
    static entry::PieceBoxes RandomPiece(std::mt19937 &rng)
    {
        static const char *const accounts[] = {"606100", "606300", "613200", "445660",
                                               "512100", "531000", "706100", "108100"};
        std::uniform_int_distribution<int> lineCount(1, 5), cents(1, 99999999), account(0, 7);
        entry::PieceBoxes b = Boxes({});
        std::vector<int> places{0, 1, 2, 3, 4, 5};
        // Shuffled so the lines land on any of the six places, in any order, a credit sometimes
        // before its debits.
        std::shuffle(places.begin(), places.end(), rng);
        // Through the modulo, draws of 1 to 5 give 2, 3, 4, 5 and 1 debits; one more place takes
        // the credit, so a piece uses 2 to 6 places.
        const int debits = lineCount(rng) % 5 + 1;
        const int used = std::min(6, debits + 1);
        qint64 total = 0;
        for (int k = 0; k < used; ++k) {
            entry::PlaceBoxes &p = b.places[places[k]];
            p.account = QString::fromLatin1(accounts[account(rng)]);
            if (k < used - 1) {
                // Dividing by six keeps the credit total at most 5 × 16666666 = 83333330 cents; a
                // draw under 6 gives a zero debit, which writes no line.
                const qint64 c = cents(rng) / 6;
                total += c;
                p.debit = app::AmountTextCents(c);
                p.credit = entry::NoAmountText();
            } else {
                p.debit = entry::NoAmountText();
                // The last used place credits the sum of the debits, so every piece built here
                // balances.
                p.credit = app::AmountTextCents(total);
            }
        }
        std::uniform_int_distribution<int> day(1, 31);
        b.day = QString::number(std::min(day(rng), 30));
        return b;
    }

    static void Validate(const char *journal, int pinum)
    {
        auto &ecr = *app::St().RsEcr;
        // The list is read whole first because each SeekLine moves RsEcr off the walk PieceLines
        // made; the line number is the first word of each entry.
        for (const QString &line : PieceLines(journal, pinum)) {
            SeekLine(journal, pinum, line.section(QLatin1Char(' '), 0, 0).toInt());
            ecr.Edit();
            ecr.SetField(QStringLiteral("bval"), true);
            ecr.Update();
        }
    }
};

TEST_F(PieceProperty, BooksStayWholeUnderRandomActs)
{
    auto &s = app::St();
    auto &exo = *s.RsExo;
    exo.Edit();
    exo.SetField(QStringLiteral("pinumd"), 0);
    exo.SetField(QStringLiteral("pinumr"), 0);
    exo.Update();
    // The seeds run one after another on the same dossier, so each later seed starts from the
    // pieces the earlier ones left.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> act(0, 9);
        for (int step = 0; step < 120; ++step) {
            s.JournalCode = QString::fromLatin1(rng() % 2 ? "DP" : "RC");
            const QByteArray code = s.JournalCode.toLatin1();
            const char *journal = code.constData();
            // last is one below the number the journal would hand out next; pick is drawn from 1
            // to last, or is 0 when last is 0.
            const int last = app::NextPieceNumber().value() - 1;
            const int pick = last > 0 ? int(rng() % last) + 1 : 0;
            // Of the ten acts, 0 to 3 add a piece, 4 and 5 change one, 6 is a failed write, 7
            // validates and 8 and 9 delete the last piece; an empty journal always gets a new
            // piece.
            const int what = act(rng);
            if (what <= 3 || last == 0) {
                entry::WritePiece(RandomPiece(rng), app::NextPieceNumber().value(), true);
            } else if (what <= 5) {
                if (pick == 0 || PieceLines(journal, pick).isEmpty())
                    continue;
                // A validated piece only takes a header rewrite, with a label made distinct by the
                // step; a draft is rewritten whole under its own number.
                if (entry::ReadPiece(pick).validated) {
                    entry::PieceBoxes header = RandomPiece(rng);
                    header.label = QStringLiteral("CHANGE %1").arg(step);
                    entry::WritePieceHeader(header, Boxes({}), pick);
                } else {
                    entry::WritePiece(RandomPiece(rng), pick, false);
                }
            } else if (what == 6) {
                entry::PieceBoxes bad = RandomPiece(rng);
                bad.reference = QString(11, QLatin1Char('R'));   // too long: the write fails
                EXPECT_THROW(entry::WritePiece(
                                 bad, pick > 0 && rng() % 2 ? pick : app::NextPieceNumber().value(),
                                 rng() % 2 == 0),
                             platform::db::DbError);
            } else if (what == 7) {
                if (pick > 0 && !PieceLines(journal, pick).isEmpty())
                    Validate(journal, pick);
            } else {
                // last is the journal's last number, so the outcome must be a deletion or, when
                // the piece holds validated lines, a refusal that leaves it validated.
                const entry::PieceDeletion outcome = entry::DeleteLastPiece(last);
                if (outcome == entry::PieceDeletion::Validated)
                    EXPECT_TRUE(entry::ReadPiece(last).validated);
                else
                    EXPECT_EQ(outcome, entry::PieceDeletion::Deleted);
            }
            const QStringList broken = BrokenInvariants();
            // The first step that breaks the books stops the test, reporting the step and every
            // broken rule.
            ASSERT_TRUE(broken.isEmpty())
                << "step " << step << ": " << broken.join(QLatin1Char('\n')).toStdString();
        }
    }
}

}   // namespace
