#pragma once

#include "platform/Files.h"

#include <QString>
#include <optional>

// Internal to the platform layer: what the operating system's part of Files (Files_linux.cpp,
// Files_windows.cpp) provides besides the public functions that are its alone.
namespace platform {

#ifndef _WIN32
// errno as the failure classes that Windows reports.
FileError classifyErrno(int err);
// Whether another process holds the file open the Windows way (see Files.h).
bool isFileInUse(const QString& path);
#endif

namespace os {

// The size of a regular file; nullopt for anything else or a missing file.
std::optional<qint64> regularFileSize(const QString& path);

} // namespace os

} // namespace platform
