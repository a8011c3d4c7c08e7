#include "platform/AppInfo.h"
#include "platform/DrivePath.h"
#include "platform/Files_os.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(mapPath(path));
}

FileResult failure(int err) {
    return {classifyErrno(err), QString::fromLocal8Bit(std::strerror(err))};
}

FileResult failure(FileError error, const QString& message) {
    return {error, message};
}

// Owns one descriptor; a negative one, from a failed open, is left alone.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

FileError classifyErrno(int err) {
    switch (err) {
    case 0:
        return FileError::None;
    case ENOENT:
    case ENOTDIR:
        return FileError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    // Puts a folder in the same class that copyFile and deleteFile report for one themselves.
    case EISDIR:
        return FileError::AccessDenied;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return FileError::InUse;
    default:
        return FileError::Other;
    }
}

// Tries to take the lock itself without waiting; a lock it gets is given up when the descriptor
// closes. A file that cannot be opened, such as a missing destination, counts as not in use.
bool isFileInUse(const QString& path) {
    // O_NONBLOCK keeps the open from hanging on a named pipe without a writer.
    Fd fd(::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return false;
    return ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

namespace {

// Copies `in` into the temporary file `out` and renames it to `dst`.
FileResult writeCopy(int in, int out, mode_t sourceMode, const QByteArray& tmp,
                     const QByteArray& dst) {
    // The permissions a newly created file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkostemp creates the file for the owner only, so the mode is set by hand. A source of 0444
    // under mask 022 becomes 0644: the owner can write, and the set-id bits are never copied.
    if (::fchmod(out, ((sourceMode & 0777) | 0600) & ~mask) != 0)
        return failure(errno);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof(buffer));
        if (n == 0)
            break;
        if (n < 0) {
            // A signal interrupted the call before any data moved, so it is simply repeated.
            if (errno == EINTR)
                continue;
            return failure(errno);
        }
        // write may take fewer bytes than asked, so the rest is sent from where it stopped.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return failure(errno);
            }
            done += w;
        }
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(out) != 0 || ::rename(tmp.constData(), dst.constData()) != 0)
        return failure(errno);
    return {};
}

} // namespace

FileResult copyFile(const QString& source, const QString& destination) {
    const QByteArray dst = nativeName(destination);
    Fd in(::open(nativeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return failure(errno);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return failure(errno);
    // Opening a folder for reading succeeds on Linux, so it has to be refused here.
    if (S_ISDIR(st.st_mode))
        return failure(FileError::AccessDenied, QStringLiteral("source is a folder"));
    if (isFileInUse(destination))
        return failure(FileError::InUse, QStringLiteral("destination is in use"));
    // Write beside the destination and rename, so the old file stays whole until the copy is. The
    // temporary name is unique and made exclusively, so nothing planted there is written through.
    QByteArray tmp = dst + ".smkcopy-XXXXXX";
    Fd out(::mkostemp(tmp.data(), O_CLOEXEC));
    if (out.get() < 0)
        return failure(errno);
    FileResult result = writeCopy(in.get(), out.get(), st.st_mode, tmp, dst);
    // A failed copy cleans up after itself; one that is killed leaves the file for
    // removeCopyLeftovers.
    if (!result.ok())
        ::unlink(tmp.constData());
    return result;
}

std::optional<qint64> os::regularFileSize(const QString& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file gives the size of its target.
    if (::stat(nativeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return st.st_size;
}

FileResult deleteFile(const QString& path) {
    const QByteArray name = nativeName(path);
    struct stat st {};
    // lstat looks at the link itself, as unlink removes the link and not its target; a dangling
    // link can thus be deleted.
    if (::lstat(name.constData(), &st) != 0)
        return failure(errno);
    if (S_ISDIR(st.st_mode))
        return failure(FileError::AccessDenied, QStringLiteral("is a folder"));
    if (isFileInUse(path))
        return failure(FileError::InUse, QStringLiteral("in use by another process"));
    if (::unlink(name.constData()) != 0)
        return failure(errno);
    return {};
}

QDateTime fileCreationTime(const QString& path) {
    struct statx stx {};
    // With no flags, links are followed.
    if (::statx(AT_FDCWD, nativeName(path).constData(), 0, STATX_BTIME | STATX_MTIME, &stx) != 0)
        return {};
    // The kernel sets the STATX_BTIME bit only if the file system supplied a creation time.
    const statx_timestamp& ts = (stx.stx_mask & STATX_BTIME) ? stx.stx_btime : stx.stx_mtime;
    // Whole milliseconds are kept: 5 s and 2,500,000 ns give 5002.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ts.tv_sec) * 1000 +
                                          ts.tv_nsec / 1000000);
}

QString privateFolder() {
    return tempFolder();
}

bool writePrivateFile(const QString& path, const QByteArray& content) {
    const Fd fd(::open(nativeName(path).constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return false;
    const bool written =
        ::write(fd.get(), content.constData(), size_t(content.size())) == ssize_t(content.size());
    if (!written)
        ::unlink(nativeName(path).constData());
    return written;
}

bool isLink(const QString& path) {
    return QFileInfo(mapPath(path)).isSymLink();
}

bool setArchiveOnly(const QString& path) {
    const QByteArray native = QFile::encodeName(mapPath(path));
    struct stat st {};
    if (stat(native.constData(), &st) != 0)
        return false;
    // The other permission bits stay as they are, so 0444 becomes 0644.
    return chmod(native.constData(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

// Nothing is cleared first, and after a read error the bytes read so far stay in data. A folder
// opens but fails at the first read, as AccessDenied.
FileResult readWholeFile(const QString& path, QByteArray* data) {
    Fd fd(::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return failure(errno);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof(buffer));
        if (n > 0)
            data->append(buffer, n);
        else if (n == 0)
            return {};
        else if (errno != EINTR)
            return failure(errno);
    }
}

} // namespace platform
