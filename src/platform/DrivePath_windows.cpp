/*
 * Turns native separators into "/" and accepts only drive paths as local ones.
 */
#include "platform/DrivePath.h"

#include <QDir>

namespace platform {

bool isLocalAbsolutePath(const QString& path) {
    return path.size() > 2 && isDrivePath(path);
}

QString mapPath(const QString& path) {
    return QDir::fromNativeSeparators(path);
}

} // namespace platform
