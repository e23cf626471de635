// Paths of the original's Windows drive mapped onto this machine: "c:\" is the user's home folder,
// so "c:\Tavrin-cpt\" is ~/Tavrin-cpt/. Tests point the root at a temporary folder.
#pragma once

#include <QString>

namespace platform {

// The folder that stands for "c:\" (the home folder unless a test changed it).
QString DriveRoot();
void SetDriveRoot(const QString &folder);

// "c:\Tavrin-cpt\tavctl.mdb" -> "/home/u/Tavrin-cpt/tavctl.mdb". "~" and "~/..." are the home
// folder too, as in a shell: every box where the user types a folder or a file goes through here.
// A path that is already native is returned as it is, with any "\" turned into "/". A trailing
// separator is kept.
QString NativePath(const QString &windowsPath);
// A file or folder as the user's file manager shows it: its full native path, without a final
// "/" ("c:\Tavrin-cpt\" -> "/home/u/Tavrin-cpt"). Every text that names a place uses it.
QString ShownPath(const QString &path);
// The example of a removable disk as the desktop mounts it: "/media/<login name>/CLE".
QString ExampleRemovableFolder();

// The folder that holds the program and its component libraries.
QString LibraryFolder();

}   // namespace platform
