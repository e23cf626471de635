// A dossier of two busy years written straight into a copy of the delivered template, in one
// transaction: as the program would write it (its schema, its stored forms), but in a second
// rather than the minutes its windows would take for twenty thousand lines.
#pragma once

#include "platform/db/collation.h"
#include "support/repair_referee.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

// Pieces alternate between the expense and the receipt journal, each of two lines that balance,
// numbered from 1 in each journal of each year; year n (from 1) is calendar year 2011 + n,
// labelled so.
inline void WriteRawDossier(const QString &path, int piecesPerYear)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(
        QDir(QStringLiteral(TAVRIN_TEMPLATE_DIR)).filePath(QStringLiteral("tavcptvid.mdb")), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    platform::db::RegisterCollation(db);
    // The identity row the program writes at the first opening.
    sqlite3_exec(db, "BEGIN; INSERT INTO entete (enr) VALUES (1)", nullptr, nullptr, nullptr);
    sqlite3_stmt *line = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "INSERT INTO ecr (numex, jocod, pinum, brnum, numcp, ecdat, "
                                 "ecday, joan, jomois, eclib, ecmon, ecsdc, refpi, mp, datpi, "
                                 "opdat, bval, datval, bbanq, banqd, banqt, numr) VALUES (?1, ?2, "
                                 "?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, '', 1, ?6, ?6, 0, "
                                 "'0100-01-01', 0, '0100-01-01', 0, 0)",
                                 -1, &line, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    for (int year = 1; year <= 2; ++year) {
        const int calendar = 2011 + year;
        int numbers[2] = {0, 0};
        for (int n = 1; n <= piecesPerYear; ++n) {
            const bool expense = n % 2;
            const int pinum = ++numbers[expense ? 0 : 1];
            const QDate date(calendar, 1 + n % 12, 1 + n % 28);
            const QByteArray day = date.toString(Qt::ISODate).toUtf8();
            const QByteArray label = QStringLiteral("Pièce %1").arg(n).toUtf8();
            const qint64 cents = 1000 + 37 * n;
            const char *accounts[2][2] = {{"606100", "512100"}, {"512100", "706100"}};
            for (int b = 0; b < 2; ++b) {
                sqlite3_bind_int(line, 1, year);
                sqlite3_bind_text(line, 2, expense ? "DP" : "RC", -1, SQLITE_STATIC);
                sqlite3_bind_int(line, 3, pinum);
                sqlite3_bind_int(line, 4, b + 1);
                sqlite3_bind_text(line, 5, accounts[expense ? 0 : 1][b], -1, SQLITE_STATIC);
                sqlite3_bind_text(line, 6, day.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(line, 7, date.day());
                sqlite3_bind_int(line, 8, calendar);
                sqlite3_bind_int(line, 9, date.month());
                sqlite3_bind_text(line, 10, label.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(line, 11, cents);
                sqlite3_bind_text(line, 12, b == 0 ? "D" : "C", -1, SQLITE_STATIC);
                ASSERT_EQ(sqlite3_step(line), SQLITE_DONE) << sqlite3_errmsg(db);
                sqlite3_reset(line);
            }
        }
        const QByteArray year_sql =
            QStringLiteral("INSERT INTO exo (numex, Lib, \"And\", moisd, anf, moisf, bclot, "
                           "nbec, nbpiece, pinumd, pinumr, bfec, datfic, nomfic) VALUES (%1, "
                           "'%2', %2, 1, %2, 12, 0, %3, %4, %5, %6, 0, '0100-01-01', '')")
                .arg(year)
                .arg(calendar)
                .arg(2 * piecesPerYear)
                .arg(piecesPerYear)
                .arg(numbers[0])
                .arg(numbers[1])
                .toUtf8();
        char *error = nullptr;
        ASSERT_EQ(sqlite3_exec(db, year_sql.constData(), nullptr, nullptr, &error), SQLITE_OK)
            << error;
    }
    sqlite3_finalize(line);
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO soldcpt (numex, numcp, debit, credit) SELECT numex, numcp, "
                           "sum(CASE WHEN ecsdc = 'D' THEN ecmon ELSE 0 END), sum(CASE WHEN ecsdc "
                           "<> 'D' THEN ecmon ELSE 0 END) FROM ecr GROUP BY numex, numcp; COMMIT",
                           nullptr, nullptr, &error),
              SQLITE_OK)
        << error;
    sqlite3_close(db);
}

// Runs `sql` on the file with deleted content left in place, as an engine built without secure
// delete leaves it.
inline void DeleteLeavingBytes(const QString &path, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    platform::db::RegisterCollation(db);
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, QByteArray("PRAGMA secure_delete=OFF; " + sql).constData(), nullptr,
                           nullptr, &error),
              SQLITE_OK)
        << error;
    sqlite3_close(db);
}

// Whole pieces of year 1 deleted (their pages go to the list of free pages) and one piece in
// five of year 2 (free blocks inside the leaves that keep their other lines), their bytes left
// in place. Year 2's go last line first: a free block then grows over the cells after it without
// writing into them, and they stay whole in it.
inline void DeleteSomeLines(const QString &path)
{
    QByteArray sql = "BEGIN; DELETE FROM ecr WHERE numex = 1 AND pinum BETWEEN 30 AND 90;";
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT rowid FROM ecr WHERE numex = 2 AND pinum % 5 = 0 ORDER BY rowid DESC", -1, &s,
        nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        sql += "DELETE FROM ecr WHERE rowid = " + QByteArray::number(sqlite3_column_int64(s, 0))
               + ';';
    sqlite3_finalize(s);
    sqlite3_close(db);
    DeleteLeavingBytes(path, sql + "COMMIT;");
}

}   // namespace testsupport
