// Files written in bulk: the system is asked to start writing what a file holds to the disk
// while the program goes on, so that the sync that makes the file safe finds little left to do;
// that sync, whose failure is a failed write.
#pragma once

class QFileDevice;

namespace platform {

// Hands what `file` has written so far to the system and starts its writing to the disk,
// without waiting for it. Does nothing where the system cannot.
void StartWriteBack(QFileDevice &file);

// Hands what `file` has written to the system and waits until it is on the disk (through the
// hook syncFile). False when either step fails: the file must then be taken as not written.
bool SyncToDisk(QFileDevice &file);

} // namespace platform
