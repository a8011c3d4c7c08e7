/*
 * Checks the queries that pick insurers and rows of small side tables, from postal codes to the
 * execution log, against a handful of seeded rows. The fixture inserts the rows before each test;
 * a test then walks a table of cases, lets a call on FTDBCom fill a TDBQuery, and compares one
 * column of the result with a list in which the order counts too. Where record numbers are
 * expected, the seed and the lists have to be changed together.
 */
#include "PracticeWorld.h"

namespace {

class InsurerTest : public PracticeTest {
protected:
    // Rows 1 and 9 share one code, so they show how ties come out and that one number can return
    // two insurers. The side tables get no record number here, and the tests expect them numbered
    // from 1 in the order of these tuples: a tuple put in the middle shifts the expected numbers
    // after it.
    void SetUp() override {
        PracticeTest::SetUp();
        // Prefecture numbers: 13 and its second numbering 63; 48 and 98 (48 has none).
        exec(u8(
            "INSERT INTO HOKENSYA (HO_REC_NO, HO_CODE, HO_SYUB, HO_HOCD, HO_HKCD, HO_KANA) VALUES "
            "(1, '3131130001', '31', '31', '130001', 'ﾄｳｷｮｳ'),"
            "(2, '3131630002', '31', '31', '630002', 'ﾄｳｷｮｳﾆ'),"
            "(3, '3131140003', '31', '31', '140003', 'ｶﾅｶﾞﾜ'),"
            "(4, '710027130004', '71', '00', '27130004', 'ﾛｳｻｲ'),"
            "(5, '3131480005', '31', '31', '480005', 'ｵｷﾅﾜ'),"
            "(6, '3131980006', '31', '31', '980006', 'ｷｭｳﾊﾁ'),"
            "(7, '4545450007', '45', '45', '450007', 'ｺｳﾋ'),"
            "(8, '5127270008', '51', '27', '270008', 'ﾛｳｹﾝ'),"
            "(9, '3131130001', '31', '31', '130001', 'ﾄｳｷｮｳﾌﾀﾂﾒ');"
            "INSERT INTO HOKENSYA_KK (HO_RKCD, HO_NAME) VALUES ('0101', 'a'), ('0102', 'b');"
            "INSERT INTO YUBIN (YU_YUBIN, YU_KEN, YU_ADDR) VALUES "
            "('1000001', '東京都', '千代田区千代田'), ('1000002', '東京都', '千代田区皇居外苑'),"
            "('0600000', '北海道', '札幌市中央区');"
            "INSERT INTO LOG_EXEC (LE_ID, LE_DATE, LE_TIME) VALUES "
            "('BACKUP', '2024-01-02', '10:00:00'), ('BACKUP', '2024-01-01', '23:00:00'),"
            "('BACKUP', '2024-01-02', '09:00:00'), ('OTHER', '2025-01-01', '00:00:00');"
            "INSERT INTO CASHLESSKIND (LK_CODE, LK_DELKBN) VALUES ('02', '0'), ('01', '1'),"
            "('01', '0');"
            "INSERT INTO CHARTGOALSET (CG_JHKBN, CG_YM) VALUES ('J', '3201'), ('J', '3203'),"
            "('H', '3205'), ('J', '3203');"
            "INSERT INTO JYUSIN2 (J2_KARUTE) VALUES ('00002'), ('00001'), ('00002');"
            "INSERT INTO ADDRDT (AD_ZIP, AD_ADDR) VALUES ('1000001', 'a'), (NULL, 'b'),"
            "('1000001', 'a')"));
    }
};

} // namespace

// The expected order depends on the search. With a prefecture and a kind the rows come by code (1,
// 9, 2); with a kana keyword they come by kana (1, 2, 9), even when prefecture and kind are given
// as well. Mode 3 sorts the number as text, which puts 270008 before 27130004, rows 8 and 4. A
// prefecture without a kind does not narrow the list: 13 still returns rows 3 and 5.
TEST_F(InsurerTest, SelHokenListModes) {
    const struct {
        int mode;
        const char* kana;
        const char* bango;
        const char* kenNo;
        const char* syub;
        QStringList recNos;
    } cases[] = {
        {0, "", "", "13", "31", {"1", "9", "2"}}, // 13 and 63, by code
        {0, "", "", "48", "31", {"5"}},           // no second numbering above 47
        {0, "", "", "13", "71", {"4"}},           // the prefecture in the third and fourth digits
        {0, "", "", "13", "", {"1", "9", "3", "5", "2", "6", "7"}}, // kind below 50
        {8, "", "", "", "", {"7"}},
        {9, "", "", "", "", {"8"}},
        {10, "", "", "", "", {"4"}},
        {0, "ﾄｳｷｮｳ", "", "", "", {"1", "2", "9"}},
        {0, "ﾄｳｷｮｳ", "", "13", "31", {"1", "2", "9"}},
        {0, "", "3113", "", "", {"1", "9"}},
        {10, "", "2713", "", "", {"4"}},
        {0, "'%", "", "", "", {}},
        // A mode without a kind of its own: every insurer, by number (a syntax error before).
        {3, "", "", "", "", {"1", "9", "3", "8", "4", "7", "5", "2", "6"}},
        {3, "ﾄｳｷｮｳ", "", "", "", {"1", "2", "9"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(column(
                      [&](TDBQuery& q) {
                          FTDBCom->SelHokenList(q, c.mode, u8(c.kana), u8(c.bango), u8(c.kenNo),
                                                u8(c.syub));
                      },
                      QStringLiteral("HO_REC_NO")),
                  c.recNos)
            << c.mode << " " << c.kana << " " << c.bango << " " << c.kenNo << " " << c.syub;
    }
}

// Elderly check 1 gets 27130004 split into 2713 and 0004 and still finds row 4, as the joined
// parts equal HO_HKCD. The postal code list has no lower bound when its first argument is empty
// and includes the upper one, so 1000002 stays out. The address 都千代田 is in neither column alone;
// it matches across the end of YU_KEN and the start of YU_ADDR.
TEST_F(InsurerTest, SelectionsOfInsurersAndSideTables) {
    const struct {
        const char* what;
        std::function<void(TDBQuery&)> prepare;
        const char* column;
        QStringList values;
    } cases[] = {
        {"insurer",
         [](TDBQuery& q) { FTDBCom->SelHokenHonHOCDHKCD(q, "31", "130001"); },
         "HO_REC_NO",
         {"1", "9"}},
        {"recipient by number",
         [](TDBQuery& q) { FTDBCom->SelHokenJyoHKCD(q, "27130004"); },
         "HO_REC_NO",
         {"4"}},
        {"recipient by kind and number",
         [](TDBQuery& q) { FTDBCom->SelHokenJyoHOCD_HKCD(q, "00", "27130004"); },
         "HO_REC_NO",
         {"4"}},
        {"recipient, kind below 52",
         [](TDBQuery& q) { FTDBCom->SelHokenJyoHKCD(q, "270008"); },
         "HO_REC_NO",
         {}},
        {"all three",
         [](TDBQuery& q) { FTDBCom->SelHokenSYUB_HOCD_HKCD(q, "45", "45", "450007"); },
         "HO_REC_NO",
         {"7"}},
        {"number", [](TDBQuery& q) { FTDBCom->SelHokenHKCD(q, "480005"); }, "HO_REC_NO", {"5"}},
        {"elderly",
         [](TDBQuery& q) { FTDBCom->SelRoukenHOCDHKCD(q, "27", "270008"); },
         "HO_REC_NO",
         {"8"}},
        {"elderly check 1: both or joined",
         [](TDBQuery& q) { FTDBCom->SelHokenCheckRou1HOCDHKCD(q, "2713", "0004"); },
         "HO_REC_NO",
         {"4"}},
        {"elderly check 2",
         [](TDBQuery& q) { FTDBCom->SelHokenCheckRou2HOCDHKCD(q, "27", "270008"); },
         "HO_REC_NO",
         {"8"}},
        {"kana",
         [](TDBQuery& q) { FTDBCom->SelHokenKana(q, u8("ﾄｳｷｮｳ")); },
         "HO_REC_NO",
         {"1", "2", "9"}},
        {"accident insurers",
         [](TDBQuery& q) { FTDBCom->SelHokenKKRKCD(q, "0102"); },
         "HO_NAME",
         {"b"}},
        {"postal codes",
         [](TDBQuery& q) { FTDBCom->SelYubinList(q, "", "1000001"); },
         "YU_YUBIN",
         {"0600000", "1000001"}},
        {"address to postal code",
         [](TDBQuery& q) { FTDBCom->SelYubinAddrToZip(q, u8("都千代田")); },
         "YU_YUBIN",
         {"1000001", "1000002"}},
        {"execution log",
         [](TDBQuery& q) { FTDBCom->SelLogExecLog(q, "BACKUP"); },
         "LE_REC_NO",
         {"2", "3", "1"}},
        {"last execution",
         [](TDBQuery& q) { FTDBCom->SelLogExecLastLog(q, "BACKUP"); },
         "LE_REC_NO",
         {"1"}},
        {"cashless kinds",
         [](TDBQuery& q) { FTDBCom->SelCashLessKindEnable(q); },
         "LK_REC_NO",
         {"3", "1"}},
        {"chart goals",
         [](TDBQuery& q) { FTDBCom->SelChartGoalSet(q, "J"); },
         "CG_REC_NO",
         {"2", "4", "1"}},
        {"JYUSIN2 of a chart",
         [](TDBQuery& q) { FTDBCom->Seljyusin2Kar(q, "00002"); },
         "J2_REC_NO",
         {"1", "3"}},
    };
    // The log comes oldest first by date, then time (2, 3, 1). Cashless kinds leave out row 2,
    // whose LK_DELKBN is 1, and come by code. Chart goals come with the latest month first and
    // equal months by record number: 3203, 3203, 3201 gives 2, 4, 1.
    for (const auto& c : cases)
        EXPECT_EQ(column(c.prepare, u8(c.column)), c.values) << c.what;

    // Rows 1 and 3 hold this pair; -1 is no record's number, so no row is left out of the
    // comparison.
    EXPECT_TRUE(FTDBCom->IsAddrdtDup(-1, QStringLiteral("1000001"), QStringLiteral("a")));
    // Row 1 is not compared with itself, but row 3 still makes it a duplicate.
    EXPECT_TRUE(FTDBCom->IsAddrdtDup(1, QStringLiteral("1000001"), QStringLiteral("a")));
    EXPECT_FALSE(FTDBCom->IsAddrdtDup(1, QStringLiteral("1000001"), QStringLiteral("b")));
    // A null postal code has to match the NULL of row 2, which a plain = in SQL would not do.
    EXPECT_TRUE(FTDBCom->IsAddrdtDup(-1, QString(), QStringLiteral("b")));
    // Row 2 is the sole match and is itself the record asked about, so there is no duplicate.
    EXPECT_FALSE(FTDBCom->IsAddrdtDup(2, QString(), QStringLiteral("b")));
    EXPECT_FALSE(FTDBCom->ComQry.active());
}
