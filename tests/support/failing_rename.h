// Renames the system refuses on demand: the program moves whole files (a copy given its name, a
// copy kept aside under another) with the system's rename calls, which this layer, linked into
// the test program that uses it, answers first. Every call passes on to the system's own unless
// a failure is armed.
#pragma once

#include <QString>
#include <cerrno>

namespace testsupport {

// From now on, counts the renames whose new name lies in the folder `folder` (native), and
// refuses the n-th with the system's error `systemError`, the file left where it was (n = 0:
// counts only). An empty folder disarms.
void ArmNthRenameFailure(const QString &folder, int n, int systemError = EIO);
// The renames counted since the arming, and whether the armed one was refused.
int RenamesCounted();
bool RenameFailed();

}   // namespace testsupport
