#include "platform/Process_os.h"
#include "platform/Windows_os.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>
// These need windows.h first.
#include <shellapi.h>

namespace platform {

namespace {

using win::Handle;
using win::wide;

// One argument as the C runtime splits it again: quoted when it has blanks or quotes, with the
// backslashes before a quote doubled.
QString quoted(const QString& argument) {
    if (!argument.isEmpty() && !argument.contains(u' ') && !argument.contains(u'\t') &&
        !argument.contains(u'"'))
        return argument;
    QString result = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        result += QString(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
        backslashes = 0;
        result += c;
    }
    result += QString(2 * backslashes, u'\\') + u'"';
    return result;
}

// A file the child inherits as a standard handle.
HANDLE openInherited(const QString& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE h = CreateFileW(wide(win::nativePath(path)), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE && access == FILE_APPEND_DATA)
        SetFilePointer(h, 0, nullptr, FILE_END);
    return h;
}

// The parent's own standard handle, made inheritable for the child.
HANDLE inheritedStd(DWORD which) {
    HANDLE h = GetStdHandle(which);
    if (h && h != INVALID_HANDLE_VALUE)
        SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return h;
}

// A child's inheritable handles exist only while this is held: our own children name theirs in a
// list, but a child that another part of the program starts without one (the toolkit's own
// processes) would inherit them too and hold the first child's output files open (and their folder
// undeletable) until it ends.
std::mutex& inheritanceLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

QStringList os::systemFolders() {
    QStringList folders;
    wchar_t path[MAX_PATH] = {};
    if (const UINT n = GetSystemDirectoryW(path, MAX_PATH); n > 0 && n < MAX_PATH)
        folders << QString::fromWCharArray(path, int(n));
    if (const UINT n = GetWindowsDirectoryW(path, MAX_PATH); n > 0 && n < MAX_PATH)
        folders << QString::fromWCharArray(path, int(n));
    return folders;
}

int os::startProgram(const ProcessRequest& request, const std::function<void()>& pumpEvents) {
    // The program is found here and named to CreateProcess, which would otherwise search the
    // current folder too.
    const ResolvedCommand resolved = resolveCommand(request);
    const QString& program = resolved.program;
    if (program.isEmpty())
        return -1;
    QString commandLine = resolved.commandLine;
    if (commandLine.isEmpty()) {
        QStringList parts{quoted(QDir::toNativeSeparators(request.arguments.first()))};
        for (const QString& argument : request.arguments.mid(1))
            parts << quoted(argument);
        commandLine = parts.join(u' ');
    }

    std::unique_lock<std::mutex> inheriting(inheritanceLock());
    Handle input, output, errors, pipeWrite;
    if (!request.standardInputData.isNull()) {
        // Filled before the child starts, so a child that never reads cannot block us.
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!CreatePipe(&readEnd, &writeEnd, &inherit, 65536))
            return -1;
        input.reset(readEnd);
        pipeWrite.reset(writeEnd);
        SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
        const QByteArray& data = request.standardInputData;
        DWORD written = 0;
        if (data.size() > 65536 ||
            (!data.isEmpty() &&
             !WriteFile(writeEnd, data.constData(), DWORD(data.size()), &written, nullptr)) ||
            written != DWORD(data.size()))
            return -1;
        pipeWrite.reset(nullptr);
    } else if (!request.standardInputFile.isEmpty()) {
        input.reset(openInherited(request.standardInputFile, GENERIC_READ, OPEN_EXISTING));
        if (!input.get())
            return -1;
    }
    if (!request.standardOutputFile.isEmpty()) {
        output.reset(openInherited(request.standardOutputFile, GENERIC_WRITE, CREATE_ALWAYS));
        if (!output.get())
            return -1;
    }
    if (!request.standardErrorFile.isEmpty()) {
        errors.reset(openInherited(request.standardErrorFile, FILE_APPEND_DATA, OPEN_ALWAYS));
        if (!errors.get())
            return -1;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = WORD(request.showState);
    const bool redirected = input.get() || output.get() || errors.get();
    if (redirected) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = input.get() ? input.get() : inheritedStd(STD_INPUT_HANDLE);
        startup.hStdOutput = output.get() ? output.get() : inheritedStd(STD_OUTPUT_HANDLE);
        startup.hStdError = errors.get() ? errors.get() : inheritedStd(STD_ERROR_HANDLE);
    }
    // The child inherits its standard handles and nothing else: not the database connection's
    // socket, nor a file another thread has open.
    std::vector<HANDLE> inherited;
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (h && h != INVALID_HANDLE_VALUE &&
            std::find(inherited.begin(), inherited.end(), h) == inherited.end())
            inherited.push_back(h);
    }
    SIZE_T listSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<char> listStorage(listSize);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listStorage.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &listSize))
        return -1;
    const bool inherits =
        !inherited.empty() &&
        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                  inherited.size() * sizeof(HANDLE), nullptr, nullptr);
    STARTUPINFOEXW extended{};
    extended.StartupInfo = startup;
    extended.StartupInfo.cb = sizeof(extended);
    extended.lpAttributeList = list;

    std::vector<wchar_t> line(size_t(commandLine.size()) + 1, L'\0');
    commandLine.toWCharArray(line.data());
    const QString folder =
        request.workingFolder.isEmpty() ? QString() : win::nativePath(request.workingFolder);
    PROCESS_INFORMATION info{};
    const bool started =
        (!redirected || inherits) &&
        CreateProcessW(wide(program), line.data(), nullptr, nullptr, inherits,
                       CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                       folder.isEmpty() ? nullptr : wide(folder), &extended.StartupInfo, &info);
    DeleteProcThreadAttributeList(list);
    if (!started)
        return -1;
    Handle process(info.hProcess);
    Handle thread(info.hThread);
    input.reset(nullptr);
    output.reset(nullptr);
    errors.reset(nullptr);
    inheriting.unlock();
    if (!request.wait)
        return 0;
    // Window messages wake the wait too, so the caller's windows keep painting.
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, 100, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0)
            break;
        if (woke == WAIT_FAILED)
            return -1;
        if (pumpEvents)
            pumpEvents();
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(info.hProcess, &code))
        return -1;
    return int(code);
}

bool os::shellOpen(const QString& target, const QString& parameters, const QString& folder,
                   QString* cause) {
    const QString file = isUrl(target) ? target : win::nativePath(target);
    const QString directory = folder.isEmpty() ? QString() : win::nativePath(folder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = wide(file);
    info.lpParameters = parameters.isEmpty() ? nullptr : wide(parameters);
    info.lpDirectory = directory.isEmpty() ? nullptr : wide(directory);
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info))
        return true;
    if (cause)
        *cause = qt_error_string(int(GetLastError()));
    return false;
}

void endProcess(int exitCode) {
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(exitCode));
    ExitProcess(UINT(exitCode));
}

void restrictLoading() {
    // DLLs come from the programs' folder and the system's only: never from the current folder or
    // a folder of PATH, where a standard user could plant one under a name loaded late.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Plugins come from the programs' folder only (the compiled-in qt.conf); these would add
    // folders in front of it.
    qunsetenv("QT_PLUGIN_PATH");
    qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
}

void prepareProcess() {
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
}

void prepareApplication() {
    QCoreApplication::setLibraryPaths({QCoreApplication::applicationDirPath()});
}

QString nullDevice() {
    return QStringLiteral("NUL");
}

bool isProcessRunning(qint64 pid) {
    if (pid <= 0)
        return false;
    HANDLE process =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

} // namespace platform
