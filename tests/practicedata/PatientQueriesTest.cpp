/*
 * Exercises what FTDBCom does for patients: free search, joins, the rows valid at a date,
 * selections for lists and mailings, look-ups, writers, and errors from the server. The database
 * tests start from SEED_PEOPLE and add rows where a case needs them. In the seed, chart 00001 has
 * rows 1 to 3, of which 3 is current, and charts 00002 to 00004 have one row each, 4 to 6; the
 * expected record numbers rest on this. Several tests also check that the shared query ComQry is
 * closed again, even after an exception.
 */
#include "PracticeWorld.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Two readers serve the cases: charts() where the chart number is enough, and recNos() where
// history rows of one chart must be told apart.
class PatientTest : public PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        exec(u8(SEED_PEOPLE));
    }
    QStringList charts(const std::function<void(TDBQuery&)>& prepare) {
        return column(prepare, QStringLiteral("JU_KARUTE"));
    }
    QStringList recNos(const std::function<void(TDBQuery&)>& prepare) {
        return column(prepare, QStringLiteral("JU_REC_NO"));
    }
};

} // namespace

TEST(PracticeRecords, EmptyAndNoDataForms) {
    TJyuData ju;
    ju.JU_KARUTE = QStringLiteral("00001");
    ju.JU_MAX1 = 5;
    // The marker values, -999999999 and a fixed text, tell "no data" from a record that is merely
    // empty, whose numbers are 0 and whose texts are empty.
    ju.InitializeNoData();
    EXPECT_EQ(ju.JU_REC_NO, -999999999);
    EXPECT_EQ(ju.JU_SIRIAL, -999999999);
    EXPECT_EQ(ju.JU_MAX2, -999999999);
    EXPECT_EQ(ju.JU_KARUTE, u8("データなしKoamura"));
    EXPECT_EQ(ju.JU_MEMO, u8("データなしKoamura"));
    // Date -1.0 of a Windows date-time: the day before date 0 (1899-12-30).
    EXPECT_EQ(ju.JU_IDOYMD, day(1899, 12, 29));
    // A record that holds markers can be used again: Initialize puts back 0, empty texts and
    // invalid dates.
    ju.Initialize();
    EXPECT_EQ(ju.JU_MAX1, 0);
    EXPECT_TRUE(ju.JU_KARUTE.isEmpty());
    EXPECT_FALSE(ju.JU_BIRTH.isValid());

    THihoData hi;
    hi.InitializeNoData();
    EXPECT_EQ(hi.HI_REC_NO, -999999999);
    // Members without a HIHOKEN column, such as hokenNo, get the marker as well.
    EXPECT_EQ(hi.hokenNo, u8("データなしKoamura"));
    EXPECT_EQ(hi.yukouStart, day(1899, 12, 29));
    hi.Initialize();
    EXPECT_EQ(hi.HI_SIRIAL, 0);
    EXPECT_TRUE(hi.HI_TEL.isEmpty());
    EXPECT_FALSE(hi.HI_YUKOU.isValid());

    // The positions start at -999, so an option such as 1, 2 or 3 does not meet a position that
    // nobody has set. SelectionsOfPatients sets three of them.
    const TExtractIdx idx;
    EXPECT_EQ(idx.iDm_sofu, -999);
    EXPECT_EQ(idx.iFset5, -999);
}

// The keywords go into patterns in which % and _ keep their SQL meaning, while a quote is plain
// data. That is why %ﾄｳ finds names with ﾄｳ further in, although a kana search without it meets
// the start of the name.
TEST_F(PatientTest, SearchJyuModes) {
    const struct {
        TJyuSearchMode mode;
        const char* keyword1;
        // Used by jsKigoBango for the number, with the mark in keyword1; both match from the
        // start, so ｱｲ and 12 find ｱｲ 123. An empty half sets no condition, and two empty halves
        // give every current patient. This differs from SelHihoKigoBan, where an empty mark looks
        // for NULL.
        const char* keyword2;
        QStringList charts;
    } cases[] = {
        // Current rows only, in kana order.
        {jsAll, "", "", {u"00001"_s, u"00002"_s, u"00003"_s, u"00004"_s}},
        {jsKana, "ｱｵｷﾀ", "", {u"00001"_s}},
        {jsKana, "ｱｵｷｼ", "", {}}, // a history row's name
        {jsKana, "ﾀﾛｳ", "", {}},  // a prefix, not a part
        {jsKana, "%ﾄｳ", "", {u"00002"_s, u"00003"_s}},
        {jsKana, "'", "", {}},
        // The memo contains the number; the telephone numbers start with it.
        {jsTel, "0801234", "", {u"00001"_s, u"00002"_s}},
        {jsTel, "045", "", {u"00001"_s, u"00003"_s}},
        {jsKigoBango, "ｱｲ", "12", {u"00001"_s}},
        {jsKigoBango, "ｱｲ", "10", {}}, // history rows of the insured person are not joined
        {jsKigoBango, "", "77", {u"00002"_s}},
        {jsKigoBango, "ｱ", "", {u"00001"_s}},
        {jsKigoBango, "", "", {u"00001"_s, u"00002"_s, u"00003"_s, u"00004"_s}},
        {jsMemo, "100%", "", {u"00002"_s}},
        {jsMemo, "O'Neil", "", {u"00002"_s}},
        {jsMemo, "a_b", "", {u"00003"_s, u"00004"_s}}, // "_" stands for any one character
    };
    for (const auto& c : cases) {
        const QStringList found = charts(
            [&](TDBQuery& q) { FTDBCom->SearchJyu(q, c.mode, u8(c.keyword1), u8(c.keyword2)); });
        EXPECT_EQ(found, c.charts) << c.mode << " " << c.keyword1 << " " << c.keyword2;
    }
    // The current row of chart 00001, with its insured person's current row and its JYUSIN2 row;
    // a patient without an insured person has NULL there.
    TDBQuery q(&main);
    // Rows come in kana order, so chart 00001 is first and two steps further stands 00003, whose
    // insured person has no HIHOKEN row.
    FTDBCom->SearchJyu(q, jsAll, QString(), QString());
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("JU_REC_NO")).asInteger(), 3);
    EXPECT_EQ(q.fieldByName(QStringLiteral("HI_REC_NO")).asInteger(), 3);
    EXPECT_EQ(q.fieldByName(QStringLiteral("J2_TELNO")).asString(), QStringLiteral("0451112222"));
    q.next();
    q.next();
    EXPECT_EQ(q.fieldByName(QStringLiteral("JU_KARUTE")).asString(), QStringLiteral("00003"));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("HI_REC_NO")).isNull());
}

// Duplicate current rows must not multiply a patient in a list. The added rows all have record
// number 7, larger than that of the seeded rows, so a result that shows "later" or 7 has joined
// the wrong one.
TEST_F(PatientTest, JoinsTakeTheSmallestCurrentOrFirstRow) {
    // A second current row of chart 00001, of insured person 00001, of its JYUSIN2 data.
    exec(u8("INSERT INTO JYUSIN (JU_REC_NO, JU_KARUTE, JU_KARRIRE, JU_HIHOKEN, JU_KANA1) VALUES "
            "(7, '00001', '3', '00001', 'ﾜ');"
            "INSERT INTO HIHOKEN (HI_REC_NO, HI_HIHOKEN, HI_RIREKI, HI_TEL) VALUES "
            "(7, '00001', '3', 'later');"
            "INSERT INTO JYUSIN2 (J2_REC_NO, J2_KARUTE, J2_TELNO) VALUES (7, '00001', 'later');"
            "INSERT INTO TUUIN (TU_KNOYM, TU_TDT) VALUES ('000013206', NULL)"));
    TDBQuery q(&main);
    FTDBCom->SearchJyu(q, jsKana, QStringLiteral("ｱｵｷ"), QString());
    q.open();
    // Joined to both current insured rows and both JYUSIN2 rows, the patient would come 2 x 2 = 4
    // times.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("HI_TEL")).asString(), QStringLiteral("0312345678"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("J2_TELNO")).asString(), QStringLiteral("0451112222"));

    // CreateJoinJyuNew supplies the condition after ON. Its first argument is the SQL expression
    // for the chart number, here the first five characters of TU_KNOYM: 000013206 gives 00001. The
    // second is the alias that the JYUSIN table has in the query.
    const QString joinJyu = QStringLiteral("SELECT JU.JU_REC_NO FROM TUUIN AS TU ") +
                            QStringLiteral("  LEFT JOIN JYUSIN AS JU ") +
                            QStringLiteral("    ON  ") +
                            FTDBCom->CreateJoinJyuNew(QStringLiteral("SUBSTRING(TU.TU_KNOYM,1,5)"),
                                                      QStringLiteral("JU"));
    // Rows 3 and 7 are both current for chart 00001, and the condition lets the smaller one
    // through.
    EXPECT_EQ(column(joinJyu), QStringList{QStringLiteral("3")});

    // Every history row of the insured person meets the first insurer row of its code; a row
    // without a code is still there.
    EXPECT_EQ(column(
                  [](TDBQuery& query) {
                      FTDBCom->SelHihoHihobanHokensya(query, QStringLiteral("00001"));
                  },
                  QStringLiteral("HO_NAME")),
              u8list({"first", "first", "first", "NULL"}));
}

TEST_F(PatientTest, RowValidAtADate) {
    // Charts 00000 and 00005 lie on both sides of 00001 in chart order and refer to the same
    // insured person, so a search that stops on a neighbour would show in JU_KARUTE.
    exec(QStringLiteral("INSERT INTO JYUSIN (JU_KARUTE, JU_KARRIRE, JU_HIHOKEN) VALUES "
                        "('00000', '0', '00001'), ('00005', '0', '00001')"));
    // The change date is the last day of the old row: 2020-03-31 still gives history 0, and
    // 2020-04-01 gives history 1. No date at all means the current row, history 2.
    const struct {
        QDateTime date;
        const char* rireki;
    } cases[] = {
        {day(2019, 1, 1), "0"},  {day(2020, 3, 31), "0"}, {day(2020, 4, 1), "1"},
        {day(2021, 6, 30), "1"}, {day(2021, 7, 1), "2"},  {QDateTime(), "2"},
    };
    for (const auto& c : cases) {
        const QString at = c.date.toString(Qt::ISODate);
        // SelJyuKarteYmd is tried with real dates; the case without a date goes to the calls
        // below, which take the current row for it.
        if (c.date.isValid()) {
            EXPECT_EQ(column(
                          [&](TDBQuery& q) {
                              FTDBCom->SelJyuKarteYmd(q, QStringLiteral("00001"), c.date);
                          },
                          QStringLiteral("JU_KARRIRE")),
                      QStringList{u8(c.rireki)})
                << at.toStdString();
        }
        TDBQuery ju(&main), hi(&main);
        // One call fills both queries: ju with the chart's row for the date, hi with the matching
        // row of the insured person it refers to. ASSERT ends the test on failure, because the
        // fields read next would have no row behind them.
        ASSERT_TRUE(FTDBCom->SetJuHiDataQ(c.date, QStringLiteral("00001"), ju, hi));
        EXPECT_EQ(ju.fieldByName(QStringLiteral("JU_KARRIRE")).asString(), u8(c.rireki));
        EXPECT_EQ(hi.fieldByName(QStringLiteral("HI_RIREKI")).asString(), u8(c.rireki));

        // The same on queries of all rows in the order of code and history number.
        FTDBCom->SelJyuAll(ju);
        FTDBCom->SelHihoAll(hi);
        // This variant finds its place within the two full selections instead of selecting a
        // single chart, so ju and hi must have been prepared by SelJyuAll and SelHihoAll, in that
        // sort order, beforehand.
        ASSERT_TRUE(FTDBCom->SetJuHiDataQIndex(c.date, QStringLiteral("00001"), ju, hi));
        EXPECT_EQ(ju.fieldByName(QStringLiteral("JU_KARUTE")).asString(), QStringLiteral("00001"));
        EXPECT_EQ(ju.fieldByName(QStringLiteral("JU_KARRIRE")).asString(), u8(c.rireki));
        EXPECT_EQ(hi.fieldByName(QStringLiteral("HI_HIHOKEN")).asString(), QStringLiteral("00001"));
        EXPECT_EQ(hi.fieldByName(QStringLiteral("HI_RIREKI")).asString(), u8(c.rireki));
    }
    TDBQuery ju(&main), hi(&main);
    // A patient without an insured person, and a chart without rows.
    EXPECT_FALSE(FTDBCom->SetJuHiDataQ(QDateTime(), QStringLiteral("00003"), ju, hi));
    EXPECT_FALSE(ju.eof());
    EXPECT_FALSE(FTDBCom->SetJuDataQ(day(2020, 1, 1), QStringLiteral("00077"), ju));
    FTDBCom->SelJyuAll(ju);
    FTDBCom->SelHihoAll(hi);
    EXPECT_FALSE(FTDBCom->SetJuHiDataQIndex(QDateTime(), QStringLiteral("00003"), ju, hi));
    EXPECT_FALSE(FTDBCom->SetJuDataQIndex(QDateTime(), QStringLiteral("00077"), ju));
    // For a chart that is not there, ju is left at its end and not on a neighbouring row.
    EXPECT_TRUE(ju.eof());
}

TEST_F(PatientTest, SelectionsOfPatients) {
    // TU_KNOYM is the chart number followed by the month: 000013206 is chart 00001 in 3206. A 1
    // within TU_TDT counts as a treatment day. The 3205 row has none, so the chart must not be
    // listed for that month even though a row exists.
    exec(u8("INSERT INTO JYUSIN3 (J3_KARUTE, J3_KANA1) VALUES ('00004', 'ﾏﾂﾀﾞﾛﾝｸﾞ'), ('00001', '');"
            "INSERT INTO HIHOKEN3 (H3_HIHOKEN, H3_KANA1) VALUES ('00002', 'ﾛﾝｸﾞ');"
            "INSERT INTO TUUIN (TU_KNOYM, TU_TDT) VALUES "
            "('000013206', '1000000000000000000000000000000'),"
            "('000023206', '0000000000000000000000000000001'),"
            "('000033206', '1000000000000000000000000000000'),"
            "('000013205', '0000000000000000000000000000000');"
            "INSERT INTO H_TUUIN (TU_KNOYM, TU_TDT) VALUES "
            "('000013206', '0100000000000000000000000000000');"
            "INSERT INTO JYUSIN2 (J2_KARUTE, J2_DM_SOFU) VALUES ('00001', '0')"));
    // Gives the extraction cases their numbers: 1 is mail, 2 is receipt and 3 is memo. The search
    // compares the chosen number with these positions, so the two must agree.
    TExtractIdx idx;
    idx.iDm_sofu = 1;
    idx.iRe_seku = 2;
    idx.iMemo = 3;
    // A filter works when its is... flag is set; the values beside it are its limits, both ends
    // included. Each of these sets a single flag, so a case tests one filter at a time.
    TJyuJHagakiParam women, bornMayToJuly, charts2to3, kanaKaToSa, aged70to90, insuredBornInMay;
    women.isSex = true;
    women.sexType = QStringLiteral("2");
    bornMayToJuly.isBirthMonth = true;
    bornMayToJuly.birthMStart = 5;
    bornMayToJuly.birthMEnd = 7;
    charts2to3.isKarute = true;
    charts2to3.karuteStart = QStringLiteral("00002");
    charts2to3.karuteEnd = QStringLiteral("00003");
    kanaKaToSa.isKana = true;
    // The outer spaces must not count: the result is the same as for ｶ to ｻ, records 4 and 5.
    kanaKaToSa.kanaStart = QStringLiteral(" ｶ");
    kanaKaToSa.kanaEnd = QStringLiteral("ｻ ");
    aged70to90.isAge = true;
    aged70to90.ageStart = 70;
    aged70to90.ageEnd = 90;
    // Copied after bornMayToJuly is filled, so the flag and the starting month 5 come along.
    // iJyuHiho = 1 turns the test to the insured person's birth month, and the end is narrowed
    // from July to May.
    insuredBornInMay = bornMayToJuly;
    insuredBornInMay.iJyuHiho = 1;
    insuredBornInMay.birthMEnd = 5;

    // History rows appear in the cases that ask for them, such as "all" or "chart"; the lists of
    // current patients start at record 3. Where two rows are expected, their order is checked too.
    const struct {
        const char* what;
        std::function<void(TDBQuery&)> prepare;
        QStringList recNos;
    } cases[] = {
        {"all",
         [](TDBQuery& q) { FTDBCom->SelJyuAll(q); },
         {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}},
        {"chart",
         [](TDBQuery& q) { FTDBCom->SelJyuKarte(q, QStringLiteral("00001")); },
         {u"1"_s, u"2"_s, u"3"_s}},
        {"chart current",
         [](TDBQuery& q) { FTDBCom->SelJyuKarteNew(q, QStringLiteral("00001")); },
         {u"3"_s}},
        {"chart history",
         [](TDBQuery& q) {
             FTDBCom->SelJyuKarteRireki(q, QStringLiteral("00001"), QStringLiteral("1"));
         },
         {u"2"_s}},
        {"largest history",
         [](TDBQuery& q) { FTDBCom->SelJyuMaxRireki(q, QStringLiteral("00001")); },
         {u"3"_s}},
        {"insured person",
         [](TDBQuery& q) { FTDBCom->SelJyuHihoBan(q, QStringLiteral("00099"), 1); },
         {u"5"_s, u"6"_s}},
        {"current by kana",
         [](TDBQuery& q) { FTDBCom->SelJyuListNew(q, 1); },
         {u"3"_s, u"4"_s, u"5"_s, u"6"_s}},
        {"changed in 2020-03",
         [](TDBQuery& q) { FTDBCom->SelJyuListIdoSjym(q, QStringLiteral("3203")); },
         {u"1"_s}},
        {"changed in 2021-06",
         [](TDBQuery& q) { FTDBCom->SelJyuListIdoSjym(q, QStringLiteral("3306")); },
         {u"2"_s}},
        {"month not convertible",
         [](TDBQuery& q) { FTDBCom->SelJyuListIdoSjym(q, QStringLiteral("ab06")); },
         {}},
        {"disaster", [](TDBQuery& q) { FTDBCom->SelJyuListSaigai(q); }, {u"3"_s}},
        {"chart range current",
         [](TDBQuery& q) {
             FTDBCom->SelJyuKaruteRange(q, QStringLiteral("00001"), QStringLiteral("00003"), false);
         },
         {u"3"_s, u"4"_s, u"5"_s}},
        {"chart range with history",
         [](TDBQuery& q) {
             // The last argument decides about history: true adds rows 1 and 2 of chart 00001 to
             // the current rows 3, 4 and 5.
             FTDBCom->SelJyuKaruteRange(q, QStringLiteral("00001"), QStringLiteral("00003"), true);
         },
         {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}},
        // The end also takes names that go on after it.
        {"kana ｶ to ｻ",
         [](TDBQuery& q) {
             FTDBCom->SelJyuKana1Range(q, QStringLiteral("ｶ"), QStringLiteral("ｻ"), false);
         },
         {u"4"_s, u"5"_s}},
        {"kana from ｶ",
         [](TDBQuery& q) { FTDBCom->SelJyuKana1Range(q, QStringLiteral("ｶ"), QString(), false); },
         {u"4"_s, u"5"_s, u"6"_s}},
        {"kana to ｶ with history",
         [](TDBQuery& q) { FTDBCom->SelJyuKana1Range(q, QString(), QStringLiteral("ｶ"), true); },
         {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
        {"insurance kind set", [](TDBQuery& q) { FTDBCom->SelJyuListNewShkKbnHiho(q); }, {u"4"_s}},
        {"long names", [](TDBQuery& q) { FTDBCom->SelJyuListJuHiLongName(q); }, {u"4"_s, u"6"_s}},
        {"elderly, judo-therapy visits in 3206",
         [](TDBQuery& q) {
             // Era year and month are passed apart and together name the 3206 of TU_KNOYM. Chart
             // 00003 also has a treatment day in that month but is not expected, so a visit alone
             // does not put a patient on the list.
             FTDBCom->SelKokiKoreiJyuListSjym(q, QStringLiteral("J"), QStringLiteral("32"),
                                              QStringLiteral("06"), day(1950, 12, 31));
         },
         {u"3"_s, u"4"_s}},
        {"elderly, no treatment day",
         [](TDBQuery& q) {
             FTDBCom->SelKokiKoreiJyuListSjym(q, QStringLiteral("J"), QStringLiteral("32"),
                                              QStringLiteral("05"), day(1950, 12, 31));
         },
         {}},
        {"elderly, acupuncture visits",
         [](TDBQuery& q) {
             // H reads the visits from H_TUUIN, where chart 00001 has the one row, while J reads
             // them from TUUIN.
             FTDBCom->SelKokiKoreiJyuListSjym(q, QStringLiteral("H"), QStringLiteral("32"),
                                              QStringLiteral("06"), day(1950, 12, 31));
         },
         {u"3"_s}},
        {"qualification match",
         [](TDBQuery& q) {
             // Kana name and birth date must fit together. The next case shows that a patient may
             // still be left out because of the insurance kind.
             FTDBCom->GetInsuJuOption(q, QStringLiteral("ｱｵｷﾀﾛｳ"), day(1950, 5, 10));
         },
         {u"3"_s}},
        {"qualification match, other insurance kind",
         [](TDBQuery& q) {
             FTDBCom->GetInsuJuOption(q, QStringLiteral("ｶﾄｳﾊﾅｺ"), day(1990, 12, 1));
         },
         {}},
        {"insured person's insurer",
         [](TDBQuery& q) {
             // The kinds passed here decide which insurance of the patient is searched: with 31
             // the hit is record 3 through the insured person's insurer, with 51 record 5 through
             // the second insurance, and with 54 record 6 through the first.
             FTDBCom->SearchJyuHokensya(q, {QStringLiteral("31"), QStringLiteral("31"),
                                            QStringLiteral("31"), QStringLiteral("130000"),
                                            QStringLiteral("139999")});
         },
         {u"3"_s}},
        {"second insurance",
         [](TDBQuery& q) {
             FTDBCom->SearchJyuHokensya(q, {QStringLiteral("51"), QStringLiteral("27"),
                                            QStringLiteral("27"), QStringLiteral("13"),
                                            QStringLiteral("14")});
         },
         {u"5"_s}},
        {"first insurance",
         [](TDBQuery& q) {
             FTDBCom->SearchJyuHokensya(q, {QStringLiteral("54"), QStringLiteral("54"),
                                            QStringLiteral("54"), QStringLiteral("27"),
                                            QStringLiteral("28")});
         },
         {u"6"_s}},
        {"extraction: mail",
         [&](TDBQuery& q) {
             FTDBCom->SearchJyuJuset(q, {1, QString()}, idx);
         },
         {u"3"_s}},
        {"extraction: receipt",
         [&](TDBQuery& q) {
             FTDBCom->SearchJyuJuset(q, {2, QString()}, idx);
         },
         {u"5"_s}},
        {"extraction: memo",
         [&](TDBQuery& q) {
             // The text beside the option number is the search word for the memo; the other
             // options here leave it empty.
             FTDBCom->SearchJyuJuset(q, {3, QStringLiteral("b")}, idx);
         },
         {u"5"_s, u"6"_s}},
        {"extraction: none",
         [&](TDBQuery& q) {
             // 99 equals none of the positions in idx, so no condition is added and the four
             // current patients come back.
             FTDBCom->SearchJyuJuset(q, {99, QString()}, idx);
         },
         {u"3"_s, u"4"_s, u"5"_s, u"6"_s}},
        {"postcards: women",
         [&](TDBQuery& q) { FTDBCom->SearchJyuHagaki(q, women, 0); },
         {u"4"_s, u"6"_s}},
        {"postcards: born May to July",
         [&](TDBQuery& q) { FTDBCom->SearchJyuHagaki(q, bornMayToJuly, 0); },
         {u"3"_s, u"6"_s}},
        {"postcards: charts",
         [&](TDBQuery& q) { FTDBCom->SearchJyuHagaki(q, charts2to3, 0); },
         {u"4"_s, u"5"_s}},
        {"postcards: kana",
         [&](TDBQuery& q) { FTDBCom->SearchJyuHagaki(q, kanaKaToSa, 1); },
         {u"4"_s, u"5"_s}},
        {"postcards: age",
         [&](TDBQuery& q) { FTDBCom->SearchJyuHagaki(q, aged70to90, 0); },
         {u"3"_s, u"5"_s}},
        {"postcards: insured person born in May",
         [&](TDBQuery& q) { FTDBCom->SearchJyuHagaki(q, insuredBornInMay, 0); },
         {u"3"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recNos(c.prepare), c.recNos) << c.what;
    // Six rows give four numbers: the three rows of chart 00001 count once.
    EXPECT_EQ(charts([](TDBQuery& q) { FTDBCom->SelJyuKaruteNoList(q); }),
              u8list({"00001", "00002", "00003", "00004"}));
}

TEST_F(PatientTest, LookUps) {
    // Chart 00005 gets a row with a change date and no current row, which separates the two
    // existence checks below. Chart 99999 is there to be passed over when the last number is
    // sought.
    exec(QStringLiteral("INSERT INTO JYUSIN (JU_SIRIAL, JU_KARUTE, JU_KARRIRE, JU_IDOYMD) VALUES "
                        "(5, '99999', '0', NULL), (6, '00005', '0', '2022-01-31')"));
    // The 15 comes from the seed; the rows added last have the smaller serial numbers 5 and 6.
    EXPECT_EQ(FTDBCom->GetLastJuSirial(), 15);
    EXPECT_EQ(FTDBCom->GetLastJuKarute(), 5);
    EXPECT_EQ(FTDBCom->GetJuMemo(QStringLiteral("00001"), QStringLiteral("2")),
              QStringLiteral("TEL 0801234"));
    // A missing row gives an empty text, not an error.
    EXPECT_EQ(FTDBCom->GetJuMemo(QStringLiteral("00009"), QStringLiteral("0")), QString());
    EXPECT_EQ(FTDBCom->GetLastJyuIdoYmd(QStringLiteral("00001")), day(2021, 6, 30));
    EXPECT_FALSE(FTDBCom->GetLastJyuIdoYmd(QStringLiteral("00002")).isValid());
    // Two charts, 00003 and 00004, refer to insured person 00099, while 00001 has the rows of a
    // single chart.
    EXPECT_TRUE(FTDBCom->IsNeedSetaiBunri(QStringLiteral("00099")));
    EXPECT_FALSE(FTDBCom->IsNeedSetaiBunri(QStringLiteral("00001")));
    EXPECT_TRUE(FTDBCom->IsExistsKarute(QStringLiteral("00005")));
    // The row of 00005 has a change date, so it counts as history: the chart exists but has no
    // current row.
    EXPECT_FALSE(FTDBCom->IsExistsKaruteNew(QStringLiteral("00005")));
    EXPECT_TRUE(FTDBCom->IsExistsKaruteNew(QStringLiteral("00001")));
    EXPECT_FALSE(FTDBCom->IsExistsKarute(QStringLiteral("00009")));
    EXPECT_FALSE(FTDBCom->ComQry.active());
    exec(QStringLiteral("DELETE FROM JYUSIN"));
    // An empty table gives 0 for both numbers.
    EXPECT_EQ(FTDBCom->GetLastJuSirial(), 0);
    EXPECT_EQ(FTDBCom->GetLastJuKarute(), 0);
}

TEST_F(PatientTest, Writers) {
    TJyuData added;
    added.JU_SIRIAL = 30;
    added.JU_KARUTE = QStringLiteral("00007");
    added.JU_KARRIRE = QStringLiteral("0");
    added.JU_HIHOKEN = QStringLiteral("00001");
    added.JU_KANA1 = QStringLiteral("ﾅｶﾞｲ");
    added.JU_BIRTH = day(1980, 2, 29);
    added.JU_MAX1 = 3;
    TJyuData changed = added;
    // Differs from the added record so that the check below can show that UpdJyusin leaves this
    // column alone; UpdJyusinHihoken is the call that changes it.
    changed.JU_HIHOKEN = QStringLiteral("00002");
    changed.JU_MEMO = QStringLiteral("it's");
    changed.JU_BIRTH = QDateTime();
    TJyuData missing = added;
    missing.JU_KARUTE = QStringLiteral("00009");

    // One sequence on shared rows: the add step creates chart 00007 for the updates, and the steps
    // on chart 00001 build on each other. Moving a step changes what later ones find. In the
    // failing cases the return value is false and the text tells the user which chart and history
    // number were meant.
    expectWriters({
        {"add", [&](QString& e) { return FTDBCom->AddJyusin(added, e); }, true, ""},
        {"update missing", [&](QString& e) { return FTDBCom->UpdJyusin(missing, e); }, false,
         "受診者が存在しないため、更新できません。\r\n\r\n(カルテ番号：00009 履歴番号：0)"},
        // Saving a record that already holds these values is no failure.
        {"update unchanged", [&](QString& e) { return FTDBCom->UpdJyusin(added, e); }, true, ""},
        {"update", [&](QString& e) { return FTDBCom->UpdJyusin(changed, e); }, true, ""},
        {"clear change date, missing",
         [&](QString& e) {
             // -1 stands for no record number, so chart and history number select the row.
             return FTDBCom->ClearJyusinIdoYmd(QStringLiteral("00009"), QStringLiteral("0"), e, -1);
         },
         false,
         "受診者が存在しないため、異動年月日をクリアできません。\r\n\r\n(カルテ番号：00009 "
         "履歴番号：0)"},
        {"clear change date",
         [&](QString& e) {
             return FTDBCom->ClearJyusinIdoYmd(QStringLiteral("00001"), QStringLiteral("1"), e, -1);
         },
         true, ""},
        {"clear change date again",
         [&](QString& e) {
             return FTDBCom->ClearJyusinIdoYmd(QStringLiteral("00001"), QStringLiteral("1"), e, -1);
         },
         true, ""},
        {"clear change date by a missing record number",
         [&](QString& e) {
             // A record number that is given takes precedence: chart 00001 with history 0 exists,
             // but row 999 does not, so the call fails, and with a different message from that of
             // a missing patient.
             return FTDBCom->ClearJyusinIdoYmd(QStringLiteral("00001"), QStringLiteral("0"), e,
                                               999);
         },
         false,
         "受診者の異動年月日がクリアできませんでした。(反映レコード無し)\r\n\r\n(カルテ番号：00001 "
         "履歴番号：0)"},
        {"clear change date by record number",
         [&](QString& e) {
             // The counterpart: x and y name no patient, but row 1 exists and is cleared.
             return FTDBCom->ClearJyusinIdoYmd(QStringLiteral("x"), QStringLiteral("y"), e, 1);
         },
         true, ""},
        {"set change date, missing",
         [&](QString& e) {
             return FTDBCom->UpdJyusinIdoYmd(QStringLiteral("00009"), QStringLiteral("0"),
                                             day(2022, 1, 1), e);
         },
         false,
         "受診者が存在しないため、異動年月日を更新できません。\r\n\r\n(カルテ番号：00009 "
         "履歴番号：0)"},
        {"set change date",
         [&](QString& e) {
             return FTDBCom->UpdJyusinIdoYmd(QStringLiteral("00001"), QStringLiteral("1"),
                                             day(2022, 1, 1), e);
         },
         true, ""},
        {"set change date unchanged",
         [&](QString& e) {
             return FTDBCom->UpdJyusinIdoYmd(QStringLiteral("00001"), QStringLiteral("1"),
                                             day(2022, 1, 1), e);
         },
         true, ""},
        {"memo, missing",
         [&](QString& e) {
             return FTDBCom->UpdJyusinMemo(QStringLiteral("00009"), QStringLiteral("0"),
                                           QStringLiteral("m"), e);
         },
         false,
         "受診者が存在しないため、受診者メモを更新できません。\r\n\r\n(カルテ番号：00009 "
         "履歴番号：0)"},
        {"memo",
         [&](QString& e) {
             // The percent sign and the quotes must be stored as they are. The next step saves the
             // same text again and has to succeed, although nothing changes in the row.
             return FTDBCom->UpdJyusinMemo(QStringLiteral("00002"), QStringLiteral("0"),
                                           QStringLiteral("100% 'ok'"), e);
         },
         true, ""},
        {"memo unchanged",
         [&](QString& e) {
             return FTDBCom->UpdJyusinMemo(QStringLiteral("00002"), QStringLiteral("0"),
                                           QStringLiteral("100% 'ok'"), e);
         },
         true, ""},
        {"insured person of a chart",
         [&](QString& e) {
             // No history number is passed: the call changes every row of the chart, which the
             // read-back below shows as 00008 on histories 0, 1 and 2.
             return FTDBCom->UpdJyusinHihoken(QStringLiteral("00001"), QStringLiteral("00008"), e);
         },
         true, ""},
        {"insured person of a missing chart",
         [&](QString& e) {
             return FTDBCom->UpdJyusinHihoken(QStringLiteral("00009"), QStringLiteral("00008"), e);
         },
         false,
         "受診者の被保険者コードが更新できませんでした。(反映レコード無し)\r\n\r\n(カルテ番号："
         "00009 被保険者コード：00008)"},
    });
    // The update keeps the insured person, stores empty texts and no date as NULL.
    EXPECT_EQ(column(u8("SELECT CONCAT_WS('|', JU_SIRIAL, JU_HIHOKEN, JU_KANA1, ifnull(JU_BIRTH, "
                        "'-'), JU_MAX1, ifnull(JU_MAX2, '-'), JU_MEMO, ifnull(JU_NAME1, '-')) "
                        "FROM JYUSIN WHERE JU_KARUTE = '00007'")),
              QStringList{u8("30|00001|ﾅｶﾞｲ|-|3|0|it's|-")});
    // History 0 was cleared through its record number, history 1 was cleared and then dated
    // 2022-01-01, and history 2 had no change date to begin with.
    EXPECT_EQ(column(QStringLiteral("SELECT CONCAT_WS('|', JU_KARRIRE, ifnull(JU_IDOYMD, '-'), "
                                    "JU_HIHOKEN) FROM JYUSIN WHERE JU_KARUTE = '00001' ORDER BY "
                                    "JU_REC_NO")),
              (QStringList{QStringLiteral("0|-|00008"), QStringLiteral("1|2022-01-01|00008"),
                           QStringLiteral("2|-|00008")}));

    FTDBCom->DelJyuRireki(1);
    // Deleting a record number that is already gone does nothing and raises no error.
    FTDBCom->DelJyuRireki(1);
    EXPECT_EQ(column(QStringLiteral("SELECT JU_REC_NO FROM JYUSIN WHERE JU_KARUTE = '00001'")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
}

// A missing row is reported through the return value and the message; an error from the server
// comes as an SmkException instead. Either way ComQry must end up closed, or the next look-up
// would start on a query still in use.
TEST_F(PatientTest, DatabaseErrorsReachTheCaller) {
    // A connection the server has dropped.
    killConnection(main);
    EXPECT_THROW(FTDBCom->IsExistsKarute(QStringLiteral("00001")), SmkException);
    EXPECT_FALSE(FTDBCom->ComQry.active());
    // Drops the dead connection so that it can be opened afresh. Otherwise the second half could
    // throw for the old reason and not because of the missing table.
    main.close();

    exec(QStringLiteral("DROP TABLE JYUSIN"));
    QString errMsg;
    EXPECT_THROW(FTDBCom->GetLastJuSirial(), SmkException);
    EXPECT_FALSE(FTDBCom->ComQry.active());
    // The same for a writer: errMsg is passed, but the error still leaves as an exception and is
    // not turned into a false result.
    EXPECT_THROW(FTDBCom->UpdJyusinMemo(QStringLiteral("00001"), QStringLiteral("2"),
                                        QStringLiteral("m"), errMsg),
                 SmkException);
    EXPECT_FALSE(FTDBCom->ComQry.active());
}
