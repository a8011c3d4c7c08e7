#include "LauncherWorld.h"
#include "common/KOACommon.h"
#include "common/TestHooks.h"
#include "launcher/PGJHKNotCheckVerup.h"
#include "launcher/PGJHKVerupList.h"
#include "platform/TestHooks.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString judoFolder = QStringLiteral("/カナリエ/カナリエ会員総合システム");
const QString pendingCaption =
    QStringLiteral("ソラメク - アプリケーションのバージョンアップがあります。");
const QString failedCaption = QStringLiteral(
    "ソラメク - バージョンアップが失敗しています。もう一度バージョンアップを実行してください。");

// Message boxes answered as FakeUiServices does, and a look at the window whenever a wait for a
// child process lets events through.
class RecordingUi : public FakeUiServices {
public:
    // Optional hook, run after the base class has handled the events. It may capture locals of a
    // test by reference, so it has to be reset before they go.
    std::function<void()> onPump;
    void processEvents() override {
        FakeUiServices::processEvents();
        if (onPump)
            onPump();
    }
};

// Workstations reachable from the internet (the test server's robots file), so that the check
// gets past its first row.
class VersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both settings are needed to get past the internet check: the certificate file lets the
        // test server's HTTPS be accepted, and "1" stands for connected.
        platform::setOverrideForTests(platform::Override::CaFile,
                                      qEnvironmentVariable("SMK_TEST_CA_FILE"));
        platform::setOverrideForTests(platform::Override::InternetState, QStringLiteral("1"));
    }
    // The overrides belong to no object and would carry over to later tests, for example the "0"
    // that NoInternet sets.
    void TearDown() override {
        platform::clearOverrideForTests(platform::Override::CaFile);
        platform::clearOverrideForTests(platform::Override::InternetState);
    }

    static std::unique_ptr<LauncherWorld> newWorld() {
        auto world = std::make_unique<LauncherWorld>();
        // Needs the world first, since the settings are read from its home; a test creates the
        // window after this and so checks against the test server.
        KOASetConfigValue(QStringLiteral("config"), QStringLiteral("robots"),
                          qEnvironmentVariable("SMK_TEST_HTTPS_BASE") +
                              QStringLiteral("/robots.txt"));
        return world;
    }
    // A claims program: a copy of a PE fixture, or none at all.
    static void program(const LauncherWorld& world, const QString& path, const char* fixture) {
        const QString target = world.drive() + path;
        // QFile::copy does not overwrite, so an earlier program has to go first. With a null
        // fixture nothing is copied afterwards, which leaves a folder without the program.
        QFile::remove(target);
        QDir().mkpath(QFileInfo(target).path());
        if (fixture) {
            ASSERT_TRUE(QFile::copy(qEnvironmentVariable("SMK_PE_FIXTURES") + u'/' +
                                        QString::fromLatin1(fixture),
                                    target));
        }
    }
    static void judoTarget(LauncherWorld& world, const char* version) {
        world.writeData(QStringLiteral("JHVer.ini"),
                        QByteArray("[version]\r\nJver=") + version +
                            "\r\nHver=2.0.1.1\r\nJplusver=2.0.1.1\r\nEZRver=2.0.1.1\r\n"
                            "JHKver=2.0.1.1\r\n");
    }
    // Version-up records of a practitioner's database, oldest first.
    static void records(const char* database, const QStringList& fails) {
        // Old records are removed first, so the table holds exactly the given ones. A null QString
        // becomes SQL NULL, a record without failure; any other string is stored in quotes, for
        // instance VALUES ('J', '2.01.1', '失敗').
        QString sql =
            QStringLiteral("DELETE FROM %1.versioninfo;").arg(QString::fromLatin1(database));
        for (const QString& fail : fails)
            sql += QStringLiteral("INSERT INTO %1.versioninfo (`SYSTEM`, VERSION, V_FAIL) "
                                  "VALUES ('J', '2.01.1', %2);")
                       .arg(QString::fromLatin1(database),
                            fail.isNull() ? QStringLiteral("NULL") : u'\'' + fail + u'\'');
        LauncherWorld::sql(sql);
    }
    // What one more check shows and logs.
    struct State {
        // Two flags and not one, since the title can have a third colour: during a run it is black
        // and both are false.
        bool red = false;
        bool highlight = false;
        QString caption;
        QString toolTip;
        bool enabled = false;
        QStringList entries;
    };
    static State check(LauncherWorld& world) {
        // Creating the window has already run a check, so the lines logged before this point are
        // left out of the result.
        const int from = static_cast<int>(world.logLines().size());
        world.window->KOAVersionCheckAction->trigger();
        State s;
        const QColor colour = world.window->KOATitlePanel->color();
        s.red = colour == QColor(Qt::red);
        s.highlight =
            colour == QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        s.caption = world.window->KOATitlePanel->caption();
        s.toolTip = world.window->KOATitlePanel->toolTip();
        s.enabled = world.window->KOAVersionUpAction->isEnabled();
        // The button itself, not only its action.
        EXPECT_EQ(world.window->KOAVersionUpButton->isEnabled(), s.enabled);
        s.entries = world.logEntries(from);
        return s;
    }
};

QString pendingEntry(const QString& what) {
    return QStringLiteral(
               "[INFO]  【イベント】メイン画面-アプリケーションのバージョンアップがあります。") +
           what;
}
QString failedEntry(const QString& what) {
    return QStringLiteral("[INFO]  【イベント】メイン画面-バージョンアップが失敗しています。"
                          "もう一度バージョンアップを実行してください。") +
           what;
}

} // namespace

// Each case prepares its own world, and the expected values cover the whole outcome: colour,
// caption, tool tip, button and log. An unknown association or the lack of a valid practitioner
// ends with a red title, but with neither a log entry nor an enabled button.
TEST_F(VersionTest, TitleStates) {
    const QStringList none;
    struct {
        const char* name;
        std::function<void(LauncherWorld&)> setUp;
        bool red;
        QString caption;
        bool enabled;
        QStringList entries;
    } cases[] = {
        {"unknown association", [](LauncherWorld& w) { w.association(orzNone); }, true,
         QStringLiteral("団体が不明です。"), false, none},
        {"no valid practitioner",
         [](LauncherWorld& w) { w.practitioner(LauncherWorld::Judo, QStringLiteral("131234")); },
         true, QStringLiteral("有効な施術者が存在しません。"), false, none},
        {"older program",
         [](LauncherWorld& w) {
             w.association(orzKoamura);
             program(w, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe"); // 2.0.1.1
             judoTarget(w, "2.0.2.0");
         },
         true, pendingCaption, true, QStringList{pendingEntry(QStringLiteral("(柔整 2011→2020)"))}},
        {"program without a version resource",
         [](LauncherWorld& w) {
             // judoTarget is not called here, so the target in the entry, 2011, is the one the
             // world starts with. It is above the -1 that stands for no version.
             w.association(orzKoamura);
             program(w, judoFolder + QStringLiteral("/SJMAIN.exe"), "no-version.exe");
         },
         true, pendingCaption, true, QStringList{pendingEntry(QStringLiteral("(柔整 -1→2011)"))}},
        {"up to date",
         [](LauncherWorld& w) {
             // Versions are equal, and of the two records the later one has no failure; an old
             // failure that was followed by a success does not count.
             w.association(orzKoamura);
             program(w, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
             records("jdata", {QStringLiteral("失敗"), QString()});
         },
         false, QStringLiteral("ソラメク"), false, none},
        {"no version ini",
         [](LauncherWorld& w) {
             // Without JHVer.ini there is no target to compare with, and the window reports
             // nothing instead of an error.
             w.association(orzKoamura);
             program(w, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
             QFile::remove(w.home() + QStringLiteral("/data/JHVer.ini"));
         },
         false, QStringLiteral("ソラメク"), false, none},
        {"last version-up failed",
         [](LauncherWorld& w) {
             // The same two records the other way round. The failure now comes last and enables
             // the button, so that the run can be repeated though 2011 equals 2011.
             w.association(orzKoamura);
             program(w, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
             records("jdata", {QString(), QStringLiteral("失敗")});
         },
         true, failedCaption, true, QStringList{failedEntry(QStringLiteral("(柔整 2011→2011)"))}},
        {"no claims system",
         [](LauncherWorld& w) {
             w.association(orzKoamura);
             program(w, judoFolder + QStringLiteral("/SJMAIN.exe"), nullptr);
             writeAnsiFile(QFileInfo(w.programPath()).path() + QStringLiteral("/TestInCompany.ini"),
                           QStringLiteral("[setting]\r\nOrganization=1\r\nValidUser=1\r\n"));
         },
         true, QStringLiteral("ソラメク - レセコンがインストールされておりません。"), false,
         QStringList{QStringLiteral(
             "[WARN]  【イベント】メイン画面-レセコンがインストールされておりません。")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = newWorld();
        c.setUp(*world);
        world->createWindow();
        const State s = check(*world);
        EXPECT_EQ(s.red, c.red);
        EXPECT_EQ(s.highlight, !c.red);
        EXPECT_EQ(s.caption, c.caption);
        EXPECT_EQ(s.toolTip, c.caption);
        EXPECT_EQ(s.enabled, c.enabled);
        EXPECT_EQ(s.entries, c.entries);
        EXPECT_TRUE(world->ui->boxes.isEmpty());
    }
}

TEST_F(VersionTest, NoInternet) {
    auto world = newWorld();
    world->association(orzKoamura);
    world->createWindow();
    // Switched off after the window exists, so the window's first check still gets through and the
    // three retries below belong to the triggered one.
    platform::setOverrideForTests(platform::Override::InternetState, QStringLiteral("0"));
    const State s = check(*world);
    EXPECT_TRUE(s.red);
    EXPECT_EQ(s.caption, QStringLiteral("インターネットに接続されておりません。"));
    EXPECT_EQ(s.toolTip, s.caption);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(
        s.entries,
        (QStringList{u"[WARN]  インターネット接続確認リトライ(1回目)"_s,
                     u"[WARN]  インターネット接続確認リトライ(2回目)"_s,
                     u"[WARN]  インターネット接続確認リトライ(3回目)"_s,
                     u"[WARN]  【イベント】メイン画面-インターネットに接続されておりません。"_s}));
}

TEST_F(VersionTest, SwitchingSystemChecksEveryPractitionerThatIsNotLeftOut) {
    auto world = newWorld();
    world->switchingSystem();
    world->association(orzKoamura);
    // 01 (judo therapy) is up to date; 02 (acupuncture) has no program at all.
    program(*world, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
    world->createWindow();
    State s = check(*world);
    EXPECT_EQ(s.caption, pendingCaption);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.entries, QStringList{pendingEntry(QStringLiteral("(BDE番号：02)(鍼灸 -1→2011)"))});

    // Written to the table while the window is open; the next check has to read the flag again and
    // not keep what it loaded at the start.
    LauncherWorld::sql(
        QStringLiteral("UPDATE jdatajhk.BDE_CONT SET BDE_NOT_CHK_VERUP = 1 WHERE BDE_NO = '02'"));
    s = check(*world);
    EXPECT_EQ(s.caption, QStringLiteral("ソラメク"));
    EXPECT_FALSE(s.enabled);
    EXPECT_TRUE(s.entries.isEmpty());

    // The practitioner's own database holds its version-up records.
    LauncherWorld::sql(
        QStringLiteral("UPDATE jdatajhk.BDE_CONT SET BDE_NOT_CHK_VERUP = 0 WHERE BDE_NO = '02'"));
    program(*world, QStringLiteral("/sejutsusya/02/HRKMAIN.exe"), "japanese.exe");
    records("jdata02", {QStringLiteral("失敗")});
    s = check(*world);
    EXPECT_EQ(s.caption, failedCaption);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.entries, QStringList{failedEntry(QStringLiteral("(BDE番号：02)(鍼灸 2011→2011)"))});
}

TEST_F(VersionTest, APractitionerDatabaseWithoutVersionRecordsIsReportedAndTheWindowGoesOn) {
    auto world = newWorld();
    // Removed before the window is created, so the error strikes in its first check. It has to end
    // in a message box and not keep the window from opening.
    LauncherWorld::sql(QStringLiteral("DROP TABLE jdata02.versioninfo"));
    // Works also when an ASSERT ends the test early. LIKE copies the table's structure without
    // rows, and this runs before the world is destroyed, being declared after it.
    struct Restore {
        ~Restore() {
            LauncherWorld::sql(
                QStringLiteral("CREATE TABLE jdata02.versioninfo LIKE jdata.versioninfo"));
        }
    } restore;
    world->switchingSystem();
    world->association(orzKoamura);
    program(*world, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
    program(*world, QStringLiteral("/sejutsusya/02/HRKMAIN.exe"), "japanese.exe");
    TKOAMainForm& form = world->createWindow();
    ASSERT_FALSE(world->ui->boxes.isEmpty());
    const QString text = world->ui->boxes.last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("システムエラー発生\r\n\r\nEDatabaseError\r\n")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("versioninfo"), Qt::CaseInsensitive));
    EXPECT_FALSE(form.KOAVersionUpAction->isEnabled());
    form.show();
    EXPECT_TRUE(form.isVisible());
}

namespace {

// The stand-ins of the updater and of the claims systems' updater: each notes its command line
// and folder and ends with the code it was given.
void standIn(const QString& path, const QString& record, int code) {
    // The mode text has one item a line: the action, the file to note in, and the exit code. With
    // code 100 it ends in 100, which the window gets as the updater's result.
    const QString mode = QStringLiteral("note\n%1\n%2").arg(record).arg(code);
    writeStandIn(path, mode);
    // The window copies the updater from "bin" into the home; the mode has to be there too.
    const QFileInfo file(path);
    if (file.dir().dirName() == u"bin")
        writeBytes(
            file.dir().filePath(QStringLiteral("../") + file.fileName() + QStringLiteral(".mode")),
            mode.toUtf8());
}

} // namespace

TEST_F(VersionTest, VersionUpPaths) {
    const QString confirm = QStringLiteral("システムのバージョンアップを実施しますか？");
    const QString download = QStringLiteral(
        "アップデートプログラムのダウンロードに失敗しました。サポート先に連絡してください。");
    const QString started =
        QStringLiteral("[INFO]  【操作】メイン画面-バージョンアップを実行します。");
    const QString recheck = pendingEntry(QStringLiteral("(柔整 2011→2020)"));
#ifdef _WIN32
    const QString code999 = QStringLiteral("999"); // Windows keeps all 32 bits of an exit code
#else
    // 999 is 0x3E7, and the low byte 0xE7 is 231.
    const QString code999 = QStringLiteral("231"); // its low byte
#endif
    // The rows go through the run step by step: the question, the updater, then the claims
    // systems' updater. JHUPD is started if the updater ended with 0, so its code matters from
    // "done" on. Code 2 gives a warning in the log without a box, while 5 gives both an error
    // entry and a box. After a run that was confirmed, a new check logs the last entry; a
    // cancelled one has none.
    struct {
        const char* name;
        bool yes;
        int updater; // -1: no updater in the home folder
        int jhupd;
        QStringList boxes;
        QStringList entries;
        QStringList ran;
    } cases[] = {
        {"cancel",
         false,
         0,
         0,
         {confirm},
         QStringList{u"[INFO]  【操作】メイン画面-バージョンアップがキャンセルされました。"_s},
         {}},
        {"no updater",
         true,
         -1,
         0,
         {confirm, download},
         QStringList{started, u"[ERROR]  【イベント】メイン画面-"_s + download + u"(-1)"_s,
                     recheck},
         {}},
        {"updater without internet",
         true,
         100,
         0,
         {confirm, download},
         QStringList{started, u"[ERROR]  【イベント】メイン画面-"_s + download + u"(100)"_s,
                     recheck},
         {u"KOAUpdate.exe /f /n @home"_s}},
        {"updater failing with 999",
         true,
         999,
         0,
         {confirm, download},
         QStringList{started,
                     u"[ERROR]  【イベント】メイン画面-"_s + download + u'(' + code999 + u')',
                     recheck},
         {u"KOAUpdate.exe /f /n @home"_s}},
        {"done",
         true,
         0,
         0,
         {confirm},
         QStringList{started,
                     u"[INFO]  【イベント】メイン画面-システムのバージョンアップが完了しました。"_s,
                     recheck},
         {u"KOAUpdate.exe /f /n @home"_s, u"JHUPD.exe  @home/VQR_JH_M"_s}},
        {"claims system running",
         true,
         0,
         2,
         {confirm},
         QStringList{started,
                     u"[WARN]  【イベント】メイン画面-"
                     "システムが起動中のためバージョンアップ出来ませんでした。"_s,
                     recheck},
         {u"KOAUpdate.exe /f /n @home"_s, u"JHUPD.exe  @home/VQR_JH_M"_s}},
        {"claims updater failed",
         true,
         0,
         5,
         {confirm, u"システムのバージョンアップでエラーが発生しました。\r\n"
                   "サポート先に連絡してください。「5」"_s},
         // The message's line break splits the entry over two lines of the log.
         QStringList{started,
                     u"[ERROR]  【イベント】メイン画面- "
                     "システムのバージョンアップでエラーが発生しました。"_s,
                     u"サポート先に連絡してください。「5」"_s, recheck},
         {u"KOAUpdate.exe /f /n @home"_s, u"JHUPD.exe  @home/VQR_JH_M"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = newWorld();
        world->association(orzKoamura);
        program(*world, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
        judoTarget(*world, "2.0.2.0");
        const QString record = world->root() + QStringLiteral("/ran");
        // The window installs the updater from "bin".
        if (c.updater >= 0)
            standIn(world->home() + QStringLiteral("/bin/KOAUpdate.exe"), record, c.updater);
        standIn(world->home() + QStringLiteral("/VQR_JH_M/JHUPD.exe"), record, c.jhupd);
        // The world's own UI object is replaced, so this test reads the boxes through ui and not
        // through world->ui. Ownership passes to setUiServices; the raw pointer is kept for
        // preparing and reading it.
        auto* ui = new RecordingUi;
        setUiServices(std::unique_ptr<UiServices>(ui));
        ui->answers = {c.yes ? UiServices::Yes : UiServices::No};
        TKOAMainForm& form = world->createWindow();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(form.KOAVersionUpAction->isEnabled());
        QStringList during;
        ui->onPump = [&] {
            during << QStringLiteral("%1 %2 %3")
                          .arg(QLatin1String(form.isEnabled() ? "enabled" : "disabled"))
                          .arg(QLatin1String(
                              form.KOATitlePanel->color() == QColor(Qt::black) ? "black" : "?"))
                          .arg(form.KOATitlePanel->caption());
            // The disabled window takes no input: no second run starts.
            if (during.size() == 1) {
                // Sent once, since each further pump would send it again. If the input got
                // through, a second question would appear in ui->texts and fail the comparison.
                QTest::keyClick(&form, Qt::Key_F1);
                QTest::mouseClick(form.KOATitlePanel, Qt::LeftButton);
            }
        };
        const int from = static_cast<int>(world->logLines().size());
        QTest::keyClick(&form, Qt::Key_F1);
        // Lines without their time stamps; a line break inside a value starts a line of its own.
        QStringList lines = world->logLines().mid(from);
        // A continued line has no stamp at its start and stays as it is, which lets it be compared
        // as an entry of its own.
        for (QString& line : lines)
            line.remove(
                QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d ")));

        EXPECT_EQ(ui->texts(), c.boxes);
        EXPECT_EQ(lines, c.entries);
        QString ran =
            QString::fromUtf8(readBytes(record)).replace(world->home(), QStringLiteral("home"));
        EXPECT_EQ(ran.split(u'\n', Qt::SkipEmptyParts), c.ran);
        // The hook runs while the window waits for a child process, so rows that start none have
        // no samples to look at.
        if (!c.ran.isEmpty()) {
            ASSERT_FALSE(during.isEmpty());
            during.removeDuplicates();
            EXPECT_EQ(during, QStringList{u"disabled black ソラメク - "
                                          "バージョンアップを実施しています・・・"_s});
        }
        // The check ran again and the window is back.
        EXPECT_TRUE(form.isEnabled());
        EXPECT_EQ(form.KOATitlePanel->caption(), pendingCaption);
        EXPECT_TRUE(form.KOAVersionUpAction->isEnabled());
        // The hook refers to during and form, which end with this round, while events may still be
        // handled as the world is taken down.
        ui->onPump = nullptr;
    }
}

TEST_F(VersionTest, BothUpdatersStartInTheirOwnFoldersFromAHomeWithBlanks) {
    auto world = newWorld();
    world->association(orzKoamura);
    program(*world, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
    judoTarget(*world, "2.0.2.0");
    const QString record = world->root() + QStringLiteral("/ran");
    standIn(world->home() + QStringLiteral("/bin/KOAUpdate.exe"), record, 0);
    standIn(world->home() + QStringLiteral("/VQR_JH_M/JHUPD.exe"), record, 0);
    // A home whose path's first word (up to the blank) names another folder.
    const QString home = world->root() + QStringLiteral("/clinic home");
    QDir().mkpath(world->root() + QStringLiteral("/clinic"));
#ifdef _WIN32
    // Moved there: a Windows program runs from its home itself.
    ASSERT_TRUE(QDir().rename(world->home(), home));
    const QString real = home;
#else
    // The same home by a link, so that the world's own files stay where they are.
    ASSERT_TRUE(QFile::link(world->home(), home));
    const QString real = QDir(world->home()).canonicalPath();
#endif
    // Set before createWindow, as the window takes its home, and with it both updaters' paths,
    // from this variable.
    qputenv("SMK_HOME", home.toUtf8());
#ifdef _WIN32
    // The settings, read again from where the home is now.
    KOAResetForTests();
#endif
    TKOAMainForm& form = world->createWindow();
    ASSERT_TRUE(form.KOAVersionUpAction->isEnabled());
    form.KOAVersionUpActionExecute();
    EXPECT_EQ(QString::fromUtf8(readBytes(record)).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("KOAUpdate.exe /f /n @") + real,
                           QStringLiteral("JHUPD.exe  @") + real + QStringLiteral("/VQR_JH_M")}));
}

TEST_F(VersionTest, AnErrorOfTheCheckAfterTheRunStillGivesTheWindowBack) {
    auto world = newWorld();
    world->association(orzKoamura);
    program(*world, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
    // The failed record alone makes the window offer a run: with equal versions the button would
    // otherwise be off.
    records("jdata", {QStringLiteral("失敗")});
    standIn(world->home() + QStringLiteral("/KOAUpdate.exe"),
            world->root() + QStringLiteral("/ran"), 100);
    TKOAMainForm& form = world->createWindow();
    ASSERT_TRUE(form.KOAVersionUpAction->isEnabled());
    // Dropped after the first check has passed, so the error comes from the check at the end of
    // the run, when the window is disabled.
    LauncherWorld::sql(QStringLiteral("DROP TABLE jdata.versioninfo"));
    struct Restore {
        ~Restore() {
            LauncherWorld::sql(
                QStringLiteral("CREATE TABLE jdata.versioninfo LIKE jdata02.versioninfo"));
        }
    } restore;
    // The application's handler reports the error; the window must not stay disabled behind it.
    EXPECT_THROW(form.KOAVersionUpActionExecute(), std::exception);
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(VersionTest, AfterASuccessfulVersionUpTheTitleHasTheHighlightColourAgain) {
    auto world = newWorld();
    world->association(orzKoamura);
    program(*world, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe"); // 2.0.1.1
    judoTarget(*world, "2.0.2.0");
    const QString record = world->root() + QStringLiteral("/ran");
    standIn(world->home() + QStringLiteral("/bin/KOAUpdate.exe"), record, 0);
    // The claims systems' updater brings the program to the target.
    const QString from = qEnvironmentVariable("SMK_PE_FIXTURES") + QStringLiteral("/version10.exe");
    const QString to = world->drive() + judoFolder + QStringLiteral("/SJMAIN.exe");
    // With its drive: on Windows the stand-in runs on another one.
    writeStandIn(world->home() + QStringLiteral("/VQR_JH_M/JHUPD.exe"),
                 QStringLiteral("copy\n%1\n%2").arg(QFileInfo(from).absoluteFilePath(), to));
    TKOAMainForm& form = world->createWindow();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.KOAVersionUpButton->isEnabled());
    mouseClick(form.KOAVersionUpButton);
    EXPECT_EQ(world->ui->texts(),
              QStringList{QStringLiteral("システムのバージョンアップを実施しますか？")});
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(form.KOATitlePanel->caption(), QStringLiteral("ソラメク"));
    // The run painted the title black, so the highlight colour has to be set again and not just
    // the caption.
    EXPECT_EQ(form.KOATitlePanel->color(),
              QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_FALSE(form.KOAVersionUpButton->isEnabled());
}

TEST_F(VersionTest, TheMenuImageOnlyOpensAndClosesTheMenuWhileAVersionUpIsPending) {
    struct {
        const char* name;
        bool switching;
    } cases[] = {{"one practitioner", false}, {"switching system", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = newWorld();
        if (c.switching)
            world->switchingSystem();
        world->association(orzKoamura);
        program(*world, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
        judoTarget(*world, "2.0.2.0");
        TKOAMainForm& form = world->createWindow();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(form.KOAVersionUpAction->isEnabled());
        world->ui->boxes.clear();
        // Any dialog that opened would be modal: note it and close it.
        QStringList dialogs;
        // A modal dialog runs its own event loop and holds up the test until it closes. The timer
        // keeps firing inside that loop, so it can note the dialog and close it.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogs << QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        watch.start(20);
        mouseClick(form.KOAMainMenuImage);
        EXPECT_TRUE(form.isSplitViewOpen());
        // The menu opens to a width of 210 and shuts to 0. Waiting for the end width keeps the
        // second click from landing in the middle of the movement.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.KOASplitView->width() == 210; }, 10000));
        mouseClick(form.KOAMainMenuImage);
        EXPECT_FALSE(form.isSplitViewOpen());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.KOASplitView->width() == 0; }, 10000));
        EXPECT_TRUE(world->ui->boxes.isEmpty());
        EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(u' ').toStdString();
        EXPECT_EQ(world->logEntries().filter(QStringLiteral("メニュー")),
                  (QStringList{u"[INFO]  【操作】メイン画面-メニューを開く"_s,
                               u"[INFO]  【操作】メイン画面-メニューを閉じる"_s}));

        // The rest of the title panel still starts the version-up.
        world->ui->answers = {UiServices::No};
        mouseClick(form.KOATitlePanel, QPoint(form.KOATitlePanel->width() / 2, 20));
        QTest::qWait(100);
        // On the switching system the practitioner list comes before the question. The timer
        // closes it, which counts as cancel, so the question is not reached.
        if (c.switching)
            EXPECT_EQ(dialogs, QStringList{u"TFMJHKVerupList"_s});
        else
            EXPECT_EQ(world->ui->texts(),
                      QStringList{QStringLiteral("システムのバージョンアップを実施しますか？")});
    }
}

TEST_F(VersionTest, TheTitleClickDoesNothingWhileNothingIsPending) {
    auto world = newWorld();
    world->association(orzKoamura);
    program(*world, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
    TKOAMainForm& form = world->createWindow();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The versions are equal, so the action is off; neither the click nor F1 may then leave a box
    // or a log entry.
    const int from = static_cast<int>(world->logLines().size());
    QTest::mouseClick(form.KOATitlePanel, Qt::LeftButton);
    QTest::keyClick(&form, Qt::Key_F1);
    EXPECT_TRUE(world->ui->boxes.isEmpty());
    EXPECT_TRUE(world->logEntries(from).isEmpty());
}

TEST_F(VersionTest, SwitchingSystemAsksForThePractitionersFirst) {
    struct {
        const char* name;
        Qt::Key key;
        bool asked;
    } cases[] = {{"cancel", Qt::Key_Escape, false}, {"choose", Qt::Key_F12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = newWorld();
        world->switchingSystem();
        world->association(orzKoamura);
        // F12 needs at least one ticked practitioner, or the list would show its own message and
        // stay open.
        LauncherWorld::sql(QStringLiteral("UPDATE jdatajhk.BDE_CONT SET BDE_VERUP = 1"));
        writeBytes(world->drive() + judoFolder + QStringLiteral("/DBJob/Keep/KoaEndConvjdata02"),
                   "");
        TKOAMainForm& form = world->createWindow();
        ASSERT_TRUE(form.KOAVersionUpAction->isEnabled());
        world->ui->boxes.clear();
        world->ui->answers = {UiServices::No};
        QString mode;
        // Queued before the call below, which blocks while the list is open; it runs in the
        // dialog's own event loop. ASSERT_NE leaves just the lambda.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFMJHKVerupList*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            mode = dialog->FJHMode;
            QTest::keyClick(dialog->DBCtrlGrid1, c.key);
        });
        const int from = static_cast<int>(world->logLines().size());
        // Escape in the list ends the action at once, with no question and no entry. F12 goes on
        // to the question, where the prepared No gives the cancelled entry.
        form.KOAVersionUpActionExecute();
        EXPECT_EQ(mode, QStringLiteral("J"));
        QStringList expected;
        if (c.asked) {
            ASSERT_EQ(world->ui->boxes.size(), 1);
            EXPECT_EQ(world->ui->boxes[0].text,
                      QStringLiteral("システムのバージョンアップを実施しますか？"));
            expected << QStringLiteral(
                "[INFO]  【操作】メイン画面-バージョンアップがキャンセルされました。");
        } else {
            EXPECT_TRUE(world->ui->boxes.isEmpty());
        }
        EXPECT_EQ(world->logEntries(from), expected);
        // The engine's list is not kept once the choice is saved.
        EXPECT_TRUE(VersionCom->FVerupUserList->isEmpty());
    }
}

TEST_F(VersionTest, ExclusionSettingOpensItsDialogAndChecksAgainWithTheChoice) {
    auto world = newWorld();
    world->switchingSystem();
    world->association(orzKoamura);
    TKOAMainForm& form = world->createWindow();
    ASSERT_TRUE(form.KOAVersionUpAction->isEnabled());
    world->ui->boxes.clear();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFPGJHKNotCheckVerup*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        opened = true;
        // The keys go to the focus widget, which is set once the dialog is active, so this wait
        // has to come before them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // Leave out the first practitioner, whose program is behind, and close.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    const int from = static_cast<int>(world->logLines().size());
    form.KOABdeNotChkVerupAction->trigger();
    EXPECT_TRUE(opened);
    // Space stored the tick at once, so it is kept although Escape closed the dialog. Closing is
    // allowed because 02 is not ticked.
    EXPECT_EQ(LauncherWorld::sql(QStringLiteral(
                  "SELECT BDE_NO FROM jdatajhk.BDE_CONT WHERE BDE_NOT_CHK_VERUP = 1")),
              QStringLiteral("01"));
    // Checked again without the first practitioner: the second one's missing program is found.
    EXPECT_EQ(
        world->logEntries(from),
        (QStringList{QStringLiteral("[INFO]  【操作】メイン画面-バージョンチェック対象外設定"),
                     QStringLiteral("[INFO]  【イベント】メイン画面-アプリケーションのバージョンア"
                                    "ップがあります。(BDE番号：02)(鍼灸 -1→2011)")}));
    EXPECT_TRUE(form.KOAVersionUpAction->isEnabled());
}

TEST_F(VersionTest, TheUpdatersResultCodeOnTheCommandLine) {
    const QString news = QStringLiteral("お知らせ");
    struct {
        const char* argument;
        QString entry; // the check's entry
    } cases[] = {
        {"101", u"[WARN]  【イベント】メイン画面-データ設定に失敗しました。"
                "サポート先に連絡してください。(101)"_s},
        {"-1", u"[WARN]  【イベント】メイン画面-インターネット接続を確認のうえ、"
               "ソラメクを再起動してください。(-1)"_s},
        {"abc", pendingEntry(QStringLiteral("(柔整 2011→2020)"))},
    };
    // The program is behind in all three cases, yet a numeric argument such as 101 or -1 takes the
    // place of the pending message. "abc" is no number and leads to the normal check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        auto world = newWorld();
        world->association(orzKoamura);
        program(*world, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
        judoTarget(*world, "2.0.2.0");
        // Started as a process of its own, as the code arrives on the command line; the test sees
        // the result through the log in the world.
        auto launcher = startLauncher(*world, {QString::fromLatin1(c.argument)});
        // The news are read last while the window is created.
        EXPECT_TRUE(waitFor(
            [&] {
                return !world->logEntries().filter(QStringLiteral("お知らせ読み込み")).isEmpty();
            },
            60000));
        QStringList events = world->logEntries().filter(QStringLiteral("【イベント】"));
        // News entries are taken out because they have nothing to do with the check. Two events
        // remain, the connection and the check's result, in that order.
        events.removeIf([](const QString& e) { return e.contains(QStringLiteral("お知らせ")); });
        EXPECT_EQ(events,
                  (QStringList{u"[INFO]  【イベント】メイン画面-開発サーバーへ接続"_s, c.entry}));
        EXPECT_EQ(launcher->state(), QProcess::Running);
        // The process is ended before the world goes, as it still uses the home; the wait is
        // limited to 10 seconds.
        launcher->terminate();
        launcher->waitForFinished(10000);
    }
}

TEST_F(VersionTest, Screenshots) {
    const QString folder = QStringLiteral(SMK_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    struct {
        const char* target;
        const char* file;
    } cases[] = {{"2.0.2.0", "/launcher-version-pending.png"},
                 {"2.0.1.1", "/launcher-version-up-to-date.png"}};
    for (const auto& c : cases) {
        auto world = newWorld();
        world->association(orzKoamura);
        program(*world, judoFolder + QStringLiteral("/SJMAIN.exe"), "japanese.exe");
        judoTarget(*world, c.target);
        TKOAMainForm& form = world->createWindow();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_TRUE(form.grab().save(folder + QString::fromLatin1(c.file)));
    }
}
