#pragma once

#include <QString>

// Internal to the platform layer: what the operating system's part of SystemInfo
// (SystemInfo_linux.cpp, SystemInfo_windows.cpp) provides besides specialFolderPath(), when the
// environment sets nothing.
namespace platform::os {

// The OS version as text that starts "major.minor.build"; empty when unknown.
QString osVersionText();
// The fully qualified name of this computer; empty when unknown.
QString computerName();
// Whether any network interface other than loopback is up.
bool isNetworkConnected();

} // namespace platform::os
