// What the user is told about a database of the program when something other than a plain
// opening happened: another running copy holds it, a template was refused, the check made while it
// was open found it damaged, a write to it was refused, a repair was made (and what it
// recovered), or a repair could not be made.
#pragma once

#include "platform/repair/repair_report.h"
#include "platform/system/write_back.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <tuple>

namespace app {

// A list in a message names its first items only, so that the message stays on the screen.
inline constexpr qsizetype ListShown = 20;
// Such a list as the user reads it: the first ListShown of `items`, one a line ("    <item>\n"),
// then how many it leaves out ("    … et 7 autres\n"): the items past those, and `beyond` more
// that `items` does not hold.
QString ListLines(const QStringList &items, qint64 beyond = 0);
// The same for items that are worded only when shown, each by `words(item)`.
template <typename Item, typename Words>
QString ListLinesOf(const QList<Item> &items, Words words)
{
    QStringList shown;
    for (const Item &item : items.first(std::min(items.size(), ListShown)))
        shown << words(item);
    return ListLines(shown, items.size() - shown.size());
}

// Paths are given as the user sees them ("/home/u/Tavrin-cpt/tavctl.mdb").
QString AlreadyOpenNotice(const QString &path);
QString RefusedTemplateNotice(const QString &path);
// The check made while the database was open found it damaged: nothing more is written to it,
// and it is repaired at its next opening when it could be marked for it (else its folder,
// `folder`, refuses writing, and the user is told what to do). `refusedWrite`: the news comes
// with the first write it refused, which is said not to have been saved.
QString DamageFoundNotice(const QString &path, const QString &folder, bool marked,
                          bool refusedWrite = false);
// The opening's own write was refused by the disk (`fault`): the file is sound, nothing of it
// changed, and it is not repaired.
QString DiskFaultAtOpeningNotice(const QString &path, std::optional<platform::WriteFault> fault);
// The disk could not read the file at its opening, even read again: the file may be sound,
// nothing of it changed, and it is not repaired.
QString ReadFaultAtOpeningNotice(const QString &path);
// The check made while the database was open could not read it, even read again: the file may
// be sound, nothing is marked for repair, and the disk is to be checked.
QString ReadFaultWhileOpenNotice(const QString &path);
// The database opened is one the system does not let the program write (a file the user may not
// write, in a protected folder, on a disk mounted read-only): it can be read, nothing can be saved.
QString WriteProtectedNotice(const QString &path);
// A write to the database was refused, nothing of it written: the database was found damaged
// while open (FoundDamaged is told by DamageFoundNotice instead), another program still reads
// it, or the system does not let it be written.
QString WriteRefusedNotice(const QString &path, platform::db::WriteRefusal why);

// The dossier totals after a repair: recalculated (in the repaired file, before it took the
// damaged one's place), kept as the repair read them when the lines could not give them (`why`,
// in the user's words, empty when no line explains it), or not concerned (the control
// database).
struct TotalsAfterRepair {
    enum State { NotConcerned, Recalculated, Kept } state;
    QString why;
};

// A piece of the repaired dossier that the user should check against the papers.
struct PieceToCheck {
    qint64 numex = 0;
    QString jocod;
    qint64 pinum = 0;
    // One of its amounts is no number (platform::db::IsNumberAmount): it is named « montant
    // illisible ». Not part of which piece it is: the same piece compares equal either way.
    bool unreadableAmount = false;
    bool operator==(const PieceToCheck &o) const
    {
        return std::tie(numex, jocod, pinum) == std::tie(o.numex, o.jocod, o.pinum);
    }
    bool operator<(const PieceToCheck &o) const
    {
        return std::tie(numex, jocod, pinum) < std::tie(o.numex, o.jocod, o.pinum);
    }
};

// A year whose row the repair lost while lines of it were kept: the first and last dates of
// those lines (invalid when none has a date).
struct LostYear {
    qint64 numex = 0;
    QDate first, last;
};

// What the repaired dossier's books say that the user must check.
struct DossierFindings {
    // In piece order, once each: pieces that lost lines, whose kept lines the file's own
    // indexes contradict (the piece a line's record gives and the one its index entries give),
    // that do not balance, or whose lines are on an account missing from the chart, dated
    // outside their year, or of a year that has no row.
    QList<PieceToCheck> pieces;
    // Lines the file's indexes told of past those the repair held for the notice
    // (RepairedTable::witnessedCount): their pieces are not in `pieces`.
    qint64 linesUntold = 0;
    // Each year as the user knows it, by its internal number: its label, else its months, else
    // (a year that lost its row) its lines' dates.
    QMap<qint64, QString> years;
    QSet<qint64> closedYears;   // those of `years` that are closed
    QList<LostYear> lostYears;
    // What stands before those years can be created again ("Nouveau" is there only while fewer
    // than two years are open, and a year's period meets no other's): the years that have no
    // line and whose period meets a lost year's dates, as the user knows them, to delete first;
    // and whether the years left open would still leave no room for them all, one to close
    // first.
    QStringList emptyYearsFirst;
    bool closeOneFirst = false;
    QStringList accountsLost;      // numbers of accounts the chart's index knows and lost
    QStringList accountsChanged;   // numbers the index gives of kept accounts that disagree
    // Numbers of accounts whole on disk that no entry of the chart's indexes names, set aside
    // as an older copy: the user may have added them since the indexes were last written.
    QStringList accountsSetAside;
    qint64 accountsUntold = 0;   // accounts lost or that disagree, told past those held
    // Rows of the other tables that the file's own indexes contradict, or know and were lost,
    // each as the user can find it ("3 « Chèque » (le reste du fichier indique 2)"), by table.
    struct RowsToCheck {
        QString table;
        QStringList rows;
        qint64 untold = 0;   // rows told past those held, not in `rows`
    };
    QList<RowsToCheck> rowsToCheck;
    // The accounts whose totals, as the damaged file stored them, differed from those its kept
    // lines give ("512100, exercice 2013"): those lines may be an older copy.
    QStringList totalsOffLines;
    bool IsEmpty() const
    {
        return pieces.isEmpty() && linesUntold == 0 && lostYears.isEmpty() && accountsLost.isEmpty()
               && accountsChanged.isEmpty() && accountsSetAside.isEmpty() && accountsUntold == 0
               && rowsToCheck.isEmpty() && totalsOffLines.isEmpty();
    }
};

// What follows a piece's name in every list of pieces when one of its amounts is no number:
// " (montant illisible)", else nothing.
QString UnreadableAmountMark(const PieceToCheck &piece);
// Whether one of `pieces` holds an amount that is no number: the lists' opening then says so.
bool AnyUnreadableAmount(const QList<PieceToCheck> &pieces);

// What every message that sends the user to a piece's month list adds when the year of one of
// its pieces is closed: a closed year's months are out of the entry's reach. The help says it in
// the same words.
QString ReopenClosedYearAdvice();

// The check made while the dossier was open found pieces that do not balance (a line's amount
// changed outside the program: the file itself is sound, nothing is repaired): each named as the
// repair names them, its year as `years` knows it, and what to do (`closedYear`: one of their
// years is closed).
QString UnbalancedFoundNotice(const QString &path, const QList<PieceToCheck> &pieces,
                              const QMap<qint64, QString> &years, bool closedYear = false);

// A year as the user knows it, from what its row holds: its label, else its months ("01/2012 à
// 12/2012"), else its number.
QString YearAsKnown(qint64 numex, const QString &label, int startMonth, int startYear, int endMonth,
                    int endYear);
// A year that lost its row, by its lines' dates.
QString LostYearAsKnown(const LostYear &year);

// The repair was made: the damaged file kept beside (its name); for each kind of row that lost
// some, in the user's words, how many were kept, how many were seen on disk but could not be
// read and how many were set aside as doubles; what the books say to check; and what to do.
// `notReopened`: the sentence saying why the repaired file did not open (RepairedNotOpened), when
// it did not; the plain one when empty.
QString RepairedNotice(const QString &path, const platform::db::RepairReport &report,
                       TotalsAfterRepair totals, bool reopened,
                       const DossierFindings &findings = {}, const QString &notReopened = {});
// The sentence of a repair's notice saying the repaired file did not open, with its cause: the
// disk's (`fault`, a read fault among them), or another running copy holding it (`held`).
QString RepairedNotOpened(std::optional<platform::WriteFault> fault, bool held = false);
// The repair was given up after three attempts: another program kept writing the file (a
// program that ignores the holds of the program's copies) while it was repaired.
QString ModifiedElsewhereNotice(const QString &path);
// A repair made by an opening cut short before it told what the repair kept: the file at the
// name is the repaired one.
QString UntoldRepairNotice(const QString &path);
// The file an opening began to repair was replaced by another file (`written` false) or written
// by another program while it was repaired, and the file at the name now opens sound: it is the
// one used, unrepaired.
QString RepairOvertakenNotice(const QString &path, bool written);
// The repair stopped at `step`; the files are as they were. `fault`: the disk's cause, when it
// could not read the damaged file, or refused the repaired file's writes, a move of the files or
// the sync of their folder. `refusesWriting`: the system says the folder refuses writing.
QString RepairFailedNotice(const QString &path, platform::db::RepairStep step,
                           std::optional<platform::WriteFault> fault = {},
                           bool refusesWriting = false);
// The line added to a repair's notice when the backup folder holds a copy made before it: the
// next backup keeps that copy under the name `kept` (a path as the user sees it); empty when
// `kept` is.
QString BackupKeptAfterRepairNotice(const QString &kept);

}   // namespace app
