// The piece numbers of years that lost their row, kept beside the dossier until they are created
// again. One line a year: its number, its last expense piece number, its last receipts one.
#include "app/lost_years_numbers.h"

#include "platform/system/write_back.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace app {
namespace {

QString KeptBeside(const QString &dossierPath)
{
    return dossierPath + QStringLiteral(".numeros-exercices-perdus");
}

QMap<qint64, PieceCounters> ReadKept(const QString &dossierPath)
{
    QMap<qint64, PieceCounters> kept;
    QFile file(KeptBeside(dossierPath));
    if (!file.open(QIODevice::ReadOnly))
        return kept;
    // Read within a bound: the file is the program's own, a few lines long.
    for (const QByteArray &line : file.read(1 << 20).split('\n')) {
        const QList<QByteArray> values = line.simplified().split(' ');
        bool ok[3] = {false, false, false};
        if (values.size() != 3)
            continue;
        const qint64 numex = values[0].toLongLong(&ok[0]);
        const qint64 pinumd = values[1].toLongLong(&ok[1]);
        const qint64 pinumr = values[2].toLongLong(&ok[2]);
        if (ok[0] && ok[1] && ok[2])
            kept[numex] = PieceCounters{pinumd, pinumr};
    }
    return kept;
}

bool WriteKept(const QString &dossierPath, const QMap<qint64, PieceCounters> &kept)
{
    if (kept.isEmpty()) {
        QFile::remove(KeptBeside(dossierPath));
        return true;
    }
    QByteArray text;
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        text += QByteArray::number(it.key()) + ' ' + QByteArray::number(it->pinumd) + ' '
                + QByteArray::number(it->pinumr) + '\n';
    // Whole or not at all, and on the disk before the repaired file is used.
    QSaveFile file(KeptBeside(dossierPath));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return false;
    platform::WriteFault fault = platform::WriteFault::WriteError;
    return platform::SyncFolder(QFileInfo(KeptBeside(dossierPath)).absolutePath(), fault);
}

}   // namespace

bool KeepNumbersOfLostYears(const QString &dossierPath, const QMap<qint64, PieceCounters> &numbers)
{
    if (numbers.isEmpty())
        return true;
    QMap<qint64, PieceCounters> kept = ReadKept(dossierPath);
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        PieceCounters &year = kept[it.key()];
        year.pinumd = std::max(year.pinumd, it->pinumd);
        year.pinumr = std::max(year.pinumr, it->pinumr);
    }
    return WriteKept(dossierPath, kept);
}

PieceCounters NumbersOfLostYear(const QString &dossierPath, qint64 numex)
{
    return ReadKept(dossierPath).value(numex);
}

void ForgetNumbersOfLostYear(const QString &dossierPath, qint64 numex)
{
    QMap<qint64, PieceCounters> kept = ReadKept(dossierPath);
    if (kept.remove(numex) > 0)
        WriteKept(dossierPath, kept);
}

}   // namespace app
