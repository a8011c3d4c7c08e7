#include "TestSupport.h"

#include "common/KOACommon.h"
#include "common/TestHooks.h"
#include "platform/AppInfo.h"
#include "platform/TestHooks.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
const char* const worldVariables[] = {"SMK_HOME", "SMK_DRIVE_ROOT", "TEMP", "XDG_RUNTIME_DIR"};
}

TestWorld::TestWorld(const QString& program) {
    for (int i = 0; i < 4; ++i)
        m_saved[i] = qgetenv(worldVariables[i]);
    QDir().mkpath(home());
    QDir().mkpath(drive());
    QDir().mkpath(temp());
    QDir().mkpath(root() + QStringLiteral("/run"));
    QDir().mkpath(root() + QStringLiteral("/program"));
    m_program = root() + QStringLiteral("/program/") + program;
    writeBytes(m_program, "#!/bin/sh\n");
    qputenv("SMK_HOME", home().toUtf8());
    qputenv("SMK_DRIVE_ROOT", (root() + QStringLiteral("/drives")).toUtf8());
    qputenv("TEMP", temp().toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root() + QStringLiteral("/run")).toUtf8());
    platform::setApplicationFilePathForTests(m_program);
    KOAResetForTests();
}

TestWorld::~TestWorld() {
    KOAResetForTests();
    platform::setApplicationFilePathForTests(QString());
    for (int i = 0; i < 4; ++i) {
        if (m_saved[i].isNull())
            qunsetenv(worldVariables[i]);
        else
            qputenv(worldVariables[i], m_saved[i]);
    }
}

void TestWorld::installServer(const QString& fixtureDriveRoot) const {
    QDir().mkpath(drive() + QStringLiteral("/Program Files"));
    QFile::link(fixtureDriveRoot + QStringLiteral("/C/Program Files/MariaDB 10.4"),
                drive() + QStringLiteral("/Program Files/MariaDB 10.4"));
}

QStringList TestWorld::logLines(const QString& program) const {
    const QString text =
        readAnsiFile(home() + QStringLiteral("/log/") + program + QStringLiteral(".log"));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void writeScript(const QString& path, const QByteArray& body) {
    writeBytes(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAnsiFile(const QString& path, const QString& text) {
    writeBytes(path, platform::toAnsi(text));
}

QString readAnsiFile(const QString& path) {
    return platform::fromAnsi(readBytes(path));
}

namespace {
bool lockedByOther(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}
} // namespace

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    // A state seen once counts, even when it passes before another look.
    while (!done()) {
        if (timer.elapsed() >= ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

OpenerStandIn::OpenerStandIn(const QString& folder)
    : m_folder(folder), m_savedPath(qgetenv("PATH")) {
    writeScript(folder + QStringLiteral("/xdg-open"),
                "printf '%s\\t%s\\n' \"$(pwd)\" \"$1\" >> \"$0.calls\"\n");
    qputenv("PATH", QFile::encodeName(folder) + ':' + m_savedPath);
}

OpenerStandIn::~OpenerStandIn() {
    qputenv("PATH", m_savedPath);
}

QList<QStringList> OpenerStandIn::calls() const {
    QList<QStringList> result;
    const QString text = QString::fromUtf8(readBytes(m_folder + QStringLiteral("/xdg-open.calls")));
    // Only whole lines: a call may be writing its own just now.
    for (const QString& line :
         text.left(text.lastIndexOf(u'\n') + 1).split(u'\n', Qt::SkipEmptyParts))
        result << line.split(u'\t');
    return result;
}

QStringList OpenerStandIn::opened(int count) const {
    waitFor([&] { return calls().size() >= count; }, 10000);
    QStringList targets;
    for (const QStringList& call : calls())
        targets << call.value(1);
    return targets;
}

QStringList OpenerStandIn::folders() const {
    QStringList result;
    for (const QStringList& call : calls())
        result << call.value(0);
    return result;
}

std::unique_ptr<QProcess> startLockHolder(const QString& path) {
    auto holder = std::make_unique<QProcess>();
    // The sleeping process itself holds the lock, so killing it releases the lock.
    holder->start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec 9<>\"$0\" && flock -x 9 && exec sleep 60"), path});
    holder->waitForStarted();
    waitFor([&] { return lockedByOther(path); }, 10000);
    return holder;
}
