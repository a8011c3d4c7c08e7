/*
 * Asks Windows for the program file and returns it with forward slashes.
 */
#include "platform/AppInfo_os.h"

#include <QDir>
#include <windows.h>

namespace platform {

QString os::runningProgramPath() {
    wchar_t path[32768] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    // A result equal to the buffer size means the path was cut off, so it is treated like a
    // failure.
    return n == 0 || n >= std::size(path)
               ? QString()
               : QDir::fromNativeSeparators(QString::fromWCharArray(path, int(n)));
}

} // namespace platform
