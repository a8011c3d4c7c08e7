// Errors that no routine handles, under the launcher's own application object.
#include "LauncherWorld.h"
#include "TestMain.h"
#include "db/DBConnect.h"
#include "db/DBQuery.h"
#include "launcher/KOAApplication.h"

#include <QAction>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The start shared by both error boxes: a heading, an empty line and the error's class name. The
// tests match it as a prefix, because the text of the particular error follows.
const QString systemError = QStringLiteral("システムエラー発生\r\n\r\nEDatabaseError\r\n");

} // namespace

TEST(LauncherErrors, ADatabaseErrorInAnEventIsReportedAndTheWindowGoesOn) {
    LauncherWorld world;
    world.association(orzKoamura);
    TKOAMainForm& form = world.createWindow();
    form.show();
    // A zero timer queues the query for the event loop, so the error leaves an event handler and
    // not the test body. It runs during the wait below.
    QTimer::singleShot(0, &form, [] {
        TDBQuery q(&FTDBConnect->FMainCon);
        q.setSql(QStringLiteral("SELECT * FROM no_such_table"));
        q.open();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !world.ui->boxes.isEmpty(); }, 10000));
    ASSERT_EQ(world.ui->boxes.size(), 1);
    EXPECT_EQ(world.ui->boxes[0].kind, UiServices::Box::Error);
    EXPECT_TRUE(world.ui->boxes[0].text.startsWith(systemError))
        << qPrintable(world.ui->boxes[0].text);
    EXPECT_TRUE(world.ui->boxes[0].text.contains(QStringLiteral("no_such_table")));
    EXPECT_EQ(world.logEntries().filter(QStringLiteral("[ERROR]  except@Application")).size(), 1);

    // The window still works.
    EXPECT_TRUE(form.isVisible());
    form.KOAHelpHomepageAction->trigger();
    EXPECT_EQ(world.opener.opened(1).size(), 1);
}

TEST(LauncherErrors, AnErrorWhileTheWindowIsCreatedLeavesTheWindowAsFarAsItGot) {
    LauncherWorld world;
    world.switchingSystem();
    world.association(orzKoamura);
    // The exclusion column cannot be added to a view.
    LauncherWorld::sql(QStringLiteral("RENAME TABLE jdatajhk.BDE_CONT TO jdatajhk.BDE_CONT_T; "
                                      "CREATE VIEW jdatajhk.BDE_CONT AS SELECT * FROM "
                                      "jdatajhk.BDE_CONT_T"));
    // Undoes the renaming even when an ASSERT leaves the test early. It is declared after the
    // world and therefore destroyed before it, while the world still exists.
    struct Restore {
        ~Restore() {
            LauncherWorld::sql(QStringLiteral("DROP VIEW jdatajhk.BDE_CONT; RENAME TABLE "
                                              "jdatajhk.BDE_CONT_T TO jdatajhk.BDE_CONT"));
        }
    } restore;
    // The window comes back although its creation failed part way; the checks below show how far
    // it got.
    TKOAMainForm& form = world.createWindow();
    ASSERT_EQ(world.ui->boxes.size(), 1);
    EXPECT_TRUE(world.ui->boxes[0].text.startsWith(systemError))
        << qPrintable(world.ui->boxes[0].text);
    EXPECT_EQ(world.logEntries().filter(QStringLiteral("[ERROR]  except@Application")).size(), 1);
    // The title was set before the error, while the entry that depends on the new column is still
    // hidden.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ソラメク - カナリエ協同組合"));
    EXPECT_FALSE(form.KOABdeNotChkVerupAction->isVisible());
    // Released here, while the view is still in place; the table comes back when the test ends.
    world.releaseWindow();
}

int main(int argc, char** argv) {
    runTestProgram<TKOAApplication>(argc, argv);
}
