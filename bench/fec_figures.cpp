// The FEC file of the big year against the sqlite3 shell's export of the same columns.
#include "bench/fec_figures.h"

#include "bench/measure.h"
#include "bench/session.h"
#include "exchange/fec_file.h"

#include <QFileInfo>
#include <stdexcept>

namespace bench {

QList<Figure> FecFigures(BigYearSession &session)
{
    const int numex = session.Year().numex;
    session.Close();
    const QString shellFile = session.Folder() + QStringLiteral("/shell-export.txt");
    const double shell = BestMs(3, [&] {
        ShellMs(session.DossierFile(),
                QStringLiteral(".mode list\n.separator |\n.once %1\n"
                               "SELECT e.jocod, e.opdat, e.numcp, p.pclib, e.refpi, e.datpi, "
                               "e.eclib, e.ecmon, e.ecsdc, e.datval, e.ecdat, e.mp FROM ecr e "
                               "LEFT JOIN plancpt p ON p.numcp = e.numcp AND p.pcniv = '9' "
                               "WHERE e.numex = %2 ORDER BY e.numex, e.tavrid;")
                    .arg(shellFile)
                    .arg(numex));
    });
    const bool shellRan = QFileInfo(shellFile).size() > 0;

    if (!session.Open())
        throw std::runtime_error("cannot open the dossier");
    QString error;
    exchange::FecOutcome outcome = exchange::FecOutcome::Failed;
    const double fec = BestMs(3, [&] {
        outcome = exchange::GenerateFec(numex, QStringLiteral("BENCHFEC.txt"),
                                        QStringLiteral("BENCHFEC-notice.txt"), false, &error);
    });
    session.Close();
    const QString note = outcome == exchange::FecOutcome::Written
                             ? QString()
                             : QStringLiteral("NOT WRITTEN ") + error;
    return {Compared(QStringLiteral("FEC file and notice of the year"), fec,
                     QStringLiteral("sqlite3 shell export, same columns"), shellRan ? shell : -1,
                     2, note)};
}

} // namespace bench
