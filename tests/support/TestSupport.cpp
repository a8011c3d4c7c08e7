#include "TestSupport.h"

#include "common/KOACommon.h"
#include "common/TestHooks.h"
#include "platform/AppInfo.h"
#include "platform/SingleInstance.h"
#include "platform/TestHooks.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {
// The position in this list is also the index into m_saved, so the list, that array's size and the
// two loops up to 4 must change together.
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
    // Comes before the program is written because on Windows it adds ".exe" to m_program, which
    // the copy and the reported path must both carry.
    setUpSystem();
    writeOwnProgram(m_program, program);
    qputenv("SMK_HOME", home().toUtf8());
    qputenv("SMK_DRIVE_ROOT", (root() + QStringLiteral("/drives")).toUtf8());
    qputenv("TEMP", temp().toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root() + QStringLiteral("/run")).toUtf8());
    platform::setApplicationFilePathForTests(m_program);
    KOAResetForTests();
}

TestWorld::~TestWorld() {
    KOAResetForTests();
    // On Windows named mutexes belong to the whole session, not to the world's folders.
    platform::releaseNamedMutexesForTests();
    tearDownSystem();
    platform::setApplicationFilePathForTests(QString());
    for (int i = 0; i < 4; ++i) {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing, so each comes back as it was.
        if (m_saved[i].isNull())
            qunsetenv(worldVariables[i]);
        else
            qputenv(worldVariables[i], m_saved[i]);
    }
}

QString TestWorld::serverFolder() const {
    const bool x86 = QFileInfo(drive() + QStringLiteral("/Program Files (x86)")).isDir();
    return drive() + (x86 ? QStringLiteral("/Program Files (x86)/MariaDB 10.4")
                          : QStringLiteral("/Program Files/MariaDB 10.4"));
}

QStringList TestWorld::logLines(const QString& program) const {
    const QString text =
        readAnsiFile(home() + QStringLiteral("/log/") + program + QStringLiteral(".log"));
    // "a\r\nb\r\n" splits into "a", "b" and an empty piece after the last line end, which is
    // dropped. A log that does not exist gives an empty list in the same way.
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

void copyProgram(const QString& program, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    QFile::copy(program, path);
}

void writeOwnProgram(const QString& path, const QString& program) {
    const QString standIn =
        QStringLiteral(SMK_TEST_PROGRAMS "/") + program + QStringLiteral(".exe");
    copyProgram(QFile::exists(standIn) ? standIn : QStringLiteral(SMK_TEST_PROGRAMS "/Other.exe"),
                path);
}

void writeStandIn(const QString& path, const QString& mode) {
    copyProgram(QStringLiteral(SMK_TEST_HELPER), path);
    writeBytes(path + QStringLiteral(".mode"), mode.toUtf8());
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

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    // A state seen once counts, even when it passes before another look.
    while (!done()) {
        // The condition is tested before the time, so it is tried at least once even with ms at 0.
        if (timer.elapsed() >= ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QList<QStringList> OpenerStandIn::calls() const {
    QList<QStringList> result;
    // A line holds the working folder, a tab and the target. "/a\tx\n/a\ty" is cut after its line
    // end and gives one call; without a line end lastIndexOf returns -1, so nothing is left.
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

namespace {
// The test helper holding something until it is killed; it says "held" once it holds it.
std::unique_ptr<QProcess> startHelperHolding(const QString& what, const QString& name) {
    auto holder = std::make_unique<QProcess>();
    holder->start(QStringLiteral(SMK_TEST_HELPER), {what, name});
    holder->waitForStarted();
    // Ends at the first whole line of output, or when the helper has ended or stays silent for 10
    // s. Destroying the returned QProcess kills the helper, which releases what it held.
    while (!holder->canReadLine() && holder->waitForReadyRead(10000)) {
    }
    return holder;
}
} // namespace

std::unique_ptr<QProcess> startLockHolder(const QString& path) {
    return startHelperHolding(QStringLiteral("hold"), path);
}

std::unique_ptr<QProcess> startMutexHolder(const QString& name) {
    return startHelperHolding(QStringLiteral("mutex"), name);
}
