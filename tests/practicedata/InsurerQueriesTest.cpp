/*
 * Checks how FTDBCom selects insurers by mode, kana, number, prefecture and kind, and how it reads
 * postal codes, the execution log and other side tables. Tables of cases hand the preparation of a
 * query to column() and compare the values in order, so sorting is part of what is tested. The
 * duplicate look-up for addresses is called directly at the end and must leave the shared query
 * ComQry closed.
 */
#include "PracticeWorld.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class InsurerTest : public PracticeTest {
protected:
    // Insurers carry fixed record numbers. The log, cashless, goal, JYUSIN2 and address rows do
    // not: the expected lists count on numbers given from 1 in insert order, so a row added in the
    // middle would shift them.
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

TEST_F(InsurerTest, SelHokenListModes) {
    const struct {
        // Without kana or number, 8, 9 and 10 narrow the seeded insurers to kinds 45, 51 and 71.
        // Mode 3 sorts by HO_HKCD as text: 270008, 27130004, 450007 gives 8, 4, 7, although
        // 27130004 is the largest as a number.
        int mode;
        // Meets the start of HO_KANA and brings the rows in kana order: 1, 2, 9, where the same
        // prefecture and kind without kana give 1, 9, 2. The quote in '% has to be taken as data,
        // so nothing is found.
        const char* kana;
        // Compared with HO_HOCD and HO_HKCD joined: 3113 is the start of 31 + 130001. In mode 10,
        // 2713 is the start of HO_HKCD 27130004 alone.
        const char* bango;
        // The second numbering is the prefecture plus 50: 13 finds 130001 and 630002. For 48 the
        // sum would be 98, and insurer 6 with 980006 must stay out.
        const char* kenNo;
        // When this is empty in mode 0, the prefecture has no effect either: 13 still brings
        // 140003 and 480005.
        const char* syub;
        QStringList recNos;
    } cases[] = {
        {0, "", "", "13", "31", {u"1"_s, u"9"_s, u"2"_s}}, // 13 and 63, by code
        {0, "", "", "48", "31", {u"5"_s}},                 // no second numbering above 47
        {0, "", "", "13", "71", {u"4"_s}}, // the prefecture in the third and fourth digits
        {0, "", "", "13", "", {u"1"_s, u"9"_s, u"3"_s, u"5"_s, u"2"_s, u"6"_s, u"7"_s}}, // kind
                                                                                         // below 50
        {8, "", "", "", "", {u"7"_s}},
        {9, "", "", "", "", {u"8"_s}},
        {10, "", "", "", "", {u"4"_s}},
        {0, "ﾄｳｷｮｳ", "", "", "", {u"1"_s, u"2"_s, u"9"_s}},
        {0, "ﾄｳｷｮｳ", "", "13", "31", {u"1"_s, u"2"_s, u"9"_s}},
        {0, "", "3113", "", "", {u"1"_s, u"9"_s}},
        {10, "", "2713", "", "", {u"4"_s}},
        {0, "'%", "", "", "", {}},
        // A mode without a kind of its own: every insurer, by number (a syntax error before).
        {3,
         "",
         "",
         "",
         "",
         {u"1"_s, u"9"_s, u"3"_s, u"8"_s, u"4"_s, u"7"_s, u"5"_s, u"2"_s, u"6"_s}},
        {3, "ﾄｳｷｮｳ", "", "", "", {u"1"_s, u"2"_s, u"9"_s}},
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

TEST_F(InsurerTest, SelectionsOfInsurersAndSideTables) {
    const struct {
        const char* what;
        // Some values are compared with joined columns: 2713 and 0004 find 27130004, and 都千代田
        // finds 東京都 followed by 千代田区, across YU_KEN and YU_ADDR. An empty lower postal code leaves
        // that end of the range open.
        std::function<void(TDBQuery&)> prepare;
        const char* column;
        // Log rows run by date and time, from 2024-01-01 23:00 to 2024-01-02 10:00, which gives 2,
        // 3, 1 and makes 1 the last execution. Chart goals start with the newest month, equal
        // months by record number: 2, 4, 1. The cashless row with LK_DELKBN 1 is left out, and
        // code 01 stands before 02: 3, 1.
        QStringList values;
    } cases[] = {
        {"insurer",
         [](TDBQuery& q) { FTDBCom->SelHokenHonHOCDHKCD(q, u"31"_s, u"130001"_s); },
         "HO_REC_NO",
         {u"1"_s, u"9"_s}},
        {"recipient by number",
         [](TDBQuery& q) { FTDBCom->SelHokenJyoHKCD(q, u"27130004"_s); },
         "HO_REC_NO",
         {u"4"_s}},
        {"recipient by kind and number",
         [](TDBQuery& q) { FTDBCom->SelHokenJyoHOCD_HKCD(q, u"00"_s, u"27130004"_s); },
         "HO_REC_NO",
         {u"4"_s}},
        {"recipient, kind below 52",
         [](TDBQuery& q) { FTDBCom->SelHokenJyoHKCD(q, u"270008"_s); },
         "HO_REC_NO",
         {}},
        {"all three",
         [](TDBQuery& q) { FTDBCom->SelHokenSYUB_HOCD_HKCD(q, u"45"_s, u"45"_s, u"450007"_s); },
         "HO_REC_NO",
         {u"7"_s}},
        {"number",
         [](TDBQuery& q) { FTDBCom->SelHokenHKCD(q, u"480005"_s); },
         "HO_REC_NO",
         {u"5"_s}},
        {"elderly",
         [](TDBQuery& q) { FTDBCom->SelRoukenHOCDHKCD(q, u"27"_s, u"270008"_s); },
         "HO_REC_NO",
         {u"8"_s}},
        {"elderly check 1: both or joined",
         [](TDBQuery& q) { FTDBCom->SelHokenCheckRou1HOCDHKCD(q, u"2713"_s, u"0004"_s); },
         "HO_REC_NO",
         {u"4"_s}},
        {"elderly check 2",
         [](TDBQuery& q) { FTDBCom->SelHokenCheckRou2HOCDHKCD(q, u"27"_s, u"270008"_s); },
         "HO_REC_NO",
         {u"8"_s}},
        {"kana",
         [](TDBQuery& q) { FTDBCom->SelHokenKana(q, u8("ﾄｳｷｮｳ")); },
         "HO_REC_NO",
         {u"1"_s, u"2"_s, u"9"_s}},
        {"accident insurers",
         [](TDBQuery& q) { FTDBCom->SelHokenKKRKCD(q, u"0102"_s); },
         "HO_NAME",
         {u"b"_s}},
        {"postal codes",
         [](TDBQuery& q) { FTDBCom->SelYubinList(q, u""_s, u"1000001"_s); },
         "YU_YUBIN",
         {u"0600000"_s, u"1000001"_s}},
        {"address to postal code",
         [](TDBQuery& q) { FTDBCom->SelYubinAddrToZip(q, u8("都千代田")); },
         "YU_YUBIN",
         {u"1000001"_s, u"1000002"_s}},
        {"execution log",
         [](TDBQuery& q) { FTDBCom->SelLogExecLog(q, u"BACKUP"_s); },
         "LE_REC_NO",
         {u"2"_s, u"3"_s, u"1"_s}},
        {"last execution",
         [](TDBQuery& q) { FTDBCom->SelLogExecLastLog(q, u"BACKUP"_s); },
         "LE_REC_NO",
         {u"1"_s}},
        {"cashless kinds",
         [](TDBQuery& q) { FTDBCom->SelCashLessKindEnable(q); },
         "LK_REC_NO",
         {u"3"_s, u"1"_s}},
        {"chart goals",
         [](TDBQuery& q) { FTDBCom->SelChartGoalSet(q, u"J"_s); },
         "CG_REC_NO",
         {u"2"_s, u"4"_s, u"1"_s}},
        {"JYUSIN2 of a chart",
         [](TDBQuery& q) { FTDBCom->Seljyusin2Kar(q, u"00002"_s); },
         "J2_REC_NO",
         {u"1"_s, u"3"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(column(c.prepare, u8(c.column)), c.values) << c.what;

    // The first argument names a row to leave out of the comparison; -1 leaves out none. Rows 1
    // and 3 are equal, so without row 1 there is still row 3.
    EXPECT_TRUE(FTDBCom->IsAddrdtDup(-1, QStringLiteral("1000001"), QStringLiteral("a")));
    EXPECT_TRUE(FTDBCom->IsAddrdtDup(1, QStringLiteral("1000001"), QStringLiteral("a")));
    EXPECT_FALSE(FTDBCom->IsAddrdtDup(1, QStringLiteral("1000001"), QStringLiteral("b")));
    // An empty postal code meets the NULL of row 2. With that row left out, no other matches.
    EXPECT_TRUE(FTDBCom->IsAddrdtDup(-1, QString(), QStringLiteral("b")));
    EXPECT_FALSE(FTDBCom->IsAddrdtDup(2, QString(), QStringLiteral("b")));
    // The look-up has ended both ways by now, found and not found, and the shared query must be
    // free for its next user.
    EXPECT_FALSE(FTDBCom->ComQry.active());
}
