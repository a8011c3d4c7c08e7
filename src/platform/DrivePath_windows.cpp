/*
 * Turns backslashes into the forward slashes that Qt's file classes use.
 */
#include "platform/DrivePath.h"

#include <QDir>

namespace platform {

QString mapPath(const QString& path) {
    return QDir::fromNativeSeparators(path);
}

} // namespace platform
