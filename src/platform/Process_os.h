#pragma once

#include "platform/Process.h"

#include <QString>
#include <QStringList>
#include <functional>

// Internal to the platform layer: how programs are found, and what the operating system's part of
// Process (Process_linux.cpp) provides besides isProcessRunning().
namespace platform {

// The file that starting `name` runs (a native path), or empty when there is none.
QString findProgram(const QString& name);

// A command line as Windows starts it: a program in double quotes is taken whole; otherwise the
// growing prefixes that end at a blank are tried until one names a program file, so that
// C:\Program Files\x\prog.exe /a runs prog.exe. The rest is split like the C runtime does.
struct ResolvedCommand {
    QString program; // native path; empty when no prefix names a program
    QStringList arguments;
};
ResolvedCommand resolveCommandLine(const QString& commandLine);

namespace os {

// Starts the resolved program with the request's show state, folder and standard handles, and
// waits for it when the request says so, calling `pumpEvents` (when set) between 100-ms slices.
// The result is runProcess()'s.
int startProgram(const ResolvedCommand& command, const ProcessRequest& request,
                 const std::function<void()>& pumpEvents);

// Hands a document or URL (a native path or the URL itself) to the desktop's default verb, not
// waited for; `workingFolder` empty: none given. On failure, `cause` says why.
bool openDocument(const QString& document, const QString& workingFolder, QString* cause);

} // namespace os

} // namespace platform
