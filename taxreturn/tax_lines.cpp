// The 2035-A lines: codes, levels, use, checks and writes.
#include "taxreturn/tax_lines.h"

#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/row_write.h"
#include "app/state.h"
#include "platform/db/recordset.h"

#include <QSet>
#include <functional>

namespace taxreturn {
namespace {

// a203501 and plancpt01 are the resting indexes that every function puts back. a203501 orders by
// code, a203502 is sought by soustot and plancpt02 by the a2035 link.
const QString kA203501 = QStringLiteral("a203501");
const QString kA203502 = QStringLiteral("a203502");
const QString kPlancpt01 = QStringLiteral("plancpt01");
const QString kPlancpt02 = QStringLiteral("plancpt02");

platform::db::Recordset &Lines()
{
    return app::Rs(app::St().RsA2035);
}

QString TextOf(const platform::db::Recordset &rs, const QString &field)
{
    return rs.Field(field).toString();
}

// The first row of the cursor at or after `code` on its current index has `field` == code.
bool StartsWithCode(platform::db::Recordset &rs, const QString &field, const QString &code)
{
    // The seek lands on the first key at or after code, which is accepted only if its field equals
    // code without regard to case. For example, seeking 07 on a203502 is true when some line
    // totals into 07.
    rs.Seek(QStringLiteral(">="), {code});
    return !rs.NoMatch() && CodeKey(TextOf(rs, field)) == CodeKey(code);
}

bool IsLineNumber(const QString &number)
{
    // One or two digits worth at least 1: 7 and 07 pass, while 0, 00, 123 and 7a fail.
    if (number.isEmpty() || number.size() > 2)
        return false;
    for (const QChar c : number)
        if (!c.isDigit())
            return false;
    return number.toInt() >= 1;
}

}   // namespace

LineKey ComposeLineKey(const QString &number, const QString &rubric)
{
    // The number is not validated here; CheckNewLine runs IsLineNumber on the same trimmed text
    // first. The text 07 gives nol 7 through toInt.
    QString text = number.trimmed();
    if (text.size() == 1)
        text.prepend(QLatin1Char('0'));
    const QString ref = rubric.trimmed();
    return {text + ref, text.toInt(), ref};
}

QString CodeKey(const QString &code)
{
    return code.toUpper();
}

TaxLine TaxLineOf(const platform::db::Recordset &row)
{
    TaxLine line;
    line.code = TextOf(row, fields::code);
    line.nol = int(row.Field(fields::nol).toLongLong());
    line.ref = TextOf(row, fields::ref);
    line.lib = TextOf(row, fields::Lib);
    line.brec = row.Field(fields::brec).toBool();
    line.badeduire = row.Field(fields::badeduire).toBool();
    line.soustot = TextOf(row, fields::soustot);
    line.bookmark = row.Bookmark();
    return line;
}

QList<TaxLine> ReadTaxLines()
{
    platform::db::Recordset &rs = Lines();
    // The index is set first so that the rows come in code order; an empty table returns at once.
    rs.SetIndex(kA203501);
    QList<TaxLine> lines;
    if (rs.RecordCount() == 0)
        return lines;
    for (const platform::db::Recordset &row : rs.Rows())
        lines.push_back(TaxLineOf(row));
    return lines;
}

TaxLineSet::TaxLineSet(QList<TaxLine> lines) : lines_(std::move(lines))
{
    // Keys are upper-cased codes, and a later line with the same key replaces an earlier one in
    // byCode_.
    for (int i = 0; i < lines_.size(); ++i)
        byCode_.insert(CodeKey(lines_[i].code), i);
    // Follow each line's chain of targets up to a top-level line; a chain that leaves the table
    // or comes back on itself ends nowhere.
    for (int i = 0; i < lines_.size(); ++i) {
        QSet<int> seen;
        int at = i;
        // A top-level line stops at once with at equal to i. If 07AG totals into 07, a top-level
        // line, then 07AG ends at 07. With A into B and B into A, A is met again and ends at -1,
        // and a target no line bears also gives -1.
        while (at >= 0 && !lines_[at].soustot.isEmpty()) {
            if (seen.contains(at)) {
                at = -1;
                break;
            }
            seen.insert(at);
            at = byCode_.value(CodeKey(lines_[at].soustot), -1);
        }
        top_.insert(CodeKey(lines_[i].code), at);
    }
}

const TaxLine *TaxLineSet::Find(const QString &code) const
{
    const int i = byCode_.value(CodeKey(code), -1);
    return i < 0 ? nullptr : &lines_[i];
}

const TaxLine *TaxLineSet::TopLine(const QString &code) const
{
    const int i = top_.value(CodeKey(code), -1);
    return i < 0 ? nullptr : &lines_[i];
}

const TaxLine *TaxLineSet::CountingLine(const QVariant &link) const
{
    // A Null or invalid link, an empty code, or a line with no top-level line counts as no line.
    // Otherwise the linked line itself is returned, not its top.
    if (!link.isValid() || link.isNull())
        return nullptr;
    const QString code = link.toString();
    if (code.isEmpty() || !TopLine(code))
        return nullptr;
    return Find(code);
}

QList<const TaxLine *> TaxLineSet::LinesUnder(const TaxLine &top) const
{
    QList<const TaxLine *> out;
    // Depth first from the top line: the lines are in code order, so each line's children are
    // met in code order. A line can be reached from one parent only, so no line repeats.
    std::function<void(const QString &)> under = [&](const QString &parent) {
        for (const TaxLine &line : lines_) {
            if (line.soustot.isEmpty() || CodeKey(line.soustot) != CodeKey(parent))
                continue;
            // A line that totals into itself would recurse forever, so it is skipped.
            if (CodeKey(line.code) == CodeKey(parent))
                continue;
            out.push_back(&line);
            under(line.code);
        }
    };
    // This compares addresses. top must be this set's own top-level element, taken from Lines() or
    // Find; a copy or a sub-line gives an empty list.
    if (TopLine(top.code) == &top)
        under(top.code);
    return out;
}

bool HasSubLines(const QString &code)
{
    platform::db::Recordset &rs = Lines();
    // The caller's current row is kept and restored around the seek on a203502. DeleteTaxLine and
    // ShowTaxLine rely on that row staying put.
    const std::optional<qint64> kept = app::CurrentRow(rs);
    rs.SetIndex(kA203502);
    const bool found = StartsWithCode(rs, fields::soustot, code);
    rs.SetIndex(kA203501);
    if (kept)
        rs.SetBookmark(*kept);
    return found;
}

bool LineInUse(const QString &code)
{
    // Sub-lines are checked first; the account check then seeks plancpt by its a2035 link and sets
    // plancpt01 back.
    if (HasSubLines(code))
        return true;
    platform::db::Recordset &plan = app::Rs(app::St().RsPlancpt);
    plan.SetIndex(kPlancpt02);
    const bool linked = StartsWithCode(plan, fields::a2035, code);
    plan.SetIndex(kPlancpt01);
    return linked;
}

QString NumberRubricText(const TaxLine &line)
{
    return QString::number(line.nol) + QLatin1Char(' ') + line.ref;
}

QString TotalsIntoText(const QString &soustot)
{
    return soustot.left(2) + QLatin1Char(' ') + soustot.mid(2);
}

QString SideText(bool brec)
{
    return brec ? QStringLiteral("Rec.") : QStringLiteral("DEP.");
}

QString CheckNewLine(const QString &number, const QString &rubric)
{
    // The number is trimmed before the check. The seek uses the composed code, e.g. 7 and AG seek
    // 07AG, and it moves the current row of RsA2035.
    if (!IsLineNumber(number.trimmed()))
        return QStringLiteral("Ligne obligatoire!");
    platform::db::Recordset &rs = Lines();
    rs.SetIndex(kA203501);
    rs.Seek(QStringLiteral("="), {ComposeLineKey(number, rubric).code});
    if (!rs.NoMatch())
        return QStringLiteral("Code existant ligne+ rubrique!");
    return QString();
}

QString CheckTarget(const QString &code, const QString &target)
{
    // Only a non-empty target on a line with sub-lines is refused. That the target is top-level
    // comes from TargetChoices, which offers no other lines.
    if (target.isEmpty() || code.isEmpty() || !HasSubLines(code))
        return QString();
    return QStringLiteral("Cette ligne a des sous-lignes : elle ne peut pas être totalisée dans "
                          "une autre ligne.");
}

void SaveTaxLine(bool adding, const LineEntry &entry)
{
    platform::db::Recordset &rs = Lines();
    // The index is set before the write so that the row left current is on a203501. When editing,
    // WaitEdit acts on whatever row is current, so the caller must place RsA2035 on the line
    // first.
    rs.SetIndex(kA203501);
    app::WriteRowLeavingItCurrent(*app::St().DbDossier, rs, [&] {
        if (adding) {
            const LineKey key = ComposeLineKey(entry.number, entry.rubric);
            app::WaitAddNew(rs);
            rs.SetField(fields::code, key.code);
            rs.SetField(fields::nol, key.nol);
            rs.SetField(fields::ref, key.ref);
        } else {
            app::WaitEdit(rs);
        }
        rs.SetField(fields::Lib, entry.lib);
        rs.SetField(fields::soustot, entry.soustot);
        rs.SetField(fields::brec, entry.brec);
        rs.SetField(fields::badeduire, entry.badeduire);
        rs.Update();
    });
}

bool DeleteTaxLine(qint64 bookmark)
{
    platform::db::Recordset &rs = Lines();
    rs.SetBookmark(bookmark);
    // LineInUse goes through HasSubLines, which puts the cursor back on this row, so the delete
    // below removes the row at bookmark.
    if (LineInUse(rs.Text(fields::code)))
        return false;
    app::WriteRow(*app::St().DbDossier, rs, [&rs] { app::WaitDelete(rs); });
    return true;
}

QList<TargetChoice> TargetChoices(qint64 exclude)
{
    QList<TargetChoice> choices{{QStringLiteral("    pas de totalisation"), QString()}};
    for (const TaxLine &line : ReadTaxLines()) {
        // Sub-lines are skipped so that a line can total only into a top-level line. The edited
        // line is skipped so that it cannot total into itself.
        if (!line.soustot.isEmpty() || line.bookmark == exclude)
            continue;
        choices.push_back({QString::number(line.nol) + QLatin1Char(' ') + line.ref.trimmed()
                               + QLatin1Char(' ') + line.lib,
                           line.code});
    }
    return choices;
}

}   // namespace taxreturn
