#include "DrivePath.h"
#include "ServiceControl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace platform {

namespace {

constexpr int startTimeoutMs = 60000;
constexpr int stopTimeoutMs = 60000;

// The installed server as its my.ini describes it.
struct Installation {
    QString iniPath; // mapped path of my.ini
    QString logPath;
    int port = 3306; // [mysqld] port, the server's own default otherwise
    QString pidFile; // [mysqld] pid-file, or ours beside my.ini
    bool pidFileGiven = false;
};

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

enum class Process { Gone, Other, Server };

// Whether `pid` is a server. Right after the start it may still be the starter (not yet the
// server program); later, a live process of another name is a recycled pid.
Process processOf(qint64 pid) {
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0)
        return Process::Gone;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return Process::Gone;
    const QByteArray text = stat.readAll();
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    if (open < 0 || close < open || text.mid(close + 2, 1) == "Z")
        return Process::Gone;
    return text.mid(open + 1, close - open - 1) == "mariadbd" ? Process::Server : Process::Other;
}

// The running server's process, by the pid file it writes.
qint64 serverPid(const Installation& inst) {
    QFile file(inst.pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 pid = file.readAll().trimmed().toLongLong();
    return processOf(pid) == Process::Server ? pid : 0;
}

bool accepting(int port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    return socket.waitForConnected(300);
}

QString logTail(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll().right(600)).trimmed();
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
        if (!serverPid(inst))
            return ServiceStopped;
        return accepting(inst.port) ? ServiceRunning : ServiceStartPending;
    }

    bool start(const QString& service, QString* error, const std::function<void()>& pump) override {
        const std::optional<int> state = queryState(service);
        if (!state)
            return fail(error, QStringLiteral("サービス名が無効です。"));
        if (*state == ServiceRunning)
            return fail(error, QStringLiteral("要求したサービスは既に開始されています。"));
        const Installation inst = installation();
        qint64 pid = serverPid(inst);
        if (!pid) {
            QStringList args{QStringLiteral("--defaults-file=") + inst.iniPath};
            if (!inst.pidFileGiven)
                args << QStringLiteral("--pid-file=") + inst.pidFile;
            if (::geteuid() == 0)
                args << QStringLiteral("--user=root");
            // Detached: in a session of its own, outliving the program that started it.
            QProcess process;
            process.setProgram(QStringLiteral("/usr/sbin/mariadbd"));
            process.setArguments(args);
            process.setStandardInputFile(QProcess::nullDevice());
            process.setStandardOutputFile(inst.logPath, QIODevice::Append);
            process.setStandardErrorFile(inst.logPath, QIODevice::Append);
            if (!process.startDetached(&pid))
                return fail(error, QStringLiteral("サービスを開始できません。"));
        }
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < startTimeoutMs) {
            const Process process = processOf(pid);
            if (process == Process::Gone || (process == Process::Other && timer.elapsed() > 5000))
                return fail(error, QStringLiteral("サービスが開始されませんでした。") +
                                       logTail(inst.logPath));
            if (process == Process::Server && accepting(inst.port))
                return true;
            wait(pump);
        }
        return fail(error, QStringLiteral("サービスの開始が時間内に終わりませんでした。"));
    }

    bool stop(const QString& service, QString* error, const std::function<void()>& pump) override {
        if (!queryState(service))
            return fail(error, QStringLiteral("サービス名が無効です。"));
        const qint64 pid = serverPid(installation());
        if (!pid)
            return fail(error, QStringLiteral("サービスは開始されていません。"));
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        QElapsedTimer timer;
        timer.start();
        while (processOf(pid) == Process::Server) {
            if (timer.elapsed() > stopTimeoutMs) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
                QThread::msleep(500);
                break;
            }
            wait(pump);
        }
        if (processOf(pid) == Process::Server)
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
        QThread::msleep(100);
        if (pump)
            pump();
    }
};

} // namespace

std::unique_ptr<ServiceControl> makeSupervisedServiceControl() {
    return std::make_unique<SupervisedServiceControl>();
}

} // namespace platform
