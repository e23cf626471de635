// A damage made to a copy of a sound dossier, the copy repaired with the program's dossier
// schema, and what the repair kept judged by the referee.
#pragma once

#include "app/schema.h"
#include "damage_cases.h"
#include "platform/repair/repair.h"
#include "raw_dossier.h"
#include "support/repair_referee.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <exception>
#include <memory>

namespace testsupport {

// A list of findings as a test prints it.
inline std::string Said(const QStringList &findings)
{
    return findings.join(QLatin1Char('\n')).toStdString();
}

// The referee's own reading of the sound file agrees with SQLite's: every row of every table, and
// no other, found on the pages of its tree.
inline QStringList ReaderDisagreements(const SoundFile &sound)
{
    QStringList out;
    for (auto it = sound.Rows().cbegin(); it != sound.Rows().cend(); ++it) {
        QSet<qint64> onPages;
        for (const SoundCell &c : sound.Cells().value(it.key()))
            onPages << c.rowid;
        const QList<qint64> keys = it->keys();
        if (onPages != QSet<qint64>(keys.cbegin(), keys.cend()))
            out << QStringLiteral("%1: %2 rows on its pages, %3 through SQLite")
                       .arg(it.key())
                       .arg(onPages.size())
                       .arg(it->size());
    }
    return out;
}

// Repairs `damaged` at `path` with the program's dossier schema and judges the rows kept.
inline QStringList RepairAndJudgeRows(const SoundFile &sound, const QString &path,
                                      const DamageCase &damage)
{
    QByteArray bytes = sound.Bytes();
    damage.make(bytes);
    PutFileBytes(path, bytes);
    platform::db::RepairReport report;
    try {
        report = platform::db::RepairDatabase(path, app::DossierSchema());
    } catch (const std::exception &e) {
        return {QStringLiteral("the repair refused: %1").arg(QString::fromUtf8(e.what()))};
    }
    QFile::remove(report.damagedPath);
    QHash<QString, ReportedTable> reported;
    for (const platform::db::RepairedTable &t : report.tables)
        reported.insert(t.name, {t.recovered, t.RowsLost()});
    const RepairedRows kept = ReadRepaired(path, sound);
    QFile::remove(path);
    return JudgeRows(sound, bytes, damage.altersRows, kept, reported);
}

// A sound dossier written once per test program, in a folder that lasts as long as it.
inline const SoundFile &CachedDossier(int piecesPerYear)
{
    static QMap<int, std::shared_ptr<SoundFile>> made;
    static QTemporaryDir folder;
    if (!made.contains(piecesPerYear)) {
        const QString path = folder.filePath(QStringLiteral("sound%1.mdb").arg(piecesPerYear));
        WriteRawDossier(path, piecesPerYear);
        made.insert(piecesPerYear, std::make_shared<SoundFile>(path));
    }
    return *made[piecesPerYear];
}

}   // namespace testsupport
