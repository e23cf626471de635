// The lines of the 2035-A return (table a2035): how a new line's code is made from its number and
// rubric, the two levels of lines and where each line ends up in the return, whether a line is in
// use, and the checks and writes of the line dialog. Every function works on the shared cursors
// RsA2035 and RsPlancpt and leaves them on their resting indexes a203501 and plancpt01.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform::db {
class Recordset;
}

namespace taxreturn {

// One row of a2035 as read.
struct TaxLine {
    QString code;
    int nol = 0;
    QString ref;
    QString lib;
    bool brec = false;        // receipts line ("Recette"), else expenses ("Dépense")
    bool badeduire = false;   // "A déduire"
    QString soustot;          // code of the line it totals into; "" for a top-level line
    qint64 bookmark = 0;
};

// The code, number and rubric of a line added with this number text and rubric (both trimmed):
// a one-character number gets a "0" in front, then the rubric follows ("7", "AG" -> 07AG, 7, AG;
// "12", "" -> 12, 12, "").
struct LineKey {
    QString code;
    int nol = 0;
    QString ref;
};
LineKey ComposeLineKey(const QString &number, const QString &rubric);

// Codes compare as the table's key does: without regard to case.
QString CodeKey(const QString &code);

// The line a row of a2035 holds.
TaxLine TaxLineOf(const platform::db::Recordset &row);

// Every line of a2035 in code order.
QList<TaxLine> ReadTaxLines();

// The lines of the table, and for each the top-level line it ends in: a top-level line ends in
// itself, a sub-line in the top-level line its chain of "totals into" reaches. A line whose chain
// reaches no line, or turns round in a loop, ends nowhere: the return cannot list it, and the
// accounts linked to it count as linked to no line.
class TaxLineSet {
public:
    TaxLineSet() = default;
    explicit TaxLineSet(QList<TaxLine> lines);
    static TaxLineSet Read() { return TaxLineSet(ReadTaxLines()); }

    const QList<TaxLine> &Lines() const { return lines_; }
    // The line of this code; nullptr when no line bears it.
    const TaxLine *Find(const QString &code) const;
    // The top-level line the line of `code` ends in; nullptr when it ends nowhere.
    const TaxLine *TopLine(const QString &code) const;
    // The line that an account linked through `link` (plancpt.a2035, possibly Null) counts in,
    // that is the linked line when the return lists it; nullptr when the account counts as linked
    // to no line (Null, "", a code no line bears, a line that ends nowhere).
    const TaxLine *CountingLine(const QVariant &link) const;
    // The lines listed under a top-level line, in the order the return lists them: each sub-line
    // in code order, followed at once by the lines that total into it.
    QList<const TaxLine *> LinesUnder(const TaxLine &top) const;

private:
    QList<TaxLine> lines_;
    QHash<QString, int> byCode_;
    QHash<QString, int> top_;   // code key -> index of its top-level line, -1 for nowhere
};

// A line is in use when a sub-line totals into it or an account (of any level) is linked to it.
bool LineInUse(const QString &code);
// The line has sub-lines of its own.
bool HasSubLines(const QString &code);

// Texts of the line list: the "Lig Rub" column ("7 AG", "12 "), the "T. en" column ("07 AG",
// " " for a top-level line), the side ("Rec." / "DEP.").
QString NumberRubricText(const TaxLine &line);
QString TotalsIntoText(const QString &soustot);
QString SideText(bool brec);

// The refusal of a new line numbered `number` with `rubric` (both as typed), empty when it may be
// added: "Ligne obligatoire!" without a number, "Code existant ligne+ rubrique!" when its code is
// taken.
QString CheckNewLine(const QString &number, const QString &rubric);
// The refusal of giving the line `code` the target `target`: a line that has sub-lines of its own
// stays a top-level line (the return lists two levels). Empty when accepted.
QString CheckTarget(const QString &code, const QString &target);

// What the line dialog writes.
struct LineEntry {
    QString number;   // adding only
    QString rubric;   // adding only
    QString lib;
    QString soustot;
    bool brec = false;
    bool badeduire = false;
};
// Adds a line (adding) or rewrites the label, target, side and flag of the current row of
// RsA2035 (its code, number and rubric never change), through the lock-waiting edits. The row
// written is left current, on index a203501. A refused write is cancelled and thrown, nothing
// written.
void SaveTaxLine(bool adding, const LineEntry &entry);

// Deletes the line of RsA2035 at `bookmark` unless it is in use, whatever the window offered;
// true when it went. Through the lock-waiting delete, whose refusal is thrown.
bool DeleteTaxLine(qint64 bookmark);

// The entries of the "Totalisation en" list: "    pas de totalisation" for no target, then every
// top-level line but the one at `exclude` (a bookmark, 0 for none), in code order.
struct TargetChoice {
    QString text;
    QString code;
};
QList<TargetChoice> TargetChoices(qint64 exclude);

}   // namespace taxreturn
