#include "platform/DrivePath.h"
#include "platform/Fonts.h"

#include <QDir>
#include <windows.h>

namespace platform {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(mapPath(path));
}

} // namespace

bool createScalableFontResource(const QString& fotPath, const QString& fontFile) {
    const QString fot = native(fotPath);
    const QString font = native(fontFile);
    // Windows refuses to write over a resource file that exists.
    DeleteFileW(reinterpret_cast<const wchar_t*>(fot.utf16()));
    return CreateScalableFontResourceW(0, reinterpret_cast<const wchar_t*>(fot.utf16()),
                                       reinterpret_cast<const wchar_t*>(font.utf16()),
                                       nullptr) != FALSE;
}

bool addFontResource(const QString& fotPath) {
    const QString fot = native(fotPath);
    return AddFontResourceW(reinterpret_cast<const wchar_t*>(fot.utf16())) > 0;
}

} // namespace platform
