#pragma once

#include <QString>

// Windows drive paths. On Windows they are the paths themselves. Elsewhere there are no drives:
// "X:\a\b" names <drive root>/X/a/b, where the drive root is the override SMK_DRIVE_ROOT
// (Overrides.h; "/" when unset). Backslashes in any path are separators.
namespace platform {

#ifndef _WIN32
QString driveRoot();
#endif
// A path as the toolkit's file classes take it ("/" separators); on Windows the path itself.
QString mapPath(const QString& path);
// True for "X:\..." and "X:/..." paths.
bool isDrivePath(const QString& path);
// True for a full path on a local drive ("X:\..."; off Windows also "/..."); false for UNC paths
// ("\\server\share", "//server/share"), device paths and relative ones.
bool isLocalAbsolutePath(const QString& path);

} // namespace platform
