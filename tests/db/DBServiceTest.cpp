/*
 * Exercises the functions that start, stop and reconfigure the database service, first against a
 * scripted service, then against a real server. The scripted tests feed a list of states to the
 * service control, call one function and compare its result, error text, sent commands, log and
 * wait box. The real-server tests put another control in its place through
 * platform::setServiceControlForTests and take it out with nullptr at their end, because the
 * functions under test reach the service through that shared setting. The last test leaves the
 * service control aside: it runs the server install script and tries logins over TCP while the
 * script works. On Windows the supervised-service and script tests are left out.
 */
#include "DBWorld.h"
#include "common/IniFile.h"
#include "common/KOACommon.h"
#include "db/DBFuncCommon.h"
#include "db/DBQuery.h"
#include "platform/ServiceControl.h"
#include "platform/TestHooks.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

#ifndef _WIN32
// The server that the service tests start and stop, as its my.ini describes it.
IniFile serviceIni(const TestWorld& world) {
    return IniFile(world.drive() + QStringLiteral("/Program Files/MariaDB 10.4/data/my.ini"));
}

// Yields 0 when the port is absent or not a number, since toUShort() returns 0 on failure.
quint16 servicePort(const TestWorld& world) {
    return serviceIni(world)
        .readString(QStringLiteral("mysqld"), QStringLiteral("port"))
        .toUShort();
}

// Alive and not yet a zombie.
bool alive(qint64 pid) {
    // A pid that no longer exists has no /proc entry, so the failed open means dead.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The line reads "pid (name) state ...", and the name may itself hold spaces or brackets.
    // Searching for the last ')' and going two characters on lands on the state letter: in "12 (a)
    // b) S 1" that is S. Z marks a process that has ended but that its parent has not yet
    // collected, such as a killed QProcess child before waitForFinished().
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

// Logs in over TCP on 127.0.0.1; with `accounts`, also lists the server's accounts.
bool logsIn(quint16 port, const QString& user, const QString& password,
            QStringList* accounts = nullptr) {
    const QString name = QStringLiteral("probe");
    // The inner block ends the lifetime of the query and the connection object before
    // removeDatabase(), which Qt requires: removing a connection that is still referenced gives a
    // warning and leaves those objects unusable. Removing it also frees the fixed name for the
    // next call, as the install test calls this in a loop.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setUserName(user);
        db.setPassword(password);
        ok = db.open();
        QSqlQuery q(db);
        // The query runs only after a successful login. If the listing itself fails, the result is
        // still true and the list stays as it was, so callers have to compare the list too.
        if (ok && accounts &&
            q.exec(QStringLiteral(
                "SELECT CONCAT(User, '@', Host) FROM mysql.global_priv ORDER BY 1"))) {
            while (q.next())
                *accounts << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
#endif

// A service manager whose service moves through the states a test scripts.
class ScriptedServices : public platform::ServiceControl {
public:
    bool managerUp = true;
    bool installed = true;
    QList<int> states; // returned in turn; the last one repeats
    int queries = 0;
    // Commands are recorded but do not change the state: what later queries return depends on the
    // states list alone.
    QStringList commands;
    bool commandsSucceed = true;

    bool available() override { return managerUp; }
    std::optional<int> queryState(const QString&) override {
        if (!installed)
            return std::nullopt;
        // Counts the queries of an installed service; one that finds no service returns earlier
        // and is not counted.
        ++queries;
        // Keeps the last entry in the list instead of taking it, so polling never runs out. With
        // {2, 2, 1} the answers are 2, 2, 1, 1, 1 and so on; an empty list answers ServiceStopped.
        return states.size() > 1 ? states.takeFirst() : states.value(0, platform::ServiceStopped);
    }
    bool start(const QString&, QString*, const std::function<void()>&) override {
        commands << QStringLiteral("START");
        return commandsSucceed;
    }
    bool stop(const QString&, QString*, const std::function<void()>&) override {
        commands << QStringLiteral("STOP");
        return commandsSucceed;
    }
};

// Puts a fresh ScriptedServices behind the service functions for each test. The platform layer
// owns the object; the raw pointer is there for scripting it and must not be used after TearDown,
// which runs before the members are destroyed.
class ScriptedServiceTest : public ::testing::Test {
protected:
    DBWorld world{QString(), false};
    ScriptedServices* services = nullptr;
    QString err;
    // The polls of a pending service take no time.
    platform::TestClock clock;

    void SetUp() override {
        auto owned = std::make_unique<ScriptedServices>();
        services = owned.get();
        platform::setServiceControlForTests(std::move(owned));
    }
    void TearDown() override { platform::setServiceControlForTests(nullptr); }
    QString myIni() const { return world.serverFolder() + QStringLiteral("/data/my.ini"); }
};

} // namespace

// Each row gives the scripted states, whether START succeeds, and the expected outcome. State 4
// needs no command, 1 leads to START, 2 is polled until it changes, and 3 and 7 are refused at
// once. The row {1} with a successful START expects one query: the command's own result is
// believed and the state is not read again. The row {2} never changes, so the call gives up after
// its 121st reading.
TEST_F(ScriptedServiceTest, StartPaths) {
    struct {
        QList<int> states;
        bool commandOk;
        bool expected;
        const char* message;
        int queries;
        QStringList commands;
    } cases[] = {
        {{4}, true, true, "", 1, {}},
        {{1}, true, true, "", 1, {QStringLiteral("START")}},
        {{1}, false, false, "DBサービス起動エラーです。", 1, {QStringLiteral("START")}},
        {{2, 2, 2, 4}, true, true, "", 4, {}},
        {{2, 2, 1}, true, false, "DBサービスが起動しませんでした。(1)", 3, {}},
        {{2}, true, false, "DBサービス起動タイムアウトしました。(2)", 121, {}},
        {{7}, true, false, "DBサービス状態が不正です(7)", 1, {}},
        {{3}, true, false, "DBサービス状態が不正です(3)", 1, {}},
    };
    for (const auto& c : cases) {
        // Results pile up in the shared objects, so the script, the counter, the commands and the
        // wait texts are reset for each row.
        services->states = c.states;
        services->queries = 0;
        services->commands.clear();
        services->commandsSucceed = c.commandOk;
        world.ui->waitTexts.clear();
        EXPECT_EQ(IfStopToStartDB(err, true), c.expected) << c.message;
        // err is deliberately not cleared between rows: the row {2, 2, 2, 4} follows a failed one
        // and expects an empty text, so a successful call has to wipe the old message.
        EXPECT_EQ(err, QString::fromUtf8(c.message));
        EXPECT_EQ(services->queries, c.queries) << c.message;
        EXPECT_EQ(services->commands, c.commands) << c.message;
        // The wait box shows only when the service has to be acted on, and is gone afterwards.
        EXPECT_EQ(world.ui->waitTexts.size(), c.states.first() == 4 ? 0 : 1) << c.message;
        EXPECT_FALSE(world.ui->waitVisible);
    }
    // Refers to the last row of the table, {3}; a row added after it would change the last log
    // line.
    EXPECT_TRUE(world.helperLines().last().endsWith(
        QStringLiteral("[ERROR]  ＜DBFuncCommon.IfStopToStartDB＞DBサービス状態が不正です(3)")));

    // The two flags are switched off one after the other. In the second call both are false, and
    // the message about the unavailable manager has to win over the one about the missing service.
    services->installed = false;
    EXPECT_FALSE(IfStopToStartDB(err, true));
    EXPECT_EQ(err, QStringLiteral("DBサービスが存在しません。"));
    services->managerUp = false;
    EXPECT_FALSE(IfStopToStartDB(err, true));
    EXPECT_EQ(err, QStringLiteral("DBサービスの取得に失敗しました。"));
}

// Stopping is more lenient than starting. {2, 2, 1} ends stopped by itself and needs no command,
// {2, 4} settles on running and is then stopped, and 7, which starting refuses, simply gets a
// STOP. The caller sees a failure only when the STOP command fails.
TEST_F(ScriptedServiceTest, StopPaths) {
    struct {
        QList<int> states;
        bool commandOk;
        bool expected;
        const char* message;
        QStringList commands;
    } cases[] = {
        {{1}, true, true, "", {}},
        {{4}, true, true, "", {QStringLiteral("STOP")}},
        {{4}, false, false, "DBサービス停止エラーです。", {QStringLiteral("STOP")}},
        {{2, 2, 1}, true, true, "", {}},
        {{2, 4}, true, true, "", {QStringLiteral("STOP")}},
        {{2}, true, true, "", {QStringLiteral("STOP")}}, // time-out, then stopped anyway
        {{7}, true, true, "", {QStringLiteral("STOP")}},
    };
    for (const auto& c : cases) {
        services->states = c.states;
        services->commands.clear();
        services->commandsSucceed = c.commandOk;
        EXPECT_EQ(IfStartToStropDB(err, true), c.expected) << c.message;
        EXPECT_EQ(err, QString::fromUtf8(c.message));
        EXPECT_EQ(services->commands, c.commands);
        EXPECT_FALSE(world.ui->waitVisible);
    }
    // The log is not cleared between rows, so this counts over the whole table: one line, from the
    // row {2}. Its time-out is logged although the call succeeds with an empty err.
    EXPECT_EQ(world.helperLines()
                  .filter(QStringLiteral(
                      "[ERROR]  "
                      "＜DBFuncCommon.IfStartToStropDB＞DBサービス起動タイムアウトしました。(2)"))
                  .size(),
              1);
    // A missing service counts as already stopped, whereas the start function treats it as an
    // error.
    services->installed = false;
    EXPECT_TRUE(IfStartToStropDB(err, true));
    EXPECT_TRUE(world.helperLines().last().endsWith(QStringLiteral(
        "[DETAIL]  "
        "＜DBFuncCommon.IfStartToStropDB＞DBサービスが存在しないため、処理を終了します")));
}

// The wanted value is 604800 seconds, or 7 days. When my.ini already holds it, the service must
// not even be queried, so the file has to be checked before anything else.
TEST_F(ScriptedServiceTest, TimeoutAlreadySetTouchesNothing) {
    writeAnsiFile(myIni(), QStringLiteral("[mysqld]\r\ninteractive_timeout=604800\r\n"));
    services->states = {platform::ServiceStopped};
    EXPECT_TRUE(SetInteractiveTimeout(err, true));
    EXPECT_EQ(services->queries, 0);
    EXPECT_TRUE(world.ui->waitTexts.isEmpty());
}

TEST_F(ScriptedServiceTest, TimeoutFailures) {
    // 28800 differs from the wanted 604800, so the call has to go on to stop the service, where
    // the scripted STOP fails.
    writeAnsiFile(myIni(), QStringLiteral("[mysqld]\r\ninteractive_timeout=28800\r\n"));
    services->states = {platform::ServiceRunning};
    services->commandsSucceed = false;
    EXPECT_FALSE(SetInteractiveTimeout(err, true));
    EXPECT_EQ(err, QStringLiteral("DBタイムアウト値の変更に失敗しました。(DBサービス停止失敗)"
                                  "\r\n\r\n詳細：DBサービス停止エラーです。"));
    // The stop comes before the write, so a failed stop must leave the file as it was.
    EXPECT_EQ(readAnsiFile(myIni()), QStringLiteral("[mysqld]\r\ninteractive_timeout=28800\r\n"));
    // A single text is expected: the stop made inside the change must not add a wait text of its
    // own.
    EXPECT_EQ(
        world.ui->waitTexts,
        QStringList{QStringLiteral("DBタイムアウト値を変更しています。しばらくお待ちください。")});
    EXPECT_FALSE(world.ui->waitVisible);

    // The file cannot be written (a folder stands in its place): the server still restarts.
    QFile::remove(myIni());
    // The file has to be removed first, because mkpath() cannot create a folder where a file of
    // that name exists.
    QDir().mkpath(myIni());
    // The stop step reads Running and sends STOP; the start step then reads Stopped and sends
    // START. With Running alone the start step would find nothing to do, and START would be
    // missing.
    services->states = {platform::ServiceRunning, platform::ServiceStopped};
    services->commands.clear();
    services->commandsSucceed = true;
    EXPECT_FALSE(SetInteractiveTimeout(err, false));
    EXPECT_EQ(err, QStringLiteral("DBタイムアウト値の変更に失敗しました。(My.ini設定失敗)"));
    EXPECT_EQ(services->commands, (QStringList{QStringLiteral("STOP"), QStringLiteral("START")}));
    EXPECT_EQ(world.ui->boxes.size(), 1); // the ini writer's own error box

    services->states = {platform::ServiceRunning, platform::ServiceStopped};
    services->commands.clear();
    // Already stopped, so no STOP is sent and the failing command can only be START. The write
    // fails as well, as the folder is still there, and err has to carry both failures, parted by
    // an empty line.
    services->states = {platform::ServiceStopped};
    services->commandsSucceed = false;
    EXPECT_FALSE(SetInteractiveTimeout(err, false));
    EXPECT_EQ(err,
              QStringLiteral("DBタイムアウト値の変更に失敗しました。(My.ini設定失敗)\r\n\r\n"
                             "DBタイムアウト値の変更に失敗しました。(DBサービス開始失敗)\r\n\r\n"
                             "詳細：DBサービス起動エラーです。"));
}

// The real server as the service "MariaDB": on Windows through the service control manager (its
// program a bridge to the Linux server); elsewhere the supervised service stands in for it.
TEST(DatabaseService, StartStopAndTimeoutOnARealServer) {
    DBWorld world(qEnvironmentVariable("SMK_TEST_MARIADB_SERVICE_DRIVE_ROOT"));
#ifdef _WIN32
    world.installServerService(qEnvironmentVariable("SMK_TEST_MARIADB_SERVICE_DRIVE_ROOT"));
#else
    platform::setServiceControlForTests(platform::makeSupervisedServiceControl());
#endif
    const QString ini = world.serverFolder() + QStringLiteral("/data/my.ini");
    QString err;
    bool exists = false;
    int state = 0;
    ASSERT_TRUE(GetServiceState(QStringLiteral("MariaDB"), exists, state));
    ASSERT_TRUE(exists);
    // The following steps rely on a stopped service: the first checks that it is left stopped, the
    // next that it gets started.
    ASSERT_EQ(state, platform::ServiceStopped);

    // Stopped and already set: nothing happens.
    EXPECT_TRUE(SetInteractiveTimeout(err, true));
    GetServiceState(QStringLiteral("MariaDB"), exists, state);
    EXPECT_EQ(state, platform::ServiceStopped);

    ASSERT_TRUE(IfStopToStartDB(err, true)) << err.toStdString();
    GetServiceState(QStringLiteral("MariaDB"), exists, state);
    EXPECT_EQ(state, platform::ServiceRunning);
    EXPECT_EQ(world.ui->waitTexts,
              QStringList{QStringLiteral("DBサービスを起動しています。しばらくお待ちください。")});
    // Starting a running service must leave no trace: no new log line and no second wait text.
    const qsizetype logged = world.helperLines().size();
    EXPECT_TRUE(IfStopToStartDB(err, true));
    EXPECT_EQ(world.helperLines().size(), logged);
    EXPECT_EQ(world.ui->waitTexts.size(), 1);

    // Another time-out: the server is stopped, the key rewritten, the server started again.
    IniFile(ini).writeString(QStringLiteral("mysqld"), QStringLiteral("interactive_timeout"),
                             QStringLiteral("28800"));
    // Splitting at the line feed keeps any carriage return at the end of each entry, so the
    // comparison below also covers the line endings, the order of the lines and the keys that must
    // not be touched.
    const QStringList before = readAnsiFile(ini).split(QStringLiteral("\n"));
    ASSERT_TRUE(SetInteractiveTimeout(err, true)) << err.toStdString();
    const QStringList after = readAnsiFile(ini).split(QStringLiteral("\n"));
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i].startsWith(QStringLiteral("interactive_timeout")))
            EXPECT_EQ(after[i].trimmed(), QStringLiteral("interactive_timeout=604800"));
        else
            EXPECT_EQ(after[i], before[i]);
    }
    GetServiceState(QStringLiteral("MariaDB"), exists, state);
    EXPECT_EQ(state, platform::ServiceRunning);
    // Asks the server itself, which shows that it was restarted and took the new value from the
    // file.
    TDBQuery q(&FTDBConnect->FMainCon);
    q.setSql(QStringLiteral("SELECT @@interactive_timeout AS T"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("T")).asInteger(), 604800);
    q.close();

    ASSERT_TRUE(IfStartToStropDB(err, true)) << err.toStdString();
    GetServiceState(QStringLiteral("MariaDB"), exists, state);
    EXPECT_EQ(state, platform::ServiceStopped);
    EXPECT_TRUE(IfStartToStropDB(err, true));
    platform::setServiceControlForTests(nullptr);
}

// The supervised service's own cases; on Windows the service control manager answers them.
#ifndef _WIN32

TEST(SupervisedService, AbsentServer) {
    DBWorld world{QString(), false};
    platform::setServiceControlForTests(platform::makeSupervisedServiceControl());
    QString err;
    // Same contrast as with the scripted service: without a server a start fails, while a stop has
    // nothing to do and succeeds.
    EXPECT_FALSE(IfStopToStartDB(err, false));
    EXPECT_EQ(err, QStringLiteral("DBサービスが存在しません。"));
    EXPECT_TRUE(IfStartToStropDB(err, false));
    EXPECT_FALSE(ExecDBServiceCommand(QStringLiteral("START")));
    platform::setServiceControlForTests(nullptr);
}

// Neither another process in the pid file nor another program on the port is the service.
TEST(SupervisedService, OnlyItsOwnServerCounts) {
    DBWorld world(qEnvironmentVariable("SMK_TEST_MARIADB_SERVICE_DRIVE_ROOT"));
    platform::setServiceControlForTests(platform::makeSupervisedServiceControl());
    const QString pidFile =
        serviceIni(world).readString(QStringLiteral("mysqld"), QStringLiteral("pid-file"));
    ASSERT_FALSE(pidFile.isEmpty());
    QTcpServer listener;
    // Keeps the server's port occupied during the whole loop, so a check that only looked for an
    // open port would wrongly report the service as running.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, servicePort(world)));

    // A program that bears the server's name without running on this my.ini, and the other
    // fixture's server, which runs on its own.
    const QString namesake = world.root() + QStringLiteral("/mariadbd");
    // Started through this link, sleep runs under the name mariadbd, so matching the process name
    // alone is not enough either.
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin/sleep"), namesake));
    QProcess sleeper;
    QProcess named;
    sleeper.start(QStringLiteral("/usr/bin/sleep"), {QStringLiteral("600")});
    named.start(namesake, {QStringLiteral("600")});
    ASSERT_TRUE(sleeper.waitForStarted() && named.waitForStarted());
    const QString otherPidFile =
        IniFile(qEnvironmentVariable("SMK_TEST_MARIADB_DRIVE_ROOT") +
                QStringLiteral("/C/Program Files/MariaDB 10.4/data/my.ini"))
            .readString(QStringLiteral("mysqld"), QStringLiteral("pid-file"));
    const qint64 otherServer = readBytes(otherPidFile).trimmed().toLongLong();
    // A missing or unreadable pid file gives 0, for which there is no /proc entry, so the test
    // ends here before 0 could be used as a pid below.
    ASSERT_TRUE(alive(otherServer));

    // Each pid in turn is passed off as the service's own. The state has to be Stopped, and STOP
    // has to fail without touching the process; a killed child would show as a zombie, which
    // alive() counts as dead.
    for (const qint64 pid : {sleeper.processId(), named.processId(), otherServer}) {
        writeBytes(pidFile, QByteArray::number(pid) + '\n');
        bool exists = false;
        int state = 0;
        ASSERT_TRUE(GetServiceState(QStringLiteral("MariaDB"), exists, state));
        EXPECT_EQ(state, platform::ServiceStopped) << pid;
        EXPECT_FALSE(ExecDBServiceCommand(QStringLiteral("STOP"))) << pid;
        EXPECT_TRUE(alive(pid)) << pid;
    }
    // After the last round the file names the other fixture's running server. It is deleted so
    // that this pid is not left behind as the service's own.
    QFile::remove(pidFile);
    sleeper.kill();
    named.kill();
    sleeper.waitForFinished();
    named.waitForFinished();
    platform::setServiceControlForTests(nullptr);
}

// The server cannot have its port: the start fails and the log says why in the server's words.
TEST(SupervisedService, PortTakenByAnotherProgram) {
    DBWorld world(qEnvironmentVariable("SMK_TEST_MARIADB_SERVICE_DRIVE_ROOT"));
    KOALogInit(llInfo);
    platform::setServiceControlForTests(platform::makeSupervisedServiceControl());
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, servicePort(world)));
    bool exists = false;
    int state = 0;
    // The port is in use already, yet the service has to count as stopped until its own server
    // runs.
    ASSERT_TRUE(GetServiceState(QStringLiteral("MariaDB"), exists, state));
    EXPECT_EQ(state, platform::ServiceStopped);

    QString err;
    EXPECT_FALSE(IfStopToStartDB(err, false));
    EXPECT_EQ(err, QStringLiteral("DBサービス起動エラーです。"));
    GetServiceState(QStringLiteral("MariaDB"), exists, state);
    EXPECT_EQ(state, platform::ServiceStopped);
    // Both filters must match the same line, so the server's own reason has to stand in the entry
    // for the failed START, and exactly once. On a mismatch the whole log is printed.
    const QStringList logged =
        world.logLines()
            .filter(QStringLiteral("[ERROR]  ＜DBFuncCommon.ExecDBServiceCommand＞START "))
            .filter(QStringLiteral("Can't start server: Bind on TCP/IP port"));
    EXPECT_EQ(logged.size(), 1) << world.logLines().join(u'\n').toStdString();
    platform::setServiceControlForTests(nullptr);
}

// While the script installs a server, root cannot log in on the port without a password, and
// the finished server has the script's accounts only.
TEST(MariaDBServerScript, NoPasswordlessRootOnThePort) {
    TestWorld world;
    // Supplies the my.ini from which the port is read; the script builds its own server in a
    // separate folder on that port.
    world.installServer(qEnvironmentVariable("SMK_TEST_MARIADB_SERVICE_DRIVE_ROOT"));
    const quint16 port = servicePort(world);
    const QString script = qEnvironmentVariable("SMK_MARIADB_SERVER_SCRIPT");
    const QString dir = world.root() + QStringLiteral("/server");
    // Holds characters with a special meaning in shells, SQL or option files, where # and ; can
    // begin a comment. The login near the end proves that the script passes them on unchanged.
    const QString rootPassword = QStringLiteral("Ro#ot;pw\"x");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SMK_TEST_MARIADB_ROOT_PASSWORD"), rootPassword);
    const QStringList where{dir, QString::number(port)};
    // Stopped however the test ends.
    const auto stop = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("bash"),
                          QStringList{script, QStringLiteral("stop")} + where);
    });
    QProcess install;
    install.setProcessEnvironment(env);
    install.setProcessChannelMode(QProcess::ForwardedChannels);
    install.start(QStringLiteral("bash"), QStringList{script, QStringLiteral("start")} + where);
    ASSERT_TRUE(install.waitForStarted());
    bool rootGotIn = false;
    // waitForFinished(20) returns false while the script is still running, so a login without
    // password is tried about every 20 ms. Once one succeeds, the flag stays true and no more are
    // tried.
    while (!install.waitForFinished(20))
        rootGotIn = rootGotIn || logsIn(port, QStringLiteral("root"), QString());
    ASSERT_EQ(install.exitCode(), 0);

    EXPECT_FALSE(rootGotIn);
    // The loop only takes samples, so the finished server is checked once more.
    EXPECT_FALSE(logsIn(port, QStringLiteral("root"), QString()));
    QStringList accounts;
    EXPECT_TRUE(logsIn(port, QStringLiteral("root"), rootPassword, &accounts));
    // The query sorts the accounts, so the whole list can be compared: an extra account, such as
    // an anonymous one or root on another host, would fail here. MariaDB creates mariadb.sys
    // itself.
    EXPECT_EQ(accounts,
              (QStringList{QStringLiteral("mariadb.sys@localhost"),
                           QStringLiteral("revezorUser@127.0.0.1"),
                           QStringLiteral("revezorUser@localhost"),
                           QStringLiteral("root@127.0.0.1"), QStringLiteral("root@localhost")}));
}
#endif
