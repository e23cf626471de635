// A dossier's own acts (a piece deleted, the last pieces deleted, a piece saved again with other
// lines, new pieces), each made on a copy of a sound dossier, and the damages that a write lost
// or sent elsewhere leaves: one lines leaf of the dossier after the act found as it was before.
#pragma once

#include "damage_cases.h"
#include "raw_dossier.h"
#include "support/damaged_files.h"

#include <QTemporaryDir>

namespace testsupport {

// An act of the program's on the lines, as its writes leave the file (deleted content zeroed).
struct DossierAct {
    const char *what;
    QByteArray sql;
};

// `last` is the highest expense piece number of year 2.
inline QList<DossierAct> DossierActs(int last)
{
    const QByteArray top = QByteArray::number(last);
    const QByteArray next = QByteArray::number(last + 1);
    return {
        {"a piece deleted", "DELETE FROM ecr WHERE numex = 2 AND jocod = 'DP' AND pinum = 60"},
        {"the last five pieces deleted",
         "DELETE FROM ecr WHERE numex = 2 AND jocod = 'DP' AND pinum > " + top + " - 5"},
        // The piece's lines go and its new ones are added, as the voucher entry saves it.
        {"a piece saved again with other lines",
         "CREATE TEMP TABLE again AS SELECT * FROM ecr WHERE numex = 1 AND jocod = 'RC' AND "
         "pinum = 30; DELETE FROM ecr WHERE numex = 1 AND jocod = 'RC' AND pinum = 30; "
         "INSERT INTO ecr (numex, jocod, pinum, brnum, numcp, ecdat, ecday, joan, jomois, eclib, "
         "ecmon, ecsdc, refpi, mp, datpi, opdat, bval, datval, bbanq, banqd, banqt, numr) SELECT "
         "numex, jocod, pinum, brnum, numcp, ecdat, ecday, joan, jomois, 'Corrigée', ecmon + 5000, "
         "ecsdc, 'R2', 2, datpi, opdat, bval, datval, bbanq, banqd, banqt, numr FROM again"},
        {"new pieces",
         "INSERT INTO ecr (numex, jocod, pinum, brnum, numcp, ecdat, ecday, joan, jomois, eclib, "
         "ecmon, ecsdc, refpi, mp, datpi, opdat, bval, datval, bbanq, banqd, banqt, numr) SELECT "
         "numex, jocod, pinum + "
             + next
             + " - 1, brnum, numcp, ecdat, ecday, joan, jomois, "
               "'Nouvelle', ecmon, ecsdc, refpi, mp, datpi, opdat, bval, datval, bbanq, banqd, "
               "banqt, "
               "numr FROM ecr WHERE numex = 2 AND jocod = 'DP' AND pinum <= 5; UPDATE exo SET "
               "pinumd = "
               "pinumd + 5 WHERE numex = 2"},
    };
}

// The dossier `older` after `act`, written at `path`. The accounts' totals follow the lines in
// the same write, as the program keeps them, unless `totalsLeft`.
inline void MakeActed(const SoundFile &older, const DossierAct &act, const QString &path,
                      bool totalsLeft = false)
{
    PutFileBytes(path, older.Bytes());
    const QByteArray totals =
        totalsLeft ? QByteArray()
                   : "; UPDATE soldcpt SET debit = (SELECT coalesce(sum(ecmon), 0) FROM ecr WHERE "
                     "ecr.numex = soldcpt.numex AND ecr.numcp = soldcpt.numcp AND ecsdc = 'D'), "
                     "credit = (SELECT coalesce(sum(ecmon), 0) FROM ecr WHERE ecr.numex = "
                     "soldcpt.numex AND ecr.numcp = soldcpt.numcp AND ecsdc <> 'D')";
    WriteRaw(path, "PRAGMA secure_delete = ON; BEGIN; " + act.sql + totals + "; COMMIT");
}

// Each lines leaf of `acted` that differs from the same page of `older`, given back its older
// bytes.
inline QList<DamageCase> OlderLeaves(const SoundFile &older, const SoundFile &acted)
{
    QList<DamageCase> cases;
    const int size = acted.PageSize();
    for (const int page : acted.PagesOf(QStringLiteral("ecr"), PageRole::TableLeaf)) {
        const qint64 at = qint64(page - 1) * size;
        const QByteArray before = older.Bytes().mid(at, size);
        if (before.size() < size || before == acted.Bytes().mid(at, size))
            continue;
        cases << DamageCase{QStringLiteral("lines leaf %1 as it was before").arg(page),
                            [at, before](QByteArray &b) { b.replace(at, before.size(), before); }};
    }
    return cases;
}

// The pages of the indexes of `table` in `acted` that differ from the same pages of `older`, all
// given back their older bytes at once: writes of every index page lost, the table's own kept.
inline DamageCase OlderIndexPages(const SoundFile &older, const SoundFile &acted,
                                  const QString &table, const QStringList &indexes)
{
    const int size = acted.PageSize();
    QList<QPair<qint64, QByteArray>> pages;
    for (const QString &index : indexes) {
        for (const PageRole role : {PageRole::IndexLeaf, PageRole::IndexInterior}) {
            for (const int page : acted.PagesOf(index, role)) {
                const qint64 at = qint64(page - 1) * size;
                const QByteArray before = older.Bytes().mid(at, size);
                if (before.size() == size && before != acted.Bytes().mid(at, size))
                    pages << QPair<qint64, QByteArray>(at, before);
            }
        }
    }
    return {
        QStringLiteral("%1 pages of %2's indexes as they were before").arg(pages.size()).arg(table),
        [pages](QByteArray &b) {
            for (const auto &[at, before] : pages)
                b.replace(at, before.size(), before);
        }};
}

}   // namespace testsupport
