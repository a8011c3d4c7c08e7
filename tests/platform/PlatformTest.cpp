/*
 * Checks process launching, code page conversion, command-line splitting, file operations,
 * single-instance handling and system information through the platform functions. Where a case
 * needs a competitor, a second process holds the file or mutex until the test kills it, and
 * another one asks for a window restore. Environment variables starting with SMK_ replace what the
 * system would answer; they belong to the whole test process, so a test that sets one unsets it
 * before it ends.
 */
#include "PlatformFixtures.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace platform;

TEST_F(ProcessTest, MissingProgramGivesMinusOne) {
    ProcessRequest request;
    request.arguments = {QStringLiteral("C:\\nothing\\here.exe")};
    EXPECT_EQ(runProcess(request), -1);
    // An empty argument list names no program at all and gives the same -1 as a program that is
    // not there.
    request.arguments = {};
    EXPECT_EQ(runProcess(request), -1);
}

TEST(TextCodec, Cp932RoundTripsMicrosoftExtensions) {
    // The expected 932 is the answer without this variable, so a value inherited from the
    // environment has to go first.
    qunsetenv("SMK_ACP");
    EXPECT_EQ(ansiCodePage(), 932);
    const QString text = QStringLiteral("お知らせ①～髙﨑Ⅹ㈱ｶﾅ");
    const QByteArray bytes = toAnsi(text);
    EXPECT_EQ(bytes.left(2), QByteArray("\x82\xA8"));
    EXPECT_TRUE(bytes.contains("\x87\x40")); // ① in the NEC row 13
    EXPECT_TRUE(bytes.contains("\x81\x60")); // ～ as Windows maps it
    EXPECT_EQ(fromAnsi(bytes), text);
}

TEST(TextCodec, UnconvertibleCharactersBecomeReplacements) {
    // The emoji is a surrogate pair, two QChars, yet only one question mark may come out.
    EXPECT_EQ(encodeCodePage(QStringLiteral("a😀b"), 932), QByteArray("a?b"));
    // 82 is the first half of a two-byte character; with its second byte missing it becomes one
    // middle dot.
    EXPECT_EQ(decodeCodePage(QByteArray("a\x82"), 932), QStringLiteral("a・"));
}

TEST(Process, SplitsCommandLinesLikeTheCRuntime) {
    // An odd number of backslashes before a quote makes the quote literal: three of them and a
    // quote give one backslash and a quote. A doubled quote inside a quoted part gives one quote.
    // An empty pair of quotes is one empty argument, while an empty line has none.
    struct {
        const char* line;
        QStringList args;
    } cases[] = {
        {"C:\\x\\prog.exe /a", {"C:\\x\\prog.exe", "/a"}},
        {"\"C:\\Program Files\\x.exe\" /f /n", {"C:\\Program Files\\x.exe", "/f", "/n"}},
        {"a\\\\\\\"b c", {"a\\\"b", "c"}},
        {"  spaced   out  ", {"spaced", "out"}},
        {"\"\"", {""}},
        {"say \"a \"\"q\"\" b\"", {"say", "a \"q\" b"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCommandLine(QString::fromUtf8(c.line)), c.args) << c.line;
}

;

TEST_F(FilesTest, CopyOverwritesAndReportsFailureClasses) {
    writeBytes(path(QStringLiteral("a")), "new");
    writeBytes(path(QStringLiteral("b")), "old content");
    EXPECT_TRUE(copyFile(path(QStringLiteral("a")), path(QStringLiteral("b"))).ok());
    EXPECT_EQ(readBytes(path(QStringLiteral("b"))), QByteArray("new"));

    EXPECT_EQ(copyFile(path(QStringLiteral("missing")), path(QStringLiteral("c"))).error,
              FileError::NotFound);
    EXPECT_EQ(copyFile(path(QStringLiteral("a")), path(QStringLiteral("no/dir/c"))).error,
              FileError::NotFound);
    // A failed copy leaves no temporary file in the folder.
    EXPECT_EQ(QDir(world.root()).entryList({QStringLiteral("*smkcopy*")}, QDir::Files).size(), 0);

    auto holder = startLockHolder(path(QStringLiteral("b")));
    EXPECT_EQ(copyFile(path(QStringLiteral("a")), path(QStringLiteral("b"))).error,
              FileError::InUse);
    holder->kill();
    holder->waitForFinished();
}

TEST_F(FilesTest, DeleteReportsMissingAndInUse) {
    writeBytes(path(QStringLiteral("x")), "x");
    auto holder = startLockHolder(path(QStringLiteral("x")));
    EXPECT_EQ(deleteFile(path(QStringLiteral("x"))).error, FileError::InUse);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("x"))));
    // The lock lasts as long as its process, and kill() does not wait for the end, so the delete
    // below needs waitForFinished().
    holder->kill();
    holder->waitForFinished();
    EXPECT_TRUE(deleteFile(path(QStringLiteral("x"))).ok());
    EXPECT_EQ(deleteFile(path(QStringLiteral("x"))).error, FileError::NotFound);
}

TEST_F(FilesTest, CreationTimeOfExistingFilesOnly) {
    writeBytes(path(QStringLiteral("t")), "t");
    const QDateTime created = fileCreationTime(path(QStringLiteral("t")));
    // secsTo() returns 0 for an invalid time, which would pass the check below.
    ASSERT_TRUE(created.isValid());
    EXPECT_LE(qAbs(created.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_FALSE(fileCreationTime(path(QStringLiteral("none"))).isValid());
}

;

TEST_F(SingleInstanceTest, MutexIsHeldUntilTheHolderEnds) {
    EXPECT_FALSE(namedMutexExists(QStringLiteral("Probe")));
    EXPECT_EQ(createNamedMutex(QStringLiteral("Probe")), MutexResult::Created);
    EXPECT_TRUE(namedMutexExists(QStringLiteral("Probe")));
    EXPECT_EQ(createNamedMutex(QStringLiteral("Probe")), MutexResult::AlreadyExists);

    // Another process holding it, then ending.
    auto holder = startMutexHolder(QStringLiteral("Other"));
    EXPECT_TRUE(namedMutexExists(QStringLiteral("Other")));
    holder->kill();
    holder->waitForFinished();
    // The mutex goes with its process, even one that was killed and could not release it.
    EXPECT_FALSE(namedMutexExists(QStringLiteral("Other")));
}

TEST_F(SingleInstanceTest, RestoreReachesTheRegisteredWindowInAnotherProcess) {
    int restored = 0;
    ASSERT_TRUE(registerWindowClass(QStringLiteral("TProbeForm"), [&] { ++restored; }));
    QProcess other;
    other.start(QStringLiteral(SMK_TEST_HELPER),
                {QStringLiteral("restore"), QStringLiteral("TProbeForm")});
    ASSERT_TRUE(other.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    // Events are handled while waiting, so that the callback can run in this process; the 20
    // seconds keep a stuck helper from blocking the run.
    while (other.state() != QProcess::NotRunning && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(other.exitCode(), 0);
    EXPECT_EQ(restored, 1);

    EXPECT_FALSE(restoreWindowOfClass(QStringLiteral("TNobodysForm")));
}

TEST(SystemInfo, StandInsFollowTheEnvironment) {
    qputenv("SMK_OS_VERSION", "10.0.19045");
    const OsVersionInfo v = osVersion();
    EXPECT_EQ(v.majorVersion, 10);
    EXPECT_EQ(v.minorVersion, 0);
    EXPECT_EQ(v.buildNumber, 19045);
    // The variable holds three numbers only; the platform id comes from osVersion() itself.
    EXPECT_EQ(v.platformId, 2);
    qunsetenv("SMK_OS_VERSION");
    EXPECT_GT(osVersion().majorVersion, 0);

    qputenv("SMK_COMPUTER_NAME", "CLINIC-PC.example.local");
    EXPECT_EQ(fullComputerName(), QStringLiteral("CLINIC-PC.example.local"));
    qunsetenv("SMK_COMPUTER_NAME");
    EXPECT_FALSE(fullComputerName().isEmpty());

    qputenv("SMK_INTERNET_STATE", "0");
    EXPECT_FALSE(isInternetConnected());
    qputenv("SMK_INTERNET_STATE", "1");
    EXPECT_TRUE(isInternetConnected());
    qunsetenv("SMK_INTERNET_STATE");
}
