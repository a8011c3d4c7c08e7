/*
 * Checks the internet reachability test against an HTTPS server whose base addresses come from the
 * environment. The fixture gives each test its own world, a clock, a CA file and a forced
 * connection state. A test either calls KOACheckRobots with a URL and a target file, or stores the
 * URL under config/robots, where KOAIsInternet picks it up. The outcome is read from the return
 * value, the WARN lines in the log and the files left in the temporary folder.
 */
#include "TestSupport.h"
#include "common/KOACommon.h"
#include "platform/TestHooks.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

class InternetTest : public ::testing::Test {
protected:
    TestWorld world;
    // The pauses between attempts take no time.
    platform::TestClock clock;
    QString base = qEnvironmentVariable("SMK_TEST_HTTPS_BASE");
    QString badBase = qEnvironmentVariable("SMK_TEST_HTTPS_BAD_BASE");

    void SetUp() override {
        platform::setOverrideForTests(platform::Override::CaFile,
                                      qEnvironmentVariable("SMK_TEST_CA_FILE"));
        platform::setOverrideForTests(platform::Override::InternetState, QStringLiteral("1"));
        KOALogInit(llInfo);
    }
    // GoogleTest calls this after a failed ASSERT too, so the overrides do not reach the next
    // test.
    void TearDown() override {
        platform::clearOverrideForTests(platform::Override::CaFile);
        platform::clearOverrideForTests(platform::Override::InternetState);
    }
    // Retries are counted by their log entries, so a WARN line of another kind would be counted as
    // a retry as well.
    QStringList retries() const { return world.logLines().filter(QStringLiteral("[WARN]")); }
    QStringList tempFiles() const {
        // Hidden files are listed too, so a leftover whose name begins with a dot still fails the
        // emptiness checks.
        return QDir(world.temp()).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(InternetTest, RobotsFileDecidesByItsFirstLine) {
    const QString file = world.temp() + QStringLiteral("/robots-check");
    struct {
        QString url;
        bool expected;
    } cases[] = {
        {base + QStringLiteral("/robots.txt"), true},
        {base + QStringLiteral("/bom/robots.txt"), true},
        {base + QStringLiteral("/html/robots.txt"), false},
        {base + QStringLiteral("/empty/robots.txt"), false},
        {base + QStringLiteral("/missing/robots.txt"), false},
        {badBase + QStringLiteral("/robots.txt"), false}, // certificate from an unknown CA
        {QStringLiteral("https://localhost:1/robots.txt"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KOACheckRobots(c.url, file), c.expected) << c.url.toStdString();
    // The URL is the one that succeeds above, so only the target path in a folder that does not
    // exist can make this false.
    EXPECT_FALSE(KOACheckRobots(base + QStringLiteral("/robots.txt"),
                                world.root() + QStringLiteral("/no/dir/f")));
}

TEST_F(InternetTest, ReachableOnTheFirstAttempt) {
    KOASetConfigValue(QStringLiteral("config"), QStringLiteral("robots"),
                      base + QStringLiteral("/robots.txt"));
    EXPECT_TRUE(KOAIsInternet());
    EXPECT_TRUE(retries().isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(InternetTest, UnreachableAfterFourAttemptsWithThreeRetryEntries) {
    KOASetConfigValue(QStringLiteral("config"), QStringLiteral("robots"),
                      base + QStringLiteral("/html/robots.txt"));
    EXPECT_FALSE(KOAIsInternet());
    const QStringList warn = retries();
    ASSERT_EQ(warn.size(), 3);
    // The index starts at 0 but the messages count from 1, so warn[0] must end with 1回目.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(warn[i].endsWith(
            QStringLiteral("[WARN]  インターネット接続確認リトライ(%1回目)").arg(i + 1)));
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(InternetTest, NoConnectionAtAllAlsoRetries) {
    // This replaces the "1" from SetUp. The URL is a good one, so the failure comes from the
    // connection state alone.
    platform::setOverrideForTests(platform::Override::InternetState, QStringLiteral("0"));
    KOASetConfigValue(QStringLiteral("config"), QStringLiteral("robots"),
                      base + QStringLiteral("/robots.txt"));
    EXPECT_FALSE(KOAIsInternet());
    EXPECT_EQ(retries().size(), 3);
}

TEST_F(InternetTest, SecondAttemptSucceedsAfterOneRetry) {
    // The first attempt finds no temporary folder; it appears before the second.
    const QString temp = world.temp();
    QDir(temp).removeRecursively();
    KOASetConfigValue(QStringLiteral("config"), QStringLiteral("robots"),
                      base + QStringLiteral("/robots.txt"));
    clock.onSleep([&](std::chrono::milliseconds) { QDir().mkpath(temp); });
    EXPECT_TRUE(KOAIsInternet());
    const QStringList warn = retries();
    ASSERT_EQ(warn.size(), 1);
    EXPECT_TRUE(warn[0].endsWith(QStringLiteral("インターネット接続確認リトライ(1回目)")));
    // The failed first attempt leaves one exception entry and does not end the loop.
    EXPECT_EQ(world.logLines().filter(QStringLiteral("[ERROR]  except@KOAIsInternet")).size(), 1);
    EXPECT_TRUE(tempFiles().isEmpty());
}
