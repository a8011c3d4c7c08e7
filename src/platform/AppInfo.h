#pragma once

#include <QString>

// The running program as the system sees it. Tests may pretend to be one of our programs
// (TestHooks.h).
namespace platform {

// Path of the running program file.
QString applicationFilePath();
// The folder of the running program, without a trailing separator.
QString applicationFolder();

// The user's temporary folder: $TEMP, else $TMP, else the system's.
QString tempFolder();

} // namespace platform
