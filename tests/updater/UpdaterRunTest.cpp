#include "FakeUiServices.h"
#include "SvnTestSupport.h"
#include "TestSupport.h"
#include "common/KOACommon.h"
#include "platform/Process.h"
#include "platform/SystemInfo.h"
#include "updater/KOAUpdateMain.h"
#include "updater/KoaUpdateFunc.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
// After windows.h.
#include <tlhelp32.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// The member file the updater commits, with the Windows it reports: the test world's off Windows,
// the prefix's own (Windows 10) under Wine.
QByteArray memberInfo() {
#ifdef _WIN32
    const platform::OsVersionInfo v = platform::osVersion();
    const QByteArray version = QStringLiteral("%1.%2.%3")
                                   .arg(v.majorVersion)
                                   .arg(v.minorVersion)
                                   .arg(v.buildNumber)
                                   .toLatin1();
#else
    const QByteArray version = "10.0.19045";
#endif
    return "[SMK]\r\nosver=Windows10," + version + "\r\n";
}

// The stand-in launcher as the repository delivers it: it notes each start with its arguments
// (StandInMain.cpp).
QByteArray launcherProgram() {
    return readBytes(QStringLiteral(SMK_TEST_PROGRAMS "/KOASMK.exe"));
}

// An older launcher than the repository's (its bytes differ).
QByteArray olderLauncher() {
    return launcherProgram() + "older";
}

void writeLauncher(const QString& path) {
    writeOwnProgram(path, QStringLiteral("KOASMK"));
}

QString uniqueText() {
    return QUuid::createUuid().toString(QUuid::Id128);
}

QStringList repositoryFiles(const QString& folder, const QString& revision) {
    const QByteArray tree =
        svnlook({QStringLiteral("tree"), QStringLiteral("--full-paths"), QStringLiteral("-r"),
                 revision, qEnvironmentVariable("SMK_TEST_SVN_REPOSITORY"), folder});
    QStringList files;
    for (const QString& line : QString::fromUtf8(tree).split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.endsWith(u'/'))
            files << line;
    }
    return files;
}

#ifdef _WIN32
// The child processes of `pid`, by the parent Windows records for each process.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        // Wine makes the console host of a console program a child of its starter.
        if (entry.th32ParentProcessID == DWORD(pid) &&
            _wcsicmp(entry.szExeFile, L"conhost.exe") != 0)
            children << qint64(entry.th32ProcessID);
    CloseHandle(snapshot);
    return children;
}

// Ended at once, as the task manager ends a process (exit code 1).
bool kill(qint64 pid) {
    const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, DWORD(pid));
    const bool ended =
        process && TerminateProcess(process, 1) && WaitForSingleObject(process, 10000) == 0;
    CloseHandle(process);
    return ended;
}
#else
// The child processes of `pid`.
// Of every thread: the updater starts the client from a thread of its own.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray list = readBytes(tasks + u'/' + task + QStringLiteral("/children"));
        for (const QByteArray& child : list.simplified().split(' '))
            if (const pid_t p = child.toInt())
                children << p;
    }
    return children;
}

bool kill(qint64 pid) {
    return ::kill(pid_t(pid), SIGKILL) == 0;
}
#endif

// A download under way into the working copy `folder`: the client's temporary file has data.
bool downloading(const QString& folder) {
    for (const QFileInfo& file :
         QDir(folder + QStringLiteral("/.svn/tmp")).entryInfoList(QDir::Files | QDir::Hidden))
        if (file.size() > 0)
            return true;
    return false;
}

// Runs `statement` on the shared database server as its root.
bool sql(const QString& statement) {
    return QProcess::execute(linuxProgram(QStringLiteral("/usr/bin/mariadb")),
                             {QStringLiteral("--defaults-extra-file=") +
                                  qEnvironmentVariable("SMK_TEST_MARIADB_DIR") +
                                  QStringLiteral("/root.cnf"),
                              QStringLiteral("-e"), statement}) == 0;
}

// The repository folder `path` exists at the youngest revision.
bool inRepository(const QString& path) {
    bool ok = false;
    svnlook({QStringLiteral("tree"), qEnvironmentVariable("SMK_TEST_SVN_REPOSITORY"), path}, &ok);
    return ok;
}

// One workstation: the claims system migrated, the test database server, the svn client below
// the home folder trusting the test CA, the updater's settings pointing at the test servers.
class Workstation {
public:
    Workstation() {
        world.installServer(qEnvironmentVariable("SMK_TEST_MARIADB_DRIVE_ROOT"));
        const QString system = world.drive() + QStringLiteral("/カナリエ/カナリエ会員総合システム");
        writeBytes(system + QStringLiteral("/SJMAIN.exe"), "");
        writeBytes(system + QStringLiteral("/DBJob/Keep/KoaEndConvjdata"), "");
        // The updater lives in the home folder, as on a workstation: the upload reads the data
        // and the client beside the program.
        installBuiltProgram(QStringLiteral(SMK_UPDATER), home(QStringLiteral("KOAUpdate.exe")));
        installSvnClient(home(QStringLiteral("subversion/svn.exe")));
        configDir = writeTrustingConfig(world.root() + QStringLiteral("/svn-config"));
        KOASetConfigValue(QStringLiteral("svn"), QStringLiteral("configdir"), configDir);
        KOASetConfigValue(QStringLiteral("config"), QStringLiteral("url"), repositoryRoot());
        KOASetConfigValue(QStringLiteral("svn"), QStringLiteral("testurl"), repositoryRoot());
        internet(true);
    }

    QString home(const QString& relative = {}) const {
        return relative.isEmpty() ? world.home() : world.home() + u'/' + relative;
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SMK_HOME"), world.home());
        env.insert(QStringLiteral("SMK_DRIVE_ROOT"), world.root() + QStringLiteral("/drives"));
        env.insert(QStringLiteral("TEMP"), world.temp());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), world.root() + QStringLiteral("/run"));
        env.insert(QStringLiteral("SMK_SERVICE_MANAGER"), QStringLiteral("supervised"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The Linux stand-ins' answers. A Windows updater trusts the test CA through the prefix's
        // certificate store and reports the prefix's Windows 10.
        env.insert(QStringLiteral("SMK_CA_FILE"), qEnvironmentVariable("SMK_TEST_CA_FILE"));
        env.insert(QStringLiteral("SMK_INTERNET_STATE"), QStringLiteral("1"));
        env.insert(QStringLiteral("SMK_OS_VERSION"), QStringLiteral("10.0.19045"));
        env.insert(QStringLiteral("SMK_COMPUTER_NAME"), QStringLiteral("reception.clinic.example"));
        return env;
    }

    // The machine says it is connected (Windows, and the stand-in as set above): a workstation
    // without internet is one whose robots file does not answer, on both systems.
    void internet(bool up) const {
        KOASetConfigValue(QStringLiteral("config"), QStringLiteral("robots"),
                          (up ? qEnvironmentVariable("SMK_TEST_HTTPS_BASE")
                              : QStringLiteral("https://localhost:1")) +
                              QStringLiteral("/robots.txt"));
    }

    std::unique_ptr<QProcess> start(const QStringList& arguments, bool internet = true) const {
        this->internet(internet);
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
#ifndef _WIN32
        // A group of its own, so that a test can kill the run together with its client.
        process->setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
        process->start(home(QStringLiteral("KOAUpdate.exe")), arguments);
        process->waitForStarted();
        return process;
    }

    // The updater's exit code, as the system sees it (a byte).
    int run(const QStringList& arguments, bool internet = true) const {
        auto process = start(arguments, internet);
        process->waitForFinished(300000);
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -999;
    }

    QStringList log() const {
        return world.logLines(QStringLiteral("KOAUpdate"));
    }

    // The log lines after the time stamp and level.
    QStringList logTexts() const {
        QStringList texts;
        for (const QString& line : log())
            texts << line.mid(line.indexOf(u']') + 1).trimmed();
        return texts;
    }

    // The launcher's starts so far, waiting a while for the one the updater made.
    QStringList launcherRuns(int expected) const {
        const QString file = home(QStringLiteral("launcher-runs.txt"));
        waitFor([&] {
            return QString::fromUtf8(readBytes(file)).split(u'\n', Qt::SkipEmptyParts).size() >=
                   expected;
        });
        return QString::fromUtf8(readBytes(file)).split(u'\n', Qt::SkipEmptyParts);
    }

    // svn run directly, as the test's own tool, with the workstations' account.
    int svn(const QStringList& arguments, QByteArray* output = nullptr) const {
        return svnTool(configDir, arguments, output);
    }
    // The same as the administrator who delivers the releases.
    int svnAdmin(const QStringList& arguments) const {
        return svnAdminTool(configDir, arguments);
    }

    // Delivers `content` as `file` of the repository folder `folder`; true when it went in.
    bool commit(const QString& folder, const QString& file, const QByteArray& content,
                bool executable = false) const {
        const QString wc = world.root() + QStringLiteral("/commit-") + uniqueText();
        if (svnAdmin({QStringLiteral("checkout"), repositoryRoot() + folder, wc}) != 0)
            return false;
        writeBytes(wc + u'/' + file, content);
        if (executable && svnAdmin({QStringLiteral("propset"), QStringLiteral("svn:executable"),
                                    QStringLiteral("*"), wc + u'/' + file}) != 0)
            return false;
        return svnAdmin({QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("newer"),
                         wc}) == 0;
    }

    // The working copy holds exactly the files of its revision, unchanged.
    void expectCurrentCopyOf(const QString& folder) const {
        SCOPED_TRACE(folder.toStdString());
        const QString wc = home(folder);
        ASSERT_TRUE(QFileInfo(wc + QStringLiteral("/.svn/wc.db")).isFile());
        QByteArray revision, status;
        ASSERT_EQ(svn({QStringLiteral("info"), QStringLiteral("--show-item"),
                       QStringLiteral("revision"), wc},
                      &revision),
                  0);
        ASSERT_EQ(svn({QStringLiteral("status"), wc}, &status), 0);
        EXPECT_EQ(status, QByteArray());
        const QString rev = QString::fromLatin1(revision.trimmed());
        const QStringList files = repositoryFiles(folder, rev);
        ASSERT_FALSE(files.isEmpty());
        for (const QString& file : files)
            EXPECT_EQ(readBytes(home(file)), repositoryFile(file, rev)) << file.toStdString();
    }

    // The running updater's svn client (the one working on `folder` when given), whose command
    // line and environment hold no password. On Windows, where another process's command line is
    // not at hand, the one client left running.
    qint64 client(const QProcess& updater, const QString& folder = {}) const {
#ifdef _WIN32
        Q_UNUSED(folder)
        QList<qint64> children;
        waitFor([&] {
            children = childrenOf(updater.processId());
            return children.size() == 1;
        });
        return children.size() == 1 ? children[0] : 0;
#else
        QList<qint64> children = childrenOf(updater.processId());
        if (!folder.isEmpty())
            children.removeIf([&](qint64 child) {
                return !readBytes(QStringLiteral("/proc/%1/cmdline").arg(child))
                            .contains(folder.toUtf8());
            });
        if (children.size() != 1)
            return 0;
        for (const char* part : {"cmdline", "environ"}) {
            const QByteArray text =
                readBytes(QStringLiteral("/proc/%1/%2").arg(children[0]).arg(QLatin1String(part)));
            EXPECT_FALSE(text.isEmpty()) << part;
            EXPECT_FALSE(text.contains("qt318m")) << part;
        }
        return children[0];
#endif
    }

    // The whole run ended at once, its client with it. Windows has no process groups: the
    // client, left running by its ended updater, is ended too, as a shutdown would.
    void killRun(const QProcess& updater, qint64 client) const {
#ifdef _WIN32
        EXPECT_TRUE(kill(updater.processId()));
        EXPECT_TRUE(kill(client));
#else
        Q_UNUSED(client)
        EXPECT_EQ(::kill(-pid_t(updater.processId()), SIGKILL), 0);
#endif
    }

    // The main practitioner, a member of the cooperative listed in the delivered member list: the
    // next ordinary run uploads "SetKoa/13_<clinic>_01234". Returns that repository folder.
    QString listedMember() const {
        const QString sjcd = QString::number(QRandomGenerator::global()->bounded(1000000, 9999999));
        EXPECT_TRUE(sql(QStringLiteral("DELETE FROM jdata.user1; DELETE FROM jdata.h_user; "
                                       "INSERT INTO jdata.user1 (US_REC_NO, US_NAME, US_KACD, "
                                       "US_SJCODE) VALUES (1, '会員', '131234', '%1')")
                            .arg(sjcd)));
        EXPECT_TRUE(commit(QStringLiteral("data"), QStringLiteral("listKoa.csv"),
                           "13," + sjcd.toLatin1() + ",01234\r\n"));
        return QStringLiteral("setInfo/SetKoa/13_%1_01234").arg(sjcd);
    }

    // The launcher in the home folder is either the one it had or the repository's, never a
    // part of one, and no copy is left in between.
    void expectWholeLauncher(const QByteArray& before) const {
        const QByteArray now = readBytes(home(QStringLiteral("KOASMK.exe")));
        EXPECT_TRUE(now == before || now == repositoryFile(QStringLiteral("bin/KOASMK.exe")))
            << now.constData();
        EXPECT_EQ(QDir(home()).entryList({QStringLiteral("*.smkcopy-*")}, QDir::AllEntries),
                  QStringList());
    }

    TestWorld world{QStringLiteral("KOAUpdate")};
    QString configDir;
};

class UpdaterRunTest : public ::testing::Test {
protected:
    // The repository's launcher is a stand-in that records how it was started.
    static void SetUpTestSuite() {
        Workstation w;
        const QByteArray launcher = launcherProgram();
        if (repositoryFile(QStringLiteral("bin/KOASMK.exe")) != launcher) {
            ASSERT_TRUE(
                w.commit(QStringLiteral("bin"), QStringLiteral("KOASMK.exe"), launcher, true));
        }
    }

    void TearDown() override {
        // The password reaches the client on its standard input only.
        EXPECT_FALSE(readAnsiFile(w.home(QStringLiteral("log/KOAUpdate.log")))
                         .contains(QStringLiteral("qt318m")));
    }

    Workstation w;
};

} // namespace

TEST_F(UpdaterRunTest, LeftCaptureFoldersGoWithTheRunsFilesOnlyAndNeverThroughALink) {
    QProcess ended;
    ended.start(linuxProgram(QStringLiteral("/bin/true")), QStringList());
    ASSERT_TRUE(ended.waitForFinished());
    const QString left = QStringLiteral("KOAUpdate-svn-%1-").arg(ended.processId());
    const QDir temp(w.world.temp());
    // A link planted under a left folder's name, to a folder with files of the run's names.
    const QString elsewhere = w.world.root() + QStringLiteral("/elsewhere");
    writeBytes(elsewhere + QStringLiteral("/stdOut.txt"), "keep");
    ASSERT_TRUE(makeLink(elsewhere, temp.filePath(left + QStringLiteral("link01"))));
    // A left folder that holds something besides the run's files, and one with those alone.
    writeBytes(temp.filePath(left + QStringLiteral("more01/stdErr.txt")), "run");
    writeBytes(temp.filePath(left + QStringLiteral("more01/other.txt")), "not the run's");
    writeBytes(temp.filePath(left + QStringLiteral("runs01/stdOut.txt")), "run");

    ASSERT_EQ(w.run({QStringLiteral("/f"), QStringLiteral("/n")}), 0);
    EXPECT_EQ(temp.entryList({QStringLiteral("KOAUpdate-svn-*")}, QDir::Dirs | QDir::System),
              (QStringList{left + QStringLiteral("link01"), left + QStringLiteral("more01")}));
    EXPECT_EQ(readBytes(elsewhere + QStringLiteral("/stdOut.txt")), QByteArray("keep"));
    EXPECT_EQ(QDir(temp.filePath(left + QStringLiteral("more01"))).entryList(QDir::Files),
              QStringList{QStringLiteral("other.txt")});
}

TEST_F(UpdaterRunTest, FirstRunChecksOutThenALaterRunRevertsAndBringsTheNewRevision) {
    ASSERT_EQ(w.run({}), 0);
    // The clients' output folders are gone with the run.
    EXPECT_EQ(QDir(w.world.temp()).entryList({QStringLiteral("KOAUpdate-svn-*")}, QDir::Dirs),
              QStringList());
    w.expectCurrentCopyOf(QStringLiteral("bin"));
    w.expectCurrentCopyOf(QStringLiteral("data"));
    EXPECT_FALSE(QFileInfo::exists(w.home(QStringLiteral("VQR_JH_M"))));
    EXPECT_EQ(readBytes(w.home(QStringLiteral("KOASMK.exe"))),
              readBytes(w.home(QStringLiteral("bin/KOASMK.exe"))));
    EXPECT_EQ(readBytes(w.home(QStringLiteral("libmysql.dll"))),
              repositoryFile(QStringLiteral("bin/libmysql.dll")));
    EXPECT_EQ(w.launcherRuns(1), QStringList{QStringLiteral("0")});
    const QString home = w.home();
    const QString program = w.home(QStringLiteral("KOAUpdate.exe"));
    const QString start = QStringLiteral("KOAUpdate開始 ") + program;
    // The run's own lines; the member-data upload's facts ("【…】") are its tests' business.
    auto runLines = [&](qsizetype from) {
        QStringList lines = w.logTexts().mid(from);
        lines.removeIf([](const QString& line) { return line.startsWith(u'【'); });
        return lines;
    };
    EXPECT_EQ(runLines(2),
              QStringList({start, QStringLiteral("0 co ") + home + QStringLiteral("/bin"),
                           QStringLiteral("0 co ") + home + QStringLiteral("/data"),
                           QStringLiteral("KOAUpdate終了 0")}));

    // Local damage, and a newer revision in the repository.
    writeBytes(w.home(QStringLiteral("data/JHVer.ini")), "changed here\r\n");
    QFile::remove(w.home(QStringLiteral("data/read me.txt")));
    writeBytes(w.home(QStringLiteral("data/stray.txt")), "not ours\n");
    const QByteArray newer = "newer " + uniqueText().toLatin1() + "\n";
    ASSERT_TRUE(w.commit(QStringLiteral("bin"), QStringLiteral("libmysql.dll"), newer));

    const int before = static_cast<int>(w.log().size());
    ASSERT_EQ(w.run({}), 0);
    w.expectCurrentCopyOf(QStringLiteral("bin"));
    EXPECT_EQ(readBytes(w.home(QStringLiteral("bin/libmysql.dll"))), newer);
    EXPECT_EQ(readBytes(w.home(QStringLiteral("libmysql.dll"))), newer);
    EXPECT_EQ(readBytes(w.home(QStringLiteral("data/JHVer.ini"))),
              repositoryFile(QStringLiteral("data/JHVer.ini")));
    EXPECT_EQ(readBytes(w.home(QStringLiteral("data/read me.txt"))),
              repositoryFile(QStringLiteral("data/read me.txt")));
    // Items that are not the repository's stay where they are.
    EXPECT_EQ(readBytes(w.home(QStringLiteral("data/stray.txt"))), "not ours\n");
    EXPECT_EQ(w.launcherRuns(2), QStringList({QStringLiteral("0"), QStringLiteral("0")}));
    const QString svn = home + QStringLiteral("/subversion/svn.exe");
    QStringList expected{start};
    for (const char* folder : {"/bin", "/data"}) {
        const QString f = home + QString::fromLatin1(folder);
        expected << QStringLiteral("0 ") + svn + QStringLiteral(" cleanup ") + f
                 << QStringLiteral("0 ") + svn + QStringLiteral(" revert ") + f +
                        QStringLiteral(" \\*.*")
                 << QStringLiteral("0 ") + svn + QStringLiteral(" update ") + f;
    }
    expected << QStringLiteral("KOAUpdate終了 0");
    EXPECT_EQ(runLines(before + 2), expected);
}

TEST_F(UpdaterRunTest, SwitchesInAnyOrderChooseTheFoldersAndTheRestart) {
    const struct {
        QStringList arguments;
        bool forced;
        bool restart;
    } cases[] = {
        {{QStringLiteral("/f"), QStringLiteral("/n")}, true, false},
        {{QStringLiteral("/n"), QStringLiteral("/f")}, true, false},
        {{QStringLiteral("/F"), QStringLiteral("/N"), QStringLiteral("other")}, false, true},
        {{QStringLiteral("/f")}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        Workstation ws;
        ASSERT_EQ(ws.run(c.arguments), 0);
        ws.expectCurrentCopyOf(QStringLiteral("bin"));
        ws.expectCurrentCopyOf(QStringLiteral("data"));
        if (c.forced)
            ws.expectCurrentCopyOf(QStringLiteral("VQR_JH_M"));
        else
            EXPECT_FALSE(QFileInfo::exists(ws.home(QStringLiteral("VQR_JH_M"))));
        if (c.restart) {
            EXPECT_EQ(ws.launcherRuns(1), QStringList{QStringLiteral("0")});
        } else {
            EXPECT_FALSE(QFileInfo::exists(ws.home(QStringLiteral("KOASMK.exe"))));
            EXPECT_FALSE(QFileInfo::exists(ws.home(QStringLiteral("libmysql.dll"))));
        }
        EXPECT_EQ(ws.logTexts().last(), QStringLiteral("KOAUpdate終了 0"));
    }
}

TEST_F(UpdaterRunTest, WithoutInternetNothingIsTouchedAndTheLauncherComesBackWith100) {
    writeLauncher(w.home(QStringLiteral("KOASMK.exe")));
    EXPECT_EQ(w.run({QStringLiteral("/f"), QStringLiteral("/n")}, false), 100);
    EXPECT_EQ(w.launcherRuns(1), QStringList{QStringLiteral("100")});
    for (const char* folder : {"bin", "data", "VQR_JH_M"})
        EXPECT_FALSE(QFileInfo::exists(w.home(QString::fromLatin1(folder)))) << folder;
    EXPECT_EQ(w.logTexts().last(), QStringLiteral("KOAUpdate終了 100"));
}

// The Linux-only tests: they kill process groups, link folders, hold files with flock, or compare
// what a stand-in client was given as Windows paths.
TEST_F(UpdaterRunTest, TheLauncherStartsInItsOwnFolderWhenTheHomePathHasBlanks) {
    // A home whose path's first word (up to the blank) names another folder.
    const QString home = w.world.root() + QStringLiteral("/clinic home, 2");
    QDir().mkpath(w.world.root() + QStringLiteral("/clinic"));
    w.internet(false);
    const QString runs = w.world.root() + QStringLiteral("/launcher-runs.txt");
#ifdef _WIN32
    // Moved there: a Windows program runs from its home itself.
    ASSERT_TRUE(QDir().rename(w.home(), home));
    const QString ranIn = home;
#else
    // The same home by a link, so that the world's own files stay where they are.
    ASSERT_TRUE(QFile::link(w.home(), home));
    const QString ranIn = QDir(w.home()).canonicalPath();
#endif
    // The launcher notes where it ran.
    writeStandIn(home + QStringLiteral("/KOASMK.exe"),
                 QStringLiteral("note\n") + runs + QStringLiteral("\n0"));
    const QString expected = QStringLiteral("KOASMK.exe 100 @") + ranIn;
    QProcess run;
    QProcessEnvironment env = w.environment();
    env.insert(QStringLiteral("SMK_HOME"), home);
    run.setProcessEnvironment(env);
    run.start(home + QStringLiteral("/KOAUpdate.exe"), QStringList());
    ASSERT_TRUE(run.waitForFinished(300000));
    EXPECT_EQ(run.exitCode(), 100);
    waitFor([&] { return !readBytes(runs).isEmpty(); });
    EXPECT_EQ(QString::fromUtf8(readBytes(runs)).split(u'\n', Qt::SkipEmptyParts),
              QStringList{expected});
}

TEST_F(UpdaterRunTest, RefusedOrUnreachableRepositoryGivesTheClientsCodeAndItsReason) {
    const QString down = QStringLiteral("https://localhost:%1/repos/smk/").arg(closedPort());
#ifdef _WIN32
    const int kNoClientCode = -1;
#else
    const int kNoClientCode = 255;
#endif
    const struct {
        const char* cause;
        QString url;
        QString password;
        bool client;
        int code;           // the exit code as the system sees it
        QString argument;   // the launcher's
        const char* reason; // in the log line that names the cause
    } cases[] = {
        {"wrong password", repositoryRoot(), QStringLiteral("wrong"), true, 1, QStringLiteral("1"),
         "svn: E215004"},
        {"server down", down, QStringLiteral("qt318m"), true, 1, QStringLiteral("1"),
         "svn: E170013"},
        {"unknown CA", qEnvironmentVariable("SMK_TEST_SVN_BAD_ROOT"), QStringLiteral("qt318m"),
         true, 1, QStringLiteral("1"), "svn: E230001"},
        // -1 as Windows keeps it; Linux keeps its low byte.
        {"no client", repositoryRoot(), QStringLiteral("qt318m"), false, kNoClientCode,
         QStringLiteral("-1"), "プロセスの起動に失敗しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        Workstation ws;
        writeLauncher(ws.home(QStringLiteral("KOASMK.exe")));
        KOASetConfigValue(QStringLiteral("config"), QStringLiteral("url"), c.url);
        KOASetConfigValue(QStringLiteral("svn"), QStringLiteral("password"), c.password);
        if (!c.client)
            QFile::remove(ws.home(QStringLiteral("subversion/svn.exe")));

        EXPECT_EQ(ws.run({}), c.code);
        EXPECT_EQ(ws.launcherRuns(1), QStringList{c.argument});
        for (const char* folder : {"bin/.svn", "data/.svn"})
            EXPECT_FALSE(QFileInfo::exists(ws.home(QString::fromLatin1(folder)))) << folder;
        const QStringList texts = ws.logTexts();
        const QString data = ws.home(QStringLiteral("data"));
        const int at = static_cast<int>(texts.indexOf(c.argument + QStringLiteral(" co ") + data));
        ASSERT_GE(at, 0) << texts.join(u'\n').toStdString();
        // The next line names the cause.
        ASSERT_LT(at + 1, texts.size());
        EXPECT_TRUE(texts[at + 1].startsWith(c.argument + u' '));
        EXPECT_TRUE(texts[at + 1].contains(QString::fromUtf8(c.reason)))
            << texts[at + 1].toStdString();
        EXPECT_EQ(texts.last(), QStringLiteral("KOAUpdate終了 ") + c.argument);
    }
}

TEST_F(UpdaterRunTest, WorkingCopyLeftLockedByAKilledClientIsCleanedUpAndUpdated) {
    ASSERT_EQ(w.run({QStringLiteral("/n")}), 0);
    ASSERT_TRUE(leaveWorkingCopyLocked(w.home(QStringLiteral("bin"))));
    ASSERT_NE(w.svn({QStringLiteral("update"), w.home(QStringLiteral("bin"))}), 0);
    writeBytes(w.home(QStringLiteral("bin/libmysql.dll")), "half written");

    EXPECT_EQ(w.run({QStringLiteral("/n")}), 0);
    w.expectCurrentCopyOf(QStringLiteral("bin"));
    EXPECT_EQ(w.logTexts().last(), QStringLiteral("KOAUpdate終了 0"));
}

TEST_F(UpdaterRunTest, FolderLeftWithoutItsWorkingCopyByAKilledCheckoutIsCheckedOutAgain) {
    // A checkout killed before it wrote its administrative area leaves a plain folder.
    writeBytes(w.home(QStringLiteral("data/JHVer.ini")), "half written");
    writeBytes(w.home(QStringLiteral("data/stray.txt")), "not ours\n");
    EXPECT_EQ(w.run({QStringLiteral("/n")}), 0);
    // Items that are not the repository's stay where they are.
    EXPECT_EQ(readBytes(w.home(QStringLiteral("data/stray.txt"))), "not ours\n");
    QFile::remove(w.home(QStringLiteral("data/stray.txt")));
    w.expectCurrentCopyOf(QStringLiteral("data"));
}

TEST_F(UpdaterRunTest, RunKilledWhileTheClientDownloadsIsCompletedByTheNextRun) {
    const QString slow = qEnvironmentVariable("SMK_TEST_SVN_SLOW_ROOT");
    const QString big = repositoryRoot() + QStringLiteral("VQR_JH_M/big.bin");
    const QString bigFile = w.world.root() + QStringLiteral("/big.bin");
    // A new megabyte the slow line takes seconds to deliver.
    auto putBigFile = [&] {
        QFile file(bigFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 1024; ++i) {
            QByteArray block(1024, Qt::Uninitialized);
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()),
                                                  block.size() / 4);
            file.write(block);
        }
        file.close();
        w.svnAdmin({QStringLiteral("rm"), QStringLiteral("-m"), QStringLiteral("x"), big});
        ASSERT_EQ(w.svnAdmin({QStringLiteral("import"), QStringLiteral("-m"), QStringLiteral("x"),
                              bigFile, big}),
                  0);
    };
    // What is killed: the whole run; only the client, and the run goes on; only the updater, and
    // its client goes on alone, as when a user ends the updater in the task manager.
    enum class Killed { Run, Client, Updater };
    const struct {
        const char* point;
        bool checkedOut; // the working copies exist before: the client updates
        Killed killed;
    } cases[] = {
        {"mid-checkout, the run killed", false, Killed::Run},
        {"mid-update, the client killed", true, Killed::Client},
        {"mid-checkout, the updater killed", false, Killed::Updater},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        Workstation ws;
        KOASetConfigValue(QStringLiteral("config"), QStringLiteral("url"), slow);
        const QByteArray oldLauncher = olderLauncher();
        writeBytes(ws.home(QStringLiteral("KOASMK.exe")), oldLauncher);
        QFile::setPermissions(ws.home(QStringLiteral("KOASMK.exe")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (c.checkedOut) {
            w.svnAdmin({QStringLiteral("rm"), QStringLiteral("-m"), QStringLiteral("x"), big});
            ASSERT_EQ(ws.run({QStringLiteral("/f"), QStringLiteral("/n")}), 0);
        }
        putBigFile();

        auto run = ws.start({QStringLiteral("/f")});
        const QString folder = ws.home(QStringLiteral("VQR_JH_M"));
        ASSERT_TRUE(waitFor([&] { return downloading(folder); }, 120000));
        ASSERT_EQ(run->state(), QProcess::Running);
        const qint64 client = ws.client(*run, folder);
        ASSERT_NE(client, 0);
        QStringList launcher;
        if (c.killed == Killed::Client) {
            ASSERT_TRUE(kill(client));
            ASSERT_TRUE(run->waitForFinished(120000));
            // The run goes on, ends with the killed command's code and hands it to the launcher.
#ifdef _WIN32
            const QString code = QStringLiteral("1");
#else
            const QString code = QStringLiteral("137");
#endif
            EXPECT_EQ(run->exitCode(), code.toInt());
            EXPECT_TRUE(ws.logTexts().contains(code + u' ' +
                                               ws.home(QStringLiteral("subversion/svn.exe")) +
                                               QStringLiteral(" update ") + folder))
                << qPrintable(ws.logTexts().join(u'\n'));
            launcher << code;
            EXPECT_EQ(ws.launcherRuns(1), launcher);
        } else if (c.killed == Killed::Updater) {
            ASSERT_TRUE(kill(run->processId()));
            ASSERT_TRUE(run->waitForFinished(120000));
            // The client finishes its checkout alone; the next run starts after it.
            EXPECT_TRUE(waitFor([&] { return !platform::isProcessRunning(client); }, 120000));
            EXPECT_FALSE(ws.logTexts().last().startsWith(QStringLiteral("KOAUpdate終了")));
        } else {
            ws.killRun(*run, client);
            ASSERT_TRUE(run->waitForFinished(120000));
            EXPECT_FALSE(ws.logTexts().last().startsWith(QStringLiteral("KOAUpdate終了")));
        }
        ws.expectWholeLauncher(oldLauncher);
        // A killed run leaves its capture folders; the next run removes them, but not those of a
        // process that still runs (here: this test).
        const QDir temp(ws.world.temp());
        const QStringList captures{QStringLiteral("KOAUpdate-svn-*")};
        const QString live =
            QStringLiteral("KOAUpdate-svn-%1-abc123").arg(QCoreApplication::applicationPid());
        ASSERT_TRUE(temp.mkdir(live));
        if (c.killed != Killed::Client) {
            EXPECT_GT(temp.entryList(captures, QDir::Dirs).size(), 1);
        }

        EXPECT_EQ(ws.run({QStringLiteral("/f")}), 0);
        EXPECT_EQ(temp.entryList(captures, QDir::Dirs), QStringList{live});
        for (const char* name : {"bin", "data", "VQR_JH_M"})
            ws.expectCurrentCopyOf(QString::fromLatin1(name));
        EXPECT_EQ(readBytes(folder + QStringLiteral("/big.bin")), readBytes(bigFile));
        EXPECT_EQ(readBytes(ws.home(QStringLiteral("KOASMK.exe"))),
                  repositoryFile(QStringLiteral("bin/KOASMK.exe")));
        ws.expectWholeLauncher(oldLauncher);
        launcher << QStringLiteral("0");
        EXPECT_EQ(ws.launcherRuns(launcher.size()), launcher);
    }
    // Later runs of the other tests need not fetch it.
    EXPECT_EQ(w.svnAdmin({QStringLiteral("rm"), QStringLiteral("-m"), QStringLiteral("x"), big}),
              0);
}

TEST_F(UpdaterRunTest, RunKilledMidCommitOfTheUploadIsRecoveredByTheNextRun) {
    const QString held = qEnvironmentVariable("SMK_TEST_SVN_HELD_MARKER");
    const QString reject = qEnvironmentVariable("SMK_TEST_SVN_REJECT_FLAG");
    const struct {
        const char* outcome;
        bool accepted;    // what the server makes of the commit whose updater is gone
        bool updaterOnly; // the client goes on alone and ends once the server has answered
    } cases[] = {{"commit accepted", true, false},
                 {"commit rejected", false, false},
                 {"commit accepted, only the updater killed", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        Workstation ws;
        const QString member = ws.listedMember();
        const QString file = member + u'/' + member.section(u'/', -1) + QStringLiteral(".ini");
        writeBytes(qEnvironmentVariable("SMK_TEST_SVN_HOLD_FLAG"), "");

        auto run = ws.start({});
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(held); }, 120000));
        ASSERT_EQ(run->state(), QProcess::Running);
        const qint64 client = ws.client(*run);
        ASSERT_NE(client, 0);
        if (c.updaterOnly) {
            ASSERT_TRUE(kill(run->processId()));
        } else {
            ws.killRun(*run, client);
        }
        ASSERT_TRUE(run->waitForFinished(120000));
        if (!c.accepted)
            writeBytes(reject, "");
        QFile::remove(held);
        if (c.accepted)
            ASSERT_TRUE(waitFor([&] { return !repositoryFile(file).isNull(); }, 120000));
        else
            ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(reject); }, 120000));
        if (c.updaterOnly) {
            ASSERT_TRUE(waitFor([&] { return !platform::isProcessRunning(client); }, 120000));
        }
        EXPECT_FALSE(QFileInfo::exists(ws.home(QStringLiteral("launcher-runs.txt"))));
        EXPECT_FALSE(QFileInfo::exists(ws.home(QStringLiteral("KOASMK.exe"))));
        const int before = youngestRevision();

        EXPECT_EQ(ws.run({}), 0);
        EXPECT_EQ(repositoryFile(file), memberInfo());
        EXPECT_EQ(youngestRevision(), before + (c.accepted ? 0 : 1));
        QByteArray status;
        EXPECT_EQ(ws.svn({QStringLiteral("status"), ws.home(QStringLiteral("setInfo"))}, &status),
                  0);
        EXPECT_EQ(status, QByteArray());
        EXPECT_EQ(readBytes(ws.home(QStringLiteral("KOASMK.exe"))),
                  repositoryFile(QStringLiteral("bin/KOASMK.exe")));
        EXPECT_EQ(ws.launcherRuns(1), QStringList{QStringLiteral("0")});
    }
    EXPECT_TRUE(sql(QStringLiteral("DELETE FROM jdata.user1")));
}

TEST_F(UpdaterRunTest, RefusedUploadGives101ToTheLauncherAndTheNextRunUploads) {
    const QString member = w.listedMember();
    const QString file = member + u'/' + member.section(u'/', -1) + QStringLiteral(".ini");
    // The commit of the new member and its one retry.
    writeBytes(qEnvironmentVariable("SMK_TEST_SVN_REJECT_FLAG"), "2");

    EXPECT_EQ(w.run({}), 101) << w.logTexts().join(u'\n').toStdString();
    EXPECT_EQ(w.launcherRuns(1), QStringList{QStringLiteral("101")});
    EXPECT_EQ(readBytes(w.home(QStringLiteral("KOASMK.exe"))),
              repositoryFile(QStringLiteral("bin/KOASMK.exe")));
    EXPECT_FALSE(inRepository(member));
    const QStringList texts = w.logTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Addに失敗したため、リトライします。")))
        << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("データ設定に失敗しました。")));
    EXPECT_EQ(texts.last(), QStringLiteral("KOAUpdate終了 101"));

    EXPECT_EQ(w.run({}), 0);
    EXPECT_EQ(repositoryFile(file), memberInfo());
    EXPECT_EQ(w.launcherRuns(2), QStringList({QStringLiteral("101"), QStringLiteral("0")}));
    EXPECT_TRUE(sql(QStringLiteral("DELETE FROM jdata.user1")));
}

TEST_F(UpdaterRunTest, FolderPathTakenByAFileGetsTheThreeCommandsNotACheckout) {
    writeBytes(w.home(QStringLiteral("bin")), "a file\n");
    const int code = w.run({QStringLiteral("/n")});
    EXPECT_EQ(readBytes(w.home(QStringLiteral("bin"))), "a file\n");
    w.expectCurrentCopyOf(QStringLiteral("data"));

    const QString bin = w.home(QStringLiteral("bin"));
    const QString svn = w.home(QStringLiteral("subversion/svn.exe"));
    int lastFailure = 0;
    int commands = 0;
    // "<code> <svn> cleanup <bin>", then revert (with its suffix) and update.
    for (const QString& text : w.logTexts()) {
        EXPECT_FALSE(text.endsWith(QStringLiteral(" co ") + bin)) << text.toStdString();
        const QString command = text.section(u' ', 1);
        if (command == svn + QStringLiteral(" cleanup ") + bin ||
            command == svn + QStringLiteral(" revert ") + bin + QStringLiteral(" \\*.*") ||
            command == svn + QStringLiteral(" update ") + bin) {
            ++commands;
            if (const int c = text.section(u' ', 0, 0).toInt())
                lastFailure = c;
        }
    }
    EXPECT_EQ(commands, 3);
    EXPECT_NE(lastFailure, 0);
    EXPECT_EQ(code, lastFailure);
}

TEST_F(UpdaterRunTest, LastFailingCommandGivesTheResultAndEveryCommandStillRuns) {
    const struct {
        QStringList failures; // "<subcommand>:<folder>=<code>"
        int code;
    } cases[] = {
        {{QStringLiteral("cleanup:bin=3")}, 3},
        {{QStringLiteral("cleanup:bin=3"), QStringLiteral("update:data=5")}, 5},
        {{QStringLiteral("update:bin=5"), QStringLiteral("revert:data=1")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures.join(u' ').toStdString());
        Workstation ws;
        QDir().mkpath(ws.home(QStringLiteral("bin/.svn")));
        QDir().mkpath(ws.home(QStringLiteral("data/.svn")));
        writeLauncher(ws.home(QStringLiteral("KOASMK.exe")));
        // A client that records its arguments and its standard input, and fails as told.
        const QString svn = ws.home(QStringLiteral("subversion/svn.exe"));
        QFile::remove(svn);
        writeStandIn(
            svn, (QStringList{QStringLiteral("calls"), ws.home(QStringLiteral("svn"))} + c.failures)
                     .join(u'\n'));
        EXPECT_EQ(ws.run({}), c.code);
        EXPECT_EQ(ws.launcherRuns(1), QStringList{QString::number(c.code)});
        const QString options = QStringLiteral(" --username koamurakai --password-from-stdin "
                                               "--no-auth-cache --non-interactive --config-dir ") +
                                ws.configDir + QStringLiteral(" -q ");
        // The folders' commands run side by side; each folder's keep their order.
        const QStringList calls =
            QString::fromUtf8(readBytes(ws.home(QStringLiteral("svn-calls.txt"))))
                .split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(calls.size(), 6);
        for (const char* folder : {"bin", "data"}) {
            const QString f = ws.home(QString::fromLatin1(folder));
            EXPECT_EQ(calls.filter(QRegularExpression(QRegularExpression::escape(u' ' + f) + u'$')),
                      QStringList({QStringLiteral("cleanup") + options + f,
                                   QStringLiteral("revert --depth immediates") + options + f,
                                   QStringLiteral("update") + options + f}))
                << folder;
        }
        EXPECT_EQ(readBytes(ws.home(QStringLiteral("svn-input.txt"))),
                  QByteArray("qt318m\n").repeated(6));
        EXPECT_EQ(ws.logTexts().last(), QStringLiteral("KOAUpdate終了 %1").arg(c.code));
    }
}

#ifndef _WIN32
TEST_F(UpdaterRunTest, RunKilledWhileCopyingTheLauncherLeavesTheOldOneWholeAndNoPartOfTheNew) {
    const QByteArray oldLauncher = olderLauncher();
    writeBytes(w.home(QStringLiteral("KOASMK.exe")), oldLauncher);
    QFile::setPermissions(w.home(QStringLiteral("KOASMK.exe")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Up-to-date copies, and a client with nothing to do.
    QDir().mkpath(w.home(QStringLiteral("bin/.svn")));
    QDir().mkpath(w.home(QStringLiteral("data/.svn")));
    const QString svn = w.home(QStringLiteral("subversion/svn.exe"));
    QFile::remove(svn);
    writeStandIn(svn, QStringLiteral("exit\n0"));
    // The new launcher arrives through a pipe, as slowly as the test feeds it.
    const QString source = w.home(QStringLiteral("bin/KOASMK.exe"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {source}), 0);
    const QByteArray newLauncher = launcherProgram() + "newer";

    auto run = w.start({QStringLiteral("/f")});
    QFile pipe(source);
    ASSERT_TRUE(pipe.open(QIODevice::WriteOnly));
    pipe.write(newLauncher.left(10));
    pipe.flush();
    auto copying = [&] {
        for (const QFileInfo& file :
             QDir(w.home()).entryInfoList({QStringLiteral("KOASMK.exe.*")}, QDir::Files))
            if (file.size() > 0)
                return true;
        return false;
    };
    ASSERT_TRUE(waitFor(copying));
    ASSERT_EQ(::kill(-pid_t(run->processId()), SIGKILL), 0);
    ASSERT_TRUE(run->waitForFinished(120000));
    pipe.close();
    EXPECT_EQ(readBytes(w.home(QStringLiteral("KOASMK.exe"))), oldLauncher);

    QFile::remove(source);
    writeBytes(source, newLauncher);
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(w.run({QStringLiteral("/f")}), 0);
    EXPECT_EQ(readBytes(w.home(QStringLiteral("KOASMK.exe"))), newLauncher);
    EXPECT_EQ(w.launcherRuns(1), QStringList{QStringLiteral("0")});
    EXPECT_EQ(QDir(w.home()).entryList({QStringLiteral("*.smkcopy-*")}, QDir::AllEntries),
              QStringList());
}

#endif

TEST_F(UpdaterRunTest, LauncherFileInUseStaysWholeAndTheLauncherStartsAllTheSame) {
    const QByteArray running = launcherProgram() + "the running launcher";
    writeBytes(w.home(QStringLiteral("KOASMK.exe")), running);
#ifdef _WIN32
    // The launcher still running: Windows refuses to replace a running program's file.
    QProcess holder;
    QProcessEnvironment env = w.environment();
    env.insert(QStringLiteral("SMK_STAND_IN_RUN_MS"), QStringLiteral("120000"));
    holder.setProcessEnvironment(env);
    holder.start(w.home(QStringLiteral("KOASMK.exe")), {});
    ASSERT_TRUE(holder.waitForStarted(20000));
#else
    QFile::setPermissions(w.home(QStringLiteral("KOASMK.exe")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Held open for reading only: a file open for writing could not be started at all.
    QProcess holder;
    holder.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec 9<\"$0\" && flock -x 9 && echo locked && exec sleep 60"),
                  w.home(QStringLiteral("KOASMK.exe"))});
    ASSERT_TRUE(holder.waitForReadyRead(20000));
#endif

    EXPECT_EQ(w.run({}), 0);
    EXPECT_EQ(w.launcherRuns(1), QStringList{QStringLiteral("0")});
    EXPECT_EQ(readBytes(w.home(QStringLiteral("KOASMK.exe"))), running);
    EXPECT_EQ(readBytes(w.home(QStringLiteral("libmysql.dll"))),
              repositoryFile(QStringLiteral("bin/libmysql.dll")));
    EXPECT_EQ(QDir(w.home()).entryList({QStringLiteral("*.smkcopy-*")}, QDir::AllEntries),
              QStringList());
    holder.kill();
    holder.waitForFinished();
}

TEST_F(UpdaterRunTest, SecondUpdaterEndsAtOnceWithoutTouchingTheWorkingCopies) {
    ASSERT_EQ(w.run({QStringLiteral("/n")}), 0);
    writeBytes(w.home(QStringLiteral("data/JHVer.ini")), "changed here\r\n");
    // A client that waits for the test before it does its work. Each folder starts one of its
    // own, so the first updater holds two of them.
    const QString svn = w.home(QStringLiteral("subversion/svn.exe"));
    QFile::remove(svn);
    ASSERT_TRUE(QDir(w.home()).mkdir(QStringLiteral("started")));
    writeStandIn(svn,
                 QStringList{QStringLiteral("gated"), svnClient(),
                             w.home(QStringLiteral("started")), w.home(QStringLiteral("release"))}
                     .join(u'\n'));
    const auto clientsStarted = [&] {
        return QDir(w.home(QStringLiteral("started"))).entryList(QDir::Files).size();
    };
    auto first = w.start({QStringLiteral("/n")});
    ASSERT_TRUE(waitFor([&] { return clientsStarted() == 2; }));
    const QStringList lines = w.log();

    EXPECT_EQ(w.run({QStringLiteral("/n")}), 0);
    EXPECT_EQ(w.log(), lines);
    EXPECT_EQ(clientsStarted(), 2);
    EXPECT_EQ(readBytes(w.home(QStringLiteral("data/JHVer.ini"))), "changed here\r\n");
    EXPECT_EQ(first->state(), QProcess::Running);

    writeBytes(w.home(QStringLiteral("release")), "");
    ASSERT_TRUE(first->waitForFinished(120000));
    EXPECT_EQ(first->exitCode(), 0);
    w.expectCurrentCopyOf(QStringLiteral("data"));
}

TEST(UpdaterWindow, FixedTextMarqueeBarNoCloseAndTheAboutBoxOnAClick) {
    TestWorld world(QStringLiteral("KOAUpdate"));
    ScopedFakeUi ui;
    KOALogInit(llInfo);
    TKOAUpdateForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("SMKアップデート確認"));
    EXPECT_EQ(form.size(), QSize(427, 87));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.KOAStatusLabel->text(), QStringLiteral("更新プログラムを確認しています・・・"));
    EXPECT_EQ(form.KOAProgressBar->minimum(), 0);
    EXPECT_EQ(form.KOAProgressBar->maximum(), 0);
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());

    const QPointF inside(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, inside, inside, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, inside, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(form.KOAStatusLabel, &press);
    QCoreApplication::sendEvent(form.KOAStatusLabel, &release);
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_EQ(ui->boxes[0].title, QStringLiteral("バージョン情報"));
    EXPECT_TRUE(world.logLines(QStringLiteral("KOAUpdate"))
                    .last()
                    .endsWith(QStringLiteral("[INFO]  【操作】メイン画面-バージョン情報表示")));
}

TEST(UpdaterStart, UnmigratedDatabaseStopsTheRunWithTheBoxAndALogLine) {
    TestWorld world(QStringLiteral("KOAUpdate"));
    ScopedFakeUi ui;
    EXPECT_EQ(KOAUpdateProgram({world.programPath(), QStringLiteral("/f")}), 0);
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_EQ(ui->boxes[0].kind, UiServices::Box::Error);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("新DBに移行する必要があります。"));
    const QStringList lines = world.logLines(QStringLiteral("KOAUpdate"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("[INFO]  KOAUpdate開始 ") + world.programPath() +
                                  QStringLiteral(" /f ")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("[INFO]  KOAUpdate終了 新DB未移行")));
    // No window, no working copy, no launcher.
    EXPECT_EQ(QDir(world.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("log")});
}
