#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starting programs. Programs are started from an argument vector, never through a shell. A
// program named by a Windows path ("C:\x\prog.exe") is the file at the mapped path; the file may
// be any executable (script or binary) that keeps the Windows name.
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
    int showState = SwShowNormal;
    QString workingFolder; // empty: the caller's own
    bool wait = true;
    QString standardInputFile;  // empty: inherited
    QString standardOutputFile; // written anew; empty: inherited
    QString standardErrorFile;  // appended to; empty: inherited
    // Called between 100-ms waiting slices so the caller's windows keep repainting.
    std::function<void()> pumpEvents;
};

// Exit code of a waited-for child (a child killed by signal N gives 128 + N), 0 for a child not
// waited for, -1 when the program could not be started.
int runProcess(const ProcessRequest& request);

// Opens a file or URL with the desktop's default handler, like the Windows shell's default verb.
// Not waited for. Tests replace the handler.
using ShellOpenHandler =
    std::function<bool(const QString& target, const QString& parameters, const QString& folder)>;
bool shellOpen(const QString& target, const QString& parameters, const QString& folder);
void setShellOpenHandler(ShellOpenHandler handler); // empty handler: the desktop's default

} // namespace platform
