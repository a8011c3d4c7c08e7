/*
 * Maps Windows drive paths to folders below a configurable root and tells local full paths from
 * others.
 */
#include "platform/DrivePath.h"
#include "platform/Overrides.h"

namespace platform {

QString driveRoot() {
    QString root = overrideValue(Override::DriveRoot);
    if (root.isEmpty())
        root = QStringLiteral("/");
    return root;
}

bool isLocalAbsolutePath(const QString& path) {
    if (path.size() > 2 && isDrivePath(path))
        return true;
    return path.startsWith(u'/') && !path.startsWith(QStringLiteral("//"));
}

QString mapPath(const QString& path) {
    QString result = path;
    result.replace(u'\\', u'/');
    if (!isDrivePath(path))
        return result;
    // With the root "/srv", "c:\a\b" becomes "/srv/C/a/b": mid(2) drops the letter and colon but
    // keeps the separator.
    QString root = driveRoot();
    if (!root.endsWith(u'/'))
        root += u'/';
    // Drive letters are case-insensitive on Windows; one folder per drive here.
    return root + path.at(0).toUpper() + result.mid(2);
}

} // namespace platform
