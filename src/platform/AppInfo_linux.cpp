/*
 * Finds the program file through the link /proc/self/exe, resolved to its real path.
 */
#include "platform/AppInfo_os.h"

#include <QFileInfo>

namespace platform {

QString os::runningProgramPath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace platform
