/*
 * Runs the installed MariaDB server as a service where no service manager does it. Nothing is
 * remembered between calls: each one reads my.ini again through installation(), finds the process
 * by its pid file and lets os::serverProcess() confirm that it is this server. The state follows
 * from that process and its listening port. start() launches the program detached and stop() asks
 * it to end; both then poll, calling the caller's pump between checks.
 */
#include "platform/Clock.h"
#include "platform/DrivePath.h"
#include "platform/ServiceControl.h"
#include "platform/SupervisedService_os.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace platform {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds startTimeout(60000);
constexpr milliseconds stopTimeout(60000);
// How long the starter may take to become the server program.
constexpr milliseconds starterTimeout(5000);

// The installed server as its my.ini describes it.
struct Installation {
    QString iniPath; // mapped path of my.ini
    QString logPath;
    int port = 3306; // [mysqld] port, the server's own default otherwise
    QString pidFile; // [mysqld] pid-file, or ours beside my.ini
    // When false, start() passes --pid-file, so that the server writes the file where serverPid()
    // looks.
    bool pidFileGiven = false;
};

// Starts from defaults and lets the [mysqld] entries of my.ini replace them; a later entry
// overrides an earlier one. If the file cannot be opened, the defaults are returned, and
// queryState() is what tells a missing installation apart.
Installation installation() {
    const bool x86 = QFileInfo(mapPath(QStringLiteral("C:\\Program Files (x86)"))).isDir();
    const QString folder =
        mapPath(x86 ? QStringLiteral("C:\\Program Files (x86)\\MariaDB 10.4\\data")
                    : QStringLiteral("C:\\Program Files\\MariaDB 10.4\\data"));
    Installation inst;
    inst.iniPath = folder + QStringLiteral("/my.ini");
    inst.logPath = folder + QStringLiteral("/MariaDB.service.log");
    inst.pidFile = folder + QStringLiteral("/MariaDB.pid");

    QFile file(inst.iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return inst;
    static const QRegularExpression section(QStringLiteral("^\\s*\\[(.*)\\]"));
    // The trailing \s* also takes the carriage return that splitting at line feeds leaves. A line
    // such as "#port=3307" does not match, since the key may hold just letters, "_" and "-".
    static const QRegularExpression entry(QStringLiteral("^\\s*([A-Za-z_-]+)\\s*=\\s*(.*?)\\s*$"));
    bool inServer = false;
    QString dataDir = folder;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (const auto m = section.match(line); m.hasMatch()) {
            inServer =
                m.captured(1).trimmed().compare(QStringLiteral("mysqld"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const auto e = entry.match(line);
        if (!inServer || !e.hasMatch())
            continue;
        const QString key = e.captured(1).toLower().replace(u'_', u'-');
        if (key == u"port")
            inst.port = e.captured(2).toInt();
        else if (key == u"pid-file")
            inst.pidFile = e.captured(2);
        else if (key == u"datadir")
            dataDir = e.captured(2);
        inst.pidFileGiven = inst.pidFileGiven || key == u"pid-file";
    }
    // A relative pid file is the server's, inside its data folder.
    if (inst.pidFileGiven && QFileInfo(inst.pidFile).isRelative())
        inst.pidFile = QDir(dataDir).filePath(inst.pidFile);
    return inst;
}

// The running server's process, by the pid file it writes.
qint64 serverPid(const Installation& inst) {
    QFile file(inst.pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Text that is no number gives 0. The check after it keeps a stale file, whose pid another
    // program may now have, from passing for a running server.
    const qint64 pid = file.readAll().trimmed().toLongLong();
    return os::serverProcess(pid, inst.iniPath) == os::ServerProcess::Server ? pid : 0;
}

// The server's own "[ERROR]" lines in its output from `offset` on, on one line.
QString serverErrors(const QString& path, qint64 offset) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    QStringList errors;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype at = line.indexOf("[ERROR]");
        if (at >= 0)
            errors << QString::fromUtf8(line.mid(at)).trimmed();
    }
    return errors.join(u' ');
}

class SupervisedServiceControl : public ServiceControl {
public:
    bool available() override { return true; }

    std::optional<int> queryState(const QString& service) override {
        if (!isOurs(service))
            return std::nullopt;
        const Installation inst = installation();
        if (!QFileInfo::exists(inst.iniPath))
            return std::nullopt;
        const qint64 pid = serverPid(inst);
        if (!pid)
            return ServiceStopped;
        // The server process exists before it accepts connections, so an open port is what makes
        // it running.
        return os::listensOn(pid, inst.port) ? ServiceRunning : ServiceStartPending;
    }

    bool start(const QString& service, QString* error, const std::function<void()>& pump) override {
        const std::optional<int> state = queryState(service);
        if (!state)
            return fail(error, QStringLiteral("サービス名が無効です。"));
        if (*state == ServiceRunning)
            return fail(error, QStringLiteral("要求したサービスは既に開始されています。"));
        const Installation inst = installation();
        // A server that is already starting is adopted: its pid is nonzero, so nothing is launched
        // and the loop below waits for it.
        qint64 pid = serverPid(inst);
        // Taken before the launch, and the log is opened for appending, so serverErrors() reports
        // this attempt and not earlier runs.
        const qint64 logStart = QFileInfo(inst.logPath).size();
        if (!pid) {
            QStringList args{QStringLiteral("--defaults-file=") + inst.iniPath};
            if (!inst.pidFileGiven)
                args << QStringLiteral("--pid-file=") + inst.pidFile;
            args << os::serverUserArguments();
            // Detached: in a session of its own, outliving the program that started it.
            QProcess process;
            process.setProgram(os::serverProgram());
            process.setArguments(args);
            process.setStandardInputFile(QProcess::nullDevice());
            process.setStandardOutputFile(inst.logPath, QIODevice::Append);
            process.setStandardErrorFile(inst.logPath, QIODevice::Append);
            if (!process.startDetached(&pid))
                return fail(error, QStringLiteral("サービスを開始できません。"));
        }
        const auto started = now();
        while (now() - started < startTimeout) {
            // The new pid first belongs to the starter, so Other is tolerated for a while: at 3
            // seconds the wait goes on, past 5 it fails. Gone fails at once.
            const os::ServerProcess process = os::serverProcess(pid, inst.iniPath);
            if (process == os::ServerProcess::Gone ||
                (process == os::ServerProcess::Other && now() - started > starterTimeout))
                return fail(error, QStringLiteral("サービスが開始されませんでした。") +
                                       serverErrors(inst.logPath, logStart));
            if (process == os::ServerProcess::Server && os::listensOn(pid, inst.port))
                return true;
            wait(pump);
        }
        // The process is left running; a later start() can find it by its pid file and wait on.
        return fail(error, QStringLiteral("サービスの開始が時間内に終わりませんでした。"));
    }

    bool stop(const QString& service, QString* error, const std::function<void()>& pump) override {
        if (!queryState(service))
            return fail(error, QStringLiteral("サービス名が無効です。"));
        const Installation inst = installation();
        // Read once, as the server may remove its pid file while it shuts down; the loop follows
        // the process itself.
        const qint64 pid = serverPid(inst);
        if (!pid)
            return fail(error, QStringLiteral("サービスは開始されていません。"));
        os::askProcessToEnd(pid);
        const auto asked = now();
        // Checks identity and not mere existence, so a pid that passes to another program counts
        // as ended.
        while (os::serverProcess(pid, inst.iniPath) == os::ServerProcess::Server) {
            if (now() - asked > stopTimeout) {
                os::terminateProcess(pid);
                // Gives the process time to vanish before the last check decides the result.
                sleepFor(milliseconds(500));
                break;
            }
            wait(pump);
        }
        if (os::serverProcess(pid, inst.iniPath) == os::ServerProcess::Server)
            return fail(error, QStringLiteral("サービスを停止できませんでした。"));
        return true;
    }

private:
    static bool isOurs(const QString& service) {
        return service.compare(QStringLiteral("MariaDB"), Qt::CaseInsensitive) == 0;
    }
    static bool fail(QString* error, const QString& text) {
        if (error)
            *error = text;
        return false;
    }
    static void wait(const std::function<void()>& pump) {
        sleepFor(milliseconds(100));
        if (pump)
            pump();
    }
};

} // namespace

std::unique_ptr<ServiceControl> makeSupervisedServiceControl() {
    return std::make_unique<SupervisedServiceControl>();
}

} // namespace platform
