/*
 * Starts the launcher both as a separate process and inside the test process, then checks what it
 * leaves behind: log lines, message boxes, database connections, the exit code and the globals
 * VersionCom and FTDBConnect. A test builds its own LauncherWorld and prepares the association,
 * database or service in it before the start, because the launcher reads them while it comes up.
 * The test with two processes polls the log and the server's connection count to learn how far the
 * first has got. In-process runs go through runLauncher(), whose timer closes a window that
 * becomes visible, so that the message loop ends.
 */
#include "FakeUiServices.h"
#include "LauncherWorld.h"
#include "common/KOACommon.h"
#include "dates/ComDateUtilSub.h"
#include "db/DBConnect.h"
#include "db/DBQuery.h"
#include "launcher/KOAApplication.h"
#include "platform/OwnPrograms.h"
#include "practicedata/DBModules.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Connections to the practice database "jdata", as the server counts them.
int jdataConnections() {
    // Asking the server takes in the connections of other processes, which FTDBConnect of this
    // process could not show. Empty output reads as 0, so a caller that polls simply asks again.
    QProcess client;
    // The MariaDB client accepts --defaults-extra-file only as its first argument. -N and -B drop
    // the heading and the table frame, which leaves the bare number for toInt().
    client.start(
        linuxProgram(QStringLiteral("/usr/bin/mariadb")),
        {QStringLiteral("--defaults-extra-file=") + qEnvironmentVariable("SMK_TEST_MARIADB_DIR") +
             QStringLiteral("/app.cnf"),
         QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"),
         QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE db = 'jdata'")});
    client.waitForFinished(20000);
    return client.readAllStandardOutput().trimmed().toInt();
}

} // namespace

TEST(LauncherStart, SecondStartEndsAtOnceAndWritesNothing) {
    LauncherWorld world;
    world.association(orzKoamura);
    auto first = startLauncher(world);
    // The news are the last thing its window reads while it is being created.
    ASSERT_TRUE(waitFor(
        [&] {
            return !world.logLines().filter(QStringLiteral("お知らせ読み込み(有効)")).isEmpty();
        },
        20000));
    // The snapshot is taken after the last start-up entry, so a line that differs later would come
    // from the second start.
    const QStringList lines = world.logLines();
    EXPECT_EQ(lines[0], QString(60, u'-'));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("[NONE]  KOASMK %1 ログモード: INFO")
                                      .arg(QString::fromUtf8(platform::own::KOASMK.version))));
    // Its window has connected to the practice database.
    EXPECT_TRUE(waitFor([] { return jdataConnections() > 0; }, 20000));

    auto second = startLauncher(world);
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(world.logLines(), lines);
    EXPECT_EQ(first->state(), QProcess::Running);

    first->terminate();
    first->waitForFinished(10000);
}

TEST(LauncherStart, WindowCreationFillsTheEraListFromTheNengoTable) {
    LauncherWorld world;
    world.association(orzKoamura);
    NengoList().clear();
    {
        // The block ends the query's life before releaseWindow(), since the query was built on a
        // pointer to the main connection.
        world.createWindow();
        ASSERT_FALSE(FTDBConnect->FConErr);
        TDBQuery q(&FTDBConnect->FMainCon);
        q.setSql(
            QStringLiteral("SELECT NE_ID, NE_TEXT_LONG, NE_CTRL_START FROM Nengo ORDER BY NE_ID"));
        q.open();
        // Without rows the size check and the loop below would pass on two empty lists.
        ASSERT_GT(q.recordCount(), 0);
        ASSERT_EQ(NengoList().size(), q.recordCount());
        for (const TNengo& era : NengoList()) {
            EXPECT_EQ(era.nengo_id, q.fields(0).asString());
            EXPECT_EQ(era.nengo_text_long, q.fields(1).asString());
            EXPECT_EQ(era.ctrl_start, q.fields(2).asInteger());
            q.next();
        }
    }
    world.releaseWindow();
    NengoList().clear();
    EXPECT_TRUE(world.ui->boxes.isEmpty());
}

namespace {

// Runs the launcher's routine in this process. A window that gets shown is ended through its
// exit action, as a user would, and `shown` says so.
int runLauncher(bool& shown) {
    shown = false;
    // KOASMKProgram() blocks in its message loop, so the closing has to come from a timer that
    // fires inside that loop. If no window gets shown, the timer finds nothing and `shown` stays
    // false.
    QTimer user;
    user.setInterval(100);
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TKOAMainForm*>(window); form && form->isVisible()) {
                shown = true;
                form->KoaFileExitAction->trigger();
            }
    });
    user.start();
    return KOASMKProgram();
}

} // namespace

TEST(LauncherStart, AnOrdinaryRunEndsWithTheReleaseAndExitCodeZero) {
    LauncherWorld world;
    world.association(orzKoamura);
    bool shown;
    EXPECT_EQ(runLauncher(shown), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(VersionCom, nullptr);
    EXPECT_EQ(FTDBConnect, nullptr);
    EXPECT_TRUE(world.ui->boxes.isEmpty());
    EXPECT_EQ(world.logEntries().last(), QStringLiteral("[INFO]  【操作】メイン画面-終了"));
}

TEST(LauncherStart, FailuresEndTheRunWithExitCodeZero) {
    struct Case {
        const char* name;
        std::function<void(LauncherWorld&)> setUp;
        // Compared as a beginning, because the service message goes on with a cause after its open
        // parenthesis.
        QString lastBox;
        bool logged; // the box's text is also an ERROR entry
    } cases[] = {
        {"migration marker missing", [](LauncherWorld&) {},
         QStringLiteral("新DBに移行する必要があります。"), false},
        {"database service missing",
         [](LauncherWorld& w) {
             w.association(orzKoamura);
#ifdef _WIN32
             w.removeServerService();
#else
             QFile::remove(w.drive() + QStringLiteral("/Program Files/MariaDB 10.4"));
#endif
         },
         QStringLiteral("DBサービスの起動に失敗しました。\r\n("), false},
        // The window's creation fails to connect: no message loop, but the release all the same.
        {"connection refused",
         [](LauncherWorld& w) {
             w.association(orzKoamura);
             KOASetConfigValue(QStringLiteral("db"), QStringLiteral("password"),
                               QStringLiteral("wrong"));
         },
         QStringLiteral("【起動情報】共通モジュールの初期設定に失敗しました。(全施術者情報の取得"
                        "に失敗)"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherWorld world;
        c.setUp(world);
        bool shown;
        EXPECT_EQ(runLauncher(shown), 0);
        EXPECT_FALSE(shown);
        EXPECT_EQ(VersionCom, nullptr);
        EXPECT_EQ(FTDBConnect, nullptr);
        ASSERT_FALSE(world.ui->boxes.isEmpty());
        EXPECT_TRUE(world.ui->boxes.last().text.startsWith(c.lastBox))
            << qPrintable(world.ui->boxes.last().text);
        // This looks for a whole entry, so in a logged case lastBox has to be the full text,
        // although the box check above would accept a longer one.
        EXPECT_EQ(world.logEntries().contains(QStringLiteral("[ERROR]  ") + c.lastBox), c.logged);
    }
}
