// Structure upgrade of an existing database from a delivered template database: the target gains
// the template's tables, fields and wider text fields, takes exactly the template's indexes, and
// loses nothing of its data nor any index of the program's own structure. A dossier database that
// gains the payment-method table receives the nine payment methods and, for a listed dossier, the
// one-time upgrade window "Mnorme".
#pragma once

#include "platform/db/definitions.h"

#include <QList>
#include <QString>
#include <functional>

namespace platform::db {
class Database;
class Recordset;
}   // namespace platform::db

namespace app {

// Brings the database at targetPath (native path) up to the structure of the template at
// templatePath, all in one transaction. True when it was done (or there was nothing to do: a
// missing file), so the template has served for that database; lines filled by Mnorme are said
// done ("mise à niveau Ok") once the file has kept them. On failure nothing of the target has
// changed, the failure has been reported to the user with the disk's cause when it explains it,
// and the result is false; but a file
// held by another running copy is not reported here: that DbError (kind Busy) goes to the caller.
// `ownTables` is the program's own structure for the target: whatever the template says, the
// target keeps every index of it (tables and fields are never removed anyway).
bool UpgradeDatabase(const QString &templatePath, const QString &targetPath,
                     const QList<platform::db::TableDef> &ownTables = {});

// The steps of the upgrade, on an open target (inside the caller's transaction).
// Adds the template table to the target, or adds its missing fields, widens its narrower text
// fields and gives its fields the template's defaults; new fields are filled in every row (and so
// is any empty field of those rows). Sets
// PaymentTableCreated when it creates "Moyenpaiement".
void SyncTable(platform::db::Database &target, const platform::db::TableDef &templateTable);
// Creates on the target table every index of the template table (none when the target lacks it).
void RebuildIndexes(platform::db::Database &target, const platform::db::TableDef &templateTable);

struct PaymentMethod {
    int nor;
    QString Lib;
};
// The nine payment methods, codes 1 to 9, as the upgrade and the dossier template write them.
QList<PaymentMethod> PaymentMethods();
// Adds the nine payment methods to the "Moyenpaiement" table behind rs.
void AddPaymentMethods(platform::db::Recordset &rs);

// The upgrade the openings call: UpgradeDatabase unless a test puts its own here.
using UpgradeFunction = std::function<bool(const QString &templatePath, const QString &target,
                                           const QList<platform::db::TableDef> &ownTables)>;
UpgradeFunction &UpgradeHook();

}   // namespace app
