// Saving and deleting pieces on the generated big year (100,000 lines): a new six-line piece
// checked and written, the same piece rewritten as a draft, and the deletion of the journal's
// last piece, each in its own transaction with the totals and the counter.
// Usage: bench_pieces [lines] [repeats]   (QT_QPA_PLATFORM=offscreen on a machine with no display)
#include "app/database_open.h"
#include "app/state.h"
#include "app/totals.h"
#include "bench/big_year.h"
#include "entry/piece_checks.h"
#include "entry/piece_deletion.h"
#include "entry/piece_save.h"
#include "platform/db/recordset.h"
#include "platform/system/component.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds a balanced six-line piece: five lines on accounts 606100 to 445660 carry (10+i+k).25 in
// their first amount box, and a sixth on 512100 carries their sum in the other box. For k = 0 that
// is 10.25 through 14.25, so 6125 cents, written "61.25".
entry::PieceBoxes SixLines(int k)
{
    entry::PieceBoxes b;
    b.day = QStringLiteral("15");
    b.label = QStringLiteral("FOURNITURES %1").arg(k);
    b.pieceDate = QStringLiteral("10/12/2023");
    b.reference = QStringLiteral("F%1").arg(k);
    b.payment = QString::fromUtf8("4 Chèque");
    const char *const accounts[] = {"606100", "606300", "606400", "613200", "445660"};
    for (int i = 0; i < 5; ++i)
        b.places[i] = {QString::fromLatin1(accounts[i]), QStringLiteral("%1.25").arg(10 + i + k),
                       entry::NoAmountText()};
    qint64 total = 0;
    for (int i = 0; i < 5; ++i)
        total += (10 + i + k) * 100 + 25;
    // The cents are padded to two digits, so a total of 6105 reads "61.05" and not "61.5".
    b.places[5] = {QStringLiteral("512100"), entry::NoAmountText(),
                   QStringLiteral("%1.%2").arg(total / 100).arg(total % 100, 2, 10, QChar('0'))};
    return b;
}

// Takes the vector by value, so the sort leaves the caller's list as it is. It returns the upper
// middle for an even count and 0 for an empty list.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    // atoi gives 0 for text that is not a number; with 0 repeats the loops do nothing and every
    // median prints 0.
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 50;
    platform::useTestHooks();
    // Pins the date from hooks().today to 20 December 2023, inside the December entry month set
    // below.
    platform::hooks().today = [] { return QDate(2023, 12, 20); };

    QTemporaryDir root;
    // The temporary folder serves as the drive root, with the dossier folder created under it as
    // Tavrin-cpt/B1.
    platform::SetDriveRoot(root.path());
    auto &s = app::St();
    s.BaseFolder = QStringLiteral("c:\\Tavrin-cpt\\");
    s.DossierFolder = s.BaseFolder + QStringLiteral("B1\\");
    QDir().mkpath(root.filePath(QStringLiteral("Tavrin-cpt/B1")));
    bench::BigYear year;
    year.lines = lines;
    const auto made = bench::Clock::now();
    // WriteBigYearDossier throws if the file already exists. The fresh temporary folder guarantees
    // it does not.
    bench::WriteBigYearDossier(root.filePath(QStringLiteral("Tavrin-cpt/B1/tavcptdb.mdb")), year);
    std::printf("generated dossier: %d lines in %.0f ms\n", lines, bench::MsSince(made));
    if (!app::OpenDossierDatabase()) {
        std::fprintf(stderr, "cannot open the generated dossier\n");
        return 1;
    }
    s.GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    s.RsExo->SetIndex(QStringLiteral("exo01"));
    // Positions the fiscal-year recordset on the generated year's row through index exo01.
    s.RsExo->Seek(QStringLiteral("="), {year.numex});
    s.CurrentFiscalYear = year.numex;
    s.JournalCode = QStringLiteral("DP");
    s.EntryMonth = 12;
    s.EntryYear = year.year;

    std::vector<double> save, rewrite, remove;
    QList<int> numbers;
    for (int k = 0; k < repeats; ++k) {
        // The number is taken before the clock starts, so the counter read is not part of the save
        // time.
        const int number = app::NextPieceNumber();
        entry::PieceBoxes boxes = SixLines(k);
        auto t = bench::Clock::now();
        if (!entry::CheckPiece(boxes))
            return 1;
        // The last argument is true for a new piece and false below when the same number is
        // written again as a draft.
        entry::WritePiece(boxes, number, true);
        save.push_back(bench::MsSince(t));
        numbers << number;

        // Uses k+1 amounts so the rewritten piece differs from the saved one. The check's result
        // is not tested here.
        boxes = SixLines(k + 1);
        t = bench::Clock::now();
        entry::CheckPiece(boxes);
        entry::WritePiece(boxes, number, false);
        rewrite.push_back(bench::MsSince(t));
    }
    // Deletes in the reverse order of saving: takeLast always hands DeleteLastPiece the most
    // recent number. Any result other than Deleted ends the run with 1.
    for (int k = 0; k < repeats; ++k) {
        const auto t = bench::Clock::now();
        if (entry::DeleteLastPiece(numbers.takeLast()) != entry::PieceDeletion::Deleted)
            return 1;
        remove.push_back(bench::MsSince(t));
    }
    std::printf("new six-line piece, checked and saved: median %.2f ms (%d pieces)\n",
                Median(save), repeats);
    std::printf("six-line draft rewritten:               median %.2f ms\n", Median(rewrite));
    std::printf("last piece deleted:                     median %.2f ms\n", Median(remove));
    app::CloseDossierDatabase();
    s.GenLib.reset();
    return 0;
}
