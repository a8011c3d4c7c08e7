#include "PlatformFixtures.h"
#include "platform/Files.h"
#include "platform/Overrides.h"
#include "platform/Process.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/TestHooks.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace platform;

TEST_F(ProcessTest, MissingProgramGivesMinusOne) {
    ProcessRequest request;
    request.arguments = {QStringLiteral("C:\\nothing\\here.exe")};
    EXPECT_EQ(runProcess(request), -1);
    request.arguments = {};
    EXPECT_EQ(runProcess(request), -1);
}

TEST(TextCodec, Cp932RoundTripsMicrosoftExtensions) {
    platform::clearOverrideForTests(platform::Override::CodePage);
    EXPECT_EQ(ansiCodePage(), 932);
    const QString text = QStringLiteral("お知らせ①～髙﨑Ⅹ㈱ｶﾅ");
    const QByteArray bytes = toAnsi(text);
    EXPECT_EQ(bytes.left(2), QByteArray("\x82\xA8"));
    EXPECT_TRUE(bytes.contains("\x87\x40")); // ① in the NEC row 13
    EXPECT_TRUE(bytes.contains("\x81\x60")); // ～ as Windows maps it
    EXPECT_EQ(fromAnsi(bytes), text);
}

TEST(TextCodec, UnconvertibleCharactersBecomeReplacements) {
    EXPECT_EQ(encodeCodePage(QStringLiteral("a😀b"), 932), QByteArray("a?b"));
    EXPECT_EQ(decodeCodePage(QByteArray("a\x82"), 932), QStringLiteral("a・"));
}

TEST(Process, SplitsCommandLinesLikeTheCRuntime) {
    struct {
        const char* line;
        QStringList args;
    } cases[] = {
        {"C:\\x\\prog.exe /a", {u"C:\\x\\prog.exe"_s, u"/a"_s}},
        {"\"C:\\Program Files\\x.exe\" /f /n", {u"C:\\Program Files\\x.exe"_s, u"/f"_s, u"/n"_s}},
        {"a\\\\\\\"b c", {u"a\\\"b"_s, u"c"_s}},
        {"  spaced   out  ", {u"spaced"_s, u"out"_s}},
        {"\"\"", {u""_s}},
        {"say \"a \"\"q\"\" b\"", {u"say"_s, u"a \"q\" b"_s}},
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
    holder->kill();
    holder->waitForFinished();
    EXPECT_TRUE(deleteFile(path(QStringLiteral("x"))).ok());
    EXPECT_EQ(deleteFile(path(QStringLiteral("x"))).error, FileError::NotFound);
}

TEST_F(FilesTest, OwnFoldersAreRemovedWithoutGoingThroughLinks) {
    // Something the clean-up must never reach, behind a link to a folder (and off Windows a link to
    // a file: Wine shows those as the file itself, Windows as the reparse point they are).
    writeBytes(path(QStringLiteral("elsewhere/keep.txt")), "keep");
    const QString folder = path(QStringLiteral("own"));
    writeBytes(folder + QStringLiteral("/stdOut.txt"), "out");
    ASSERT_TRUE(makeLink(path(QStringLiteral("elsewhere")), folder + QStringLiteral("/sub")));
    EXPECT_TRUE(isLink(folder + QStringLiteral("/sub")));
    EXPECT_FALSE(isLink(folder + QStringLiteral("/stdOut.txt")));
#ifndef _WIN32
    ASSERT_TRUE(makeLink(path(QStringLiteral("elsewhere/keep.txt")),
                         folder + QStringLiteral("/stdErr.txt")));
    EXPECT_TRUE(isLink(folder + QStringLiteral("/stdErr.txt")));
#endif
    EXPECT_FALSE(isLink(folder));

    const QStringList names{QStringLiteral("stdOut.txt"), QStringLiteral("stdErr.txt")};
    EXPECT_FALSE(removeOwnFolder(folder, names));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/stdOut.txt")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/sub")).isDir());
    EXPECT_EQ(readBytes(path(QStringLiteral("elsewhere/keep.txt"))), QByteArray("keep"));

    // A link in the folder's place leads elsewhere: it is left alone.
    const QString planted = path(QStringLiteral("planted"));
    ASSERT_TRUE(makeLink(path(QStringLiteral("elsewhere")), planted));
    EXPECT_FALSE(removeOwnFolder(planted, {QStringLiteral("keep.txt")}));
    EXPECT_EQ(readBytes(path(QStringLiteral("elsewhere/keep.txt"))), QByteArray("keep"));

    // Ours alone, it goes; gone already counts as gone.
    const QString alone = path(QStringLiteral("alone"));
    writeBytes(alone + QStringLiteral("/stdErr.txt"), "err");
    EXPECT_TRUE(removeOwnFolder(alone, names));
    EXPECT_FALSE(QFileInfo::exists(alone));
    EXPECT_TRUE(removeOwnFolder(alone, names));
}

TEST_F(FilesTest, PrivateFilesAreMadeAnewForTheirOwnerOnly) {
    const QString folder = privateFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    const QString file = folder + QStringLiteral("/private-test.cnf");
    QFile::remove(file);
    ASSERT_TRUE(writePrivateFile(file, "[client]\npassword=x\n"));
    EXPECT_EQ(readBytes(file), QByteArray("[client]\npassword=x\n"));
    EXPECT_TRUE(isOwnerOnly(file));
    EXPECT_FALSE(writePrivateFile(file, "again")) << "an existing file is never written";
    EXPECT_EQ(readBytes(file), QByteArray("[client]\npassword=x\n"));
    QFile::remove(file);
    // The same check tells a file of the system's defaults apart.
    writeBytes(path(QStringLiteral("plain.cnf")), "");
    EXPECT_FALSE(isOwnerOnly(path(QStringLiteral("plain.cnf"))));
}

TEST_F(FilesTest, CreationTimeOfExistingFilesOnly) {
    writeBytes(path(QStringLiteral("t")), "t");
    const QDateTime created = fileCreationTime(path(QStringLiteral("t")));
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
    EXPECT_FALSE(namedMutexExists(QStringLiteral("Other")));
}

TEST_F(SingleInstanceTest, RestoreReachesTheRegisteredWindowInAnotherProcess) {
    int restored = 0;
    ASSERT_TRUE(registerWindowClass(QStringLiteral("TProbeForm"), [&] { ++restored; }));
    QProcess other;
    other.start(QStringLiteral(SMK_TEST_HELPER),
                {QStringLiteral("restore"), QStringLiteral("TProbeForm")});
    ASSERT_TRUE(other.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(other.exitCode(), 0);
    EXPECT_EQ(restored, 1);

    EXPECT_FALSE(restoreWindowOfClass(QStringLiteral("TNobodysForm")));
}

TEST(Overrides, OnlyTheHomeFolderIsTakenFromTheEnvironmentOfAWindowsProgram) {
    for (int i = 0; i <= int(Override::ServiceManager); ++i) {
        const OverrideEntry& entry = overrideInfo(Override(i));
        SCOPED_TRACE(entry.variable);
        const QByteArray saved = qgetenv(entry.variable);
        qputenv(entry.variable, "C:\\planted");
#ifdef _WIN32
        const bool read = entry.product;
#else
        const bool read = true; // the stand-ins of Windows are made of them
#endif
        EXPECT_EQ(overrideValue(Override(i)), read ? QStringLiteral("C:\\planted") : QString());
        // A test's own setting wins in every build.
        setOverrideForTests(Override(i), QStringLiteral("set"));
        EXPECT_EQ(overrideValue(Override(i)), QStringLiteral("set"));
        clearOverrideForTests(Override(i));
        if (saved.isNull())
            qunsetenv(entry.variable);
        else
            qputenv(entry.variable, saved);
    }
    EXPECT_STREQ(overrideInfo(Override::Home).variable, "SMK_HOME");
}

TEST(SystemInfo, StandInsFollowTheEnvironment) {
    platform::setOverrideForTests(platform::Override::OsVersion, QStringLiteral("10.0.19045"));
    const OsVersionInfo v = osVersion();
    EXPECT_EQ(v.majorVersion, 10);
    EXPECT_EQ(v.minorVersion, 0);
    EXPECT_EQ(v.buildNumber, 19045);
    EXPECT_EQ(v.platformId, 2);
    platform::clearOverrideForTests(platform::Override::OsVersion);
    EXPECT_GT(osVersion().majorVersion, 0);

    platform::setOverrideForTests(platform::Override::ComputerName,
                                  QStringLiteral("CLINIC-PC.example.local"));
    EXPECT_EQ(fullComputerName(), QStringLiteral("CLINIC-PC.example.local"));
    platform::clearOverrideForTests(platform::Override::ComputerName);
    EXPECT_FALSE(fullComputerName().isEmpty());

    platform::setOverrideForTests(platform::Override::InternetState, QStringLiteral("0"));
    EXPECT_FALSE(isInternetConnected());
    platform::setOverrideForTests(platform::Override::InternetState, QStringLiteral("1"));
    EXPECT_TRUE(isInternetConnected());
    platform::clearOverrideForTests(platform::Override::InternetState);
}
