#include "platform/DrivePath.h"

namespace platform {

QString driveRoot() {
    QString root = qEnvironmentVariable("SMK_DRIVE_ROOT");
    if (root.isEmpty())
        root = QStringLiteral("/");
    return root;
}

QString mapPath(const QString& path) {
    QString result = path;
    result.replace(u'\\', u'/');
    if (!isDrivePath(path))
        return result;
    QString root = driveRoot();
    if (!root.endsWith(u'/'))
        root += u'/';
    // Drive letters are case-insensitive on Windows; one folder per drive here.
    return root + path.at(0).toUpper() + result.mid(2);
}

} // namespace platform
