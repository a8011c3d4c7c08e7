#include "TestSupport.h"

#include "common/KOACommon.h"
#include "common/TestHooks.h"
#include "platform/AppInfo.h"
#include "platform/ServiceControl.h"
#include "platform/SingleInstance.h"
#include "platform/TestHooks.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#ifdef _WIN32
#include <windows.h>
// These need windows.h first.
#include <aclapi.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {
const char* const worldVariables[] = {"SMK_HOME", "SMK_DRIVE_ROOT", "TEMP", "XDG_RUNTIME_DIR"};
}

#ifdef _WIN32
namespace {
// The folders of drive C that tests add to.
const QStringList driveFolders{QStringLiteral("C:/"), QStringLiteral("C:/Program Files/"),
                               QStringLiteral("C:/Program Files (x86)/")};

QStringList driveEntries() {
    QStringList entries;
    for (const QString& folder : driveFolders) {
        for (const QString& name :
             QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            entries << folder + name;
    }
    return entries;
}
} // namespace
#endif

TestWorld::TestWorld(const QString& program) {
    for (int i = 0; i < 4; ++i)
        m_saved[i] = qgetenv(worldVariables[i]);
    QDir().mkpath(home());
    QDir().mkpath(drive());
    QDir().mkpath(temp());
    QDir().mkpath(root() + QStringLiteral("/run"));
    QDir().mkpath(root() + QStringLiteral("/program"));
    m_program = root() + QStringLiteral("/program/") + program;
#ifdef _WIN32
    m_driveEntries = driveEntries();
    m_program += QStringLiteral(".exe");
    writeOwnProgram(m_program, program);
#else
    writeBytes(m_program, "#!/bin/sh\n");
#endif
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
#ifdef _WIN32
    removeServerService();
    for (const QString& entry : driveEntries()) {
        if (m_driveEntries.contains(entry))
            continue;
        if (QFileInfo(entry).isDir())
            QDir(entry).removeRecursively();
        else
            QFile::remove(entry);
    }
#endif
    platform::setApplicationFilePathForTests(QString());
    for (int i = 0; i < 4; ++i) {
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

void TestWorld::installServer(const QString& fixtureDriveRoot) const {
#ifdef _WIN32
    // The server runs on the Linux side; the workstation needs its settings file in the folder
    // where the installer puts it.
    const QString data = serverFolder() + QStringLiteral("/data");
    QDir().mkpath(data);
    const QString fixtureServer =
        fixtureDriveRoot + QStringLiteral("/C/Program Files/MariaDB 10.4");
    QFile::copy(fixtureServer + QStringLiteral("/data/my.ini"), data + QStringLiteral("/my.ini"));
    writeBridge(serverFolder() + QStringLiteral("/bin/mysql.exe"),
                {fixtureServer + QStringLiteral("/bin/mysql.exe")});
#else
    QDir().mkpath(drive() + QStringLiteral("/Program Files"));
    QFile::link(fixtureDriveRoot + QStringLiteral("/C/Program Files/MariaDB 10.4"),
                drive() + QStringLiteral("/Program Files/MariaDB 10.4"));
#endif
}

#ifdef _WIN32
void TestWorld::installServerService(const QString& fixtureDriveRoot) {
    installServer(fixtureDriveRoot);
    const QString server = serverFolder() + QStringLiteral("/bin/mysqld.exe");
    writeBridge(server, {QStringLiteral("service"), QStringLiteral("/usr/sbin/mariadbd"),
                         QStringLiteral("%*"),
                         QStringLiteral("--user=root")}); // ignored unless run as root
    registerServerService(
        QStringLiteral("\"%1\" \"--defaults-file=%2\" \"MariaDB\"")
            .arg(QDir::toNativeSeparators(server),
                 QDir::toNativeSeparators(serverFolder() + QStringLiteral("/data/my.ini"))));
}

void TestWorld::installServerServiceStandIn(const QString& fixtureDriveRoot) {
    installServer(fixtureDriveRoot);
    registerServerService(QStringLiteral("\"%1\" service MariaDB")
                              .arg(QDir::toNativeSeparators(
                                  QFileInfo(QStringLiteral(SMK_TEST_HELPER)).absoluteFilePath())));
}

void TestWorld::registerServerService(const QString& command) {
    const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    const SC_HANDLE service =
        CreateServiceW(manager, L"MariaDB", L"MariaDB", SERVICE_ALL_ACCESS,
                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                       reinterpret_cast<const wchar_t*>(command.utf16()), nullptr, nullptr, nullptr,
                       nullptr, nullptr);
    m_service = service != nullptr;
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
}

void TestWorld::removeServerService() {
    if (!m_service)
        return;
    m_service = false;
    // Stopped as the programs stop it, waiting until it has.
    platform::serviceControl().stop(QStringLiteral("MariaDB"), nullptr, {});
    const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    const SC_HANDLE service = OpenServiceW(manager, L"MariaDB", SERVICE_ALL_ACCESS);
    DeleteService(service);
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
}

#endif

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

#ifdef _WIN32
void copyProgram(const QString& program, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    QFile::copy(program, path);
}
#endif

bool makeLink(const QString& target, const QString& link) {
#ifdef _WIN32
    QProcess ln;
    ln.start(
        linuxProgram(QStringLiteral("/bin/ln")),
        {QStringLiteral("-s"), QDir::toNativeSeparators(target), QDir::toNativeSeparators(link)});
    return ln.waitForFinished(60000) && ln.exitStatus() == QProcess::NormalExit &&
           ln.exitCode() == 0;
#else
    return QFile::link(target, link);
#endif
}

bool isOwnerOnly(const QString& path) {
#ifdef _WIN32
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(
            reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
            SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
            &descriptor) != ERROR_SUCCESS)
        return false;
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    char user[256] = {};
    DWORD size = 0;
    const bool haveUser = GetTokenInformation(token, TokenUser, user, sizeof(user), &size);
    CloseHandle(token);
    const PSID self = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
    // No list at all lets everyone in.
    bool ownerOnly = haveUser && dacl;
    for (DWORD i = 0; ownerOnly && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace))
            ownerOnly = false;
        else if (static_cast<ACE_HEADER*>(ace)->AceType == ACCESS_ALLOWED_ACE_TYPE) {
            const PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
            ownerOnly = EqualSid(sid, self) || IsWellKnownSid(sid, WinLocalSystemSid);
        }
    }
    LocalFree(descriptor);
    return ownerOnly;
#else
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo::exists(path) && !(QFile::permissions(path) & others);
#endif
}

void installBuiltProgram(const QString& program, const QString& path) {
#ifdef _WIN32
    copyProgram(program, path);
    // The DLLs the build put beside it, and those of its plugin folders.
    const QDir from = QFileInfo(program).dir();
    const QDir to = QFileInfo(path).dir();
    const QStringList dlls{QStringLiteral("*.dll")};
    QStringList files = from.entryList(dlls, QDir::Files);
    for (const QString& folder : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& plugin : QDir(from.filePath(folder)).entryList(dlls, QDir::Files)) {
            to.mkpath(folder);
            files << folder + u'/' + plugin;
        }
    }
    for (const QString& file : files) {
        QFile::remove(to.filePath(file));
        QFile::copy(from.filePath(file), to.filePath(file));
    }
#else
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::copy(program, path);
#endif
}

void writeOwnProgram(const QString& path, const QString& program) {
#ifdef _WIN32
    const QString standIn =
        QStringLiteral(SMK_TEST_PROGRAMS "/") + program + QStringLiteral(".exe");
    copyProgram(QFile::exists(standIn) ? standIn : QStringLiteral(SMK_TEST_PROGRAMS "/Other.exe"),
                path);
#else
    Q_UNUSED(program)
    writeBytes(path, "");
#endif
}

#ifdef _WIN32
void writeStandIn(const QString& path, const QString& mode) {
    copyProgram(QStringLiteral(SMK_TEST_HELPER), path);
    writeBytes(path + QStringLiteral(".mode"), mode.toUtf8());
}

void writeBridge(const QString& path, const QStringList& linuxCommand) {
    copyProgram(QStringLiteral(SMK_LINUX_BRIDGE), path);
    writeBytes(path + QStringLiteral(".bridge"), linuxCommand.join(u'\n').toUtf8() + '\n');
}
#endif

QString linuxProgram(const QString& linuxPath) {
#ifdef _WIN32
    const QString bridge = QDir::tempPath() + QStringLiteral("/linux-programs/") +
                           QFileInfo(linuxPath).fileName() + QStringLiteral(".exe");
    if (!QFileInfo::exists(bridge))
        writeBridge(bridge, {linuxPath});
    return bridge;
#else
    return linuxPath;
#endif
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

#ifndef _WIN32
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
#endif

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

#ifdef _WIN32
namespace {
// What ShellExecute opens here: URLs of these schemes, and files of these types through a class of
// ours. Windows reads the user's classes first; Wine 8 reads only the machine's, so both are set.
const char* const openedSchemes[] = {"http", "https", "mailto"};
const char* const openedTypes[] = {".pdf", ".txt", ".html"};
const char* const classRoots[] = {"HKEY_CURRENT_USER\\Software\\Classes\\",
                                  "HKEY_LOCAL_MACHINE\\Software\\Classes\\"};
const QString documentClass = QStringLiteral("Soramek.TestDocument");

// Each value the stand-in sets: key and name; a class's verb is its command's default value.
QList<QPair<QString, QString>> standInValues() {
    QList<QPair<QString, QString>> values;
    const QString command = QStringLiteral("shell/open/command/Default");
    for (const char* root : classRoots) {
        const QString base = QString::fromLatin1(root);
        for (const char* scheme : openedSchemes) {
            values.append({base + QString::fromLatin1(scheme), QStringLiteral("URL Protocol")});
            values.append({base + QString::fromLatin1(scheme), command});
        }
        for (const char* type : openedTypes)
            values.append({base + QString::fromLatin1(type), QStringLiteral("Default")});
        values.append({base + documentClass, command});
    }
    return values;
}
} // namespace

// The verb "open" of each runs the test helper, which records the call.
OpenerStandIn::OpenerStandIn(const QString& folder) : m_folder(folder) {
    QDir().mkpath(folder);
    const QString command =
        QStringLiteral("\"%1\" record \"%2\" \"%3\"")
            .arg(QDir::toNativeSeparators(
                     QFileInfo(QStringLiteral(SMK_TEST_HELPER)).absoluteFilePath()),
                 QDir::toNativeSeparators(folder + QStringLiteral("/xdg-open")),
                 QStringLiteral("%1"));
    for (const auto& [key, name] : standInValues()) {
        QSettings settings(key, QSettings::NativeFormat);
        m_savedCommands << settings.value(name, QStringLiteral("\x01none")).toString();
        settings.setValue(name, name == u"URL Protocol" ? QString()
                                : name == u"Default"    ? documentClass
                                                        : command);
    }
}

void OpenerStandIn::removeOpener() {
    for (const auto& [key, name] : standInValues())
        if (name != u"URL Protocol" && name != u"Default")
            QSettings(key, QSettings::NativeFormat)
                .setValue(name, QStringLiteral("\"C:\\nothing\\opener.exe\" \"%1\""));
}

OpenerStandIn::~OpenerStandIn() {
    int i = 0;
    for (const auto& [key, name] : standInValues()) {
        QSettings settings(key, QSettings::NativeFormat);
        const QString saved = m_savedCommands.value(i++);
        if (saved == u"\x01none")
            settings.remove(name);
        else
            settings.setValue(name, saved);
    }
}
#else
OpenerStandIn::OpenerStandIn(const QString& folder)
    : m_folder(folder), m_savedPath(qgetenv("PATH")) {
    writeScript(folder + QStringLiteral("/xdg-open"),
                "printf '%s\\t%s\\n' \"$(pwd)\" \"$1\" >> \"$0.calls\"\n");
    qputenv("PATH", QFile::encodeName(folder) + ':' + m_savedPath);
}

void OpenerStandIn::removeOpener() {
    qputenv("PATH", QFile::encodeName(m_folder + QStringLiteral("/nothing")));
}

OpenerStandIn::~OpenerStandIn() {
    qputenv("PATH", m_savedPath);
}
#endif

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

#ifdef _WIN32
namespace {
// The test helper holding something until it is killed; it says "held" once it holds it.
std::unique_ptr<QProcess> startHelperHolding(const QString& what, const QString& name) {
    auto holder = std::make_unique<QProcess>();
    holder->start(QStringLiteral(SMK_TEST_HELPER), {what, name});
    holder->waitForStarted();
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
#else
std::unique_ptr<QProcess> startLockHolder(const QString& path) {
    auto holder = std::make_unique<QProcess>();
    // The sleeping process itself holds the lock, so killing it releases the lock.
    holder->start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec 9<>\"$0\" && flock -x 9 && exec sleep 60"), path});
    holder->waitForStarted();
    // Until the shell has become the sleep: before that, flock's own process may still share
    // the lock, and would keep it a moment after the holder is killed.
    const QString exe = QStringLiteral("/proc/%1/exe").arg(holder->processId());
    waitFor(
        [&] { return lockedByOther(path) && QFileInfo(exe).symLinkTarget().endsWith(u"/sleep"); },
        10000);
    return holder;
}

std::unique_ptr<QProcess> startMutexHolder(const QString& name) {
    QDir().mkpath(platform::runtimeFolder());
    return startLockHolder(platform::runtimeFolder() + u'/' + name + QStringLiteral(".mutex"));
}
#endif
