/*
 * Builds named mutexes and window class sockets from files in one private runtime folder. Each
 * name passes through runtimeFile(), which has runtimeFolder() make and check the folder first; a
 * refused folder gives an empty path, and the callers then report failure. A mutex is held through
 * an open, locked descriptor kept in heldMutexes(), not through the presence of its file, which
 * stays behind after the lock is gone. A window class is a local server kept in servers(), which
 * runs the registered callback when another program connects and asks.
 */
#include "platform/AppInfo.h"
#include "platform/SingleInstance.h"
#include "platform/TestHooks.h"

#include <QFile>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMap>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Turns a name into a plain file name: "my/app 1" becomes "my_app_1". Without slashes it cannot
// lead out of the runtime folder.
QString sanitized(const QString& name) {
    QString result;
    for (QChar c : name)
        result += (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') ? c : QChar(u'_');
    return result;
}

// A file in the runtime folder; empty when the folder is refused.
QString runtimeFile(const QString& name, const QString& suffix) {
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + sanitized(name) + suffix;
}

QString mutexPath(const QString& name) {
    return runtimeFile(name, QStringLiteral(".mutex"));
}

// The local server name on which the program that registered `windowClass` listens; empty when
// there is no place for one.
QString windowClassServerName(const QString& windowClass) {
    return runtimeFile(windowClass, QStringLiteral(".window"));
}

// Links are not followed: a lock file is never anything but our own.
int openLockFile(const QString& path, int flags) {
    // The lock belongs to the open file, so a child process that inherited the descriptor would
    // keep the mutex held after we end; O_CLOEXEC prevents that when the child runs another
    // program.
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
}

QList<int>& heldMutexes() {
    static QList<int> held;
    return held;
}

} // namespace

QString runtimeFolder() {
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder = base.isEmpty()
                         ? tempFolder() + QStringLiteral("/soramek-") + QString::number(geteuid())
                         : base + QStringLiteral("/soramek");
    const QByteArray name = QFile::encodeName(folder);
    // In a shared temporary folder anybody may have made it first: it must be ours alone.
    struct stat st {};
    // A folder that already exists is fine so far. lstat() looks at the entry itself, so a link to
    // a folder fails the S_ISDIR test below.
    if ((::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) ||
        ::lstat(name.constData(), &st) != 0) {
        qWarning("Lock folder %s cannot be made: %s", name.constData(), std::strerror(errno));
        return {};
    }
    // The mask includes the setuid, setgid and sticky bits, so 01700 is refused just like 0755.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700) {
        qWarning("Lock folder %s refused: not a folder of mode 0700 owned by uid %u",
                 name.constData(), unsigned(::geteuid()));
        return {};
    }
    return folder;
}

MutexResult createNamedMutex(const QString& name) {
    const QString path = mutexPath(name);
    if (path.isEmpty())
        return MutexResult::Failed;
    const int fd = openLockFile(path, O_RDWR | O_CREAT);
    if (fd < 0) {
        qWarning("Mutex %s cannot be made: %s", QFile::encodeName(path).constData(),
                 std::strerror(errno));
        return MutexResult::Failed;
    }
    // Does not wait for the holder. Locks of separate opens conflict even within one process, so
    // creating the same name twice here gives AlreadyExists the second time.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        heldMutexes().append(fd); // kept open on purpose until the process ends
        return MutexResult::Created;
    }
    ::close(fd);
    return MutexResult::AlreadyExists;
}

bool namedMutexExists(const QString& name) {
    const QString path = mutexPath(name);
    if (path.isEmpty())
        return false;
    // Opened without O_CREAT: no file means that nobody has made this mutex.
    const int fd = openLockFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    // Asks by trying to take the lock: failure means somebody has it. A lock gained here goes
    // again with the close below.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

namespace {

class WindowClassServer : public QLocalServer {
public:
    explicit WindowClassServer(std::function<void()> restore) : m_restore(std::move(restore)) {
        connect(this, &QLocalServer::newConnection, this, [this] {
            // Takes every connection that is waiting, as several may have queued up.
            while (QLocalSocket* socket = nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("restore"))
                        return;
                    m_restore();
                    socket->write("ok\n");
                    // Sends the answer now instead of when control returns to the event loop.
                    socket->flush();
                });
            }
        });
    }

private:
    std::function<void()> m_restore;
};

QMap<QString, std::shared_ptr<WindowClassServer>>& servers() {
    static QMap<QString, std::shared_ptr<WindowClassServer>> map;
    return map;
}

} // namespace

bool registerWindowClass(const QString& windowClass, std::function<void()> restore) {
    auto server = std::make_shared<WindowClassServer>(std::move(restore));
    // Limits the socket to this user; it has to be set before listen().
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = windowClassServerName(windowClass);
    if (name.isEmpty())
        return false;
    QLocalServer::removeServer(name);
    if (!server->listen(name))
        return false;
    // The map shares ownership, so the server goes on listening after this function returns.
    servers().insert(windowClass, server);
    return true;
}

bool restoreWindowOfClass(const QString& windowClass) {
    const QString name = windowClassServerName(windowClass);
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(2000))
        return false;
    socket.write("restore\n");
    socket.flush();
    // The owner answers after it has restored its window, like a synchronous window message.
    while (!socket.canReadLine()) {
        // The limit applies to each wait for more data, not to the whole answer.
        if (!socket.waitForReadyRead(5000))
            return false;
    }
    return socket.readLine().startsWith("ok");
}

void releaseNamedMutexesForTests() {
    // The list is emptied as it is read, so a second call closes nothing twice; closing a
    // descriptor gives up its lock.
    for (const int held : std::exchange(heldMutexes(), {}))
        ::close(held);
}

} // namespace platform
