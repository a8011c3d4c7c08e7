#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QProcess;

// A private world for one test: a home folder (SMK_HOME), a drive root (SMK_DRIVE_ROOT), a
// temporary folder (TEMP) and the running program pretending to be `program` ("KOASMK",
// "KOAUpdate", or any other name for a program without a version resource). Everything the
// shared runtime holds (configuration store, main log) starts afresh, and is reset again at the
// end.
//
// On Windows the drives are the real ones of the test's own Wine prefix: what a test adds to the
// top of drive C and to its program folders is removed again at the end, and the program is a
// copy of a stand-in that carries the real program's version resource.
class TestWorld {
public:
    explicit TestWorld(const QString& program = QStringLiteral("KOASMK"));
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    QString root() const { return m_dir.path(); }
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    QString drive(QChar letter = u'C') const {
#ifdef _WIN32
        return QString(letter) + u':';
#else
        return m_dir.path() + QStringLiteral("/drives/") + letter;
#endif
    }
    QString temp() const {
        return m_dir.path() + QStringLiteral("/tmp");
    }
    QString programPath() const {
        return m_program;
    }

    // Where the programs look for the database server: "C:\Program Files (x86)\MariaDB 10.4" when
    // that program folder exists (on 64-bit Windows), else "C:\Program Files\MariaDB 10.4".
    QString serverFolder() const;
    // Puts the database server the fixture made below `fixtureDriveRoot` at
    // "C:\Program Files\MariaDB 10.4" of this world (as a link).
    void installServer(const QString& fixtureDriveRoot) const;
#ifdef _WIN32
    // Also registers the Windows service "MariaDB" for that server, as its installer does: the
    // program "bin\mysqld.exe" (a bridge to the Linux server) on the world's my.ini, stopped.
    // The service is stopped and removed at the world's end.
    void installServerService(const QString& fixtureDriveRoot);
    // installServer, and the service "MariaDB" registered, stopped, as a stand-in for the
    // fixture's server, which runs already: started, it runs (doing nothing) until it is stopped.
    void installServerServiceStandIn(const QString& fixtureDriveRoot);
    // The service "MariaDB" stopped and removed, as when the server was never installed.
    void removeServerService();
#endif

    // The main log's lines (decoded from the code page, without line ends).
    QStringList logLines(const QString& program = QStringLiteral("KOASMK")) const;

private:
    QTemporaryDir m_dir;
    QString m_program;
    QByteArray m_saved[4];
    QStringList m_driveEntries; // Windows: what drive C held before the test
    // The system's part of setting the world up (before the program is written) and of ending it.
    void setUpSystem();
    void tearDownSystem();
#ifdef _WIN32
    void registerServerService(const QString& command);
#endif
    bool m_service = false; // Windows: the "MariaDB" service is this world's
};

// Files in the system's code page.
void writeAnsiFile(const QString& path, const QString& text);
QString readAnsiFile(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
// A symbolic link at `link` to `target`, as a user could plant one (on Windows made by the Linux
// side, which Windows programs see as a reparse point: Wine makes none itself).
bool makeLink(const QString& target, const QString& link);
// Whether only the file's owner (and, under Wine, SYSTEM) may open it: no group or other mode bits
// elsewhere, an access list without anyone else on Windows.
bool isOwnerOnly(const QString& path);
// Our program `program` (KOASMK.exe or KOAUpdate.exe of the build) at `path`, as installed: on
// Windows a copy with the plugins and client library it loads from its own folder, elsewhere a
// hard link (which keeps the program's own path) or a copy.
void installBuiltProgram(const QString& program, const QString& path);
// A file this process holds open with a handle its children could inherit, as the database
// connection's socket or a file that another thread has open for its own child would be.
class InheritableFile {
public:
    explicit InheritableFile(const QString& path);
    ~InheritableFile() { close(); }
    InheritableFile(const InheritableFile&) = delete;
    InheritableFile& operator=(const InheritableFile&) = delete;
    bool isOpen() const { return m_handle != -1; }
    void close();

private:
    qintptr m_handle = -1;
};
// Whether a process other than this one holds the file open.
bool isOpenElsewhere(const QString& path);
// A copy of the program file `program` at `path` (its folder made, an old file replaced).
void copyProgram(const QString& program, const QString& path);
// The test helper copied to `path`, acting in `mode` (see TestHelperMain.cpp; with any arguments
// before the caller's on lines of their own) whatever it is given.
void writeStandIn(const QString& path, const QString& mode);
#ifdef _WIN32
// A Windows program at `path` that runs the Linux command `linuxCommand` (its own arguments in
// place of "%*", else after it) with its standard handles and exit code (see LinuxBridgeMain.cpp).
void writeBridge(const QString& path, const QStringList& linuxCommand);
#endif
// A program to start for the Linux program `linuxPath`: itself on Linux; on Windows a bridge to it
// (see writeBridge) in the temporary folder.
QString linuxProgram(const QString& linuxPath);
QByteArray readBytes(const QString& path);
// A copy at `path` of the stand-in of our program `program` ("KOASMK", "KOAUpdate"; any other
// name: a program without a version resource), which does nothing (see StandInMain.cpp). On
// Windows it carries the program's version resource; off Windows the file's name says which it is.
void writeOwnProgram(const QString& path, const QString& program);

// Polls `done` every 50 ms, without serving events, for at most `ms`; whether it held once.
bool waitFor(const std::function<bool()>& done, int ms = 30000);

// The desktop's opener replaced, while this lives, by the test helper recording each call, so that
// tests drive the real shell-open step: xdg-open first on the PATH, on Windows the verb "open" of
// the URL schemes and document types. `folder` holds the record (and off Windows the opener).
class OpenerStandIn {
public:
    explicit OpenerStandIn(const QString& folder);
    ~OpenerStandIn();
    OpenerStandIn(const OpenerStandIn&) = delete;
    OpenerStandIn& operator=(const OpenerStandIn&) = delete;

    // What was opened so far, in order; first waits up to 10 s until there are `count` calls.
    QStringList opened(int count = 0) const;
    // The working folder of each call.
    QStringList folders() const;
    // No opener any more, as on a desktop without one: on Windows the classes' verb names a
    // program that does not exist; elsewhere the PATH has no opener on it.
    void removeOpener();

private:
    QList<QStringList> calls() const;
    QString m_folder;
    QByteArray m_savedPath;
    QStringList m_savedCommands; // Windows: the registry values it replaced
};

// Another process holding `path` (created when missing) open the way a running program holds its
// files: an exclusive lock, on Windows no sharing; it holds it when this returns. Kill it to
// release.
std::unique_ptr<QProcess> startLockHolder(const QString& path);
// Another process holding the named mutex, like a running program; it holds it when this returns.
std::unique_ptr<QProcess> startMutexHolder(const QString& name);
