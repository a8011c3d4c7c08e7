/*
 * Does the system-specific part of the test support on the real drive C, the service manager and
 * the registry, none of which vanish with a temporary folder. What a test changes there is
 * therefore noted first and undone from the notes: drive entries by comparing with a list taken at
 * the start, the service by the flag m_service, and the opener's registry values by saved copies
 * in a fixed order. Programs of the Linux side are reached through bridge executables, each with a
 * ".bridge" file beside it that holds the command to run.
 */
#include "TestSupport.h"
#include "platform/ServiceControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <windows.h>
// These need windows.h first.
#include <aclapi.h>

namespace {
// The folders of drive C that tests add to.
const QStringList driveFolders{QStringLiteral("C:/"), QStringLiteral("C:/Program Files/"),
                               QStringLiteral("C:/Program Files (x86)/")};

// Lists the direct children of the three folders with their full paths. A change inside a folder
// that was there before does not show up, so tests have to add new entries at this level for the
// cleanup to find them.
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

void TestWorld::setUpSystem() {
    // Has to be taken before the test adds anything: tearDownSystem deletes whatever is not in
    // this list.
    m_driveEntries = driveEntries();
    // The constructor writes the program after this step, so the copy gets the extension as well.
    m_program += QStringLiteral(".exe");
}

void TestWorld::tearDownSystem() {
    // The service goes first, because Windows does not delete a program file that is still
    // running.
    removeServerService();
    for (const QString& entry : driveEntries()) {
        if (m_driveEntries.contains(entry))
            continue;
        if (QFileInfo(entry).isDir())
            QDir(entry).removeRecursively();
        else
            QFile::remove(entry);
    }
}

void TestWorld::installServer(const QString& fixtureDriveRoot) const {
    // The server runs on the Linux side; the workstation needs its settings file in the folder
    // where the installer puts it.
    const QString data = serverFolder() + QStringLiteral("/data");
    // serverFolder() picks "Program Files (x86)" when that folder exists, so the settings land
    // where the programs look for them.
    QDir().mkpath(data);
    const QString fixtureServer =
        fixtureDriveRoot + QStringLiteral("/C/Program Files/MariaDB 10.4");
    QFile::copy(fixtureServer + QStringLiteral("/data/my.ini"), data + QStringLiteral("/my.ini"));
    writeBridge(serverFolder() + QStringLiteral("/bin/mysql.exe"),
                {fixtureServer + QStringLiteral("/bin/mysql.exe")});
}

void TestWorld::installServerService(const QString& fixtureDriveRoot) {
    // Makes the server folder and the my.ini that the service's command line names below.
    installServer(fixtureDriveRoot);
    const QString server = serverFolder() + QStringLiteral("/bin/mysqld.exe");
    // The service's own arguments take the place of "%*". They start with --defaults-file, which
    // the server accepts just as its first option, so --user has to follow them.
    writeBridge(server, {QStringLiteral("service"), QStringLiteral("/usr/sbin/mariadbd"),
                         QStringLiteral("%*"),
                         QStringLiteral("--user=root")}); // ignored unless run as root
    // Both paths are quoted because they contain spaces, as in "Program Files".
    registerServerService(
        QStringLiteral("\"%1\" \"--defaults-file=%2\" \"MariaDB\"")
            .arg(QDir::toNativeSeparators(server),
                 QDir::toNativeSeparators(serverFolder() + QStringLiteral("/data/my.ini"))));
}

void TestWorld::installServerServiceStandIn(const QString& fixtureDriveRoot) {
    installServer(fixtureDriveRoot);
    // The service runs the test helper itself, with "service" and the service's name as its
    // arguments, so no bridge is needed.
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
    // Set just when the service was really created, so the cleanup leaves alone a service of that
    // name that this world did not make.
    m_service = service != nullptr;
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
}

void TestWorld::removeServerService() {
    if (!m_service)
        return;
    // Cleared at once, so that the call from tearDownSystem does nothing after a test has removed
    // the service itself.
    m_service = false;
    // Stopped as the programs stop it, waiting until it has.
    platform::serviceControl().stop(QStringLiteral("MariaDB"), nullptr, {});
    const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    const SC_HANDLE service = OpenServiceW(manager, L"MariaDB", SERVICE_ALL_ACCESS);
    // Windows marks the service for deletion and drops it once it has stopped and its handles are
    // closed, hence the stop before and the closing after.
    DeleteService(service);
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
}

bool makeLink(const QString& target, const QString& link) {
    QProcess ln;
    ln.start(
        linuxProgram(QStringLiteral("/bin/ln")),
        {QStringLiteral("-s"), QDir::toNativeSeparators(target), QDir::toNativeSeparators(link)});
    // The bridge passes on the exit code of the Linux command, so 0 means that ln made the link.
    return ln.waitForFinished(60000) && ln.exitStatus() == QProcess::NormalExit &&
           ln.exitCode() == 0;
}

bool isOwnerOnly(const QString& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The list that dacl points to lies inside the descriptor, so the descriptor may be freed only
    // after the loop below.
    if (GetNamedSecurityInfoW(
            reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
            SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
            &descriptor) != ERROR_SUCCESS)
        return false;
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    // Holds the TOKEN_USER and, behind it, the SID it points to. A SID takes at most 68 bytes, so
    // 256 are enough.
    char user[256] = {};
    DWORD size = 0;
    const bool haveUser = GetTokenInformation(token, TokenUser, user, sizeof(user), &size);
    CloseHandle(token);
    const PSID self = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
    // No list at all lets everyone in.
    bool ownerOnly = haveUser && dacl;
    // Entries that allow access must belong to this user or to SYSTEM; other kinds of entry are
    // passed over. A list with the user and SYSTEM passes, and one more allowing entry for
    // Everyone fails it. A list without entries passes, since it lets nobody in.
    for (DWORD i = 0; ownerOnly && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace))
            ownerOnly = false;
        else if (static_cast<ACE_HEADER*>(ace)->AceType == ACCESS_ALLOWED_ACE_TYPE) {
            // SidStart is the first part of a SID stored inside the entry, so its address is the
            // SID's.
            const PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
            ownerOnly = EqualSid(sid, self) || IsWellKnownSid(sid, WinLocalSystemSid);
        }
    }
    LocalFree(descriptor);
    return ownerOnly;
}

void installBuiltProgram(const QString& program, const QString& path) {
    copyProgram(program, path);
    // The DLLs the build put beside it, and those of its plugin folders.
    const QDir from = QFileInfo(program).dir();
    const QDir to = QFileInfo(path).dir();
    const QStringList dlls{QStringLiteral("*.dll")};
    QStringList files = from.entryList(dlls, QDir::Files);
    // Goes one level down, and makes a target folder just for those that hold a DLL. The names are
    // kept relative, such as "folder/plugin.dll", so that the same name serves for source and
    // target.
    for (const QString& folder : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& plugin : QDir(from.filePath(folder)).entryList(dlls, QDir::Files)) {
            to.mkpath(folder);
            files << folder + u'/' + plugin;
        }
    }
    for (const QString& file : files) {
        // QFile::copy does not overwrite, so a file from an earlier installation has to go first.
        QFile::remove(to.filePath(file));
        QFile::copy(from.filePath(file), to.filePath(file));
    }
}

void writeBridge(const QString& path, const QStringList& linuxCommand) {
    copyProgram(QStringLiteral(SMK_LINUX_BRIDGE), path);
    // One argument to a line, so that spaces in a path need no quoting.
    writeBytes(path + QStringLiteral(".bridge"), linuxCommand.join(u'\n').toUtf8() + '\n');
}

QString linuxProgram(const QString& linuxPath) {
    const QString bridge = QDir::tempPath() + QStringLiteral("/linux-programs/") +
                           QFileInfo(linuxPath).fileName() + QStringLiteral(".exe");
    // A bridge is made once for each temporary folder and found again by file name alone, so two
    // Linux programs with the same file name cannot both be used.
    if (!QFileInfo::exists(bridge))
        writeBridge(bridge, {linuxPath});
    return bridge;
}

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
    // The order must be the same at each call, because the saved values are matched to it by
    // position. Each root gives 3 x 2 values for the schemes, 3 for the types and 1 for the class,
    // so 20 in all.
    QList<QPair<QString, QString>> values;
    // QSettings takes the slashes as subkeys and "Default" as the key's unnamed value.
    const QString command = QStringLiteral("shell/open/command/Default");
    for (const char* root : classRoots) {
        const QString base = QString::fromLatin1(root);
        for (const char* scheme : openedSchemes) {
            // Windows takes a class for a URL scheme when this value is present; its content does
            // not matter.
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
    // The arguments are filled in together, so the "%1" given as the third one stays as text, and
    // the shell puts the opened target there.
    const QString command =
        QStringLiteral("\"%1\" record \"%2\" \"%3\"")
            .arg(QDir::toNativeSeparators(
                     QFileInfo(QStringLiteral(SMK_TEST_HELPER)).absoluteFilePath()),
                 QDir::toNativeSeparators(folder + QStringLiteral("/xdg-open")),
                 QStringLiteral("%1"));
    for (const auto& [key, name] : standInValues()) {
        QSettings settings(key, QSettings::NativeFormat);
        // The marker stands for a value that was not there, which an empty string could not tell
        // from a value set to nothing. The destructor removes such values instead of writing them.
        m_savedCommands << settings.value(name, QStringLiteral("\x01none")).toString();
        // A file type's default value names the document class, and that class carries the
        // command; a scheme carries its command itself.
        settings.setValue(name, name == u"URL Protocol" ? QString()
                                : name == u"Default"    ? documentClass
                                                        : command);
    }
}

void OpenerStandIn::removeOpener() {
    // Changes just the commands, so schemes and types still lead to a verb, whose program is
    // missing. The saved values stay as they are for the destructor.
    for (const auto& [key, name] : standInValues())
        if (name != u"URL Protocol" && name != u"Default")
            QSettings(key, QSettings::NativeFormat)
                .setValue(name, QStringLiteral("\"C:\\nothing\\opener.exe\" \"%1\""));
}

OpenerStandIn::~OpenerStandIn() {
    int i = 0;
    for (const auto& [key, name] : standInValues()) {
        QSettings settings(key, QSettings::NativeFormat);
        // Advances for each value in the order in which the constructor saved them.
        const QString saved = m_savedCommands.value(i++);
        if (saved == u"\x01none")
            settings.remove(name);
        else
            settings.setValue(name, saved);
    }
}

InheritableFile::InheritableFile(const QString& path) {
    // TRUE is what lets child processes inherit the handle.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                    GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open leaves m_handle at -1, which isOpen() and close() take as not open.
    if (file != INVALID_HANDLE_VALUE)
        m_handle = reinterpret_cast<qintptr>(file);
}

void InheritableFile::close() {
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

bool isOpenElsewhere(const QString& path) {
    // Only a file that nobody holds opens without sharing.
    const HANDLE alone =
        CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                    GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Any failure to open counts as held, so the file must exist, and this process must have
    // closed its own handle before it asks.
    if (alone == INVALID_HANDLE_VALUE)
        return true;
    CloseHandle(alone);
    return false;
}
