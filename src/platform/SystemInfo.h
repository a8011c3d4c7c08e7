#pragma once

#include <QString>

// Facts about the workstation. Each can be set up by tests and the demo through the environment:
//   SMK_OS_VERSION       "major.minor.build" reported as the OS version (default: the kernel's)
//   SMK_COMPUTER_NAME    the full computer name (default: the host's fully qualified name)
//   SMK_INTERNET_STATE   "1" connected, "0" not (default: any non-loopback interface is up)
namespace platform {

struct OsVersionInfo {
    int majorVersion = 0;
    int minorVersion = 0;
    int buildNumber = 0;
    int platformId = 2; // VER_PLATFORM_WIN32_NT
    QString servicePack;
};

OsVersionInfo osVersion();
QString fullComputerName();
bool isInternetConnected();

// Shell special folders by their CSIDL number (on Windows the shell's own, elsewhere drive paths
// on C:). Throws std::invalid_argument
// for a number that has no folder, as the shell would fail.
QString specialFolderPath(int csidl);

} // namespace platform
