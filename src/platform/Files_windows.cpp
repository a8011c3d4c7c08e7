#include "platform/Files_os.h"
#include "platform/Windows_os.h"

#include <QRandomGenerator>
#include <vector>
// These need windows.h first.
#include <sddl.h>
#include <shlobj.h>

namespace platform {

namespace {

using win::Handle;
using win::wide;

// Codes without a case fall to Other, among them ERROR_FILE_EXISTS, which copyFile reports when it
// finds no free temporary name.
FileError classify(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
        return FileError::None;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return FileError::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return FileError::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return FileError::InUse;
    default:
        return FileError::Other;
    }
}

FileResult failure(DWORD error) {
    return {classify(error), qt_error_string(int(error))};
}

FileResult lastFailure() {
    return failure(GetLastError());
}

// Queries by name without opening the contents. On false the last error is still set, so a caller
// can go straight to lastFailure().
bool attributes(const QString& path, WIN32_FILE_ATTRIBUTE_DATA* data) {
    return GetFileAttributesExW(wide(win::nativePath(path)), GetFileExInfoStandard, data) != 0;
}

} // namespace

FileResult copyFile(const QString& source, const QString& destination) {
    const QString from = win::nativePath(source);
    const QString to = win::nativePath(destination);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!attributes(source, &data))
        return lastFailure();
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return {FileError::AccessDenied, QStringLiteral("source is a folder")};
    // Copy beside the destination and replace it in one step, so the old file stays whole until
    // the copy is. A name that exists is never written through.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The temporary name extends the destination's own path, so both lie in the same folder
        // and the final move is a rename within one volume.
        const QString tmp = to + QStringLiteral(".smkcopy-") +
                            QString::number(QRandomGenerator::global()->generate(), 36);
        if (!CopyFileExW(wide(from), wide(tmp), nullptr, nullptr, nullptr,
                         COPY_FILE_FAIL_IF_EXISTS)) {
            // The random name is taken: try another, up to 16 times. Any other copy error ends the
            // attempt at once.
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return lastFailure();
        }
        // The copy keeps the source's read-only attribute; it must not stop the replacement.
        SetFileAttributesW(wide(tmp), GetFileAttributesW(wide(tmp)) & ~FILE_ATTRIBUTE_READONLY);
        if (MoveFileExW(wide(tmp), wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {};
        // Save the error before DeleteFileW, which may overwrite the last error code.
        const FileResult result = lastFailure();
        DeleteFileW(wide(tmp));
        // A destination held open without delete sharing refuses to be replaced.
        if (result.error == FileError::AccessDenied) {
            // Asking for share mode 0 fails with a sharing violation while anyone else has the
            // file open, which tells a busy destination from one that permissions protect.
            Handle probe(CreateFileW(wide(to), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!probe.valid() && GetLastError() == ERROR_SHARING_VIOLATION)
                return {FileError::InUse, QStringLiteral("destination is in use")};
        }
        return result;
    }
    return failure(ERROR_FILE_EXISTS);
}

std::optional<qint64> os::regularFileSize(const QString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!attributes(path, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    // Joins two 32-bit halves: high 1 and low 5 give 4294967296 + 5 = 4294967301 bytes.
    return (qint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

FileResult deleteFile(const QString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!attributes(path, &data))
        return lastFailure();
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return {FileError::AccessDenied, QStringLiteral("is a folder")};
    if (!DeleteFileW(wide(win::nativePath(path))))
        return lastFailure();
    return {};
}

QDateTime fileCreationTime(const QString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!attributes(path, &data))
        return {};
    // FILETIME counts 100-ns steps since 1601-01-01.
    const qint64 ticks =
        (qint64(data.ftCreationTime.dwHighDateTime) << 32) | data.ftCreationTime.dwLowDateTime;
    // Ticks / 10000 are milliseconds, and the constant is the span from 1601 to 1970 in
    // milliseconds. Ticks of 116444736000000000 therefore give 0, the Unix epoch.
    return QDateTime::fromMSecsSinceEpoch(ticks / 10000 - Q_INT64_C(11644473600000));
}

QString privateFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                SHGFP_TYPE_CURRENT, path)))
        return {};
    const QString folder =
        QDir::fromNativeSeparators(QString::fromWCharArray(path)) + QStringLiteral("/Soramek");
    return QDir().mkpath(folder) ? folder : QString();
}

bool writePrivateFile(const QString& path, const QByteArray& content) {
    // The user's own SID, the only one the protected access list names.
    Handle token;
    {
        HANDLE h = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &h))
            return false;
        token.reset(h);
    }
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<char> user(size);
    LPWSTR sid = nullptr;
    if (!GetTokenInformation(token.get(), TokenUser, user.data(), size, &size) ||
        !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid))
        return false;
    const QString sddl = QStringLiteral("D:P(A;;FA;;;%1)").arg(QString::fromWCharArray(sid));
    LocalFree(sid);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(wide(sddl), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return false;
    SECURITY_ATTRIBUTES security{sizeof(security), descriptor, FALSE};
    Handle file(CreateFileW(wide(win::nativePath(path)), GENERIC_WRITE, 0, &security, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    LocalFree(descriptor);
    if (!file.valid())
        return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file.get(), content.constData(), DWORD(content.size()), &written, nullptr) &&
        written == DWORD(content.size());
    file.reset(nullptr);
    if (!ok)
        DeleteFileW(wide(win::nativePath(path)));
    return ok;
}

bool isLink(const QString& path) {
    const DWORD found = GetFileAttributesW(wide(win::nativePath(path)));
    return found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool setArchiveOnly(const QString& path) {
    // Replaces the whole attribute set instead of adding to it, so read-only, hidden and system
    // are cleared as well.
    return SetFileAttributesW(wide(win::nativePath(path)), FILE_ATTRIBUTE_ARCHIVE) != 0;
}

// Appends to *data without clearing it first. If a later read fails, the bytes read so far stay
// there, so the contents count only when the result is a success.
FileResult readWholeFile(const QString& path, QByteArray* data) {
    Handle file(CreateFileW(wide(win::nativePath(path)), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid())
        return lastFailure();
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer, sizeof(buffer), &n, nullptr))
            return lastFailure();
        // A successful read of zero bytes is the end of the file; an empty file gets here on the
        // first pass.
        if (n == 0)
            return {};
        data->append(buffer, qsizetype(n));
    }
}

} // namespace platform
