#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Starting programs. Programs are started from an argument vector, never through a shell. A
// program named by a Windows path ("C:\x\prog.exe") is the file at the mapped path; the file may
// be any executable (script or binary) that keeps the Windows name.
//
// Programs are found as Windows' CreateProcess finds them, but never in the current folder: ".exe"
// is tried first when the name has no extension; a name without any folder is looked for in the
// running program's folder, the system's folders, then the absolute folders of PATH; a relative
// name with a folder is the caller's, not the child's. The program found is what starts, so
// nothing searches again.
namespace platform {

// Windows show states; recorded for the child in SMK_SHOW_STATE, since a desktop without
// Windows' window manager has no way to impose them.
enum ShowState {
    SwHide = 0,
    SwShowNormal = 1,
    SwShowMinimized = 2,
    SwShowMaximized = 3,
    SwShow = 5
};

// Splits a Windows command line into arguments the way the C runtime does (blanks separate,
// double quotes group, backslashes before a quote escape it).
QStringList splitCommandLine(const QString& commandLine);

struct ProcessRequest {
    QStringList arguments; // arguments[0] is the program; Windows paths are mapped
    QString commandLine;   // a Windows command line; when set, it gives program and arguments
    int showState = SwShowNormal;
    QString workingFolder; // empty: the caller's own
    bool wait = true;
    QString standardInputFile; // empty: inherited
    // When not null, standard input is a pipe that holds these bytes and then ends; more than the
    // pipe holds (64 KiB) counts as not startable. Keeps secrets off command lines and out of
    // files.
    QByteArray standardInputData;
    QString standardOutputFile; // written anew; empty: inherited; nullDevice(): discarded
    QString standardErrorFile;  // appended to; empty: inherited
    // Called between 100-ms waiting slices so the caller's windows keep repainting; only on the
    // application's thread.
    std::function<void()> pumpEvents;
};

// The file that discards what is written to it ("NUL" on Windows).
QString nullDevice();

// Exit code of a waited-for child (a child killed by signal N gives 128 + N), 0 for a child not
// waited for, -1 when the program could not be started.
int runProcess(const ProcessRequest& request);

// Opens a file or URL the way the Windows shell's default verb does: a program is started with the
// parameters in `folder`; a URL, or any other file, goes to the desktop's opener (xdg-open on the
// PATH). A URL needs no working folder and gets none. Not waited for. On failure, `cause` says why.
bool shellOpen(const QString& target, const QString& parameters, const QString& folder,
               QString* cause = nullptr);
// Whether shellOpen() takes `target` as a URL: "C:\\x" has a one-letter drive where a URL has its
// scheme.
bool isUrl(const QString& target);

// Whether the process `pid` is running (also when it belongs to another user).
bool isProcessRunning(qint64 pid);

// A program's first call: on Windows, DLLs load only from the programs' folder and the system's,
// and plugins only from the programs' folder (QT_PLUGIN_PATH and QT_QPA_PLATFORM_PLUGIN_PATH are
// dropped), so that nothing a standard user planted in the current folder, on PATH or beside the
// programs' folder is loaded. (Test programs, which load the toolkit from PATH, do without.)
void restrictLoading();
// Right after the application object exists: on Windows the plugin folders are the programs'
// folder alone, for every plugin loaded from then on.
void prepareApplication();

// Settles what the toolkit must know before the application object exists. On Windows the
// regular-expression engine's JIT stays off: its per-thread stack is freed when a thread ends,
// through thread-local storage that the MinGW runtime has released by then, and a worker thread
// that matched a pattern crashed the program as it ended.
void prepareProcess();

// Ends this program with `exitCode` once its application object is gone, the standard streams
// flushed. On Windows the process ends at once, without the DLLs' detach: there the MinGW C++
// runtime can wait forever for a lock that a thread ended by the exit still held (seen after
// HTTPS requests), and the program would never end.
[[noreturn]] void endProcess(int exitCode);

} // namespace platform
