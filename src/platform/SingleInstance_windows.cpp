#include "platform/SingleInstance.h"
#include "platform/TestHooks.h"
#include "platform/Windows_os.h"

#include <QList>
#include <QMap>
#include <utility>

namespace platform {

namespace {

using win::wide;

// Sent to the window of a class to restore it; answered once the window is back.
const UINT restoreMessage = WM_APP + 0x4B4F;

QMap<QString, std::function<void()>>& restorers() {
    static QMap<QString, std::function<void()>> map;
    return map;
}

LRESULT CALLBACK classWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != restoreMessage)
        return DefWindowProcW(window, message, wParam, lParam);
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    const auto restore = restorers().value(QString::fromWCharArray(name));
    if (!restore)
        return 0;
    restore();
    return 1;
}

QList<HANDLE>& heldMutexes() {
    static QList<HANDLE> held;
    return held;
}

} // namespace

MutexResult createNamedMutex(const QString& name) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, wide(name));
    if (!mutex) {
        qWarning("Mutex %ls cannot be made: %ls", qUtf16Printable(name),
                 qUtf16Printable(qt_error_string(int(GetLastError()))));
        return MutexResult::Failed;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        heldMutexes().append(mutex); // kept open on purpose until the process ends
        return MutexResult::Created;
    }
    CloseHandle(mutex);
    return MutexResult::AlreadyExists;
}

bool namedMutexExists(const QString& name) {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, wide(name));
    if (!mutex)
        return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(mutex);
    return true;
}

// A hidden top-level window of the class stands for the program, so FindWindow finds it; the
// toolkit's own windows have classes of their own.
bool registerWindowClass(const QString& windowClass, std::function<void()> restore) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW cls{};
    if (!GetClassInfoW(instance, wide(windowClass), &cls)) {
        cls.lpfnWndProc = classWindowProc;
        cls.hInstance = instance;
        cls.lpszClassName = wide(windowClass);
        if (!RegisterClassW(&cls))
            return false;
        if (!CreateWindowExW(WS_EX_TOOLWINDOW, wide(windowClass), L"", WS_POPUP, 0, 0, 0, 0,
                             nullptr, nullptr, instance, nullptr))
            return false;
    }
    restorers().insert(windowClass, std::move(restore));
    return true;
}

bool restoreWindowOfClass(const QString& windowClass) {
    const HWND window = FindWindowW(wide(windowClass), nullptr);
    if (!window)
        return false;
    // The owner may bring itself to the front only with our leave.
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    AllowSetForegroundWindow(pid);
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, restoreMessage, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) &&
           answer == 1;
}

void releaseNamedMutexesForTests() {
    for (const HANDLE held : std::exchange(heldMutexes(), {}))
        CloseHandle(held);
}

} // namespace platform
