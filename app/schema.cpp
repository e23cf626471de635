// Tables, fields and indexes of the two kinds of database. Text sizes are at least what the entry
// boxes accept; every account number field holds 9 characters, as "8RESULTAT" needs. Where a
// sought key leaves later keys open, the order is completed so that every walk is total and
// stable; the hidden row number ends every key, so equal keys keep the order they were written in.
// The one-row tables (agent, sauv, entete, fic) are never sought: their index is on a field of
// the row only because every index needs a key.
// Every field has a default: a new row reads False in its Yes/No fields, the empty text in its
// texts, 0 in its numbers and the empty date in its dates, before and after it is written.
// Beside each field, what it holds. Labels and names are there to be shown; beyond them, "shown
// only" marks a field that windows show or edit but no computation reads, and "never read" one
// that nothing reads.
#include "app/schema.h"

#include "app/fields.h"
#include "platform/db/values.h"

namespace app {
namespace {

using platform::db::FieldDef;
using platform::db::FieldKind;
using platform::db::IndexDef;
using platform::db::TableDef;

constexpr int AccountSize = 9;

FieldDef Declared(const QString &name, FieldKind kind, int size)
{
    FieldDef f{name, kind, size, {}};
    f.defaultValue = platform::db::ToStored(f, EmptyValue(kind));
    return f;
}

// A field of each kind (Num2: an amount with two decimals).
FieldDef Text(const QString &name, int size)
{
    return Declared(name, FieldKind::Text, size);
}

FieldDef Integer(const QString &name)
{
    return Declared(name, FieldKind::Integer, 0);
}

FieldDef Whole(const QString &name)
{
    return Declared(name, FieldKind::Whole, 0);
}

FieldDef Amount(const QString &name)
{
    return Declared(name, FieldKind::Num2, 0);
}

FieldDef Bool(const QString &name)
{
    return Declared(name, FieldKind::Bool, 0);
}

FieldDef Date(const QString &name)
{
    return Declared(name, FieldKind::Date, 0);
}

// A unique index is also the table's primary key: no table has two.
IndexDef Index(const char *name, const QStringList &fields, bool unique = false)
{
    return IndexDef{QString::fromLatin1(name), fields, unique, unique};
}

// The login password; one row.
TableDef Agent()
{
    // The stored form of the password is a salted hash (e.g. "$y$j9T$...$..."), far longer than
    // the 6 characters a password has.
    return TableDef{"agent",
                    {
                        Text(fields::mpp, 128),   // the password's salted hash
                    },
                    {Index("agent01", {fields::mpp})}};
}

// One row per dossier.
TableDef Dossier()
{
    return TableDef{
        "dossier",
        {
            Text(fields::code, 4),   // the dossier's code, also its folder's name
            Text(fields::Lib, 30),   // its name, in the main window's caption and on prints
            Bool(fields::bcheck1),   // chart of accounts option: entry accounts only
            Bool(fields::bcheck2),   // chart option: only the 2035 accounts of classes 6 and 7
            Bool(fields::bcheck3),   // chart option: in the order of the 2035 lines
        },
        {Index("dossier01", {fields::code}, true)}};
}

// The last backup folder; one row.
TableDef Sauv()
{
    return TableDef{"sauv",
                    {
                        Text(fields::chemin, 50),   // the last backup's folder, empty for none
                    },
                    {Index("sauv01", {fields::chemin})}};
}

// One row per line of a piece.
TableDef Ecr()
{
    return TableDef{
        "ecr",
        {
            Integer(fields::numex),             // the fiscal year (exo.numex)
            Text(fields::jocod, 2),             // the journal: "DP" expenses, "RC" receipts
            Integer(fields::pinum),             // the piece's number in the year's journal
            Integer(fields::brnum),             // the line's number in the piece
            Text(fields::numcp, AccountSize),   // the account, a level-9 row of plancpt
            Date(fields::ecdat),                // the entry date
            Integer(fields::ecday),             // the day of ecdat
            Integer(fields::joan),              // the year of the journal month the line is in
            Integer(fields::jomois),            // that month, 1 to 12
            Text(fields::eclib, 30),            // the piece's label, the same on each line
            Amount(fields::ecmon),              // the amount
            Text(fields::ecsdc, 1),             // the side: "D" debit, any other credit
            Text(fields::refpi, 10),            // the piece's reference
            Integer(fields::mp),                // the payment method (Moyenpaiement.nor), 0 none
            Date(fields::datpi),                // the piece's date (voucher or invoice)
            Date(fields::opdat),                // the accounting date, the FEC file's date
            Bool(fields::bval),                 // validated; a draft while False
            Date(fields::datval),               // the validation date
            Bool(fields::bbanq),                // its account is under reconciliation (crab)
            Date(fields::banqd),                // its date on the bank side (its statement)
            Integer(fields::banqt),             // its reconciliation state (app::BankState, 0-3)
            Integer(fields::numr),              // its row in the reconciliation grid, -1 none
        },
        {Index("ecr01", {fields::numex, fields::jocod, fields::pinum, fields::brnum}, true),
         Index("ecr02",
               {fields::numex, fields::jocod, fields::ecdat, fields::pinum, fields::brnum}),
         Index("ecr03", {fields::numex, fields::numcp, fields::ecdat, fields::jocod, fields::pinum,
                         fields::brnum}),
         Index("ecr04", {fields::numcp, fields::numex, fields::ecdat}),
         Index("ecr05", {fields::numex, fields::numcp, fields::banqd, fields::ecdat}),
         Index("ecr06", {fields::numex})}};
}

// One row per fiscal year. It runs from the first day of moisd/And to the last of moisf/anf.
TableDef Exo()
{
    return TableDef{
        "exo",
        {
            Integer(fields::numex),     // the year's number: 1, then the highest plus 1
            Text(fields::Lib, 30),      // its label, in captions and lists
            Whole(fields::And),         // the start year
            Whole(fields::moisd),       // the start month, 1 to 12
            Whole(fields::anf),         // the end year
            Whole(fields::moisf),       // the end month, 1 to 12
            Bool(fields::bclot),        // closed: read only, no entry and no import
            Integer(fields::nbec),      // its lines, counted by the recalculation of totals
            Integer(fields::nbpiece),   // its pieces, counted by the recalculation; never read
            Integer(fields::pinumd),    // the last piece number of journal "DP"
            Integer(fields::pinumr),    // the last piece number of journal "RC"
            Bool(fields::bfec),         // a FEC file was written for the year; shown only
            Date(fields::datfic),       // the day it was written; shown only
            Text(fields::nomfic, 24),   // its file name; shown only
        },
        {Index("exo01", {fields::numex}, true)}};
}

// The chart of accounts: levels 1 to 8 come with the template rows, level 9 from the user.
TableDef Plancpt()
{
    return TableDef{"plancpt",
                    {
                        Text(fields::numcp, AccountSize),   // the account's number
                        Text(fields::pclib, 30),            // its label
                        Text(fields::pcniv, 1),             // its level: "9" takes entries
                        Text(fields::pcent, 1),             // "N" on every account; never read
                        Text(fields::a2035, 4),             // the 2035-A line it feeds (a2035.code)
                    },
                    {Index("plancpt01", {fields::numcp, fields::pcniv}, true),
                     Index("plancpt02", {fields::a2035})}};
}

// The totals of one account in one fiscal year.
TableDef Soldcpt()
{
    return TableDef{"soldcpt",
                    {
                        Integer(fields::numex),             // the fiscal year
                        Text(fields::numcp, AccountSize),   // the account
                        Amount(fields::debit),              // the sum of its debit lines
                        Amount(fields::credit),             // the sum of its credit lines
                    },
                    {Index("soldcpt01", {fields::numex, fields::numcp}, true)}};
}

// The voucher models.
TableDef Typecr()
{
    QList<FieldDef> defs{
        Text(fields::typec, 6),     // the model's code
        Text(fields::libec, 30),    // the label it gives the piece
        Text(fields::journal, 2),   // its journal, "DP" or "RC"; empty for both
        Integer(fields::mp),        // the payment method it gives the piece, 0 none
        Integer(fields::delai),     // the piece's date is the entry date less these days
    };
    // Line k of the model: its account (empty: the line is not used), side ("D" or "C") and
    // amount (0: none).
    for (int i = 1; i <= fields::ModelLines; ++i)
        defs << Text(fields::nocp(i), AccountSize);
    for (int i = 1; i <= fields::ModelLines; ++i)
        defs << Text(fields::sens(i), 1);
    for (int i = 1; i <= fields::ModelLines; ++i)
        defs << Amount(fields::mont(i));
    return TableDef{"typecr", defs, {Index("typecr01", {fields::typec}, true)}};
}

// The lines and sub-lines of the 2035-A return.
TableDef A2035()
{
    return TableDef{
        "a2035",
        {
            Text(fields::code, 4),      // the line's key: its number and rubric, "07AG"
            Whole(fields::nol),         // its number; shown only
            Text(fields::ref, 2),       // its rubric letters; shown only
            Text(fields::Lib, 50),      // its label
            Bool(fields::brec),         // a receipts line; False: an expenses line
            Bool(fields::badeduire),    // "A déduire"; shown and edited, no computation reads it
            Text(fields::soustot, 4),   // the line it is totalled into; empty for a top line
        },
        {Index("a203501", {fields::code}, true), Index("a203502", {fields::soustot})}};
}

// The bank accounts under reconciliation in each fiscal year.
TableDef Crab()
{
    return TableDef{"crab",
                    {
                        Integer(fields::numex),             // the fiscal year
                        Text(fields::numcp, AccountSize),   // the bank account (level 9)
                    },
                    {Index("crab01", {fields::numex, fields::numcp})}};
}

// The bank statements of a reconciled account.
TableDef Crabr()
{
    return TableDef{"crabr",
                    {
                        Integer(fields::numex),             // the fiscal year
                        Text(fields::numcp, AccountSize),   // the bank account
                        Integer(fields::numr),              // the statement's number, 0 opening
                        Date(fields::datfin),               // the statement's date
                        Amount(fields::ecmon),              // its balance, never negative
                        Text(fields::ecsdc, 1),             // the balance's side, "D" or "C"
                    },
                    {Index("crabr01", {fields::numex, fields::numcp, fields::numr})}};
}

// The bank-only lines of a reconciled account: on a statement, not in the year's entries.
TableDef Ajb()
{
    return TableDef{"ajb",
                    {
                        Integer(fields::numex),             // the fiscal year
                        Text(fields::numcp, AccountSize),   // the bank account
                        Integer(fields::numpi),             // its number among the same day's
                        Date(fields::ecdat),                // its date on the statement
                        Amount(fields::ecmon),              // its amount, never negative
                        Text(fields::ecsdc, 1),             // its side, "D" or "C"
                        Integer(fields::banqt),             // 4 previous year, 5 bank error
                        Integer(fields::numr),              // its row in the grid, -1 none
                    },
                    {Index("ajb01", {fields::numex, fields::numcp, fields::ecdat}),
                     Index("ajb02", {fields::numex, fields::numcp})}};
}

// The nine payment methods.
TableDef Moyenpaiement()
{
    return TableDef{"Moyenpaiement",
                    {
                        Integer(fields::nor),    // the method's code, 1 to 9
                        Text(fields::Lib, 17),   // its label
                    },
                    {Index("moyenpaiement1", {fields::nor}, true)}};
}

// The practitioner's identity; one row, edited by the identity window.
TableDef Entete()
{
    return TableDef{"entete",
                    {
                        Integer(fields::enr),      // 1; never read
                        Text(fields::nom, 30),     // the name, required; shown only
                        Text(fields::nomc, 40),    // the full name; shown only
                        Text(fields::ad1, 30),     // the address; shown only
                        Text(fields::ad3, 24),     // the town; shown only
                        Text(fields::cp, 5),       // the postal code; shown only
                        Text(fields::tel, 20),     // the telephone; shown only
                        Text(fields::fax, 20),     // the fax; shown only
                        Text(fields::siren, 30),   // the SIREN number, in the FEC file's name
                        Text(fields::ape, 5),      // the APE code; shown only
                        Text(fields::notva, 35),   // the intra-community VAT number; shown only
                        Text(fields::lig1, 50),    // empty; never read
                        Text(fields::lig2, 50),    // empty; never read
                        Text(fields::lig3, 50),    // empty; never read
                    },
                    {Index("entete01", {fields::enr})}};
}

// The layout of the receipts file the import reads; one row.
TableDef Fic()
{
    // c1 to c13: the file's column (0: absent) of the journal, piece number, line number,
    // extraction date, account, piece reference, label, debit, credit, payment date, payment
    // method's code, its label and invoice date. m1 to m9: the file's code of payment method 1
    // to 9.
    QList<FieldDef> defs;
    for (int i = 1; i <= fields::LayoutColumnCount; ++i)
        defs << Integer(fields::c(i));
    for (int i = 1; i <= fields::LayoutCodeCount; ++i)
        defs << Text(fields::m(i), 20);
    defs << Integer(fields::nl)       // the title lines to skip
         << Bool(fields::bcentimes)   // the file's amounts are in cents
         << Integer(fields::nor);     // 1; never read
    return TableDef{"fic", defs, {Index("fic01", {fields::nor})}};
}

}   // namespace

QDate EmptyDate()
{
    return QDate(100, 1, 1);
}

QVariant EmptyValue(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Bool:
        return false;
    case FieldKind::Text:
    case FieldKind::Memo:
        return QString(QLatin1String(""));
    case FieldKind::Date:
        return EmptyDate();
    case FieldKind::Num2:
    case FieldKind::Integer:
    case FieldKind::Whole:
        return qint64(0);
    case FieldKind::Double:
        return 0.0;
    }
    return {};
}

QList<TableDef> ControlSchema()
{
    return {Agent(), Dossier(), Sauv()};
}

QList<TableDef> DossierSchema()
{
    return {Ecr(),  Exo(),   Plancpt(), Soldcpt(),       Typecr(), A2035(),
            Crab(), Crabr(), Ajb(),     Moyenpaiement(), Entete(), Fic()};
}

int DossierTextSize(const QString &table, const QString &field)
{
    static const QList<TableDef> schema = DossierSchema();
    for (const TableDef &t : schema) {
        if (t.name.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        const int index = t.FieldIndex(field);
        if (index < 0 || t.fields[index].kind != FieldKind::Text)
            return 0;
        return platform::db::TextCapacity(t.fields[index]);
    }
    return 0;
}

}   // namespace app
