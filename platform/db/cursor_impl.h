// The inside of a Recordset: where it stands, the walk it is stepping, the row being edited.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QVector>
#include <memory>

namespace platform::db {

// One ordered query of a walk; a walk steps its pieces one after the other.
struct WalkPiece {
    QString sql;
    QVector<QVariant> binds;
    bool equalPart = false;   // rows whose leading keys equal the bound (for Seek "=")
};

// The text of a piece and where its parameters come from: a key of the bound (0, 1, ...) or
// the row id to start after (-1). Kept per cursor, so a seek or a move only binds and steps.
struct PieceShape {
    QString sql;
    QVector<int> params;
    bool equalPart = false;
};

class CursorImpl {
public:
    CursorImpl(std::shared_ptr<Connection> conn, const TableDef &def);
    ~CursorImpl();

    // Called by the connection before any write, and when it closes.
    void beforeWrite();
    void connectionClosing();

    std::shared_ptr<Connection> conn;
    TableDef def;
    TableClock *clock;              // of this cursor's table
    QHash<QString, int> fieldPos;   // exact names; others are looked up without case
    QString selectList;             // "tavrid", then every field

    // Statement texts made once per cursor.
    QString selectByRidSql;
    QString insertSql;   // every field
    QString deleteSql;
    QString countSql;
    QHash<quint64, QString> updateSql;            // key: bit mask of the fields written
    QHash<quint32, QVector<PieceShape>> shapes;   // key: see shapeKey()

    // Current index: positions of its fields, and its name ("" = natural order); its place in
    // the table's definition (-1: none).
    QString index;
    QVector<int> keys;
    int indexNo = -1;

    enum class Pos { None, Bof, Eof, Empty, Row, Deleted };
    Pos pos = Pos::None;
    qint64 rid = 0;
    bool onStmt = false;     // the current row is the walk statement's current row
    QVector<QVariant> row;   // stored values when !onStmt
    quint64 rowGen = 0;      // clock count the copy was read at
    bool noMatch = false;
    qint64 lastModified = 0;

    struct Walk {
        bool active = false;
        bool forward = true;
        QVector<WalkPiece> pieces;
        int piece = 0;
        Statement stmt;
        bool fromEqualPart = false;   // the last row came from an equalPart piece
    } walk;

    EditMode mode = EditMode::None;
    QVector<QVariant> pending;
    QVector<bool> changed;

    void checkOpen() const;
    int fieldIndex(const QString &name) const;   // throws on an unknown field
    const FieldDef &field(int i) const;          // throws on a place out of range
    // Stored value of field i of the current row (throws when there is none).
    QVariant storedValue(int i);
    // The walk statement, when the current row is its row and no edit holds a value (the
    // column of field i is i + 1); otherwise nullptr, and storedValue gives the value.
    sqlite3_stmt *walkRow();
    // Refreshes the copy of the current row when the file changed since; false when gone.
    bool refreshRow();
    QVector<QVariant> currentKeys();   // of the current index

    void clearWalk();
    void startWalk(bool forward, QVector<WalkPiece> pieces);
    bool stepWalk();   // true: on a row
    void enterRow();   // the walk's row becomes current
    QVector<WalkPiece> pieces(bool forward, const QVector<QVariant> &bound, bool inclusive,
                              const qint64 *afterRid);
    QVector<PieceShape> shapeList(bool forward, int m, quint32 nullMask, bool inclusive,
                                  bool afterRid) const;
    const QString &updateStatement(const QVector<int> &written);
    void moveFrom(bool forward);   // next/previous from the current row
};

}   // namespace platform::db
