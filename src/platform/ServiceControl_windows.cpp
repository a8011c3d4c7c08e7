/*
 * Starts, stops and queries Windows services through the service control manager. Each call opens
 * its own manager and service handles, asks for the access rights its work needs, and lets
 * ServiceHandle close them on return, so no state passes between calls. start() and stop() send
 * their request and then hand over to waitFor(), which polls until the service settles. Win32
 * failures leave as the system's error text through fail().
 */
#include "platform/Clock.h"
#include "platform/ServiceControl.h"
#include "platform/ServiceControl_os.h"
#include "platform/Windows_os.h"

namespace platform {

namespace {

// Owns one handle of the manager or of a service and closes it at the end of its scope. Locals go
// in reverse order, so a service handle closes before the manager it came from.
class ServiceHandle {
public:
    explicit ServiceHandle(SC_HANDLE h) : m_handle(h) {}
    ~ServiceHandle() {
        if (m_handle)
            CloseServiceHandle(m_handle);
    }
    ServiceHandle(const ServiceHandle&) = delete;
    ServiceHandle& operator=(const ServiceHandle&) = delete;
    SC_HANDLE get() const { return m_handle; }

private:
    SC_HANDLE m_handle;
};

QString lastError() {
    return qt_error_string(int(GetLastError()));
}

// The service control manager, as "net start" and "net stop" drive it.
class ScmServiceControl : public ServiceControl {
public:
    bool available() override {
        return ServiceHandle(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT)).get() != nullptr;
    }

    std::optional<int> queryState(const QString& service) override {
        const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        if (!manager.get())
            return std::nullopt;
        const ServiceHandle handle(open(manager, service, SERVICE_QUERY_STATUS));
        SERVICE_STATUS status{};
        if (!handle.get() || !QueryServiceStatus(handle.get(), &status))
            return std::nullopt;
        return int(status.dwCurrentState);
    }

    bool start(const QString& service, QString* error, const std::function<void()>& pump) override {
        const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        // Query access is for waitFor(), which reads the state through the same handle.
        const ServiceHandle handle(open(manager, service, SERVICE_START | SERVICE_QUERY_STATUS));
        if (!handle.get())
            return fail(error);
        // A service that already runs is no failure here; waitFor() judges by its state.
        if (!StartServiceW(handle.get(), 0, nullptr) &&
            GetLastError() != ERROR_SERVICE_ALREADY_RUNNING)
            return fail(error);
        return waitFor(handle, ServiceRunning, error, pump);
    }

    bool stop(const QString& service, QString* error, const std::function<void()>& pump) override {
        const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        const ServiceHandle handle(open(manager, service, SERVICE_STOP | SERVICE_QUERY_STATUS));
        if (!handle.get())
            return fail(error);
        SERVICE_STATUS status{};
        if (!ControlService(handle.get(), SERVICE_CONTROL_STOP, &status) &&
            GetLastError() != ERROR_SERVICE_NOT_ACTIVE)
            return fail(error);
        return waitFor(handle, ServiceStopped, error, pump);
    }

private:
    static SC_HANDLE open(const ServiceHandle& manager, const QString& service, DWORD access) {
        // No call comes between the failed OpenSCManagerW and fail(), so the last error still
        // tells why the manager did not open.
        if (!manager.get())
            return nullptr;
        return OpenServiceW(manager.get(), win::wide(service), access);
    }

    static bool fail(QString* error) {
        if (error)
            *error = lastError();
        return false;
    }

    // Like "net start": until the service reaches the state or leaves the pending one, at most two
    // minutes.
    static bool waitFor(const ServiceHandle& handle, int wanted, QString* error,
                        const std::function<void()>& pump) {
        const auto deadline = now() + std::chrono::minutes(2);
        for (;;) {
            SERVICE_STATUS status{};
            if (!QueryServiceStatus(handle.get(), &status))
                return fail(error);
            // Compares the manager's own state number, so ServiceRunning and ServiceStopped must
            // equal SERVICE_RUNNING and SERVICE_STOPPED.
            if (int(status.dwCurrentState) == wanted)
                return true;
            const bool pending = status.dwCurrentState == SERVICE_START_PENDING ||
                                 status.dwCurrentState == SERVICE_STOP_PENDING;
            // A start that falls from SERVICE_START_PENDING to SERVICE_STOPPED fails at once with
            // the exit code, without using up the two minutes. The state is checked before the
            // deadline, so a success seen in the last poll still counts.
            if (!pending || now() >= deadline) {
                if (error)
                    *error = pending
                                 ? QStringLiteral("The service did not respond in time.")
                                 : QStringLiteral("The service ended in state %1 (exit code %2).")
                                       .arg(status.dwCurrentState)
                                       .arg(status.dwWin32ExitCode);
                return false;
            }
            sleepFor(std::chrono::milliseconds(100));
            if (pump)
                pump();
        }
    }
};

} // namespace

std::unique_ptr<ServiceControl> os::makeDefaultServiceControl() {
    return std::make_unique<ScmServiceControl>();
}

} // namespace platform
