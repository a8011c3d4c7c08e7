/*
 * Exercises the FuncCommon helpers and their KOA counterparts: starting programs, opening, copying
 * and deleting files, folders, ini values, service state and facts about the machine. The fixture
 * gives each test a world in which a host folder plays drive C:, a fake UI that collects message
 * boxes, and an open helper log. A test calls a helper with Windows paths, then checks the result
 * against the files on disk, the boxes and the log. There are two logs: helperLines() reads the
 * helper log, world.logLines() the main one, and each helper is checked in the one it reports to.
 * Overrides and fakes set in the platform layer are put back by the tests that set them.
 */
#include "common/FuncCommon.h"

#include "FakeUiServices.h"
#include "TestSupport.h"
#include "common/KOACommon.h"
#include "common/SmkException.h"
#include "platform/Process.h"
#include "platform/ServiceControl.h"
#include "platform/SingleInstance.h"
#include "platform/TestHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

class HelpersTest : public ::testing::Test {
protected:
    // Has to stay the first member: members are built in the order of declaration, and `helperLog`
    // below already asks the world for its root folder.
    TestWorld world;
    ScopedFakeUi ui;
    QString helperLog = world.root() + QStringLiteral("/helper.log");

    // Both logs are opened because the helpers report to different ones: ExecCopyFile to the
    // helper log, for example, and KOAShellExecute to the main log.
    void SetUp() override {
        KOALogInit(llInfo);
        comLogOpen(helperLog, clAll);
    }
    // Runs before the members are destroyed, so the log file is closed while the world that holds
    // it still exists.
    void TearDown() override { comLogClose(); }

    QStringList helperLines() const {
        QStringList lines = readAnsiFile(helperLog).split(QStringLiteral("\r\n"));
        // Each entry ends with a line break, so the split leaves an empty piece at the end:
        // "a\r\nb\r\n" gives "a", "b" and "". Without this step every count of entries would be
        // off.
        lines.removeAll(QString());
        return lines;
    }
    // A program file on drive C: (any executable keeps its Windows name): the test helper in
    // `mode`.
    QString program(const QString& relative, const char* mode) {
        writeStandIn(onC(relative), QString::fromLatin1(mode));
        return QStringLiteral("C:\\") + relative;
    }
    // The host path behind a path on drive C:. Both kinds of slash are accepted: "docs\\a.pdf" and
    // "docs/a.pdf" give the same file. The argument is copied because replace() changes the string
    // it is called on.
    QString onC(const QString& relative) const {
        return world.drive() + u'/' + QString(relative).replace(u'\\', u'/');
    }
};

TEST_F(HelpersTest, ComCreateProcessResults) {
    const QString prog = program(QStringLiteral("bin\\exit.exe"), "exit");
    EXPECT_EQ(comCreateProcess(prog + QStringLiteral(" 0"), platform::SwHide, QString(), true), 0);
    EXPECT_EQ(comCreateProcess(prog + QStringLiteral(" 3"), platform::SwHide, QString(), true), 3);
    // The last argument says whether to wait. The same program ends with 3 here too, but without
    // waiting the result is 0 and nothing is logged.
    EXPECT_EQ(comCreateProcess(prog + QStringLiteral(" 3"), platform::SwHide, QString(), false), 0);
    // An installer started by its bare name is found beside the running program.
    const QString setup = QFileInfo(world.programPath()).path() + QStringLiteral("/setup.exe");
    writeStandIn(setup, QStringLiteral("exit"));
    EXPECT_EQ(
        comCreateProcess(QStringLiteral("setup.exe"), platform::SwShowNormal, QString(), true), 0);
    // A command that cannot be started gives -1, also when waiting was asked for, which sets it
    // apart from the exit codes 0 and 3 above.
    EXPECT_EQ(
        comCreateProcess(QStringLiteral("C:\\none.exe /x"), platform::SwHide, QString(), true), -1);
    const QStringList lines = helperLines();
    // Five starts leave two entries: the awaited exit code 3 and the failed start. This is an
    // ASSERT because the checks below index the list and must not run past its end.
    ASSERT_EQ(lines.size(), 2);
    // A non-zero exit code is logged with the same text as a failed start; only the number after
    // ErrCode tells them apart, 3 here and -1 in the next entry.
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral(
            "[WARN]  ＜FuncCommon.comCreateProcess＞プロセスの起動に失敗しました。(Command:") +
        prog + QStringLiteral(" 3 ErrCode:3)")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("(Command:C:\\none.exe /x ErrCode:-1)")));
    EXPECT_TRUE(ui->boxes.isEmpty());
}

TEST_F(HelpersTest, KOACreateProcessRunsInTheProgramsFolder) {
    // The helper's "pwd" takes long enough for the caller to serve its windows while waiting.
    const QString plain = program(QStringLiteral("x\\prog.exe"), "pwd");
    const QString blank = program(QStringLiteral("Program Files\\y\\prog.exe"), "pwd");
    const QString out = world.root() + QStringLiteral("/out.txt");
    // The helper writes its working folder to `out`. All three starts use the same file, so each
    // comparison needs it to hold the folder of the latest start alone.
    ASSERT_EQ(KOACreateProcess(plain + u' ' + out, platform::SwShowNormal), 0);
    // Both sides are made canonical, so that a symbolic link in the path of the temporary folder
    // does not make equal folders look different.
    EXPECT_EQ(QDir(QString::fromUtf8(readBytes(out)).trimmed()).canonicalPath(),
              QDir(onC(QStringLiteral("x"))).canonicalPath());
    ASSERT_EQ(KOACreateProcess(u'"' + blank + QStringLiteral("\" ") + out, platform::SwShowNormal),
              0);
    EXPECT_EQ(QDir(QString::fromUtf8(readBytes(out)).trimmed()).canonicalPath(),
              QDir(onC(QStringLiteral("Program Files/y"))).canonicalPath());
    // Unquoted with a blank, like the updater's start from a home folder with blanks: it starts
    // all the same, in the folder of the first token (C:\).
    ASSERT_EQ(KOACreateProcess(blank + u' ' + out, platform::SwShowNormal), 0);
    // The first token of the unquoted line is "C:\\Program", whose folder is "C:\\", and that is
    // the drive folder itself on the host.
    EXPECT_EQ(QDir(QString::fromUtf8(readBytes(out)).trimmed()).canonicalPath(),
              QDir(world.drive()).canonicalPath());
    EXPECT_EQ(KOACreateProcess(QStringLiteral("C:\\gone\\x.exe"), platform::SwShowNormal), -1);
    // The count covers the whole test: the waiting starts have to let the UI handle its events
    // instead of blocking it.
    EXPECT_GT(ui->eventPumps, 0);
}

// Does not use the fixture, so it builds its own world and opens the main log itself; the last
// check counts entries there.
TEST(DirectoryPath, FromCommandLines) {
    TestWorld world;
    KOALogInit(llInfo);
    // The path is the first token, cut after its last separator. A blank or a comma ends the token
    // unless it is quoted: "C:\\a\\b.exe,/c" gives the token "C:\\a\\b.exe" and the folder
    // "C:\\a\\". Without quotes, "C:\\Program Files\\x.exe" stops at "C:\\Program" and leaves
    // "C:\\". A bare name has no folder and gives a lone backslash, and a path with forward
    // slashes keeps them.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\x\\prog.exe /a", "C:\\x\\"},
        {"\"C:\\Program Files\\x.exe\" /a", "C:\\Program Files\\"},
        {"C:\\Program Files\\x.exe", "C:\\"},
        {"C:\\a\\b.exe,/c", "C:\\a\\"},
        {"prog.exe", "\\"},
        {"/home/smk/KOAUpdate /f", "/home/smk/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KOAGetDirectoryPathFrom(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
    // An empty command line does not throw to the caller: the result is empty and the main log
    // gets one entry. The count of 1 also shows that none of the cases above logged an error, not
    // even the bare name.
    EXPECT_EQ(KOAGetDirectoryPathFrom(QString()), QString());
    EXPECT_EQ(
        world.logLines().filter(QStringLiteral("[ERROR]  except@KOAGetDirectoryPathFrom")).size(),
        1);
}

TEST_F(HelpersTest, ShellExecuteOpensInTheFilesOwnFolderAndLogsWhyNot) {
    OpenerStandIn opener(world.root() + QStringLiteral("/opener"));
    // Blanks and a comma, which end the first word of a command line, belong to the path.
    writeBytes(onC(QStringLiteral("Program Files/カナリエ, 2/manual.pdf")), "");
    KOAShellExecute(QStringLiteral("C:\\Program Files\\カナリエ, 2\\manual.pdf"),
                    QStringLiteral("/p"));
    // A list of one entry shows that the path arrived in one piece. The "/p" argument is not part
    // of what the opener records.
    EXPECT_EQ(opener.opened(1),
              QStringList{onC(QStringLiteral("Program Files/カナリエ, 2/manual.pdf"))});
    EXPECT_EQ(opener.folders(), QStringList{onC(QStringLiteral("Program Files/カナリエ, 2"))});

    KOAShellExecute(QStringLiteral("C:\\gone\\manual.pdf"), QString());
    const QStringList errors = world.logLines().filter(QStringLiteral("except@KOAShellExecute"));
    ASSERT_EQ(errors.size(), 1);
#ifdef _WIN32
    // The cause is the system's own text.
    EXPECT_TRUE(errors[0].contains(
        QStringLiteral("[ERROR]  except@KOAShellExecute 開けませんでした。 C:\\gone\\manual.pdf ")))
        << errors[0].toStdString();
    // The entry puts the path before the cause, so an ending right after the path would mean that
    // the cause is empty. The wording itself is not compared, as it depends on the system's
    // language.
    EXPECT_FALSE(errors[0].endsWith(QStringLiteral("manual.pdf "))) << errors[0].toStdString();
#else
    // The folder C:\\gone does not exist either, so the attempt already fails at the change into
    // the file's folder, and the cause names chdir.
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral(
        "[ERROR]  except@KOAShellExecute 開けませんでした。 C:\\gone\\manual.pdf chdir: No such "
        "file or directory")))
        << errors[0].toStdString();
#endif
}

TEST_F(HelpersTest, ShellExecuteOpensOnlyWebAndMailLinksAndLocalFiles) {
    OpenerStandIn opener(world.root() + QStringLiteral("/opener"));
    // The file has to exist: the plain path is expected to open, and the file: link and the
    // relative path are then refused for their form and not for a missing file.
    writeBytes(onC(QStringLiteral("docs/manual.pdf")), "");
    const QString refused =
        QStringLiteral("開けるのはhttp、https、mailtoのリンクとローカルのファイルだけです。");
    // Three targets are accepted and six refused. The file: link names the very file that opens as
    // a plain path, and the relative path would lead to it from C:\\; both are refused all the
    // same. Network paths are refused with either kind of slash.
    struct {
        const char* target;
        QString opened; // what the opener gets; empty: refused and logged
    } cases[] = {
        {"https://www.kanarie-coop.example/a?b=1",
         QStringLiteral("https://www.kanarie-coop.example/a?b=1")},
        {"mailto:support@kanarie-coop.example",
         QStringLiteral("mailto:support@kanarie-coop.example")},
        {"C:\\docs\\manual.pdf", onC(QStringLiteral("docs/manual.pdf"))},
        {"file:///C:/docs/manual.pdf", {}},
        {"\\\\server\\share\\setup.exe", {}},
        {"//server/share/setup.exe", {}},
        {"ms-settings:privacy", {}},
        {"javascript:alert(1)", {}},
        {"docs\\manual.pdf", {}},
    };
    QStringList opened;
    QStringList logged;
    for (const auto& c : cases) {
        KOAShellExecute(QString::fromUtf8(c.target), QString());
        // An empty `opened` marks a refusal. The entry expected for it is built here but compared
        // only after the loop.
        if (c.opened.isEmpty()) {
            logged << QStringLiteral("[ERROR]  except@KOAShellExecute 開けませんでした。 ") +
                          QString::fromUtf8(c.target) + u' ' + refused;
        } else {
            opened << c.opened;
            // Each open starts an opener of its own: one at a time, so that they record in order.
            EXPECT_EQ(opener.opened(int(opened.size())), opened) << c.target;
        }
    }
    // The table ends with six refusals, so this last look makes sure that none of them reached the
    // opener after all.
    EXPECT_EQ(opener.opened(int(opened.size())), opened);
    // The total rules out extra entries, such as an error for an accepted target; the loop below
    // then finds each refusal exactly once.
    EXPECT_EQ(world.logLines().filter(QStringLiteral("except@KOAShellExecute")).size(),
              logged.size());
    for (const QString& line : logged)
        EXPECT_EQ(world.logLines().filter(line).size(), 1) << line.toStdString();
}

TEST_F(HelpersTest, CopyFiles) {
    writeBytes(onC(QStringLiteral("src.txt")), "data");
    // The old content is longer on purpose: a copy that overwrote without shortening the file
    // would leave "dataand longer".
    writeBytes(onC(QStringLiteral("dst.txt")), "old and longer");
    EXPECT_TRUE(ExecCopyFile(QStringLiteral("C:\\src.txt"), QStringLiteral("C:\\dst.txt")));
    EXPECT_EQ(readBytes(onC(QStringLiteral("dst.txt"))), QByteArray("data"));
    EXPECT_TRUE(ui->boxes.isEmpty());

    // Two ways to fail, a missing source and a missing target folder. Each returns false and adds
    // one box and one entry in the helper log.
    EXPECT_FALSE(ExecCopyFile(QStringLiteral("C:\\missing.txt"), QStringLiteral("C:\\dst.txt")));
    EXPECT_FALSE(ExecCopyFile(QStringLiteral("C:\\src.txt"), QStringLiteral("C:\\no\\dst.txt")));
    ASSERT_EQ(ui->boxes.size(), 2);
    // Only the start of the text is compared, because the system's own message follows and differs
    // between platforms.
    EXPECT_TRUE(
        ui->boxes[0].text.startsWith(QStringLiteral("システムエラー発生\r\n\r\nEOSError\r\n")));
    EXPECT_EQ(ui->boxes[0].title, QStringLiteral("エラー"));
    EXPECT_EQ(helperLines()
                  .filter(QStringLiteral("[ERROR]  except@FuncCommon.ExecCopyFile EOSError"))
                  .size(),
              2);

    // Unlike ExecCopyFile, this copy fails quietly: the number of boxes stays at 2, and no empty
    // target is left behind.
    KOACopyFile(QStringLiteral("C:\\missing.txt"), QStringLiteral("C:\\dst2.txt"));
    EXPECT_EQ(ui->boxes.size(), 2);
    EXPECT_FALSE(QFile::exists(onC(QStringLiteral("dst2.txt"))));
}

TEST_F(HelpersTest, DeleteFile) {
    // A file that is already gone counts as deleted, so callers need not check for it first.
    EXPECT_TRUE(ExecuteDeleteFile(QStringLiteral("C:\\missing.txt")));
    writeBytes(onC(QStringLiteral("f.txt")), "x");
    EXPECT_TRUE(ExecuteDeleteFile(QStringLiteral("C:\\f.txt")));
    EXPECT_FALSE(QFile::exists(onC(QStringLiteral("f.txt"))));
    EXPECT_TRUE(ui->boxes.isEmpty());

    writeBytes(onC(QStringLiteral("busy.txt")), "x");
    // The holder is a separate process that keeps the file in use, which makes the deletion fail.
    auto holder = startLockHolder(onC(QStringLiteral("busy.txt")));
    EXPECT_FALSE(ExecuteDeleteFile(QStringLiteral("C:\\busy.txt")));
    EXPECT_EQ(ui->boxes.size(), 1);
    // Ending the holder and waiting for it releases the file before the world is taken down.
    holder->kill();
    holder->waitForFinished();
}

TEST_F(HelpersTest, DeleteRetryGivesUpAfterTwoAttemptsWithOneReport) {
    writeBytes(onC(QStringLiteral("busy.txt")), "x");
    auto holder = startLockHolder(onC(QStringLiteral("busy.txt")));
    platform::TestClock clock;
    // The second argument asks for a report of the failure. Two attempts give one box and one log
    // entry, not one for each attempt.
    EXPECT_FALSE(ExecuteDeleteFIleRetry(QStringLiteral("C:\\busy.txt"), true));
    // A second of checks after each attempt, and a second between the two.
    EXPECT_EQ(clock.elapsed(), std::chrono::milliseconds(3000));
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_EQ(
        helperLines().filter(QStringLiteral("except@FuncCommon.ExecuteDeleteFIleRetry")).size(), 1);
    // Without the report the result is still false, but the number of boxes stays at 1.
    EXPECT_FALSE(ExecuteDeleteFIleRetry(QStringLiteral("C:\\busy.txt"), false));
    EXPECT_EQ(ui->boxes.size(), 1);
    holder->kill();
    holder->waitForFinished();
    // With the holder gone the first call deletes the file; the second finds nothing to delete and
    // succeeds as well.
    EXPECT_TRUE(ExecuteDeleteFIleRetry(QStringLiteral("C:\\busy.txt"), true));
    EXPECT_TRUE(ExecuteDeleteFIleRetry(QStringLiteral("C:\\busy.txt"), true));
}

TEST_F(HelpersTest, DeleteRetrySucceedsWhenTheHolderLetsGo) {
    writeBytes(onC(QStringLiteral("busy.txt")), "x");
    auto holder = startLockHolder(onC(QStringLiteral("busy.txt")));
    // It lets go in the pause between the two attempts.
    platform::TestClock clock;
    clock.onSleep([&holder](std::chrono::milliseconds elapsed) {
        // The checks after the first attempt take the clock to 1000 ms and the pause to 2000 ms,
        // so 1500 falls into the pause. The state is tested as well because the callback can run
        // again in later sleeps, when the holder has already ended.
        if (elapsed >= std::chrono::milliseconds(1500) && holder->state() != QProcess::NotRunning) {
            holder->kill();
            holder->waitForFinished();
        }
    });
    EXPECT_TRUE(ExecuteDeleteFIleRetry(QStringLiteral("C:\\busy.txt"), true));
    // Shows that the callback did end the holder, so the success came from the second attempt and
    // not from a lock that never held.
    EXPECT_EQ(holder->state(), QProcess::NotRunning);
    EXPECT_TRUE(ui->boxes.isEmpty());
}

TEST_F(HelpersTest, Folders) {
    EXPECT_TRUE(DirectoryCreate(QStringLiteral("C:\\a\\b\\c")));
    EXPECT_TRUE(QDir(onC(QStringLiteral("a/b/c"))).exists());
    // A folder that already exists is a success, just like one newly made.
    EXPECT_TRUE(DirectoryCreate(QStringLiteral("C:\\a\\b\\c")));
    // A file deep in the tree makes sure that the deletion below has to clear folders that are not
    // empty.
    writeBytes(onC(QStringLiteral("a/b/c/file.txt")), "x");
    // An empty path and names with forbidden characters are refused with one box each, four in
    // all. A colon is accepted after the drive letter but not further on, as in "b:c".
    for (const char* bad : {"", "C:\\bad|name", "C:\\what?", "C:\\a\\b:c"})
        EXPECT_FALSE(DirectoryCreate(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(ui->boxes.size(), 4);
    // A file where a folder must go: the folder cannot be made.
    writeBytes(onC(QStringLiteral("plain")), "x");
    EXPECT_FALSE(DirectoryCreate(QStringLiteral("C:\\plain\\sub")));

    EXPECT_TRUE(DirectoryDelete(QStringLiteral("C:\\a")));
    EXPECT_FALSE(QDir(onC(QStringLiteral("a"))).exists());
    // Deleting a folder that is already gone succeeds, as it does for files.
    EXPECT_TRUE(DirectoryDelete(QStringLiteral("C:\\a")));
}

TEST_F(HelpersTest, FileSizeWithWildcardsAndCreationDate) {
    writeBytes(onC(QStringLiteral("d/b.log")), "12345");
    writeBytes(onC(QStringLiteral("d/a.LOG")), "123");
    writeBytes(onC(QStringLiteral("d/c.txt")), "1");
    // Case is ignored, so both a.LOG with 3 bytes and b.log with 5 match. The result is the size
    // of a single file, a.LOG, and not the sum of 8, although b.log was written first.
    EXPECT_EQ(GetFileSizeOf(QStringLiteral("C:\\d\\*.log")), 3);
    EXPECT_EQ(GetFileSizeOf(QStringLiteral("C:\\d\\b.log")), 5);
    EXPECT_EQ(GetFileSizeOf(QStringLiteral("C:\\d\\*.csv")), 0);
    // A missing folder is treated like a pattern without a match: the size is 0.
    EXPECT_EQ(GetFileSizeOf(QStringLiteral("C:\\nowhere\\*.*")), 0);
    // Only "*" and "?" are wildcards; brackets are part of the name.
    writeBytes(onC(QStringLiteral("d/a[1].txt")), "1234567");
    writeBytes(onC(QStringLiteral("d/a1.txt")), "12");
    // "a[1].txt" has to find the file of 7 bytes and not a1.txt with 2, which a bracket set would
    // match. In "A[1]?TXT" the question mark stands for the dot. "[ab].log" finds nothing, as no
    // file has that literal name. "a?.txt" allows one character after the "a", so it fits a1.txt
    // only.
    struct {
        const char* pattern;
        qint64 size;
    } cases[] = {
        {"C:\\d\\a[1].txt", 7}, {"C:\\d\\A[1]?TXT", 7}, {"C:\\d\\a[1]*", 7},
        {"C:\\d\\[ab].log", 0}, {"C:\\d\\a?.txt", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileSizeOf(QString::fromUtf8(c.pattern)), c.size) << c.pattern;
    EXPECT_TRUE(GetFileCreateDate(QStringLiteral("C:\\d\\c.txt")).isValid());
    EXPECT_FALSE(GetFileCreateDate(QStringLiteral("C:\\d\\none.txt")).isValid());
}

TEST_F(HelpersTest, IniWritesByKind) {
    const QString ini = QStringLiteral("C:\\x.ini");
    EXPECT_TRUE(comWriteIniFile(ini, QStringLiteral("s"), QStringLiteral("n"), 42));
    EXPECT_TRUE(comWriteIniFile(ini, QStringLiteral("s"), QStringLiteral("b"), true));
    EXPECT_TRUE(comWriteIniFile(ini, QStringLiteral("s"), QStringLiteral("f"), false));
    EXPECT_TRUE(
        comWriteIniFile(ini, QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("テキスト")));
    // A floating-point number is not among the kinds that get written: the call returns true, yet
    // the file compared below has no line for "d".
    EXPECT_TRUE(comWriteIniFile(ini, QStringLiteral("s"), QStringLiteral("d"), 1.5));
    // The whole file is compared, which fixes the order of the keys, the line ends, the code page
    // and the form of truth values, 1 and 0.
    EXPECT_EQ(readAnsiFile(onC(QStringLiteral("x.ini"))),
              QStringLiteral("[s]\r\nn=42\r\nb=1\r\nf=0\r\nt=テキスト\r\n"));
    // The folder is not created for the file: the write fails with one box, the first of this
    // test.
    EXPECT_FALSE(comWriteIniFile(QStringLiteral("C:\\no\\dir\\x.ini"), QStringLiteral("s"),
                                 QStringLiteral("n"), 1));
    EXPECT_EQ(ui->boxes.size(), 1);
}

namespace {
// Knows one service, "MariaDB", whose state the test changes between calls. Starting and stopping
// just report failure, as the test only reads states.
class FakeServices : public platform::ServiceControl {
public:
    bool managerUp = true;
    // Empty means that the service is not installed, which is also the answer for every name other
    // than "MariaDB".
    std::optional<int> state;
    bool available() override { return managerUp; }
    std::optional<int> queryState(const QString& name) override {
        return name == u"MariaDB" ? state : std::nullopt;
    }
    bool start(const QString&, QString*, const std::function<void()>&) override { return false; }
    bool stop(const QString&, QString*, const std::function<void()>&) override { return false; }
};
} // namespace

TEST_F(HelpersTest, ServiceStatePaths) {
    auto owned = std::make_unique<FakeServices>();
    // Ownership moves to the platform layer on the next line; this plain pointer stays behind to
    // change the answers and may be used only until the fake is replaced at the end.
    FakeServices* services = owned.get();
    platform::setServiceControlForTests(std::move(owned));
    // Both start with values that differ from the expected ones, true against false and -5 against
    // 0, so the checks prove that the call sets them even for a missing service.
    bool exists = true;
    int state = -5;
    EXPECT_TRUE(GetServiceState(QStringLiteral("MariaDB"), exists, state));
    EXPECT_FALSE(exists);
    EXPECT_EQ(state, 0);
    services->state = platform::ServiceRunning;
    EXPECT_TRUE(GetServiceState(QStringLiteral("MariaDB"), exists, state));
    EXPECT_TRUE(exists);
    EXPECT_EQ(state, 4);
    services->state = platform::ServiceStopped;
    EXPECT_TRUE(GetServiceState(QStringLiteral("MariaDB"), exists, state));
    EXPECT_EQ(state, 1);
    // A missing service is still a successful query with `exists` false. Only an unreachable
    // service manager makes the call itself return false, with an entry in the helper log.
    services->managerUp = false;
    EXPECT_FALSE(GetServiceState(QStringLiteral("MariaDB"), exists, state));
    EXPECT_FALSE(exists);
    EXPECT_TRUE(helperLines().last().endsWith(QStringLiteral(
        "[ERROR]  ＜FuncCommon.GetServiceState＞サービスマネージャハンドルが取得できません。")));
    platform::setServiceControlForTests(nullptr);
}

TEST_F(HelpersTest, CodePageCheck) {
    platform::clearOverrideForTests(platform::Override::CodePage);
    EXPECT_TRUE(IsShiftJISCodePage());
#ifdef _WIN32
    // Windows' own code page is the prefix's 932; no other can be set from here.
    EXPECT_TRUE(ui->boxes.isEmpty());
#else
    platform::setOverrideForTests(platform::Override::CodePage, QStringLiteral("65001"));
    EXPECT_FALSE(IsShiftJISCodePage());
    // Cleared before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise carry the override into later tests.
    platform::clearOverrideForTests(platform::Override::CodePage);
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_EQ(ui->boxes[0].text,
              QStringLiteral("Windowsの日本語設定がShift_JIS以外に設定されています。(65001)\r\n"
                             "正常に動作しないため、Windowsの設定を変更する必要があります。"));
#endif
}

TEST_F(HelpersTest, WorkstationFacts) {
#ifndef _WIN32
    // 64-bit Windows has the folder from the start.
    EXPECT_FALSE(IsProgramFilesX86());
#endif
    // Creating the folder is enough to change the answer, so the check looks at the drive and not
    // at the kind of system.
    QDir().mkpath(onC(QStringLiteral("Program Files (x86)")));
    EXPECT_TRUE(IsProgramFilesX86());
    platform::setOverrideForTests(platform::Override::ComputerName,
                                  QStringLiteral("RECEPTION.clinic.local"));
    EXPECT_EQ(GetFullComputerName(), QStringLiteral("RECEPTION.clinic.local"));
    platform::clearOverrideForTests(platform::Override::ComputerName);
    // Wine says "C:\\windows"; names on drives ignore case.
    EXPECT_EQ(
        GetSpecialFolderPath(0x24).compare(QStringLiteral("C:\\Windows"), Qt::CaseInsensitive), 0);
    try {
        GetSpecialFolderPath(0x4242);
        // Without this line the test would pass silently if an unknown folder number raised no
        // exception.
        ADD_FAILURE() << "no exception";
    } catch (const SmkException& e) {
        EXPECT_EQ(e.typeName(), QStringLiteral("EAssertionFailed"));
    }
}

TEST_F(HelpersTest, PracticeSystemLocations) {
    EXPECT_EQ(GetRevezorInstallPath(), QString());
    EXPECT_EQ(GetRevezorPath(), QString());
    writeBytes(onC(QStringLiteral("鍼マッサージ/鍼マッサージ/HRKMAIN.exe")), "");
    EXPECT_EQ(GetRevezorInstallPath(), QStringLiteral("C:\\鍼マッサージ\\鍼マッサージ"));
    // Both programs are now present, and the path changes to this one: it takes precedence over
    // the first, which was not removed.
    writeBytes(onC(QStringLiteral("カナリエ/カナリエ会員総合システム/SJMAIN.exe")), "");
    EXPECT_EQ(GetRevezorInstallPath(), QStringLiteral("C:\\カナリエ\\カナリエ会員総合システム"));
    EXPECT_EQ(GetRevezorPath(), GetRevezorInstallPath());

    EXPECT_FALSE(IsJHKConnectIni());
    // The switching system's file wins even when its path is empty.
    writeAnsiFile(onC(QStringLiteral("sejutsusya/JHKConnect.ini")),
                  QStringLiteral("[setting]\r\nDatabaseName=jdatajhk\r\n"));
    EXPECT_TRUE(IsJHKConnectIni());
    EXPECT_EQ(GetJHKDatabaseName(), QStringLiteral("jdatajhk"));
    // The file has no path entry yet. The answer is empty although both programs are still
    // installed, so there is no falling back to them.
    EXPECT_EQ(GetRevezorPath(), QString());
    // Replaces the whole file. The section is now in capitals and is still found, so its case does
    // not matter.
    writeAnsiFile(onC(QStringLiteral("sejutsusya/JHKConnect.ini")),
                  QStringLiteral("[SETTING]\r\npath=D:\\切替\r\n"));
    EXPECT_EQ(GetJHKPath(), QStringLiteral("D:\\切替"));
    EXPECT_EQ(GetRevezorPath(), QStringLiteral("D:\\切替"));
}

TEST(SingleInstance, SecondStartRestoresTheFirstWindow) {
    TestWorld world;
    int restored = 0;
    // This process takes the role of the first instance. The name claims the slot, and the window
    // class tells a later start which window to restore.
    ASSERT_TRUE(KOAIsFirstInstance(QStringLiteral("KOASMK"), QStringLiteral("TKOAMainForm")));
    ASSERT_TRUE(platform::registerWindowClass(QStringLiteral("TKOAMainForm"), [&] { ++restored; }));
    auto runHelper = [](const QStringList& args) {
        QProcess other;
        other.start(QStringLiteral(SMK_TEST_HELPER), args);
        other.waitForStarted();
        // Waits with the event loop running, so that this process can answer the other one's
        // request to restore the window; a blocking wait would keep the callback from running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; }, 20000));
        return other.exitCode();
    };
    // The helper's exit code is its answer: 1 when another instance holds the name, 0 when it is
    // the first itself.
    EXPECT_EQ(runHelper({QStringLiteral("first"), QStringLiteral("KOASMK"),
                         QStringLiteral("TKOAMainForm")}),
              1);
    EXPECT_EQ(restored, 1);
    // The updater's second instance ends silently.
    ASSERT_TRUE(KOAIsFirstInstance(QStringLiteral("KOAUpdate"), QString()));
    EXPECT_EQ(runHelper({QStringLiteral("first"), QStringLiteral("KOAUpdate")}), 1);
    EXPECT_EQ(restored, 1);
    // A first instance still starting (no window yet): the second ends without restoring.
    ASSERT_TRUE(KOAIsFirstInstance(QStringLiteral("Starting"), QStringLiteral("TNotYet")));
    EXPECT_EQ(
        runHelper({QStringLiteral("first"), QStringLiteral("Starting"), QStringLiteral("TNotYet")}),
        1);
    // Nobody holds this name, so the helper is the first and ends with 0. That also shows the 1 in
    // the earlier runs was no fixed answer.
    EXPECT_EQ(runHelper({QStringLiteral("first"), QStringLiteral("Fresh")}), 0);
}
