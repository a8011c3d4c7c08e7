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
    // The setting has to take effect on the calls that follow, with 65001 selecting UTF-8. It is
    // removed at the end because the environment is shared with later tests in the same process.
    qputenv("SMK_ACP", "65001");
    EXPECT_EQ(ansiCodePage(), 65001);
    EXPECT_EQ(toAnsi(QStringLiteral("①")), QStringLiteral("①").toUtf8());
    qunsetenv("SMK_ACP");
}

TEST(DrivePath, MapsDriveLettersBelowTheDriveRoot) {
    qputenv("SMK_DRIVE_ROOT", "/srv/drives/");
    // A drive letter becomes an upper-case folder below the root, and the root's own trailing
    // slash is not doubled. Backslashes turn into slashes even in a relative path, and a trailing
    // one survives, while "C:" alone gets none. An absolute Linux path passes unchanged, and "CC:"
    // is not taken for a drive since it has two letters.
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
    // Without the setting the drives sit directly below "/".
    EXPECT_EQ(mapPath(QStringLiteral("C:\\x")), QStringLiteral("/C/x"));
}

TEST_F(ProcessTest, AFontIsAddedInAGuiProgramAndRefusedWithoutOne) {
    ASSERT_TRUE(createScalableFontResource(
        QStringLiteral("C:\\ipag.fot"),
        QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")));
    EXPECT_TRUE(addFontResource(QStringLiteral("C:\\ipag.fot")));
    // A program with only a core application object has no font database.
    QProcess headless;
    // The child is given the same resource that was just added here, so a refusal comes from the
    // kind of program and not from a bad font file.
    headless.start(helper, {QStringLiteral("font"), QStringLiteral("C:\\ipag.fot")});
    ASSERT_TRUE(headless.waitForFinished(30000));
    // Checked along with the code because an exit code means something only after a normal exit; a
    // crash must not count as a refusal.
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
    // Four things are checked after the copy: b has the new content, b is a plain file, the link's
    // target still holds its old bytes, and the link itself was neither replaced nor removed.
    EXPECT_EQ(readBytes(path(QStringLiteral("b"))), QByteArray("new"));
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("b"))).isSymLink());
    EXPECT_EQ(readBytes(path(QStringLiteral("victim"))), QByteArray("victim"));
    EXPECT_TRUE(QFileInfo(planted).isSymLink());

    // A rename that fails (a folder in the way) leaves no temporary file behind.
    writeBytes(path(QStringLiteral("folder/inside")), "x");
    EXPECT_FALSE(copyFile(path(QStringLiteral("a")), path(QStringLiteral("folder"))).ok());
    // The planted link matches the pattern too and is listed as a file because it points to one,
    // so it is the single name expected here. A second name would be a leftover of the failed
    // copy.
    EXPECT_EQ(QDir(world.root()).entryList({QStringLiteral("*smkcopy*")}, QDir::Files),
              QStringList{QFileInfo(planted).fileName()});
}

// EACCES and EPERM share one class, and a code without a class of its own, such as ENOSPC, falls
// to Other.
TEST(Files, ClassifiesSystemErrors) {
    EXPECT_EQ(classifyErrno(ENOENT), FileError::NotFound);
    EXPECT_EQ(classifyErrno(EACCES), FileError::AccessDenied);
    EXPECT_EQ(classifyErrno(EPERM), FileError::AccessDenied);
    EXPECT_EQ(classifyErrno(EBUSY), FileError::InUse);
    EXPECT_EQ(classifyErrno(ENOSPC), FileError::Other);
}

TEST_F(SingleInstanceTest, LockFolderInTheTemporaryFolderMustBeOurs) {
    // Without this variable the lock folder is placed in the temporary folder, where other users
    // could have created the name first.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString folder = world.temp() + QStringLiteral("/soramek-") + QString::number(geteuid());
    const QByteArray name = QFile::encodeName(folder);
    const QString elsewhere = world.root() + QStringLiteral("/elsewhere");
    // This folder is ours and gets mode 0700 below, so it would pass a check of owner and mode.
    // The link case can then be refused only for being a link.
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
             // The mode is set in a separate call because the umask would narrow the one mkpath
             // creates the folder with.
             QDir().mkpath(folder);
             ::chmod(name.constData(), 0777);
         }},
        {"a link", [&] { QFile::link(elsewhere, folder); }},
    };
    // Static because a Qt message handler is a plain function pointer: the lambda may not capture,
    // but it can use a static variable.
    static QStringList warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    // The loop uses EXPECT and not ASSERT, so a failing case cannot leave the function before the
    // previous handler is restored.
    for (const auto& c : refused) {
        // Removes a link or file itself and does nothing to a real folder, which the next line
        // deletes. In the other order the recursive removal could reach through a link into its
        // target.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        c.make();
        warnings.clear();
        EXPECT_EQ(createNamedMutex(QStringLiteral("Probe")), MutexResult::Failed) << c.what;
        // Counted straight after createNamedMutex, before the calls below can add warnings of
        // their own. The one warning must name the folder.
        EXPECT_EQ(warnings.filter(folder).size(), 1) << c.what;
        EXPECT_FALSE(namedMutexExists(QStringLiteral("Probe"))) << c.what;
        EXPECT_FALSE(registerWindowClass(QStringLiteral("TProbeForm"), [] {})) << c.what;
        // A refusal must leave nothing behind. System and Hidden make the listing include sockets,
        // dangling links and dot files; in the link case it shows the content of the link's
        // target.
        EXPECT_TRUE(
            QDir(folder)
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                .isEmpty())
            << c.what;
    }
    qInstallMessageHandler(previous);

    // Missing: made for us alone.
    QFile::remove(folder);
    // The last refused case left a link at this path, and the remove above took away the link
    // alone, so the call starts with no folder there.
    EXPECT_EQ(createNamedMutex(QStringLiteral("Probe")), MutexResult::Created);
    struct stat st {};
    // lstat does not follow links, so a link to a suitable folder would not pass as one. The mask
    // 07777 below also covers the set-id and sticky bits, which must be clear.
    ASSERT_EQ(::lstat(name.constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());

    // A lock file planted as a link is not followed.
    const QString target = world.root() + QStringLiteral("/target");
    // The target does not exist, so opening the lock file through this link would create it. Its
    // absence afterwards shows that the link was not followed.
    ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/Planted.mutex")));
    EXPECT_EQ(createNamedMutex(QStringLiteral("Planted")), MutexResult::Failed);
    EXPECT_FALSE(QFile::exists(target));
}

TEST(ServiceControl, SystemdStatesAndCommands) {
    TestWorld world;
    // A systemctl that answers from files, and records what it was asked to do.
    const QString bin = world.root() + QStringLiteral("/bin");
    writeStandIn(bin + QStringLiteral("/systemctl"), QStringLiteral("answer\n") + bin);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    auto systemd = makeSystemdServiceControl();

    writeBytes(bin + QStringLiteral("/is-system-running"), "running\n");
    EXPECT_TRUE(systemd->available());
    writeBytes(bin + QStringLiteral("/is-system-running"), "offline\n");
    EXPECT_FALSE(systemd->available());

    // The load state decides first: an inactive unit that is loaded is stopped, but one that is
    // not found has no state at all. A failed unit counts as stopped.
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
    writeBytes(bin + QStringLiteral("/fail"), "Job failed\n");
    EXPECT_FALSE(systemd->stop(QStringLiteral("MariaDB"), &error));
    EXPECT_EQ(error, QStringLiteral("Job failed"));
    // The service name is lower-cased and given the .service suffix. The failed stop is recorded
    // as well, and the state queries leave no entry.
    EXPECT_EQ(readBytes(bin + QStringLiteral("/calls")),
              QByteArray("start mariadb.service\nstop mariadb.service\n"));
    qputenv("PATH", path);
}
