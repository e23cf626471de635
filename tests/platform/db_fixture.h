// A small database in a temporary folder for the database layer's tests.
#pragma once

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace dbtest {

using namespace platform::db;

// Table "t": k Text(10), n Integer, d Date, a Num2, b Bool, m Memo; index "ix" (k, n),
// unique "pk" (n) primary.
inline TableDef SampleTable()
{
    return TableDef{QStringLiteral("t"),
                    {{QStringLiteral("k"), FieldKind::Text, 10},
                     {QStringLiteral("n"), FieldKind::Integer},
                     {QStringLiteral("d"), FieldKind::Date},
                     {QStringLiteral("a"), FieldKind::Num2},
                     {QStringLiteral("b"), FieldKind::Bool},
                     {QStringLiteral("m"), FieldKind::Memo}},
                    {{QStringLiteral("ix"), {QStringLiteral("k"), QStringLiteral("n")}},
                     {QStringLiteral("pk"), {QStringLiteral("n")}, true, true}}};
}

class DbTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("test.mdb")) const
    {
        return dir.filePath(name);
    }
    std::unique_ptr<Database> create(const QList<TableDef> &tables = {SampleTable()})
    {
        return Database::Create(path(), tables);
    }
    static qint64 add(Recordset &rs, const QVariant &k, qint64 n)
    {
        rs.AddNew();
        rs.SetField(QStringLiteral("k"), k);
        rs.SetField(QStringLiteral("n"), n);
        rs.Update();
        return rs.LastModified();
    }
    // The n of each row from the current one to the end (or the start).
    static QList<qint64> walk(Recordset &rs, bool forward = true)
    {
        QList<qint64> out;
        while (!(forward ? rs.Eof() : rs.Bof())) {
            out << rs.Int(QStringLiteral("n"));
            forward ? rs.MoveNext() : rs.MovePrevious();
        }
        return out;
    }

    QTemporaryDir dir;
};

// Five rows of "t" on index "ix".
class CursorTest : public DbTest {
protected:
    void SetUp() override
    {
        db = create();
        rs = db->OpenTable(QStringLiteral("t"));
        // k, n: in index order (k, n): A1 A2 B3 B4 C5
        for (auto [k, n] : std::vector<std::pair<const char *, int>>{
                 {"B", 4}, {"A", 2}, {"C", 5}, {"A", 1}, {"B", 3}})
            add(*rs, QString::fromLatin1(k), n);
        rs->SetIndex(QStringLiteral("IX"));
    }
    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> rs;
};

}   // namespace dbtest
