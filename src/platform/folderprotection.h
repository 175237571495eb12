#pragma once

#include "winpath.h"

namespace platform {

// Why a folder must not be removed: deleting it as a whole, or removing it
// as an empty folder, would take a drive, a mount, the program's folder or
// the user's home with it.
enum class FolderProtection {
    None,
    Unreachable,   // the path does not resolve
    Drive,         // a drive's folder ("/" included)
    Missing,       // nothing there to protect, nor to remove
    MountPoint,    // another file system is mounted there
    ProgramFolder, // the folder given as the program's
    HomeFolder,    // the user's home folder
};

// The first reason that holds, in the order above. The folder is judged as
// the entry it is: a link at its end is not followed, the folders above it
// are. holding (deleting a tree): a folder that holds a drive's, the
// program's or the home folder is protected as that folder is, and a mount
// point is. Otherwise (removing an empty folder) only the folder itself
// counts, and mount points are not looked for: the removal fails on one.
// programFolder may be invalid (no program folder to keep).
FolderProtection folderProtection(const WinPath& folder, const WinPath& programFolder,
                                  bool holding);

// The check for Drive alone: the folder is a drive's own folder.
bool isDriveFolder(const WinPath& folder);

} // namespace platform
