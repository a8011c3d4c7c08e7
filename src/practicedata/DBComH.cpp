#include "practicedata/DBComH.h"

#include "db/DBConnect.h"
#include "practicedata/DBCom.h"
#include "practicedata/DBComTwins.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;

namespace {

const QString H_TUUIN = QStringLiteral("H_TUUIN");
const QString H_SYOUBYOU = QStringLiteral("H_SYOUBYOU");
const QString H_NIKKEI = QStringLiteral("H_NIKKEI");
const QString H_TEKIYO = QStringLiteral("H_TEKIYO");
const QString SEJYUTUHOKOKU = QStringLiteral("SEJYUTUHOKOKU");
const QString H_ORYO_UCHI_DETAIL = QStringLiteral("H_ORYO_UCHI_DETAIL");
const QString H_VISITTREATMENT = QStringLiteral("H_VISITTREATMENT");

} // namespace

TFTDBComH::TFTDBComH() : ComHQry(FTDBConnect ? &FTDBConnect->FMainCon : nullptr) {}

// ---- Twins of the judo-therapy members ----

void TFTDBComH::SelMtokeiReceHoken(TDBQuery& qry, const QString& tableName,
                                   const QString& reExeym) {
    twins::SelMtokeiReceHoken(qry, tableName, reExeym);
}

void TFTDBComH::SelHokenSyokan(TDBQuery& qry) {
    SelectFrom(
        qry, QStringLiteral("HOKENSYA AS HO"),
        {QStringLiteral("(HO.HO_CODE IN (SELECT DISTINCT SK_HO_CODE FROM H_SYOKANHOKENSYA))")},
        QStringLiteral("HO.HO_CODE,HO.HO_REC_NO"));
}

void TFTDBComH::SelJyuNewInHNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE) {
    twins::SelJyuInNikkei(qry, H_NIKKEI, true, dateS, dateE);
}

void TFTDBComH::SelJyuRireInHNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE) {
    twins::SelJyuInNikkei(qry, H_NIKKEI, false, dateS, dateE);
}

void TFTDBComH::SelJyuNewInTuuinRange(TDBQuery& qry, const QString& sjymS, const QString& sjymE,
                                      bool isZeroNot) {
    SelectFrom(qry, QStringLiteral("JYUSIN AS JU"),
               {QStringLiteral("(JU.JU_IDOYMD IS NULL)"),
                QStringLiteral("(JU.JU_KARUTE IN (SELECT SUBSTRING(TU_KNOYM,1,5) FROM H_TUUIN "
                               "WHERE (SUBSTRING(TU_KNOYM,6,4) BETWEEN :SJYM_S AND :SJYM_E)%1))")
                    .arg(isZeroNot ? QStringLiteral(" AND (TU_TDT <> :TU_TDT)") : QString())},
               QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO"),
               {{QStringLiteral("SJYM_S"), sjymS}, {QStringLiteral("SJYM_E"), sjymE}});
    if (isZeroNot)
        qry.paramByName(QStringLiteral("TU_TDT")).setValue(NO_TREATMENT_DAYS);
}

void TFTDBComH::SelJyuRireInHVisit(TDBQuery& qry, const QString& sjymS, const QString& sjymE) {
    SelectFrom(qry, QStringLiteral("JYUSIN AS JU"),
               {QStringLiteral("(JU.JU_KARUTE IN (SELECT VT_KARUTE FROM h_VisitTreatment WHERE "
                               "VT_SJYM BETWEEN :SJYM_S AND :SJYM_E))")},
               QStringLiteral("JU.JU_KARUTE,JU.JU_KARRIRE,JU.JU_REC_NO"),
               {{QStringLiteral("SJYM_S"), sjymS}, {QStringLiteral("SJYM_E"), sjymE}});
}

int TFTDBComH::GetLastHTuSirial() {
    return GetLastSirial(ComHQry, H_TUUIN, QStringLiteral("TU_SIRIAL"));
}

void TFTDBComH::SelHTuSjym(TDBQuery& qry, const QString& tuKnoym) {
    twins::SelTuSjym(qry, H_TUUIN, tuKnoym);
}

void TFTDBComH::SelHTuStartEnd(TDBQuery& qry, const QString& tuKnoyms, const QString& tuKnoyme) {
    twins::SelTuStartEnd(qry, H_TUUIN, tuKnoyms, tuKnoyme);
}

void TFTDBComH::SelHTuSjymOnly(TDBQuery& qry, const QString& sjym, bool isZeroNot) {
    twins::SelTuSjymOnly(qry, H_TUUIN, sjym, isZeroNot);
}

void TFTDBComH::SelHTuSjymOnlyRange(TDBQuery& qry, const QString& sjymS, const QString& sjymE,
                                    bool isZeroNot) {
    twins::SelTuSjymOnlyRange(qry, H_TUUIN, sjymS, sjymE, isZeroNot);
}

void TFTDBComH::SelHTuLastRange(TDBQuery& qry, const QString& sjymS, const QString& sjymE) {
    twins::SelTuLast(qry, H_TUUIN, true, sjymS, sjymE);
}

void TFTDBComH::SelHTuLastKarte(TDBQuery& qry, const QString& tuKarte) {
    twins::SelTuLastKarte(qry, H_TUUIN, tuKarte);
}

void TFTDBComH::SelHTuLastKarteSjym(TDBQuery& qry, const QString& tuKarte, const QString& tuSjym) {
    twins::SelTuLastKarteSjym(qry, H_TUUIN, tuKarte, tuSjym);
}

void TFTDBComH::SelHTuRangeExistsHNiFromTo(TDBQuery& qry, const QDateTime& dateS,
                                           const QDateTime& dateE) {
    twins::SelTuRangeExistsNiFromTo(qry, H_TUUIN, H_NIKKEI, dateS, dateE);
}

void TFTDBComH::SelHTuDoiymdRange(TDBQuery& qry, const QDateTime& startD, const QDateTime& endD) {
    SelectFrom(qry, H_TUUIN,
               {QStringLiteral("((TU_DOIYMD BETWEEN :START_D AND :END_D) OR (TU_DOIYMD2 BETWEEN "
                               ":START_D AND :END_D))")},
               QStringLiteral("TU_KNOYM,TU_REC_NO"),
               {{QStringLiteral("START_D"), dateParam(startD)},
                {QStringLiteral("END_D"), dateParam(endD)}});
}

void TFTDBComH::SelHTuRangeDoiChk(TDBQuery& qry, const QString& sjymS, const QString& sjymE) {
    SelectFrom(qry, QStringLiteral("H_TUUIN AS TU"),
               {QStringLiteral("EXISTS (SELECT * FROM H_TUUIN AS TUwk WHERE "
                               "(SUBSTRING(TUwk.TU_KNOYM,1,5) = SUBSTRING(TU.TU_KNOYM,1,5)) AND "
                               "(SUBSTRING(TUwk.TU_KNOYM,6,4) BETWEEN :SJYM_S AND :SJYM_E))"),
                QStringLiteral("(SUBSTRING(TU.TU_KNOYM,6,4) <= :SJYM_E)"),
                QStringLiteral("(TU.TU_DOIYMD IS NOT NULL)")},
               QStringLiteral("TU.TU_KNOYM,TU.TU_REC_NO"),
               {{QStringLiteral("SJYM_S"), sjymS}, {QStringLiteral("SJYM_E"), sjymE}});
}

int TFTDBComH::GetLastHSyoubyouSirial() {
    return GetLastSirial(ComHQry, H_SYOUBYOU, QStringLiteral("SY_SIRIAL"));
}

void TFTDBComH::SelHSyoubyouSirial(TDBQuery& qry, int sySirial) {
    twins::SelSyoubyouSirial(qry, H_SYOUBYOU, sySirial);
}

void TFTDBComH::SelHSyoubyouStartEnd(TDBQuery& qry, const QDateTime& startD,
                                     const QDateTime& endD) {
    twins::SelSyoubyouPeriod(qry, H_SYOUBYOU, false, {}, dateParam(startD), dateParam(endD));
}

void TFTDBComH::SelHSyoubyouKarteSjym(TDBQuery& qry, const QString& karte, const QString& sjym) {
    const auto [start, end] = monthRange(sjym);
    twins::SelSyoubyouPeriod(qry, H_SYOUBYOU, false, karte, start, end);
}

void TFTDBComH::SelHSyoubyouKarteStartEnd(TDBQuery& qry, const QString& karte,
                                          const QDateTime& startD, const QDateTime& endD) {
    twins::SelSyoubyouPeriod(qry, H_SYOUBYOU, false, karte, dateParam(startD), dateParam(endD));
}

void TFTDBComH::SelHSyoubyouRangeHinkai(TDBQuery& qry, const QDateTime& startD) {
    PrepareQuery(
        qry,
        QStringLiteral("SELECT * FROM H_SYOUBYOU AS SY ") +
            leftJoinCurrentJyu(QStringLiteral("SY.SY_KARUTE")) +
            where({QStringLiteral("((SY.SY_SYYMD < :START_D) OR (SY.SY_ACTSYYMD < "
                                  ":START_D))"),
                   QStringLiteral("((SY.SY_SEYMD IS NULL) OR (SY.SY_SEYMD >= :START_D))")}) +
            orderBy(QStringLiteral("SY.SY_KARUTE,SY.SY_REC_NO")),
        {{QStringLiteral("START_D"), dateParam(startD)}});
}

void TFTDBComH::SelHSyoubyouKarActSyymd(TDBQuery& qry, const QString& sKarute,
                                        const QDateTime& dActsyymd) {
    SelectFrom(
        qry, H_SYOUBYOU,
        {QStringLiteral("(SY_KARUTE = :sKarute)"), QStringLiteral("(SY_ACTSYYMD = :dActsyymd)")},
        QStringLiteral("SY_SYYMD,SY_REC_NO"),
        {{QStringLiteral("sKarute"), sKarute},
         {QStringLiteral("dActsyymd"), dateParam(dActsyymd)}});
}

int TFTDBComH::GetLastHNiSirial() {
    return GetLastSirial(ComHQry, H_NIKKEI, QStringLiteral("NI_SIRIAL"));
}

void TFTDBComH::SelHNiSjymStartEnd(TDBQuery& qry, const QString& niKarute, const QDateTime& niYmds,
                                   const QDateTime& niYmde) {
    twins::SelNiSjymStartEnd(qry, H_NIKKEI, niKarute, dateParam(niYmds), dateParam(niYmde));
}

void TFTDBComH::SelHNiSjymMonth(TDBQuery& qry, const QString& niKarte, const QString& sjym) {
    const auto [start, end] = monthRange(sjym);
    twins::SelNiSjymStartEnd(qry, H_NIKKEI, niKarte, start, end);
}

void TFTDBComH::SelHNiRangeSjymDayStartEnd(TDBQuery& qry, const QDateTime& niYmds,
                                           const QDateTime& niYmde) {
    twins::SelNiRangeSjymDayStartEnd(qry, H_NIKKEI, dateParam(niYmds), dateParam(niYmde));
}

void TFTDBComH::SelHNiRangeSjymMonth(TDBQuery& qry, const QString& sjym) {
    const auto [start, end] = monthRange(sjym);
    twins::SelNiRangeSjymDayStartEnd(qry, H_NIKKEI, start, end);
}

void TFTDBComH::SelHNiJyuRangeSjymDay(TDBQuery& qry, const QDateTime& niYmd) {
    twins::SelNiJyuRangeSjymDay(qry, H_NIKKEI, niYmd);
}

void TFTDBComH::SelHNiListKarute(TDBQuery& qry, const QDateTime& symds, const QDateTime& symde) {
    twins::SelNiListKarute(qry, H_NIKKEI, symds, symde);
}

void TFTDBComH::SelHNiListYmd(TDBQuery& qry, const QDateTime& symds, const QDateTime& symde) {
    twins::SelNiListYmd(qry, H_NIKKEI, symds, symde);
}

void TFTDBComH::SelHFusyoYMKey(TDBQuery& qry, const QString& fymKarute, int fymSirial) {
    SelectFrom(
        qry, QStringLiteral("H_FUSYOYM"),
        {QStringLiteral("(FYM_KARUTE = :FYM_KARUTE)"),
         QStringLiteral("(FYM_SIRIAL = :FYM_SIRIAL)")},
        QStringLiteral("FYM_REC_NO"),
        {{QStringLiteral("FYM_KARUTE"), fymKarute}, {QStringLiteral("FYM_SIRIAL"), fymSirial}});
}

void TFTDBComH::SelHFusyoYMKarYMD(TDBQuery& qry, const QString& fymKarute,
                                  const QDateTime& fymSyymd) {
    SelectFrom(
        qry, QStringLiteral("H_FUSYOYM"),
        {QStringLiteral("(FYM_KARUTE = :FYM_KARUTE)"), QStringLiteral("(FYM_SYYMD = :FYM_SYYMD)")},
        {},
        {{QStringLiteral("FYM_KARUTE"), fymKarute},
         {QStringLiteral("FYM_SYYMD"), dateParam(fymSyymd)}});
}

int TFTDBComH::GetLastHOryouSirial() {
    return GetLastSirial(ComHQry, QStringLiteral("H_ORYOU"), QStringLiteral("OR_SIRIAL"));
}

void TFTDBComH::SelHOryou(TDBQuery& qry, const QString& orKnoym) {
    SelectFrom(qry, QStringLiteral("H_ORYOU"), {QStringLiteral("(OR_KNOYM = :OR_KNOYM)")},
               QStringLiteral("OR_REC_NO"), {{QStringLiteral("OR_KNOYM"), orKnoym}});
}

int TFTDBComH::GetLastHTekiSirial() {
    return GetLastSirial(ComHQry, H_TEKIYO, QStringLiteral("TE_SIRIAL"));
}

void TFTDBComH::SelHTekiYmFdren(TDBQuery& qry, const QString& teYmfdren) {
    twins::SelTekiYmFdren(qry, H_TEKIYO, teYmfdren);
}

void TFTDBComH::SelHTekiYmFdrenRange(TDBQuery& qry, const QString& teYmfdrenS,
                                     const QString& teYmfdrenE) {
    twins::SelTekiYmFdrenRange(qry, H_TEKIYO, teYmfdrenS, teYmfdrenE);
}

void TFTDBComH::SelHTekiSjymOnly(TDBQuery& qry, const QString& argSjym) {
    twins::SelTekiSjymOnly(qry, H_TEKIYO, argSjym);
}

void TFTDBComH::SelHRyosyuHkymd(TDBQuery& qry, const QDateTime& hrHkymd) {
    SelectFrom(qry, QStringLiteral("H_RYOSYU"), {QStringLiteral("(HR_HKYMD = :HR_HKYMD)")},
               QStringLiteral("HR_REC_NO"), {{QStringLiteral("HR_HKYMD"), dateParam(hrHkymd)}});
}

void TFTDBComH::SelHRyosyuKana(TDBQuery& qry, const QString& hrKana) {
    SelectFrom(qry, QStringLiteral("H_RYOSYU"),
               {QStringLiteral("CONCAT(HR_KANA1,HR_KANA2) LIKE :HR_KANA")},
               QStringLiteral("CONCAT(HR_KANA1, HR_KANA2),HR_REC_NO"),
               {{QStringLiteral("HR_KANA"), hrKana + u'%'}});
}

void TFTDBComH::SelHRyosyuSirial(TDBQuery& qry, int hrSirial) {
    SelectFrom(qry, QStringLiteral("H_RYOSYU"), {QStringLiteral("(HR_SIRIAL = :HR_SIRIAL)")},
               QStringLiteral("HR_REC_NO"), {{QStringLiteral("HR_SIRIAL"), hrSirial}});
}

bool TFTDBComH::isExistsHReceExeymFdren(const QString& tableName, const QString& reExeym,
                                        const QString& reFdren) {
    return twins::isExistsReceExeymFdren(ComHQry, tableName, reExeym, reFdren);
}

void TFTDBComH::SelHReceRecNo(TDBQuery& qry, const QString& tableName, int reRecNo) {
    twins::SelReceRecNo(qry, tableName, reRecNo);
}

void TFTDBComH::SelHReceExeym(TDBQuery& qry, const QString& tableName, const QString& reExeym) {
    twins::SelReceExeym(qry, tableName, reExeym);
}

void TFTDBComH::SelHReceExeymKarute(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                                    const QString& reKarute) {
    twins::SelReceExeymKarute(qry, tableName, reExeym, reKarute);
}

void TFTDBComH::SelHReceExeymFdren(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                                   const QString& reFdren) {
    twins::SelReceExeymFdren(qry, tableName, reExeym, reFdren);
}

void TFTDBComH::DelHReceExeym(const QString& tableName, const QString& reExeym) {
    twins::DelReceExeym(ComHQry, tableName, reExeym);
}

void TFTDBComH::SelHReceTotal(TDBQuery& qry, const QString& tableName, const QString& reExeym) {
    twins::SelReceTotal(qry, tableName, reExeym, false);
}

// ---- Acupuncture only ----

int TFTDBComH::GetLastKeizokuRiyuMstSirial() {
    return GetLastSirial(ComHQry, QStringLiteral("KeizokuRiyuMst"), QStringLiteral("KR_SIRIAL"));
}

void TFTDBComH::SelKeizokuRiyuSjym(TDBQuery& qry, const QString& kzSjym) {
    SelectFrom(qry, QStringLiteral("KEIZOKURIYU"), {QStringLiteral("(KZ_SJYM = :KZ_SJYM)")},
               QStringLiteral("KZ_FDREN,KZ_REC_NO"), {{QStringLiteral("KZ_SJYM"), kzSjym}});
}

void TFTDBComH::SelKeizokuRiyuSjymFdrenRange(TDBQuery& qry, const QString& kzSjym,
                                             const QString& startFdren, const QString& endFdren) {
    SelectFrom(qry, QStringLiteral("KEIZOKURIYU"),
               {QStringLiteral("(KZ_SJYM = :KZ_SJYM)"),
                QStringLiteral("(KZ_FDREN BETWEEN :START_FDREN AND :END_FDREN)")},
               QStringLiteral("KZ_FDREN,KZ_REC_NO"),
               {{QStringLiteral("KZ_SJYM"), kzSjym},
                {QStringLiteral("START_FDREN"), startFdren},
                {QStringLiteral("END_FDREN"), endFdren}});
}

void TFTDBComH::SelSejyutuHokokuKaruteCalym(TDBQuery& qry, const QString& shKarute,
                                            const QString& shCalym) {
    SelectFrom(
        qry, SEJYUTUHOKOKU,
        {QStringLiteral("(SH_KARUTE = :SH_KARUTE)"), QStringLiteral("(SH_CALYM = :SH_CALYM)")},
        QStringLiteral("SH_REC_NO"),
        {{QStringLiteral("SH_KARUTE"), shKarute}, {QStringLiteral("SH_CALYM"), shCalym}});
}

void TFTDBComH::SelSejyutuHokokuKaruteCalymRange(TDBQuery& qry, const QString& shKarute,
                                                 const QString& calymStart,
                                                 const QString& calymEnd) {
    SelectFrom(qry, SEJYUTUHOKOKU,
               {QStringLiteral("(SH_KARUTE = :SH_KARUTE)"),
                QStringLiteral("(SH_CALYM BETWEEN :CALYM_START AND :CALYM_END)")},
               QStringLiteral("SH_CALYM,SH_REC_NO"),
               {{QStringLiteral("SH_KARUTE"), shKarute},
                {QStringLiteral("CALYM_START"), calymStart},
                {QStringLiteral("CALYM_END"), calymEnd}});
}

void TFTDBComH::SelSejyutuHokokuKaruteCalymSecflg(TDBQuery& qry, const QString& shKarute,
                                                  const QString& shCalym, const QString& shSecflg) {
    SelectFrom(qry, SEJYUTUHOKOKU,
               {QStringLiteral("(SH_KARUTE = :SH_KARUTE)"),
                QStringLiteral("(SH_CALYM = :SH_CALYM)"),
                shSecflg.isEmpty() ? QStringLiteral("(SH_SECFLG IS NULL)")
                                   : QStringLiteral("(SH_SECFLG = :SH_SECFLG)")},
               QStringLiteral("SH_REC_NO"),
               {{QStringLiteral("SH_KARUTE"), shKarute}, {QStringLiteral("SH_CALYM"), shCalym}});
    if (!shSecflg.isEmpty())
        qry.paramByName(QStringLiteral("SH_SECFLG")).setValue(shSecflg);
}

void TFTDBComH::SelSejyutuHokokuKaruteCalDay(TDBQuery& qry, const QString& shKarute,
                                             const QDateTime& shCalday) {
    SelectFrom(
        qry, SEJYUTUHOKOKU,
        {QStringLiteral("(SH_KARUTE = :SH_KARUTE)"), QStringLiteral("(SH_CALDAY = :SH_CALDAY)")},
        QStringLiteral("SH_REC_NO"),
        {{QStringLiteral("SH_KARUTE"), shKarute},
         {QStringLiteral("SH_CALDAY"), dateParam(shCalday)}});
}

void TFTDBComH::SelSejyutuHokokuKaruteCalDayRange(TDBQuery& qry, const QString& shKarute,
                                                  const QDateTime& calDayStart,
                                                  const QDateTime& calDayEnd) {
    SelectFrom(qry, SEJYUTUHOKOKU,
               {QStringLiteral("(SH_KARUTE = :SH_KARUTE)"),
                QStringLiteral("(SH_CALDAY BETWEEN :CALDAY_START AND :CALDAY_END)")},
               QStringLiteral("SH_CALDAY,SH_REC_NO"),
               {{QStringLiteral("SH_KARUTE"), shKarute},
                {QStringLiteral("CALDAY_START"), dateParam(calDayStart)},
                {QStringLiteral("CALDAY_END"), dateParam(calDayEnd)}});
}

void TFTDBComH::SelSejyutuHokokuSanteiYm(TDBQuery& qry, const QString& santeiYm) {
    SelectFrom(qry, SEJYUTUHOKOKU, {QStringLiteral("(SH_CALYM = :SANTEI_YM)")},
               QStringLiteral("SH_KARUTE,SH_REC_NO"), {{QStringLiteral("SANTEI_YM"), santeiYm}});
}

void TFTDBComH::SelHOryoUchiSjym(TDBQuery& qry, const QString& ouSjym) {
    SelectFrom(qry, QStringLiteral("H_ORYO_UCHI"), {QStringLiteral("(OU_SJYM = :OU_SJYM)")},
               QStringLiteral("OU_KARUTE,OU_REC_NO"), {{QStringLiteral("OU_SJYM"), ouSjym}});
}

void TFTDBComH::SelHOryoUchiSjymKarute(TDBQuery& qry, const QString& ouSjym,
                                       const QString& ouKarute) {
    SelectFrom(qry, QStringLiteral("H_ORYO_UCHI"),
               {QStringLiteral("(OU_SJYM = :OU_SJYM)"), QStringLiteral("(OU_KARUTE = :OU_KARUTE)")},
               QStringLiteral("OU_REC_NO"),
               {{QStringLiteral("OU_SJYM"), ouSjym}, {QStringLiteral("OU_KARUTE"), ouKarute}});
}

void TFTDBComH::SelHOryoUchiDetailSjym(TDBQuery& qry, const QString& odSjym) {
    SelectFrom(qry, H_ORYO_UCHI_DETAIL, {QStringLiteral("(OD_SJYM = :OD_SJYM)")},
               QStringLiteral("OD_KARUTE,OD_DATE,OD_REC_NO"),
               {{QStringLiteral("OD_SJYM"), odSjym}});
}

void TFTDBComH::SelHOryoUchiDetailSjymKaruteDate(TDBQuery& qry, const QString& odSjym,
                                                 const QString& odKarute, const QDateTime& odDate) {
    SelectFrom(qry, H_ORYO_UCHI_DETAIL,
               {QStringLiteral("(OD_SJYM = :OD_SJYM)"), QStringLiteral("(OD_KARUTE = :OD_KARUTE)"),
                QStringLiteral("(OD_DATE = :OD_DATE)")},
               QStringLiteral("OD_REC_NO"),
               {{QStringLiteral("OD_SJYM"), odSjym},
                {QStringLiteral("OD_KARUTE"), odKarute},
                {QStringLiteral("OD_DATE"), dateParam(odDate)}});
}

void TFTDBComH::SelHOryoUchiDetailSjymKaruteDateRange(TDBQuery& qry, const QString& odSjym,
                                                      const QString& odKarute,
                                                      const QDateTime& dateStart,
                                                      const QDateTime& dateEnd) {
    SelectFrom(qry, H_ORYO_UCHI_DETAIL,
               {QStringLiteral("(OD_SJYM = :OD_SJYM)"), QStringLiteral("(OD_KARUTE = :OD_KARUTE)"),
                QStringLiteral("(OD_DATE BETWEEN :DATE_START AND :DATE_END)")},
               QStringLiteral("OD_DATE,OD_REC_NO"),
               {{QStringLiteral("OD_SJYM"), odSjym},
                {QStringLiteral("OD_KARUTE"), odKarute},
                {QStringLiteral("DATE_START"), dateParam(dateStart)},
                {QStringLiteral("DATE_END"), dateParam(dateEnd)}});
}

void TFTDBComH::SelHOryoUchiDetailSjymKarute(TDBQuery& qry, const QString& odSjym,
                                             const QString& odKarute) {
    const auto [start, end] = monthRange(odSjym);
    SelHOryoUchiDetailSjymKaruteDateRange(qry, odSjym, odKarute, start.startOfDay(),
                                          end.startOfDay());
}

void TFTDBComH::DelHOryoUchiSjymKarute(const QString& odSjym, const QString& odKarute) {
    execStatement(ComHQry,
                  QStringLiteral("DELETE FROM H_ORYO_UCHI_DETAIL ") +
                      where({QStringLiteral("(OD_SJYM = :OD_SJYM)"),
                             QStringLiteral("(OD_KARUTE = :OD_KARUTE)")}),
                  {{QStringLiteral("OD_SJYM"), odSjym}, {QStringLiteral("OD_KARUTE"), odKarute}});
}

void TFTDBComH::SelHOryoUchiDefKaruteNo(TDBQuery& qry, const QString& ofKarute, int ofNo) {
    SelectFrom(qry, QStringLiteral("H_ORYO_UCHI_DEF"),
               {QStringLiteral("(OF_KARUTE = :OF_KARUTE)"), QStringLiteral("(OF_NO = :OF_NO)")},
               QStringLiteral("OF_REC_NO"),
               {{QStringLiteral("OF_KARUTE"), ofKarute}, {QStringLiteral("OF_NO"), ofNo}});
}

int TFTDBComH::GetLastHOryoUchiAddrSirial() {
    return GetLastSirial(ComHQry, QStringLiteral("H_ORYO_UCHI_ADDR"), QStringLiteral("OA_SIRIAL"));
}

bool TFTDBComH::IsExistsHOryoUchiAddr(const QString& oaAddr) {
    return lookUpInt(ComHQry,
                     QStringLiteral("SELECT COUNT(*) AS CNT_DATA FROM H_ORYO_UCHI_ADDR ") +
                         where({QStringLiteral("(OA_ADDR = :OA_ADDR)")}),
                     {{QStringLiteral("OA_ADDR"), oaAddr}}) > 0;
}

void TFTDBComH::SelHOryoUchiReceSjym(TDBQuery& qry, const QString& urSjym) {
    SelectFrom(qry, QStringLiteral("H_ORYO_UCHI_RECE"), {QStringLiteral("(UR_SJYM = :UR_SJYM)")},
               QStringLiteral("UR_FDREN,UR_REC_NO"), {{QStringLiteral("UR_SJYM"), urSjym}});
}

void TFTDBComH::SelFukusuSejyutuSetSjym(TDBQuery& qry, const QString& fssSjym) {
    SelectFrom(qry, QStringLiteral("FUKUSUSEJYUTUSET"), {QStringLiteral("(FSS_SJYM = :FSS_SJYM)")},
               QStringLiteral("FSS_KARUTE,FSS_REC_NO"), {{QStringLiteral("FSS_SJYM"), fssSjym}});
}

void TFTDBComH::SelFukusuSejyutuSetSjymKarute(TDBQuery& qry, const QString& fssSjym,
                                              const QString& fssKarute) {
    SelectFrom(
        qry, QStringLiteral("FUKUSUSEJYUTUSET"),
        {QStringLiteral("(FSS_SJYM = :FSS_SJYM)"), QStringLiteral("(FSS_KARUTE = :FSS_KARUTE)")},
        QStringLiteral("FSS_REC_NO"),
        {{QStringLiteral("FSS_SJYM"), fssSjym}, {QStringLiteral("FSS_KARUTE"), fssKarute}});
}

void TFTDBComH::SelH_FsgenkeikalistSJKAR(TDBQuery& qry, const QString& sKl_sjym,
                                         const QString& sKl_karute) {
    SelectFrom(qry, QStringLiteral("H_FSGENKEIKALIST"),
               {QStringLiteral("KL_SJYM = :sSjym"), QStringLiteral("KL_KARUTE = :sKarute")},
               QStringLiteral("KL_REC_NO"),
               {{QStringLiteral("sSjym"), sKl_sjym}, {QStringLiteral("sKarute"), sKl_karute}});
}

void TFTDBComH::SelH_FsgenkeikalistSJRangeKAR(TDBQuery& qry, const QString& sKl_sjym_S,
                                              const QString& sKl_sjym_E,
                                              const QString& sKl_karute) {
    SelectFrom(qry, QStringLiteral("H_FSGENKEIKALIST"),
               {QStringLiteral("(KL_SJYM BETWEEN :sSjymS AND :sSjymE)"),
                QStringLiteral("(KL_KARUTE = :sKarute)")},
               QStringLiteral("KL_SJYM DESC"),
               {{QStringLiteral("sSjymS"), sKl_sjym_S},
                {QStringLiteral("sSjymE"), sKl_sjym_E},
                {QStringLiteral("sKarute"), sKl_karute}});
}

void TFTDBComH::SelHVisitTreatmentSjym(TDBQuery& qry, const QString& sVt_sjym) {
    SelectFrom(qry, H_VISITTREATMENT, {QStringLiteral("VT_SJYM = :sSjym")},
               QStringLiteral("VT_REC_NO"), {{QStringLiteral("sSjym"), sVt_sjym}});
}

void TFTDBComH::SelHVisitTreatmentSjymKarute(TDBQuery& qry, const QString& sVt_sjym,
                                             const QString& sVt_karute) {
    SelectFrom(qry, H_VISITTREATMENT,
               {QStringLiteral("(VT_SJYM = :sSjym)"), QStringLiteral("(VT_KARUTE = :sKarute)")},
               QStringLiteral("VT_REC_NO"),
               {{QStringLiteral("sSjym"), sVt_sjym}, {QStringLiteral("sKarute"), sVt_karute}});
}

void TFTDBComH::SelHVisitTreatRangeYmKarDesc(TDBQuery& qry, const QString& sVt_sjym_S,
                                             const QString& sVt_sjym_E, const QString& sVt_karute) {
    SelectFrom(qry, H_VISITTREATMENT,
               {QStringLiteral("(VT_SJYM BETWEEN :sSjymS AND :sSjymE)"),
                QStringLiteral("(VT_KARUTE = :sKarute)")},
               QStringLiteral("VT_SJYM DESC"),
               {{QStringLiteral("sSjymS"), sVt_sjym_S},
                {QStringLiteral("sSjymE"), sVt_sjym_E},
                {QStringLiteral("sKarute"), sVt_karute}});
}

void TFTDBComH::SelHVTDefault(TDBQuery& qry, const QString& sVd_karute) {
    SelectFrom(qry, QStringLiteral("H_VTDEFAULT"), {QStringLiteral("VD_KARUTE = :sKarute")},
               QStringLiteral("VD_REC_NO"), {{QStringLiteral("sKarute"), sVd_karute}});
}

void TFTDBComH::SelHVTFacility(TDBQuery& qry, const QString& sVf_Code) {
    SelectFrom(qry, QStringLiteral("h_VTFACILITY"), {QStringLiteral("VF_CODE = :sVf_Code")},
               QStringLiteral("VF_REC_NO"), {{QStringLiteral("sVf_Code"), sVf_Code}});
}

QString TFTDBComH::GetHVTFacilityMaxCode() {
    PrepareQuery(ComHQry, QStringLiteral("SELECT MAX(VF_CODE) AS MAX_VF_CODE FROM h_VTFACILITY "));
    QString code = QStringLiteral("0");
    lookUpFirst(ComHQry, [&](TDBQuery& q) {
        if (!q.fields(0).isNull())
            code = q.fields(0).asString();
    });
    return code;
}

QString TFTDBComH::GetVttypeHVTFacility(const QString& sVfCode) {
    PrepareQuery(ComHQry,
                 QStringLiteral("SELECT VF_VTTYPE FROM h_VTFACILITY ") +
                     where({QStringLiteral("VF_CODE = :sVf_Code")}) +
                     orderBy(QStringLiteral("VF_REC_NO")) + QStringLiteral("LIMIT 1 "),
                 {{QStringLiteral("sVf_Code"), sVfCode}});
    QString vtType = QStringLiteral("0");
    lookUpFirst(ComHQry, [&](TDBQuery& q) { vtType = q.fields(0).asString(); });
    return vtType;
}

void TFTDBComH::SelHVT_HVFLeftJoinSjym(TDBQuery& qry, const QString& sVt_sjym) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM H_VISITTREATMENT ") +
                     QStringLiteral("  LEFT JOIN H_VTFACILITY ON VT_STR1=VF_CODE ") +
                     where({QStringLiteral("VT_SJYM = :sSjym")}) +
                     orderBy(QStringLiteral("VT_REC_NO")),
                 {{QStringLiteral("sSjym"), sVt_sjym}});
}

void TFTDBComH::SelHVT_FacilityCountSjym(TDBQuery& qry, const QString& sVt_sjym) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT VT_STR1, COUNT(*) AS FAC_COUNT FROM H_VISITTREATMENT ") +
                     where({QStringLiteral("VT_SJYM = :sSjym"),
                            QStringLiteral("(ifnull(VT_STR1,'') <> '')")}) +
                     QStringLiteral("  GROUP BY VT_STR1 "),
                 {{QStringLiteral("sSjym"), sVt_sjym}});
}
