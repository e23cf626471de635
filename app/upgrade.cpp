// Structure upgrade from the template databases "tavctlvid.mdb" and "tavcptvid.mdb".
//
// The whole upgrade of one database is one transaction: it is all done or, on any failure, the
// database is left as it was, the user is told, and the caller keeps the template for the next
// start. Indexes of the target are dropped before its fields are synchronised, so that an indexed
// text field can be widened too (the engine refuses to drop an indexed field); they are all
// re-created from the template afterwards anyway.
#include "app/upgrade.h"

#include "app/declared_layout.h"
#include "app/fields.h"
#include "app/schema.h"
#include "app/state.h"
#include "app/window_names.h"
#include "app/window_registry.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/write_back.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace app {
namespace {

using platform::db::Database;
using platform::db::FieldDef;
using platform::db::FieldKind;
using platform::db::IndexDef;
using platform::db::OpenMode;
using platform::db::Recordset;
using platform::db::TableDef;

// The template field list holds at most this many fields; further ones are ignored.
constexpr int MaxTemplateFields = 1001;
const QString TempField = WideningField();
const QString PaymentTable = QStringLiteral("Moyenpaiement");

bool IsSystemTable(const QString &name)
{
    return name.startsWith(QLatin1String("MSys"), Qt::CaseSensitive);
}

QStringList UserTables(const Database &db)
{
    QStringList names = db.TableNames();
    names.erase(std::remove_if(names.begin(), names.end(), IsSystemTable), names.end());
    return names;
}

// The target's table of that name. The engine cannot hold two tables whose names differ only in
// case, so the match ignores case.
QString TargetTable(const Database &target, const QString &name)
{
    for (const QString &t : target.TableNames()) {
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return QString();
}

void SetDefault(Recordset &rs, const FieldDef &field)
{
    rs.SetField(field.name, EmptyValue(field.kind));
}

// Gives every empty (Null) field of every row the default of its kind.
void FillEmptyFields(Database &db, const QString &table)
{
    std::unique_ptr<Recordset> rs = db.OpenTable(table);
    const QList<FieldDef> fields = rs->Definition().fields;
    for (Recordset &row : rs->Rows()) {
        QList<const FieldDef *> empty;
        for (const FieldDef &f : fields) {
            if (!row.Field(f.name).isValid())
                empty << &f;
        }
        if (empty.isEmpty())
            continue;
        row.Edit();
        for (const FieldDef *f : empty)
            SetDefault(row, *f);
        row.Update();
    }
}

// Copies the values of one field into another in every row; Null becomes the empty text.
void CopyTextField(Database &db, const QString &table, const QString &from, const QString &to)
{
    std::unique_ptr<Recordset> rs = db.OpenTable(table);
    for (Recordset &row : rs->Rows()) {
        const QVariant v = row.Field(from);
        row.Edit();
        row.SetField(to, v.isValid() ? v.toString() : QString(QLatin1String("")));
        row.Update();
    }
}

FieldDef TextField(const QString &name, int size)
{
    return FieldDef{name, FieldKind::Text, size, QString(QLatin1String(""))};
}

// Widens a text field through the temporary field "XXAJ"; the field keeps its name as the target
// writes it, its values, and ends up after the table's other fields with the template's default.
void WidenField(Database &db, const QString &table, const QString &oldName, const FieldDef &wanted)
{
    db.AddField(table, TextField(TempField, wanted.size));
    CopyTextField(db, table, oldName, TempField);
    db.DropField(table, oldName);
    FieldDef widened = wanted;
    widened.name = oldName;
    db.AddField(table, widened);
    CopyTextField(db, table, TempField, oldName);
    db.DropField(table, TempField);
}

// Gives the target's fields the defaults of the template's fields of the same name and kind, so
// that a new row reads the same in an upgraded file as in a new one. The table is rewritten only
// when a default differs.
void TakeDefaults(Database &db, const QString &table, const QList<FieldDef> &wanted)
{
    QList<FieldDef> fields = db.Table(table).fields;
    bool differs = false;
    for (FieldDef &f : fields) {
        for (const FieldDef &w : wanted) {
            if (w.name.compare(f.name, Qt::CaseInsensitive) == 0 && w.kind == f.kind
                && w.defaultValue != f.defaultValue) {
                f.defaultValue = w.defaultValue;
                differs = true;
            }
        }
    }
    if (differs)
        db.RebuildTable(table, fields);
}

// An older widening that stopped after its field was removed left the values in "XXAJ". When the
// template then names exactly one text field that the table lacks, that is the field: it is
// re-created with the values of "XXAJ", which goes.
void FinishInterruptedWidening(Database &db, const QString &table, const QList<FieldDef> &wanted)
{
    const TableDef def = db.Table(table);
    if (def.FieldIndex(TempField) < 0)
        return;
    const FieldDef *missing = nullptr;
    for (const FieldDef &f : wanted) {
        if (def.FieldIndex(f.name) >= 0)
            continue;
        if (f.kind != FieldKind::Text || missing)
            return;
        missing = &f;
    }
    if (!missing)
        return;
    db.AddField(table, *missing);
    CopyTextField(db, table, TempField, missing->name);
    db.DropField(table, TempField);
}

void DropAllIndexes(Database &db, const QString &table)
{
    const TableDef def = db.Table(table);
    if (def.fields.isEmpty())
        return;
    QStringList names;
    for (const IndexDef &index : def.indexes)
        names << index.name;
    std::sort(names.begin(), names.end());
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        db.DropIndex(def.name, *it);
}

void SeedPaymentMethods(Database &db)
{
    AppState &s = St();
    s.RsMoyenpaiement = db.OpenTable(PaymentTable);
    s.RsMoyenpaiement->SetIndex(QStringLiteral("moyenpaiement1"));
    AddPaymentMethods(*s.RsMoyenpaiement);
}

// The shared handles the upgrade borrows: DbDossier, DbTemplate, RsEcr and RsMoyenpaiement
// stand for the databases being upgraded while it runs, and get back what they held afterwards.
class BorrowedHandles {
public:
    BorrowedHandles()
    {
        AppState &s = St();
        dossier_ = std::move(s.DbDossier);
        template_ = std::move(s.DbTemplate);
        ecr_ = std::move(s.RsEcr);
        methods_ = std::move(s.RsMoyenpaiement);
    }
    ~BorrowedHandles()
    {
        AppState &s = St();
        s.RsMoyenpaiement = std::move(methods_);
        s.RsEcr = std::move(ecr_);
        s.DbDossier = std::move(dossier_);
        s.DbTemplate = std::move(template_);
    }
    BorrowedHandles(const BorrowedHandles &) = delete;
    BorrowedHandles &operator=(const BorrowedHandles &) = delete;

private:
    std::unique_ptr<Database> dossier_;
    std::unique_ptr<Database> template_;
    std::unique_ptr<Recordset> ecr_;
    std::unique_ptr<Recordset> methods_;
};

// Puts back any index of the program's own structure that the template's indexes left out.
void KeepOwnIndexes(Database &target, const QList<TableDef> &ownTables)
{
    for (const TableDef &own : ownTables) {
        const QString table = TargetTable(target, own.name);
        if (table.isEmpty())
            continue;
        const TableDef have = target.Table(table);
        for (const IndexDef &index : own.indexes) {
            if (have.IndexIndex(index.name) < 0)
                target.CreateIndex(table, index);
        }
    }
}

void Upgrade(const QString &templatePath, const QString &targetPath,
             const QList<TableDef> &ownTables)
{
    AppState &s = St();
    s.DbTemplate = Database::Open(templatePath, OpenMode::Exclusive);
    s.DbDossier = Database::Open(targetPath, OpenMode::Shared);
    Database &tpl = *s.DbTemplate;
    Database &target = *s.DbDossier;

    platform::db::Transaction transaction(target);
    QList<TableDef> tables;
    for (const QString &name : UserTables(tpl))
        tables << tpl.Table(name);
    for (const QString &name : UserTables(target))
        DropAllIndexes(target, name);
    for (const TableDef &table : tables)
        SyncTable(target, table);
    for (const TableDef &table : tables)
        RebuildIndexes(target, table);
    KeepOwnIndexes(target, ownTables);

    // The window fills the entry lines; they are said done once the file has kept them.
    bool linesFilled = false;
    if (s.PaymentTableCreated) {
        SeedPaymentMethods(target);
        if (s.UpgradingDossier) {
            s.RsEcr = target.OpenTable(QStringLiteral("ecr"));
            s.RsEcr->SetIndex(QStringLiteral("ecr01"));
            linesFilled = ShowWindow(windows::Mnorme);
        }
    }
    s.RsMoyenpaiement.reset();
    s.RsEcr.reset();
    transaction.Commit();
    s.DbDossier.reset();
    s.DbTemplate.reset();
    if (linesFilled)
        platform::MsgBox(QStringLiteral("mise à niveau Ok"));
}

}   // namespace

QList<PaymentMethod> PaymentMethods()
{
    return {
        {1, QStringLiteral("Carte Bancaire")},    {2, QString::fromUtf8("Prélèvement")},
        {3, QStringLiteral("Virement")},          {4, QString::fromUtf8("Chèque")},
        {5, QString::fromUtf8("Numéraire")},      {6, QStringLiteral("TIP")},
        {7, QStringLiteral("Effet de Commerce")}, {8, QStringLiteral("Monnaie Electr.")},
        {9, QString::fromUtf8("sans Règl.- OD")},
    };
}

void AddPaymentMethods(Recordset &rs)
{
    for (const PaymentMethod &m : PaymentMethods()) {
        rs.AddNew();
        rs.SetField(fields::nor, m.nor);
        rs.SetField(fields::Lib, m.Lib);
        rs.Update();
    }
}

void SyncTable(Database &target, const TableDef &templateTable)
{
    const QList<FieldDef> wanted = templateTable.fields.mid(0, MaxTemplateFields);
    const QString table = TargetTable(target, templateTable.name);

    if (table.isEmpty()) {
        if (templateTable.name == PaymentTable)
            St().PaymentTableCreated = true;
        TableDef created{templateTable.name, wanted, {}};
        target.CreateTable(created);
        return;
    }

    FinishInterruptedWidening(target, table, wanted);
    for (const FieldDef &entry : wanted) {
        const TableDef def = target.Table(table);
        const int i = def.FieldIndex(entry.name);
        if (i < 0) {
            target.AddField(table, entry);
            FillEmptyFields(target, table);
            continue;
        }
        const FieldDef &have = def.fields[i];
        // Only a text field is ever widened, and a field never changes its kind.
        if (have.kind == FieldKind::Text && entry.kind == FieldKind::Text && have.size < entry.size)
            WidenField(target, table, have.name, entry);
    }
    TakeDefaults(target, table, wanted);
}

void RebuildIndexes(Database &target, const TableDef &templateTable)
{
    const QString table = TargetTable(target, templateTable.name);
    if (table.isEmpty() || target.Table(table).fields.isEmpty())
        return;
    for (const IndexDef &index : templateTable.indexes)
        target.CreateIndex(table, index);
}

bool UpgradeDatabase(const QString &templatePath, const QString &targetPath,
                     const QList<TableDef> &ownTables)
{
    AppState &s = St();
    s.PaymentTableCreated = false;
    if (!QFileInfo::exists(templatePath) || !QFileInfo::exists(targetPath))
        return true;
    std::optional<platform::WriteFault> fault;
    try {
        BorrowedHandles borrowed;
        try {
            Upgrade(templatePath, targetPath, ownTables);
            return true;
        } catch (...) {
            // Cursors before their database, the target (rolled back) before the template.
            s.RsMoyenpaiement.reset();
            s.RsEcr.reset();
            s.DbDossier.reset();
            s.DbTemplate.reset();
            throw;
        }
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const platform::db::DbError &e) {
        // Another running copy holds a file: the caller tells the user the program is open.
        if (e.kind == platform::db::DbErrorKind::Busy)
            throw;
        fault = platform::db::WriteFaultOf(e);
    } catch (const std::exception &) {
        // Reported below; nothing of the target has changed.
    }
    platform::MsgBox(platform::WithWriteCause(QString::fromUtf8("La mise à niveau de la base de "
                                                                "données ")
                                                  + platform::ShownPath(targetPath)
                                                  + QString::fromUtf8(" n'a pu s'effectuer"),
                                              fault, QLatin1String(""))
                     + QString::fromUtf8(": la base est restée inchangée, la mise à niveau sera "
                                         "reprise au prochain démarrage."));
    return false;
}

}   // namespace app
