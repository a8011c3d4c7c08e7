/*
 * Supplies the workstation facts from POSIX calls, and Windows-style folder paths from a fixed
 * table. The version, name and network look-ups report failure as an empty string or false, while
 * an unknown folder number throws. Lists obtained from the system are released before returning.
 */
#include "platform/SystemInfo.h"
#include "platform/SystemInfo_os.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <stdexcept>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {

QString os::osVersionText() {
    utsname name{};
    // The kernel release may carry a suffix after its numbers; osVersion() reads only the leading
    // numbers.
    return ::uname(&name) == 0 ? QString::fromLatin1(name.release) : QString();
}

QString os::computerName() {
    // Zero filling and passing one byte less than the size keep the name terminated even if
    // gethostname cuts it off.
    char host[256] = {};
    if (::gethostname(host, sizeof(host) - 1) != 0)
        return {};
    addrinfo hints{};
    // Asks the resolver for the canonical name, which it puts in the first result only, so the
    // rest of the list need not be walked.
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AF_UNSPEC;
    addrinfo* result = nullptr;
    // The plain host name is the fallback when the resolver fails or gives no canonical name.
    QString name = QString::fromLocal8Bit(host);
    if (::getaddrinfo(host, nullptr, &hints, &result) == 0 && result) {
        if (result->ai_canonname && *result->ai_canonname)
            name = QString::fromLocal8Bit(result->ai_canonname);
        ::freeaddrinfo(result);
    }
    return name;
}

bool os::isNetworkConnected() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    bool connected = false;
    for (ifaddrs* i = list; i && !connected; i = i->ifa_next) {
        // An entry may have no address, and such an entry is not counted. The interface must be
        // both enabled and running; the first match ends the loop.
        connected = i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) &&
                    !(i->ifa_flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(list);
    return connected;
}

QString specialFolderPath(int csidl) {
    // The folders a Windows workstation has, relative to the system drive.
    static const struct {
        int csidl;
        const char* folder;
    } folders[] = {
        {0x0000, "Users\\Public\\Desktop"},            // CSIDL_DESKTOP
        {0x0002, "ProgramData\\Start Menu\\Programs"}, // CSIDL_PROGRAMS
        {0x0005, "Users\\Public\\Documents"},          // CSIDL_PERSONAL
        {0x0010, "Users\\Public\\Desktop"},            // CSIDL_DESKTOPDIRECTORY
        {0x0014, "Windows\\Fonts"},                    // CSIDL_FONTS
        {0x0016, "ProgramData\\Start Menu"},           // CSIDL_COMMON_STARTMENU
        {0x0017, "ProgramData\\Start Menu\\Programs"}, // CSIDL_COMMON_PROGRAMS
        {0x0019, "Users\\Public\\Desktop"},            // CSIDL_COMMON_DESKTOPDIRECTORY
        {0x001a, "Users\\Public\\AppData\\Roaming"},   // CSIDL_APPDATA
        {0x001c, "Users\\Public\\AppData\\Local"},     // CSIDL_LOCAL_APPDATA
        {0x0023, "ProgramData"},                       // CSIDL_COMMON_APPDATA
        {0x0024, "Windows"},                           // CSIDL_WINDOWS
        {0x0025, "Windows\\System32"},                 // CSIDL_SYSTEM
        {0x0026, "Program Files"},                     // CSIDL_PROGRAM_FILES
        {0x0029, "Windows\\SysWOW64"},                 // CSIDL_SYSTEMX86
        {0x002a, "Program Files (x86)"},               // CSIDL_PROGRAM_FILESX86
        {0x002e, "Users\\Public\\Documents"},          // CSIDL_COMMON_DOCUMENTS
    };
    // Compares the number exactly, so 0x0024 gives "C:\Windows". The path is only composed, and
    // nothing checks that it exists on this machine.
    for (const auto& f : folders) {
        if (f.csidl == csidl)
            return QStringLiteral("C:\\") + QString::fromLatin1(f.folder);
    }
    throw std::invalid_argument("no special folder " + std::to_string(csidl));
}

} // namespace platform
