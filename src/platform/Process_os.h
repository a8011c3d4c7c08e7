#pragma once

#include "platform/Process.h"

#include <QString>
#include <functional>

// Internal to the platform layer: what the operating system's part of Process (Process_linux.cpp,
// Process_windows.cpp) provides besides isProcessRunning().
namespace platform {

// The file that starting `name` runs (a native path), or empty when there is none: found as
// Process.h says.
QString findProgram(const QString& name);

// A request's program and arguments as Windows starts them: a program in double quotes is taken
// whole; otherwise the growing prefixes of a command line that end at a blank are tried until one
// names a program file, so that C:\Program Files\x\prog.exe /a runs prog.exe. The rest is split
// like the C runtime does.
struct ResolvedCommand {
    QString program; // native path; empty when nothing names a program
    QStringList arguments;
    // The command line as the child gets it: a program part with blanks that was not quoted is
    // quoted, so that the child's own split agrees with what was started.
    QString commandLine;
};
ResolvedCommand resolveCommand(const ProcessRequest& request);

} // namespace platform

namespace platform::os {

// The system's own folders that programs are looked for in after the running program's folder.
QStringList systemFolders();

// Starts the request's program with its show state, folder and standard handles, and waits for it
// when the request says so, calling `pumpEvents` (when set) between 100-ms slices. The result is
// runProcess()'s.
int startProgram(const ProcessRequest& request, const std::function<void()>& pumpEvents);

// shellOpen() itself.
bool shellOpen(const QString& target, const QString& parameters, const QString& folder,
               QString* cause);

} // namespace platform::os
