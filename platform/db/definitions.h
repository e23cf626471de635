// Definitions of tables, fields and indexes as the program declares them, and the one error that
// every database operation throws.
#pragma once

#include "platform/system/write_back.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

namespace platform::db {

// Kinds of field. Integer was 16-bit and Whole 32-bit in the original files; both are kept as
// 64-bit integers here. Num2 is an amount with two decimals, stored as whole cents.
enum class FieldKind { Text, Integer, Whole, Num2, Double, Bool, Date, Memo };

struct FieldDef {
    FieldDef() = default;
    FieldDef(const QString &fieldName, FieldKind fieldKind = FieldKind::Text, int textSize = 0,
             const QVariant &fieldDefault = {})
        : name(fieldName), kind(fieldKind), size(textSize), defaultValue(fieldDefault)
    {}

    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0;   // Text only: the longest text the field holds (0: 255)
    // What a new row holds in the field, in its stored form (see values.h); invalid: Null.
    // A Bool field reads False whatever its default.
    QVariant defaultValue;
    bool operator==(const FieldDef &) const = default;
};

struct IndexDef {
    QString name;
    QStringList fields;   // key fields in order, all ascending
    bool unique = false;
    bool primary = false;
    bool operator==(const IndexDef &) const = default;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    bool operator==(const TableDef &) const = default;

    // Position of a field or index by name, without regard to case; -1 when absent.
    int FieldIndex(const QString &field) const;
    int IndexIndex(const QString &index) const;
};

// What went wrong, so that no caller mistakes one failure for another: a file held by another
// running copy is not a damaged file, and neither is a refused duplicate key.
enum class DbErrorKind {
    Other,
    Busy,           // the file (or a table) is held by another process
    Damaged,        // the file is not a sound database: unreadable, cut, or an index disagrees
    Constraint,     // a write refused by a key or a field's size
    DiskFull,       // the disk (or the file's size limit) left no room for a write or a sync
    IoError,        // the disk failed a write or a sync for another cause
    ReadError,      // the disk could not read the file back (an I/O error at a read)
    NoCurrentRow,   // a cursor read or changed the current row while it has none
};

// Every failure of the database layer. The message is for developers, never shown as it stands.
struct DbError : std::runtime_error {
    explicit DbError(const QString &message, DbErrorKind kind = DbErrorKind::Other)
        : std::runtime_error(message.toStdString()), kind(kind)
    {}
    DbErrorKind kind;
    QString file;    // the database file that could not be opened, when that was the failure
    QString field;   // the field whose text was too long, when that was the failure
    // A write refused before it reached the file whose refusal the user was already told of
    // (Database::OnWriteRefused): the caller has nothing to add.
    bool refusalTold = false;
};

// The cause of a failed write when the disk explains it (DbError of kind DiskFull, IoError or
// ReadError); none for any other error, which the user is told without a cause.
std::optional<WriteFault> WriteFaultOf(const std::exception &error);

// Whether `error` is a write refused before it reached the file whose refusal the user was
// already told of (DbError::refusalTold): whoever catches it tells nothing of its own.
bool RefusalTold(const std::exception &error);

// The kind of error a failed write of the disk's is: DiskFull, IoError or ReadError.
DbErrorKind KindOf(WriteFault fault);

// Why a write was refused before anything of it reached the file (it throws DbError then, of
// kind Damaged, Busy or, for a file the system does not let be written, Other).
enum class WriteRefusal {
    Damaged,          // the check made while the file was open found it damaged, as was told
    FoundDamaged,     // the same, not told yet: this refusal is its news (the check's own news
                      // is then never told, CheckNews)
    ReadElsewhere,    // another program still reads the file after a few seconds' wait
    WriteProtected,   // the system does not let the file be written (Connection::refusesWriting)
};
// Told of each refusal, with the file's native path, before the error is thrown.
using WriteRefused = std::function<void(const QString &nativePath, WriteRefusal why)>;

// Size given to a Text field declared without one.
inline constexpr int DefaultTextSize = 255;
// The longest text a Text field holds, in UTF-16 units (a QString's length): the one measure of
// a text against its field.
inline int TextCapacity(const FieldDef &field)
{
    return field.size > 0 ? field.size : DefaultTextSize;
}

}   // namespace platform::db
