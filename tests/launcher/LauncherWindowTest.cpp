#include "LauncherWorld.h"
#include "common/KOACommon.h"
#include "common/Settings.h"
#include "common/UiServices.h"
#include "ui/WidgetUi.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Relative to world.drive(), which stands for drive C: of the launcher. The log shows the same
// folder in its Windows form, as the F2 test below checks.
const QString judoFolder = QStringLiteral("/カナリエ/カナリエ会員総合システム");

// First caption lines of the buttons that are not hidden, left to right.
QStringList shownButtons(const TKOAMainForm& form) {
    // isHidden() is the button's own flag. isVisible() would be false for every button here, as
    // long as the form itself has not been shown. Of a text such as "柔整システム\nF2" the part before
    // the line break is kept, so the key name does not matter to the comparison.
    QStringList shown;
    for (QToolButton* button :
         {form.KOAVersionUpButton, form.KOAJuseiApplicationButton, form.KOAKoaPlusAppliocatonButton,
          form.KOAReceiptApplicationButton, form.KOASinkyuApplicationButton,
          form.KOAJHKApplicationButton, form.KoaFileExitButton})
        if (!button->isHidden())
            shown << button->text().section(u'\n', 0, 0);
    return shown;
}

// The entry of `action` in a menu category.
QPushButton* menuEntry(TKOAActionToolBar* bar, QAction* action) {
    // The entries are push buttons of the bar and are matched by their text, so the action's
    // iconText() has to equal the caption exactly, wide spaces included.
    for (QPushButton* entry : bar->findChildren<QPushButton*>())
        if (entry->text() == action->iconText())
            return entry;
    // ADD_FAILURE() records the failure and goes on. ASSERT_* cannot be used here, as it returns
    // without a value.
    ADD_FAILURE() << "no entry " << action->iconText().toStdString();
    return nullptr;
}

// A claims program at `path` that notes where it was started. Returns what ranIn() needs.
QString claimsProgram(const QString& path) {
    writeStandIn(path, QStringLiteral("pwd\n") + path + QStringLiteral(".ran"));
    return path + QStringLiteral(".ran");
}

// The working folder the claims program of claimsProgram() was started in.
QString ranIn(const QString& started) {
    // The program runs in another process and may write its note late, so an empty file counts as
    // not yet written. After ten seconds whatever is there is returned, and the caller's
    // comparison reports a program that did not run.
    waitFor([&] { return !readBytes(started).isEmpty(); }, 10000);
    return QString::fromUtf8(readBytes(started));
}

// Shortcuts work while their window is the active one, so tests that send keys wait for that here.
// The function returns void because ASSERT_TRUE needs it, and a failure leaves this function but
// not the calling test.
void showActive(TKOAMainForm& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

} // namespace

TEST(LauncherWindow, ButtonSetsFollowTheWorkstation) {
    struct Case {
        const char* name;
        std::function<void(LauncherWorld&)> setUp;
        // The first lines of the button captions in the fixed order of shownButtons(), so a
        // missing button and an extra one both fail the case.
        QStringList shown;
    } cases[] = {
        {"judo therapy",
         [](LauncherWorld& w) { w.association(orzKoamura); },
         {u"バージョンアップ"_s, u"柔整システム"_s, u"アサギプラス"_s, u"簡易領収証発行"_s,
          u"終了"_s}},
        {"judo therapy and acupuncture",
         [](LauncherWorld& w) {
             w.association(orzKoamura);
             // This case adds two things to the first one: the acupuncture program in the judo
             // folder and an acupuncture practitioner. Together they bring the button 鍼灸システム. An
             // empty file is enough, since nothing here starts it.
             writeBytes(w.drive() + judoFolder + QStringLiteral("/HRKMAIN.exe"), "");
             w.practitioner(LauncherWorld::Acupuncture, QStringLiteral("1311234"));
         },
         {u"バージョンアップ"_s, u"柔整システム"_s, u"アサギプラス"_s, u"簡易領収証発行"_s,
          u"鍼灸システム"_s, u"終了"_s}},
        {"acupuncture",
         [](LauncherWorld& w) { w.association(orzMizunara); },
         {u"バージョンアップ"_s, u"鍼灸システム"_s, u"終了"_s}},
        {"switching system with the receipt program",
         [](LauncherWorld& w) {
             w.switchingSystem();
             w.association(orzKoamura);
             // The receipt button follows this file on a switching system: the next case leaves
             // out the file alone and loses the button.
             writeBytes(w.drive() + QStringLiteral("/Koamuru_system/EZR/EZRMAIN.exe"), "");
         },
         {u"バージョンアップ"_s, u"簡易領収証発行"_s, u"切替システム"_s, u"終了"_s}},
        {"switching system without it",
         [](LauncherWorld& w) {
             w.switchingSystem();
             w.association(orzKoamura);
         },
         {u"バージョンアップ"_s, u"切替システム"_s, u"終了"_s}},
        {"engine not set up: design-time state",
         [](LauncherWorld& w) {
             w.switchingSystem();
             w.association(orzKoamura);
             // Without the row '01' the engine finds no main practitioner and its set-up fails.
             // This has to happen before createWindow(), which runs that set-up.
             LauncherWorld::sql(
                 QStringLiteral("DELETE FROM jdatajhk.BDE_CONT WHERE BDE_NO = '01'"));
         },
         {u"バージョンアップ"_s, u"終了"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each case starts from a world of its own, without the
        // files and practitioners of the case before.
        LauncherWorld world;
        c.setUp(world);
        TKOAMainForm& form = world.createWindow();
        EXPECT_EQ(shownButtons(form), c.shown);
        // The version-up button is shown in every case, yet its action stays disabled.
        EXPECT_FALSE(form.KOAVersionUpAction->isEnabled());
    }

    // The last case once more, now with its details. The failed set-up leaves the window title
    // empty and the button caption without the key line that a working window has, as in
    // "柔整システム\nF2". One box gives the cause, and the same text is logged as an error.
    LauncherWorld world;
    world.switchingSystem();
    world.association(orzKoamura);
    LauncherWorld::sql(QStringLiteral("DELETE FROM jdatajhk.BDE_CONT WHERE BDE_NO = '01'"));
    TKOAMainForm& bare = world.createWindow();
    EXPECT_EQ(bare.windowTitle(), QString());
    EXPECT_EQ(bare.KOATitlePanel->caption(), QStringLiteral("ソラメク"));
    EXPECT_EQ(bare.KOAVersionUpButton->text(), QStringLiteral("バージョンアップ"));
    EXPECT_EQ(world.ui->texts(),
              QStringList{QStringLiteral(
                  "【起動情報】共通モジュールの初期設定に失敗しました。(メイン施術者なし)")});
    EXPECT_TRUE(world.logEntries().contains(QStringLiteral(
        "[ERROR]  【起動情報】共通モジュールの初期設定に失敗しました。(メイン施術者なし)")));
}

TEST(LauncherWindow, KeysWorkFromAnywhereButNotForAHiddenButton) {
    LauncherWorld world;
    world.association(orzKoamura);
    TKOAMainForm& form = world.createWindow();
    showActive(form);
    EXPECT_EQ(form.KOAJuseiApplicationButton->text(), QStringLiteral("柔整システム\nF2"));
    EXPECT_EQ(form.KoaFileExitButton->text(), QStringLiteral("終了\nEsc"));
    // The focus is put on the news list, so the keys below have to get past a widget that handles
    // keys itself.
    form.KOAZNewsListView->setFocus();
    // Counted once the window is up. The same number serves twice: F5 must not raise it, and
    // logEntries(lines) later leaves out everything logged before F2.
    const int lines = static_cast<int>(world.logLines().size());

    // F5 belongs to 鍼灸システム, whose button is hidden for this association. A start would be logged,
    // so an unchanged line count shows that the key did nothing.
    QTest::keyClick(form.KOAZNewsListView, Qt::Key_F5);
    EXPECT_EQ(world.logLines().size(), lines);

    // The claims program starts in its own folder.
    const QString started =
        claimsProgram(world.drive() + judoFolder + QStringLiteral("/SJMAIN.exe"));
    QTest::keyClick(form.KOAZNewsListView, Qt::Key_F2);
    const QString program = QStringLiteral("C:\\カナリエ\\カナリエ会員総合システム\\SJMAIN.exe");
    EXPECT_EQ(ranIn(started), world.drive() + judoFolder);
    EXPECT_EQ(world.logEntries(lines),
              QStringList{QStringLiteral("[INFO]  【操作】メイン画面-柔整レセコン起動(") + program +
                          u')'});

    // アサギプラス is not installed.
    QTest::keyClick(form.KOAContentRichEdit, Qt::Key_F3);
    // F3 went to the notice text instead of the list, so the keys do not depend on one child
    // having the focus. The missing program leads to a single box, and nothing is handed to the
    // browser.
    EXPECT_EQ(world.opener.opened().size(), 0);
    EXPECT_EQ(world.ui->texts(), QStringList{QStringLiteral("アサギプラスがありません。")});

    QTest::keyClick(form.KOAZNewsListView, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(world.logEntries().last(), QStringLiteral("[INFO]  【操作】メイン画面-終了"));
}

TEST(LauncherWindow, AcupunctureKeyStartsTheProgramOfTheMode) {
    LauncherWorld world;
    world.association(orzMizunara);
    TKOAMainForm& form = world.createWindow();
    showActive(form);
    // For this association the claims program lies in a folder of its own and not in judoFolder.
    // F5, which did nothing in the test above, starts it here.
    const QString folder = world.drive() + QStringLiteral("/鍼マッサージ/鍼マッサージ");
    const QString started = claimsProgram(folder + QStringLiteral("/HRKMAIN.exe"));
    QTest::keyClick(&form, Qt::Key_F5);
    EXPECT_EQ(ranIn(started), folder);
}

TEST(LauncherWindow, LinkCategoriesFollowTheAssociation) {
    struct Case {
        const char* name;
        std::function<void(LauncherWorld&)> setUp;
        // What is expected of the two link panels. They exclude each other, and both stay hidden
        // while the association is unknown or no practitioner is valid. The general menu panel is
        // shown in each case.
        bool cooperative, partner;
    } cases[] = {
        {"cooperative", [](LauncherWorld& w) { w.association(orzKoamura); }, true, false},
        {"partner", [](LauncherWorld& w) { w.association(orzMizunara); }, false, true},
        {"unknown association", [](LauncherWorld& w) { w.association(orzNone); }, false, false},
        {"no valid practitioner",
         [](LauncherWorld& w) { w.practitioner(LauncherWorld::Judo, QStringLiteral("131234")); },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherWorld world;
        c.setUp(world);
        TKOAMainForm& form = world.createWindow();
        EXPECT_EQ(!form.KOAURLCategoryPanel->isHidden(), c.cooperative);
        EXPECT_EQ(!form.MizURLCategoryPanel->isHidden(), c.partner);
        EXPECT_FALSE(form.KOAMenuCategoryPanel->isHidden());
    }

    LauncherWorld world;
    world.association(orzKoamura);
    TKOAMainForm& form = world.createWindow();
    // Both bars are filled whatever the association is, as hiding happens on the panels around
    // them. This is why the partner's bar can be counted in a window that does not show it.
    ASSERT_EQ(form.KOAURLActionToolBar->actions().size(), 11);
    EXPECT_EQ(form.KOAURLActionToolBar->actions().last(), form.KOAHelpTHomepageAction);
    ASSERT_EQ(form.MizURLActionToolBar->actions().size(), 8);
    EXPECT_EQ(form.MizURLActionToolBar->actions().last(), form.KOAHelpTHomepageAction);
    EXPECT_EQ(form.KOAHelpHenreiFusenBHomepageAction->iconText(),
              QStringLiteral("\u3000\u3000 \u3000返戻付箋(B)\u3000見方・修正方法"));
}

TEST(LauncherWindow, MenuLinksClickedWithTheMouseOpenInTheBrowser) {
    LauncherWorld world;
    world.association(orzKoamura);
    TKOAMainForm& form = world.createWindow();
    showActive(form);
    mouseClick(form.KOAMainMenuImage);
    // The menu slides open, so its entries lie at their final place once it has its full width of
    // 210. A click sent earlier could miss its entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.KOASplitView->width() == 210; }, 10000));

    mouseClick(menuEntry(form.KOAURLActionToolBar, form.KOAHelpHenreiFusenAHomepageAction));
    EXPECT_EQ(world.opener.opened(1),
              QStringList{QStringLiteral("https://www.kanarie-coop.example/henrei/#A")});
    // A URL has no folder of its own: the opener starts in the launcher's.
    EXPECT_EQ(world.opener.folders(), QStringList{QDir::currentPath()});
    // Set while the window exists: the link takes the site from the ini file at the moment of the
    // click and not when the form is created. Only the path "/questions/" comes from the action.
    KOASetConfigValue(QStringLiteral("config"), QStringLiteral("koasite"),
                      QStringLiteral("https://koa.test"));
    mouseClick(menuEntry(form.KOAURLActionToolBar, form.KOAHelpQAHomepageAction));
    // opened() gets the number of links expected so far, and value() picks the newest of them. If
    // a link is missing, value() gives an empty text and the check fails without reading past the
    // end.
    EXPECT_EQ(world.opener.opened(2).value(1), QStringLiteral("https://koa.test/questions/"));
    // The partner's links are hidden here; their action opens its own site.
    form.MizHelpDownloadHomepageAction->trigger();
    EXPECT_EQ(world.opener.opened(3).value(2),
              QStringLiteral("https://www.mizunara-coop.example/menberct/downlord/"));
    // No refusal may be logged up to here, because `refused` below starts counting at the first
    // such entry.
    EXPECT_TRUE(world.logEntries().filter(QStringLiteral("except@KOAShellExecute")).isEmpty());

    // The site comes from the ini file, which a user may edit.
    int refused = 0;
    // "/questions/" is appended to each of these. The "?" and "#" at the end turn that addition
    // into a query or a fragment, so the program file or the settings page in front would remain
    // the target. The first text is the network share \\server\share, which has no scheme at all.
    for (const char* site :
         {"\\\\server\\share", "file:///C:/Windows/System32/calc.exe?", "ms-settings:privacy#"}) {
        SCOPED_TRACE(site);
        KOASetConfigValue(QStringLiteral("config"), QStringLiteral("koasite"),
                          QString::fromUtf8(site));
        mouseClick(menuEntry(form.KOAURLActionToolBar, form.KOAHelpQAHomepageAction));
        // The filtered list holds the refusals since the start of the log, so pass 0 looks at
        // entry 0, pass 1 at entry 1 and pass 2 at entry 2. A refusal that logged nothing would
        // give an empty text here.
        EXPECT_EQ(
            world.logEntries().filter(QStringLiteral("except@KOAShellExecute")).value(refused++),
            QStringLiteral("[ERROR]  except@KOAShellExecute 開けませんでした。 ") +
                QString::fromUtf8(site) +
                QStringLiteral("/questions/ 開けるのはhttp、https、mailtoのリンクとローカル"
                               "のファイルだけです。"));
    }
    EXPECT_EQ(world.opener.opened().size(), 3) << "nothing refused reached the browser";
}

TEST(LauncherWindow, ALinkThatCannotOpenIsLoggedWithItsCause) {
    LauncherWorld world;
    world.association(orzKoamura);
    TKOAMainForm& form = world.createWindow();
    world.opener.removeOpener();
    form.KOAHelpHomepageAction->trigger();
#ifdef _WIN32
    const QStringList entries = world.logEntries().filter(QStringLiteral("except@KOAShellExecute"));
    ASSERT_EQ(entries.size(), 1);
    // The cause is the system's own text, in its language.
    const QString entry = QStringLiteral(
        "[ERROR]  except@KOAShellExecute 開けませんでした。 https://www.kanarie-coop.example/ ");
    EXPECT_TRUE(entries[0].startsWith(entry)) << qPrintable(entries[0]);
    // Longer than the fixed beginning, which means that some cause follows the address.
    EXPECT_GT(entries[0].size(), entry.size());
#else
    // On other systems links go through xdg-open, and its absence from the PATH is a cause with a
    // known wording, so the entry is compared in full.
    EXPECT_EQ(world.logEntries().filter(QStringLiteral("except@KOAShellExecute")),
              QStringList{QStringLiteral("[ERROR]  except@KOAShellExecute 開けませんでした。 "
                                         "https://www.kanarie-coop.example/ xdg-open is not on "
                                         "the PATH")});
#endif
    EXPECT_TRUE(world.opener.opened().isEmpty());
}

TEST(LauncherWindow, TheWindowAndTheAboutBoxCarryTheApplicationIcon) {
    LauncherWorld world;
    world.association(orzKoamura);
    TKOAMainForm& form = world.createWindow();
    // QIcon has no comparison operator, so the icons are compared as images drawn at the same size
    // of 48 by 48.
    const QImage icon = KOAApplicationIcon().pixmap(48, 48).toImage();
    // Two null images are equal, so a missing icon would otherwise pass the comparisons below.
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(form.windowIcon().pixmap(48, 48).toImage(), icon);

    showActive(form);
    mouseClick(form.KOAMainMenuImage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.KOASplitView->width() == 210; }, 10000));
    // The programs' own about box from here on.
    setUiServices(WidgetUiServices());
    QImage shown, windowIcon;
    QString title;
    // The about box is modal and holds up the click below until it is closed. The callback
    // therefore has to be queued before the click. It runs in the box's own event loop, copies
    // what the test compares, and accepts the box so that the click can return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->iconPixmap().toImage();
        windowIcon = box->windowIcon().pixmap(48, 48).toImage();
        title = box->windowTitle();
        box->accept();
    });
    mouseClick(menuEntry(form.KOAMenuActionToolBar, form.HelpAboutAction));
    EXPECT_EQ(title, QStringLiteral("バージョン情報"));
    EXPECT_EQ(shown, icon);
    EXPECT_EQ(windowIcon, icon);
}

TEST(LauncherWindow, DevelopmentServerCaption) {
    struct Case {
        // Empty leaves the setting out of the ini file. That and the default address written out
        // both count as the ordinary server. The third address differs from the default and adds
        // the suffix to the title and an entry to the log.
        QString robots;
        bool development;
    } cases[] = {
        {QString(), false},
        {QString::fromLatin1(KOA_DEFAULT_ROBOTS_URL), false},
        {QStringLiteral("https://localhost:18563/robots.txt"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.robots.toStdString());
        LauncherWorld world;
        world.association(orzMizunara);
        if (!c.robots.isEmpty())
            KOASetConfigValue(QStringLiteral("config"), QStringLiteral("robots"), c.robots);
        TKOAMainForm& form = world.createWindow();
        EXPECT_EQ(form.windowTitle(),
                  QStringLiteral("ソラメク - ミズナラ協同組合") +
                      (c.development ? QStringLiteral("  開発サーバー") : QString()));
        // Comparing with the flag also checks that the entry is absent when the address is the
        // default one.
        EXPECT_EQ(world.logEntries().contains(
                      QStringLiteral("[INFO]  【イベント】メイン画面-開発サーバーへ接続")),
                  c.development);
    }
}

TEST(LauncherWindow, ExclusionColumnIsAddedOnceWithItsHint) {
    LauncherWorld world;
    world.switchingSystem();
    world.association(orzKoamura);
    // information_schema answers whether the column exists without reading the table itself. The
    // count comes back as text, hence the comparisons with "0" and "1".
    const QString columns =
        QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = "
                       "'jdatajhk' AND table_name = 'BDE_CONT' AND column_name = "
                       "'BDE_NOT_CHK_VERUP'");
    // The column has to be missing at first, or its presence after createWindow() would prove
    // nothing.
    ASSERT_EQ(LauncherWorld::sql(columns), QStringLiteral("0"));
    TKOAMainForm& first = world.createWindow();
    EXPECT_EQ(LauncherWorld::sql(columns), QStringLiteral("1"));
    ASSERT_EQ(world.ui->boxes.size(), 1);
    EXPECT_EQ(world.ui->boxes[0].kind, UiServices::Box::Information);
    EXPECT_EQ(
        world.ui->boxes[0].text,
        QStringLiteral("バージョンアップがあるかチェックしたくない施術者がいる場合、\r\n左上の"
                       "三をクリック→「バージョンチェック対象外設定」を行ってください。"));
    // QAction::isVisible() is the action's own setting, so it can be asked although the form has
    // not been shown.
    EXPECT_TRUE(first.KOABdeNotChkVerupAction->isVisible());
    world.releaseWindow();

    // The second window finds the column in place. world.ui keeps its boxes across both windows,
    // so a count that stays at 1 means the hint was not repeated.
    TKOAMainForm& second = world.createWindow();
    EXPECT_EQ(world.ui->boxes.size(), 1);
    EXPECT_TRUE(second.KOABdeNotChkVerupAction->isVisible());
}

TEST(LauncherWindow, ExclusionEntryOnlyOnASwitchingSystem) {
    LauncherWorld world;
    world.association(orzKoamura);
    EXPECT_FALSE(world.createWindow().KOABdeNotChkVerupAction->isVisible());
}

TEST(LauncherNews, Filters) {
    LauncherWorld world;
    // A member of the cooperative in prefecture 27.
    world.practitioner(LauncherWorld::Judo, QStringLiteral("271234"));
    // The row matches the practitioner entered above: 271234 is prefecture 27 and number 1234,
    // which the list writes with five digits as 01234.
    world.writeData(QStringLiteral("listKoa.csv"), "27,5555,01234\r\n");
    TKOAMainForm& form = world.createWindow();
    // The prefecture cases below rely on 27 being the one prefecture of this workstation, so a
    // set-up that failed has to stop the test here.
    ASSERT_TRUE(VersionCom->FValidExec);
    ASSERT_EQ(*VersionCom->FKacdKenList, QStringList{QStringLiteral("27")});

    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy/MM/dd"));
    struct Case {
        // Association "1" goes with orzKoamura, "2" with orzMizunara and "0" with orzNone, as the
        // cases show. An empty field is for everybody.
        TOrganization organization;
        // A start date after today hides the notice when it reads yyyy/MM/dd or the same without
        // slashes. "2999/4/1" and "2999/13/01" do not count as dates and restrict nothing.
        // Prefectures are separated by commas and a space counts: in "13, 27" the second entry is
        // " 27" and does not match, while "27, 13" starts with an exact 27.
        QString start, association, prefectures;
        bool listed;
    } cases[] = {
        {orzKoamura, QString(), QString(), QString(), true},
        {orzKoamura, today, QString(), QString(), true},
        {orzKoamura, tomorrow, QString(), QString(), false},
        {orzKoamura, QString(tomorrow).remove(u'/'), QString(), QString(), false},
        {orzKoamura, QStringLiteral("2999/4/1"), QString(), QString(), true},
        {orzKoamura, QStringLiteral("2999/13/01"), QString(), QString(), true},
        {orzKoamura, QString(), QStringLiteral("1"), QString(), true},
        {orzKoamura, QString(), QStringLiteral("2"), QString(), false},
        {orzKoamura, QString(), QStringLiteral("0"), QString(), false},
        {orzMizunara, QString(), QStringLiteral("2"), QString(), true},
        {orzMizunara, QString(), QStringLiteral("1"), QString(), false},
        {orzNone, QString(), QStringLiteral("0"), QString(), true},
        {orzNone, QString(), QStringLiteral("1"), QString(), false},
        {orzKoamura, QString(), QString(), QStringLiteral("13,27"), true},
        {orzKoamura, QString(), QString(), QStringLiteral("13, 27"), false},
        {orzKoamura, QString(), QString(), QStringLiteral("27, 13"), true},
        {orzKoamura, QString(), QString(), QStringLiteral("13"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 start '%2' association '%3' prefectures '%4'")
                         .arg(c.organization)
                         .arg(c.start, c.association, c.prefectures)
                         .toStdString());
        // IsNewsTarget() looks at the engine's organization on each call, so a single window
        // serves all the cases.
        VersionCom->FOrganization = c.organization;
        EXPECT_EQ(form.IsNewsTarget({u"t"_s, u"s"_s, u"2024/04/01"_s, u"n"_s, c.start,
                                     c.association, c.prefectures}),
                  c.listed);
    }
    // Six fields instead of seven. Nothing in them restricts the notice, and the first case passes
    // with the same kind of empty fields, but a row without its prefecture column is refused.
    EXPECT_FALSE(form.IsNewsTarget({u"t"_s, u"s"_s, u"2024/04/01"_s, u"n"_s, u""_s, u""_s}));

    // With no prefecture known, a notice for 27 finds no match and drops out. The association
    // field is empty, so the organization left over from the last case plays no part.
    VersionCom->FKacdKenList->clear();
    EXPECT_FALSE(
        form.IsNewsTarget({u"t"_s, u"s"_s, u"2024/04/01"_s, u"n"_s, u""_s, u""_s, u"27"_s}));
}

TEST(LauncherNews, BrokenRowsNeitherStopTheWindowNorLoseTheGoodOnes) {
    LauncherWorld world;
    world.association(orzKoamura);
    const QString news = world.home() + QStringLiteral("/data/お知らせ.csv");
    // Four kinds of row in one file: a complete one, one that ends after two columns, one with a
    // column too many and, appended below, one with an unreadable byte. An unclosed quote comes
    // last.
    writeAnsiFile(news,
                  QStringLiteral("タイトル,サブタイトル,日付,内容,配信開始日,団体区分,県番号\r\n"
                                 "\"良い\",\"\",\"2024/04/01\",\"本文\",\"\",\"\",\"\"\r\n"
                                 "短い,行\r\n"
                                 "余分,,2024/04/01,x,,,,8\r\n"));
    // A byte that is no character of the code page, then a quote left open at the end.
    QFile file(news);
    // Appended as raw bytes, because writeAnsiFile() takes text, and a lone byte 0x81 cannot be
    // written as text.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\x81\r\n\"open,quote\r\n");
    file.close();
    TKOAMainForm& form = world.createWindow();
    // Fields are taken by column: a short row gets empty ones, extra ones are dropped, a byte of
    // no character reads as "・", and the reading stops at the open quote.
    QStringList titles;
    for (int i = 0; i < form.KOAZNewsListView->topLevelItemCount(); ++i)
        titles << form.KOAZNewsListView->topLevelItem(i)->text(0);
    // The short row is listed since its missing start date, association and prefecture come out
    // empty, which restricts nothing. The heading row gives no notice.
    EXPECT_EQ(titles, (QStringList{u"良い"_s, u"短い"_s, u"余分"_s, u"・"_s}));
    EXPECT_EQ(form.KOAContentRichEdit->toPlainText(), QStringLiteral("本文"));
    EXPECT_TRUE(world.ui->boxes.isEmpty());
}

// The common state of the news tests: an association, a news file and one notice already marked as
// read. The window is left to the test, because the file is read while the window is created and a
// test may want to replace it first.
class LauncherNewsPanel : public ::testing::Test {
protected:
    LauncherNewsPanel() {
        world.association(orzKoamura);
        const QString tomorrow =
            QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy/MM/dd"));
        // Columns are title, subtitle, date, text, start, association and prefectures. Three of
        // the five are for this workstation: the first asks for association 1 and prefecture 13,
        // which fit, and the next two ask for nothing. The fourth starts tomorrow and the fifth
        // belongs to association 2.
        world.writeNews({
            {u"A&B のお知らせ"_s, u"サブ&タイトル"_s, u"2024/04/01"_s,
             u"一行目\r\n詳しくは https://www.kanarie-coop.example/news?id=1 をご覧ください。"_s,
             u""_s, u"1"_s, u"13"_s},
            {u"既読"_s, u""_s, u"2024/4/2"_s, u"x"_s, u""_s, u""_s, u""_s},
            {u"日付なし"_s, u""_s, u"未定"_s, u"y"_s, u""_s, u""_s, u""_s},
            {u"明日から"_s, u""_s, u"2024/04/03"_s, u"z"_s, tomorrow, u""_s, u""_s},
            {u"別団体"_s, u""_s, u"2024/04/03"_s, u"z"_s, u""_s, u"2"_s, u""_s},
        });
        // A read mark is an ini entry whose key is the title, "@" and the date as it is displayed.
        // The file's 2024/4/2 therefore appears as 2024年4月2日 (火); with the date in the file's own
        // form the mark would not be found.
        KOASetConfigValue(QStringLiteral("news"), QStringLiteral("既読@2024年4月2日 (火)"),
                          QStringLiteral("on"));
    }

    static QStringList titles(const TKOAMainForm& form) {
        QStringList result;
        for (int i = 0; i < form.KOAZNewsListView->topLevelItemCount(); ++i)
            result << form.KOAZNewsListView->topLevelItem(i)->text(0);
        return result;
    }
    // Calls the drawing handler directly with a fresh style option and looks at the font it leaves
    // there: bold stands for unread. This works without showing or painting the window.
    static bool drawnUnread(const TKOAMainForm& form, int row) {
        QStyleOptionViewItem option;
        form.KOAZNewsListViewCustomDrawItem(form.KOAZNewsListView->topLevelItem(row), option);
        return option.font.bold();
    }
    static QString caption(const TKOAMainForm& form) {
        return form.KOAZNewsListView->headerItem()->text(0);
    }

    LauncherWorld world;
};

TEST_F(LauncherNewsPanel, ListsTheWorkstationsNoticesAndMarksThemReadAfterASecond) {
    TKOAMainForm& form = world.createWindow();
    EXPECT_EQ(titles(form), (QStringList{u"A&B のお知らせ"_s, u"既読"_s, u"日付なし"_s}));
    // The total counts the rows of the file, 5. The valid ones are those left after the filters,
    // 3. One of these carries a read mark, which gives the 2 unread in the caption.
    EXPECT_TRUE(world.logEntries().contains(
        QStringLiteral("[INFO]  【イベント】メイン画面-お知らせ読み込み(トータル)：5件")));
    EXPECT_TRUE(world.logEntries().contains(
        QStringLiteral("[INFO]  【イベント】メイン画面-お知らせ読み込み(有効)：3件")));
    EXPECT_EQ(caption(form), QStringLiteral("タイトル (未読：2件)"));
    EXPECT_TRUE(drawnUnread(form, 0));
    EXPECT_FALSE(drawnUnread(form, 1));

    // The first notice is shown, "&" as it is.
    EXPECT_EQ(form.KOAZNewsListView->currentItem(), form.KOAZNewsListView->topLevelItem(0));
    EXPECT_EQ(form.KOAContentTitleLabel->text(), QStringLiteral("A&B のお知らせ"));
    EXPECT_EQ(form.KOAContentSubTitleLabel->text(), QStringLiteral("サブ&タイトル"));
    EXPECT_EQ(form.KOAContentDateLabel->text(), QStringLiteral("2024年4月1日 (月)発行"));
    // The line break \r\n of the file counts as one in the shown text, so it reads back as \n.
    EXPECT_EQ(form.KOAContentRichEdit->toPlainText(),
              QStringLiteral("一行目\n詳しくは https://www.kanarie-coop.example/news?id=1 "
                             "をご覧ください。"));
    // Showing a notice starts the timer, and that already happens for the first notice while the
    // window is created.
    EXPECT_TRUE(form.KOANewSelectTimer->isActive());

    // Moving on within the second marks nothing; the notice that stays is marked.
    form.KOAZNewsListView->setCurrentItem(form.KOAZNewsListView->topLevelItem(2));
    // 未定 cannot be read as a date, so the label has nothing in front of 発行.
    EXPECT_EQ(form.KOAContentDateLabel->text(), QStringLiteral("発行"));
    EXPECT_TRUE(form.KOANewSelectTimer->isActive());
    // Called by hand to save the wait. The handler marks the notice that is selected now, row 2,
    // and not row 0, which was selected when the timer first started. It also stops the timer.
    form.KOANewSelectTimerTimer();
    EXPECT_FALSE(form.KOANewSelectTimer->isActive());
    EXPECT_EQ(caption(form), QStringLiteral("タイトル (未読：1件)"));
    EXPECT_TRUE(drawnUnread(form, 0));
    EXPECT_FALSE(drawnUnread(form, 2));
    // The date part of the key is empty for this notice, which leaves "日付なし@". Reading the file
    // itself shows that the mark has reached the disk.
    EXPECT_TRUE(readAnsiFile(world.home() + QStringLiteral("/config/KOASMK.ini"))
                    .contains(QStringLiteral("日付なし@=on")));
    EXPECT_EQ(KOAGetConfigValue(QStringLiteral("news"),
                                QStringLiteral("A&B のお知らせ@2024年4月1日 (月)"), QString()),
              QString());

    form.KOAZNewsListView->setCurrentItem(form.KOAZNewsListView->topLevelItem(0));
    // The last unread notice is marked. The count has gone from 2 over 1 to 0, and at 0 the
    // bracket disappears from the caption.
    form.KOANewSelectTimerTimer();
    EXPECT_EQ(caption(form), QStringLiteral("タイトル"));
}

TEST_F(LauncherNewsPanel, AStartDateWithOneDigitMonthAndDayInTheFileRestrictsLikeAFullOne) {
    // The reader renders date columns as yyyy/MM/dd.
    world.writeNews({{u"未来"_s, u""_s, u"2024/04/01"_s, u"x"_s, u"2999/4/1"_s, u""_s, u""_s},
                     {u"過去"_s, u""_s, u"2024/04/01"_s, u"y"_s, u"2000/1/2"_s, u""_s, u""_s}});
    // IsNewsTarget() on its own lets "2999/4/1" pass, as the Filters test shows. Here the reader
    // has already turned it into 2999/04/01, which lies ahead and hides the notice. 2000/1/2
    // becomes 2000/01/02, which is past, so that notice is listed.
    EXPECT_EQ(titles(world.createWindow()), QStringList{u"過去"_s});
}

TEST_F(LauncherNewsPanel, NothingWithoutAValidPractitioner) {
    // An empty member list leaves the practitioner without a match, so the engine is not valid.
    // The news are then not read at all, which is why even the entries with the counts are missing
    // from the log.
    world.writeData(QStringLiteral("listKoa.csv"), "");
    TKOAMainForm& form = world.createWindow();
    EXPECT_FALSE(VersionCom->FValidExec);
    EXPECT_EQ(form.KOAZNewsListView->topLevelItemCount(), 0);
    EXPECT_EQ(caption(form), QStringLiteral("タイトル"));
    EXPECT_TRUE(world.logEntries().filter(QStringLiteral("お知らせ読み込み")).isEmpty());
}

TEST_F(LauncherNewsPanel, NoticesClickedWithTheMouseAreShownAndOnlyTheShownOneIsRead) {
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy/MM/dd"));
    // Notices that are not listed lie between the listed ones.
    world.writeNews({
        {u"一"_s, u"サブ一"_s, u"2024/04/01"_s, u"本文一"_s, u""_s, u""_s, u""_s},
        {u"明日から"_s, u""_s, u"2024/04/02"_s, u"z"_s, tomorrow, u""_s, u""_s},
        {u"二"_s, u"サブ二"_s, u"2024/04/03"_s, u"本文二"_s, u""_s, u""_s, u""_s},
        {u"別団体"_s, u""_s, u"2024/04/04"_s, u"z"_s, u""_s, u"2"_s, u""_s},
        {u"三"_s, u"サブ三"_s, u"2024/04/05"_s, u"本文三"_s, u""_s, u""_s, u""_s},
    });
    TKOAMainForm& form = world.createWindow();
    showActive(form);
    // List rows and file rows differ here: row 1 of the list is the third notice of the file. A
    // click has to lead to the text of the clicked notice and not to the one with the same number
    // in the file.
    ASSERT_EQ(titles(form), (QStringList{u"一"_s, u"二"_s, u"三"_s}));
    QTreeWidget* list = form.KOAZNewsListView;
    // Clicked from the bottom up, because the first notice is already selected when the window
    // opens and a click on it would change nothing.
    const struct {
        int row;
        const char *title, *subtitle, *text, *date;
    } notices[] = {{2, "三", "サブ三", "本文三", "2024年4月5日 (金)発行"},
                   {1, "二", "サブ二", "本文二", "2024年4月3日 (水)発行"},
                   {0, "一", "サブ一", "本文一", "2024年4月1日 (月)発行"}};
    for (const auto& n : notices) {
        SCOPED_TRACE(n.title);
        // visualItemRect() gives coordinates of the viewport, so the click goes to the viewport
        // and not to the tree widget around it.
        mouseClick(list->viewport(), list->visualItemRect(list->topLevelItem(n.row)).center());
        EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>{list->topLevelItem(n.row)});
        EXPECT_EQ(form.KOAContentTitleLabel->text(), QString::fromUtf8(n.title));
        EXPECT_EQ(form.KOAContentSubTitleLabel->text(), QString::fromUtf8(n.subtitle));
        EXPECT_EQ(form.KOAContentRichEdit->toPlainText(), QString::fromUtf8(n.text));
        EXPECT_EQ(form.KOAContentDateLabel->text(), QString::fromUtf8(n.date));
    }
    // The timer's second passes on the shown notice, which is then read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.KOANewSelectTimer->isActive(); }, 10000));
    // Row 0 was clicked last, so it is the notice that was showing when the timer ended. The mark
    // is looked for in the drawing and in the ini file.
    EXPECT_FALSE(drawnUnread(form, 0));
    EXPECT_EQ(KOAGetConfigValue(QStringLiteral("news"), QStringLiteral("一@2024年4月1日 (月)"),
                                QString()),
              QStringLiteral("on"));
}

TEST_F(LauncherNewsPanel, TheSelectedNoticeIsDrawnAlikeWhetherTheWindowIsActiveOrNot) {
    TKOAMainForm& form = world.createWindow();
    showActive(form);
    QTreeWidget* list = form.KOAZNewsListView;
    // Row 1 has a title of two characters, which leaves the right part of the row free of text for
    // the colour probe.
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    mouseClick(list->viewport(), row.center());
    ASSERT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>{list->topLevelItem(1)});
    // Right of the short title, away from the focus frame: the selection's colour, the same
    // while another window is active.
    const QPoint at(std::min(row.right(), list->viewport()->width()) - 10, row.center().y());
    const QColor active = list->viewport()->grab().toImage().pixelColor(at);
    // Guards the comparison below: on the plain background both colours would agree even if the
    // selection were not drawn at all.
    EXPECT_NE(active, list->palette().color(QPalette::Base));

    // The second window takes the activation away while the row stays selected, which is the state
    // to compare with.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(form.isActiveWindow());
    // (A style may shade a row that has the focus by a few steps.)
    const QColor inactive = list->viewport()->grab().toImage().pixelColor(at);
    // Pointers to the three getters let one loop compare red, green and blue. A difference of up
    // to 8 out of 255 is accepted in each.
    for (const auto channel : {&QColor::red, &QColor::green, &QColor::blue})
        EXPECT_LE(std::abs((inactive.*channel)() - (active.*channel)()), 8)
            << inactive.name().toStdString();
}

TEST_F(LauncherNewsPanel, WebAndMailLinksInANoticeOpenOnAClickAndNothingElseDoes) {
    // A program named like a bare "www." text, beside the launcher.
    const QString planted = QFileInfo(world.programPath()).path() + QStringLiteral("/www.run");
    writeStandIn(planted, QStringLiteral("pwd\n") + planted + QStringLiteral(".ran"));
    world.writeNews({{u"リンク"_s, u""_s, u"2024/04/01"_s,
                      u"詳しくは https://www.kanarie-coop.example/news?id=1 をご覧ください。\r\n"
                      "案内：https://a.example/x。続き\r\n"
                      "www.run\r\n"
                      "mailto:info@kanarie-coop.example\r\n"
                      "file:///bin/sh ftp://files.example/a \"javascript:alert(1)\""_s,
                      u""_s, u""_s, u""_s}});
    TKOAMainForm& form = world.createWindow();
    showActive(form);
    QTextBrowser* edit = form.KOAContentRichEdit;
    // Gives a point inside the first occurrence of a text, in the viewport coordinates that
    // cursorRect() uses. Two characters past the start keep the point off the edge, where the text
    // in front could be hit instead. A text that is not found is reported at once.
    auto pointOf = [&](const char* text) {
        QTextCursor cursor = edit->document()->find(QString::fromUtf8(text));
        EXPECT_FALSE(cursor.isNull()) << text;
        cursor.setPosition(cursor.selectionStart() + 2);
        return edit->cursorRect(cursor).center();
    };
    QTest::mouseMove(edit->viewport(), pointOf("https://www.kanarie"));
    const struct {
        const char *text, *opened;
    } links[] = {
        {"https://www.kanarie-coop.example/news?id=1",
         "https://www.kanarie-coop.example/news?id=1"},
        // The Japanese text right after a URL is no part of it.
        {"https://a.example/x", "https://a.example/x"},
        {"www.run", "https://www.run"},
        {"mailto:info@kanarie-coop.example", "mailto:info@kanarie-coop.example"},
    };
    // Counts the links opened so far, so opened(count) covers the newest one and value(count - 1)
    // reads it.
    int count = 0;
    for (const auto& link : links) {
        mouseClick(edit->viewport(), pointOf(link.text));
        ++count;
        EXPECT_EQ(world.opener.opened(count).value(count - 1), QString::fromUtf8(link.opened));
    }
    for (const char* text : {"。続き", "file:///bin/sh", "ftp://files.example/a", "javascript"}) {
        // Asking for the anchor shows that the text is not a link. The click is made as well, in
        // case something other than an anchor reacts to it.
        EXPECT_TRUE(edit->anchorAt(pointOf(text)).isEmpty()) << text;
        mouseClick(edit->viewport(), pointOf(text));
    }
    // Hovering and the clicks on plain text opened nothing, and nothing ran.
    mouseClick(edit->viewport(), pointOf("https://a.example/x"));
    // One more click on a real link serves as an end marker: a wrong opening by an earlier click
    // gets time to show up. The 4 links and this one make 5, and any further entry fails the
    // check.
    EXPECT_EQ(world.opener.opened(count + 1).size(), count + 1);
    EXPECT_FALSE(QFile::exists(planted + QStringLiteral(".ran")));
}

TEST_F(LauncherNewsPanel, AHugeNoticeIsCutAndTheWindowStaysUsable) {
    QString text;
    // Whole sentences are added until the text has at least 10 * 1024 * 1024 characters. The
    // sentence contains a link, so the limit is also tried on a text full of links.
    while (text.size() < qsizetype{10} * 1024 * 1024)
        text += QStringLiteral("お知らせの本文です。https://www.kanarie-coop.example/ ①～");
    const QString title = QString(qsizetype{1024} * 1024, u'長');
    world.writeNews({{title, title, u"2024/04/01"_s, text, u""_s, u""_s, u""_s}});
    TKOAMainForm& form = world.createWindow();
    showActive(form);
    // 1024 characters and the mark "…" remain of 1,048,576. The same limit holds for the list, the
    // title and the subtitle.
    const QString cutTitle = QString(1024, u'長') + u'…';
    EXPECT_EQ(form.KOAZNewsListView->topLevelItem(0)->text(0), cutTitle);
    EXPECT_EQ(form.KOAContentTitleLabel->text(), cutTitle);
    EXPECT_EQ(form.KOAContentSubTitleLabel->text(), cutTitle);
    const QString shown = form.KOAContentRichEdit->toPlainText();
    // 71,680 characters, an upper bound that leaves room for the closing remark. The exact place
    // of the cut is left open.
    EXPECT_LT(shown.size(), 70 * 1024);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("お知らせの本文です。")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("（長すぎるため、ここから先は表示されません）")));
    // The key still has to be handled with the huge notice showing, which is the test of a usable
    // window.
    QTest::keyClick(form.KOAZNewsListView, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(LauncherNewsPanel, TheMenuOpensFromItsActionAndClosesFromItsImage) {
    TKOAMainForm& form = world.createWindow();
    showActive(form);
    form.KOASplitViewOpenActionExecute();
    // The open state changes at once, while the width follows in steps and has to be waited for.
    // Closing ends the same way at a width of 0.
    EXPECT_TRUE(form.isSplitViewOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.KOASplitView->width() == 210; }, 10000));
    EXPECT_EQ(world.logEntries().last(),
              QStringLiteral("[INFO]  【操作】メイン画面-メニューを開く"));
    form.KOAMainMenuImageClick();
    EXPECT_EQ(world.logEntries().last(),
              QStringLiteral("[INFO]  【操作】メイン画面-メニューを閉じる"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.KOASplitView->width() == 0; }, 10000));
}

TEST_F(LauncherNewsPanel, Screenshot) {
    TKOAMainForm& form = world.createWindow();
    showActive(form);
    form.KOASplitViewOpenActionExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.KOASplitView->width() == 210; }, 10000));
    // Made for people to look at: the test fails if the picture cannot be saved, not if it looks
    // different. SMK_SCREENSHOT_DIR is joined to the name as a string literal, and the folder has
    // to exist, as save() does not create it.
    EXPECT_TRUE(form.grab().save(QStringLiteral(SMK_SCREENSHOT_DIR "/launcher-main-window.png")));
}

TEST(LauncherWindow, HintsGoToTheStatusBarAndTheWheelMovesOnlyTheMenu) {
    LauncherWorld world;
    world.association(orzKoamura);
    // 200 line breaks make the notice longer than its pane. Without something to scroll, a
    // position that stays at 0 would say nothing about the wheel.
    world.writeNews(
        {{u"長文"_s, u""_s, u"2024/04/01"_s, QString(200, u'\n'), u""_s, u""_s, u""_s}});
    TKOAMainForm& form = world.createWindow();
    showActive(form);
    QTest::mouseMove(form.KOAJuseiApplicationButton);
    // Hovering puts the long hint into the status bar, while the button's own tool tip keeps to
    // the short name.
    EXPECT_EQ(form.KOAMainStatusPanel->text(),
              QStringLiteral("柔整システムアプリケーションを起動します。"));
    EXPECT_EQ(form.KOAJuseiApplicationButton->toolTip(), QStringLiteral("柔整システム"));

    // Sends the event straight to the target widget. A null point, the default, stands for the
    // centre, so the corner (0, 0) cannot be asked for. The delta counts eighths of a degree as in
    // Qt, and -120 is one notch downwards.
    auto wheel = [](QWidget* target, int delta, QPoint at = {}) {
        if (at.isNull())
            at = target->rect().center();
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    QScrollBar* text = form.KOAContentRichEdit->verticalScrollBar();
    ASSERT_GT(text->maximum(), 0);
    wheel(form.KOAContentRichEdit->viewport(), -120);
    // A notch over the notice text leaves it where it is. The same notch over the menu further
    // down does move the menu.
    EXPECT_EQ(text->value(), 0);

    form.KOASplitViewOpenActionExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.KOASplitView->width() == 210; }, 10000));
    // The low height makes the menu overflow, so that its scroll bar appears and has a range.
    form.KOACategoryPanelGroup->setFixedHeight(120);
    QScrollBar* menu = form.KOACategoryPanelGroup->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 10000));
    // Over the first entry, which is in sight.
    wheel(form.KOAURLActionToolBar, -120, QPoint(20, 10));
    // One notch moves the menu by 120, or to its end if there is less to scroll: a maximum of 80
    // would give 80.
    EXPECT_EQ(menu->value(), std::min(120, menu->maximum()));
}

TEST(LauncherWindow, LogsThePractitionersAndInstallsTheNewestUpdater) {
    LauncherWorld world;
    world.association(orzKoamura);
    // Different contents in bin and in the home folder tell afterwards which of the two files is
    // installed.
    writeBytes(world.home() + QStringLiteral("/bin/KOAUpdate.exe"), "new");
    writeBytes(world.home() + QStringLiteral("/KOAUpdate.exe"), "old");
    world.createWindow();
    EXPECT_EQ(readBytes(world.home() + QStringLiteral("/KOAUpdate.exe")), QByteArray("new"));
    // The argument leaves out the first lines of the log, here two, as `lines` does in the key
    // test.
    const QStringList entries = world.logEntries(2);
    ASSERT_GE(entries.size(), 9);
    // The first nine entries have a fixed order, and later ones such as the news counts are cut
    // off by mid(). Member number 131234 appears again in its parts: prefecture 13 and
    // practitioner 01234.
    EXPECT_EQ(
        entries.mid(0, 9),
        (QStringList{
            u"[INFO]  【起動情報】団体区分-カナリエ協同組合"_s,
            u"[INFO]  【施術者情報】フォルダ：C:\\カナリエ\\カナリエ会員総合システム"_s,
            u"[INFO]  【施術者情報】＜柔整＞"_s, u"[INFO]  【施術者情報】会員番号：131234"_s,
            u"[INFO]  【施術者情報】県番号：13"_s, u"[INFO]  【施術者情報】施術所番号：5555"_s,
            u"[INFO]  【施術者情報】施術者番号：01234"_s, u"[INFO]  【施術者情報】団体：1"_s,
            u"[INFO]  【操作】メイン画面-起動"_s}));
    // The first window has to go before createWindow() can run the start a second time.
    world.releaseWindow();

    // Without a newer one the installed updater stays, and nothing is said.
    QFile::remove(world.home() + QStringLiteral("/bin/KOAUpdate.exe"));
    world.createWindow();
    EXPECT_EQ(readBytes(world.home() + QStringLiteral("/KOAUpdate.exe")), QByteArray("new"));
    EXPECT_TRUE(world.ui->boxes.isEmpty());
}

TEST(LauncherWindow, TheUpdaterInPlaceIsLeftAloneAndADifferentOneOfTheSameSizeReplacesIt) {
    LauncherWorld world;
    world.association(orzKoamura);
    const QString installed = world.home() + QStringLiteral("/KOAUpdate.exe");
    // The inode number tells whether the file was exchanged for another one, which the contents
    // cannot show when both hold the same bytes. A file that cannot be examined gives 0.
    auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(installed).constData(), &st) == 0 ? st.st_ino : 0;
    };
    writeBytes(world.home() + QStringLiteral("/bin/KOAUpdate.exe"), "same");
    writeBytes(installed, "same");
    const ino_t before = inode();
    world.createWindow();
    world.releaseWindow();
    EXPECT_EQ(inode(), before);

    // "next" has four bytes, just as "same" has, so a comparison by size alone would leave the old
    // updater in place.
    writeBytes(world.home() + QStringLiteral("/bin/KOAUpdate.exe"), "next");
    world.createWindow();
    EXPECT_EQ(readBytes(installed), QByteArray("next"));
}

TEST(LauncherWindow, SwitchingSystemLogsEachPractitionersNumber) {
    LauncherWorld world;
    world.switchingSystem();
    world.association(orzKoamura);
    // A second practitioner with the database jdata02, beside the one that association() has set
    // up.
    world.practitioner(LauncherWorld::Acupuncture, QStringLiteral("2721234"),
                       QStringLiteral("jdata02"));
    world.createWindow();
    const QStringList numbers = world.logEntries().filter(QStringLiteral("BDE番号"));
    // One heading for each practitioner, in the order of their numbers. Comparing the whole list
    // also rules out a repeated or a third heading.
    EXPECT_EQ(numbers, (QStringList{u"[INFO]  【施術者情報】--------BDE番号(01)--------"_s,
                                    u"[INFO]  【施術者情報】--------BDE番号(02)--------"_s}));
    EXPECT_TRUE(world.logEntries().contains(QStringLiteral("[INFO]  【施術者情報】＜鍼灸＞")));
}
