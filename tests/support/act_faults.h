// An act tried with the disk refusing each of its writes in turn: the act runs once as it is, to
// count its writes, syncs and truncates (its positions, failing_sync.h) and to learn what the
// files hold after it; then, from the same files, once per position with that one call refused
// (a full disk and an I/O error in turn). After each run the files must hold the state of before
// the act or the state of after it, never one in between, and the books must be sound (every
// piece balanced, every total the sum of its lines, no journal counter below its last piece).
// A run that left the state of before must have told the user what a run with no fault tells
// up to the refused write (a question asked before it), then the refusal once, with the disk's
// cause as platform::WithWriteCause writes it (" : disque plein", " : erreur d'écriture"), and
// nothing else; a run that left the state of after must tell exactly what a run with no fault
// tells. The files are judged while the databases are still open, from a copy of them.
//
// Then the user goes on in the same opening, nothing closed or opened again: after a refused
// run, the act again with no fault, which must leave the state of after, tell what a run with no
// fault tells and show it (Act::screenAgrees); then, after a refused or a kept run, the act's
// next write (Act::next). Each shows the messages it shows when nothing failed, no other: what a
// refused run left in a cursor (an add or edit still pending, which the lock wait would take for
// another user's) shows here. The files must then hold what the act and its next write leave
// when nothing fails.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

namespace testsupport {

struct Act {
    QString name;
    // The folder holding every file the act may write (the base folder, say).
    QString folder;
    // Closes the databases the act writes, and any window left open.
    std::function<void()> close;
    // Opens them again and sets the shared state the act starts from, as at the first run.
    std::function<void()> open;
    // The act, as the user does it (through its window where it has one). It must not throw:
    // a refused act is told, never thrown.
    std::function<void()> run;
    // Every message box text shown since the last call to clearMessages.
    std::function<QStringList()> messages;
    std::function<void()> clearMessages;
    // Optional, after each run with the databases still open: what the window or list shows
    // agrees with what the file holds (reading the file through the open databases).
    std::function<void()> screenAgrees;
    // The dossier file whose books are checked after each run ("" for none).
    QString dossierFile;
    // Optional: another write of the user's on the cursors the act used (the next row added or
    // changed through the same window), made in the same opening once the act is done. It must
    // work as it does after a run with no fault, telling nothing more.
    std::function<void()> next;
    // False for an act that cannot run twice in one opening by nature (it opens the databases
    // itself): its runs are judged, then the databases closed, nothing more tried.
    bool sameOpening = true;
    // Every text the act's refusal may be told with, the window's own words and the disk's cause
    // written out in full by the test (RefusalWith): a refusal told in any other words fails.
    QStringList refusals;
    // True for an act that goes on past a refused write (the backup makes its copies whether or
    // not its folder could be remembered): after the refusal it tells the rest of what a run
    // with no fault tells. Any other act's refusal is the last thing it tells.
    bool goesOnWhenRefused = false;
};

// An act on the files of `folder`, the books of `dossierFile` checked ("" for none), the messages
// shown being those `messages` records (the fixture's message box); close, open and run are the
// caller's.
Act ActOn(const QString &name, const QString &folder, const QString &dossierFile,
          QStringList &messages);

// `message` told with each of the disk's causes, as the user reads it: "<message> : disque plein"
// and "<message> : erreur d'écriture", then `end`.
QStringList RefusalWith(const QString &message, const QString &end = QStringLiteral("."));

// What the act did: the number of positions of its run as it is, and how many of the runs with
// a refused position left the state of before and of after.
struct ActFaultsTried {
    int positions = 0;
    int tried = 0;
    int before = 0;
    int after = 0;
};

// Runs `act` as described above, from the files as they stand now (the databases open, in the
// state the act starts from). Positions: all of them when there are at most `most`, else `most`
// spread evenly over them, the first and the last among them. Failures are the test's. The
// files are put back as they were before the act, and the databases opened again.
ActFaultsTried TryEveryPosition(const Act &act, int most = 60);

// TryEveryPosition for each act in turn, each act's figures reported (ReportTried).
void TryEachAct(std::initializer_list<const Act *> acts, int most = 60);

// Prints the act's figures and records them as a property of the test ("N positions, T tried:
// B before, A after"), for the closing notes.
void ReportTried(const Act &act, const ActFaultsTried &tried);

// The same act on a real disk left with `freeKiB` KiB of room in turn (the folder's file system
// must be a small one of the test's own: the rest of it is filled for each trial, then emptied
// again). Each trial must leave the state of before (told as a full disk) or of after.
ActFaultsTried TryOnAShortDisk(const Act &act, const QList<int> &freeKiB);

// Writes `path` until its file system is full, then gives back all but `freeKiB` of it: the
// disk is left with about that much room. False when it could not.
bool FillDisk(const QString &path, int freeKiB);

// What the files under `nativeFolder` hold, one text per table row of each database (read back
// through the layer, its journal played back) and per other file (its contents' hash). Rollback
// journals are left out, but for one whose database is gone. The databases must be closed.
QStringList FolderState(const QString &nativeFolder);

// The faults of the books in the dossier database `nativePath` (closed): unbalanced pieces,
// account totals that differ from the sum of their lines, journal counters below the year's last
// piece number.
QStringList BookFaults(const QString &nativePath);

}   // namespace testsupport
