/*
 * Checks the visit, injury, patient and daily-record queries of the judo-therapy and acupuncture
 * modules against a small seeded database. SetUp puts matching rows into each plain table and its
 * H_ counterpart, so one expected list serves both modules. Most queries go through expectTwins,
 * which compares record numbers; numbered visits and totals are read field by field. The expected
 * values depend on the seeded rows, so a changed row has to be traced through the tests that read
 * its table.
 */
#include "PracticeWorld.h"
#include "practicedata/DBModules.h"

namespace {

// One case run on the judo-therapy member and on its acupuncture twin (either may be absent),
// expecting the same rows from the same data in both tables.
struct TwinCase {
    const char* what;
    std::function<void(TDBQuery&)> judo;
    std::function<void(TDBQuery&)> acupuncture;
    // Compared in order, so a case also fixes the sorting.
    QStringList recNos;
};

class TreatmentTest : public PracticeTest {
protected:
    // A TU_KNOYM is the chart number followed by the era month: '000023105' is chart 00002 in
    // 3105. Serials do not follow record numbers (the highest, 9, is on record 5), so a lookup
    // that took the last record's serial would return 4 and fail.
    void SetUp() override {
        PracticeTest::SetUp();
        exec(u8(SEED_PEOPLE));
        // Era months: 3104 is 2019-04 (平成31), 3105 is 2019-05 (令和元年), 3203 is 2020-03.
        for (const char* table : {"TUUIN", "H_TUUIN"})
            exec(QStringLiteral("INSERT INTO %1 (TU_REC_NO, TU_SIRIAL, TU_KNOYM, TU_TDT) VALUES "
                                "(1, 5, '000013104', '%2'), (2, 6, '000013105', '%2'),"
                                "(3, 7, '000013106', '%3'), (4, 8, '000023105', '%3'),"
                                "(5, 9, '000023104', '%2'), (6, 3, '000033203', '%2'),"
                                "(7, 4, '000033105', '%2')")
                     .arg(QString::fromLatin1(table), DAYS, NO_DAYS));
        // Around the period 2020-03: open since before it, ended before it, begun in it, ended
        // in it, spanning it, begun after it; and one injury of another chart.
        for (const char* table : {"SYOUBYOU", "H_SYOUBYOU"}) {
            // Serials are the record number plus ten, so a search that mixed up the two columns
            // would find nothing. The sort keys set below rank records 1, 3, 4, 5 and then the
            // rest.
            exec(QStringLiteral(
                     "INSERT INTO %1 (SY_REC_NO, SY_SIRIAL, SY_KARUTE, SY_FSCD, SY_SYYMD, "
                     "SY_SEYMD) VALUES "
                     "(1, 11, '00001', 'A', '2020-02-10', NULL),"
                     "(2, 12, '00001', 'B', '2020-01-05', '2020-02-20'),"
                     "(3, 13, '00001', 'C', '2020-03-10', NULL),"
                     "(4, 14, '00001', 'D', '2020-02-01', '2020-03-15'),"
                     "(5, 15, '00001', 'E', '2020-01-01', '2020-05-01'),"
                     "(6, 16, '00001', 'F', '2020-04-01', NULL),"
                     "(7, 17, '00002', 'A', '2020-02-01', NULL)")
                     .arg(QString::fromLatin1(table)));
        }
        // Judo-therapy injuries have a sort key from "0" to "9".
        exec(QStringLiteral("UPDATE SYOUBYOU SET SY_SORT = CASE SY_REC_NO WHEN 1 THEN '1' "
                            "WHEN 3 THEN '2' WHEN 4 THEN '3' WHEN 5 THEN '4' ELSE '5' END"));
        // The dates sit on both sides of the month ends, so a bound that is off by one day changes
        // the results. The amounts differ by row, so a sum shows which rows went into it. Serial 7
        // on record 5 keeps the highest serial apart from the row count.
        for (const char* table : {"NIKKEI", "H_NIKKEI"})
            exec(QStringLiteral("INSERT INTO %1 (NI_REC_NO, NI_SIRIAL, NI_KARUTE, NI_YMD, "
                                "NI_GAKU1, NI_GAKU2, NI_JIPPI, NI_GAKU3, NI_CALESS) VALUES "
                                "(1, 1, '00001', '2019-04-30', 100, 10, 1, 0, 0),"
                                "(2, 2, '00001', '2019-05-01', 200, 20, 2, 0, 0),"
                                "(3, 3, '00002', '2019-05-01', 300, 30, 3, 0, NULL),"
                                "(4, 4, '00001', '2019-05-31', 400, 40, 4, 0, 0),"
                                "(5, 7, '00001', '2019-06-01', 500, 50, 5, 0, 0)")
                     .arg(QString::fromLatin1(table)));
    }

    // A mismatch is recorded without ending the loop, so one run can report several failing cases,
    // each with its label and module.
    void expectTwins(const std::vector<TwinCase>& cases, const QString& recNoName) {
        for (const TwinCase& c : cases) {
            // A nullptr in the case gives an empty std::function, and calling that would throw.
            if (c.judo) {
                EXPECT_EQ(column(c.judo, recNoName), c.recNos) << c.what << " (judo-therapy)";
            }
            if (c.acupuncture) {
                EXPECT_EQ(column(c.acupuncture, recNoName), c.recNos) << c.what << " (acupuncture)";
            }
        }
    }

    // One character per day of a month, 31 in all; DAYS marks the first day only.
    const QString DAYS = QStringLiteral("1") + QString(30, u'0');
    const QString NO_DAYS = QString(31, u'0');
};

} // namespace

// Covers lookups by key, month, month range and last month, and the highest serial. A true flag
// drops records whose day map is all zeros, such as record 4 in 3105; false keeps them.
TEST_F(TreatmentTest, Visits) {
    TFTDBComJ& j = *FTDBComJ;
    TFTDBComH& h = *FTDBComH;
    const QString k1 = QStringLiteral("00001");
    expectTwins(
        {
            {"one record", [&](TDBQuery& q) { j.SelTuSjym(q, QStringLiteral("000013105")); },
             [&](TDBQuery& q) { h.SelHTuSjym(q, QStringLiteral("000013105")); }, u8list({"2"})},
            {"key range",
             [&](TDBQuery& q) {
                 // Both ends are included, and so is record 3 although its day map is empty: the
                 // key range does not look at the days.
                 j.SelTuStartEnd(q, QStringLiteral("000013104"), QStringLiteral("000013106"));
             },
             [&](TDBQuery& q) {
                 h.SelHTuStartEnd(q, QStringLiteral("000013104"), QStringLiteral("000013106"));
             },
             u8list({"1", "2", "3"})},
            {"month without the empty day map",
             [&](TDBQuery& q) { j.SelTuSjymOnly(q, QStringLiteral("3105"), true); },
             [&](TDBQuery& q) { h.SelHTuSjymOnly(q, QStringLiteral("3105"), true); },
             u8list({"2", "7"})},
            {"month with the empty day map",
             [&](TDBQuery& q) { j.SelTuSjymOnly(q, QStringLiteral("3105"), false); },
             [&](TDBQuery& q) { h.SelHTuSjymOnly(q, QStringLiteral("3105"), false); },
             u8list({"2", "4", "7"})},
            {"months across the era change",
             [&](TDBQuery& q) {
                 j.SelTuSjymOnlyRange(q, QStringLiteral("3104"), QStringLiteral("3105"), true);
             },
             [&](TDBQuery& q) {
                 h.SelHTuSjymOnlyRange(q, QStringLiteral("3104"), QStringLiteral("3105"), true);
             },
             u8list({"1", "2", "5", "7"})},
            {"months across the era change, empty day maps too",
             [&](TDBQuery& q) {
                 // Rows come in key order, not record order: record 5 (000023104) precedes record
                 // 4 (000023105).
                 j.SelTuSjymOnlyRange(q, QStringLiteral("3104"), QStringLiteral("3105"), false);
             },
             [&](TDBQuery& q) {
                 h.SelHTuSjymOnlyRange(q, QStringLiteral("3104"), QStringLiteral("3105"), false);
             },
             u8list({"1", "2", "5", "4", "7"})},
            // The chart's later month 3106 has no treatment day.
            {"chart's last month with days", [&](TDBQuery& q) { j.SelTuLastKarte(q, k1); },
             [&](TDBQuery& q) { h.SelHTuLastKarte(q, k1); }, u8list({"2"})},
            {"chart's last month up to 3104",
             [&](TDBQuery& q) { j.SelTuLastKarteSjym(q, k1, QStringLiteral("3104")); },
             [&](TDBQuery& q) { h.SelHTuLastKarteSjym(q, k1, QStringLiteral("3104")); },
             u8list({"1"})},
            {"every chart's last month with days", [&](TDBQuery& q) { j.SelTuLastAll(q); },
             [&](TDBQuery& q) {
                 // 0101 to 9912 takes in all the seeded months, which makes the ranged member
                 // match the judo-therapy one that has no range. Chart 00002 gives record 5
                 // because its later month, record 4, has no days; chart 00003 gives record 6, as
                 // 3203 is later than 3105.
                 h.SelHTuLastRange(q, QStringLiteral("0101"), QStringLiteral("9912"));
             },
             u8list({"2", "5", "6"})},
            {"every chart's last month with days within 3104", nullptr,
             [&](TDBQuery& q) {
                 // The range is applied before the latest month is picked: chart 00001 gives
                 // record 1 although 3105 is later, and chart 00003 has no month here and drops
                 // out.
                 h.SelHTuLastRange(q, QStringLiteral("3104"), QStringLiteral("3104"));
             },
             u8list({"1", "5"})},
            // Charts with daily records in 2019-05; months up to 3105 (the end's era month).
            {"charts with daily records",
             [&](TDBQuery& q) { j.SelTuRangeExistsNiFromTo(q, day(2019, 5, 1), day(2019, 5, 31)); },
             [&](TDBQuery& q) {
                 // The start date does not cut off earlier visits, so 3104 stays in. Record 3 is
                 // past 3105, record 4 has no days, and chart 00003 (records 6 and 7) has no daily
                 // record.
                 h.SelHTuRangeExistsHNiFromTo(q, day(2019, 5, 1), day(2019, 5, 31));
             },
             u8list({"1", "2", "5"})},
        },
        QStringLiteral("TU_REC_NO"));
    EXPECT_EQ(j.GetLastTuSirial(), 9);
    EXPECT_EQ(h.GetLastHTuSirial(), 9);
    exec(QStringLiteral("DELETE FROM H_TUUIN"));
    // With no rows there is no highest serial, and the answer is 0.
    EXPECT_EQ(h.GetLastHTuSirial(), 0);
    EXPECT_FALSE(j.ComJQry.active());
    EXPECT_FALSE(h.ComHQry.active());
}

// In the seeded people, chart 00001 has patient rows 1 to 3 with 3 the current one, chart 00002
// has row 4 and chart 00003 row 5. A query for current patients therefore gives 3 alone for the
// first chart, a history query 1, 2 and 3.
TEST_F(TreatmentTest, PatientsOfTreatedCharts) {
    TFTDBComJ& j = *FTDBComJ;
    TFTDBComH& h = *FTDBComH;
    // Chart 00003 has no daily record, so finding row 5 in the case outside the insurance shows
    // that this entry was used. The home visit is in 3104, inside the range 3101 to 3105 asked for
    // below.
    exec(QStringLiteral("INSERT INTO HOKEN_GAI (KARUTE, YMD) VALUES ('00003', '2019-05-02');"
                        "INSERT INTO H_VISITTREATMENT (VT_SJYM, VT_KARUTE) VALUES ('3104', "
                        "'00002')"));
    expectTwins(
        {
            {"current patients with daily records",
             [&](TDBQuery& q) { j.SelJyuNewInNikkei(q, day(2019, 5, 1), day(2019, 5, 31)); },
             [&](TDBQuery& q) { h.SelJyuNewInHNikkei(q, day(2019, 5, 1), day(2019, 5, 31)); },
             u8list({"3", "4"})},
            {"every history row of charts with daily records",
             [&](TDBQuery& q) { j.SelJyuRireInNikkei(q, day(2019, 4, 1), day(2019, 4, 30)); },
             [&](TDBQuery& q) { h.SelJyuRireInHNikkei(q, day(2019, 4, 1), day(2019, 4, 30)); },
             u8list({"1", "2", "3"})},
            {"outside the insurance",
             [&](TDBQuery& q) { j.SelJyuNewInHokengai(q, day(2019, 5, 1), day(2019, 5, 31)); },
             nullptr, u8list({"5"})},
            {"visits with days in 3105",
             [&](TDBQuery& q) { j.SelJyuRireInTuuin(q, QStringLiteral("3105")); }, nullptr,
             u8list({"1", "2", "3", "5"})},
            {"visits in 3105 with days", nullptr,
             [&](TDBQuery& q) {
                 // Chart 00002's only record in 3105 has an empty day map, so true leaves out row
                 // 4 and false, in the next case, brings it back.
                 h.SelJyuNewInTuuinRange(q, QStringLiteral("3105"), QStringLiteral("3105"), true);
             },
             u8list({"3", "5"})},
            {"visits in 3105", nullptr,
             [&](TDBQuery& q) {
                 h.SelJyuNewInTuuinRange(q, QStringLiteral("3105"), QStringLiteral("3105"), false);
             },
             u8list({"3", "4", "5"})},
            {"home visits", nullptr,
             [&](TDBQuery& q) {
                 h.SelJyuRireInHVisit(q, QStringLiteral("3101"), QStringLiteral("3105"));
             },
             u8list({"4"})},
        },
        QStringLiteral("JU_REC_NO"));
}

TEST_F(TreatmentTest, NumberedVisitsOfAMonthStartAtOneOnEveryOpen) {
    TDBQuery q(&main);
    // The second pass prepares and opens the same query again; a counter that lived on from the
    // first pass would number these rows 3 and 4.
    for (int call = 0; call < 2; ++call) {
        FTDBComJ->SelTuJyuSjymOnly(q, QStringLiteral("3105"));
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << q.fieldByName(QStringLiteral("TU_KNOYM")).asString() + u' ' +
                        q.fieldByName(QStringLiteral("TU_TUCNT")).asString() + u' ' +
                        q.fieldByName(QStringLiteral("JU_KANA2")).asString();
        // The record without treatment days (chart 00002) is left out; each record carries
        // its patient's current row.
        EXPECT_EQ(rows, u8list({"000013105 1 ﾀﾛｳ", "000033105 2 ｲﾁﾛｳ"})) << "call " << call;
    }
}

// An injury counts when its span touches the period, with a NULL end date meaning still open. For
// March 2020, record 2 (ended 2020-02-20) and record 6 (begun 2020-04-01) drop out. A month that
// does not convert, such as 3213 with its month 13, gives no rows.
TEST_F(TreatmentTest, InjuriesOverlappingAPeriod) {
    TFTDBComJ& j = *FTDBComJ;
    TFTDBComH& h = *FTDBComH;
    const QString k1 = QStringLiteral("00001");
    expectTwins(
        {
            {"chart, month", [&](TDBQuery& q) { j.SelSyoubyouKarteSjym(q, k1, u8("3203")); },
             [&](TDBQuery& q) { h.SelHSyoubyouKarteSjym(q, k1, u8("3203")); },
             u8list({"1", "3", "4", "5"})},
            {"chart, dates",
             [&](TDBQuery& q) {
                 j.SelSyoubyouKarteStartEnd(q, k1, day(2020, 3, 1), day(2020, 3, 31));
             },
             [&](TDBQuery& q) {
                 h.SelHSyoubyouKarteStartEnd(q, k1, day(2020, 3, 1), day(2020, 3, 31));
             },
             u8list({"1", "3", "4", "5"})},
            {"all charts, dates",
             [&](TDBQuery& q) { j.SelSyoubyouStartEnd(q, day(2020, 3, 1), day(2020, 3, 31)); },
             [&](TDBQuery& q) { h.SelHSyoubyouStartEnd(q, day(2020, 3, 1), day(2020, 3, 31)); },
             u8list({"1", "3", "4", "5", "7"})},
            {"all charts, month", [&](TDBQuery& q) { j.SelSyoubyouSjym(q, u8("3203")); }, nullptr,
             u8list({"1", "3", "4", "5", "7"})},
            {"month that does not convert",
             [&](TDBQuery& q) { j.SelSyoubyouKarteSjym(q, k1, u8("3213")); },
             [&](TDBQuery& q) { h.SelHSyoubyouKarteSjym(q, k1, u8("3213")); }, u8list({})},
            {"serial", [&](TDBQuery& q) { j.SelSyoubyouSirial(q, 13); },
             [&](TDBQuery& q) { h.SelHSyoubyouSirial(q, 13); }, u8list({"3"})},
            {"chart and injury code",
             [&](TDBQuery& q) { j.SelSyoubyouKarteFscd(q, QStringLiteral("00002"), u8("A")); },
             nullptr, u8list({"7"})},
            {"not transferred, begun before",
             [&](TDBQuery& q) { j.SelSyoubyouGetsuji(q, day(2020, 1, 6)); }, nullptr,
             u8list({"2", "5"})},
        },
        QStringLiteral("SY_REC_NO"));
    EXPECT_EQ(j.GetLastSyoubyouSirial(), 17);
    EXPECT_EQ(h.GetLastHSyoubyouSirial(), 17);
}

// The first part selects single records around the end of April 2019, where the era also changes;
// the second checks totals per chart and per day.
TEST_F(TreatmentTest, DailyRecords) {
    TFTDBComJ& j = *FTDBComJ;
    TFTDBComH& h = *FTDBComH;
    const QString k1 = QStringLiteral("00001");
    expectTwins(
        {
            {"chart, last Heisei month", [&](TDBQuery& q) { j.SelNiSjymMonth(q, k1, u8("3104")); },
             [&](TDBQuery& q) { h.SelHNiSjymMonth(q, k1, u8("3104")); }, u8list({"1"})},
            {"chart, first Reiwa month", [&](TDBQuery& q) { j.SelNiSjymMonth(q, k1, u8("3105")); },
             [&](TDBQuery& q) { h.SelHNiSjymMonth(q, k1, u8("3105")); }, u8list({"2", "4"})},
            {"all charts, month", [&](TDBQuery& q) { j.SelNiRangeSjymMonth(q, u8("3105")); },
             [&](TDBQuery& q) { h.SelHNiRangeSjymMonth(q, u8("3105")); }, u8list({"2", "3", "4"})},
            {"chart, dates across the era change",
             [&](TDBQuery& q) { j.SelNiSjymStartEnd(q, k1, day(2019, 4, 30), day(2019, 5, 1)); },
             [&](TDBQuery& q) { h.SelHNiSjymStartEnd(q, k1, day(2019, 4, 30), day(2019, 5, 1)); },
             u8list({"1", "2"})},
            {"all charts, dates",
             [&](TDBQuery& q) {
                 j.SelNiRangeSjymDayStartEnd(q, day(2019, 4, 30), day(2019, 5, 1));
             },
             [&](TDBQuery& q) {
                 h.SelHNiRangeSjymDayStartEnd(q, day(2019, 4, 30), day(2019, 5, 1));
             },
             u8list({"1", "2", "3"})},
            {"one day with patients",
             [&](TDBQuery& q) { j.SelNiJyuRangeSjymDay(q, day(2019, 5, 1)); },
             [&](TDBQuery& q) { h.SelHNiJyuRangeSjymDay(q, day(2019, 5, 1)); }, u8list({"2", "3"})},
        },
        QStringLiteral("NI_REC_NO"));

    // Spells out NULL so that a missing sum cannot pass for 0 or an empty text.
    const auto row = [](TDBQuery& q, std::initializer_list<const char*> names) {
        QStringList values;
        for (const char* name : names) {
            const TDBField f = q.fieldByName(QString::fromLatin1(name));
            values << (f.isNull() ? QStringLiteral("NULL") : f.asString());
        }
        return values.join(u'|');
    };
    const auto rows = [&](const std::function<void(TDBQuery&)>& prepare,
                          std::initializer_list<const char*> names) {
        TDBQuery q(&main);
        prepare(q);
        q.open();
        QStringList result;
        for (q.first(); !q.eof(); q.next())
            result << row(q, names);
        return result;
    };
    for (const bool judo : {true, false}) {
        const auto perChart = [&](TDBQuery& q) {
            judo ? j.SelNiListKarute(q, day(2019, 5, 1), day(2019, 5, 31))
                 : h.SelHNiListKarute(q, day(2019, 5, 1), day(2019, 5, 31));
        };
        const auto perDay = [&](TDBQuery& q) {
            judo ? j.SelNiListYmd(q, day(2019, 5, 1), day(2019, 5, 31))
                 : h.SelHNiListYmd(q, day(2019, 5, 1), day(2019, 5, 31));
        };
        // Chart 00001 has records 2 and 4 in May: 200 + 400 = 600 and 2 + 4 = 6. Record 3 is the
        // only one of chart 00002, and a SUM over nothing but NULL is NULL, not 0. The last field
        // is the patient's current row.
        EXPECT_EQ(rows(perChart, {"NI_KARUTE", "CNT_NI_YMD", "SUM_NI_GAKU1", "SUM_NI_JIPPI",
                                  "SUM_NI_CALESS", "JU_REC_NO"}),
                  u8list({"00001|2|600|6|0|3", "00002|1|300|3|NULL|4"}))
            << judo;
        // On 2019-05-01 records 2 and 3 of two charts add up to 200 + 300 = 500 and 20 + 30 = 50.
        EXPECT_EQ(rows(perDay, {"NI_YMD", "CNT_NI_KARUTE", "SUM_NI_GAKU1", "SUM_NI_GAKU2"}),
                  u8list({"2019-05-01|2|500|50", "2019-05-31|1|400|40"}))
            << judo;
    }
    // The given day itself is excluded: record 4 on 2019-05-31 is passed over, and chart 00001
    // falls back to 2019-05-01.
    EXPECT_EQ(rows([&](TDBQuery& q) { j.SelNiLastBeforeYmd(q, day(2019, 5, 31)); },
                   {"NI_KARUTE", "NI_LASTDAY"}),
              u8list({"00001|2019-05-01", "00002|2019-05-01"}));
    EXPECT_EQ(j.GetLastNiSirial(), 7);
    EXPECT_EQ(h.GetLastHNiSirial(), 7);
}
