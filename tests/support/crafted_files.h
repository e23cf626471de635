// Files made to cost a reader of pages as much as they can for their size: trees that point into
// themselves or into a few leaves, leaves of tiny rows that all meet one unique key, index pages
// no tree reaches (of distinct rows, or of the same rows on every one).
// Each is a file of the program's own structure `schema` (its first table the one aimed at) with
// pages written past the engine, of about `bytes` bytes. Used by the tests, small, and by the
// benches, full size. Each throws std::runtime_error when the file cannot be written.
#pragma once

#include "platform/db/definitions.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace testsupport::crafted {

// `v` as the file format writes a variable-length integer (values below 2^56).
QByteArray Varint(quint64 v);

// 64 KiB pages; the first table's root holds 8,190 pointers, spread over interior pages that
// each point to themselves 8,190 times (as many of those as `bytes` leaves room for).
void WriteSelfPointingTree(const QString &path, qint64 bytes,
                           const QList<platform::db::TableDef> &schema);
// The same, with every table of the list of tables rooted at that one root.
void WriteEveryTreeSelfPointing(const QString &path, qint64 bytes,
                                const QList<platform::db::TableDef> &schema);
// The first table's tree holds `bytes` of leaves full of tiny rows that fit its fields and all
// hold the same values of its first unique key (every row but one meets that key). Returns the
// count of rows written.
qint64 WriteTinyRowLeaves(const QString &path, qint64 bytes,
                          const QList<platform::db::TableDef> &schema);
// The same at pages of `pageSize` bytes: at 64 KiB, many large leaves read one after another.
qint64 WriteTinyRowLeavesOfPages(const QString &path, qint64 bytes,
                                 const QList<platform::db::TableDef> &schema, int pageSize);
// The same at 512-byte pages, each leaf placed half the file away from the one before it in the
// tree's order: a reading of the tree jumps across the file at every leaf.
qint64 WriteJumpingTree(const QString &path, qint64 bytes,
                        const QList<platform::db::TableDef> &schema);
// 4 KiB pages; the first table's root is one leaf whose cells, each of a row id of its own, all
// lead to one overflow chain that fills the rest of the file.
void WriteSharedOverflowChain(const QString &path, qint64 bytes,
                              const QList<platform::db::TableDef> &schema);
// 512-byte pages: leaves no tree reaches, each with one copy of the same row of the first table
// (row id 1), each followed by an index leaf no tree reaches with one entry of that row for the
// table's index of fewest fields (whose tree the list of tables lost), and one entry of a row no
// page holds. Returns the count of copies written.
qint64 WriteCopiesOfOneRow(const QString &path, qint64 bytes,
                           const QList<platform::db::TableDef> &schema);
// Pages of `pageSize` bytes; the first table's tree fans out through interior pages that each
// point, with every pointer they hold, to one of four leaves full of tiny rows whose row ids lie
// outside every pointer's range (rows that fit no table).
void WriteFanInTree(const QString &path, qint64 bytes, const QList<platform::db::TableDef> &schema,
                    int pageSize);
// `bytes` of index leaves no tree reaches, of entries of distinct row ids for the first table's
// index of fewest fields, whose own tree the list of tables lost. No row of those ids is held:
// every entry witnesses a row no page holds. Returns the count of entries written.
qint64 WriteOrphanIndexPages(const QString &path, qint64 bytes,
                             const QList<platform::db::TableDef> &schema);
// The same, but every leaf gives the same row ids (from 1, most of two bytes): each row told is
// witnessed by an entry on every leaf. Returns the count of entries written.
qint64 WriteOrphanLeavesOfSameRows(const QString &path, qint64 bytes,
                                   const QList<platform::db::TableDef> &schema);

}   // namespace testsupport::crafted
