// Files written in bulk: the system is asked to start writing what a file holds to the disk
// while the program goes on, so that the sync that makes the file safe finds little left to do;
// that sync, whose failure is a failed write; the sync of a folder, which makes the renames done
// in it safe; and the cause of a failed write, or read, as the user is told.
#pragma once

#include <QString>
#include <optional>

class QFileDevice;

namespace platform {

// Why a write failed: the disk (or the user's share of it) is full, the disk could not read back
// what the write needed (a page of the file), or any other fault.
enum class WriteFault { DiskFull, WriteError, ReadError };

// From the system's error number (errno): ENOSPC and EDQUOT are a full disk.
WriteFault WriteFaultOf(int systemError);
// From the error of a file whose write or flush failed: Qt reports a full disk as a resource
// error.
WriteFault WriteFaultOf(const QFileDevice &file);

// Hands what `file` has written so far to the system and starts its writing to the disk,
// without waiting for it. Does nothing where the system cannot.
void StartWriteBack(QFileDevice &file);

// Hands what `file` has written to the system and waits until it is on the disk (through the
// hook syncFile). False when either step fails: the file must then be taken as not written, and
// `fault` says why.
bool SyncToDisk(QFileDevice &file, WriteFault &fault);

// Waits until the entries of the folder `nativePath` (files renamed or created in it) are on the
// disk, through the hook syncFile. False when the folder cannot be opened or its sync fails;
// `fault` then says why.
bool SyncFolder(const QString &nativePath, WriteFault &fault);

// Gives the file `from` the name `to` in one step of the system's, never through a copy: the name
// gives the file it gave or `from`, whole, at every instant. A file that has the name already is
// replaced, or with `replace` false left as it is, the rename refused (EEXIST). The system's error
// number when it was refused, 0 when done. The rename is safe once its folder is synced
// (SyncFolder).
int RenameFile(const QString &from, const QString &to, bool replace = true);

// The files at `a` and `b` change names in one step of the system's: each name gives one of the
// two at every instant. The system's error number when it was refused (EINVAL where the file
// system cannot exchange names), 0 when done.
int ExchangeFiles(const QString &a, const QString &b);

// Copies the file `from` to `to` (created, or emptied first) and waits until the copy is on the
// disk. The kernel copies it, never through the program's memory. False when it failed: `fault`
// then says why when the disk explains it, none when `from` could not be read (a read failure).
// The caller removes a copy left partial.
bool CopyToDisk(const QString &from, const QString &to, std::optional<WriteFault> &fault);
// The same from the file the caller holds open as `source`, read from its start whatever its
// position, which is left as it was. For a file whose lock the caller holds: closing a file
// lets go of every lock the process holds on it, so the caller closes `source` only once its
// lock is given up.
bool CopyToDisk(int source, const QString &to, std::optional<WriteFault> &fault);
// The same into the file the caller holds open as `copy`, emptied first.
bool CopyToDisk(int source, int copy, std::optional<WriteFault> &fault);

// Makes the file `nativePath` new and opens it for writing: never through a name that stands
// already, a file or a link (even one that leads nowhere), so that nothing is written into a file
// another program put there. The descriptor, or -1 with the system's error in errno (EEXIST:
// something stands at the name; ELOOP: the links of its folder's path loop back).
int CreateNewFile(const QString &nativePath);
// Whether the path `nativePath` leads nowhere because its links loop back (the system's ELOOP):
// a symbolic link that leads, through others or not, to itself.
bool IsLinkLoop(const QString &nativePath);

// The copy that becomes `to` once whole: "<to>.partiel" beside it.
QString PartialCopyOf(const QString &to);
// Gives the whole copy PartialCopyOf(to) the name `to`, and waits until its folder holds it.
// False when it failed, `fault` saying why; no partial copy is then left.
bool PutCopyInPlace(const QString &to, std::optional<WriteFault> &fault);

// Copies `from` to `to` through a copy beside it (PartialCopyOf, CopyToDisk), which takes the
// name `to` only once whole and on the disk (PutCopyInPlace): `to` is the earlier file (or none)
// or the whole copy, never a part of it. False when it failed, `fault` saying why as CopyToDisk
// does; no partial copy is left.
bool CopyReplacing(const QString &from, const QString &to, std::optional<WriteFault> &fault);

// Makes the folder `nativePath` and the missing ones above it (true when it exists already).
// False when it could not be made, `fault` saying why.
bool MakeFolder(const QString &nativePath, WriteFault &fault);
// The same, and each folder made is synced in its parent, so that what is then written in it
// cannot be lost with it.
bool MakeFolderSynced(const QString &nativePath, WriteFault &fault);

// Every message of a failed write, as the user is told it: `message` (without its final mark),
// then its cause when it is known, " : disque plein", " : erreur d'écriture" or " : erreur de
// lecture", then `end`
// ("." or " !"). Without a cause the message keeps its own words.
QString WithWriteCause(const QString &message, std::optional<WriteFault> fault,
                       QLatin1String end = QLatin1String("."));
// The same for a file the disk could not read: `message`, " : erreur de lecture", then `end`.
QString WithReadCause(const QString &message, QLatin1String end = QLatin1String("."));

}   // namespace platform
