/*
 * Recognises drive paths by their first two or three characters alone, without touching the disk.
 */
#include "platform/DrivePath.h"

namespace platform {

bool isDrivePath(const QString& path) {
    // "C:", "C:\a" and "c:/a" pass; "C:a", which Windows takes relative to the drive's current
    // folder, does not, nor does a non-ASCII letter.
    return path.size() >= 2 && path.at(0).isLetter() && path.at(0).unicode() < 128 &&
           path.at(1) == u':' && (path.size() == 2 || path.at(2) == u'\\' || path.at(2) == u'/');
}

} // namespace platform
