#include "DBWorld.h"
#include "common/KOACommon.h"
#include "dates/ComDateUtilSub.h"
#include "practicedata/DBModules.h"
#include "practicedata/DMDate.h"

#include <gtest/gtest.h>

namespace {

// A program's database modules, none of their connections open yet; the eras are in "jdata".
class EraListTest : public ::testing::Test {
protected:
    DBWorld world{DBModuleSet{CreateDBModules, FreeDBModules}};
    TDBConnection& main = FTDBConnect->FMainCon;
};

} // namespace

TEST_F(EraListTest, ReadFromTheNengoTable) {
    NengoList().clear();
    TFDMDate::LoadNengoList(main);
    ASSERT_EQ(NengoList().size(), 5);
    EXPECT_EQ(NengoList().last().nengo_text_long, QStringLiteral("令和"));
    EXPECT_FALSE(NengoList().last().nengo_end.isValid());
    EXPECT_EQ(NengoList()[3].nengo_end, QDate(2019, 4, 30));
    EXPECT_EQ(DateToWarekiYM(QDate(2019, 4, 30)), QStringLiteral("3104"));
    EXPECT_EQ(DateToWarekiYM(QDate(2019, 5, 1)), QStringLiteral("3105"));
    EXPECT_EQ(WarekiYMToDate(QStringLiteral("3104")), QDate(2019, 4, 1));
    EXPECT_EQ(WarekiYMToDate(QStringLiteral("3105")), QDate(2019, 5, 1));
    EXPECT_EQ(DateToWareki(QDate(2019, 5, 20)).year, 1);
    EXPECT_EQ(DateToWarekiYM(QDate(1988, 12, 1)), QString());
    NengoList().clear();
}

TEST_F(EraListTest, ReadAtAProgramsStart) {
    KOALogInit(llInfo);
    NengoList().clear();
    // The updater's way: the main connection is closed and opens on first use.
    ASSERT_FALSE(main.connected());
    EXPECT_TRUE(TFDMDate::LoadNengoListAtStart());
    EXPECT_EQ(NengoList().size(), 5);
    // A main database without the table: logged, and the list stays as it was.
    main.close();
    main.database = QStringLiteral("jdatajhk");
    EXPECT_FALSE(TFDMDate::LoadNengoListAtStart());
    EXPECT_EQ(NengoList().size(), 5);
    EXPECT_EQ(world.logLines().filter(QStringLiteral("except@LoadNengoListAtStart")).size(), 1);
    EXPECT_TRUE(world.ui->boxes.isEmpty());
    NengoList().clear();
}
