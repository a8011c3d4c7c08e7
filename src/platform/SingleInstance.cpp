#include "SingleInstance.h"

#include "AppInfo.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMap>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

QString sanitized(const QString& name) {
    QString result;
    for (QChar c : name)
        result += (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') ? c : QChar(u'_');
    return result;
}

QString mutexPath(const QString& name) {
    return runtimeFolder() + u'/' + sanitized(name) + QStringLiteral(".mutex");
}

QString socketName(const QString& windowClass) {
    return runtimeFolder() + u'/' + sanitized(windowClass) + QStringLiteral(".window");
}

int openLockFile(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

} // namespace

QString runtimeFolder() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder = base.isEmpty()
                         ? tempFolder() + QStringLiteral("/soramek-") + QString::number(getuid())
                         : base + QStringLiteral("/soramek");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

MutexResult createNamedMutex(const QString& name) {
    const int fd = openLockFile(mutexPath(name));
    if (fd < 0)
        return MutexResult::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return MutexResult::Created; // handle kept open on purpose until the process ends
    ::close(fd);
    return MutexResult::AlreadyExists;
}

bool namedMutexExists(const QString& name) {
    const QString path = mutexPath(name);
    if (!QFile::exists(path))
        return false;
    const int fd = openLockFile(path);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

namespace {

class WindowClassServer : public QLocalServer {
public:
    explicit WindowClassServer(std::function<void()> restore) : m_restore(std::move(restore)) {
        connect(this, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("restore"))
                        return;
                    m_restore();
                    socket->write("ok\n");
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
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = socketName(windowClass);
    QLocalServer::removeServer(name);
    if (!server->listen(name))
        return false;
    servers().insert(windowClass, server);
    return true;
}

bool restoreWindowOfClass(const QString& windowClass) {
    QLocalSocket socket;
    socket.connectToServer(socketName(windowClass));
    if (!socket.waitForConnected(2000))
        return false;
    socket.write("restore\n");
    socket.flush();
    // The owner answers after it has restored its window, like a synchronous window message.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(5000))
            return false;
    }
    return socket.readLine().startsWith("ok");
}

} // namespace platform
