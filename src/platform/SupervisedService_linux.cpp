/*
 * Recognises and signals a supervised mariadbd process through /proc and kill. serverProcess tells
 * a finished process from a foreign one and from the server itself by its state, program name and
 * defaults file. listensOn collects the inodes of sockets listening on a port, then looks for one
 * among the process's open descriptors. No state is kept between calls, so each answer describes
 * only the moment it was read.
 */
#include "platform/SupervisedService_os.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <csignal>
#include <unistd.h>

namespace platform {

namespace {

// The same file, whichever link or relative path names it.
bool sameFile(const QString& a, const QString& b) {
    // canonicalFilePath is empty for a path that does not exist; without the emptiness test two
    // missing files would count as the same one.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Inodes of the TCP sockets listening on `port`, on any local address.
QSet<QByteArray> listeningSockets(int port) {
    QSet<QByteArray> inodes;
    for (const QString& table :
         {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // sl local_address rem_address st ... inode, the local address as hex "addr:port".
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // State 0A is a listening socket. The heading line fails here too, as its fourth field
            // is "st".
            if (fields.size() < 10 || fields[3] != "0A")
                continue;
            bool ok = false;
            // The port is hexadecimal: "0100007F:0CEA" gives 0CEA, which is 3306. The last colon
            // is the one before the port.
            if (fields[1].mid(fields[1].lastIndexOf(':') + 1).toInt(&ok, 16) == port && ok)
                inodes.insert(fields[9]);
        }
    }
    return inodes;
}

} // namespace

os::ServerProcess os::serverProcess(qint64 pid, const QString& iniPath) {
    // Signal 0 delivers nothing and only probes the pid. Zero and negative values are refused
    // first because kill takes them as process groups.
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0)
        return ServerProcess::Gone;
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    QFile stat(proc + QStringLiteral("stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return ServerProcess::Gone;
    const QByteArray text = stat.readAll();
    // The program name stands in parentheses and may itself contain ")" or spaces, so the last ")"
    // ends it. In "812 (mariadbd) S 1" the state letter is two places further; Z is a process that
    // has ended but still answers kill.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0 || text.mid(close + 2, 1) == "Z")
        return ServerProcess::Gone;
    QFile cmdline(proc + QStringLiteral("cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return ServerProcess::Other;
    const QList<QByteArray> args = cmdline.readAll().split('\0');
    const QByteArray option = "--defaults-file=";
    // The server takes --defaults-file only as its first argument.
    if (args.size() < 2 || QFileInfo(QString::fromLocal8Bit(args[0])).fileName() != u"mariadbd" ||
        !args[1].startsWith(option))
        return ServerProcess::Other;
    const QString ini = QString::fromLocal8Bit(args[1].mid(option.size()));
    // A relative defaults file is resolved against the server's working directory, not ours;
    // filePath leaves an absolute one unchanged.
    const QString cwd = QFileInfo(proc + QStringLiteral("cwd")).symLinkTarget();
    return sameFile(QDir(cwd).filePath(ini), iniPath) ? ServerProcess::Server
                                                      : ServerProcess::Other;
}

bool os::listensOn(qint64 pid, int port) {
    const QSet<QByteArray> inodes = listeningSockets(port);
    if (inodes.isEmpty())
        return false;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    // Socket links point to no real path, and QDir lists such dangling links only with the System
    // filter.
    for (const QString& fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64];
        const ssize_t n =
            ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), target, sizeof target);
        // readlink adds no terminator and returns -1 on failure, which becomes an empty link. For
        // "socket:[12345]", 14 characters, mid(8, 5) leaves "12345".
        const QByteArray link(target, n > 0 ? n : 0);
        // "socket:[inode]"
        if (link.startsWith("socket:[") && inodes.contains(link.mid(8, link.size() - 9)))
            return true;
    }
    return false;
}

QString os::serverProgram() {
    return QStringLiteral("/usr/sbin/mariadbd");
}

QStringList os::serverUserArguments() {
    // mariadbd refuses to run as root unless told so explicitly.
    if (::geteuid() == 0)
        return {QStringLiteral("--user=root")};
    return {};
}

// The pid must be positive, since kill would signal a whole group otherwise; the same holds for
// terminateProcess.
void os::askProcessToEnd(qint64 pid) {
    ::kill(static_cast<pid_t>(pid), SIGTERM);
}

void os::terminateProcess(qint64 pid) {
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

} // namespace platform
