// The FEC file of the big year against plain SQLite writing the same lines, with the program's
// own formatting, to a file in the same process; and, as before, the sqlite3 shell's export.
#include "bench/fec_figures.h"

#include "app/state.h"
#include "bench/measure.h"
#include "bench/session.h"
#include "entry/piece_rules.h"
#include "exchange/fec_file.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <charconv>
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

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The columns the file is made of, for one year, in the order of the program's index ecr06 (the
// year, then the order of entry), with the account's label from the chart.
const char *const FecSelect =
    "SELECT e.jocod, e.pinum, e.opdat, e.numcp, p.pclib, e.refpi, e.datpi, e.eclib, e.ecmon, "
    "e.ecsdc, e.datval, e.ecdat, e.mp FROM ecr e "
    "LEFT JOIN plancpt p ON p.numcp = trim(e.numcp) AND p.pcniv = '9' "
    "WHERE e.numex = ?1 ORDER BY e.numex, e.tavrid";

// Plain SQLite reading the year's lines and writing them as the file holds them (same fields,
// same formatting, blocks of 64 KB) to `path`: the time in milliseconds.
double PlainFec(const PlainDb &db, int numex, const QString &path)
{
    const auto start = Clock::now();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    out.write(platform::ToAnsi(exchange::FecHeader() + QStringLiteral("\r\n")));
    sqlite3_stmt *s = db.Prepare(QLatin1String(FecSelect));
    sqlite3_bind_int(s, 1, numex);
    const auto text = [s](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, column)),
                                 sqlite3_column_bytes(s, column));
    };
    // A year holds few distinct dates: each stored text is made a field once.
    QHash<QByteArray, QByteArray> dates;
    const auto date = [&](int column) -> const QByteArray & {
        const QByteArray stored(reinterpret_cast<const char *>(sqlite3_column_text(s, column)),
                                sqlite3_column_bytes(s, column));
        auto it = dates.constFind(stored);
        if (it == dates.constEnd())
            it = dates.insert(stored, exchange::FecDateText(QDate::fromString(
                                          QString::fromLatin1(stored), Qt::ISODate)));
        return *it;
    };
    const auto number = [](QByteArray &to, qint64 n) {
        char chars[24];
        to.append(chars, std::to_chars(chars, chars + sizeof chars, n).ptr - chars);
    };
    QByteArray line, block;
    qint64 rank = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QString jocod = text(0);
        QString refpi = text(5);
        if (refpi.trimmed().isEmpty())
            refpi = entry::ProposedReference(jocod, sqlite3_column_int64(s, 1));
        const QByteArray entryDate = date(11);
        const auto dateOrEntry = [&](int column) {
            const QByteArray &d = date(column);
            line += d.isEmpty() ? entryDate : d;
            line += '|';
        };
        const qint64 cents = sqlite3_column_int64(s, 8);
        const bool debit = sqlite3_column_bytes(s, 9) == 1 && *sqlite3_column_text(s, 9) == 'D';
        line.resize(0);
        exchange::AppendFecField(line, jocod);
        line += jocod == QLatin1String("RC") ? "|RECETTES|" : "|DEPENSES|";
        number(line, ++rank);
        line += '|';
        dateOrEntry(2);
        exchange::AppendFecField(line, text(3).trimmed());
        line += '|';
        exchange::AppendFecField(line, text(4));
        line += "|||";
        exchange::AppendFecField(line, refpi);
        line += '|';
        dateOrEntry(6);
        exchange::AppendFecField(line, text(7));
        line += '|';
        if (debit)
            exchange::AppendFecAmount(line, cents);
        line += '|';
        if (!debit)
            exchange::AppendFecAmount(line, cents);
        line += "|||";
        dateOrEntry(10);
        line += "||";
        line += entryDate;
        line += '|';
        number(line, sqlite3_column_int64(s, 12));
        line += "||\r\n";
        block += line;
        if (block.size() >= 1 << 16) {
            out.write(block);
            block.resize(0);
        }
    }
    out.write(block);
    sqlite3_finalize(s);
    out.close();
    return MsSince(start);
}

}   // namespace

QList<Figure> FecFigures(BigYearSession &session)
{
    const int numex = session.Year().numex;
    // The program holds its dossier alone: plain SQLite and the shell read a copy of the file.
    session.Close();
    // A year that holds drafts (the big year's December) is refused its FEC: they are validated
    // first, in the file both sides read.
    PlainDb(session.DossierFile())
        .ExecMs(QStringLiteral("UPDATE ecr SET bval = 1 WHERE numex = %1 AND bval = 0").arg(numex));
    const QString plainDossier = session.Folder() + QStringLiteral("/plain-dossier.mdb");
    QFile::remove(plainDossier);
    if (!QFile::copy(session.DossierFile(), plainDossier))
        throw std::runtime_error("cannot copy the dossier");
    if (!session.Open())
        throw std::runtime_error("cannot open the dossier");

    const QString plainFile = session.Folder() + QStringLiteral("/plain-fec.txt");
    QString error;
    exchange::FecOutcome outcome = exchange::FecOutcome::Failed;
    Interleaved times;
    {
        const PlainDb plain(plainDossier);
        times = InterleavedMs(
            Runs,
            [&] {
                outcome = exchange::GenerateFec(numex, QStringLiteral("BENCHFEC.txt"),
                                                QStringLiteral("BENCHFEC-notice.txt"), false,
                                                &error);
            },
            [&] { return PlainFec(plain, numex, plainFile); });
    }
    const QString fecFile = platform::NativePath(app::St().BaseFolder + "BENCHFEC.txt");
    session.Close();

    // The former reference: the sqlite3 shell exporting the same columns, raw, to a
    // "|"-separated file (it pays its start and writes no formatted field).
    const QString shellFile = session.Folder() + QStringLiteral("/shell-export.txt");
    const QString script =
        QStringLiteral(".mode list\n.separator |\n.once %1\n"
                       "SELECT e.numex, e.jocod, e.pinum, e.opdat, e.numcp, p.pclib, e.refpi, "
                       "e.datpi, e.eclib, e.ecmon, e.ecsdc, e.datval, e.ecdat, e.mp FROM ecr e "
                       "LEFT JOIN plancpt p ON p.numcp = e.numcp AND p.pcniv = '9' "
                       "WHERE e.numex = %2 ORDER BY e.numex, e.tavrid;")
            .arg(shellFile)
            .arg(numex);
    std::vector<double> shell;
    for (int i = 0; i < Runs; ++i)
        shell.push_back(ShellMs(plainDossier, script));
    const bool shellRan = *std::min_element(shell.begin(), shell.end()) >= 0;

    QString note;
    if (outcome != exchange::FecOutcome::Written) {
        note = QStringLiteral("NOT WRITTEN ") + error;
    } else {
        note = QStringLiteral("median of %1 in turn; best %2 / %3 ms")
                   .arg(Runs)
                   .arg(times.bestMs, 0, 'f', 1)
                   .arg(times.referenceBestMs, 0, 'f', 1);
        note += Contents(fecFile) == Contents(plainFile)
                    ? QStringLiteral("; same bytes")
                    : QStringLiteral("; FILES DIFFER: %1 and %2 lines")
                          .arg(LineCount(fecFile))
                          .arg(LineCount(plainFile));
    }
    return {WithFormer(Compared(QStringLiteral("FEC file and notice of the year"), times.medianMs,
                                QStringLiteral("plain SELECT, same fields to a file"),
                                times.referenceMedianMs, 1.5, note),
                       QStringLiteral("sqlite3 shell export, same columns"),
                       shellRan ? Median(shell) : -1)};
}

}   // namespace bench
