// Insured persons: look-ups and writers of HIHOKEN.
#include "dates/ComDateUtil.h"
#include "db/DBFuncCommon.h"
#include "practicedata/DBCom.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;
using namespace Qt::Literals::StringLiterals;

namespace {

using H = THihoData;

// From HI_SIRIAL to HI_TEL; updates leave out the first three (serial, code and history number).
const ColumnTable<H> HIHO_COLUMNS{
    u"HIHOKEN"_s,
    {{"HI_SIRIAL", &H::HI_SIRIAL},   {"HI_HIHOKEN", &H::HI_HIHOKEN}, {"HI_RIREKI", &H::HI_RIREKI},
     {"HI_KIGOU", &H::HI_KIGOU},     {"HI_BANGOU", &H::HI_BANGOU},   {"HI_KANA1", &H::HI_KANA1},
     {"HI_KANA2", &H::HI_KANA2},     {"HI_NAME1", &H::HI_NAME1},     {"HI_NAME2", &H::HI_NAME2},
     {"HI_SEX", &H::HI_SEX},         {"HI_BIRTH", &H::HI_BIRTH},     {"HI_ZIP", &H::HI_ZIP},
     {"HI_ADDR1", &H::HI_ADDR1},     {"HI_ADDR2", &H::HI_ADDR2},     {"HI_SYUB", &H::HI_SYUB},
     {"HI_HOCD", &H::HI_HOCD},       {"HI_HKCD", &H::HI_HKCD},       {"HI_EDA", &H::HI_EDA},
     {"HI_SIKAKU", &H::HI_SIKAKU},   {"HI_YUKOU", &H::HI_YUKOU},     {"HI_JNAME", &H::HI_JNAME},
     {"HI_JZIP", &H::HI_JZIP},       {"HI_JADDR1", &H::HI_JADDR1},   {"HI_JADDR2", &H::HI_JADDR2},
     {"HI_HO_CODE", &H::HI_HO_CODE}, {"HI_HFWARI", &H::HI_HFWARI},   {"HI_KFWARI", &H::HI_KFWARI},
     {"HI_TEL", &H::HI_TEL}}};
// Counts by position: from(3) starts at HI_KIGOU. A column inserted among the first three would
// shift this border and let a key column into the updates. The definition must also stay below
// HIHO_COLUMNS, since objects in one source file are initialised from top to bottom.
const ColumnTable<H> HIHO_UPDATED = HIHO_COLUMNS.from(3);

// The record number comes last to give rows with the same code and history number a fixed order.
const QString HI_ORDER = u"HI_HIHOKEN,HI_RIREKI,HI_REC_NO"_s;
// A row without HI_YUKOU counts as valid until 2999-01-01, so it passes for any ordinary date.
// Whoever uses this text has to supply P_DATE.
const QString HI_VALID_AT = u"( ifnull(HI_YUKOU,\"2999-01-01\") >= :P_DATE )"_s;

// Carries no sort order; each look-up below adds its own.
Sql hiho() {
    return Sql(u"SELECT * FROM HIHOKEN "_s);
}

} // namespace

void TFTDBCom::SelHihoAll(TDBQuery& qry) {
    hiho().orderBy(HI_ORDER).prepare(qry);
}

// Searches only rows whose HI_YUKOU is still open, so closed history entries with the same symbol
// and number are not found.
void TFTDBCom::SelHihoKigoBan(TDBQuery& qry, const QString& hiKigou, const QString& hiBangou) {
    hiho()
        .raw(u"(HI_YUKOU IS NULL)"_s)
        .eqOrNull(u"HI_KIGOU"_s, hiKigou)
        .eqOrNull(u"HI_BANGOU"_s, hiBangou)
        .orderBy(u"HI_REC_NO"_s)
        .prepare(qry);
}

// The subquery reuses the :HI_HIHOKEN parameter of the eq() condition, which is why raw() passes
// no value of its own. If several rows share the highest history number, the one with the lowest
// HI_REC_NO is taken.
void TFTDBCom::SelHihoMaxRireki(TDBQuery& qry, const QString& hiHihoken) {
    hiho()
        .eq(u"HI_HIHOKEN"_s, hiHihoken)
        .raw(u"(HI_RIREKI = (SELECT MAX(HI_RIREKI) FROM HIHOKEN WHERE HI_HIHOKEN = :HI_HIHOKEN))"_s)
        .orderBy(u"HI_REC_NO"_s)
        .tail(u"LIMIT 1 "_s)
        .prepare(qry);
}

void TFTDBCom::SelHihoHihoban(TDBQuery& qry, const QString& hiHihoken) {
    hiho().eq(u"HI_HIHOKEN"_s, hiHihoken).orderBy(u"HI_RIREKI,HI_REC_NO"_s).prepare(qry);
}

// The LEFT JOIN keeps history rows that have no matching insurer; their HO columns are then NULL.
void TFTDBCom::SelHihoHihobanHokensya(TDBQuery& qry, const QString& hiHihoken) {
    Sql(u"SELECT * FROM HIHOKEN AS HI   LEFT JOIN HOKENSYA AS HO     ON  "_s +
        CreateJoinHoken(u"HI.HI_HO_CODE"_s, u"HO"_s))
        .eq(u"HI.HI_HIHOKEN"_s, hiHihoken)
        .orderBy(u"HI.HI_RIREKI,HI.HI_REC_NO"_s)
        .prepare(qry);
}

// Also serves the update methods below, which use it on ComQry to find the row for a code and
// history number.
void TFTDBCom::SelHihoRireki(TDBQuery& qry, const QString& hiHihoken, const QString& hiRireki) {
    hiho()
        .eq(u"HI_HIHOKEN"_s, hiHihoken)
        .eq(u"HI_RIREKI"_s, hiRireki)
        .orderBy(u"HI_REC_NO"_s)
        .prepare(qry);
}

// There is no LIMIT here, so a person with several open rows yields them all, lowest HI_REC_NO
// first.
void TFTDBCom::SelHihoNew(TDBQuery& qry, const QString& hiHihoken) {
    hiho()
        .eq(u"HI_HIHOKEN"_s, hiHihoken)
        .raw(u"(HI_YUKOU IS NULL)"_s)
        .orderBy(u"HI_REC_NO"_s)
        .prepare(qry);
}

// Takes the row that ends soonest among those still valid on the date. With rows ending
// 2023-03-31, 2024-03-31 and one open row, 2023-06-01 gives the second and 2024-05-01 the open
// one.
void TFTDBCom::SelHihoYmd(TDBQuery& qry, const QString& hiHihoken, const QDateTime& targetDate) {
    hiho()
        .eq(u"HI_HIHOKEN"_s, hiHihoken)
        .raw(HI_VALID_AT, {{u"P_DATE"_s, dateParam(targetDate)}})
        .orderBy(u"ifnull(HI_YUKOU,\"2999-01-01\"),HI_REC_NO"_s)
        .tail(u"  LIMIT 1 "_s)
        .prepare(qry);
}

void TFTDBCom::SelHihoListNew(TDBQuery& qry) {
    hiho().raw(u"(HI_YUKOU IS NULL)"_s).orderBy(HI_ORDER).prepare(qry);
}

// Finds rows by the month in which their HI_YUKOU falls. Open rows never match, because NULL lies
// in no range.
void TFTDBCom::SelHihoListIdoSjym(TDBQuery& qry, const QString& sjym) {
    const auto [start, end] = monthRange(sjym);
    hiho()
        .between(u"HI_YUKOU"_s, u"P_DATE_S"_s, start, u"P_DATE_E"_s, end)
        .orderBy(HI_ORDER)
        .prepare(qry);
}

int TFTDBCom::GetLastHiSirial() {
    return GetLastSirial(ComQry, QStringLiteral("HIHOKEN"), QStringLiteral("HI_SIRIAL"));
}

// Codes from '99999' upwards are kept out of the maximum. The result is the last code in use, not
// the next free one.
int TFTDBCom::GetLastHiHihoken() {
    Sql(u"SELECT MAX(HI_HIHOKEN) AS MAX_HI_HIHOKEN FROM HIHOKEN "_s)
        .raw(u"(HI_HIHOKEN < '99999')"_s)
        .prepare(ComQry);
    // Remains 0 if the look-up delivers nothing; toInt() also gives 0 for text that is not a
    // number.
    int last = 0;
    lookUp([&](TDBQuery& q) { last = q.fields(0).asString().toInt(); });
    return last;
}

// Writes HI_SIRIAL, code and history number just as they stand in hihoData, so the caller has to
// fill them beforehand. Text and values must come from the same column table to match.
bool TFTDBCom::AddHihoken(const THihoData& hihoData, QString& errMsg) {
    PrepareQuery(ComQry, HIHO_COLUMNS.insertText());
    bindColumns(ComQry, HIHO_COLUMNS.values(hihoData));
    return writeRows(errMsg,
                     rowText("被保険者情報が追加できませんでした。(反映レコード無し)\r\n\r\n("
                             "被保険者コード：%1 履歴番号：%2)",
                             hihoData.HI_HIHOKEN, hihoData.HI_RIREKI));
}

// Works in two steps: code and history number lead to HI_REC_NO, and the update then addresses
// that single record. The two search keys themselves are not rewritten.
bool TFTDBCom::UpdHihoken(const THihoData& hihoData, QString& errMsg) {
    const QString& code = hihoData.HI_HIHOKEN;
    const QString& rireki = hihoData.HI_RIREKI;
    const int recNo = findRecNo(
        QStringLiteral("HI_REC_NO"), errMsg,
        rowText(
            "被保険者が存在しないため、更新できません。\r\n\r\n(被保険者コード：%1 履歴番号：%2)",
            code, rireki),
        [&] { SelHihoRireki(ComQry, code, rireki); });
    // A negative number means that no record was found; the message for it was handed to
    // findRecNo.
    if (recNo < 0)
        return false;
    // Replaces the SELECT that the search left in ComQry; the record number has already been
    // copied to recNo.
    PrepareQuery(ComQry, HIHO_UPDATED.updateText(u"HI_REC_NO"_s));
    bindColumns(ComQry, HIHO_UPDATED.values(hihoData));
    // HI_REC_NO is not part of the column table, so bindColumns does not cover it.
    ComQry.paramByName(QStringLiteral("HI_REC_NO")).setValue(recNo);
    return writeRows(errMsg,
                     rowText("被保険者情報が更新できませんでした。(反映レコード無し)\r\n\r\n("
                             "被保険者コード：%1 履歴番号：%2)",
                             code, rireki));
}

// Hands over an empty setter where UpdHihoYukou passes one that writes a date. The caller may name
// the record through hiRecNo; the other two setters pass -1 there.
bool TFTDBCom::ClearHihoYukou(const QString& hiHihoken, const QString& hiRireki, QString& errMsg,
                              int hiRecNo) {
    return setRowColumn(
        QStringLiteral("HIHOKEN"), QStringLiteral("HI_REC_NO"), QStringLiteral("HI_YUKOU"), hiRecNo,
        [&] { SelHihoRireki(ComQry, hiHihoken, hiRireki); }, {},
        rowText("被保険者が存在しないため、有効期限をクリアできません。\r\n\r\n(被保険者コード：%1 "
                "履歴番号：%2)",
                hiHihoken, hiRireki),
        rowText("被保険者情報の有効期限がクリアできませんでした。(反映レコード無し)\r\n\r\n("
                "被保険者コード：%1 履歴番号：%2)",
                hiHihoken, hiRireki),
        errMsg);
}

// Once a date is stored, the row no longer appears in SelHihoNew, SelHihoListNew or
// SelHihoKigoBan, which ask for NULL.
bool TFTDBCom::UpdHihoYukou(const QString& hiHihoken, const QString& hiRireki,
                            const QDateTime& hiYukou, QString& errMsg) {
    return setRowColumn(
        QStringLiteral("HIHOKEN"), QStringLiteral("HI_REC_NO"), QStringLiteral("HI_YUKOU"), -1,
        [&] { SelHihoRireki(ComQry, hiHihoken, hiRireki); },
        [&](TDBParam& p) { SetParamDateOrNull(p, hiYukou); },
        rowText("被保険者が存在しないため、有効期限を更新できません。\r\n\r\n(被保険者コード：%1 "
                "履歴番号：%2)",
                hiHihoken, hiRireki),
        rowText("被保険者情報の有効期限が更新できませんでした。(反映レコード無し)\r\n\r\n("
                "被保険者コード：%1 履歴番号：%2)",
                hiHihoken, hiRireki),
        errMsg);
}

// Goes by history number, not by the latest date. If entry 1 ends 2024-03-31, entry 2 ends
// 2023-12-31 and entry 3 is open, the result is 2023-12-31. Without a closed entry an invalid
// QDateTime comes back.
QDateTime TFTDBCom::GetLastHihoYukou(const QString& hiHihoken) {
    Sql(u"SELECT HI_YUKOU FROM HIHOKEN "_s)
        .eq(u"HI_HIHOKEN"_s, hiHihoken)
        .raw(u"(HI_YUKOU IS NOT NULL)"_s)
        .orderBy(u"HI_RIREKI DESC,HI_REC_NO"_s)
        .tail(u"LIMIT 1 "_s)
        .prepare(ComQry);
    QDateTime last;
    lookUp([&](TDBQuery& q) { last = q.fields(0).asDateTime(); });
    return last;
}

bool TFTDBCom::UpdHihoTel(const QString& hiHihoken, const QString& hiRireki, const QString& hiTel,
                          QString& errMsg) {
    return setRowColumn(
        QStringLiteral("HIHOKEN"), QStringLiteral("HI_REC_NO"), QStringLiteral("HI_TEL"), -1,
        [&] { SelHihoRireki(ComQry, hiHihoken, hiRireki); },
        [&](TDBParam& p) { SetParamStrOrNull(p, hiTel); },
        rowText("被保険者が存在しないため、被保険者電話番号を更新できません。\r\n\r\n("
                "被保険者コード：%1 履歴番号：%2)",
                hiHihoken, hiRireki),
        rowText("被保険者情報の電話番号が更新できませんでした。(反映レコード無し)\r\n\r\n("
                "被保険者コード：%1 履歴番号：%2)",
                hiHihoken, hiRireki),
        errMsg);
}

// Removes all history rows of the code together with the JYUSIN rows that refer to it. These are
// two separate statements and no transaction is started here, so keeping them together is up to
// the caller.
void TFTDBCom::DelHihoJyu(const QString& hiHihoken) {
    Sql(u"DELETE FROM HIHOKEN "_s).eq(u"HI_HIHOKEN"_s, hiHihoken).execute(ComQry);
    Sql(u"DELETE FROM JYUSIN "_s).eq(u"JU_HIHOKEN"_s, hiHihoken).execute(ComQry);
}

// Removes one history row by its record number and leaves JYUSIN alone.
void TFTDBCom::DelHihoRireki(int hiRecNo) {
    Sql(u"DELETE FROM HIHOKEN "_s).eq(u"HI_REC_NO"_s, hiRecNo).execute(ComQry);
}
