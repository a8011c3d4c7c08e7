/*
 * Reads version resources with the Win32 version API. fileVersionInfo copies the whole resource
 * into a byte array, and the block functions query that copy without opening the file again. The
 * built-in program look-ups find nothing here.
 */
#include "platform/VersionResource_os.h"

#include <QDir>
#include <windows.h>
#include <winver.h>

namespace platform {

QByteArray os::fileVersionInfo(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    const auto* name = reinterpret_cast<const wchar_t*>(native.utf16());
    DWORD ignored = 0;
    // The first call gives the size to allocate; 0 means the version information could not be
    // found or read.
    const DWORD size = GetFileVersionInfoSizeW(name, &ignored);
    if (size == 0)
        return {};
    QByteArray block(qsizetype(size), '\0');
    if (!GetFileVersionInfoW(name, 0, size, block.data()))
        return {};
    return block;
}

QList<QPair<quint16, quint16>> os::blockTranslations(const QByteArray& block) {
    void* value = nullptr;
    UINT size = 0;
    QList<QPair<quint16, quint16>> result;
    if (!VerQueryValueW(block.constData(), L"\\VarFileInfo\\Translation", &value, &size))
        return result;
    // The value points into the block and is not freed separately; the pairs are copied out while
    // the block is alive.
    const auto* pairs = static_cast<const WORD*>(value);
    // The size is in bytes: 8 bytes are four words, so i takes 0 and 2 and gives two pairs. An
    // incomplete last pair is left out.
    for (UINT i = 0; i + 1 < size / sizeof(WORD); i += 2)
        result.append({pairs[i], pairs[i + 1]});
    return result;
}

std::optional<QString> os::blockString(const QByteArray& block, const QString& subBlock) {
    void* value = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(block.constData(), reinterpret_cast<const wchar_t*>(subBlock.utf16()),
                        &value, &size))
        return std::nullopt;
    // The length counts the terminating zero, when there is one.
    const auto* text = static_cast<const wchar_t*>(value);
    // For a string VerQueryValueW counts characters, not bytes.
    int length = int(size);
    while (length > 0 && text[length - 1] == L'\0')
        --length;
    return QString::fromWCharArray(text, length);
}

// Our own programs carry their resources on Windows.
int os::ownProgramIndex(const QString&) {
    // With -1, VersionResource::load reports no resource for a file without a block, and the two
    // functions below are not called through it.
    return -1;
}

QList<QPair<quint16, quint16>> os::ownProgramTranslations() {
    return {};
}

std::optional<QString> os::ownProgramString(int, const QString&) {
    return std::nullopt;
}

} // namespace platform
