// Saving and rewriting six-line pieces on the big year.
#include "bench/piece_figures.h"

#include "app/money.h"
#include "app/state.h"
#include "app/totals.h"
#include "bench/big_year.h"
#include "bench/measure.h"
#include "entry/piece_checks.h"
#include "entry/piece_deletion.h"
#include "entry/piece_save.h"

#include <stdexcept>
#include <vector>

namespace bench {

namespace {

// Six lines of expenses, VAT and bank in December; k varies the amounts.
entry::PieceBoxes SixLines(int k, int calendarYear)
{
    // Builds one balanced piece of five debits and one bank credit. For k=0 the debits are 10.25,
    // 11.25, 12.25, 13.25 and 14.25, so the bank line is credited 61.25; each step of k adds 5.00
    // to that total, so CheckPiece sees debits equal to credits.
    entry::PieceBoxes b;
    b.day = QStringLiteral("15");
    b.label = QStringLiteral("FOURNITURES %1").arg(k);
    b.pieceDate = QStringLiteral("10/12/%1").arg(calendarYear);
    b.reference = QStringLiteral("F%1").arg(k);
    b.payment = QString::fromUtf8("4 Chèque");
    const char *const accounts[] = {"606100", "606300", "606400", "613200", "445660"};
    qint64 total = 0;
    for (int i = 0; i < 5; ++i) {
        b.places[i] = {QString::fromLatin1(accounts[i]), QStringLiteral("%1.25").arg(10 + i + k),
                       entry::NoAmountText()};
        // The cents are summed from the same numbers the debit texts show, so the bank amount
        // cannot drift from the lines above it.
        app::AddCents(total, (10 + i + k) * 100 + 25);
    }
    // The cents are padded to two digits with '0', so a total of 6105 cents would print "61.05"
    // rather than "61.5".
    b.places[5] = {QStringLiteral("512100"), entry::NoAmountText(),
                   QStringLiteral("%1.%2").arg(total / 100).arg(total % 100, 2, 10, QChar('0'))};
    return b;
}

}   // namespace

QList<Figure> PieceFigures(const BigYear &year)
{
    constexpr int Pieces = 20;
    // The journal, December and the year must match the pieces' date (10 December) and the context
    // built just below, or the check refuses the piece.
    app::AppState &s = app::St();
    s.JournalCode = QStringLiteral("DP");
    s.EntryMonth = 12;
    s.EntryYear = year.year;
    const entry::PieceContext context = entry::ChartContext(s.EntryMonth, s.EntryYear,
                                                            app::Rs(s.RsPlancpt));
    std::vector<double> save, rewrite;
    QList<int> numbers;
    for (int k = 0; k < Pieces; ++k) {
        // Each number is taken before the timer starts, so finding it is not measured; the same
        // number is reused for the rewrite.
        const int number = app::NextPieceNumber().value();
        entry::PieceBoxes boxes = SixLines(k, year.year);
        // The timed span covers both the check and the write, as the figures' note says.
        auto start = Clock::now();
        if (!entry::CheckPiece(boxes, context).passes())
            throw std::runtime_error("the benchmark's piece is refused");
        // The true flag marks the first write, timed as "save"; the same number written again with
        // false below is timed as the draft rewrite.
        entry::WritePiece(boxes, number, true);
        save.push_back(MsSince(start));
        numbers << number;

        // Using k+1 changes every amount, label and reference, so the rewrite replaces each line
        // rather than writing identical data.
        boxes = SixLines(k + 1, year.year);
        start = Clock::now();
        // Only the time of this check counts; its result is not tested on the rewrite.
        entry::CheckPiece(boxes, context);
        entry::WritePiece(boxes, number, false);
        rewrite.push_back(MsSince(start));
    }
    // Numbers are taken from the end, newest first, so each call removes the most recent remaining
    // piece; this cleanup is not timed.
    while (!numbers.isEmpty())
        entry::DeleteLastPiece(numbers.takeLast());
    const QString note = QStringLiteral("checks included, median of %1 pieces").arg(Pieces);
    return {Alone(QStringLiteral("save a new six-line piece"), Median(save), note),
            Alone(QStringLiteral("rewrite a six-line draft piece"), Median(rewrite), note)};
}

}   // namespace bench
