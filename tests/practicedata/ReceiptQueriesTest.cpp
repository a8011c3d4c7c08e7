/*
 * Checks the receipt queries of FTDBComJ and FTDBComH on RECE and H_RECE, which start each test
 * with the same five rows. Selectors fill a query that the fixture opens and turns into strings;
 * deleters and lookups are also checked for leaving ComJQry and ComHQry closed. The expected lists
 * follow from the seed rows, so changing one row can shift several tests.
 */
#include "PracticeWorld.h"
#include "common/SmkException.h"
#include "practicedata/DBModules.h"

namespace {

class ReceiptTest : public PracticeTest {
protected:
    void SetUp() override {
        // The base step creates the tables, so it runs before the inserts. Receipt 2 has a NULL
        // RE_KYOSEI and RE_FSCD1, which exposes a filter that loses rows by comparing NULL with a
        // value.
        PracticeTest::SetUp();
        // Month 202403: two ordinary receipts, one of the insurer code that totals leave out,
        // one elderly-care receipt ("51", code from RE_JITI) under payment by the patient ("9");
        // and one receipt of another month.
        for (const char* table : {"RECE", "H_RECE"})
            exec(QStringLiteral(
                     "INSERT INTO %1 (RE_REC_NO, RE_EXEYM, RE_KARUTE, RE_FDREN, RE_SYUB, "
                     "RE_HKSORT, RE_HO_CODE, RE_JITI, RE_HKCD, RE_KYOSEI, RE_FSCD1, RE_PRNSGN, "
                     "RE_GOKEI, RE_SEIKYU) VALUES "
                     "(1, '202403', '00001', '0001', '31', '1', '3131130001', NULL, '130001', "
                     "'0', 'A', 1, 1000, 700),"
                     "(2, '202403', '00002', '0002', '31', '1', '3131130001', NULL, '130001', "
                     "NULL, NULL, 1, 2000, 1400),"
                     "(3, '202403', '00003', '0003', '31', '1', '00000001', NULL, '0001', '9', "
                     "'B', 1, 500, 500),"
                     "(4, '202403', '00004', '0004', '51', '2', NULL, '27270008', '270008', '9', "
                     "'C', 0, 3000, 300),"
                     "(5, '202404', '00001', '0001', '06', '1', '0606270002', NULL, '270002', "
                     "'0', NULL, 1, 800, 560)")
                     .arg(QString::fromLatin1(table)));
    }
    QStringList recNos(const std::function<void(TDBQuery&)>& prepare) {
        return column(prepare, QStringLiteral("RE_REC_NO"));
    }
    // Turns each row into one string, its seven columns joined by bars in the order of the name
    // list. It opens the query itself, so prepare just has to fill in the SQL.
    QStringList totals(const std::function<void(TDBQuery&)>& prepare) {
        TDBQuery q(&main);
        prepare(q);
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList values;
            for (const char* name : {"RE_SYUB", "RE_HKSORT", "CNT_RE_SYUB", "SUM_RE_PRNSGN",
                                     "SUM_RE_GOKEI", "SUM_RE_SEIKYU", "AVG_RE_GOKEI"})
                values << q.fieldByName(QString::fromLatin1(name)).asString();
            rows << values.join(u'|');
        }
        return rows;
    }
};

} // namespace

TEST_F(ReceiptTest, SelectionsOnBothReceiptTables) {
    TFTDBComJ& j = *FTDBComJ;
    TFTDBComH& h = *FTDBComH;
    const QString ym = QStringLiteral("202403");
    for (const QString& table : {QStringLiteral("RECE"), QStringLiteral("smk_practice.RECE")}) {
        EXPECT_EQ(recNos([&](TDBQuery& q) { j.SelReceExeym(q, table, ym); }),
                  u8list({"1", "2", "3", "4"}))
            << table.toStdString();
    }
    // The table name is an argument because the loop below runs each case on RECE and H_RECE,
    // whose equal rows share one expected list. For refunds, receipts 3 and 4 are both
    // patient-paid in 202403, but 3 carries 0001 and drops out.
    const struct {
        const char* what;
        std::function<void(TDBQuery&, const QString&)> prepare;
        QStringList recNos;
    } cases[] = {
        {"record number", [&](TDBQuery& q, const QString& t) { j.SelReceRecNo(q, t, 2); },
         u8list({"2"})},
        {"acupuncture record number",
         [&](TDBQuery& q, const QString& t) { h.SelHReceRecNo(q, t, 2); }, u8list({"2"})},
        {"month and chart",
         [&](TDBQuery& q, const QString& t) {
             j.SelReceExeymKarute(q, t, ym, QStringLiteral("00003"));
         },
         u8list({"3"})},
        {"acupuncture month",
         [&](TDBQuery& q, const QString& t) { h.SelHReceExeym(q, t, QStringLiteral("202404")); },
         u8list({"5"})},
        {"number range",
         [&](TDBQuery& q, const QString& t) {
             j.SelReceExeymFdrenRange(q, t, ym, QStringLiteral("0002"), QStringLiteral("0003"));
         },
         u8list({"2", "3"})},
        // Paid by the patient, not the elderly code "0001", with an injury.
        {"refunds", [&](TDBQuery& q, const QString& t) { j.SelReceExeymSyokan(q, t, ym); },
         u8list({"4"})},
    };
    for (const QString& table : {QStringLiteral("RECE"), QStringLiteral("H_RECE")})
        for (const auto& c : cases)
            EXPECT_EQ(recNos([&](TDBQuery& q) { c.prepare(q, table); }), c.recNos)
                << c.what << " on " << table.toStdString();

    EXPECT_TRUE(j.isExistsReceExeym(QStringLiteral("RECE"), ym));
    EXPECT_FALSE(j.isExistsReceExeym(QStringLiteral("RECE"), QStringLiteral("202405")));
    EXPECT_TRUE(j.isExistsReceExeymKarute(QStringLiteral("RECE"), ym, QStringLiteral("00004")));
    EXPECT_FALSE(j.isExistsReceExeymKarute(QStringLiteral("RECE"), ym, QStringLiteral("00005")));
    EXPECT_TRUE(j.isExistsReceExeymFdren(QStringLiteral("RECE"), ym, QStringLiteral("0004")));
    EXPECT_FALSE(h.isExistsHReceExeymFdren(QStringLiteral("H_RECE"), ym, QStringLiteral("0005")));
    // A query left open here would carry its result set into the next call that uses it.
    EXPECT_FALSE(j.ComJQry.active());
    EXPECT_FALSE(h.ComHQry.active());
}

// Receipts 1 and 2 form group 31|1: count 2, RE_PRNSGN 1+1=2, RE_GOKEI 1000+2000=3000, RE_SEIKYU
// 700+1400=2100, average 3000/2=1500. Receipt 2 counts although its RE_KYOSEI is NULL, so leaving
// out "9" must not leave out NULL. Receipt 4 is patient-paid, hence missing from the first result
// and a group of its own, 51|2, in the second.
TEST_F(ReceiptTest, TotalsPerKindAndSort) {
    // Judo-therapy leaves out the patient-paid receipts; both leave out insurer 00000001.
    EXPECT_EQ(totals([](TDBQuery& q) {
                  FTDBComJ->SelReceTotal(q, QStringLiteral("RECE"), QStringLiteral("202403"));
              }),
              u8list({"31|1|2|2|3000|2100|1500"}));
    EXPECT_EQ(totals([](TDBQuery& q) {
                  FTDBComH->SelHReceTotal(q, QStringLiteral("H_RECE"), QStringLiteral("202403"));
              }),
              u8list({"31|1|2|2|3000|2100|1500", "51|2|1|0|3000|300|3000"}));
}

TEST_F(ReceiptTest, InsurersOfTheMonthsReceipts) {
    // Code 3131130001 is entered twice as an insurer, and 0606270002 twice in H_SYOKANHOKENSYA, to
    // show how duplicates on either side are treated.
    exec(QStringLiteral(
        "INSERT INTO HOKENSYA (HO_REC_NO, HO_CODE) VALUES (1, '3131130001'), (2, '5127270008'),"
        "(3, '0606270002'), (4, '00000001'), (5, '3131130001');"
        "INSERT INTO H_SYOKANHOKENSYA (SK_HO_CODE) VALUES ('0606270002'), ('0606270002')"));
    // The result 4, 1, 5, 2 follows HO_CODE: 00000001, 3131130001 twice, 5127270008. Receipts 1
    // and 2 share a code, yet insurers 1 and 5 come once each. Insurer 3 is absent because
    // 0606270002 is on the April receipt alone; SelHokenSyokan finds it, once, despite the
    // duplicate.
    const auto codes = [&](const std::function<void(TDBQuery&)>& prepare) {
        return column(prepare, QStringLiteral("HO_REC_NO"));
    };
    // Receipt 4's code is its kind followed by RE_JITI.
    EXPECT_EQ(codes([](TDBQuery& q) {
                  FTDBComJ->SelMtokeiReceHoken(q, QStringLiteral("RECE"), QStringLiteral("202403"));
              }),
              u8list({"4", "1", "5", "2"}));
    EXPECT_EQ(codes([](TDBQuery& q) { FTDBComH->SelHokenSyokan(q); }), u8list({"3"}));
}

TEST_F(ReceiptTest, ReceiptTableNamesOtherThanPlainNamesAreRefusedBeforeAnySql) {
    const QString ym = QStringLiteral("202403");
    for (const char* name : {"RECE`; DELETE FROM RECE; --", "RECE' OR '1'='1", "RE CE", "",
                             "smk_practice.RECE.x", "RECE\n"}) {
        const QString table = QString::fromUtf8(name);
        TDBQuery q(&main);
        // A table name cannot be a bound parameter, so it becomes part of the SQL text. This
        // statement is a marker: if a selector replaced the text before refusing the name, the
        // comparison below would show it.
        q.setSql(QStringLiteral("SELECT 1"));
        EXPECT_THROW(FTDBComJ->SelReceExeym(q, table, ym), SmkException) << name;
        // The caller's query keeps what it had.
        EXPECT_EQ(q.sqlText(), QStringLiteral("SELECT 1")) << name;
        EXPECT_THROW(FTDBComJ->DelReceExeym(table, ym), SmkException) << name;
        EXPECT_THROW(FTDBComH->DelHReceExeym(table, ym), SmkException) << name;
        EXPECT_THROW(FTDBComJ->isExistsReceExeym(table, ym), SmkException) << name;
        EXPECT_THROW(FTDBComH->SelHReceTotal(q, table, ym), SmkException) << name;
        EXPECT_THROW(FTDBComJ->SelMtokeiReceHoken(q, table, ym), SmkException) << name;
    }
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RECE")), u8list({"5"}));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM H_RECE")), u8list({"5"}));
    // A plain name of a table that does not exist fails at the server.
    TDBQuery q(&main);
    // This name has a valid form, so the selector accepts it without asking the server; the
    // exception comes when open sends the SQL.
    FTDBComJ->SelReceExeym(q, QStringLiteral("NO_SUCH_RECE"), ym);
    EXPECT_THROW(q.open(), SmkException);
}

TEST_F(ReceiptTest, DeletersRemoveTheMonthOnly) {
    // The two deleters get different months: RECE keeps receipt 5, H_RECE keeps 1 to 4. Had either
    // touched the other's table, that list would be shorter. The database prefix is accepted here
    // too.
    FTDBComJ->DelReceExeym(QStringLiteral("RECE"), QStringLiteral("202403"));
    FTDBComH->DelHReceExeym(QStringLiteral("smk_practice.H_RECE"), QStringLiteral("202404"));
    EXPECT_EQ(column(QStringLiteral("SELECT RE_REC_NO FROM RECE")), u8list({"5"}));
    EXPECT_EQ(column(QStringLiteral("SELECT RE_REC_NO FROM H_RECE")), u8list({"1", "2", "3", "4"}));
    exec(QStringLiteral("INSERT INTO cyoki_data (CK_EXEYM, CK_KARUTE) VALUES ('202403', '00001'),"
                        "('202404', '00001');"
                        "INSERT INTO H_ORYO_UCHI_DETAIL (OD_SJYM, OD_KARUTE) VALUES ('3203', "
                        "'00001'), ('3203', '00002')"));
    FTDBComJ->DelCyokiExeym(QStringLiteral("202403"));
    FTDBComH->DelHOryoUchiSjymKarute(QStringLiteral("3203"), QStringLiteral("00001"));
    EXPECT_EQ(column(QStringLiteral("SELECT CK_EXEYM FROM cyoki_data")), u8list({"202404"}));
    EXPECT_EQ(column(QStringLiteral("SELECT OD_KARUTE FROM H_ORYO_UCHI_DETAIL")),
              u8list({"00002"}));
    EXPECT_FALSE(FTDBComJ->ComJQry.active());
    EXPECT_FALSE(FTDBComH->ComHQry.active());
}

TEST_F(ReceiptTest, LostConnectionReachesTheCallerAndDeletesNothing) {
    // The rows are seeded before the session ends, so the deleter has something it could remove;
    // it must throw and still leave its query closed.
    killConnection(main);
    EXPECT_THROW(FTDBComJ->DelReceExeym(QStringLiteral("RECE"), QStringLiteral("202403")),
                 SmkException);
    EXPECT_FALSE(FTDBComJ->ComJQry.active());
    EXPECT_THROW(FTDBComH->GetLastHTuSirial(), SmkException);
    EXPECT_FALSE(FTDBComH->ComHQry.active());
    // The server has ended this session, so the count needs a new one, and closing main first
    // drops the dead connection.
    main.close();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RECE")), u8list({"5"}));
}

TEST_F(ReceiptTest, CodesAndFacilities) {
    exec(QStringLiteral("INSERT INTO HOKEN_GAI_MST (KIND, CLMN_CODE) VALUES ('01', '003'), "
                        "('01', '007'), ('02', '012')"));
    // The highest code within the kind comes back as three digits; kind 03 has no rows and yields
    // 000.
    EXPECT_EQ(FTDBComJ->GetLastClmnCode(QStringLiteral("01")), QStringLiteral("007"));
    EXPECT_EQ(FTDBComJ->GetLastClmnCode(QStringLiteral("02")), QStringLiteral("012"));
    EXPECT_EQ(FTDBComJ->GetLastClmnCode(QStringLiteral("03")), QStringLiteral("000"));

    TFTDBComH& h = *FTDBComH;
    EXPECT_EQ(h.GetHVTFacilityMaxCode(), QStringLiteral("0"));
    EXPECT_EQ(h.GetVttypeHVTFacility(QStringLiteral("12")), QStringLiteral("0"));
    exec(QStringLiteral("INSERT INTO H_VTFACILITY (VF_REC_NO, VF_CODE, VF_VTTYPE) VALUES "
                        "(1, 9, '1'), (2, 12, '2'), (3, 12, '3');"
                        "INSERT INTO H_VISITTREATMENT (VT_REC_NO, VT_SJYM, VT_KARUTE, VT_STR1) "
                        "VALUES (1, '3203', '00001', '12'), (2, '3203', '00002', '12'),"
                        "(3, '3203', '00003', NULL), (4, '3204', '00001', '9')"));
    // Codes compare as numbers: 12 beats 9, while as text 9 would win. Two rows share code 12, and
    // the expected type 2 is that of the first, record 2.
    EXPECT_EQ(h.GetHVTFacilityMaxCode(), QStringLiteral("12"));
    EXPECT_EQ(h.GetVttypeHVTFacility(QStringLiteral("12")), QStringLiteral("2"));
    EXPECT_EQ(column([&](TDBQuery& q) { h.SelHVT_FacilityCountSjym(q, QStringLiteral("3203")); },
                     QStringLiteral("FAC_COUNT")),
              u8list({"2"}));
    // Visits 1 and 2 each match both facility rows with code 12 and so come twice. Visit 3 has a
    // NULL VT_STR1, matches none, and the left join still keeps it once; the count above leaves it
    // out.
    EXPECT_EQ(column([&](TDBQuery& q) { h.SelHVT_HVFLeftJoinSjym(q, QStringLiteral("3203")); },
                     QStringLiteral("VT_REC_NO")),
              u8list({"1", "1", "2", "2", "3"}));
    EXPECT_FALSE(FTDBComJ->ComJQry.active());
    EXPECT_FALSE(h.ComHQry.active());
}
