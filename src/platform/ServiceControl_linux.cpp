/*
 * Controls services by running systemctl and reading its exit code and output, and chooses the
 * back end used by default. Queries and requests all go through one helper that runs the command
 * to its end within time limits.
 */
#include "platform/Overrides.h"
#include "platform/ServiceControl.h"
#include "platform/ServiceControl_os.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>

namespace platform {

namespace {

class SystemdServiceControl : public ServiceControl {
public:
    // The exit code is also non-zero for a running but degraded system, so any code will do; -1
    // means systemctl gave none.
    bool available() override {
        QString out;
        return run({QStringLiteral("is-system-running")}, &out) >= 0 && !out.contains(u"offline");
    }

    std::optional<int> queryState(const QString& service) override {
        QString out;
        if (run({QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState"),
                 unit(service)},
                &out) != 0)
            return std::nullopt;
        // A line "ActiveState=active" is stored as "ActiveState" -> "active"; lines without a name
        // before "=" are skipped.
        QMap<QString, QString> props;
        for (const QString& line : out.split(u'\n')) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0)
                props.insert(line.left(eq), line.mid(eq + 1).trimmed());
        }
        // `systemctl show` can succeed for an unknown unit too, so its absence is read from
        // LoadState.
        if (props.value(QStringLiteral("LoadState")) == u"not-found")
            return std::nullopt;
        const QString active = props.value(QStringLiteral("ActiveState"));
        if (active == u"active" || active == u"reloading")
            return ServiceRunning;
        if (active == u"activating")
            return ServiceStartPending;
        if (active == u"deactivating")
            return ServiceStopPending;
        // Everything else, "inactive" and "failed" included, counts as stopped.
        return ServiceStopped;
    }

    bool start(const QString& service, QString* error, const std::function<void()>&) override {
        return control(QStringLiteral("start"), service, error);
    }
    bool stop(const QString& service, QString* error, const std::function<void()>&) override {
        return control(QStringLiteral("stop"), service, error);
    }

private:
    static QString unit(const QString& service) {
        return service.toLower() + QStringLiteral(".service");
    }

    // Returns the exit code, or -1 when systemctl does not start within 5 s, does not finish
    // within 120 s or crashes. Error output is merged into `out`, which is where control() gets
    // its message; `out` stays untouched when starting or finishing times out.
    static int run(const QStringList& args, QString* out) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("systemctl"), args);
        if (!p.waitForStarted(5000))
            return -1;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished(1000);
            return -1;
        }
        *out = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    static bool control(const QString& verb, const QString& service, QString* error) {
        QString out;
        if (run({verb, unit(service)}, &out) == 0)
            return true;
        if (error)
            *error = out.trimmed();
        return false;
    }
};

} // namespace

std::unique_ptr<ServiceControl> makeSystemdServiceControl() {
    return std::make_unique<SystemdServiceControl>();
}

// An override other than "systemd" selects the supervised back end; without one, the folder
// /run/systemd/system decides, which exists when systemd is the running init system.
std::unique_ptr<ServiceControl> os::makeDefaultServiceControl() {
    const QString chosen = overrideValue(Override::ServiceManager);
    const bool systemd = chosen.isEmpty() ? QFileInfo::exists(QStringLiteral("/run/systemd/system"))
                                          : chosen == u"systemd";
    return systemd ? makeSystemdServiceControl() : makeSupervisedServiceControl();
}

} // namespace platform
