#include "TestHelper.h"
#include "platform/Process.h"

#include <QDir>
#include <QStringList>
#include <string>
#include <windows.h>

namespace {

// "load <restricted> <dll>": loads the DLL by its name, after the programs' own restriction of
// where DLLs load from when <restricted> is 1; exits 1 when it was loaded, else 0.
int loadLibrary(const QStringList& arguments) {
    if (arguments.at(0) == u"1")
        platform::restrictLoading();
    return LoadLibraryW(reinterpret_cast<const wchar_t*>(arguments.at(1).utf16())) ? 1 : 0;
}

SERVICE_STATUS_HANDLE serviceHandle = nullptr;
SERVICE_STATUS serviceStatus{SERVICE_WIN32_OWN_PROCESS, SERVICE_START_PENDING, 0, 0, 0, 0, 0};
HANDLE serviceStopped = nullptr;

void report(DWORD state) {
    serviceStatus.dwCurrentState = state;
    serviceStatus.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    SetServiceStatus(serviceHandle, &serviceStatus);
}

DWORD WINAPI serviceControl(DWORD control, DWORD, void*, void*) {
    if (control == SERVICE_CONTROL_STOP) {
        report(SERVICE_STOP_PENDING);
        SetEvent(serviceStopped);
    }
    return NO_ERROR;
}

void WINAPI serviceMain(DWORD, wchar_t** names) {
    serviceHandle = RegisterServiceCtrlHandlerExW(names[0], serviceControl, nullptr);
    serviceStopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    report(SERVICE_RUNNING);
    WaitForSingleObject(serviceStopped, INFINITE);
    report(SERVICE_STOPPED);
}

// "service <name>": runs as that Windows service until it is stopped.
int runService(const QStringList& arguments) {
    std::wstring name = arguments.at(0).toStdWString();
    SERVICE_TABLE_ENTRYW table[] = {{name.data(), serviceMain}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherW(table) ? 0 : 1;
}

} // namespace

namespace helper {

const Mode systemModes[] = {
    {"load", 2, loadLibrary},
    {"service", 1, runService},
    {nullptr, 0, nullptr},
};

bool appendTo(const QString& path, const QByteArray& bytes) {
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()),
                                    FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
                    written == DWORD(bytes.size());
    CloseHandle(file);
    return ok;
}

bool holdFile(const QString& path) {
    // Left open: the handle goes with the process.
    return CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                       GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr) != INVALID_HANDLE_VALUE;
}

QString showState() {
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? QString::number(startup.wShowWindow)
                                                    : QStringLiteral("none");
}

QString standardOutputPath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetFinalPathNameByHandleW(GetStdHandle(STD_OUTPUT_HANDLE), path, MAX_PATH,
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    QString name = QString::fromWCharArray(path, n < MAX_PATH ? int(n) : 0);
    if (name.startsWith(QStringLiteral("\\\\?\\")))
        name.remove(0, 4);
    return QDir::fromNativeSeparators(name);
}

void exitWith(quint32 code) {
    ExitProcess(code);
}

} // namespace helper
