#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The service control manager. State numbers are the ones Windows reports.
namespace platform {

enum ServiceState {
    ServiceStopped = 1,
    ServiceStartPending = 2,
    ServiceStopPending = 3,
    ServiceRunning = 4,
    ServiceContinuePending = 5,
    ServicePausePending = 6,
    ServicePaused = 7,
};

class ServiceControl {
public:
    virtual ~ServiceControl() = default;
    // Whether the manager itself can be reached.
    virtual bool available() = 0;
    // The service's state; nullopt when no such service is installed.
    virtual std::optional<int> queryState(const QString& service) = 0;
    // Asks the service to start or stop, like "net start/stop": returns when the request has been
    // carried out or has failed, calling `pump` while it waits.
    virtual bool start(const QString& service, QString* error,
                       const std::function<void()>& pump = {}) = 0;
    virtual bool stop(const QString& service, QString* error,
                      const std::function<void()>& pump = {}) = 0;
};

// The back end in use: the one a test set (TestHooks.h), else on Windows the service control
// manager; elsewhere the override SMK_SERVICE_MANAGER ("systemd" or "supervised", Overrides.h),
// else systemd where it runs and the supervised one where it does not.
ServiceControl& serviceControl();

#ifndef _WIN32
// Units are the service names in lower case ("MariaDB" -> mariadb.service).
std::unique_ptr<ServiceControl> makeSystemdServiceControl();

// Services run as local processes under our own supervision, for machines without a service
// manager (the demo, the tests). It knows one service, "MariaDB": the server installed in the
// folder "C:\\Program Files (x86)\\MariaDB 10.4" when "C:\\Program Files (x86)" exists, else
// "C:\\Program Files\\MariaDB 10.4", run as `mariadbd --defaults-file=<folder>\\data\\my.ini`.
// It exists when that my.ini does. It runs while the process named in the server's pid file
// ([mysqld] pid-file, else MariaDB.pid beside my.ini) is mariadbd on that my.ini, and counts as
// started once that process listens on the [mysqld] port; it stops no other process. Its output
// goes to MariaDB.service.log beside my.ini, and a failed start reports the server's "[ERROR]"
// lines from there.
std::unique_ptr<ServiceControl> makeSupervisedServiceControl();

#endif

} // namespace platform
