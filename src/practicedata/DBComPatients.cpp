// Patients: look-ups and writers of JYUSIN.
#include "dates/ComDateUtil.h"
#include "db/DBFuncCommon.h"
#include "practicedata/DBCom.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;
using namespace Qt::Literals::StringLiterals;

namespace {

using J = TJyuData;

// From JU_SIRIAL to JU_MEMO, but JU_HIHOKEN ahead of JU_IDOYMD: updates leave out the first four
// (serial, chart, history number and insured person, which changes through UpdJyusinHihoken only).
const ColumnTable<J> JYU_COLUMNS{
    u"JYUSIN"_s,
    {{"JU_SIRIAL", &J::JU_SIRIAL},   {"JU_KARUTE", &J::JU_KARUTE}, {"JU_KARRIRE", &J::JU_KARRIRE},
     {"JU_HIHOKEN", &J::JU_HIHOKEN}, {"JU_IDOYMD", &J::JU_IDOYMD}, {"JU_KANA1", &J::JU_KANA1},
     {"JU_KANA2", &J::JU_KANA2},     {"JU_NAME1", &J::JU_NAME1},   {"JU_NAME2", &J::JU_NAME2},
     {"JU_BIRTH", &J::JU_BIRTH},     {"JU_SEX", &J::JU_SEX},       {"JU_ZOKU", &J::JU_ZOKU},
     {"JU_ZIP", &J::JU_ZIP},         {"JU_ADDR1", &J::JU_ADDR1},   {"JU_ADDR2", &J::JU_ADDR2},
     {"JU_SHKBN", &J::JU_SHKBN},     {"JU_SYKBN", &J::JU_SYKBN},   {"JU_SYUB1", &J::JU_SYUB1},
     {"JU_HOCD1", &J::JU_HOCD1},     {"JU_HKCD1", &J::JU_HKCD1},   {"JU_FUTNO1", &J::JU_FUTNO1},
     {"JU_SYUB2", &J::JU_SYUB2},     {"JU_HOCD2", &J::JU_HOCD2},   {"JU_HKCD2", &J::JU_HKCD2},
     {"JU_FUTNO2", &J::JU_FUTNO2},   {"JU_JYUNO1", &J::JU_JYUNO1}, {"JU_JYUNO2", &J::JU_JYUNO2},
     {"JU_FUTANW", &J::JU_FUTANW},   {"JU_MAX1", &J::JU_MAX1},     {"JU_MAX2", &J::JU_MAX2},
     {"JU_HKKBN", &J::JU_HKKBN},     {"JU_MEMO", &J::JU_MEMO}}};
// Counts on the order above: a column placed among the first four would push JU_HIHOKEN into the
// updates unless the count changes too. JU_IDOYMD is included, so UpdJyusin writes the date it is
// given.
const ColumnTable<J> JYU_UPDATED = JYU_COLUMNS.from(4);

Sql jyu() {
    return Sql(FROM_JYUSIN);
}

} // namespace

void TFTDBCom::SelJyuAll(TDBQuery& qry) {
    jyu().orderBy(JU_ORDER).prepare(qry);
}

// Returns the history of one chart in order of history number. The numbers are single texts in
// which digits come before letters, so "A" follows "9". Rows with an empty or NULL number are left
// out.
void TFTDBCom::SelJyuKarte(TDBQuery& qry, const QString& juKarute) {
    jyu()
        .eq(u"JU_KARUTE"_s, juKarute)
        .raw(u"(JU_KARRIRE BETWEEN '0' AND 'Z')"_s)
        .orderBy(u"JU_KARRIRE,JU_REC_NO"_s)
        .prepare(qry);
}

// The row without JU_IDOYMD is the current one; the other queries here for current patients rest
// on the same rule.
void TFTDBCom::SelJyuKarteNew(TDBQuery& qry, const QString& juKarute) {
    jyu()
        .eq(u"JU_KARUTE"_s, juKarute)
        .raw(u"(JU_IDOYMD IS NULL)"_s)
        .orderBy(u"JU_REC_NO"_s)
        .prepare(qry);
}

// Of the rows that JU_VALID_AT lets through, takes the one that ends first. An open row counts as
// ending in 2999 and so comes last: between one ending on 2024-03-31 and an open one, the first is
// returned.
void TFTDBCom::SelJyuKarteYmd(TDBQuery& qry, const QString& juKarute, const QDateTime& targetDate) {
    jyu()
        .eq(u"JU_KARUTE"_s, juKarute)
        .raw(JU_VALID_AT, {{u"P_DATE"_s, dateParam(targetDate)}})
        .orderBy(u"ifnull(JU_IDOYMD,\"2999-01-01\"),JU_REC_NO"_s)
        .tail(u"  LIMIT 1 "_s)
        .prepare(qry);
}

// Also the look-up behind GetJuMemo, UpdJyusin and the writers of single columns below, so a
// change to its conditions or order reaches them.
void TFTDBCom::SelJyuKarteRireki(TDBQuery& qry, const QString& juKarute, const QString& juKarrire) {
    jyu()
        .eq(u"JU_KARUTE"_s, juKarute)
        .eq(u"JU_KARRIRE"_s, juKarrire)
        .orderBy(u"JU_REC_NO"_s)
        .prepare(qry);
}

// The inner query uses :JU_KARUTE a second time, filled by the condition above it, so the two
// names must stay equal. MAX compares as text, so "A" outranks "9".
void TFTDBCom::SelJyuMaxRireki(TDBQuery& qry, const QString& juKarute) {
    jyu()
        .eq(u"JU_KARUTE"_s, juKarute)
        .raw(u"(JU_KARRIRE = (SELECT MAX(JU_KARRIRE) FROM JYUSIN WHERE JU_KARUTE = :JU_KARUTE))"_s)
        .orderBy(u"JU_REC_NO"_s)
        .tail(u"LIMIT 1 "_s)
        .prepare(qry);
}

// Only 0 and 1 name a sort; other values pass no sort columns, so callers must not count on an
// order then.
void TFTDBCom::SelJyuHihoBan(TDBQuery& qry, const QString& juHihoken, int iSort) {
    jyu()
        .eq(u"JU_HIHOKEN"_s, juHihoken)
        .raw(u"(JU_IDOYMD IS NULL)"_s)
        .orderBy(iSort == 0   ? u"JU_REC_NO"_s
                 : iSort == 1 ? u"JU_KARUTE,JU_REC_NO"_s
                              : QString())
        .prepare(qry);
}

// The numbers mean something else than in SelJyuHihoBan: 0 sorts by chart and 1 by kana.
void TFTDBCom::SelJyuListNew(TDBQuery& qry, int isort) {
    jyu()
        .raw(u"(JU_IDOYMD IS NULL)"_s)
        .orderBy(isort == 0   ? u"JU_KARUTE,JU_REC_NO"_s
                 : isort == 1 ? u"CONCAT(JU_KANA1,JU_KANA2),JU_KARUTE,JU_REC_NO"_s
                              : QString())
        .prepare(qry);
}

// Turns the era month into its bounding dates and matches JU_IDOYMD between them. Current rows
// have no such date and are not returned.
void TFTDBCom::SelJyuListIdoSjym(TDBQuery& qry, const QString& sjym) {
    const auto [start, end] = monthRange(sjym);
    jyu()
        .between(u"JU_IDOYMD"_s, u"P_DATE_S"_s, start, u"P_DATE_E"_s, end)
        .orderBy(JU_ORDER)
        .prepare(qry);
}

// Has no condition on JU_IDOYMD, so closed history rows are listed along with current ones.
void TFTDBCom::SelJyuListSaigai(TDBQuery& qry) {
    jyu().raw(u"(JU_SYKBN = '9')"_s).orderBy(JU_ORDER).prepare(qry);
}

// Lists current patients for whom either they or their insured person have a kana name in the
// extra tables. EXISTS keeps each patient row single however many extra rows match, and ifnull
// makes a NULL name count as empty. A patient without an insured person can still qualify through
// JYUSIN3.
void TFTDBCom::SelJyuListJuHiLongName(TDBQuery& qry) {
    Sql(u"SELECT * FROM JYUSIN AS JU   LEFT JOIN HIHOKEN AS HI     ON  "_s +
        CreateJoinHiNew(u"JU.JU_HIHOKEN"_s, u"HI"_s))
        .raw(CURRENT_JU)
        .raw(u"( EXISTS (SELECT * FROM JYUSIN3 AS J3 WHERE (J3.J3_KARUTE = JU.JU_KARUTE) AND "
             "(ifnull(J3.J3_KANA1,'') <> '')) "
             "OR EXISTS (SELECT * FROM HIHOKEN3 AS H3 WHERE (H3.H3_HIHOKEN = HI.HI_HIHOKEN) AND "
             "(ifnull(H3.H3_KANA1,'') <> '')) )"_s)
        .orderBy(u"JU.JU_KARUTE,JU.JU_REC_NO"_s)
        .prepare(qry);
}

int TFTDBCom::GetLastJuSirial() {
    return GetLastSirial(ComQry, u"JYUSIN"_s, u"JU_SIRIAL"_s);
}

// Chart "99999" is kept out of the maximum. Comparison is by text, which equals number order while
// charts are padded to five digits: "00998", "01002" and "99999" give 1002. With no chart below
// the limit the result is 0.
int TFTDBCom::GetLastJuKarute() {
    Sql(u"SELECT MAX(JU_KARUTE) AS MAX_JU_KARUTE FROM JYUSIN "_s)
        .raw(u"(JU_KARUTE < '99999')"_s)
        .prepare(ComQry);
    int last = 0;
    lookUp([&](TDBQuery& q) { last = q.fields(0).asString().toInt(); });
    return last;
}

// A chart has a row for each history entry, so DISTINCT is needed to list it once.
void TFTDBCom::SelJyuKaruteNoList(TDBQuery& qry) {
    Sql(u"SELECT DISTINCT JU_KARUTE FROM JYUSIN "_s).orderBy(u"JU_KARUTE"_s).prepare(qry);
}

// Both bounds are included. Unless isGetRireki is set, closed history rows are left out.
void TFTDBCom::SelJyuKaruteRange(TDBQuery& qry, const QString& karteStart, const QString& karteEnd,
                                 bool isGetRireki) {
    Sql sql = jyu();
    sql.between(u"JU_KARUTE"_s, u"KARTE_START"_s, karteStart, u"KARTE_END"_s, karteEnd);
    if (!isGetRireki)
        sql.raw(u"(JU_IDOYMD IS NULL)"_s);
    sql.orderBy(JU_ORDER).prepare(qry);
}

// The range tests the family name only, while the sort uses both names.
void TFTDBCom::SelJyuKana1Range(TDBQuery& qry, const QString& kana1Start, const QString& kana1End,
                                bool isGetRireki) {
    Sql sql = jyu();
    sql.kanaRange(u"JU_KANA1"_s, kana1Start, kana1End);
    if (!isGetRireki)
        sql.raw(u"(JU_IDOYMD IS NULL)"_s);
    sql.orderBy(u"CONCAT(JU_KANA1,JU_KANA2),JU_REC_NO"_s).prepare(qry);
}

// A NULL JU_SHKBN stays out as well, since a comparison with NULL is not true.
void TFTDBCom::SelJyuListNewShkKbnHiho(TDBQuery& qry) {
    Sql(u"SELECT * FROM JYUSIN AS JU   LEFT JOIN HIHOKEN AS HI     ON  "_s +
        CreateJoinHiNew(u"JU.JU_HIHOKEN"_s, u"HI"_s))
        .raw(CURRENT_JU)
        .raw(u"(JU.JU_SHKBN <> '0')"_s)
        .orderBy(u"JU.JU_KARUTE,JU.JU_REC_NO"_s)
        .prepare(qry);
}

// lookUp runs what ComQry holds at that moment, so the statement has to be prepared first. The
// memo is empty when there is no such row.
QString TFTDBCom::GetJuMemo(const QString& karute, const QString& rireki) {
    SelJyuKarteRireki(ComQry, karute, rireki);
    QString memo;
    lookUp([&](TDBQuery& q) { memo = q.fieldByName(u"JU_MEMO"_s).asString(); });
    return memo;
}

// Lists current patients who pass three tests: they carry the insurance codes 51 and 27 or were
// born on or before the given day; they have a visit record for the month with treatment; and
// their insured person is still valid and not of kind 45. EXISTS keeps several visits from
// repeating a patient.
void TFTDBCom::SelKokiKoreiJyuListSjym(TDBQuery& qry, const QString& JHMode, const QString& sjy,
                                       const QString& sjm, const QDateTime& w_KokiKoreiday) {
    // Every mode other than "J" reads H_TUUIN.
    const QString visits = JHMode == u"J" ? u"TUUIN"_s : u"H_TUUIN"_s;
    // The visit key is cut into chart, year and month: "123450604" matches chart 12345 with sjy
    // "06" and sjm "04", so both need their leading zero. ifnull lets an insured person with no
    // kind pass the test against 45.
    Sql(u"SELECT * FROM JYUSIN AS JU "_s)
        .raw(CURRENT_JU)
        .raw(u"( ((JU.JU_SYUB1 = '51') AND (JU.JU_HOCD1 = '27')) OR "
             "(JU.JU_BIRTH <= :KOKI_KOREI_DAY) )"_s,
             {{u"KOKI_KOREI_DAY"_s, dateParam(w_KokiKoreiday)}})
        .raw(u"EXISTS (SELECT * FROM %1 AS TU WHERE (SUBSTRING(TU.TU_KNOYM,1,5) = JU.JU_KARUTE) "
             "AND (SUBSTRING(TU.TU_KNOYM,6,2) = :SJY) AND (SUBSTRING(TU.TU_KNOYM,8,2) = :SJM) "
             "AND (TU.TU_TDT <> :TU_TDT))"_s.arg(visits),
             {{u"SJY"_s, sjy}, {u"SJM"_s, sjm}, {u"TU_TDT"_s, NO_TREATMENT_DAYS}})
        .raw(u"EXISTS (SELECT * FROM HIHOKEN AS HI WHERE (HI.HI_HIHOKEN = JU.JU_HIHOKEN) AND "
             "(HI.HI_YUKOU IS NULL) AND (ifnull(HI.HI_SYUB,'') <> '45'))"_s)
        .orderBy(u"JU.JU_KARUTE,JU.JU_REC_NO"_s)
        .prepare(qry);
}

// Inserts every column of the table above, including the four that updates skip. errMsg receives
// the text with chart and history number when no row was written.
bool TFTDBCom::AddJyusin(const TJyuData& jyuData, QString& errMsg) {
    PrepareQuery(ComQry, JYU_COLUMNS.insertText());
    bindColumns(ComQry, JYU_COLUMNS.values(jyuData));
    return writeRows(errMsg, rowText("受診者情報が追加できませんでした。(反映レコード無し)\r\n\r\n("
                                     "カルテ番号：%1 履歴番号：%2)",
                                     jyuData.JU_KARUTE, jyuData.JU_KARRIRE));
}

// Works in two steps: finds the record number by chart and history number, then updates that one
// row by it. A missing patient and a write that reaches no row therefore give different messages.
bool TFTDBCom::UpdJyusin(const TJyuData& jyuData, QString& errMsg) {
    const QString& karute = jyuData.JU_KARUTE;
    const QString& rireki = jyuData.JU_KARRIRE;
    const int recNo = findRecNo(
        u"JU_REC_NO"_s, errMsg,
        rowText("受診者が存在しないため、更新できません。\r\n\r\n(カルテ番号：%1 履歴番号：%2)",
                karute, rireki),
        [&] { SelJyuKarteRireki(ComQry, karute, rireki); });
    // A negative number means that no row was found; nothing has been written at this point.
    if (recNo < 0)
        return false;
    // Must follow the look-up, because both use ComQry and the look-up would replace a statement
    // prepared earlier.
    PrepareQuery(ComQry, JYU_UPDATED.updateText(u"JU_REC_NO"_s));
    bindColumns(ComQry, JYU_UPDATED.values(jyuData));
    ComQry.paramByName(u"JU_REC_NO"_s).setValue(recNo);
    return writeRows(errMsg, rowText("受診者情報が更新できませんでした。(反映レコード無し)\r\n\r\n("
                                     "カルテ番号：%1 履歴番号：%2)",
                                     karute, rireki));
}

// Without a date the row counts as current again. A caller that knows the record number can pass
// it; the other writers pass -1 and rely on the look-up. The empty function stands where those
// writers pass one that fills the parameter.
bool TFTDBCom::ClearJyusinIdoYmd(const QString& juKarute, const QString& juKarrire, QString& errMsg,
                                 int juRecNo) {
    return setRowColumn(
        u"JYUSIN"_s, u"JU_REC_NO"_s, u"JU_IDOYMD"_s, juRecNo,
        [&] { SelJyuKarteRireki(ComQry, juKarute, juKarrire); }, {},
        rowText("受診者が存在しないため、異動年月日をクリアできません。\r\n\r\n(カルテ番号：%1 "
                "履歴番号：%2)",
                juKarute, juKarrire),
        rowText("受診者の異動年月日がクリアできませんでした。(反映レコード無し)\r\n\r\n("
                "カルテ番号：%1 履歴番号：%2)",
                juKarute, juKarrire),
        errMsg);
}

// Giving the row a date takes it out of the queries for current patients; a null date has the
// opposite effect.
bool TFTDBCom::UpdJyusinIdoYmd(const QString& juKarute, const QString& juKarrire,
                               const QDateTime& juIdoymd, QString& errMsg) {
    return setRowColumn(
        u"JYUSIN"_s, u"JU_REC_NO"_s, u"JU_IDOYMD"_s, -1,
        [&] { SelJyuKarteRireki(ComQry, juKarute, juKarrire); },
        [&](TDBParam& p) { SetParamDateOrNull(p, juIdoymd); },
        rowText("受診者が存在しないため、異動年月日を更新できません。\r\n\r\n(カルテ番号：%1 "
                "履歴番号：%2)",
                juKarute, juKarrire),
        rowText("受診者の異動年月日が更新できませんでした。(反映レコード無し)\r\n\r\n(カルテ番号：%"
                "1 履歴番号：%2)",
                juKarute, juKarrire),
        errMsg);
}

// Takes the date from the dated row with the highest history number, which need not be the latest
// date. When no row has one, the result is an invalid QDateTime.
QDateTime TFTDBCom::GetLastJyuIdoYmd(const QString& juKarute) {
    Sql(u"SELECT JU_IDOYMD FROM JYUSIN "_s)
        .eq(u"JU_KARUTE"_s, juKarute)
        .raw(u"(JU_IDOYMD IS NOT NULL)"_s)
        .orderBy(u"JU_KARRIRE DESC,JU_REC_NO"_s)
        .tail(u"LIMIT 1 "_s)
        .prepare(ComQry);
    QDateTime last;
    lookUp([&](TDBQuery& q) { last = q.fields(0).asDateTime(); });
    return last;
}

// Removes one row by record number and reports nothing back; the history numbers of the remaining
// rows are not changed.
void TFTDBCom::DelJyuRireki(int juRecNo) {
    Sql(u"DELETE FROM JYUSIN "_s).eq(u"JU_REC_NO"_s, juRecNo).execute(ComQry);
}

// Counts charts, not rows: one chart with three history rows gives 1 and false, two charts sharing
// the insured person give 2 and true. Closed rows count too.
bool TFTDBCom::IsNeedSetaiBunri(const QString& juHihoken) {
    Sql(u"SELECT COUNT(DISTINCT JU_KARUTE) AS CNT FROM JYUSIN "_s)
        .eq(u"JU_HIHOKEN"_s, juHihoken)
        .prepare(ComQry);
    return countAbove(1);
}

// There is no condition on the history number, so the insured person changes on every row of the
// chart, closed ones included.
bool TFTDBCom::UpdJyusinHihoken(const QString& juKarute, const QString& hihoken, QString& errMsg) {
    Sql(u"UPDATE JYUSIN SET JU_HIHOKEN = :JU_HIHOKEN "_s)
        .eq(u"JU_KARUTE"_s, juKarute)
        .prepare(ComQry);
    // This parameter belongs to the SET text and not to a condition, so it is filled by hand,
    // after prepare has given the query its text.
    SetParamStrOrNull(ComQry.paramByName(u"JU_HIHOKEN"_s), hihoken);
    return writeRows(
        errMsg, rowText("受診者の被保険者コードが更新できませんでした。(反映レコード無し)\r\n\r\n("
                        "カルテ番号：%1 被保険者コード：%2)",
                        juKarute, hihoken));
}

// Changes the memo of one history row only, leaving the chart's other rows as they are.
bool TFTDBCom::UpdJyusinMemo(const QString& juKarute, const QString& juKarrire,
                             const QString& juMemo, QString& errMsg) {
    return setRowColumn(
        u"JYUSIN"_s, u"JU_REC_NO"_s, u"JU_MEMO"_s, -1,
        [&] { SelJyuKarteRireki(ComQry, juKarute, juKarrire); },
        [&](TDBParam& p) { SetParamStrOrNull(p, juMemo); },
        rowText("受診者が存在しないため、受診者メモを更新できません。\r\n\r\n(カルテ番号：%1 "
                "履歴番号：%2)",
                juKarute, juKarrire),
        rowText("受診者メモが更新できませんでした。(反映レコード無し)\r\n\r\n(カルテ番号：%1 "
                "履歴番号：%2)",
                juKarute, juKarrire),
        errMsg);
}

// True for a chart that has only closed rows, where IsExistsKaruteNew is false. Use this one to
// see whether a chart number is taken.
bool TFTDBCom::IsExistsKarute(const QString& karte) {
    Sql(u"SELECT COUNT(*) AS CNT FROM JYUSIN "_s).eq(u"JU_KARUTE"_s, karte).prepare(ComQry);
    return countAbove(0);
}

// Asks for a current row, so a chart whose rows all carry a JU_IDOYMD does not count.
bool TFTDBCom::IsExistsKaruteNew(const QString& karte) {
    Sql(u"SELECT COUNT(*) AS CNT FROM JYUSIN "_s)
        .eq(u"JU_KARUTE"_s, karte)
        .raw(u"(JU_IDOYMD IS NULL)"_s)
        .prepare(ComQry);
    return countAbove(0);
}
