// A table cursor: one current index, seeks on a full or leading key, moves in index order,
// bookmarks, and rows written through AddNew/Edit then Update, as the original's table-type
// recordsets did.
#pragma once

#include "platform/db/definitions.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace platform::db {

class Connection;
class CursorImpl;
class Recordset;

// A forward walk over the rows of a cursor's current index, for a range-for; the cursor sits on
// each row in turn, and each step is a MoveNext, so a write in the body acts as it would in a
// hand-written loop (a row deleted in the body is stepped past). The walk ends at the end of the
// index or on the first row where its condition is false, and leaves the cursor there, as a
// loop that breaks does:
//
//   ecr.SetIndex(QStringLiteral("ecr03"));
//   for (Recordset &line : ecr.RowsFrom(QStringLiteral(">="), {year, account}).While(onAccount))
class RowWalk {
public:
    using Condition = std::function<bool(const Recordset &)>;

    // The rows from here on are those for which `holds` is true (and none after the first that
    // is not).
    RowWalk While(Condition holds) &&;

    struct End {};
    class Iterator {
    public:
        Recordset &operator*() const { return *walk_->rs_; }
        Iterator &operator++();
        bool operator!=(End) const { return walk_->onRow(); }

    private:
        friend class RowWalk;
        explicit Iterator(const RowWalk *walk) : walk_(walk) {}
        const RowWalk *walk_;
    };
    Iterator begin() const { return Iterator(this); }
    End end() const { return {}; }

private:
    friend class Recordset;
    RowWalk(Recordset *rs, bool afterSeek) : rs_(rs), afterSeek_(afterSeek) {}
    bool onRow() const;

    Recordset *rs_;
    bool afterSeek_;   // a walk that a Seek began has no row when the Seek found none
    Condition holds_;
};

enum class EditMode { None, InProgress, Add };

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // Index names match without regard to case; "" is the natural (bookmark) order.
    // The current row stays current.
    void SetIndex(const QString &name);
    QString Index() const;

    // op: "=", ">=", ">", "<=", "<". keys: the full key of the current index or its leading
    // fields. "=" finds the first row in index order whose leading keys equal the given ones;
    // ">=" and ">" the first row at or after them; "<=" and "<" the last row at or before them.
    // When nothing is found NoMatch() is true and there is no current row (Eof() after a
    // forward seek, Bof() after a backward one).
    void Seek(const QString &op, const QVariantList &keys);
    bool NoMatch() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();       // past the last row: Eof()
    void MovePrevious();   // before the first row: Bof()
    bool Bof() const;
    bool Eof() const;
    qint64 RecordCount() const;

    // Walks (see RowWalk): every row of the current index (a MoveFirst), the rows from a Seek
    // (none when it finds nothing), and the rows from the current one on.
    RowWalk Rows();
    RowWalk RowsFrom(const QString &op, const QVariantList &keys);
    RowWalk RowsOnward();

    // The hidden row id of the current row. SetBookmark throws when no row has it.
    qint64 Bookmark() const;
    void SetBookmark(qint64 bookmark);
    // Bookmark of the row last added or changed through this cursor (0 when none).
    qint64 LastModified() const;

    EditMode GetEditMode() const;
    // A new row holding each field's default (a Bool field False); the current row stays
    // what it was.
    void AddNew();
    void Edit();     // the current row
    void Update();   // writes; throws on a text longer than its field or a duplicate key
    void CancelUpdate();
    void Delete();   // the current row; afterwards there is no current row

    // Null is an invalid QVariant. Text and Memo -> QString ("" is not Null), Integer and
    // Whole -> qint64, Num2 and Double -> double, Bool -> bool, Date -> QDate.
    QVariant Field(const QString &name) const;
    void SetField(const QString &name, const QVariant &value);
    // The place of a field in the table (names match without regard to case; throws on an
    // unknown one), and the read by that place: a walk that reads many rows looks its fields
    // up once.
    int FieldIndex(const QString &name) const;
    QVariant FieldAt(int index) const;
    // Reads by place for walks over many rows, as FieldAt(index).toString() and .toDate() give
    // them (Null: "" and an invalid date), read straight from the walk where it can.
    QString TextAt(int index) const;
    QDate DateAt(int index) const;

    // Typed reads: each throws DbError on Null.
    QString Text(const QString &name) const;
    qint64 Int(const QString &name) const;
    bool Bool(const QString &name) const;
    QDate Date(const QString &name) const;
    double Number(const QString &name) const;
    // Num2 fields as whole cents, read as StoredCents reads them (values.h): an empty amount,
    // or one that is no number, is 0.
    qint64 Cents(const QString &name) const;
    qint64 CentsAt(int index) const;
    // Whether the amount is a number of cents (IsNumberAmount, values.h): false for the empty
    // amount or the text that Cents reads as 0.
    bool IsNumberAt(int index) const;
    void SetCents(const QString &name, qint64 cents);

    const TableDef &Definition() const;

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<CursorImpl> impl);
    std::unique_ptr<CursorImpl> d_;
};

}   // namespace platform::db
