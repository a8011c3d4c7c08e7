/*
 * Lets one program ask another to bring back its window, over a local socket named after the
 * window class. The owner registers a callback and listens; the asker connects, sends "restore"
 * and blocks until a line starting with "ok" comes back. The owner's side runs on Qt signals, so
 * its event loop must be running for a request to be answered.
 */
#include "platform/SingleInstance.h"

#include "platform/SingleInstance_os.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QMap>
#include <memory>

namespace platform {

namespace {

class WindowClassServer : public QLocalServer {
public:
    explicit WindowClassServer(std::function<void()> restore) : m_restore(std::move(restore)) {
        connect(this, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = nextPendingConnection()) {
                // A socket belongs to the server and would otherwise stay until the server goes.
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("restore"))
                        return;
                    m_restore();
                    // Written after the callback has returned, because the asker takes this line
                    // as proof that the restore is done.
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
    // Must be set before listen(), which applies it when it makes the socket.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = os::windowClassServerName(windowClass);
    if (name.isEmpty())
        return false;
    // A crashed program leaves its socket file behind, and listen() would fail on it.
    QLocalServer::removeServer(name);
    if (!server->listen(name))
        return false;
    servers().insert(windowClass, server);
    return true;
}

bool restoreWindowOfClass(const QString& windowClass) {
    const QString name = os::windowClassServerName(windowClass);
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
        if (!socket.waitForReadyRead(5000))
            return false;
    }
    return socket.readLine().startsWith("ok");
}

} // namespace platform
