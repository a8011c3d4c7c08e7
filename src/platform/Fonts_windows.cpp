#include "platform/Fonts.h"
#include "platform/Windows_os.h"

namespace platform {

using win::wide;

bool createScalableFontResource(const QString& fotPath, const QString& fontFile) {
    const QString fot = win::nativePath(fotPath);
    const QString font = win::nativePath(fontFile);
    // Windows refuses to write over a resource file that exists.
    DeleteFileW(wide(fot));
    return CreateScalableFontResourceW(0, wide(fot), wide(font), nullptr) != FALSE;
}

bool addFontResource(const QString& fotPath) {
    const QString fot = win::nativePath(fotPath);
    return AddFontResourceW(wide(fot)) > 0;
}

} // namespace platform
