/*
 * Checks the selections, look-ups and writers that FTDBCom offers for insured persons by running
 * them against a small seeded HIHOKEN table. A selection gets a query to prepare, and the record
 * numbers it yields are compared with a list. The writers run as one sequence on the same rows, so
 * a later step finds what an earlier one left, and the stored columns are read back afterwards.
 * Expected values depend on the seed, on row 5 of the fixture and on this order.
 */
#include "PracticeWorld.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Row 5 has the number 77 like row 4, but '' as its mark where row 4 has NULL, so a search for 77
// without a mark shows which of the two it takes.
class InsuredTest : public PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        exec(u8(SEED_PEOPLE));
        // A current row whose mark is an empty text, not NULL.
        exec(QStringLiteral("INSERT INTO HIHOKEN (HI_REC_NO, HI_SIRIAL, HI_HIHOKEN, HI_RIREKI, "
                            "HI_KIGOU, HI_BANGOU) VALUES (5, 24, '00003', '0', '', '77')"));
    }
    // The numbers come in the order the query gives them, so an expected list also pins the sort
    // order.
    QStringList recNos(const std::function<void(TDBQuery&)>& prepare) {
        return column(prepare, QStringLiteral("HI_REC_NO"));
    }
};

} // namespace

TEST_F(InsuredTest, SelectionsOfInsuredPersons) {
    // Rows 1, 2 and 3 are histories 0, 1 and 2 of insured person 00001. Row 1 ended in March 2020
    // and row 2 on 2021-06-30, so 2020-04-01 picks row 2. Months are given as era year and month:
    // 3203 is 1988 + 32 = 2020, March, while 3213 is no month and yields an empty result, not an
    // error.
    const struct {
        const char* what;
        std::function<void(TDBQuery&)> prepare;
        QStringList recNos;
    } cases[] = {
        {"all",
         [](TDBQuery& q) { FTDBCom->SelHihoAll(q); },
         {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}},
        {"mark and number",
         [](TDBQuery& q) {
             FTDBCom->SelHihoKigoBan(q, QStringLiteral("ｱｲ"), QStringLiteral("123"));
         },
         {u"3"_s}},
        {"mark and number of a history row",
         [](TDBQuery& q) {
             FTDBCom->SelHihoKigoBan(q, QStringLiteral("ｱｲ"), QStringLiteral("100"));
         },
         {}},
        // An empty mark looks for NULL, not for an empty text.
        {"no mark",
         [](TDBQuery& q) { FTDBCom->SelHihoKigoBan(q, QString(), QStringLiteral("77")); },
         {u"4"_s}},
        {"largest history",
         [](TDBQuery& q) { FTDBCom->SelHihoMaxRireki(q, QStringLiteral("00001")); },
         {u"3"_s}},
        {"code",
         [](TDBQuery& q) { FTDBCom->SelHihoHihoban(q, QStringLiteral("00001")); },
         {u"1"_s, u"2"_s, u"3"_s}},
        {"code and history",
         [](TDBQuery& q) {
             FTDBCom->SelHihoRireki(q, QStringLiteral("00001"), QStringLiteral("1"));
         },
         {u"2"_s}},
        {"current row",
         [](TDBQuery& q) { FTDBCom->SelHihoNew(q, QStringLiteral("00001")); },
         {u"3"_s}},
        {"valid at 2020-04-01",
         [](TDBQuery& q) { FTDBCom->SelHihoYmd(q, QStringLiteral("00001"), day(2020, 4, 1)); },
         {u"2"_s}},
        {"current rows", [](TDBQuery& q) { FTDBCom->SelHihoListNew(q); }, {u"3"_s, u"4"_s, u"5"_s}},
        {"ended in 2020-03",
         [](TDBQuery& q) { FTDBCom->SelHihoListIdoSjym(q, QStringLiteral("3203")); },
         {u"1"_s}},
        {"month not convertible",
         [](TDBQuery& q) { FTDBCom->SelHihoListIdoSjym(q, QStringLiteral("3213")); },
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recNos(c.prepare), c.recNos) << c.what;
}

TEST_F(InsuredTest, LookUps) {
    // The largest serial number is still the 24 of row 5, although 3 and 4 are inserted later.
    // Code 99999 is passed over in the search for the last code, which leaves 00006, read as 6.
    exec(QStringLiteral("INSERT INTO HIHOKEN (HI_SIRIAL, HI_HIHOKEN, HI_RIREKI) VALUES "
                        "(3, '99999', '0'), (4, '00006', '0')"));
    EXPECT_EQ(FTDBCom->GetLastHiSirial(), 24);
    EXPECT_EQ(FTDBCom->GetLastHiHihoken(), 6);
    // The date comes from history 1, as the current row has no end. A person without an end date
    // gives an invalid date.
    EXPECT_EQ(FTDBCom->GetLastHihoYukou(QStringLiteral("00001")), day(2021, 6, 30));
    EXPECT_FALSE(FTDBCom->GetLastHihoYukou(QStringLiteral("00002")).isValid());
    exec(QStringLiteral("DELETE FROM HIHOKEN"));
    EXPECT_EQ(FTDBCom->GetLastHiSirial(), 0);
    EXPECT_EQ(FTDBCom->GetLastHiHihoken(), 0);
}

TEST_F(InsuredTest, Writers) {
    THihoData added;
    added.HI_SIRIAL = 40;
    added.HI_HIHOKEN = QStringLiteral("00007");
    added.HI_RIREKI = QStringLiteral("0");
    added.HI_KANA1 = QStringLiteral("ﾅｶﾞｲ");
    added.HI_SIKAKU = day(2024, 4, 1);
    added.HI_TEL = QStringLiteral("011");
    // hokenNo is a member without a HIHOKEN column. Were it put into the INSERT, the server would
    // refuse the statement and the add step would fail.
    added.hokenNo = QStringLiteral("not a column");
    THihoData changed = added;
    changed.HI_KIGOU = QStringLiteral("O'K");
    changed.HI_SIKAKU = QDateTime();
    // The serial number is not among the updated columns: the 40 of the add step is still there in
    // the check below.
    changed.HI_SIRIAL = 41;
    THihoData missing = added;
    missing.HI_HIHOKEN = QStringLiteral("00009");
    const QString code = QStringLiteral("00001");

    // The order of the steps matters: 00007 has to be added before it can be updated, and a
    // repeated step must find its values already stored. A failing step returns false with a
    // message naming the code and history number; a succeeding one leaves the message empty.
    expectWriters({
        {"add", [&](QString& e) { return FTDBCom->AddHihoken(added, e); }, true, ""},
        {"update missing", [&](QString& e) { return FTDBCom->UpdHihoken(missing, e); }, false,
         "被保険者が存在しないため、更新できません。\r\n\r\n(被保険者コード：00009 履歴番号：0)"},
        // Saving a record that already holds these values is no failure.
        {"update unchanged", [&](QString& e) { return FTDBCom->UpdHihoken(added, e); }, true, ""},
        {"update", [&](QString& e) { return FTDBCom->UpdHihoken(changed, e); }, true, ""},
        {"clear validity, missing",
         [&](QString& e) {
             // With -1 as the record number, the row is found by code and history number.
             return FTDBCom->ClearHihoYukou(QStringLiteral("00009"), QStringLiteral("0"), e, -1);
         },
         false,
         "被保険者が存在しないため、有効期限をクリアできません。\r\n\r\n(被保険者コード：00009 "
         "履歴番号：0)"},
        {"clear validity",
         [&](QString& e) { return FTDBCom->ClearHihoYukou(code, QStringLiteral("1"), e, -1); },
         true, ""},
        {"clear validity again",
         [&](QString& e) { return FTDBCom->ClearHihoYukou(code, QStringLiteral("1"), e, -1); },
         true, ""},
        {"clear validity by a missing record number",
         [&](QString& e) { return FTDBCom->ClearHihoYukou(code, QStringLiteral("0"), e, 999); },
         false,
         "被保険者情報の有効期限がクリアできませんでした。(反映レコード無し)\r\n\r\n("
         "被保険者コード："
         "00001 履歴番号：0)"},
        {"clear validity by record number",
         [&](QString& e) {
             // Record number 1 decides alone here: x and y match no row, yet the step succeeds and
             // clears history 0 of 00001.
             return FTDBCom->ClearHihoYukou(QStringLiteral("x"), QStringLiteral("y"), e, 1);
         },
         true, ""},
        {"set validity, missing",
         [&](QString& e) {
             return FTDBCom->UpdHihoYukou(QStringLiteral("00009"), QStringLiteral("0"),
                                          day(2022, 1, 1), e);
         },
         false,
         "被保険者が存在しないため、有効期限を更新できません。\r\n\r\n(被保険者コード：00009 "
         "履歴番号：0)"},
        {"set validity",
         [&](QString& e) {
             return FTDBCom->UpdHihoYukou(code, QStringLiteral("1"), day(2022, 1, 1), e);
         },
         true, ""},
        {"set validity unchanged",
         [&](QString& e) {
             return FTDBCom->UpdHihoYukou(code, QStringLiteral("1"), day(2022, 1, 1), e);
         },
         true, ""},
        {"no validity",
         [&](QString& e) {
             return FTDBCom->UpdHihoYukou(code, QStringLiteral("2"), day(2023, 3, 31), e);
         },
         true, ""},
        {"no validity again",
         [&](QString& e) {
             // The invalid date stores NULL and so removes the 2023-03-31 set one step before.
             return FTDBCom->UpdHihoYukou(code, QStringLiteral("2"), QDateTime(), e);
         },
         true, ""},
        {"telephone, missing",
         [&](QString& e) {
             return FTDBCom->UpdHihoTel(QStringLiteral("00009"), QStringLiteral("0"),
                                        QStringLiteral("1"), e);
         },
         false,
         "被保険者が存在しないため、被保険者電話番号を更新できません。\r\n\r\n(被保険者コード："
         "00009 履歴番号：0)"},
        {"telephone",
         [&](QString& e) {
             return FTDBCom->UpdHihoTel(code, QStringLiteral("2"), QStringLiteral("099"), e);
         },
         true, ""},
        {"telephone unchanged",
         [&](QString& e) {
             return FTDBCom->UpdHihoTel(code, QStringLiteral("2"), QStringLiteral("099"), e);
         },
         true, ""},
    });
    // CONCAT_WS skips NULL arguments, which would shift the parts; ifnull keeps their place with a
    // '-'. HI_SIKAKU without a date and HI_NAME1 without a text both read as NULL.
    EXPECT_EQ(column(u8("SELECT CONCAT_WS('|', HI_SIRIAL, HI_KIGOU, HI_KANA1, ifnull(HI_SIKAKU, "
                        "'-'), ifnull(HI_NAME1, '-'), HI_TEL) FROM HIHOKEN WHERE HI_HIHOKEN = "
                        "'00007'")),
              QStringList{u8("40|O'K|ﾅｶﾞｲ|-|-|011")});
    EXPECT_EQ(column(QStringLiteral("SELECT CONCAT_WS('|', HI_RIREKI, ifnull(HI_YUKOU, '-'), "
                                    "ifnull(HI_TEL, '-')) FROM HIHOKEN WHERE HI_HIHOKEN = '00001' "
                                    "ORDER BY HI_REC_NO")),
              (QStringList{QStringLiteral("0|-|-"), QStringLiteral("1|2022-01-01|-"),
                           QStringLiteral("2|-|099")}));

    // The argument is a record number, not a history number: row 1, which is history 0, goes, and
    // rows 2 and 3 stay.
    FTDBCom->DelHihoRireki(1);
    EXPECT_EQ(column(QStringLiteral("SELECT HI_REC_NO FROM HIHOKEN WHERE HI_HIHOKEN = '00001'")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // The insured person and every patient row that refers to it.
    FTDBCom->DelHihoJyu(QStringLiteral("00099"));
    FTDBCom->DelHihoJyu(QStringLiteral("00001"));
    EXPECT_EQ(
        column(QStringLiteral("SELECT DISTINCT HI_HIHOKEN FROM HIHOKEN ORDER BY 1")),
        (QStringList{QStringLiteral("00002"), QStringLiteral("00003"), QStringLiteral("00007")}));
    // 00099 has no HIHOKEN row, but its patients, charts 00003 and 00004, went with the first
    // call. Chart 00001 went with the second, which leaves chart 00002.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT JU_KARUTE FROM JYUSIN ORDER BY 1")),
              QStringList{QStringLiteral("00002")});
}
