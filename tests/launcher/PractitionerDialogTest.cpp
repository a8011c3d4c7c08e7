/*
 * Drives the two tick-list dialogs over jdatajhk.BDE_CONT, one choosing practitioners to update
 * and one choosing those left out of the check. For each test the fixture refills the table and
 * the VersionCom engine; the test then sets a tick column by SQL, sends real keys or clicks, and
 * compares the column read back. Setting and reading go through FMainCon, while the dialogs use
 * FJHKCon, so a match shows what reached the server and not what a dialog holds in memory. Dialogs
 * are shown without blocking, which lets a test look at them between two keys.
 */
#include "DBWorld.h"
#include "common/KOACommon.h"
#include "db/DBQuery.h"
#include "launcher/PGJHKNotCheckVerup.h"
#include "launcher/PGJHKVerupList.h"
#include "versionup/VersionUpCom.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void exec(const QString& sql) {
    TDBQuery q(&FTDBConnect->FMainCon);
    q.paramCheck = false;
    q.setSql(sql);
    q.execSql();
}

// The tick column of every row of "BDE_CONT" in BDE-number order, as the server holds it.
QString ticks(const char* column) {
    TDBQuery q(&FTDBConnect->FMainCon);
    // A column name cannot be bound as a parameter, so it is joined into the text. With the rows
    // sorted by number, position 0 is '01': "0100" means that just '02' is ticked.
    q.setSql(QStringLiteral("SELECT ") + QString::fromLatin1(column) +
             QStringLiteral(" FROM jdatajhk.BDE_CONT ORDER BY BDE_NO"));
    q.open();
    QString result;
    for (q.first(); !q.eof(); q.next())
        result += q.fields(0).asInteger() ? u'1' : u'0';
    return result;
}

TVerupUser user(const char* no, const char* name, bool judo) {
    TVerupUser u;
    u.bde_no = QString::fromLatin1(no);
    u.user_name = QString::fromUtf8(name);
    u.isJUse = judo;
    return u;
}

// Three practitioners on the switching system; "04" has a row but is not among the engine's
// practitioners, "03" has no claims system.
class DialogTest : public ::testing::Test {
protected:
    // Record numbers and insertion order both disagree with BDE_NO: by record number the rows
    // would come as 01, 04, 02, 03. A dialog that sorted by either would therefore fail the order
    // test.
    DialogTest() {
        exec(QStringLiteral("DELETE FROM jdatajhk.BDE_CONT"));
        exec(QStringLiteral("ALTER TABLE jdatajhk.BDE_CONT ADD COLUMN IF NOT EXISTS "
                            "BDE_NOT_CHK_VERUP tinyint(1) DEFAULT 0"));
        // Backslashes are halved twice, by C++ and by the server: four here become two in the
        // statement and one in the table, giving C:\sejutsusya\02.
        exec(QStringLiteral(
            "INSERT INTO jdatajhk.BDE_CONT (BDE_REC_NO, BDE_NO, BDE_NAME, BDE_LABEL, BDE_DIR) "
            "VALUES (7, '02', '副施術者', 'A1', 'C:\\\\sejutsusya\\\\02'), "
            "(3, '01', '主施術者', '主', 'C:\\\\カナリエ\\\\カナリエ会員総合システム'), "
            "(5, '04', '未登録', 'B', 'C:\\\\sejutsusya\\\\04'), "
            "(9, '03', '未導入', 'C', 'C:\\\\sejutsusya\\\\03')"));
        // "jdata03" gets its marker file too, so the refusal of "03" in the F12 test has to come
        // from isJUse and not from a missing marker.
        const QString system = world.drive() + QStringLiteral("/カナリエ/カナリエ会員総合システム");
        writeBytes(system + QStringLiteral("/SJMAIN.exe"), "");
        for (const char* database : {"jdata", "jdata02", "jdata03"})
            writeBytes(system + QStringLiteral("/DBJob/Keep/KoaEndConv") +
                           QString::fromLatin1(database),
                       "");
        CreateVersionCom();
        VersionCom->InitModuleVerup();
        VersionCom->FisJHKSystem = true;
        *VersionCom->FAllUserList = {user("01", "主施術者", true), user("02", "副施術者", true),
                                     user("03", "未導入", false)};
        KOALogInit(llInfo);
    }
    ~DialogTest() override {
        FreeVersionCom();
        // Back to the server's own practitioners, which other tests start from.
        exec(QStringLiteral("DELETE FROM jdatajhk.BDE_CONT"));
        exec(QStringLiteral(
            "INSERT INTO jdatajhk.BDE_CONT (BDE_REC_NO, BDE_NO, BDE_NAME, BDE_JU_SIN, BDE_LABEL, "
            "BDE_DIR) VALUES (1, '01', '主施術者', 1, '主', "
            "'C:\\\\カナリエ\\\\カナリエ会員総合システム\\\\'), "
            "(2, '02', '副施術者', 0, '副', 'C:\\\\sejutsusya\\\\02')"));
    }

    // values needs four characters, for '01' to '04' in that order; the fourth falls to ELSE.
    // "0100" becomes WHEN '01' THEN 0 WHEN '02' THEN 1 WHEN '03' THEN 0 ELSE 0, and with no WHERE
    // each row gets a value.
    void setTicks(const char* column, const char* values) {
        exec(QStringLiteral("UPDATE jdatajhk.BDE_CONT SET %1 = CASE BDE_NO WHEN '01' THEN %2 "
                            "WHEN '02' THEN %3 WHEN '03' THEN %4 ELSE %5 END")
                 .arg(QString::fromLatin1(column))
                 .arg(values[0])
                 .arg(values[1])
                 .arg(values[2])
                 .arg(values[3]));
    }
    // Shows the dialog as the launcher would (without blocking) and waits until it has the focus.
    void show(QDialog& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QCoreApplication::processEvents();
    }
    // A key pressed and released on whatever has the focus.
    static void press(Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }
    // Built before the constructor body and destroyed after the destructor body, so both can run
    // SQL while the world stands.
    DBWorld world;
};

} // namespace

TEST_F(DialogTest, VersionUpListShowsThePractitionersInNumberOrderInTheModesColours) {
    setTicks("BDE_VERUP", "0100");
    struct {
        const char* mode;
        int background;
        int selected;
    } cases[] = {{"J", 13821654, 11069289}, {"H", 16634043, 16777088}};
    for (const auto& c : cases) {
        TFMJHKVerupList dialog;
        dialog.FJHMode = QString::fromLatin1(c.mode);
        show(dialog);
        EXPECT_EQ(dialog.windowTitle(),
                  QStringLiteral("施術者切替システムのバージョンアップ対象選択"));
        ASSERT_EQ(dialog.BdeTB.recordCount(), 4);
        QStringList names;
        for (int i = 0; i < 4; ++i)
            names << dialog.BdeTB.nameD(i);
        EXPECT_EQ(names, (QStringList{u"(主) 01 主施術者"_s, u"(A1) 02 副施術者"_s,
                                      u"(C) 03 未導入"_s, u"(B) 04 未登録"_s}));
        EXPECT_FALSE(dialog.DBCtrlGrid1->checkBox(0)->isChecked());
        EXPECT_TRUE(dialog.DBCtrlGrid1->checkBox(1)->isChecked());
        EXPECT_TRUE(dialog.DBCtrlGrid1->hasFocus());
        const QImage image = dialog.DBCtrlGrid1->grab().toImage();
        EXPECT_EQ(image.pixelColor(4, 4), bgrColor(c.selected)) << c.mode;
        EXPECT_EQ(image.pixelColor(4, 48), bgrColor(c.background)) << c.mode;
        dialog.reject();
    }
}

TEST_F(DialogTest, VersionUpListKeysWriteEachTickAtOnce) {
    setTicks("BDE_VERUP", "0000");
    TFMJHKVerupList dialog;
    dialog.FJHMode = QStringLiteral("J");
    show(dialog);
    press(Qt::Key_Space);
    EXPECT_EQ(ticks("BDE_VERUP"), QStringLiteral("1000"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    EXPECT_EQ(ticks("BDE_VERUP"), QStringLiteral("1010"));
    EXPECT_TRUE(dialog.DBCtrlGrid1->checkBox(2)->isChecked());
    // Paging keys do nothing inside the list; Up goes back one row.
    press(Qt::Key_PageDown);
    // From row 2, Up reaches row 1 and Space gives 1110. Had PageDown moved to row 3, Up would
    // land on row 2 and Space would clear it, leaving 1000.
    press(Qt::Key_Up);
    press(Qt::Key_Space);
    EXPECT_EQ(ticks("BDE_VERUP"), QStringLiteral("1110"));
    press(Qt::Key_F8);
    EXPECT_EQ(ticks("BDE_VERUP"), QStringLiteral("1111"));
    EXPECT_EQ(dialog.DBCtrlGrid1->currentRow(), 0);
    // A mouse click on a tick box is written too.
    QTest::mouseClick(dialog.DBCtrlGrid1->checkBox(3), Qt::LeftButton);
    EXPECT_EQ(ticks("BDE_VERUP"), QStringLiteral("1110"));
    press(Qt::Key_F9);
    EXPECT_EQ(ticks("BDE_VERUP"), QStringLiteral("0000"));
    EXPECT_TRUE(world.ui->boxes.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    // Cancel keeps what was written and disconnects.
    press(Qt::Key_Space);
    press(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(ticks("BDE_VERUP"), QStringLiteral("1000"));
    EXPECT_FALSE(FTDBConnect->FJHKCon.connected());
}

TEST_F(DialogTest, VersionUpListF12) {
    const QString none = QStringLiteral("バージョンアップ対象が選択されていません");
    const QString refused = QStringLiteral(
        "(03 未導入)\r\nレセコンがインストールされていないため、バージョンアップが行えません。");
    // A ticked row counts if the engine lists its number. "0001" therefore equals no choice,
    // "1101" drops 04 without a message and yields 01 and 02, and "1111" is stopped as a whole by
    // 03.
    struct {
        const char* ticks;
        QStringList boxes;
        QStringList chosen; // empty: the window stays open
    } cases[] = {
        {"0000", {none}, {}},
        {"0001", {none}, {}}, // only a practitioner the engine does not know
        {"1111", {refused}, {}},
        {"1101", {}, {u"01"_s, u"02"_s}},
    };
    for (const auto& c : cases) {
        setTicks("BDE_VERUP", c.ticks);
        // Boxes and FVerupUserList outlive one round of the loop. The list starts with a leftover
        // "09", so the empty result expected in the refused rows shows that F12 clears it even
        // when the window stays open.
        world.ui->boxes.clear();
        *VersionCom->FVerupUserList = {user("09", "前回", true)};
        TFMJHKVerupList dialog;
        dialog.FJHMode = QStringLiteral("H");
        show(dialog);
        // Leaves row 0 first, so that finding it current afterwards shows that the message about
        // no choice moved the selection back.
        press(Qt::Key_Down);
        press(Qt::Key_F12);
        EXPECT_EQ(world.ui->texts(), c.boxes) << c.ticks;
        QStringList chosen;
        for (const TVerupUser& u : *VersionCom->FVerupUserList)
            chosen << u.bde_no;
        EXPECT_EQ(chosen, c.chosen) << c.ticks;
        EXPECT_EQ(dialog.isVisible(), c.chosen.isEmpty()) << c.ticks;
        if (c.chosen.isEmpty()) {
            if (c.boxes.first() == none) {
                EXPECT_EQ(dialog.DBCtrlGrid1->currentRow(), 0);
            }
            dialog.reject();
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
        EXPECT_EQ(ticks("BDE_VERUP"), QString::fromLatin1(c.ticks));
    }
}

TEST_F(DialogTest, ATickThatCannotBeWrittenIsNotShown) {
    setTicks("BDE_VERUP", "0000");
    TFMJHKVerupList dialog;
    dialog.FJHMode = QStringLiteral("J");
    show(dialog);
    // The column is dropped once the window is showing its rows, so loading succeeds and the write
    // after the click fails.
    exec(QStringLiteral("ALTER TABLE jdatajhk.BDE_CONT DROP COLUMN BDE_VERUP"));
    struct Restore {
        ~Restore() {
            exec(QStringLiteral("ALTER TABLE jdatajhk.BDE_CONT ADD COLUMN BDE_VERUP tinyint(1) "
                                "NOT NULL DEFAULT 0 AFTER BDE_JU_SIN"));
        }
    } restore;
    // The error goes on to the application's handler.
    EXPECT_THROW(dialog.DBCtrlGrid1->checkBox(1)->click(), std::exception);
    // click() has already turned the box on when the write fails, so an unticked box means the
    // dialog took the change back.
    EXPECT_FALSE(dialog.DBCtrlGrid1->checkBox(1)->isChecked());
    dialog.reject();
}

TEST_F(DialogTest, ExclusionWindowRefusesToLeaveOutEveryone) {
    setTicks("BDE_NOT_CHK_VERUP", "0000");
    // Opened by the launcher with the switching-system connection already open.
    FTDBConnect->FJHKCon.open();
    TFPGJHKNotCheckVerup dialog;
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("バージョンアップチェックをしない対象選択"));
    press(Qt::Key_Down);
    press(Qt::Key_F8);
    // F8 may tick everyone and writes it at once; the rule that one practitioner has to remain is
    // applied on closing.
    EXPECT_EQ(ticks("BDE_NOT_CHK_VERUP"), QStringLiteral("1111"));
    // Escape is refused as well as F12, since the ticks are already stored and cancelling would
    // not undo them.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F12}) {
        world.ui->boxes.clear();
        press(key);
        EXPECT_EQ(world.ui->texts(), QStringList{u"全ての施術者を選択することはできません。"_s});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.DBCtrlGrid1->currentRow(), 0);
        EXPECT_TRUE(dialog.DBCtrlGrid1->hasFocus());
    }
    EXPECT_EQ(ticks("BDE_NOT_CHK_VERUP"), QStringLiteral("1111"));
    // Row 0 is current again after the refusal, so Space unticks 01; with 0111 one practitioner is
    // still checked and F12 closes the window.
    press(Qt::Key_Space);
    press(Qt::Key_F12);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ticks("BDE_NOT_CHK_VERUP"), QStringLiteral("0111"));
    // What the window found open stays open.
    EXPECT_TRUE(FTDBConnect->FJHKCon.connected());
}

TEST_F(DialogTest, ExclusionWindowSpaceOnAButtonPressesTheButton) {
    setTicks("BDE_NOT_CHK_VERUP", "1000");
    // Closed beforehand, so that the window has to open the connection itself.
    FTDBConnect->FJHKCon.close();
    TFPGJHKNotCheckVerup dialog;
    show(dialog);
    dialog.btnF9->setFocus();
    press(Qt::Key_Space);
    // F9 cleared every tick; no row was toggled.
    EXPECT_EQ(ticks("BDE_NOT_CHK_VERUP"), QStringLiteral("0000"));
    press(Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // It connected itself, so it disconnected.
    EXPECT_FALSE(FTDBConnect->FJHKCon.connected());
}

TEST_F(DialogTest, ExclusionWindowWithoutRowsCloses) {
    // With no rows there is nobody to check either, yet this must not count as leaving out
    // everyone: F12 closes without a message.
    exec(QStringLiteral("DELETE FROM jdatajhk.BDE_CONT"));
    TFPGJHKNotCheckVerup dialog;
    show(dialog);
    press(Qt::Key_F12);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(world.ui->boxes.isEmpty());
}

TEST_F(DialogTest, ConnectionFailureClosesBothWindowsWithCancel) {
    setTicks("BDE_VERUP", "0000");
    FTDBConnect->FJHKCon.close();
    // A password takes effect on connecting, hence the close before it. FMainCon is not touched,
    // so ticks still works at the end.
    FTDBConnect->FJHKCon.password = QStringLiteral("not the password");
    TFMJHKVerupList list;
    TFPGJHKNotCheckVerup exclusion;
    struct {
        QDialog* dialog;
        const char* text;
    } cases[] = {{&list, "DB接続に失敗しました。(施術者選択画面)"},
                 {&exclusion, "DB接続に失敗しました。"}};
    for (const auto& c : cases) {
        world.ui->boxes.clear();
        // A new QDialog already has the result Rejected (0), so it is set to Accepted to show that
        // the failure really changes it.
        c.dialog->setResult(QDialog::Accepted);
        // Not the fixture's show, which would wait for an active window that never comes.
        c.dialog->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(world.ui->texts(), QStringList{QString::fromUtf8(c.text)});
        EXPECT_FALSE(c.dialog->isVisible()) << c.text;
        EXPECT_EQ(c.dialog->result(), QDialog::Rejected) << c.text;
    }
    EXPECT_EQ(ticks("BDE_VERUP"), QStringLiteral("0000"));
}

TEST_F(DialogTest, Screenshots) {
    setTicks("BDE_VERUP", "1101");
    setTicks("BDE_NOT_CHK_VERUP", "0010");
    const QString folder = QStringLiteral(SMK_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    TFMJHKVerupList list;
    list.FJHMode = QStringLiteral("J");
    show(list);
    EXPECT_TRUE(list.grab().save(folder + QStringLiteral("/version-up-list.png")));
    list.reject();
    TFPGJHKNotCheckVerup exclusion;
    show(exclusion);
    EXPECT_TRUE(exclusion.grab().save(folder + QStringLiteral("/version-check-exclusion.png")));
    exclusion.reject();
}
