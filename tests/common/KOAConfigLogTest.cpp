/*
 * Checks where the programs keep their settings and logs and what they write there. The home
 * folder comes from SMK_HOME or, without it, from the program's own folder, and the internal name
 * in the program's version entries names the ini file. Each test that touches settings or logs
 * builds its own TestWorld, most often as KOASMK. KOAResetForTests() drops what the code keeps in
 * memory, so one process can play a restart or another program. Tests that count log lines have to
 * allow for the two header lines that each KOALogInit() writes.
 */
#include "FakeUiServices.h"
#include "TestSupport.h"
#include "common/FuncCommon.h"
#include "common/KOACommon.h"
#include "common/Settings.h"
#include "common/SmkException.h"
#include "common/TestHooks.h"
#include "platform/AppInfo.h"
#include "platform/OwnPrograms.h"
#include "platform/TestHooks.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

TEST(HomeFolder, FromTheEnvironmentOrTheProgramFolder) {
    TestWorld world;
    EXPECT_EQ(KOAGetHomeDirectory(), world.home());
    // With the variable gone, the program's own folder has to serve as home.
    qunsetenv("SMK_HOME");
    // Started from a folder whose path holds blanks.
    QDir().mkpath(world.root() + QStringLiteral("/Program Files/ソラメク"));
    platform::setApplicationFilePathForTests(world.root() +
                                             QStringLiteral("/Program Files/ソラメク/KOASMK"));
    // The version entries of this file supply the name in "config/KOASMK.ini", which is checked at
    // the end.
    writeOwnProgram(world.root() + QStringLiteral("/Program Files/ソラメク/KOASMK"),
                    QStringLiteral("KOASMK"));
    EXPECT_EQ(KOAGetHomeDirectory(), world.root() + QStringLiteral("/Program Files/ソラメク/"));
    // The test never makes the config folder, so the write has to create it along with the file.
    KOASetConfigValue(QStringLiteral("config"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_TRUE(
        QFile::exists(world.root() + QStringLiteral("/Program Files/ソラメク/config/KOASMK.ini")));
}

TEST(HomeFolder, TrailingSeparatorMakesNoDifference) {
    TestWorld world;
    const QString expected = world.home() + QStringLiteral("/config/KOASMK.ini");
    EXPECT_EQ(QDir::cleanPath(KOAConfigFilename()), expected);
    // Compared without cleanPath this time, so a doubled slash before "config" would fail.
    qputenv("SMK_HOME", (world.home() + u'/').toUtf8());
    EXPECT_EQ(KOAConfigFilename(), expected);
}

TEST(VersionInfo, OwnProgramsCarryTheirEntries) {
    TestWorld launcher(QStringLiteral("KOASMK"));
    EXPECT_EQ(KOAGetAppVersionInfo(veInternalName), QStringLiteral("KOASMK"));
    EXPECT_EQ(KOAGetAppVersionInfo(veFileVersion),
              QString::fromUtf8(platform::own::KOASMK.version));
    EXPECT_EQ(KOAGetAppVersionInfo(veProductName), QString::fromUtf8(platform::own::productName));
    EXPECT_EQ(KOAGetAppVersionInfo(veOriginalFilename), QStringLiteral("KOASMK.exe"));
    // Numbers outside the list of entries, above it or negative, give an empty text instead of an
    // error.
    EXPECT_EQ(KOAGetAppVersionInfo(12), QString());
    EXPECT_EQ(KOAGetAppVersionInfo(-1), QString());

    // The running program is still KOASMK, so these answers must come from the named file and not
    // from the program's own entries.
    const QString updater = launcher.root() + QStringLiteral("/program/KOAUpdate.exe");
    writeOwnProgram(updater, QStringLiteral("KOAUpdate"));
    EXPECT_EQ(KOAGetFileVersionInfo(updater, veFileDescription),
              QString::fromUtf8(platform::own::KOAUpdate.fileDescription));
    EXPECT_EQ(KOAGetFileVersionInfo(updater, veProductVersion),
              QString::fromUtf8(platform::own::KOAUpdate.version));
}

TEST(VersionInfo, OtherProgramsFromTheirPeResource) {
    const QString pe = qEnvironmentVariable("SMK_PE_FIXTURES");
    EXPECT_EQ(KOAGetFileVersionInfo(pe + QStringLiteral("/japanese.exe"), veCompanyName),
              QStringLiteral("株式会社ソラメク"));
    EXPECT_EQ(KOAGetFileVersionInfo(pe + QStringLiteral("/version10.exe"), veFileVersion),
              QStringLiteral("10.0.1.1"));
    // Only the first translation is looked at.
    EXPECT_FALSE(
        KOAGetFileVersionInfo(pe + QStringLiteral("/english.exe"), veFileVersion).isEmpty());
    // Each file lacks something different, from the translation up to the file itself. All give an
    // empty text, so a caller cannot tell the cases apart by the result.
    for (const char* name :
         {"no-translation.exe", "no-version.exe", "no-resources.exe", "missing.exe"})
        EXPECT_EQ(KOAGetFileVersionInfo(pe + u'/' + QString::fromUtf8(name), veFileVersion),
                  QString())
            << name;
}

TEST(ConfigStore, ProgramsKeepSeparateFiles) {
    TestWorld world(QStringLiteral("KOASMK"));
    KOASetConfigValue(QStringLiteral("config"), QStringLiteral("robots"),
                      QStringLiteral("https://one/robots.txt"));
    // Section and key are found regardless of case: written as "config" and "robots", read as
    // "CONFIG" and "Robots".
    EXPECT_EQ(
        KOAGetConfigValue(QStringLiteral("CONFIG"), QStringLiteral("Robots"), QStringLiteral("d")),
        QStringLiteral("https://one/robots.txt"));

    // The reset goes before the change of program, so that nothing remembered for KOASMK answers
    // for KOAUpdate.
    KOAResetForTests();
    platform::setApplicationFilePathForTests(world.root() + QStringLiteral("/program/KOAUpdate"));
    EXPECT_EQ(
        KOAGetConfigValue(QStringLiteral("config"), QStringLiteral("robots"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_TRUE(QFile::exists(world.home() + QStringLiteral("/config/KOASMK.ini")));
    // Reading a value that is not there returns the default and leaves no file behind.
    EXPECT_FALSE(QFile::exists(world.home() + QStringLiteral("/config/KOAUpdate.ini")));
}

TEST(Settings, TheFileWinsAndAMissingKeyGivesTheTablesDefault) {
    TestWorld world(QStringLiteral("KOAUpdate"));
    // The file is written directly and not through KOASetConfigValue(), so the test makes the
    // folder itself.
    QDir().mkpath(world.home() + QStringLiteral("/config"));
    writeAnsiFile(KOAConfigFilename(),
                  QStringLiteral("[SVN]\r\nUserName=alice\r\n[db]\r\npassword=\r\n"
                                 "[config]\r\nkoasite=https://koa.test\r\n"));
    // The first three come from the file, the others from the table of defaults. DbPassword and
    // SvnConfigDir are both empty for different reasons: the first has a key without a value in
    // the file, the second has no key there and an empty default.
    const struct {
        KOASetting setting;
        QString expected;
    } cases[] = {
        {KOASetting::SvnUserName, QStringLiteral("alice")},
        {KOASetting::DbPassword, QString()}, // present but empty: no default
        {KOASetting::KoaSite, QStringLiteral("https://koa.test")},
        {KOASetting::SvnPassword, QStringLiteral("qt318m")},
        {KOASetting::RepositoryUrl, QStringLiteral("https://update.soramek.jp/repos/smk/")},
        {KOASetting::SvnConfigDir, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KOAReadSetting(c.setting), c.expected) << KOASettingInfo(c.setting).key;
}

TEST(ConfigStore, AbsentAndEmptyValuesAndJapaneseKeys) {
    TestWorld world;
    EXPECT_EQ(KOAGetConfigValue(QStringLiteral("news"), QStringLiteral("x"), QStringLiteral("def")),
              QStringLiteral("def"));
    // Storing an empty text is not the same as removing the key: the next read returns the empty
    // text and no longer "def".
    KOASetConfigValue(QStringLiteral("news"), QStringLiteral("x"), QString());
    EXPECT_EQ(KOAGetConfigValue(QStringLiteral("news"), QStringLiteral("x"), QStringLiteral("def")),
              QString());
    const QString key = QStringLiteral("臨時総会のお知らせ①@2024年4月1日 (月)");
    KOASetConfigValue(QStringLiteral("news"), key, QStringLiteral("on"));
    // Looks at the raw bytes: the key must be stored in the ANSI code page, including the circled
    // digit.
    EXPECT_TRUE(readBytes(world.home() + QStringLiteral("/config/KOASMK.ini"))
                    .contains(platform::toAnsi(key)));
    // Forces the next read to take the key from the file, which proves that it survives the way
    // there and back.
    KOAResetForTests();
    EXPECT_EQ(KOAGetConfigValue(QStringLiteral("news"), key, QString()), QStringLiteral("on"));
}

TEST(ConfigStore, ProgramWithoutVersionResourceUsesDotIni) {
    TestWorld world(QStringLiteral("someprogram"));
    // Without version entries the internal name is empty, and only the extension is left of the
    // file name.
    EXPECT_EQ(KOAConfigFilename(), world.home() + QStringLiteral("/config/.ini"));
}

TEST(ConfigStore, MissingHomeGivesDefaultsAndLogs) {
    TestWorld world;
    // The log is opened while the home still exists, so it can take the error after SMK_HOME
    // points to a missing folder.
    KOALogInit(llInfo);
    const QString log = world.home() + QStringLiteral("/log/KOASMK.log");
    qputenv("SMK_HOME", (world.root() + QStringLiteral("/gone/home")).toUtf8());
    EXPECT_EQ(
        KOAGetConfigValue(QStringLiteral("config"), QStringLiteral("url"), QStringLiteral("d")),
        QStringLiteral("d"));
    KOASetConfigValue(QStringLiteral("config"), QStringLiteral("url"), QStringLiteral("x"));
    EXPECT_EQ(
        KOAGetConfigValue(QStringLiteral("config"), QStringLiteral("url"), QStringLiteral("d")),
        QStringLiteral("d"));
    const QStringList lines = world.logLines();
    // Two header lines and one error: the three calls fail for the same reason, but it is logged
    // once.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].contains(QStringLiteral("[ERROR]  except@KOAConfigFilename EOSError")));
    // A missing home is not created, unlike a missing config folder inside an existing home.
    EXPECT_FALSE(QDir(world.root() + QStringLiteral("/gone")).exists());
}

TEST(MainLog, HeaderFormatAndAppending) {
    TestWorld world;
    KOALogInit(llInfo);
    KOALog(llInfo, {QStringLiteral("【操作】メイン画面-起動")});
    KOALog(llDebug, {QStringLiteral("not written")});
    KOALog(llWarn, {QStringLiteral("two"), 42, QStringLiteral("values")});
    // Plays a second start of the program. Its header has to follow the old entries, which makes
    // six lines: two of header, two entries and two of header again.
    KOAResetForTests();
    KOALogInit(llInfo);

    const QByteArray raw = readBytes(world.home() + QStringLiteral("/log/KOASMK.log"));
    EXPECT_TRUE(raw.contains(platform::toAnsi(QStringLiteral("【操作】"))));
    // Equal counts mean that each line feed has its carriage return; a single bare one would make
    // the right side larger.
    EXPECT_EQ(raw.count("\r\n"), raw.count("\n"));
    const QStringList lines = world.logLines();
    ASSERT_EQ(lines.size(), 6);
    const QString stamp = QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} ");
    EXPECT_EQ(lines[0], QString(60, u'-'));
    // The version goes into a regular expression, where its dots would otherwise match any
    // character.
    const QString version =
        QRegularExpression::escape(QString::fromUtf8(platform::own::KOASMK.version));
    EXPECT_TRUE(QRegularExpression(
                    stamp + QStringLiteral("\\[NONE\\]  KOASMK %1 ログモード: INFO$").arg(version))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
    EXPECT_TRUE(QRegularExpression(stamp + QStringLiteral("\\[INFO\\]  【操作】メイン画面-起動$"))
                    .match(lines[2])
                    .hasMatch());
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" [WARN]  two 42 values")));
    EXPECT_EQ(lines[4], QString(60, u'-'));
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("ログモード: INFO")));
}

TEST(MainLog, ThresholdAndLineBreaks) {
    TestWorld world;
    KOALogInit(llError);
    KOALog(llWarn, {QStringLiteral("below")});
    // The level llNone is written whatever the threshold is, while the warning before it falls
    // below llError and is dropped.
    KOALog(llNone, {QStringLiteral("always")});
    // A line break inside a text is kept, so this entry takes two lines and the second has no time
    // or level. With the header and the entry before it that makes five.
    KOALog(llError, {QStringLiteral("first\r\nsecond")});
    const QStringList lines = world.logLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("ログモード: ERROR")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("[NONE]  always")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("[ERROR]  first")));
    EXPECT_EQ(lines[4], QStringLiteral("second"));
}

TEST(MainLog, EntriesAndSettingsFromSeveralThreadsStayWhole) {
    TestWorld world;
    KOALogInit(llInfo);
    constexpr int kThreads = 4;
    constexpr int kEntries = 300;
    // Atomic because several threads may count at once. The workers only count, and the check
    // itself waits until they have been joined.
    std::atomic<int> badReads = 0;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &badReads] {
            const QString name = QStringLiteral("thread%1").arg(t);
            for (int i = 0; i < kEntries; ++i) {
                // Thread 0 passes a QStringList and the others a mixed list, so both forms of the
                // call run side by side.
                if (t == 0)
                    KOALog(llInfo, QStringList{name, QString::number(i), QStringLiteral("一覧")});
                else
                    KOALog(llInfo, {name, i, QStringLiteral("一覧")});
                // The other thread writes numbers; a read sees one of them or nothing yet.
                const QString value = KOAGetConfigValue(QStringLiteral("config"),
                                                        QStringLiteral("k"), QStringLiteral("-"));
                bool number = false;
                value.toInt(&number);
                if (!number && value != u"-")
                    ++badReads;
            }
        });
    // Writes from the main thread while the workers read. The last value is 49, which the check
    // after the join expects.
    for (int i = 0; i < 50; ++i)
        KOASetConfigValue(QStringLiteral("config"), QStringLiteral("k"), QString::number(i));
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(badReads, 0);
    EXPECT_EQ(KOAGetConfigValue(QStringLiteral("config"), QStringLiteral("k"), QString()),
              QStringLiteral("49"));
    // Skips the two header lines; 4 threads with 300 entries each must leave exactly 1200 lines.
    const QStringList lines = world.logLines().mid(2);
    ASSERT_EQ(lines.size(), kThreads * kEntries);
    // Anchored at both ends, so two entries mixed on one line or an entry cut short does not
    // match.
    const QRegularExpression entry(QStringLiteral(
        "^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} \\[INFO\\]  thread\\d \\d+ 一覧$"));
    for (const QString& line : lines)
        ASSERT_TRUE(entry.match(line).hasMatch()) << line.toStdString();
}

TEST(MainLog, ExceptionEntryWithoutStackEndsInABlank) {
    TestWorld world;
    KOALogInit(llInfo);
    // An entry is made of the caller's text, the exception's type, its unit and its message. A
    // standard exception gets "std" as its unit. The closing blank stands before the empty place
    // of the stack.
    KOALogException(llError, QStringLiteral("except@KOAIsInternet"),
                    osError(QStringLiteral("接続できません")));
    KOALogException(llError, QStringLiteral("except@Std"), std::out_of_range("index"));
    const QStringList lines = world.logLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].endsWith(
        QStringLiteral("[ERROR]  except@KOAIsInternet EOSError SysUtils 接続できません ")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("[ERROR]  except@Std out_of_range std index ")));
}

TEST(MainLog, UnwritableHomeShowsOneBoxAndRunsWithoutLog) {
    TestWorld world;
    ScopedFakeUi ui;
    qputenv("SMK_HOME", (world.root() + QStringLiteral("/removed")).toUtf8());
    KOALogInit(llInfo);
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("ログファイルが書き込ません。"));
    EXPECT_EQ(ui->boxes[0].title, QStringLiteral("致命的エラー"));
    EXPECT_EQ(ui->boxes[0].kind, UiServices::Box::Error);
    // With no log file, later entries are dropped without a further box, so the user sees the
    // error once and the program carries on.
    KOALog(llFatal, {QStringLiteral("lost")});
    KOALogException(llError, QStringLiteral("except@X"), osError(QStringLiteral("lost too")));
    EXPECT_EQ(ui->boxes.size(), 1);
    EXPECT_FALSE(QDir(world.root() + QStringLiteral("/removed")).exists());
}

TEST(HelperLog, ClosedChannelDiscardsAndOpenChannelUsesItsScale) {
    TestWorld world;
    const QString path = world.root() + QStringLiteral("/helper.log");
    comWriteLog(clError, {QStringLiteral("discarded")});
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(comLogOpen(path, clDetail));
    // The helper log has its own levels: opened at clDetail it takes progress entries, while
    // clDebug lies below and is dropped.
    comWriteLog(clDebug, {QStringLiteral("below")});
    comWriteLog(clDetail, {QStringLiteral("progress")});
    comLogClose();
    EXPECT_TRUE(readAnsiFile(path).endsWith(QStringLiteral(" [DETAIL]  progress\r\n")));
    // One line break in the whole file: the dropped entry left nothing, and unlike the main log
    // this one starts without a header.
    EXPECT_EQ(readAnsiFile(path).count(u'\n'), 1);
}
