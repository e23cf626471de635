// What the writes of pieces share.
#include "entry/piece_write.h"

#include "app/bank_flags.h"
#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/state.h"
#include "app/totals.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace entry {
using platform::db::Recordset;

// PieceWrite opens one transaction on the dossier database over RsEcr, RsSoldcpt and RsExo, and
// the other functions run inside it while the caller holds it until Commit. PieceLineRows finds a
// piece's rows on RsEcr through index ecr01 by its year, journal and number. RemovePieceLines
// walks those rows twice: first it checks them all, then it takes each out of the totals and
// deletes it. AddEntryLine inserts one line field by field and gives back its bookmark. Every
// function here moves the shared RsEcr cursor.
PieceWrite::PieceWrite()
    : ActWrite(*app::St().DbDossier, {&app::St().RsEcr, &app::St().RsSoldcpt, &app::St().RsExo})
{}

QList<qint64> PieceLineRows(int number)
{
    app::AppState &s = app::St();
    Recordset &ecr = app::Rs(s.RsEcr);
    ecr.SetIndex(QStringLiteral("ecr01"));
    QList<qint64> rows;
    // The walk stops at the first row of another year, journal or piece, so a piece with no lines
    // gives an empty list.
    const auto onPiece = [&](const Recordset &r) {
        return r.Int(fields::numex) == s.CurrentFiscalYear && r.Text(fields::jocod) == s.JournalCode
               && r.Int(fields::pinum) == number;
    };
    const QVariantList piece{s.CurrentFiscalYear, s.JournalCode, number};
    for (Recordset &line : ecr.RowsFrom(QStringLiteral("="), piece).While(onPiece))
        rows << line.Bookmark();
    return rows;
}

void RemovePieceLines(int number)
{
    Recordset &ecr = app::Rs(app::St().RsEcr);
    const QList<qint64> rows = PieceLineRows(number);
    // Every row is checked before the first deletion, so a piece holding a validated line is
    // refused with its lines and totals untouched.
    for (qint64 row : rows) {
        ecr.SetBookmark(row);
        if (ecr.Field(fields::bval).toBool())
            throw platform::db::DbError(QStringLiteral("a validated line is never removed"));
    }
    // Each line is current when it is deleted (its bookmark was just read), and a deletion that
    // fails throws: nothing is left to read back.
    for (qint64 row : rows) {
        ecr.SetBookmark(row);
        // The totals are lowered while the row is still current; -1 undoes the +1 posting a line
        // gets when it is added.
        app::PostEntryToBalance(app::St().CurrentFiscalYear, ecr, -1);
        app::WaitDelete(ecr);
    }
}

qint64 AddEntryLine(Recordset &ecr, const NewEntryLine &line)
{
    app::WaitAddNew(ecr);
    ecr.SetField(fields::numex, line.numex);
    ecr.SetField(fields::pinum, line.pinum);
    ecr.SetField(fields::brnum, line.brnum);
    ecr.SetField(fields::jocod, line.jocod);
    ecr.SetField(fields::opdat, line.opdat);
    ecr.SetField(fields::joan, line.joan);
    ecr.SetField(fields::jomois, line.jomois);
    ecr.SetField(fields::ecday, line.ecday);
    ecr.SetField(fields::ecdat, line.ecdat);
    ecr.SetField(fields::numcp, line.numcp);
    ecr.SetField(fields::eclib, line.eclib);
    ecr.SetCents(fields::ecmon, line.cents);
    ecr.SetField(fields::ecsdc, app::SideText(line.side));
    ecr.SetField(fields::refpi, line.refpi);
    ecr.SetField(fields::mp, line.mp);
    ecr.SetField(fields::datpi, line.datpi);
    // An empty datval leaves the field as the insert sets it, and a draft keeps the insert's bval.
    if (line.datval)
        ecr.SetField(fields::datval, *line.datval);
    if (line.validated)
        ecr.SetField(fields::bval, true);
    // The bank fields start from the line's entry date ecdat.
    if (line.bankLine)
        app::SetBankFields(ecr, line.ecdat);
    ecr.Update();
    // The bookmark comes from LastModified, so callers can return to the new row after the cursor
    // moves.
    return ecr.LastModified();
}

}   // namespace entry
