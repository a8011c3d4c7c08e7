#pragma once

#include <QString>

// The running program as the system sees it. Tests may pretend to be one of our programs.
namespace platform {

// Path of the running program file.
QString applicationFilePath();
// The folder of the running program, without a trailing separator.
QString applicationFolder();
// Tests only: make applicationFilePath() answer `path`; an empty path restores the real one.
void setApplicationFilePath(const QString& path);

// The user's temporary folder: $TEMP, else $TMP, else the system's.
QString tempFolder();

} // namespace platform
