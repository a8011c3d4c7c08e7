/*
 * Checks the selectors for the smaller tables around a patient's chart: judo-therapy, industrial
 * accident and acupuncture records. Each test inserts a few rows per table, with near misses
 * beside the wanted ones, and runs a table of cases through expectRows, which lets column open the
 * prepared query and compares the record numbers. Lookups that return a value directly, such as
 * the last serial or an existence check, follow the cases. Row order is part of the expectation,
 * so the seed data and the lists must be changed together.
 */
#include "PracticeWorld.h"
#include "practicedata/DBModules.h"

namespace {

// A preparer and the values of one column of the rows it selects.
struct SelectCase {
    const char* what;
    std::function<void(TDBQuery&)> prepare;
    const char* columnName;
    QStringList values;
};

// Adds the shared people to the empty tables. The selectors that join patient rows rely on them;
// the other rows come from each test's own insert, so tests do not see each other's data.
class SideTableTest : public PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        exec(u8(SEED_PEOPLE));
    }
    // Compares whole lists, so a missing row, an extra row and a wrong order all fail. A failed
    // case is reported by its label and the loop goes on to the next.
    void expectRows(const std::vector<SelectCase>& cases) {
        for (const SelectCase& c : cases)
            EXPECT_EQ(column(c.prepare, QString::fromLatin1(c.columnName)), c.values) << c.what;
    }
};

} // namespace

TEST_F(SideTableTest, JudoTherapyTables) {
    // Some keys are two values run together: TE_YMFDREN 32030002 is month 3203 with number 0002,
    // and SO_KNOYM 000013204 is chart 00001 with month 3204. Rows are entered out of key order,
    // 32030002 before 32030001, so a selector that fell back to record order would fail. RYOSYU
    // and RYOSYU2 get the same three rows although their selectors match differently.
    exec(
        u8("INSERT INTO SYOUBYOU (SY_REC_NO, SY_KARUTE, SY_FSCD, SY_SYYMD) VALUES "
           "(1, '00001', 'A', '2024-03-01'), (2, '00001', 'A', '2024-03-02'),"
           "(3, '00001', 'B', '2024-03-01'), (4, '00002', 'A', '2024-03-01');"
           "INSERT INTO NIKKEI (NI_REC_NO, NI_KARUTE, NI_YMD) VALUES "
           "(1, '00001', '2024-03-01'), (2, '00002', '2024-03-01'), (3, '00001', '2024-03-02');"
           "INSERT INTO TEKIYO (TE_REC_NO, TE_SIRIAL, TE_YMFDREN) VALUES "
           "(1, 3, '32030002'), (2, 4, '32030001'), (3, 5, '32040001');"
           "INSERT INTO SOUDAN (SO_REC_NO, SO_KNOYM) VALUES "
           "(1, '000013204'), (2, '000023203'), (3, '000013203');"
           "INSERT INTO RYOSYU (RS_REC_NO, RS_SIRIAL, RS_KARUTE, RS_HKYMD, RS_KANA1, RS_KANA2) "
           "VALUES (1, 7, '00001', '2024-03-01', 'ｻﾄｳ', 'ﾀﾛｳ'), "
           "(2, 8, '00002', '2024-03-01', 'ｱｵｷ', 'ﾊﾅ'), (3, 9, '00001', '2024-03-02', 'ｻﾄｳ', 'ｲﾁ');"
           "INSERT INTO RYOSYU2 (RSS_REC_NO, RSS_SIRIAL, RSS_KARUTE, RSS_HKYMD, RSS_KANA1, "
           "RSS_KANA2) VALUES (1, 7, '00001', '2024-03-01', 'ｻﾄｳ', 'ﾀﾛｳ'), "
           "(2, 8, '00002', '2024-03-01', 'ｱｵｷ', 'ﾊﾅ'), (3, 9, '00001', '2024-03-02', 'ｻﾄｳ', 'ｲﾁ');"
           "INSERT INTO cyoki_data (CK_REC_NO, CK_EXEYM, CK_KARUTE, CK_SYOUB, CK_FSCD) VALUES "
           "(1, '202403', '00001', '01', 'A'), (2, '202403', '00002', '02', 'B'),"
           "(3, '202404', '00001', '01', 'A');"
           "INSERT INTO JSyokanRecePrint (JS_REC_NO, JS_SJYM) VALUES (1, '3203'), (2, '3204');"
           "INSERT INTO fusyogeninsyub (GS_REC_NO, GS_KARUTE, GS_FSCD, GS_SYYMD) VALUES "
           "(1, '00001', 'A', '2024-03-01'), (2, '00001', 'A', '2024-03-02');"
           "INSERT INTO MeisaiHakkoSetting (MH_REC_NO, MH_KARUTE, MH_SJYM) VALUES "
           "(1, '00001', '3203'), (2, '00001', '3204');"
           "INSERT INTO DenryoAnpoDetail (DA_REC_NO, DA_KARUTE, DA_SJYM, DA_FSCD, DA_SYYMD) "
           "VALUES (1, '00001', '3203', 'A', '2024-03-01'), (2, '00001', '3203', 'B', "
           "'2024-03-01'), (3, '00002', '3203', 'A', '2024-03-01')"));
    TFTDBComJ& j = *FTDBComJ;
    const QString k1 = QStringLiteral("00001");
    // A month search uses one part of a joined key: 3203 is the end of 000013203 and 000023203,
    // records 3 and 2 of SOUDAN. Issue number 000019 is chart 00001 followed by serial 9, which is
    // RYOSYU record 3, whereas RYOSYU2 is searched by serial 8 alone. An empty second kana sets no
    // condition, so ｻﾄｳ finds records 3 and 1; the short forms ｻ and ﾀ find ｻﾄｳ ﾀﾛｳ, so part of a
    // name is enough.
    expectRows({
        {"injuries of a chart", [&](TDBQuery& q) { j.SelSyoubyouKarte(q, k1); }, "SY_REC_NO",
         u8list({"1", "2", "3"})},
        {"injury by code and start",
         [&](TDBQuery& q) { j.SelSyoubyouKarteFscdSyymd(q, k1, u8("A"), day(2024, 3, 2)); },
         "SY_REC_NO", u8list({"2"})},
        {"daily record of a chart's day",
         [&](TDBQuery& q) { j.SelNiSjymDay(q, k1, day(2024, 3, 1)); }, "NI_REC_NO", u8list({"1"})},
        {"daily records of a day", [&](TDBQuery& q) { j.SelNiRangeSjymDay(q, day(2024, 3, 1)); },
         "NI_REC_NO", u8list({"1", "2"})},
        {"remark", [&](TDBQuery& q) { j.SelTekiYmFdren(q, u8("32030001")); }, "TE_REC_NO",
         u8list({"2"})},
        {"remarks in a range",
         [&](TDBQuery& q) { j.SelTekiYmFdrenRange(q, u8("32030000"), u8("32039999")); },
         "TE_REC_NO", u8list({"2", "1"})},
        {"remarks of a month", [&](TDBQuery& q) { j.SelTekiSjymOnly(q, u8("3203")); }, "TE_REC_NO",
         u8list({"2", "1"})},
        {"consultation", [&](TDBQuery& q) { j.SelSoudanKnoym(q, u8("000013203")); }, "SO_REC_NO",
         u8list({"3"})},
        {"consultations of a month", [&](TDBQuery& q) { j.SelSoudanSjymOnly(q, u8("3203")); },
         "SO_REC_NO", u8list({"3", "2"})},
        {"receipts of a day", [&](TDBQuery& q) { j.SelRyosyuHkymd(q, day(2024, 3, 1)); },
         "RS_REC_NO", u8list({"2", "1"})},
        {"receipts by kana", [&](TDBQuery& q) { j.SelRyosyuKana(q, u8("ｻﾄｳ"), QString()); },
         "RS_REC_NO", u8list({"3", "1"})},
        {"receipt by issue number", [&](TDBQuery& q) { j.SelRyosyuHkNo(q, u8("000019")); },
         "RS_REC_NO", u8list({"3"})},
        {"second receipts of a day", [&](TDBQuery& q) { j.SelRyosyu2Hkymd(q, day(2024, 3, 1)); },
         "RSS_REC_NO", u8list({"2", "1"})},
        {"second receipts by kana", [&](TDBQuery& q) { j.SelRyosyu2Kana(q, u8("ｻ"), u8("ﾀ")); },
         "RSS_REC_NO", u8list({"1"})},
        {"second receipt by serial", [&](TDBQuery& q) { j.SelRyosyu2HkNo(q, u8("8")); },
         "RSS_REC_NO", u8list({"2"})},
        {"long-term data of a month", [&](TDBQuery& q) { j.SelCyokiExeym(q, u8("202403")); },
         "CK_REC_NO", u8list({"1", "2"})},
        {"long-term data of a chart",
         [&](TDBQuery& q) { j.SelCyokiExeymKarute(q, u8("202403"), k1); }, "CK_REC_NO",
         u8list({"1"})},
        {"long-term data of a kind",
         [&](TDBQuery& q) { j.SelCyokiExeymFdren(q, u8("202403"), u8("02")); }, "CK_REC_NO",
         u8list({"2"})},
        {"long-term data of an injury",
         [&](TDBQuery& q) { j.SelCyokiExeymKaruteFscd(q, u8("202403"), k1, u8("A")); }, "CK_REC_NO",
         u8list({"1"})},
        {"refund receipts to print", [&](TDBQuery& q) { j.SyokanRecePriSjym(q, u8("3204")); },
         "JS_REC_NO", u8list({"2"})},
        {"injury causes",
         [&](TDBQuery& q) { j.SelFsGeninSyubKarteFscdSyymd(q, k1, u8("A"), day(2024, 3, 2)); },
         "GS_REC_NO", u8list({"2"})},
        {"statement setting", [&](TDBQuery& q) { j.SelMeisaiHSetKarteSjym(q, k1, u8("3204")); },
         "MH_REC_NO", u8list({"2"})},
        {"electrotherapy of a chart",
         [&](TDBQuery& q) { j.SelDenAnpoSetKarteSjym(q, k1, u8("3203")); }, "DA_REC_NO",
         u8list({"1", "2"})},
        {"electrotherapy of an injury",
         [&](TDBQuery& q) { j.SelDenAnpoSetBuiKar(q, k1, u8("3203"), u8("B"), day(2024, 3, 1)); },
         "DA_REC_NO", u8list({"2"})},
        {"electrotherapy of a month", [&](TDBQuery& q) { j.SelDenAnpoSetSjym(q, u8("3203")); },
         "DA_REC_NO", u8list({"1", "2", "3"})},
    });
    // The last serial is the highest SIRIAL column value, not the record number: 5 for record 3 of
    // TEKIYO, 9 for record 3 of RYOSYU.
    EXPECT_EQ(j.GetLastTekiSirial(), 5);
    EXPECT_EQ(j.GetLastRyosyuSirial(), 9);

    TDBQuery q(&main);
    // This selector opens the query itself and returns whether it has rows. An empty chart or
    // empty months leave that condition out, so this call covers the consultations of all charts
    // in 3203.
    ASSERT_TRUE(j.SelSyokenSoudanSetKarteSjym(q, QString(), u8("3203"), u8("3203")));
    EXPECT_TRUE(q.active());
    // With no months given, both consultations of chart 00001 come back in month order, record 3
    // (3203) ahead of record 1 (3204). The insert does not set SO_SJYM; its values are the month
    // part of SO_KNOYM.
    EXPECT_EQ(column([&](TDBQuery& query) { j.SelSyokenSoudanSetKarteSjym(query, k1, {}, {}); },
                     QStringLiteral("SO_SJYM")),
              u8list({"3203", "3204"}));
    // Charts 00001 and 00002 have consultations in 3203. Chart 00001 has three JYUSIN rows, and
    // the expected JU_REC_NO 3 is the one whose JU_IDOYMD is NULL: the history rows 1 and 2 must
    // not repeat the consultation.
    EXPECT_EQ(column(
                  [&](TDBQuery& query) {
                      j.SelSyokenSoudanSetKarteSjym(query, {}, u8("3203"), u8("3203"));
                  },
                  QStringLiteral("JU_REC_NO")),
              u8list({"3", "4"}));
    // Chart 00009 has no consultation, so the result is false and no exception is thrown.
    EXPECT_FALSE(j.SelSyokenSoudanSetKarteSjym(q, u8("00009"), {}, {}));
}

TEST_F(SideTableTest, IndustrialAccidentRecords) {
    // The KNOYM key is again chart and month, so 000023203 in ROUSAIT is the same month for
    // another chart and must not be found. ROUSAID record 3, at 000013205, lies just past the
    // range 000013203 to 000013204, whose lower end is included, as records 1 and 2 show. Injuries
    // A and B start on the same day, so the injury code alone tells them apart.
    exec(u8("INSERT INTO ROUSAI (RO_REC_NO, RO_SIRIAL, RO_KNOYM) VALUES (1, 3, '000013203'),"
            "(2, 4, '000013204');"
            "INSERT INTO ROUSAID (RD_REC_NO, RD_KNOYM, RD_FSCD, RD_SYYMD) VALUES "
            "(1, '000013203', 'A', '2024-03-01'), (2, '000013203', 'B', '2024-03-01'),"
            "(3, '000013205', 'A', '2024-03-01');"
            "INSERT INTO ROUSAIK (RK_REC_NO, RK_KNOYM, RK_FSCD, RK_SYYMD, RK_BUINO) VALUES "
            "(1, '000013203', 'A', '2024-03-01', '01'), (2, '000013203', 'B', '2024-03-01', '02');"
            "INSERT INTO ROUSAIT (RT_REC_NO, RT_KNOYM) VALUES (1, '000013203'), (2, '000023203');"
            "INSERT INTO DenanDetailRJ (RJ_REC_NO, RJ_KARUTE, RJ_SJYM, RJ_FSCD, RJ_SYYMD) VALUES "
            "(1, '00001', '3203', 'A', '2024-03-01'), (2, '00001', '3203', 'B', '2024-03-01')"));
    TFTDBComJPLUS& p = *FTDBComJPLUS;
    const QString ym = QStringLiteral("000013203");
    expectRows({
        {"accident", [&](TDBQuery& q) { p.SelRousaiKnoym(q, ym); }, "RO_REC_NO", u8list({"1"})},
        {"details", [&](TDBQuery& q) { p.SelRousaiDKnoym(q, ym); }, "RD_REC_NO",
         u8list({"1", "2"})},
        {"detail of an injury",
         [&](TDBQuery& q) { p.SelRousaiDFusyo(q, ym, u8("B"), day(2024, 3, 1)); }, "RD_REC_NO",
         u8list({"2"})},
        {"details in a range", [&](TDBQuery& q) { p.SelRousaiDKnoymRange(q, ym, u8("000013204")); },
         "RD_REC_NO", u8list({"1", "2"})},
        {"costs", [&](TDBQuery& q) { p.SelRousaiKKnoym(q, ym); }, "RK_REC_NO", u8list({"1", "2"})},
        {"cost of an injury",
         [&](TDBQuery& q) { p.SelRousaiKFusyo(q, ym, u8("A"), day(2024, 3, 1)); }, "RK_REC_NO",
         u8list({"1"})},
        {"cost of a part", [&](TDBQuery& q) { p.SelRousaiKKnoymBui(q, ym, u8("02")); }, "RK_REC_NO",
         u8list({"2"})},
        {"totals", [&](TDBQuery& q) { p.SelRousaiTKnoym(q, ym); }, "RT_REC_NO", u8list({"1"})},
        {"electrotherapy",
         [&](TDBQuery& q) { p.SelDenAnpoRJSetKarteSjym(q, u8("00001"), u8("3203")); }, "RJ_REC_NO",
         u8list({"1", "2"})},
        {"electrotherapy of an injury",
         [&](TDBQuery& q) {
             p.SelDenAnpoRJSetBuiKar(q, u8("00001"), u8("3203"), u8("A"), day(2024, 3, 1));
         },
         "RJ_REC_NO", u8list({"1"})},
    });
    EXPECT_EQ(p.GetLastRousaiSirial(), 4);
    // GetLastRousaiSirial has just run; the shared query must be closed again after it.
    EXPECT_FALSE(p.ComJPLUSQry.active());
}

TEST_F(SideTableTest, AcupunctureOnlyTables) {
    // The H_SYOUBYOU rows sit around 2024-03-01. Record 1 starts later by SY_SYYMD but on
    // 2024-02-20 by SY_ACTSYYMD, so it is in progress. Record 3 ends on the very day and still
    // counts, record 2 ended on 2024-02-28, and record 4 starts on 2024-03-05 with no actual
    // start. Many other tables are filled in reverse: KZ_FDREN 0002 goes in before 0001, and chart
    // 00002 before 00001 in H_ORYO_UCHI, so lists such as 2, 1 prove sorting by number or chart.
    exec(u8("INSERT INTO H_SYOUBYOU (SY_REC_NO, SY_KARUTE, SY_SYYMD, SY_ACTSYYMD, SY_SEYMD) "
            "VALUES (1, '00001', '2024-03-10', '2024-02-20', NULL),"
            "(2, '00002', '2024-02-01', '2024-02-01', '2024-02-28'),"
            "(3, '00001', '2024-02-01', '2024-02-20', '2024-03-01'),"
            "(4, '00003', '2024-03-05', NULL, NULL);"
            "INSERT INTO H_FUSYOYM (FYM_REC_NO, FYM_KARUTE, FYM_SIRIAL, FYM_SYYMD) VALUES "
            "(1, '00001', 5, '2024-03-01'), (2, '00001', 6, '2024-03-02');"
            "INSERT INTO H_ORYOU (OR_REC_NO, OR_SIRIAL, OR_KNOYM) VALUES (1, 6, '000013203');"
            "INSERT INTO KeizokuRiyuMst (KR_SIRIAL) VALUES (4), (2);"
            "INSERT INTO KEIZOKURIYU (KZ_REC_NO, KZ_SJYM, KZ_FDREN) VALUES (1, '3203', '0002'),"
            "(2, '3203', '0001'), (3, '3204', '0001'), (4, '3203', '0005');"
            "INSERT INTO SEJYUTUHOKOKU (SH_REC_NO, SH_KARUTE, SH_CALYM, SH_CALDAY, SH_SECFLG) "
            "VALUES (1, '00001', '202404', '2024-04-01', NULL),"
            "(2, '00001', '202403', '2024-03-06', '1'), (3, '00001', '202403', '2024-03-05', NULL),"
            "(4, '00002', '202403', '2024-03-05', NULL);"
            "INSERT INTO H_ORYO_UCHI (OU_REC_NO, OU_SJYM, OU_KARUTE) VALUES (1, '3203', '00002'),"
            "(2, '3203', '00001');"
            "INSERT INTO H_ORYO_UCHI_DETAIL (OD_REC_NO, OD_SJYM, OD_KARUTE, OD_DATE) VALUES "
            "(1, '3203', '00001', '2020-03-05'), (2, '3203', '00001', '2020-03-02'),"
            "(3, '3203', '00002', '2020-03-01'), (4, '3203', '00001', '2020-04-01');"
            "INSERT INTO H_ORYO_UCHI_DEF (OF_REC_NO, OF_KARUTE, OF_NO) VALUES (1, '00001', 2),"
            "(2, '00001', 3);"
            "INSERT INTO H_ORYO_UCHI_ADDR (OA_SIRIAL, OA_ADDR) VALUES (8, '東京都');"
            "INSERT INTO H_ORYO_UCHI_RECE (UR_REC_NO, UR_SJYM, UR_FDREN) VALUES "
            "(1, '3203', '0002'), (2, '3203', '0001');"
            "INSERT INTO FUKUSUSEJYUTUSET (FSS_REC_NO, FSS_SJYM, FSS_KARUTE) VALUES "
            "(1, '3203', '00002'), (2, '3203', '00001');"
            "INSERT INTO H_FSGENKEIKALIST (KL_REC_NO, KL_SJYM, KL_KARUTE) VALUES "
            "(1, '3203', '00001'), (2, '3205', '00001'), (3, '3204', '00002');"
            "INSERT INTO H_VISITTREATMENT (VT_REC_NO, VT_SJYM, VT_KARUTE) VALUES "
            "(1, '3203', '00001'), (2, '3205', '00001'), (3, '3203', '00002');"
            "INSERT INTO H_VTDEFAULT (VD_REC_NO, VD_KARUTE) VALUES (1, '00001');"
            "INSERT INTO H_VTFACILITY (VF_REC_NO, VF_CODE) VALUES (1, 12), (2, 7);"
            "INSERT INTO H_TUUIN (TU_REC_NO, TU_KNOYM, TU_DOIYMD, TU_DOIYMD2) VALUES "
            "(1, '000013203', '2020-03-05', NULL), (2, '000013204', NULL, '2020-04-02'),"
            "(3, '000023203', NULL, NULL), (4, '000013205', '2020-05-01', NULL),"
            "(5, '000023202', '2020-02-01', NULL)"));
    TFTDBComH& h = *FTDBComH;
    const QString k1 = QStringLiteral("00001");
    // The two consent queries treat dates differently. The range accepts either column: record 1
    // by TU_DOIYMD 2020-03-05, record 2 by TU_DOIYMD2 2020-04-02. The check looks at TU_DOIYMD
    // alone, so record 2 is missing there although its month 3204 fits. It also reaches back
    // before the range: chart 00002 qualifies through its visit in 3203, record 3, which has no
    // date, and so its visit of 3202, record 5, is listed. Record 4, in 3205, is too late for
    // both.
    expectRows({
        // Begun (or actually begun) before 2024-03-01 and open on it.
        {"injuries in progress",
         [&](TDBQuery& q) { h.SelHSyoubyouRangeHinkai(q, day(2024, 3, 1)); }, "SY_REC_NO",
         u8list({"1", "3"})},
        {"injuries by actual start",
         [&](TDBQuery& q) { h.SelHSyoubyouKarActSyymd(q, k1, day(2024, 2, 20)); }, "SY_REC_NO",
         u8list({"3", "1"})},
        {"consent dates",
         [&](TDBQuery& q) { h.SelHTuDoiymdRange(q, day(2020, 3, 1), day(2020, 4, 30)); },
         "TU_REC_NO", u8list({"1", "2"})},
        // Charts with a visit in 3203..3204; their visits up to 3204 with a consent date.
        {"consent check", [&](TDBQuery& q) { h.SelHTuRangeDoiChk(q, u8("3203"), u8("3204")); },
         "TU_REC_NO", u8list({"1", "5"})},
        {"injury months", [&](TDBQuery& q) { h.SelHFusyoYMKey(q, k1, 6); }, "FYM_REC_NO",
         u8list({"2"})},
        {"injury month by start", [&](TDBQuery& q) { h.SelHFusyoYMKarYMD(q, k1, day(2024, 3, 1)); },
         "FYM_REC_NO", u8list({"1"})},
        {"fees", [&](TDBQuery& q) { h.SelHOryou(q, u8("000013203")); }, "OR_REC_NO", u8list({"1"})},
        {"reasons to continue", [&](TDBQuery& q) { h.SelKeizokuRiyuSjym(q, u8("3203")); },
         "KZ_REC_NO", u8list({"2", "1", "4"})},
        {"reasons to continue in a range",
         [&](TDBQuery& q) {
             // Both ends count: 0001 and 0002 are returned in number order as records 2 and 1,
             // while 0005 falls outside.
             h.SelKeizokuRiyuSjymFdrenRange(q, u8("3203"), u8("0001"), u8("0002"));
         },
         "KZ_REC_NO", u8list({"2", "1"})},
        {"reports of a month",
         [&](TDBQuery& q) { h.SelSejyutuHokokuKaruteCalym(q, k1, u8("202403")); }, "SH_REC_NO",
         u8list({"2", "3"})},
        {"reports of months",
         [&](TDBQuery& q) {
             // Months sort first, so record 1 of 202404 comes last, but within 202403 record 2
             // (March 6) stays ahead of record 3 (March 5): these month queries do not sort by
             // day. In the cases that follow, an empty flag asks for rows whose SH_SECFLG is NULL.
             h.SelSejyutuHokokuKaruteCalymRange(q, k1, u8("202403"), u8("202404"));
         },
         "SH_REC_NO", u8list({"2", "3", "1"})},
        {"reports without a second flag",
         [&](TDBQuery& q) { h.SelSejyutuHokokuKaruteCalymSecflg(q, k1, u8("202403"), {}); },
         "SH_REC_NO", u8list({"3"})},
        {"reports with a second flag",
         [&](TDBQuery& q) { h.SelSejyutuHokokuKaruteCalymSecflg(q, k1, u8("202403"), u8("1")); },
         "SH_REC_NO", u8list({"2"})},
        {"report of a day",
         [&](TDBQuery& q) { h.SelSejyutuHokokuKaruteCalDay(q, k1, day(2024, 3, 5)); }, "SH_REC_NO",
         u8list({"3"})},
        {"reports of days",
         [&](TDBQuery& q) {
             // Here the day decides the order, March 5, March 6, April 1, giving 3, 2, 1. The last
             // day is included, since record 1 falls on it.
             h.SelSejyutuHokokuKaruteCalDayRange(q, k1, day(2024, 3, 1), day(2024, 4, 1));
         },
         "SH_REC_NO", u8list({"3", "2", "1"})},
        {"reports to charge", [&](TDBQuery& q) { h.SelSejyutuHokokuSanteiYm(q, u8("202403")); },
         "SH_REC_NO", u8list({"2", "3", "4"})},
        {"fee breakdowns", [&](TDBQuery& q) { h.SelHOryoUchiSjym(q, u8("3203")); }, "OU_REC_NO",
         u8list({"2", "1"})},
        {"fee breakdown of a chart",
         [&](TDBQuery& q) { h.SelHOryoUchiSjymKarute(q, u8("3203"), u8("00002")); }, "OU_REC_NO",
         u8list({"1"})},
        {"fee details", [&](TDBQuery& q) { h.SelHOryoUchiDetailSjym(q, u8("3203")); }, "OD_REC_NO",
         u8list({"2", "1", "4", "3"})},
        {"fee detail of a day",
         [&](TDBQuery& q) {
             // Chart 00001 has three detail rows under 3203, and the date singles out one.
             h.SelHOryoUchiDetailSjymKaruteDate(q, u8("3203"), k1, day(2020, 3, 5));
         },
         "OD_REC_NO", u8list({"1"})},
        {"fee details of days",
         [&](TDBQuery& q) {
             // Record 4 is filed under 3203 but dated 2020-04-01. This range includes that day, so
             // the row appears; the next case, limited to the month itself, treats 3203 as March
             // 2020 and leaves it out.
             h.SelHOryoUchiDetailSjymKaruteDateRange(q, u8("3203"), k1, day(2020, 3, 1),
                                                     day(2020, 4, 1));
         },
         "OD_REC_NO", u8list({"2", "1", "4"})},
        {"fee details within the month",
         [&](TDBQuery& q) { h.SelHOryoUchiDetailSjymKarute(q, u8("3203"), k1); }, "OD_REC_NO",
         u8list({"2", "1"})},
        {"fee definition", [&](TDBQuery& q) { h.SelHOryoUchiDefKaruteNo(q, k1, 3); }, "OF_REC_NO",
         u8list({"2"})},
        {"fee receipts", [&](TDBQuery& q) { h.SelHOryoUchiReceSjym(q, u8("3203")); }, "UR_REC_NO",
         u8list({"2", "1"})},
        {"several treatments", [&](TDBQuery& q) { h.SelFukusuSejyutuSetSjym(q, u8("3203")); },
         "FSS_REC_NO", u8list({"2", "1"})},
        {"several treatments of a chart",
         [&](TDBQuery& q) { h.SelFukusuSejyutuSetSjymKarute(q, u8("3203"), k1); }, "FSS_REC_NO",
         u8list({"2"})},
        {"progress list", [&](TDBQuery& q) { h.SelH_FsgenkeikalistSJKAR(q, u8("3203"), k1); },
         "KL_REC_NO", u8list({"1"})},
        {"progress list, latest first",
         [&](TDBQuery& q) { h.SelH_FsgenkeikalistSJRangeKAR(q, u8("3201"), u8("3212"), k1); },
         "KL_REC_NO", u8list({"2", "1"})},
        {"home visits", [&](TDBQuery& q) { h.SelHVisitTreatmentSjym(q, u8("3203")); }, "VT_REC_NO",
         u8list({"1", "3"})},
        {"home visits of a chart",
         [&](TDBQuery& q) { h.SelHVisitTreatmentSjymKarute(q, u8("3203"), u8("00002")); },
         "VT_REC_NO", u8list({"3"})},
        {"home visits, latest first",
         [&](TDBQuery& q) { h.SelHVisitTreatRangeYmKarDesc(q, u8("3201"), u8("3212"), k1); },
         "VT_REC_NO", u8list({"2", "1"})},
        {"home visit default", [&](TDBQuery& q) { h.SelHVTDefault(q, k1); }, "VD_REC_NO",
         u8list({"1"})},
        {"facility", [&](TDBQuery& q) { h.SelHVTFacility(q, u8("7")); }, "VF_REC_NO",
         u8list({"2"})},
    });
    // KeizokuRiyuMst received serial 4 before 2, so the answer 4 shows that the highest value
    // counts and not the one inserted last.
    EXPECT_EQ(h.GetLastHOryouSirial(), 6);
    EXPECT_EQ(h.GetLastKeizokuRiyuMstSirial(), 4);
    EXPECT_EQ(h.GetLastHOryoUchiAddrSirial(), 8);
    // One address is stored and the other is not, so both answers of the check are covered.
    EXPECT_TRUE(h.IsExistsHOryoUchiAddr(u8("東京都")));
    EXPECT_FALSE(h.IsExistsHOryoUchiAddr(u8("大阪府")));
    EXPECT_FALSE(h.ComHQry.active());
}
