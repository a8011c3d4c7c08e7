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

struct Installation {
    QString iniPath;   // mapped path of my.ini
    QString statePath; // our record of the process
    QString logPath;
};

Installation installation() {
    const bool x86 = QFileInfo(mapPath(QStringLiteral("C:\\Program Files (x86)"))).isDir();
    const QString folder = x86 ? QStringLiteral("C:\\Program Files (x86)\\MariaDB 10.4\\data")
                               : QStringLiteral("C:\\Program Files\\MariaDB 10.4\\data");
    const QString data = mapPath(folder);
    return {data + QStringLiteral("/my.ini"), data + QStringLiteral("/MariaDB.service"),
            data + QStringLiteral("/MariaDB.service.log")};
}

// The [mysqld] port of my.ini; 3306 as the server's own default.
int serverPort(const QString& iniPath) {
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return 3306;
    bool inServer = false;
    static const QRegularExpression section(QStringLiteral("^\\s*\\[(.*)\\]"));
    static const QRegularExpression key(QStringLiteral("^\\s*port\\s*=\\s*(\\d+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw);
        if (const auto m = section.match(line); m.hasMatch()) {
            inServer =
                m.captured(1).trimmed().compare(QStringLiteral("mysqld"), Qt::CaseInsensitive) == 0;
        } else if (inServer) {
            if (const auto k = key.match(line); k.hasMatch())
                return k.captured(1).toInt();
        }
    }
    return 3306;
}

enum class Process { Gone, Other, Server };

// Whether `pid` is our server. Right after the start it may still be the starter (not yet the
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

bool processAlive(qint64 pid) {
    return processOf(pid) == Process::Server;
}

bool accepting(int port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    return socket.waitForConnected(300);
}

struct Record {
    qint64 pid = 0;
    bool stopping = false;
};

Record readRecord(const QString& path) {
    QFile file(path);
    Record record;
    if (!file.open(QIODevice::ReadOnly))
        return record;
    const QList<QByteArray> lines = file.readAll().split('\n');
    record.pid = lines.value(0).trimmed().toLongLong();
    record.stopping = lines.value(1).trimmed() == "stop";
    return record;
}

void writeRecord(const QString& path, const Record& record) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(record.pid) + (record.stopping ? "\nstop\n" : "\n"));
}

QString logTail(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    return QString::fromUtf8(text.right(600)).trimmed();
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
        const Record record = readRecord(inst.statePath);
        if (!processAlive(record.pid))
            return ServiceStopped;
        if (record.stopping)
            return ServiceStopPending;
        return accepting(serverPort(inst.iniPath)) ? ServiceRunning : ServiceStartPending;
    }

    bool start(const QString& service, QString* error, const std::function<void()>& pump) override {
        const std::optional<int> state = queryState(service);
        if (!state)
            return fail(error, QStringLiteral("サービス名が無効です。"));
        const Installation inst = installation();
        if (*state != ServiceStopped && *state != ServiceStartPending)
            return fail(error, QStringLiteral("要求したサービスは既に開始されています。"));
        if (*state == ServiceStopped) {
            QStringList args{QStringLiteral("--defaults-file=") + inst.iniPath};
            if (::geteuid() == 0)
                args << QStringLiteral("--user=root");
            // Detached: in a session of its own, outliving the program that started it.
            QProcess process;
            process.setProgram(QStringLiteral("/usr/sbin/mariadbd"));
            process.setArguments(args);
            process.setStandardInputFile(QProcess::nullDevice());
            process.setStandardOutputFile(inst.logPath, QIODevice::Append);
            process.setStandardErrorFile(inst.logPath, QIODevice::Append);
            qint64 pid = 0;
            if (!process.startDetached(&pid))
                return fail(error, QStringLiteral("サービスを開始できません。"));
            writeRecord(inst.statePath, {pid, false});
        }
        const Record record = readRecord(inst.statePath);
        const int port = serverPort(inst.iniPath);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < startTimeoutMs) {
            const Process process = processOf(record.pid);
            if (process == Process::Gone || (process == Process::Other && timer.elapsed() > 5000))
                return fail(error, QStringLiteral("サービスが開始されませんでした。") +
                                       logTail(inst.logPath));
            if (accepting(port))
                return true;
            wait(pump);
        }
        return fail(error, QStringLiteral("サービスの開始が時間内に終わりませんでした。"));
    }

    bool stop(const QString& service, QString* error, const std::function<void()>& pump) override {
        const std::optional<int> state = queryState(service);
        if (!state)
            return fail(error, QStringLiteral("サービス名が無効です。"));
        if (*state == ServiceStopped)
            return fail(error, QStringLiteral("サービスは開始されていません。"));
        const Installation inst = installation();
        Record record = readRecord(inst.statePath);
        record.stopping = true;
        writeRecord(inst.statePath, record);
        ::kill(static_cast<pid_t>(record.pid), SIGTERM);
        QElapsedTimer timer;
        timer.start();
        while (processAlive(record.pid)) {
            if (timer.elapsed() > stopTimeoutMs) {
                ::kill(static_cast<pid_t>(record.pid), SIGKILL);
                QThread::msleep(500);
                break;
            }
            wait(pump);
        }
        QFile::remove(inst.statePath);
        if (processAlive(record.pid))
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
