#include "practicedata/DBComJ.h"

#include "db/DBConnect.h"
#include "practicedata/DBCom.h"
#include "practicedata/DBComTwins.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;

namespace {

const QString TUUIN = QStringLiteral("TUUIN");
const QString SYOUBYOU = QStringLiteral("SYOUBYOU");
const QString NIKKEI = QStringLiteral("NIKKEI");
const QString TEKIYO = QStringLiteral("TEKIYO");
const QString JU_RIREKI_ORDER = QStringLiteral("JU.JU_KARUTE,JU.JU_KARRIRE,JU.JU_REC_NO");

} // namespace

TFTDBComJ::TFTDBComJ() : ComJQry(FTDBConnect ? &FTDBConnect->FMainCon : nullptr) {}

void TFTDBComJ::SelMtokeiReceHoken(TDBQuery& qry, const QString& tableName,
                                   const QString& reExeym) {
    twins::SelMtokeiReceHoken(qry, tableName, reExeym);
}

void TFTDBComJ::SelJyuNewInNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE) {
    twins::SelJyuInNikkei(qry, NIKKEI, true, dateS, dateE);
}

void TFTDBComJ::SelJyuRireInNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE) {
    twins::SelJyuInNikkei(qry, NIKKEI, false, dateS, dateE);
}

void TFTDBComJ::SelJyuNewInHokengai(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE) {
    SelectFrom(qry, QStringLiteral("JYUSIN AS JU"),
               {QStringLiteral("(JU.JU_IDOYMD IS NULL)"),
                QStringLiteral("(JU.JU_KARUTE IN (SELECT KARUTE FROM HOKEN_GAI WHERE YMD BETWEEN "
                               ":DATE_S AND :DATE_E))")},
               QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO"),
               {{QStringLiteral("DATE_S"), dateParam(dateS)},
                {QStringLiteral("DATE_E"), dateParam(dateE)}});
}

void TFTDBComJ::SelJyuRireInTuuin(TDBQuery& qry, const QString& argSjym) {
    SelectFrom(qry, QStringLiteral("JYUSIN AS JU"),
               {QStringLiteral("(JU.JU_KARUTE IN (SELECT SUBSTRING(TU_KNOYM,1,5) FROM TUUIN "
                               "WHERE (SUBSTRING(TU_KNOYM,6,4) = :SJYM) AND (TU_TDT <> "
                               ":TU_TDT)))")},
               JU_RIREKI_ORDER,
               {{QStringLiteral("SJYM"), argSjym}, {QStringLiteral("TU_TDT"), NO_TREATMENT_DAYS}});
}

// ---- Visits ----

int TFTDBComJ::GetLastTuSirial() {
    return GetLastSirial(ComJQry, TUUIN, QStringLiteral("TU_SIRIAL"));
}

void TFTDBComJ::SelTuSjym(TDBQuery& qry, const QString& tuKnoym) {
    twins::SelTuSjym(qry, TUUIN, tuKnoym);
}

void TFTDBComJ::SelTuStartEnd(TDBQuery& qry, const QString& tuKnoyms, const QString& tuKnoyme) {
    twins::SelTuStartEnd(qry, TUUIN, tuKnoyms, tuKnoyme);
}

void TFTDBComJ::SelTuSjymOnly(TDBQuery& qry, const QString& sjym, bool isZeroNot) {
    twins::SelTuSjymOnly(qry, TUUIN, sjym, isZeroNot);
}

void TFTDBComJ::SelTuSjymOnlyRange(TDBQuery& qry, const QString& sjymS, const QString& sjymE,
                                   bool isZeroNot) {
    twins::SelTuSjymOnlyRange(qry, TUUIN, sjymS, sjymE, isZeroNot);
}

void TFTDBComJ::SelTuJyuSjymOnly(TDBQuery& qry, const QString& sjym) {
    // The counter starts inside the statement: a prepared statement cannot carry the
    // "SET @num:=0; " in front of it.
    PrepareQuery(qry,
                 QStringLiteral("SELECT @num:=@num+1 as TU_TUCNT, TUUIN.* ,JU.* FROM TUUIN ") +
                     QStringLiteral("  CROSS JOIN (SELECT @num:=0) AS TU_NUM ") +
                     leftJoinCurrentJyu(QStringLiteral("SUBSTRING(TU_KNOYM,1,5)")) +
                     QStringLiteral("  WHERE SUBSTRING(TU_KNOYM,6,4) = :SJYM ") +
                     QStringLiteral("    AND TU_TDT <> :TU_TDT ") +
                     QStringLiteral("  ORDER BY TU_KNOYM, TU_REC_NO "),
                 {{QStringLiteral("SJYM"), sjym}, {QStringLiteral("TU_TDT"), NO_TREATMENT_DAYS}});
}

void TFTDBComJ::SelTuLastAll(TDBQuery& qry) {
    twins::SelTuLast(qry, TUUIN, false, {}, {});
}

void TFTDBComJ::SelTuLastKarte(TDBQuery& qry, const QString& tuKarte) {
    twins::SelTuLastKarte(qry, TUUIN, tuKarte);
}

void TFTDBComJ::SelTuLastKarteSjym(TDBQuery& qry, const QString& tuKarte, const QString& tuSjym) {
    twins::SelTuLastKarteSjym(qry, TUUIN, tuKarte, tuSjym);
}

void TFTDBComJ::SelTuRangeExistsNiFromTo(TDBQuery& qry, const QDateTime& dateS,
                                         const QDateTime& dateE) {
    twins::SelTuRangeExistsNiFromTo(qry, TUUIN, NIKKEI, dateS, dateE);
}

// ---- Injuries ----

int TFTDBComJ::GetLastSyoubyouSirial() {
    return GetLastSirial(ComJQry, SYOUBYOU, QStringLiteral("SY_SIRIAL"));
}

void TFTDBComJ::SelSyoubyouSirial(TDBQuery& qry, int sySirial) {
    twins::SelSyoubyouSirial(qry, SYOUBYOU, sySirial);
}

void TFTDBComJ::SelSyoubyouStartEnd(TDBQuery& qry, const QDateTime& startD, const QDateTime& endD) {
    twins::SelSyoubyouPeriod(qry, SYOUBYOU, true, {}, dateParam(startD), dateParam(endD));
}

void TFTDBComJ::SelSyoubyouSjym(TDBQuery& qry, const QString& sjym) {
    const auto [start, end] = monthRange(sjym);
    twins::SelSyoubyouPeriod(qry, SYOUBYOU, true, {}, start, end);
}

void TFTDBComJ::SelSyoubyouKarteSjym(TDBQuery& qry, const QString& karte, const QString& sjym) {
    const auto [start, end] = monthRange(sjym);
    twins::SelSyoubyouPeriod(qry, SYOUBYOU, true, karte, start, end);
}

void TFTDBComJ::SelSyoubyouKarteStartEnd(TDBQuery& qry, const QString& karte,
                                         const QDateTime& startD, const QDateTime& endD) {
    twins::SelSyoubyouPeriod(qry, SYOUBYOU, true, karte, dateParam(startD), dateParam(endD));
}

void TFTDBComJ::SelSyoubyouKarte(TDBQuery& qry, const QString& syKarute) {
    SelectFrom(qry, SYOUBYOU, {QStringLiteral("(SY_KARUTE = :SY_KARUTE)")},
               QStringLiteral("SY_REC_NO"), {{QStringLiteral("SY_KARUTE"), syKarute}});
}

void TFTDBComJ::SelSyoubyouKarteFscd(TDBQuery& qry, const QString& syKarute,
                                     const QString& syFscd) {
    SelectFrom(qry, SYOUBYOU,
               {QStringLiteral("(SY_KARUTE = :SY_KARUTE)"), QStringLiteral("(SY_FSCD = :SY_FSCD)")},
               QStringLiteral("SY_REC_NO"),
               {{QStringLiteral("SY_KARUTE"), syKarute}, {QStringLiteral("SY_FSCD"), syFscd}});
}

void TFTDBComJ::SelSyoubyouKarteFscdSyymd(TDBQuery& qry, const QString& syKarute,
                                          const QString& syFscd, const QDateTime& sySyymd) {
    SelectFrom(qry, SYOUBYOU,
               {QStringLiteral("(SY_KARUTE = :SY_KARUTE)"), QStringLiteral("(SY_FSCD = :SY_FSCD)"),
                QStringLiteral("(SY_SYYMD = :SY_SYYMD)")},
               QStringLiteral("SY_REC_NO"),
               {{QStringLiteral("SY_KARUTE"), syKarute},
                {QStringLiteral("SY_FSCD"), syFscd},
                {QStringLiteral("SY_SYYMD"), dateParam(sySyymd)}});
}

void TFTDBComJ::SelSyoubyouGetsuji(TDBQuery& qry, const QDateTime& befYmd) {
    SelectFrom(qry, SYOUBYOU,
               {QStringLiteral("((SY_TENKI IS NULL) OR (SY_TENKI = '0'))"),
                QStringLiteral("(SY_SYYMD < :BEF_YMD)")},
               QStringLiteral("SY_KARUTE,SY_REC_NO"),
               {{QStringLiteral("BEF_YMD"), dateParam(befYmd)}});
}

// ---- Daily records ----

int TFTDBComJ::GetLastNiSirial() {
    return GetLastSirial(ComJQry, NIKKEI, QStringLiteral("NI_SIRIAL"));
}

void TFTDBComJ::SelNiSjymDay(TDBQuery& qry, const QString& niKarute, const QDateTime& niYmd) {
    SelectFrom(
        qry, NIKKEI,
        {QStringLiteral("(NI_KARUTE = :NI_KARUTE)"), QStringLiteral("(NI_YMD = :NI_YMD)")},
        QStringLiteral("NI_REC_NO"),
        {{QStringLiteral("NI_KARUTE"), niKarute}, {QStringLiteral("NI_YMD"), dateParam(niYmd)}});
}

void TFTDBComJ::SelNiSjymStartEnd(TDBQuery& qry, const QString& niKarute, const QDateTime& niYmds,
                                  const QDateTime& niYmde) {
    twins::SelNiSjymStartEnd(qry, NIKKEI, niKarute, dateParam(niYmds), dateParam(niYmde));
}

void TFTDBComJ::SelNiSjymMonth(TDBQuery& qry, const QString& niKarte, const QString& sjym) {
    const auto [start, end] = monthRange(sjym);
    twins::SelNiSjymStartEnd(qry, NIKKEI, niKarte, start, end);
}

void TFTDBComJ::SelNiRangeSjymDay(TDBQuery& qry, const QDateTime& niYmd) {
    SelectFrom(qry, NIKKEI, {QStringLiteral("(NI_YMD = :NI_YMD)")}, QStringLiteral("NI_REC_NO"),
               {{QStringLiteral("NI_YMD"), dateParam(niYmd)}});
}

void TFTDBComJ::SelNiRangeSjymDayStartEnd(TDBQuery& qry, const QDateTime& niYmds,
                                          const QDateTime& niYmde) {
    twins::SelNiRangeSjymDayStartEnd(qry, NIKKEI, dateParam(niYmds), dateParam(niYmde));
}

void TFTDBComJ::SelNiRangeSjymMonth(TDBQuery& qry, const QString& sjym) {
    const auto [start, end] = monthRange(sjym);
    twins::SelNiRangeSjymDayStartEnd(qry, NIKKEI, start, end);
}

void TFTDBComJ::SelNiJyuRangeSjymDay(TDBQuery& qry, const QDateTime& niYmd) {
    twins::SelNiJyuRangeSjymDay(qry, NIKKEI, niYmd);
}

void TFTDBComJ::SelNiListKarute(TDBQuery& qry, const QDateTime& symds, const QDateTime& symde) {
    twins::SelNiListKarute(qry, NIKKEI, symds, symde);
}

void TFTDBComJ::SelNiListYmd(TDBQuery& qry, const QDateTime& symds, const QDateTime& symde) {
    twins::SelNiListYmd(qry, NIKKEI, symds, symde);
}

void TFTDBComJ::SelNiLastBeforeYmd(TDBQuery& qry, const QDateTime& befYmd) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT NI_KARUTE, MAX(NI_YMD) AS NI_LASTDAY FROM NIKKEI ") +
                     where({QStringLiteral("(NI_YMD < :BEF_YMD)")}) +
                     QStringLiteral("  GROUP BY NI_KARUTE ") + orderBy(QStringLiteral("NI_KARUTE")),
                 {{QStringLiteral("BEF_YMD"), dateParam(befYmd)}});
}

// ---- Remarks and consultations ----

int TFTDBComJ::GetLastTekiSirial() {
    return GetLastSirial(ComJQry, TEKIYO, QStringLiteral("TE_SIRIAL"));
}

void TFTDBComJ::SelTekiYmFdren(TDBQuery& qry, const QString& teYmfdren) {
    twins::SelTekiYmFdren(qry, TEKIYO, teYmfdren);
}

void TFTDBComJ::SelTekiYmFdrenRange(TDBQuery& qry, const QString& teYmfdrenS,
                                    const QString& teYmfdrenE) {
    twins::SelTekiYmFdrenRange(qry, TEKIYO, teYmfdrenS, teYmfdrenE);
}

void TFTDBComJ::SelTekiSjymOnly(TDBQuery& qry, const QString& argSjym) {
    twins::SelTekiSjymOnly(qry, TEKIYO, argSjym);
}

void TFTDBComJ::SelSoudanKnoym(TDBQuery& qry, const QString& soKnoym) {
    SelectFrom(qry, QStringLiteral("SOUDAN"), {QStringLiteral("(SO_KNOYM = :SO_KNOYM)")},
               QStringLiteral("SO_REC_NO"), {{QStringLiteral("SO_KNOYM"), soKnoym}});
}

void TFTDBComJ::SelSoudanSjymOnly(TDBQuery& qry, const QString& argSjym) {
    SelectFrom(qry, QStringLiteral("SOUDAN"), {QStringLiteral("(SUBSTRING(SO_KNOYM,6,4) = :SJYM)")},
               QStringLiteral("SO_KNOYM,SO_REC_NO"), {{QStringLiteral("SJYM"), argSjym}});
}

bool TFTDBComJ::SelSyokenSoudanSetKarteSjym(TDBQuery& qry, const QString& skKarute,
                                            const QString& skSjyms, const QString& skSjyme) {
    QStringList conditions{QStringLiteral("(JU.JU_IDOYMD IS NULL)")};
    Params params;
    if (!skKarute.isEmpty()) {
        conditions << QStringLiteral("(JU.JU_KARUTE = :SK_KARUTE)");
        params << qMakePair(QStringLiteral("SK_KARUTE"), QVariant(skKarute));
    }
    if (!skSjyms.isEmpty() && !skSjyme.isEmpty()) {
        conditions << QStringLiteral(
            "(SUBSTRING(SO.SO_KNOYM,6,4) BETWEEN :SK_SJYMS AND :SK_SJYME)");
        params << qMakePair(QStringLiteral("SK_SJYMS"), QVariant(skSjyms))
               << qMakePair(QStringLiteral("SK_SJYME"), QVariant(skSjyme));
    }
    PrepareQuery(qry,
                 QStringLiteral("SELECT JU.*, SO.*, CONCAT(JU.JU_NAME1,JU.JU_NAME2) AS Ju_Name, "
                                "SUBSTRING(SO.SO_KNOYM,6,4) AS SO_SJYM FROM jyusin AS JU ") +
                     QStringLiteral("  INNER JOIN soudan AS SO ON (SUBSTRING(SO.SO_KNOYM,1,5) = "
                                    "JU.JU_KARUTE) ") +
                     where(conditions) +
                     orderBy(QStringLiteral("JU.JU_KARUTE,SO_SJYM,JU.JU_REC_NO")),
                 params);
    qry.open();
    return qry.recordCount() > 0;
}

// ---- Receipts issued ----

int TFTDBComJ::GetLastRyosyuSirial() {
    return GetLastSirial(ComJQry, QStringLiteral("RYOSYU"), QStringLiteral("RS_SIRIAL"));
}

void TFTDBComJ::SelRyosyuHkymd(TDBQuery& qry, const QDateTime& rsHkymd) {
    SelectFrom(qry, QStringLiteral("RYOSYU"), {QStringLiteral("(RS_HKYMD = :RS_HKYMD)")},
               QStringLiteral("CONCAT(RS_KANA1,RS_KANA2),RS_REC_NO"),
               {{QStringLiteral("RS_HKYMD"), dateParam(rsHkymd)}});
}

void TFTDBComJ::SelRyosyuKana(TDBQuery& qry, const QString& rsKana1, const QString& rsKana2) {
    SelectFrom(
        qry, QStringLiteral("RYOSYU"),
        {QStringLiteral("(RS_KANA1 LIKE :RS_KANA1)"), QStringLiteral("(RS_KANA2 LIKE :RS_KANA2)")},
        QStringLiteral("CONCAT(RS_KANA1,RS_KANA2),RS_REC_NO"),
        {{QStringLiteral("RS_KANA1"), rsKana1 + u'%'},
         {QStringLiteral("RS_KANA2"), rsKana2 + u'%'}});
}

void TFTDBComJ::SelRyosyuHkNo(TDBQuery& qry, const QString& rsHakko) {
    SelectFrom(qry, QStringLiteral("RYOSYU"),
               {QStringLiteral("(CONCAT(RS_KARUTE,RS_SIRIAL) = :RS_HAKKO)")},
               QStringLiteral("CONCAT(RS_KANA1,RS_KANA2),RS_REC_NO"),
               {{QStringLiteral("RS_HAKKO"), rsHakko}});
}

void TFTDBComJ::SelRyosyu2Hkymd(TDBQuery& qry, const QDateTime& rssHkymd) {
    SelectFrom(qry, QStringLiteral("RYOSYU2"), {QStringLiteral("(RSS_HKYMD = :RSS_HKYMD)")},
               QStringLiteral("CONCAT(RSS_KANA1,RSS_KANA2),RSS_REC_NO"),
               {{QStringLiteral("RSS_HKYMD"), dateParam(rssHkymd)}});
}

void TFTDBComJ::SelRyosyu2Kana(TDBQuery& qry, const QString& rssKana1, const QString& rssKana2) {
    SelectFrom(qry, QStringLiteral("RYOSYU2"),
               {QStringLiteral("(RSS_KANA1 LIKE :RSS_KANA1)"),
                QStringLiteral("(RSS_KANA2 LIKE :RSS_KANA2)")},
               QStringLiteral("CONCAT(RSS_KANA1,RSS_KANA2),RSS_REC_NO"),
               {{QStringLiteral("RSS_KANA1"), rssKana1 + u'%'},
                {QStringLiteral("RSS_KANA2"), rssKana2 + u'%'}});
}

void TFTDBComJ::SelRyosyu2HkNo(TDBQuery& qry, const QString& rssHakko) {
    SelectFrom(qry, QStringLiteral("RYOSYU2"), {QStringLiteral("(RSS_SIRIAL = :RSS_HAKKO)")},
               QStringLiteral("CONCAT(RSS_KANA1,RSS_KANA2),RSS_REC_NO"),
               {{QStringLiteral("RSS_HAKKO"), rssHakko}});
}

QString TFTDBComJ::GetLastClmnCode(const QString& argKind) {
    PrepareQuery(ComJQry,
                 QStringLiteral("SELECT MAX(CLMN_CODE) AS MAX_CLMN_CODE FROM HOKEN_GAI_MST ") +
                     where({QStringLiteral("(KIND = :KIND)")}),
                 {{QStringLiteral("KIND"), argKind}});
    QString code = QStringLiteral("000");
    lookUpFirst(ComJQry, [&](TDBQuery& q) {
        if (!q.fields(0).isNull())
            code = QString::asprintf("%3.3d", q.fields(0).asString().toInt());
    });
    return code;
}

// ---- Receipts ----

bool TFTDBComJ::isExistsReceExeym(const QString& tableName, const QString& reExeym) {
    return lookUpInt(ComJQry,
                     QStringLiteral("SELECT COUNT(RE_KARUTE) AS KARUTECNT FROM %1 ")
                             .arg(ReceTableName(tableName)) +
                         where({QStringLiteral("(RE_EXEYM = :RE_EXEYM)")}),
                     {{QStringLiteral("RE_EXEYM"), reExeym}}) > 0;
}

bool TFTDBComJ::isExistsReceExeymKarute(const QString& tableName, const QString& reExeym,
                                        const QString& reKarute) {
    return lookUpInt(ComJQry,
                     QStringLiteral("SELECT COUNT(RE_KARUTE) AS KARUTECNT FROM %1 ")
                             .arg(ReceTableName(tableName)) +
                         where({QStringLiteral("(RE_EXEYM = :RE_EXEYM)"),
                                QStringLiteral("(RE_KARUTE = :RE_KARUTE)")}),
                     {{QStringLiteral("RE_EXEYM"), reExeym},
                      {QStringLiteral("RE_KARUTE"), reKarute}}) > 0;
}

bool TFTDBComJ::isExistsReceExeymFdren(const QString& tableName, const QString& reExeym,
                                       const QString& reFdren) {
    return twins::isExistsReceExeymFdren(ComJQry, tableName, reExeym, reFdren);
}

void TFTDBComJ::SelReceRecNo(TDBQuery& qry, const QString& tableName, int reRecNo) {
    twins::SelReceRecNo(qry, tableName, reRecNo);
}

void TFTDBComJ::SelReceExeym(TDBQuery& qry, const QString& tableName, const QString& reExeym) {
    twins::SelReceExeym(qry, tableName, reExeym);
}

void TFTDBComJ::SelReceExeymKarute(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                                   const QString& reKarute) {
    twins::SelReceExeymKarute(qry, tableName, reExeym, reKarute);
}

void TFTDBComJ::SelReceExeymFdren(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                                  const QString& reFdren) {
    twins::SelReceExeymFdren(qry, tableName, reExeym, reFdren);
}

void TFTDBComJ::SelReceExeymFdrenRange(TDBQuery& qry, const QString& tableName,
                                       const QString& reExeym, const QString& reFdrenS,
                                       const QString& reFdrenE) {
    SelectFrom(qry, ReceTableName(tableName),
               {QStringLiteral("(RE_EXEYM = :RE_EXEYM)"),
                QStringLiteral("(RE_FDREN BETWEEN :RE_FDREN_S AND :RE_FDREN_E)")},
               QStringLiteral("RE_REC_NO"),
               {{QStringLiteral("RE_EXEYM"), reExeym},
                {QStringLiteral("RE_FDREN_S"), reFdrenS},
                {QStringLiteral("RE_FDREN_E"), reFdrenE}});
}

void TFTDBComJ::DelReceExeym(const QString& tableName, const QString& reExeym) {
    twins::DelReceExeym(ComJQry, tableName, reExeym);
}

void TFTDBComJ::SelReceTotal(TDBQuery& qry, const QString& tableName, const QString& reExeym) {
    twins::SelReceTotal(qry, tableName, reExeym, true);
}

void TFTDBComJ::SelReceExeymSyokan(TDBQuery& qry, const QString& tableName,
                                   const QString& reExeym) {
    SelectFrom(qry, ReceTableName(tableName),
               {QStringLiteral("(RE_EXEYM = :RE_EXEYM)"), QStringLiteral("(RE_KYOSEI = '9')"),
                QStringLiteral("(RE_HKCD <> '0001')"),
                QStringLiteral("(ifnull(RE_FSCD1,'') <> '')")},
               QStringLiteral("RE_REC_NO"), {{QStringLiteral("RE_EXEYM"), reExeym}});
}

// ---- Claim side tables ----

void TFTDBComJ::SelCyokiExeym(TDBQuery& qry, const QString& ckExeym) {
    SelectFrom(qry, QStringLiteral("cyoki_data"), {QStringLiteral("(CK_EXEYM = :CK_EXEYM)")},
               QStringLiteral("CK_REC_NO"), {{QStringLiteral("CK_EXEYM"), ckExeym}});
}

void TFTDBComJ::SelCyokiExeymKarute(TDBQuery& qry, const QString& ckExeym,
                                    const QString& ckKarute) {
    SelectFrom(
        qry, QStringLiteral("cyoki_data"),
        {QStringLiteral("(CK_EXEYM = :CK_EXEYM)"), QStringLiteral("(CK_KARUTE = :CK_KARUTE)")},
        QStringLiteral("CK_REC_NO"),
        {{QStringLiteral("CK_EXEYM"), ckExeym}, {QStringLiteral("CK_KARUTE"), ckKarute}});
}

void TFTDBComJ::SelCyokiExeymFdren(TDBQuery& qry, const QString& ckExeym, const QString& ckSyoub) {
    SelectFrom(qry, QStringLiteral("cyoki_data"),
               {QStringLiteral("(CK_EXEYM = :CK_EXEYM)"), QStringLiteral("(CK_SYOUB = :CK_SYOUB)")},
               QStringLiteral("CK_REC_NO"),
               {{QStringLiteral("CK_EXEYM"), ckExeym}, {QStringLiteral("CK_SYOUB"), ckSyoub}});
}

void TFTDBComJ::SelCyokiExeymKaruteFscd(TDBQuery& qry, const QString& ckExeym,
                                        const QString& ckKarute, const QString& ckFscd) {
    SelectFrom(qry, QStringLiteral("cyoki_data"),
               {QStringLiteral("(CK_EXEYM = :CK_EXEYM)"),
                QStringLiteral("(CK_KARUTE = :CK_KARUTE)"), QStringLiteral("(CK_FSCD = :CK_FSCD)")},
               QStringLiteral("CK_REC_NO"),
               {{QStringLiteral("CK_EXEYM"), ckExeym},
                {QStringLiteral("CK_KARUTE"), ckKarute},
                {QStringLiteral("CK_FSCD"), ckFscd}});
}

void TFTDBComJ::DelCyokiExeym(const QString& ckExeym) {
    execStatement(ComJQry,
                  QStringLiteral("DELETE FROM cyoki_data ") +
                      where({QStringLiteral("(CK_EXEYM = :CK_EXEYM)")}),
                  {{QStringLiteral("CK_EXEYM"), ckExeym}});
}

void TFTDBComJ::SyokanRecePriSjym(TDBQuery& qry, const QString& reSjym) {
    SelectFrom(qry, QStringLiteral("JSyokanRecePrint"), {QStringLiteral("JS_SJYM = :RE_SJYM")},
               QStringLiteral("JS_REC_NO"), {{QStringLiteral("RE_SJYM"), reSjym}});
}

void TFTDBComJ::SelFsGeninSyubKarteFscdSyymd(TDBQuery& qry, const QString& gsKarute,
                                             const QString& gsFscd, const QDateTime& gsSyymd) {
    SelectFrom(qry, QStringLiteral("fusyogeninsyub"),
               {QStringLiteral("(GS_KARUTE = :GS_KARUTE)"), QStringLiteral("(GS_FSCD = :GS_FSCD)"),
                QStringLiteral("(GS_SYYMD = :GS_SYYMD)")},
               QStringLiteral("GS_REC_NO"),
               {{QStringLiteral("GS_KARUTE"), gsKarute},
                {QStringLiteral("GS_FSCD"), gsFscd},
                {QStringLiteral("GS_SYYMD"), dateParam(gsSyymd)}});
}

void TFTDBComJ::SelMeisaiHSetKarteSjym(TDBQuery& qry, const QString& mhKarute,
                                       const QString& mhSjym) {
    SelectFrom(qry, QStringLiteral("MeisaiHakkoSetting"),
               {QStringLiteral("(MH_KARUTE = :MH_KARUTE)"), QStringLiteral("(MH_SJYM = :MH_SJYM)")},
               QStringLiteral("MH_REC_NO"),
               {{QStringLiteral("MH_KARUTE"), mhKarute}, {QStringLiteral("MH_SJYM"), mhSjym}});
}

void TFTDBComJ::SelDenAnpoSetKarteSjym(TDBQuery& qry, const QString& daKarute,
                                       const QString& daSjym) {
    SelectFrom(qry, QStringLiteral("DenryoAnpoDetail"),
               {QStringLiteral("(DA_KARUTE = :DA_KARUTE)"), QStringLiteral("(DA_SJYM = :DA_SJYM)")},
               QStringLiteral("DA_REC_NO"),
               {{QStringLiteral("DA_KARUTE"), daKarute}, {QStringLiteral("DA_SJYM"), daSjym}});
}

void TFTDBComJ::SelDenAnpoSetBuiKar(TDBQuery& qry, const QString& daKarute, const QString& daSjym,
                                    const QString& daFscd, const QDateTime& daSyymd) {
    SelectFrom(qry, QStringLiteral("DenryoAnpoDetail"),
               {QStringLiteral("(DA_KARUTE = :DA_KARUTE)"), QStringLiteral("(DA_SJYM = :DA_SJYM)"),
                QStringLiteral("(DA_FSCD = :DA_FSCD)"), QStringLiteral("(DA_SYYMD = :DA_SYYMD)")},
               QStringLiteral("DA_REC_NO"),
               {{QStringLiteral("DA_KARUTE"), daKarute},
                {QStringLiteral("DA_SJYM"), daSjym},
                {QStringLiteral("DA_FSCD"), daFscd},
                {QStringLiteral("DA_SYYMD"), dateParam(daSyymd)}});
}

void TFTDBComJ::SelDenAnpoSetSjym(TDBQuery& qry, const QString& daSjym) {
    SelectFrom(qry, QStringLiteral("DenryoAnpoDetail"), {QStringLiteral("(DA_SJYM = :DA_SJYM)")},
               QStringLiteral("DA_REC_NO"), {{QStringLiteral("DA_SJYM"), daSjym}});
}
