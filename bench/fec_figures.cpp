// The FEC file of the big year against the sqlite3 shell's export of the same columns.
#include "bench/fec_figures.h"

#include "bench/measure.h"
#include "bench/session.h"
#include "app/state.h"
#include "exchange/fec_file.h"
#include "platform/system/paths.h"

#include <QFile>
#include <stdexcept>

namespace bench {

namespace {

// Each side runs this many times, in turn with the other.
constexpr int Runs = 5;

// The lines of a text file (its line ends).
qint64 LineCount(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : -1;
}

} // namespace

QList<Figure> FecFigures(BigYearSession &session)
{
    const int numex = session.Year().numex;
    // The program holds its dossier exclusively: the shell reads a copy of the same file.
    session.Close();
    const QString shellDossier = session.Folder() + QStringLiteral("/shell-dossier.mdb");
    QFile::remove(shellDossier);
    if (!QFile::copy(session.DossierFile(), shellDossier))
        throw std::runtime_error("cannot copy the dossier for the shell");
    if (!session.Open())
        throw std::runtime_error("cannot open the dossier");

    // Every column the program reads of each line (pinum for the proposed piece reference), the
    // account's label from the chart, in the program's order (index ecr06: the year, then the
    // order of entry).
    const QString shellFile = session.Folder() + QStringLiteral("/shell-export.txt");
    const QString script =
        QStringLiteral(".mode list\n.separator |\n.once %1\n"
                       "SELECT e.numex, e.jocod, e.pinum, e.opdat, e.numcp, p.pclib, e.refpi, "
                       "e.datpi, e.eclib, e.ecmon, e.ecsdc, e.datval, e.ecdat, e.mp FROM ecr e "
                       "LEFT JOIN plancpt p ON p.numcp = e.numcp AND p.pcniv = '9' "
                       "WHERE e.numex = %2 ORDER BY e.numex, e.tavrid;")
            .arg(shellFile)
            .arg(numex);
    QString error;
    std::vector<double> statements;   // the shell's statement alone, run by run
    exchange::FecOutcome outcome = exchange::FecOutcome::Failed;
    const Interleaved times = InterleavedMs(
        Runs,
        [&] {
            outcome = exchange::GenerateFec(numex, QStringLiteral("BENCHFEC.txt"),
                                            QStringLiteral("BENCHFEC-notice.txt"), false,
                                            &error);
        },
        [&] {
            double statement = 0;
            const double ms = ShellMs(shellDossier, script, &statement);
            statements.push_back(statement);
            return ms;
        });
    const QString fecFile = platform::NativePath(app::St().BaseFolder + "BENCHFEC.txt");
    session.Close();

    QString note;
    if (outcome != exchange::FecOutcome::Written) {
        note = QStringLiteral("NOT WRITTEN ") + error;
    } else {
        const qint64 fecLines = LineCount(fecFile) - 1;   // after the header
        const qint64 shellLines = LineCount(shellFile);
        const double statement = Median(statements);
        note = QStringLiteral("median of %1 in turn; best %2 / %3 ms; the shell's statement "
                              "alone %4 ms, ratio %5")
                   .arg(Runs)
                   .arg(times.bestMs, 0, 'f', 1)
                   .arg(times.referenceBestMs, 0, 'f', 1)
                   .arg(statement, 0, 'f', 1)
                   .arg(statement > 0 ? times.medianMs / statement : -1, 0, 'f', 3);
        if (shellLines != fecLines)
            note += QStringLiteral("; LINES DIFFER: %1 written, %2 by the shell")
                        .arg(fecLines)
                        .arg(shellLines);
    }
    return {Compared(QStringLiteral("FEC file and notice of the year"), times.medianMs,
                     QStringLiteral("sqlite3 shell export, same columns"),
                     times.referenceMedianMs, 2, note)};
}

} // namespace bench
