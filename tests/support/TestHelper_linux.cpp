#include "TestHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// "kill": ends itself by SIGKILL.
int killItself(const QStringList&) {
    std::raise(SIGKILL);
    return 1;
}

} // namespace

namespace helper {

const Mode systemModes[] = {
    {"kill", 0, killItself},
    {nullptr, 0, nullptr},
};

bool appendTo(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

bool holdFile(const QString& path) {
    // Left open: the lock goes with the process.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
}

QString showState() {
    const QString state = qEnvironmentVariable("SMK_SHOW_STATE");
    return state.isEmpty() ? QStringLiteral("none") : state;
}

QString standardOutputPath() {
    return QFileInfo(QStringLiteral("/proc/self/fd/1")).symLinkTarget();
}

void exitWith(quint32 code) {
    std::exit(int(code));
}

} // namespace helper
