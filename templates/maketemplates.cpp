// Build tool: writes the delivered template databases from the schema and the starting rows.
//   maketemplates <rows folder> <output folder>
// tavctlvid.mdb is the empty control database; tavcptvid.mdb the dossier database with the rows
// of a2035-lines.csv and chart-of-accounts.csv, and the payment methods the structure upgrade
// also writes. Empty texts are written as the empty text, never as Null.
#include "app/schema.h"
#include "app/upgrade.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "template_rows.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <stdexcept>

namespace {

using platform::db::Database;
using platform::db::FieldKind;
using platform::db::TableDef;

QVariant Value(FieldKind kind, const QString &text)
{
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return QString(text);   // "" stays the empty text
    case FieldKind::Bool:
        return text.trimmed() == QLatin1String("1");
    case FieldKind::Integer:
    case FieldKind::Whole:
        return text.trimmed().toLongLong();
    default:
        throw std::runtime_error("field kind without a starting value: " + text.toStdString());
    }
}

void LoadRows(Database &db, const QString &table, const QString &path)
{
    const templates::RowFile file = templates::ReadRowFile(path);
    const TableDef def = db.Table(table);
    auto rs = db.OpenTable(table);
    for (const QStringList &row : file.rows) {
        rs->AddNew();
        for (int i = 0; i < file.fields.size(); ++i) {
            const int at = def.FieldIndex(file.fields[i]);
            if (at < 0)
                throw std::runtime_error(path.toStdString() + ": no field "
                                         + file.fields[i].toStdString());
            rs->SetField(def.fields[at].name, Value(def.fields[at].kind, row[i]));
        }
        rs->Update();
    }
}

// Writes under a temporary name and moves into place, so a failed run leaves no half template.
template <typename Fill>
void Write(const QString &path, const QList<TableDef> &schema, Fill fill)
{
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    {
        auto db = Database::Create(temporary, schema);
        fill(*db);
        db->Close();
    }
    QFile::remove(path);
    if (!QFile::rename(temporary, path))
        throw std::runtime_error("cannot write " + path.toStdString());
}

}   // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: maketemplates <rows folder> <output folder>\n");
        return 2;
    }
    const QDir rows(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    try {
        Write(out.filePath(QLatin1String(app::ControlTemplateFile)), app::ControlSchema(),
              [](Database &) {});
        Write(out.filePath(QLatin1String(app::DossierTemplateFile)), app::DossierSchema(),
              [&rows](Database &db) {
                  LoadRows(db, QStringLiteral("plancpt"),
                           rows.filePath(QStringLiteral("chart-of-accounts.csv")));
                  LoadRows(db, QStringLiteral("a2035"),
                           rows.filePath(QStringLiteral("a2035-lines.csv")));
                  app::AddPaymentMethods(*db.OpenTable(QStringLiteral("Moyenpaiement")));
              });
    } catch (const std::exception &e) {
        std::fprintf(stderr, "maketemplates: %s\n", e.what());
        return 1;
    }
    return 0;
}
