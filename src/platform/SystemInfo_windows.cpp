/*
 * Supplies the workstation facts from the Win32 API. Version and name come back empty on failure,
 * whereas a folder the shell cannot give is turned into an exception.
 */
#include "platform/SystemInfo.h"
#include "platform/SystemInfo_os.h"

#include <stdexcept>
#include <windows.h>
// These need windows.h first.
#include <shlobj.h>
#include <wininet.h>

namespace platform {

QString os::osVersionText() {
    // GetVersionEx answers what the program's manifest allows; the kernel tells the truth.
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    // ntdll is loaded in every Windows process, so its handle is only looked up and must not be
    // freed.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto rtlGetVersion =
        ntdll ? reinterpret_cast<RtlGetVersionFunction>(
                    reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
              : nullptr;
    OSVERSIONINFOW info{};
    // The structure's size must be set before the call, which uses it to tell the structure's
    // variants apart.
    info.dwOSVersionInfoSize = sizeof(info);
    if (!rtlGetVersion || rtlGetVersion(&info) != 0)
        return {};
    return QStringLiteral("%1.%2.%3")
        .arg(info.dwMajorVersion)
        .arg(info.dwMinorVersion)
        .arg(info.dwBuildNumber);
}

QString os::computerName() {
    wchar_t name[512] = {};
    DWORD size = DWORD(std::size(name));
    if (!GetComputerNameExW(ComputerNameDnsFullyQualified, name, &size))
        return {};
    // On success size holds the length without the terminating zero, so it is the exact text
    // length.
    return QString::fromWCharArray(name, int(size));
}

bool os::isNetworkConnected() {
    DWORD flags = 0;
    return InternetGetConnectedState(&flags, 0) != FALSE;
}

QString specialFolderPath(int csidl) {
    // SHGetFolderPathW takes no buffer length and expects room for MAX_PATH characters.
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        throw std::invalid_argument("no special folder " + std::to_string(csidl));
    return QString::fromWCharArray(path);
}

} // namespace platform
