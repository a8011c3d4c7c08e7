// Patients: look-ups and writers of JYUSIN.
#include "dates/ComDateUtil.h"
#include "db/DBFuncCommon.h"
#include "practicedata/DBCom.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;

namespace {

// From JU_SIRIAL to JU_MEMO.
Params jyuColumns(const TJyuData& d) {
    return {
        {QStringLiteral("JU_SIRIAL"), d.JU_SIRIAL},   {QStringLiteral("JU_KARUTE"), d.JU_KARUTE},
        {QStringLiteral("JU_KARRIRE"), d.JU_KARRIRE}, {QStringLiteral("JU_IDOYMD"), d.JU_IDOYMD},
        {QStringLiteral("JU_HIHOKEN"), d.JU_HIHOKEN}, {QStringLiteral("JU_KANA1"), d.JU_KANA1},
        {QStringLiteral("JU_KANA2"), d.JU_KANA2},     {QStringLiteral("JU_NAME1"), d.JU_NAME1},
        {QStringLiteral("JU_NAME2"), d.JU_NAME2},     {QStringLiteral("JU_BIRTH"), d.JU_BIRTH},
        {QStringLiteral("JU_SEX"), d.JU_SEX},         {QStringLiteral("JU_ZOKU"), d.JU_ZOKU},
        {QStringLiteral("JU_ZIP"), d.JU_ZIP},         {QStringLiteral("JU_ADDR1"), d.JU_ADDR1},
        {QStringLiteral("JU_ADDR2"), d.JU_ADDR2},     {QStringLiteral("JU_SHKBN"), d.JU_SHKBN},
        {QStringLiteral("JU_SYKBN"), d.JU_SYKBN},     {QStringLiteral("JU_SYUB1"), d.JU_SYUB1},
        {QStringLiteral("JU_HOCD1"), d.JU_HOCD1},     {QStringLiteral("JU_HKCD1"), d.JU_HKCD1},
        {QStringLiteral("JU_FUTNO1"), d.JU_FUTNO1},   {QStringLiteral("JU_SYUB2"), d.JU_SYUB2},
        {QStringLiteral("JU_HOCD2"), d.JU_HOCD2},     {QStringLiteral("JU_HKCD2"), d.JU_HKCD2},
        {QStringLiteral("JU_FUTNO2"), d.JU_FUTNO2},   {QStringLiteral("JU_JYUNO1"), d.JU_JYUNO1},
        {QStringLiteral("JU_JYUNO2"), d.JU_JYUNO2},   {QStringLiteral("JU_FUTANW"), d.JU_FUTANW},
        {QStringLiteral("JU_MAX1"), d.JU_MAX1},       {QStringLiteral("JU_MAX2"), d.JU_MAX2},
        {QStringLiteral("JU_HKKBN"), d.JU_HKKBN},     {QStringLiteral("JU_MEMO"), d.JU_MEMO}};
}

} // namespace

void TFTDBCom::SelJyuAll(TDBQuery& qry) {
    PrepareQuery(qry, FROM_JYUSIN + orderBy(JU_ORDER));
}

void TFTDBCom::SelJyuKarte(TDBQuery& qry, const QString& juKarute) {
    PrepareQuery(qry,
                 FROM_JYUSIN +
                     where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"),
                            QStringLiteral("(JU_KARRIRE BETWEEN '0' AND 'Z')")}) +
                     orderBy(QStringLiteral("JU_KARRIRE,JU_REC_NO")),
                 {{QStringLiteral("JU_KARUTE"), juKarute}});
}

void TFTDBCom::SelJyuKarteNew(TDBQuery& qry, const QString& juKarute) {
    PrepareQuery(qry,
                 FROM_JYUSIN +
                     where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"),
                            QStringLiteral("(JU_IDOYMD IS NULL)")}) +
                     orderBy(QStringLiteral("JU_REC_NO")),
                 {{QStringLiteral("JU_KARUTE"), juKarute}});
}

void TFTDBCom::SelJyuKarteYmd(TDBQuery& qry, const QString& juKarute, const QDateTime& targetDate) {
    PrepareQuery(qry,
                 FROM_JYUSIN + where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"), JU_VALID_AT}) +
                     orderBy(QStringLiteral("ifnull(JU_IDOYMD,\"2999-01-01\"),JU_REC_NO")) +
                     QStringLiteral("  LIMIT 1 "),
                 {{QStringLiteral("JU_KARUTE"), juKarute},
                  {QStringLiteral("P_DATE"), dateParam(targetDate)}});
}

void TFTDBCom::SelJyuKarteRireki(TDBQuery& qry, const QString& juKarute, const QString& juKarrire) {
    PrepareQuery(
        qry,
        FROM_JYUSIN +
            where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"),
                   QStringLiteral("(JU_KARRIRE = :JU_KARRIRE)")}) +
            orderBy(QStringLiteral("JU_REC_NO")),
        {{QStringLiteral("JU_KARUTE"), juKarute}, {QStringLiteral("JU_KARRIRE"), juKarrire}});
}

void TFTDBCom::SelJyuMaxRireki(TDBQuery& qry, const QString& juKarute) {
    PrepareQuery(
        qry,
        FROM_JYUSIN +
            where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"),
                   QStringLiteral("(JU_KARRIRE = (SELECT MAX(JU_KARRIRE) FROM JYUSIN WHERE "
                                  "JU_KARUTE = :JU_KARUTE))")}) +
            orderBy(QStringLiteral("JU_REC_NO")) + QStringLiteral("LIMIT 1 "),
        {{QStringLiteral("JU_KARUTE"), juKarute}});
}

void TFTDBCom::SelJyuHihoBan(TDBQuery& qry, const QString& juHihoken, int iSort) {
    const QString order = iSort == 0   ? orderBy(QStringLiteral("JU_REC_NO"))
                          : iSort == 1 ? orderBy(QStringLiteral("JU_KARUTE,JU_REC_NO"))
                                       : QString();
    PrepareQuery(qry,
                 FROM_JYUSIN +
                     where({QStringLiteral("(JU_HIHOKEN = :JU_HIHOKEN)"),
                            QStringLiteral("(JU_IDOYMD IS NULL)")}) +
                     order,
                 {{QStringLiteral("JU_HIHOKEN"), juHihoken}});
}

void TFTDBCom::SelJyuListNew(TDBQuery& qry, int isort) {
    const QString order =
        isort == 0   ? orderBy(QStringLiteral("JU_KARUTE,JU_REC_NO"))
        : isort == 1 ? orderBy(QStringLiteral("CONCAT(JU_KANA1,JU_KANA2),JU_KARUTE,JU_REC_NO"))
                     : QString();
    PrepareQuery(qry, FROM_JYUSIN + where({QStringLiteral("(JU_IDOYMD IS NULL)")}) + order);
}

void TFTDBCom::SelJyuListIdoSjym(TDBQuery& qry, const QString& sjym) {
    const auto [start, end] = monthRange(sjym);
    PrepareQuery(qry,
                 FROM_JYUSIN +
                     where({QStringLiteral("(JU_IDOYMD BETWEEN :P_DATE_S AND :P_DATE_E)")}) +
                     orderBy(JU_ORDER),
                 {{QStringLiteral("P_DATE_S"), start}, {QStringLiteral("P_DATE_E"), end}});
}

void TFTDBCom::SelJyuListSaigai(TDBQuery& qry) {
    PrepareQuery(qry,
                 FROM_JYUSIN + where({QStringLiteral("(JU_SYKBN = '9')")}) + orderBy(JU_ORDER));
}

void TFTDBCom::SelJyuListJuHiLongName(TDBQuery& qry) {
    PrepareQuery(
        qry,
        QStringLiteral("SELECT * FROM JYUSIN AS JU ") +
            QStringLiteral("  LEFT JOIN HIHOKEN AS HI ") + QStringLiteral("    ON  ") +
            CreateJoinHiNew(QStringLiteral("JU.JU_HIHOKEN"), QStringLiteral("HI")) +
            where({CURRENT_JU,
                   QStringLiteral("( EXISTS (SELECT * FROM JYUSIN3 AS J3 WHERE (J3.J3_KARUTE = "
                                  "JU.JU_KARUTE) AND (ifnull(J3.J3_KANA1,'') <> '')) ") +
                       QStringLiteral("OR EXISTS (SELECT * FROM HIHOKEN3 AS H3 WHERE "
                                      "(H3.H3_HIHOKEN = HI.HI_HIHOKEN) AND "
                                      "(ifnull(H3.H3_KANA1,'') <> '')) )")}) +
            orderBy(QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO")));
}

int TFTDBCom::GetLastJuSirial() {
    return GetLastSirial(ComQry, QStringLiteral("JYUSIN"), QStringLiteral("JU_SIRIAL"));
}

int TFTDBCom::GetLastJuKarute() {
    PrepareQuery(ComQry, QStringLiteral("SELECT MAX(JU_KARUTE) AS MAX_JU_KARUTE FROM JYUSIN ") +
                             where({QStringLiteral("(JU_KARUTE < '99999')")}));
    int last = 0;
    lookUp([&](TDBQuery& q) { last = q.fields(0).asString().toInt(); });
    return last;
}

void TFTDBCom::SelJyuKaruteNoList(TDBQuery& qry) {
    PrepareQuery(qry, QStringLiteral("SELECT DISTINCT JU_KARUTE FROM JYUSIN ") +
                          orderBy(QStringLiteral("JU_KARUTE")));
}

void TFTDBCom::SelJyuKaruteRange(TDBQuery& qry, const QString& karteStart, const QString& karteEnd,
                                 bool isGetRireki) {
    QStringList conditions{QStringLiteral("(JU_KARUTE BETWEEN :KARTE_START AND :KARTE_END)")};
    if (!isGetRireki)
        conditions << QStringLiteral("(JU_IDOYMD IS NULL)");
    PrepareQuery(
        qry, FROM_JYUSIN + where(conditions) + orderBy(JU_ORDER),
        {{QStringLiteral("KARTE_START"), karteStart}, {QStringLiteral("KARTE_END"), karteEnd}});
}

void TFTDBCom::SelJyuKana1Range(TDBQuery& qry, const QString& kana1Start, const QString& kana1End,
                                bool isGetRireki) {
    QStringList conditions;
    const QString range = kanaRange(QStringLiteral("JU_KANA1"), kana1Start, kana1End);
    if (!range.isEmpty())
        conditions << range;
    if (!isGetRireki)
        conditions << QStringLiteral("(JU_IDOYMD IS NULL)");
    PrepareQuery(qry, FROM_JYUSIN + where(conditions) +
                          orderBy(QStringLiteral("CONCAT(JU_KANA1,JU_KANA2),JU_REC_NO")));
    bindKanaRange(qry, kana1Start, kana1End);
}

void TFTDBCom::SelJyuListNewShkKbnHiho(TDBQuery& qry) {
    PrepareQuery(qry, QStringLiteral("SELECT * FROM JYUSIN AS JU ") +
                          QStringLiteral("  LEFT JOIN HIHOKEN AS HI ") +
                          QStringLiteral("    ON  ") +
                          CreateJoinHiNew(QStringLiteral("JU.JU_HIHOKEN"), QStringLiteral("HI")) +
                          where({CURRENT_JU, QStringLiteral("(JU.JU_SHKBN <> '0')")}) +
                          orderBy(QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO")));
}

QString TFTDBCom::GetJuMemo(const QString& karute, const QString& rireki) {
    SelJyuKarteRireki(ComQry, karute, rireki);
    QString memo;
    lookUp([&](TDBQuery& q) { memo = q.fieldByName(QStringLiteral("JU_MEMO")).asString(); });
    return memo;
}

void TFTDBCom::SelKokiKoreiJyuListSjym(TDBQuery& qry, const QString& JHMode, const QString& sjy,
                                       const QString& sjm, const QDateTime& w_KokiKoreiday) {
    const QString visits = JHMode == u"J" ? QStringLiteral("TUUIN") : QStringLiteral("H_TUUIN");
    PrepareQuery(
        qry,
        QStringLiteral("SELECT * FROM JYUSIN AS JU ") +
            where({CURRENT_JU,
                   QStringLiteral("( ((JU.JU_SYUB1 = '51') AND (JU.JU_HOCD1 = '27')) OR "
                                  "(JU.JU_BIRTH <= :KOKI_KOREI_DAY) )"),
                   QStringLiteral("EXISTS (SELECT * FROM %1 AS TU WHERE "
                                  "(SUBSTRING(TU.TU_KNOYM,1,5) = JU.JU_KARUTE) AND "
                                  "(SUBSTRING(TU.TU_KNOYM,6,2) = :SJY) AND "
                                  "(SUBSTRING(TU.TU_KNOYM,8,2) = :SJM) AND (TU.TU_TDT <> :TU_TDT))")
                       .arg(visits),
                   QStringLiteral("EXISTS (SELECT * FROM HIHOKEN AS HI WHERE (HI.HI_HIHOKEN = "
                                  "JU.JU_HIHOKEN) AND (HI.HI_YUKOU IS NULL) AND "
                                  "(ifnull(HI.HI_SYUB,'') <> '45'))")}) +
            orderBy(QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO")),
        {{QStringLiteral("KOKI_KOREI_DAY"), dateParam(w_KokiKoreiday)},
         {QStringLiteral("SJY"), sjy},
         {QStringLiteral("SJM"), sjm},
         {QStringLiteral("TU_TDT"), QString(31, u'0')}});
}

bool TFTDBCom::AddJyusin(const TJyuData& jyuData, QString& errMsg) {
    const Params columns = jyuColumns(jyuData);
    PrepareQuery(ComQry, insertText(QStringLiteral("JYUSIN"), columns));
    bindColumns(ComQry, columns);
    return writeRows(errMsg, rowText("受診者情報が追加できませんでした。(反映レコード無し)\r\n\r\n("
                                     "カルテ番号：%1 履歴番号：%2)",
                                     jyuData.JU_KARUTE, jyuData.JU_KARRIRE));
}

bool TFTDBCom::UpdJyusin(const TJyuData& jyuData, QString& errMsg) {
    const QString& karute = jyuData.JU_KARUTE;
    const QString& rireki = jyuData.JU_KARRIRE;
    const int recNo = findRecNo(
        QStringLiteral("JU_REC_NO"), errMsg,
        rowText("受診者が存在しないため、更新できません。\r\n\r\n(カルテ番号：%1 履歴番号：%2)",
                karute, rireki),
        [&] { SelJyuKarteRireki(ComQry, karute, rireki); });
    if (recNo < 0)
        return false;
    Params columns = jyuColumns(jyuData).mid(3);
    columns.removeAt(1); // JU_HIHOKEN changes through UpdJyusinHihoken only
    PrepareQuery(ComQry,
                 updateText(QStringLiteral("JYUSIN"), columns, QStringLiteral("JU_REC_NO")));
    bindColumns(ComQry, columns);
    ComQry.paramByName(QStringLiteral("JU_REC_NO")).setValue(recNo);
    return writeRows(errMsg, rowText("受診者情報が更新できませんでした。(反映レコード無し)\r\n\r\n("
                                     "カルテ番号：%1 履歴番号：%2)",
                                     karute, rireki));
}

bool TFTDBCom::ClearJyusinIdoYmd(const QString& juKarute, const QString& juKarrire, QString& errMsg,
                                 int juRecNo) {
    return setRowColumn(
        QStringLiteral("JYUSIN"), QStringLiteral("JU_REC_NO"), QStringLiteral("JU_IDOYMD"), juRecNo,
        [&] { SelJyuKarteRireki(ComQry, juKarute, juKarrire); }, {},
        rowText("受診者が存在しないため、異動年月日をクリアできません。\r\n\r\n(カルテ番号：%1 "
                "履歴番号：%2)",
                juKarute, juKarrire),
        rowText("受診者の異動年月日がクリアできませんでした。(反映レコード無し)\r\n\r\n("
                "カルテ番号：%1 履歴番号：%2)",
                juKarute, juKarrire),
        errMsg);
}

bool TFTDBCom::UpdJyusinIdoYmd(const QString& juKarute, const QString& juKarrire,
                               const QDateTime& juIdoymd, QString& errMsg) {
    return setRowColumn(
        QStringLiteral("JYUSIN"), QStringLiteral("JU_REC_NO"), QStringLiteral("JU_IDOYMD"), -1,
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

QDateTime TFTDBCom::GetLastJyuIdoYmd(const QString& juKarute) {
    PrepareQuery(ComQry,
                 QStringLiteral("SELECT JU_IDOYMD FROM JYUSIN ") +
                     where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"),
                            QStringLiteral("(JU_IDOYMD IS NOT NULL)")}) +
                     orderBy(QStringLiteral("JU_KARRIRE DESC,JU_REC_NO")) +
                     QStringLiteral("LIMIT 1 "),
                 {{QStringLiteral("JU_KARUTE"), juKarute}});
    QDateTime last;
    lookUp([&](TDBQuery& q) { last = q.fields(0).asDateTime(); });
    return last;
}

void TFTDBCom::DelJyuRireki(int juRecNo) {
    execStatement(ComQry, QStringLiteral("DELETE FROM JYUSIN WHERE JU_REC_NO = :JU_REC_NO"),
                  {{QStringLiteral("JU_REC_NO"), juRecNo}});
}

bool TFTDBCom::IsNeedSetaiBunri(const QString& juHihoken) {
    PrepareQuery(ComQry,
                 QStringLiteral("SELECT COUNT(DISTINCT JU_KARUTE) AS CNT FROM JYUSIN ") +
                     where({QStringLiteral("(JU_HIHOKEN = :JU_HIHOKEN)")}),
                 {{QStringLiteral("JU_HIHOKEN"), juHihoken}});
    return countAbove(1);
}

bool TFTDBCom::UpdJyusinHihoken(const QString& juKarute, const QString& hihoken, QString& errMsg) {
    PrepareQuery(
        ComQry,
        QStringLiteral("UPDATE JYUSIN SET JU_HIHOKEN = :JU_HIHOKEN WHERE JU_KARUTE = :JU_KARUTE"),
        {{QStringLiteral("JU_KARUTE"), juKarute}});
    SetParamStrOrNull(ComQry.paramByName(QStringLiteral("JU_HIHOKEN")), hihoken);
    return writeRows(
        errMsg, rowText("受診者の被保険者コードが更新できませんでした。(反映レコード無し)\r\n\r\n("
                        "カルテ番号：%1 被保険者コード：%2)",
                        juKarute, hihoken));
}

bool TFTDBCom::UpdJyusinMemo(const QString& juKarute, const QString& juKarrire,
                             const QString& juMemo, QString& errMsg) {
    return setRowColumn(
        QStringLiteral("JYUSIN"), QStringLiteral("JU_REC_NO"), QStringLiteral("JU_MEMO"), -1,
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

bool TFTDBCom::IsExistsKarute(const QString& karte) {
    PrepareQuery(ComQry,
                 QStringLiteral("SELECT COUNT(*) AS CNT FROM JYUSIN ") +
                     where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)")}),
                 {{QStringLiteral("JU_KARUTE"), karte}});
    return countAbove(0);
}

bool TFTDBCom::IsExistsKaruteNew(const QString& karte) {
    PrepareQuery(ComQry,
                 QStringLiteral("SELECT COUNT(*) AS CNT FROM JYUSIN ") +
                     where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"),
                            QStringLiteral("(JU_IDOYMD IS NULL)")}),
                 {{QStringLiteral("JU_KARUTE"), karte}});
    return countAbove(0);
}
