// A Windows program that stands in for a Linux program under Wine. Wine starts a Linux program
// from CreateProcess but gives the caller no handle to wait on and no exit code, so a Windows
// program cannot drive one directly. A copy of this program with "<program>.bridge" beside it
// runs the Linux command written there, one argument per line (UTF-8), with its own arguments in
// place of a line "%*" (or after the last line), on the same standard handles and in the same
// working folder, and ends with that command's exit code (Linux keeps its low byte; a signal
// gives 128 + its number). Arguments that are Windows paths, alone or after "--option=", reach it
// as the Unix paths Wine maps them to. The command ends when the bridge is ended.
//
// With "service" as the first line, the bridge is a Windows service program for a Linux server:
// the service runs once the server says it is ready (systemd's READY=1 on $NOTIFY_SOCKET, as
// mariadbd does), and stopping it sends the server SIGTERM. The last argument of the service's
// command line is its name, as Windows servers take it, and is not passed on.
//
// The Linux side is reached with the kernel's own calls: Wine runs a Windows program as a Linux
// process, and a child forked from it runs nothing of Wine before it replaces itself.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

// Linux's registers are 64 bits wide; Windows' long is 32.
using Word = long long;

template <typename T> Word word(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<Word>(value);
    else
        return static_cast<Word>(value);
}

Word rawCall(Word number, Word a, Word b, Word c, Word d, Word e, Word f) {
    Word result;
    register Word r10 asm("r10") = d;
    register Word r8 asm("r8") = e;
    register Word r9 asm("r9") = f;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8), "r"(r9)
                 : "rcx", "r11", "memory");
    return result;
}

template <typename A = int, typename B = int, typename C = int, typename D = int>
Word linuxCall(Word number, A a = 0, B b = 0, C c = 0, D d = 0) {
    return rawCall(number, word(a), word(b), word(c), word(d), 0, 0);
}

enum : Word {
    SysRead = 0,
    SysOpen = 2,
    SysClose = 3,
    SysSigaction = 13,
    SysSigprocmask = 14,
    SysDup2 = 33,
    SysGetpid = 39,
    SysFork = 57,
    SysExecve = 59,
    SysWait4 = 61,
    SysChdir = 80,
    SysSocket = 41,
    SysRecvfrom = 45,
    SysSendto = 44,
    SysBind = 49,
    SysSocketpair = 53,
    SysKill = 62,
    SysGetppid = 110,
    SysPrctl = 157,
    SysExitGroup = 231,
    SysCloseRange = 436,
};
constexpr Word PrSetPdeathsig = 1;
constexpr Word SigKill = 9;
constexpr Word WaitNoHang = 1;
constexpr Word OpenReadWrite = 2;
constexpr Word SigTerm = 15;
constexpr Word AfUnix = 1;
constexpr Word SockStream = 1;
constexpr Word SockDgram = 2;
constexpr Word SockCloexec = 02000000;
constexpr Word MsgDontwait = 0x40;
constexpr Word MsgNosignal = 0x4000;

using UnixNameFn = char*(CDECL*)(const wchar_t*);
using HandleToFdFn = LONG(CDECL*)(HANDLE, unsigned, int*, unsigned*);

std::string utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring result(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, result.data(), size);
    return result;
}

bool isWindowsPath(const wchar_t* text) {
    return ((text[0] >= L'A' && text[0] <= L'Z') || (text[0] >= L'a' && text[0] <= L'z')) &&
           text[1] == L':' && (text[2] == L'\\' || text[2] == L'/');
}

std::string unixPath(const std::wstring& path) {
    static const auto unixName = reinterpret_cast<UnixNameFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    char* name = unixName ? unixName(path.c_str()) : nullptr;
    if (!name) {
        // Wine maps no path whose folders are missing: those that exist, and the rest as it is.
        const size_t last = path.find_last_of(L"\\/");
        if (last == std::wstring::npos || last <= 2)
            return utf8(path);
        return unixPath(path.substr(0, last)) + '/' + utf8(path.substr(last + 1));
    }
    std::string result(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

std::string argumentForLinux(const std::wstring& argument) {
    if (isWindowsPath(argument.c_str()))
        return unixPath(argument);
    const size_t equals = argument.find(L'=');
    if (argument.rfind(L"-", 0) == 0 && equals != std::wstring::npos &&
        isWindowsPath(argument.c_str() + equals + 1))
        return utf8(argument.substr(0, equals + 1)) + unixPath(argument.substr(equals + 1));
    return utf8(argument);
}

// A Windows pipe lives in the Wine server, with no Linux file behind it: its bytes are copied
// through a socket pair, one end the command's, the other this thread's.
struct Relay {
    HANDLE handle;
    int fd;
    bool input;
};

DWORD WINAPI relay(void* parameter) {
    const Relay& r = *static_cast<Relay*>(parameter);
    char buffer[65536];
    for (;;) {
        if (r.input) {
            DWORD n = 0;
            if (!ReadFile(r.handle, buffer, sizeof buffer, &n, nullptr) || n == 0)
                break;
            Word sent = 0;
            for (Word done = 0; done < Word(n); done += sent)
                if ((sent = linuxCall(SysSendto, r.fd, buffer + done, n - done, MsgNosignal)) <= 0)
                    break;
            if (sent <= 0)
                break;
        } else {
            const Word n = linuxCall(SysRead, r.fd, buffer, sizeof buffer);
            DWORD written = 0;
            if (n <= 0 || !WriteFile(r.handle, buffer, DWORD(n), &written, nullptr))
                break;
        }
    }
    linuxCall(SysClose, r.fd);
    return 0;
}

// The Linux file the command gets for a standard handle: the file behind it; -1 for a console,
// which the command shares; a relayed socket for a pipe (its thread in `relays`); /dev/null for
// anything else without a Linux file (the NUL device).
int unixFd(DWORD which, std::vector<HANDLE>& relays) {
    static const auto toFd = reinterpret_cast<HandleToFdFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll"), "wine_server_handle_to_fd")));
    HANDLE handle = GetStdHandle(which);
    DWORD consoleMode = 0;
    if (!handle || handle == INVALID_HANDLE_VALUE || GetConsoleMode(handle, &consoleMode))
        return -1;
    const bool input = which == STD_INPUT_HANDLE;
    if (GetFileType(handle) == FILE_TYPE_PIPE) {
        int pair[2] = {-1, -1};
        if (linuxCall(SysSocketpair, AfUnix, SockStream | SockCloexec, 0, pair) != 0)
            return -1;
        relays.push_back(
            CreateThread(nullptr, 0, relay, new Relay{handle, pair[1], input}, 0, nullptr));
        return pair[0];
    }
    int fd = -1;
    if (toFd && toFd(handle, input ? GENERIC_READ : GENERIC_WRITE, &fd, nullptr) == 0)
        return fd;
    return static_cast<int>(linuxCall(SysOpen, "/dev/null", OpenReadWrite));
}

// This process's Linux environment, as Wine made it from the Windows one.
std::vector<std::string> linuxEnvironment() {
    std::string text;
    const Word fd = linuxCall(SysOpen, "/proc/self/environ", 0);
    char buffer[4096];
    for (Word n; fd >= 0 && (n = linuxCall(SysRead, fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    if (fd >= 0)
        linuxCall(SysClose, fd);
    std::vector<std::string> result;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        std::string entry = text.substr(start, end - start);
        // Wine keeps a Windows PATH in it; the Linux command gets the system's own.
        if (entry.rfind("PATH=", 0) == 0)
            entry = "PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin";
        result.push_back(entry);
    }
    return result;
}

std::vector<std::string> bridgeCommand() {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (n < self.size()) {
            self.resize(n);
            break;
        }
        self.resize(self.size() * 2);
    }
    std::vector<std::string> command;
    HANDLE file = CreateFileW((self + L".bridge").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return command;
    std::string text;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0)
        text.append(buffer, n);
    CloseHandle(file);
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            command.push_back(line);
    }
    return command;
}

[[noreturn]] void runInChild(Word parent, const int (&fds)[3], const char* folder,
                             char* const* argv, char* const* envp) {
    linuxCall(SysPrctl, PrSetPdeathsig, SigKill);
    if (linuxCall(SysGetppid) != parent)
        linuxCall(SysExitGroup, 127);
    for (int target = 0; target < 3; ++target)
        if (fds[target] >= 0)
            linuxCall(SysDup2, fds[target], target);
    linuxCall(SysCloseRange, 3, ~0U);
    // Signals Wine ignores or blocks would stay so in the new program.
    struct {
        Word handler = 0, flags = 0, restorer = 0;
        unsigned long long mask = 0;
    } defaultAction;
    for (int signal = 1; signal < 32; ++signal)
        if (signal != 9 && signal != 19)
            linuxCall(SysSigaction, signal, &defaultAction, 0, 8);
    unsigned long long noSignals = 0;
    linuxCall(SysSigprocmask, 2, &noSignals, 0, 8);
    if (folder)
        linuxCall(SysChdir, folder);
    linuxCall(SysExecve, argv[0], argv, envp);
    linuxCall(SysExitGroup, 127);
    __builtin_unreachable();
}

// A Linux command ready to run: everything the child needs is made before the fork, since only
// the kernel's calls may run in it.
struct Launch {
    std::vector<std::string> arguments;
    std::vector<std::string> environment = linuxEnvironment();
    std::string folder;
    int fds[3] = {-1, -1, -1};

    Word start() {
        std::vector<char*> argv, envp;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const Word parent = linuxCall(SysGetpid);
        const Word child = linuxCall(SysFork);
        if (child == 0)
            runInChild(parent, fds, folder.empty() ? nullptr : folder.c_str(), argv.data(),
                       envp.data());
        for (int& fd : fds)
            if (fd >= 0) {
                linuxCall(SysClose, fd);
                fd = -1;
            }
        return child;
    }
};

// The child's exit code once it has ended, polled so that Wine's own waits stay responsive and
// the bridge can still be ended; nothing while it runs.
std::optional<int> exitCode(Word child) {
    int status = 0;
    const Word done = linuxCall(SysWait4, child, &status, WaitNoHang, 0);
    if (done == 0)
        return std::nullopt;
    if (done != child)
        return 127;
    if ((status & 0x7f) == 0)
        return (status >> 8) & 0xff;
    return 128 + (status & 0x7f);
}

// Service mode: the command is a server that tells systemd's way when it is ready (READY=1 on
// $NOTIFY_SOCKET, as mariadbd does), and ends on SIGTERM.
struct Service {
    explicit Service(Launch server) : launch(std::move(server)) {}

    Launch launch;
    SERVICE_STATUS_HANDLE handle = nullptr;
    SERVICE_STATUS status{SERVICE_WIN32_OWN_PROCESS, SERVICE_START_PENDING, 0, 0, 0, 0, 0};
    std::atomic<bool> stopAsked{false};

    // Both the service's thread and the control handler report.
    std::mutex reporting;

    void report(DWORD state, DWORD exitCode = 0) {
        const std::lock_guard<std::mutex> lock(reporting);
        status.dwCurrentState = state;
        status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
        status.dwWin32ExitCode = exitCode ? ERROR_SERVICE_SPECIFIC_ERROR : 0;
        status.dwServiceSpecificExitCode = exitCode;
        SetServiceStatus(handle, &status);
    }

    void run() {
        // An abstract socket of this process's own, gone with it.
        const Word notify = linuxCall(SysSocket, AfUnix, SockDgram | SockCloexec);
        struct {
            unsigned short family = AfUnix;
            char path[40] = {};
        } address;
        const std::string name = "smk-bridge-" + std::to_string(linuxCall(SysGetpid));
        std::memcpy(address.path + 1, name.data(), name.size());
        if (notify < 0 || linuxCall(SysBind, notify, &address, 2 + 1 + name.size()) != 0) {
            report(SERVICE_STOPPED, 127);
            return;
        }
        launch.environment.push_back("NOTIFY_SOCKET=@" + name);
        const Word child = launch.start();
        if (child < 0) {
            report(SERVICE_STOPPED, 127);
            return;
        }
        bool stopping = false;
        for (;;) {
            if (const std::optional<int> code = exitCode(child)) {
                linuxCall(SysClose, notify);
                report(SERVICE_STOPPED, stopping ? 0 : static_cast<DWORD>(*code));
                return;
            }
            char message[512];
            const Word n = linuxCall(SysRecvfrom, notify, message, sizeof message - 1, MsgDontwait);
            if (n > 0 &&
                std::string(message, static_cast<size_t>(n)).find("READY=1") != std::string::npos)
                report(SERVICE_RUNNING);
            if (stopAsked && !stopping) {
                stopping = true;
                linuxCall(SysKill, child, SigTerm);
            }
            Sleep(20);
        }
    }
};

Service* service = nullptr;

DWORD WINAPI serviceControl(DWORD control, DWORD, void*, void*) {
    // Pending at once, as Windows' own services answer: the caller sees the stop under way.
    if ((control == SERVICE_CONTROL_STOP || control == SERVICE_CONTROL_SHUTDOWN) &&
        !service->stopAsked.exchange(true))
        service->report(SERVICE_STOP_PENDING);
    return NO_ERROR;
}

void WINAPI serviceMain(DWORD, wchar_t** names) {
    service->handle = RegisterServiceCtrlHandlerExW(names[0], serviceControl, nullptr);
    service->report(SERVICE_START_PENDING);
    service->run();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> command = bridgeCommand();
    const bool serviceMode = !command.empty() && command.front() == "service";
    if (serviceMode)
        command.erase(command.begin());
    if (command.empty()) {
        const char message[] = "linux-bridge: no <program>.bridge file names a Linux command\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, sizeof message - 1, &written, nullptr);
        return 127;
    }
    if (std::find(command.begin(), command.end(), "%*") == command.end())
        command.push_back("%*");
    Launch launch;
    for (const std::string& line : command) {
        if (line != "%*") {
            launch.arguments.push_back(argumentForLinux(wide(line)));
            continue;
        }
        // A service is started with its name last, as Windows servers take it; the server is not.
        for (int i = 1; i < argc - (serviceMode ? 1 : 0); ++i)
            launch.arguments.push_back(argumentForLinux(argv[i]));
    }
    std::wstring cwd(GetCurrentDirectoryW(0, nullptr), L'\0');
    cwd.resize(GetCurrentDirectoryW(static_cast<DWORD>(cwd.size()), cwd.data()));
    launch.folder = unixPath(cwd);

    if (serviceMode) {
        Service running(std::move(launch));
        service = &running;
        SERVICE_TABLE_ENTRYW table[] = {{const_cast<wchar_t*>(L""), serviceMain},
                                        {nullptr, nullptr}};
        return StartServiceCtrlDispatcherW(table) ? 0 : 1;
    }
    std::vector<HANDLE> inputRelay, outputRelays;
    launch.fds[0] = unixFd(STD_INPUT_HANDLE, inputRelay);
    launch.fds[1] = unixFd(STD_OUTPUT_HANDLE, outputRelays);
    launch.fds[2] = unixFd(STD_ERROR_HANDLE, outputRelays);
    const Word child = launch.start();
    if (child < 0)
        return 127;
    for (;;) {
        if (const std::optional<int> code = exitCode(child)) {
            // What the command wrote is passed on whole; its input may never end.
            WaitForMultipleObjects(DWORD(outputRelays.size()), outputRelays.data(), TRUE, INFINITE);
            return *code;
        }
        Sleep(5);
    }
}
