#pragma once

#include <QString>

// Internal to the platform layer: what the operating system's part of AppInfo (AppInfo_linux.cpp,
// AppInfo_windows.cpp) provides.
namespace platform::os {

// The running program's file, asked of the system (before there is an application object).
QString runningProgramPath();

} // namespace platform::os
