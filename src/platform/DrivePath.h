#pragma once

#include <QString>

// Windows drive paths on a system without drives. "X:\a\b" names <drive root>/X/a/b, where the
// drive root is the environment variable SMK_DRIVE_ROOT ("/" when unset). Backslashes in any path
// are separators.
namespace platform {

QString driveRoot();
// A path as the file system takes it; paths that are not drive paths only get their separators
// turned into "/".
QString mapPath(const QString& path);
// True for "X:\..." and "X:/..." paths.
bool isDrivePath(const QString& path);

} // namespace platform
