#pragma once

#include <QString>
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
    // carried out or has failed.
    virtual bool start(const QString& service, QString* error) = 0;
    virtual bool stop(const QString& service, QString* error) = 0;
};

// The back end in use: systemd unless one was set.
ServiceControl& serviceControl();
void setServiceControl(std::unique_ptr<ServiceControl> backEnd);

// Units are the service names in lower case ("MariaDB" -> mariadb.service).
std::unique_ptr<ServiceControl> makeSystemdServiceControl();

} // namespace platform
