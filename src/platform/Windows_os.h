#pragma once

#include "platform/DrivePath.h"

#include <QDir>
#include <QString>
#include <windows.h>

// Internal to the platform layer's Windows parts: text, paths and handles as the Win32 calls take
// them.
namespace platform::win {

// `text` as the W functions take it (NUL-terminated UTF-16); valid as long as `text` is.
inline const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// A path with Windows' own separators.
inline QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(mapPath(path));
}

// A kernel handle, closed when it goes; INVALID_HANDLE_VALUE counts as none.
class Handle {
public:
    explicit Handle(HANDLE h = nullptr) { reset(h); }
    ~Handle() { reset(nullptr); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    void reset(HANDLE h) {
        if (m_handle)
            CloseHandle(m_handle);
        m_handle = h == INVALID_HANDLE_VALUE ? nullptr : h;
    }
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != nullptr; }

private:
    HANDLE m_handle = nullptr;
};

} // namespace platform::win
