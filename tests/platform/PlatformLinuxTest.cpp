// The Linux parts of the platform layer: its stand-ins for what Windows does itself.
#include "PlatformFixtures.h"
#include "platform/DrivePath.h"
#include "platform/Files.h"
#include "platform/Files_os.h"
#include "platform/Fonts.h"
#include "platform/Process.h"
#include "platform/ServiceControl.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

TEST(TextCodec, TheAnsiCodePageIsASetting) {
    qputenv("SMK_ACP", "65001");
    EXPECT_EQ(ansiCodePage(), 65001);
    EXPECT_EQ(toAnsi(QStringLiteral("①")), QStringLiteral("①").toUtf8());
    qunsetenv("SMK_ACP");
}

TEST(DrivePath, MapsDriveLettersBelowTheDriveRoot) {
    qputenv("SMK_DRIVE_ROOT", "/srv/drives/");
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\カナリエ\\SJMAIN.exe", "/srv/drives/C/カナリエ/SJMAIN.exe"},
        {"c:\\x\\", "/srv/drives/C/x/"},
        {"D:/a/b", "/srv/drives/D/a/b"},
        {"C:", "/srv/drives/C"},
        {"/home/a b/config", "/home/a b/config"},
        {"relative\\name.ini", "relative/name.ini"},
        {"CC:\\x", "CC:/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapPath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    qunsetenv("SMK_DRIVE_ROOT");
    EXPECT_EQ(mapPath(QStringLiteral("C:\\x")), QStringLiteral("/C/x"));
}

;

TEST_F(ProcessTest, WaitsAndReturnsExitCodesAndSignals) {
    int pumps = 0;
    ProcessRequest request;
    request.arguments = {script(QStringLiteral("exit.exe"), "sleep 0.3; exit \"$1\"\n"),
                         QStringLiteral("7")};
    request.pumpEvents = [&] { ++pumps; };
    EXPECT_EQ(runProcess(request), 7);
    EXPECT_GE(pumps, 2); // the caller's windows were served while it ran

    request.arguments = {script(QStringLiteral("kill.exe"), "kill -9 $$\n")};
    EXPECT_EQ(runProcess(request), 128 + 9);
}

TEST_F(ProcessTest, RunsInTheWorkingFolderWithTheShowState) {
    QDir().mkpath(world.drive() + QStringLiteral("/work dir"));
    ProcessRequest request;
    request.arguments = {
        script(QStringLiteral("pwd.exe"), "pwd > out.txt; echo $SMK_SHOW_STATE >> out.txt\n")};
    request.workingFolder = QStringLiteral("C:\\work dir\\");
    request.showState = SwHide;
    ASSERT_EQ(runProcess(request), 0);
    const QStringList out =
        QString::fromUtf8(readBytes(world.drive() + QStringLiteral("/work dir/out.txt")))
            .split(u'\n');
    EXPECT_EQ(QDir(out.value(0)).canonicalPath(),
              QDir(world.drive() + QStringLiteral("/work dir")).canonicalPath());
    EXPECT_EQ(out.value(1), QStringLiteral("0"));
}

TEST_F(ProcessTest, AChildInheritsItsStandardHandlesAndNothingElse) {
    // A descriptor of ours that survives exec, as the database connection's socket or a file that
    // another thread has open could be.
    const int held =
        ::open(QFile::encodeName(world.root() + QStringLiteral("/held.txt")).constData(),
               O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ProcessRequest request;
    request.arguments = {script(QStringLiteral("fds.exe"), "ls -l /proc/$$/fd > fds.txt\n")};
    request.workingFolder = QStringLiteral("C:\\");
    request.standardErrorFile = world.root() + QStringLiteral("/errors.txt");
    EXPECT_EQ(runProcess(request), 0);
    ::close(held);
    const QByteArray fds = readBytes(world.drive() + QStringLiteral("/fds.txt"));
    EXPECT_TRUE(fds.contains("errors.txt")) << fds.toStdString();
    EXPECT_FALSE(fds.contains("held.txt")) << fds.toStdString();
}

TEST_F(ProcessTest, WithoutWaitingReturnsZeroEvenWhenTheChildFails) {
    ProcessRequest request;
    request.arguments = {script(QStringLiteral("fail.exe"), "sleep 0.2; touch done; exit 3\n")};
    request.workingFolder = QStringLiteral("C:\\");
    request.wait = false;
    EXPECT_EQ(runProcess(request), 0);
    EXPECT_TRUE(
        waitFor([&] { return QFile::exists(world.drive() + QStringLiteral("/done")); }, 10000));
}

TEST_F(ProcessTest, FindsTheProgramAsWindowsDoes) {
    const QString out = world.root() + QStringLiteral("/out.txt");
    qputenv("SMK_TEST_OUT", QFile::encodeName(out));
    const auto program = [](const QString& path, const QByteArray& tag) {
        writeScript(path, "printf '%s|' " + tag + " \"$@\" > \"$SMK_TEST_OUT\"\n");
    };
    const QString c = world.drive();
    const QString programFolder = world.root() + QStringLiteral("/program");
    const QString current = world.root() + QStringLiteral("/current");
    const QString onPath = world.root() + QStringLiteral("/path bin");
    program(c + QStringLiteral("/Program Files/x/prog.exe"), "blank");
    QDir().mkpath(c + QStringLiteral("/Apps")); // a prefix that is a folder is passed over
    program(c + QStringLiteral("/Apps Two/run.exe"), "apps");
    program(current + QStringLiteral("/sub/rel.exe"), "relative");
    program(programFolder + QStringLiteral("/inapp.exe"), "app-folder");
    program(current + QStringLiteral("/incwd.exe"), "current"); // never started from there
    program(onPath + QStringLiteral("/onpath.exe"), "path");
    program(programFolder + QStringLiteral("/both.exe"), "app-first");
    program(current + QStringLiteral("/both.exe"), "current-second");
    program(current + QStringLiteral("/both2.exe"), "current");
    program(onPath + QStringLiteral("/both2.exe"), "path");
    program(onPath + QStringLiteral("/plain"), "no-extension");

    const QString savedCurrent = QDir::currentPath();
    const QByteArray savedPath = qgetenv("PATH");
    QDir::setCurrent(current);
    qputenv("PATH", QFile::encodeName(onPath) + ':' + savedPath);
    struct {
        const char* line;
        const char* output; // nullptr: not started
    } cases[] = {
        {"C:\\Program Files\\x\\prog.exe /a", "blank|/a|"},
        {"C:\\Program Files\\x\\prog /a \"b c\"", "blank|/a|b c|"},
        {"\"C:\\Program Files\\x\\prog.exe\" /a", "blank|/a|"},
        {"\"C:\\Program Files\\x\\prog\"", "blank|"},
        {"C:\\Program Files\\x\\prog.exe", "blank|"},
        {"C:\\Apps Two\\run.exe /r", "apps|/r|"},
        {"sub\\rel.exe 1", "relative|1|"},
        {"inapp.exe", "app-folder|"},
        {"incwd x", nullptr},
        {"\"onpath.exe\" y", "path|y|"},
        {"both.exe", "app-first|"},
        {"both2", "path|"},
        {"plain z", "no-extension|z|"},
        {"C:\\Program Files\\x\\none.exe /a", nullptr},
        {"\"C:\\Apps\" /a", nullptr},
        {"nosuch.exe", nullptr},
        {"", nullptr},
    };
    for (const auto& t : cases) {
        QFile::remove(out);
        ProcessRequest request;
        request.commandLine = QString::fromUtf8(t.line);
        request.workingFolder = QStringLiteral("C:\\"); // relative names are the caller's
        const int code = runProcess(request);
        if (t.output) {
            EXPECT_EQ(code, 0) << t.line;
            EXPECT_EQ(readBytes(out), QByteArray(t.output)) << t.line;
        } else {
            EXPECT_EQ(code, -1) << t.line;
            EXPECT_FALSE(QFile::exists(out)) << t.line;
        }
    }
    // An argument vector's program is found the same way.
    ProcessRequest request;
    request.arguments = {QStringLiteral("C:\\Program Files\\x\\prog"), QStringLiteral("a b")};
    EXPECT_EQ(runProcess(request), 0);
    EXPECT_EQ(readBytes(out), QByteArray("blank|a b|"));
    qputenv("PATH", savedPath);
    qunsetenv("SMK_TEST_OUT");
    QDir::setCurrent(savedCurrent);
}

TEST_F(ProcessTest, ShellOpenStartsProgramsAndHandsEverythingElseToTheOpener) {
    OpenerStandIn opener(world.root() + QStringLiteral("/opener"));
    const QString folder = world.drive() + QStringLiteral("/Program Files/a b");
    writeScript(folder + QStringLiteral("/prog.exe"),
                "printf '%s|%s|%s' \"$(pwd)\" \"$1\" \"$2\" > \"$0.ran\"\n");
    writeBytes(folder + QStringLiteral("/manual.pdf"), "");
    EXPECT_TRUE(shellOpen(QStringLiteral("C:\\Program Files\\a b\\prog.exe"),
                          QStringLiteral("101 \"x y\""), QStringLiteral("C:\\Program Files\\a b")));
    EXPECT_TRUE(waitFor([&] { return QFile::exists(folder + QStringLiteral("/prog.exe.ran")); }));
    EXPECT_TRUE(waitFor([&] {
        return readBytes(folder + QStringLiteral("/prog.exe.ran")) == folder.toUtf8() + "|101|x y";
    })) << readBytes(folder + QStringLiteral("/prog.exe.ran")).constData();

    EXPECT_TRUE(shellOpen(QStringLiteral("C:\\Program Files\\a b\\manual.pdf"), QString(),
                          QStringLiteral("C:\\Program Files\\a b")));
    EXPECT_EQ(opener.opened(1), QStringList{folder + QStringLiteral("/manual.pdf")});
    // A URL gets no working folder, whatever the caller gave.
    EXPECT_TRUE(shellOpen(QStringLiteral("https://example.jp/a?b#c"), QString(),
                          QStringLiteral("https:\\")));
    EXPECT_EQ(opener.opened(2).value(1), QStringLiteral("https://example.jp/a?b#c"));
    EXPECT_EQ(opener.folders(), (QStringList{folder, QDir::currentPath()}));

    QString cause;
    EXPECT_FALSE(shellOpen(QStringLiteral("C:\\gone\\manual.pdf"), QString(),
                           QStringLiteral("C:\\gone"), &cause));
    EXPECT_TRUE(cause.contains(QStringLiteral("No such file or directory"))) << cause.toStdString();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(world.root() + QStringLiteral("/nothing")));
    EXPECT_FALSE(shellOpen(QStringLiteral("https://example.jp/"), QString(), QString(), &cause));
    qputenv("PATH", path);
    EXPECT_EQ(cause, QStringLiteral("xdg-open is not on the PATH"));
    EXPECT_EQ(opener.opened().size(), 2);
}

TEST_F(ProcessTest, RunningProcesses) {
    EXPECT_TRUE(isProcessRunning(QCoreApplication::applicationPid()));
    QProcess child;
    child.start(QStringLiteral("true"), QStringList());
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_FALSE(isProcessRunning(child.processId()));
    EXPECT_FALSE(isProcessRunning(0));
    // Another user's process (pid 1) runs too.
    EXPECT_TRUE(isProcessRunning(1));
}

TEST_F(ProcessTest, AFontIsAddedInAGuiProgramAndRefusedWithoutOne) {
    ASSERT_TRUE(createScalableFontResource(
        QStringLiteral("C:\\ipag.fot"),
        QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")));
    EXPECT_TRUE(addFontResource(QStringLiteral("C:\\ipag.fot")));
    // A program with only a core application object has no font database.
    QProcess headless;
    headless.start(QStringLiteral(SMK_TEST_HELPER),
                   {QStringLiteral("font"), QStringLiteral("C:\\ipag.fot")});
    ASSERT_TRUE(headless.waitForFinished(30000));
    EXPECT_EQ(headless.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(headless.exitCode(), 1);
}

TEST_F(FilesTest, CopyNeverWritesThroughAPlantedLink) {
    writeBytes(path(QStringLiteral("a")), "new");
    writeBytes(path(QStringLiteral("b")), "old");
    writeBytes(path(QStringLiteral("victim")), "victim");
    // Links at the names a predictable temporary file would get.
    const QString planted = path(QStringLiteral("b.smkcopy-")) + QString::number(::getpid());
    ASSERT_TRUE(QFile::link(path(QStringLiteral("victim")), planted));
    EXPECT_TRUE(copyFile(path(QStringLiteral("a")), path(QStringLiteral("b"))).ok());
    EXPECT_EQ(readBytes(path(QStringLiteral("b"))), QByteArray("new"));
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("b"))).isSymLink());
    EXPECT_EQ(readBytes(path(QStringLiteral("victim"))), QByteArray("victim"));
    EXPECT_TRUE(QFileInfo(planted).isSymLink());

    // A rename that fails (a folder in the way) leaves no temporary file behind.
    writeBytes(path(QStringLiteral("folder/inside")), "x");
    EXPECT_FALSE(copyFile(path(QStringLiteral("a")), path(QStringLiteral("folder"))).ok());
    EXPECT_EQ(QDir(world.root()).entryList({QStringLiteral("*smkcopy*")}, QDir::Files),
              QStringList{QFileInfo(planted).fileName()});
}

TEST(Files, ClassifiesSystemErrors) {
    EXPECT_EQ(classifyErrno(ENOENT), FileError::NotFound);
    EXPECT_EQ(classifyErrno(EACCES), FileError::AccessDenied);
    EXPECT_EQ(classifyErrno(EPERM), FileError::AccessDenied);
    EXPECT_EQ(classifyErrno(EBUSY), FileError::InUse);
    EXPECT_EQ(classifyErrno(ENOSPC), FileError::Other);
}

TEST_F(SingleInstanceTest, LockFolderInTheTemporaryFolderMustBeOurs) {
    qunsetenv("XDG_RUNTIME_DIR");
    const QString folder = world.temp() + QStringLiteral("/soramek-") + QString::number(geteuid());
    const QByteArray name = QFile::encodeName(folder);
    const QString elsewhere = world.root() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    ::chmod(QFile::encodeName(elsewhere).constData(), 0700);
    struct {
        const char* what;
        std::function<void()> make;
    } refused[] = {
        {"another user's",
         [&] {
             QDir().mkpath(folder);
             ::chown(name.constData(), 65534, 65534);
         }},
        {"open to others",
         [&] {
             QDir().mkpath(folder);
             ::chmod(name.constData(), 0777);
         }},
        {"a link", [&] { QFile::link(elsewhere, folder); }},
    };
    static QStringList warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    for (const auto& c : refused) {
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        c.make();
        warnings.clear();
        EXPECT_EQ(createNamedMutex(QStringLiteral("Probe")), MutexResult::Failed) << c.what;
        EXPECT_EQ(warnings.filter(folder).size(), 1) << c.what;
        EXPECT_FALSE(namedMutexExists(QStringLiteral("Probe"))) << c.what;
        EXPECT_FALSE(registerWindowClass(QStringLiteral("TProbeForm"), [] {})) << c.what;
        EXPECT_TRUE(
            QDir(folder)
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                .isEmpty())
            << c.what;
    }
    qInstallMessageHandler(previous);

    // Missing: made for us alone.
    QFile::remove(folder);
    EXPECT_EQ(createNamedMutex(QStringLiteral("Probe")), MutexResult::Created);
    struct stat st {};
    ASSERT_EQ(::lstat(name.constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());

    // A lock file planted as a link is not followed.
    const QString target = world.root() + QStringLiteral("/target");
    ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/Planted.mutex")));
    EXPECT_EQ(createNamedMutex(QStringLiteral("Planted")), MutexResult::Failed);
    EXPECT_FALSE(QFile::exists(target));
}

TEST(SystemInfo, SpecialFoldersAreOnTheSystemDrive) {
    EXPECT_EQ(specialFolderPath(0x14), QStringLiteral("C:\\Windows\\Fonts"));
    EXPECT_EQ(specialFolderPath(0x26), QStringLiteral("C:\\Program Files"));
    EXPECT_THROW(specialFolderPath(0x7777), std::invalid_argument);
}

TEST(ServiceControl, SystemdStatesAndCommands) {
    TestWorld world;
    // A systemctl that answers from files, and records what it was asked to do.
    const QString bin = world.root() + QStringLiteral("/bin");
    writeScript(bin + QStringLiteral("/systemctl"),
                "d=$(dirname \"$0\")\n"
                "case \"$1\" in\n"
                "  is-system-running) cat \"$d/running\"; exit 0 ;;\n"
                "  show) cat \"$d/show\"; exit 0 ;;\n"
                "  *) echo \"$@\" >> \"$d/calls\"; [ -f \"$d/fail\" ] && { echo 'Job failed' >&2; "
                "exit 1; }; exit 0 ;;\n"
                "esac\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    auto systemd = makeSystemdServiceControl();

    writeBytes(bin + QStringLiteral("/running"), "running\n");
    EXPECT_TRUE(systemd->available());
    writeBytes(bin + QStringLiteral("/running"), "offline\n");
    EXPECT_FALSE(systemd->available());

    struct {
        const char* show;
        std::optional<int> state;
    } cases[] = {
        {"LoadState=loaded\nActiveState=active\n", ServiceRunning},
        {"LoadState=loaded\nActiveState=activating\n", ServiceStartPending},
        {"LoadState=loaded\nActiveState=deactivating\n", ServiceStopPending},
        {"LoadState=loaded\nActiveState=inactive\n", ServiceStopped},
        {"LoadState=loaded\nActiveState=failed\n", ServiceStopped},
        {"LoadState=not-found\nActiveState=inactive\n", std::nullopt},
    };
    for (const auto& c : cases) {
        writeBytes(bin + QStringLiteral("/show"), c.show);
        EXPECT_EQ(systemd->queryState(QStringLiteral("MariaDB")), c.state) << c.show;
    }

    QString error;
    EXPECT_TRUE(systemd->start(QStringLiteral("MariaDB"), &error));
    writeBytes(bin + QStringLiteral("/fail"), "");
    EXPECT_FALSE(systemd->stop(QStringLiteral("MariaDB"), &error));
    EXPECT_EQ(error, QStringLiteral("Job failed"));
    EXPECT_EQ(readBytes(bin + QStringLiteral("/calls")),
              QByteArray("start mariadb.service\nstop mariadb.service\n"));
    qputenv("PATH", path);
}
