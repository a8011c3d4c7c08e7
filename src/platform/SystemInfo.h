#pragma once

#include <QString>

// Facts about the workstation, as Windows reports them. Off Windows, where the answers are
// stand-ins (the kernel's version, the host's fully qualified name, whether a non-loopback
// interface is up), the overrides SMK_OS_VERSION, SMK_COMPUTER_NAME and SMK_INTERNET_STATE
// (Overrides.h) set them.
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
