#pragma once

#include <QString>

// What the environment may set of the programs' surroundings, in one table. SMK_HOME (the home
// folder) belongs to the product and is read everywhere. The others lay out the test worlds and
// the demo on Linux, where they are the stand-ins of Windows itself; Windows programs read none of
// them, so a workstation's environment cannot change what they trust or report.
namespace platform {

enum class Override {
    Home,           // SMK_HOME: the home folder
    DriveRoot,      // SMK_DRIVE_ROOT: the folder that holds one folder per drive letter
    CodePage,       // SMK_ACP: the ANSI code page
    CaFile,         // SMK_CA_FILE: a PEM file of the CAs that HTTPS trusts, instead of the system's
    InternetState,  // SMK_INTERNET_STATE: "1" connected, "0" not
    ComputerName,   // SMK_COMPUTER_NAME: the full computer name
    OsVersion,      // SMK_OS_VERSION: "major.minor.build"
    ServiceManager, // SMK_SERVICE_MANAGER: "systemd" or "supervised"
};

struct OverrideEntry {
    Override override;
    const char* variable;
    bool product; // read by every build; the others only where the stand-ins need them
};

const OverrideEntry& overrideInfo(Override override);

// The override's value, or empty when it is not set or not read by this build.
QString overrideValue(Override override);

} // namespace platform
