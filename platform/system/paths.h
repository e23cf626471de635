// Paths of the original's Windows drive mapped onto this machine: "c:\" is the user's home folder,
// so "c:\Tavrin-cpt\" is ~/Tavrin-cpt/. Tests point the root at a temporary folder.
#pragma once

#include <QString>

namespace platform {

// The folder that stands for "c:\" (the home folder unless a test changed it).
QString DriveRoot();
void SetDriveRoot(const QString &folder);

// "c:\Tavrin-cpt\tavctl.mdb" -> "/home/u/Tavrin-cpt/tavctl.mdb". A path that is already native is
// returned as it is, with any "\" turned into "/". A trailing separator is kept.
QString NativePath(const QString &windowsPath);
// The other way: a native path under the drive root -> "c:\...". Others keep their form.
QString WindowsPath(const QString &nativePath);

// The folder that holds the program and its component libraries.
QString LibraryFolder();

} // namespace platform
