/*
 * Looks up fields and indexes of a table definition by name, and maps between the disk's write
 * faults and the database error kinds in both directions, so that KindOf of a fault gives back a
 * kind that WriteFaultOf turns into that same fault.
 */
#include "platform/db/definitions.h"

namespace platform::db {

int TableDef::FieldIndex(const QString &field) const
{
    // A linear scan: when two names differ only in case, the earlier position is returned.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TableDef::IndexIndex(const QString &index) const
{
    for (int i = 0; i < indexes.size(); ++i) {
        if (indexes[i].name.compare(index, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<WriteFault> WriteFaultOf(const std::exception &error)
{
    // Any exception that is not a DbError has no cause.
    const auto *db = dynamic_cast<const DbError *>(&error);
    if (!db)
        return std::nullopt;
    if (db->kind == DbErrorKind::DiskFull)
        return WriteFault::DiskFull;
    if (db->kind == DbErrorKind::IoError)
        return WriteFault::WriteError;
    if (db->kind == DbErrorKind::ReadError)
        return WriteFault::ReadError;
    return std::nullopt;
}

bool RefusalTold(const std::exception &error)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    return db && db->refusalTold;
}

DbErrorKind KindOf(WriteFault fault)
{
    switch (fault) {
    case WriteFault::DiskFull:
        return DbErrorKind::DiskFull;
    case WriteFault::ReadError:
        return DbErrorKind::ReadError;
    case WriteFault::WriteError:
        // WriteError leaves the switch and is mapped to IoError below.
        break;
    }
    return DbErrorKind::IoError;
}

}   // namespace platform::db
