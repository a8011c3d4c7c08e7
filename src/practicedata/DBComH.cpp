/*
 * Builds the acupuncture SQL as Sql chains, with values kept apart from the text as named
 * parameters, and hands each statement to a query. The Sel methods take the caller's query and
 * stop at prepare, so the rows are read by whoever owns that query. Serial look-ups, existence
 * checks and deletes run on the shared ComHQry instead and replace the statement it held. Many
 * methods only pass an "H_" table name to a function in twins, while the rest spell out their own
 * statement. Months travel as text and go through monthRange where the column compared is a date.
 */
#include "practicedata/DBComH.h"

#include "db/DBConnect.h"
#include "practicedata/DBCom.h"
#include "practicedata/DBComTwins.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;
using namespace Qt::Literals::StringLiterals;

namespace {

// Table names are joined into the SQL text, because SQL does not accept a bound parameter in place
// of a table name. The twins functions receive the same constants, so one spelling serves both
// routes.
const QString H_TUUIN = u"H_TUUIN"_s;
const QString H_SYOUBYOU = u"H_SYOUBYOU"_s;
const QString H_NIKKEI = u"H_NIKKEI"_s;
const QString H_TEKIYO = u"H_TEKIYO"_s;
const QString SEJYUTUHOKOKU = u"SEJYUTUHOKOKU"_s;
const QString H_ORYO_UCHI_DETAIL = u"H_ORYO_UCHI_DETAIL"_s;
const QString H_VISITTREATMENT = u"H_VISITTREATMENT"_s;

// The trailing space separates the table name from the clause that follows. Neither this text nor
// the conditions handed to raw contain WHERE or AND, so joining them is left to Sql.
Sql selectFrom(const QString& table) {
    return Sql(u"SELECT * FROM "_s + table + u' ');
}

// Callers write their conditions and sort keys with the JU alias, so a change of alias here must
// be made in each of them too.
Sql jyusin() {
    return Sql(u"SELECT * FROM JYUSIN AS JU "_s);
}

} // namespace

// The null test lets the object be built when there is no FTDBConnect; the query then starts with
// a null connection rather than through a null pointer.
TFTDBComH::TFTDBComH() : ComHQry(FTDBConnect ? &FTDBConnect->FMainCon : nullptr) {}

// ---- Twins of the judo-therapy members ----

void TFTDBComH::SelMtokeiReceHoken(TDBQuery& qry, const QString& tableName,
                                   const QString& reExeym) {
    // The table is named by the caller here, unlike the visit and injury twins, which are fixed to
    // one "H_" table.
    twins::SelMtokeiReceHoken(qry, tableName, reExeym);
}

void TFTDBComH::SelHokenSyokan(TDBQuery& qry) {
    // The codes are matched through a sub-query rather than a join, so an insurer row comes back
    // once however many H_SYOKANHOKENSYA rows carry its code. Several HOKENSYA rows with the same
    // code are all returned, in HO_REC_NO order.
    Sql(u"SELECT * FROM HOKENSYA AS HO "_s)
        .in(u"HO.HO_CODE"_s, Sql(u"SELECT DISTINCT SK_HO_CODE FROM H_SYOKANHOKENSYA"_s))
        .orderBy(u"HO.HO_CODE,HO.HO_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelJyuNewInHNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE) {
    // The flag is the only difference from SelJyuRireInHNikkei, which runs the same twin over the
    // same table with false.
    twins::SelJyuInNikkei(qry, H_NIKKEI, true, dateS, dateE);
}

void TFTDBComH::SelJyuRireInHNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE) {
    twins::SelJyuInNikkei(qry, H_NIKKEI, false, dateS, dateE);
}

void TFTDBComH::SelJyuNewInTuuinRange(TDBQuery& qry, const QString& sjymS, const QString& sjymE,
                                      bool isZeroNot) {
    // TU_KNOYM is a joined key: characters 1 to 5 are the chart number and 6 to 9 the month. A key
    // "000120604" gives chart "00012" and month "0604", so the sub-query compares the month part
    // and returns the chart part.
    Sql visits(u"SELECT SUBSTRING(TU_KNOYM,1,5) FROM H_TUUIN "_s);
    visits.between(u"SUBSTRING(TU_KNOYM,6,4)"_s, u"SJYM_S"_s, sjymS, u"SJYM_E"_s, sjymE);
    // This condition must be added before visits is embedded below, since it restricts which
    // visits count. A chart whose visits in the range all have NO_TREATMENT_DAYS then drops out,
    // while one other visit is enough to keep it.
    if (isZeroNot)
        visits.ne(u"TU_TDT"_s, NO_TREATMENT_DAYS);
    // Only insurance rows with no JU_IDOYMD are wanted, so older rows of the same chart stay out.
    // A chart with visits in three months of the range is still listed once per such row, because
    // IN tests membership and does not multiply rows.
    jyusin()
        .raw(u"(JU.JU_IDOYMD IS NULL)"_s)
        .in(u"JU.JU_KARUTE"_s, visits)
        .orderBy(u"JU.JU_KARUTE,JU.JU_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelJyuRireInHVisit(TDBQuery& qry, const QString& sjymS, const QString& sjymE) {
    // There is no JU_IDOYMD condition here, so every JYUSIN row of a matching chart is returned.
    // JU_KARRIRE therefore comes before the record number in the sort, to keep the rows of one
    // chart in sequence.
    jyusin()
        .in(u"JU.JU_KARUTE"_s, Sql(u"SELECT VT_KARUTE FROM h_VisitTreatment "_s)
                                   .between(u"VT_SJYM"_s, u"SJYM_S"_s, sjymS, u"SJYM_E"_s, sjymE))
        .orderBy(u"JU.JU_KARUTE,JU.JU_KARRIRE,JU.JU_REC_NO"_s)
        .prepare(qry);
}

int TFTDBComH::GetLastHTuSirial() {
    // The look-up goes through ComHQry, so rows still being read from that query must be finished
    // with first. The other GetLast methods work the same way with their own table and serial
    // column.
    return GetLastSirial(ComHQry, H_TUUIN, u"TU_SIRIAL"_s);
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
    // Both table names are handed over because the twin relates visits to daily records; swapping
    // the two would query the wrong table.
    twins::SelTuRangeExistsNiFromTo(qry, H_TUUIN, H_NIKKEI, dateS, dateE);
}

void TFTDBComH::SelHTuDoiymdRange(TDBQuery& qry, const QDateTime& startD, const QDateTime& endD) {
    // A visit can carry two dates, and one of them inside the range is enough. Each parameter name
    // occurs twice in the text but is listed once, so both tests share the same bounds. A NULL
    // date matches neither bound, and a row with both dates NULL is not returned.
    selectFrom(H_TUUIN)
        .raw(u"((TU_DOIYMD BETWEEN :START_D AND :END_D) OR "
             "(TU_DOIYMD2 BETWEEN :START_D AND :END_D))"_s,
             {{u"START_D"_s, dateParam(startD)}, {u"END_D"_s, dateParam(endD)}})
        .orderBy(u"TU_KNOYM,TU_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHTuRangeDoiChk(TDBQuery& qry, const QString& sjymS, const QString& sjymE) {
    // The inner alias TUwk keeps this copy of H_TUUIN apart from the outer TU, and the first
    // condition ties both to the same five-character chart number. Without it, one visit of any
    // chart in the range would satisfy EXISTS for every row.
    const Sql sameChart =
        Sql(u"SELECT * FROM H_TUUIN AS TUwk "_s)
            .raw(u"(SUBSTRING(TUwk.TU_KNOYM,1,5) = SUBSTRING(TU.TU_KNOYM,1,5))"_s)
            .between(u"SUBSTRING(TUwk.TU_KNOYM,6,4)"_s, u"SJYM_S"_s, sjymS, u"SJYM_E"_s, sjymE);
    // The range only decides which charts qualify; the rows returned have an upper limit but no
    // lower one. With "0604" to "0606", a chart seen in "0605" also returns its "0601" row if that
    // has a TU_DOIYMD. SJYM_E is used in both the inner and outer statement, which works because
    // both bind the same sjymE.
    Sql(u"SELECT * FROM H_TUUIN AS TU "_s)
        .raw(u"EXISTS ("_s + sameChart.text() + u')', sameChart.params())
        .compare(u"SUBSTRING(TU.TU_KNOYM,6,4)"_s, "<=", u"SJYM_E"_s, sjymE)
        .raw(u"(TU.TU_DOIYMD IS NOT NULL)"_s)
        .orderBy(u"TU.TU_KNOYM,TU.TU_REC_NO"_s)
        .prepare(qry);
}

int TFTDBComH::GetLastHSyoubyouSirial() {
    return GetLastSirial(ComHQry, H_SYOUBYOU, u"SY_SIRIAL"_s);
}

void TFTDBComH::SelHSyoubyouSirial(TDBQuery& qry, int sySirial) {
    twins::SelSyoubyouSirial(qry, H_SYOUBYOU, sySirial);
}

void TFTDBComH::SelHSyoubyouStartEnd(TDBQuery& qry, const QDateTime& startD,
                                     const QDateTime& endD) {
    // The empty chart argument stands where the two methods below pass a chart number, since this
    // search is by period alone.
    twins::SelSyoubyouPeriod(qry, H_SYOUBYOU, false, {}, dateParam(startD), dateParam(endD));
}

void TFTDBComH::SelHSyoubyouKarteSjym(TDBQuery& qry, const QString& karte, const QString& sjym) {
    // The month text is turned into a start and an end date because injuries are stored with
    // dates, not with a month. From there the path is the same as in SelHSyoubyouKarteStartEnd.
    const auto [start, end] = monthRange(sjym);
    twins::SelSyoubyouPeriod(qry, H_SYOUBYOU, false, karte, start, end);
}

void TFTDBComH::SelHSyoubyouKarteStartEnd(TDBQuery& qry, const QString& karte,
                                          const QDateTime& startD, const QDateTime& endD) {
    twins::SelSyoubyouPeriod(qry, H_SYOUBYOU, false, karte, dateParam(startD), dateParam(endD));
}

void TFTDBComH::SelHSyoubyouRangeHinkai(TDBQuery& qry, const QDateTime& startD) {
    // Finds injuries already running when startD arrives. For 1 May, one begun on 20 April and
    // ended on 1 May is kept, one ended on 30 April is dropped, and one begun on 1 May is dropped
    // unless its other start date is earlier. A NULL end date counts as still open. START_D occurs
    // three times in the text and is bound once.
    Sql(u"SELECT * FROM H_SYOUBYOU AS SY "_s + leftJoinCurrentJyu(u"SY.SY_KARUTE"_s))
        .raw(u"((SY.SY_SYYMD < :START_D) OR (SY.SY_ACTSYYMD < :START_D))"_s)
        .raw(u"((SY.SY_SEYMD IS NULL) OR (SY.SY_SEYMD >= :START_D))"_s)
        .bind(u"START_D"_s, dateParam(startD))
        .orderBy(u"SY.SY_KARUTE,SY.SY_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHSyoubyouKarActSyymd(TDBQuery& qry, const QString& sKarute,
                                        const QDateTime& dActsyymd) {
    // Equality does not match NULL in SQL, so injuries without an SY_ACTSYYMD are not found this
    // way. Injuries sharing that date are sorted by SY_SYYMD, then by record number.
    selectFrom(H_SYOUBYOU)
        .eq(u"SY_KARUTE"_s, sKarute)
        .eq(u"SY_ACTSYYMD"_s, dateParam(dActsyymd))
        .orderBy(u"SY_SYYMD,SY_REC_NO"_s)
        .prepare(qry);
}

int TFTDBComH::GetLastHNiSirial() {
    return GetLastSirial(ComHQry, H_NIKKEI, u"NI_SIRIAL"_s);
}

void TFTDBComH::SelHNiSjymStartEnd(TDBQuery& qry, const QString& niKarute, const QDateTime& niYmds,
                                   const QDateTime& niYmde) {
    twins::SelNiSjymStartEnd(qry, H_NIKKEI, niKarute, dateParam(niYmds), dateParam(niYmde));
}

void TFTDBComH::SelHNiSjymMonth(TDBQuery& qry, const QString& niKarte, const QString& sjym) {
    // Daily records carry a full date, so the month is widened to a date range before the same
    // twin as in SelHNiSjymStartEnd is called.
    const auto [start, end] = monthRange(sjym);
    twins::SelNiSjymStartEnd(qry, H_NIKKEI, niKarte, start, end);
}

void TFTDBComH::SelHNiRangeSjymDayStartEnd(TDBQuery& qry, const QDateTime& niYmds,
                                           const QDateTime& niYmde) {
    twins::SelNiRangeSjymDayStartEnd(qry, H_NIKKEI, dateParam(niYmds), dateParam(niYmde));
}

void TFTDBComH::SelHNiRangeSjymMonth(TDBQuery& qry, const QString& sjym) {
    // Same conversion as in SelHNiSjymMonth, but without a chart, so the records of all charts in
    // the month are in scope.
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
    // Chart and serial are both needed to match; the record number then fixes the order if several
    // rows share the pair.
    Sql(u"SELECT * FROM H_FUSYOYM "_s)
        .eq(u"FYM_KARUTE"_s, fymKarute)
        .eq(u"FYM_SIRIAL"_s, fymSirial)
        .orderBy(u"FYM_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHFusyoYMKarYMD(TDBQuery& qry, const QString& fymKarute,
                                  const QDateTime& fymSyymd) {
    // No sort is given, so when several rows match, their order is up to the database and callers
    // should not rely on the first one.
    Sql(u"SELECT * FROM H_FUSYOYM "_s)
        .eq(u"FYM_KARUTE"_s, fymKarute)
        .eq(u"FYM_SYYMD"_s, dateParam(fymSyymd))
        .prepare(qry);
}

int TFTDBComH::GetLastHOryouSirial() {
    return GetLastSirial(ComHQry, u"H_ORYOU"_s, u"OR_SIRIAL"_s);
}

void TFTDBComH::SelHOryou(TDBQuery& qry, const QString& orKnoym) {
    // The whole OR_KNOYM value is compared, with no SUBSTRING, so the caller must supply the
    // complete key.
    Sql(u"SELECT * FROM H_ORYOU "_s)
        .eq(u"OR_KNOYM"_s, orKnoym)
        .orderBy(u"OR_REC_NO"_s)
        .prepare(qry);
}

int TFTDBComH::GetLastHTekiSirial() {
    return GetLastSirial(ComHQry, H_TEKIYO, u"TE_SIRIAL"_s);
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
    Sql(u"SELECT * FROM H_RYOSYU "_s)
        .eq(u"HR_HKYMD"_s, dateParam(hrHkymd))
        .orderBy(u"HR_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHRyosyuKana(TDBQuery& qry, const QString& hrKana) {
    // A prefix search over the two name parts joined together, so the typed text may run from the
    // first into the second. With "YAMADA" and "TARO", both "YAMA" and "YAMADAT" match, while
    // "TARO" alone does not. An empty hrKana leaves just the wildcard, which puts no limit on the
    // names.
    Sql(u"SELECT * FROM H_RYOSYU "_s)
        .compare(u"CONCAT(HR_KANA1,HR_KANA2)"_s, "LIKE", u"HR_KANA"_s, hrKana + u'%')
        .orderBy(u"CONCAT(HR_KANA1, HR_KANA2),HR_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHRyosyuSirial(TDBQuery& qry, int hrSirial) {
    Sql(u"SELECT * FROM H_RYOSYU "_s)
        .eq(u"HR_SIRIAL"_s, hrSirial)
        .orderBy(u"HR_REC_NO"_s)
        .prepare(qry);
}

bool TFTDBComH::isExistsHReceExeymFdren(const QString& tableName, const QString& reExeym,
                                        const QString& reFdren) {
    // Unlike the receipt selects below, this returns an answer instead of rows, so it needs no
    // query from the caller and borrows ComHQry.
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
    // The deletion also goes through ComHQry, and tableName decides which receipt table loses its
    // rows, so it must match the table used for the selects.
    twins::DelReceExeym(ComHQry, tableName, reExeym);
}

void TFTDBComH::SelHReceTotal(TDBQuery& qry, const QString& tableName, const QString& reExeym) {
    twins::SelReceTotal(qry, tableName, reExeym, false);
}

// ---- Acupuncture only ----

int TFTDBComH::GetLastKeizokuRiyuMstSirial() {
    // The serial comes from KeizokuRiyuMst, whose columns start with KR_; the two selects that
    // follow read the separate table KEIZOKURIYU.
    return GetLastSirial(ComHQry, u"KeizokuRiyuMst"_s, u"KR_SIRIAL"_s);
}

void TFTDBComH::SelKeizokuRiyuSjym(TDBQuery& qry, const QString& kzSjym) {
    Sql(u"SELECT * FROM KEIZOKURIYU "_s)
        .eq(u"KZ_SJYM"_s, kzSjym)
        .orderBy(u"KZ_FDREN,KZ_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelKeizokuRiyuSjymFdrenRange(TDBQuery& qry, const QString& kzSjym,
                                             const QString& startFdren, const QString& endFdren) {
    // Both ends of the KZ_FDREN range are included, and equal start and end values select one
    // number. The two bounds need parameter names of their own because they apply to the same
    // column.
    Sql(u"SELECT * FROM KEIZOKURIYU "_s)
        .eq(u"KZ_SJYM"_s, kzSjym)
        .between(u"KZ_FDREN"_s, u"START_FDREN"_s, startFdren, u"END_FDREN"_s, endFdren)
        .orderBy(u"KZ_FDREN,KZ_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelSejyutuHokokuKaruteCalym(TDBQuery& qry, const QString& shKarute,
                                            const QString& shCalym) {
    selectFrom(SEJYUTUHOKOKU)
        .eq(u"SH_KARUTE"_s, shKarute)
        .eq(u"SH_CALYM"_s, shCalym)
        .orderBy(u"SH_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelSejyutuHokokuKaruteCalymRange(TDBQuery& qry, const QString& shKarute,
                                                 const QString& calymStart,
                                                 const QString& calymEnd) {
    // The month leads the sort because a range can span several of them; the single-month select
    // above needs only the record number.
    selectFrom(SEJYUTUHOKOKU)
        .eq(u"SH_KARUTE"_s, shKarute)
        .between(u"SH_CALYM"_s, u"CALYM_START"_s, calymStart, u"CALYM_END"_s, calymEnd)
        .orderBy(u"SH_CALYM,SH_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelSejyutuHokokuKaruteCalymSecflg(TDBQuery& qry, const QString& shKarute,
                                                  const QString& shCalym, const QString& shSecflg) {
    // The chain calls change sql in place, which is why their results can be ignored on the lines
    // below.
    Sql sql = selectFrom(SEJYUTUHOKOKU);
    sql.eq(u"SH_KARUTE"_s, shKarute).eq(u"SH_CALYM"_s, shCalym);
    // A plain equality could not find rows where SH_SECFLG is NULL, because comparing with NULL is
    // never true in SQL. This call covers both cases, so an empty flag is a search of its own and
    // does not mean that the flag is ignored.
    sql.eqOrNull(u"SH_SECFLG"_s, shSecflg);
    sql.orderBy(u"SH_REC_NO"_s).prepare(qry);
}

void TFTDBComH::SelSejyutuHokokuKaruteCalDay(TDBQuery& qry, const QString& shKarute,
                                             const QDateTime& shCalday) {
    // This filters on the day column SH_CALDAY, not on the month in SH_CALYM, so a report without
    // a day is not found here.
    selectFrom(SEJYUTUHOKOKU)
        .eq(u"SH_KARUTE"_s, shKarute)
        .eq(u"SH_CALDAY"_s, dateParam(shCalday))
        .orderBy(u"SH_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelSejyutuHokokuKaruteCalDayRange(TDBQuery& qry, const QString& shKarute,
                                                  const QDateTime& calDayStart,
                                                  const QDateTime& calDayEnd) {
    // BETWEEN includes both end days. Reports with a NULL SH_CALDAY fall outside whatever the
    // range, even if their SH_CALYM lies in the same period.
    selectFrom(SEJYUTUHOKOKU)
        .eq(u"SH_KARUTE"_s, shKarute)
        .between(u"SH_CALDAY"_s, u"CALDAY_START"_s, dateParam(calDayStart), u"CALDAY_END"_s,
                 dateParam(calDayEnd))
        .orderBy(u"SH_CALDAY,SH_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelSejyutuHokokuSanteiYm(TDBQuery& qry, const QString& santeiYm) {
    // The month is matched against the same SH_CALYM column as in the chart-based selects; leaving
    // out the chart is what makes SH_KARUTE the first sort key.
    selectFrom(SEJYUTUHOKOKU)
        .eq(u"SH_CALYM"_s, santeiYm)
        .orderBy(u"SH_KARUTE,SH_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHOryoUchiSjym(TDBQuery& qry, const QString& ouSjym) {
    Sql(u"SELECT * FROM H_ORYO_UCHI "_s)
        .eq(u"OU_SJYM"_s, ouSjym)
        .orderBy(u"OU_KARUTE,OU_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHOryoUchiSjymKarute(TDBQuery& qry, const QString& ouSjym,
                                       const QString& ouKarute) {
    Sql(u"SELECT * FROM H_ORYO_UCHI "_s)
        .eq(u"OU_SJYM"_s, ouSjym)
        .eq(u"OU_KARUTE"_s, ouKarute)
        .orderBy(u"OU_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHOryoUchiDetailSjym(TDBQuery& qry, const QString& odSjym) {
    selectFrom(H_ORYO_UCHI_DETAIL)
        .eq(u"OD_SJYM"_s, odSjym)
        .orderBy(u"OD_KARUTE,OD_DATE,OD_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHOryoUchiDetailSjymKaruteDate(TDBQuery& qry, const QString& odSjym,
                                                 const QString& odKarute, const QDateTime& odDate) {
    // Month, chart and day must all agree, so a row whose OD_DATE matches but whose OD_SJYM names
    // another month is left out.
    selectFrom(H_ORYO_UCHI_DETAIL)
        .eq(u"OD_SJYM"_s, odSjym)
        .eq(u"OD_KARUTE"_s, odKarute)
        .eq(u"OD_DATE"_s, dateParam(odDate))
        .orderBy(u"OD_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHOryoUchiDetailSjymKaruteDateRange(TDBQuery& qry, const QString& odSjym,
                                                      const QString& odKarute,
                                                      const QDateTime& dateStart,
                                                      const QDateTime& dateEnd) {
    // OD_SJYM still applies alongside the dates, so a date range reaching into the next month does
    // not bring in rows filed under that month.
    selectFrom(H_ORYO_UCHI_DETAIL)
        .eq(u"OD_SJYM"_s, odSjym)
        .eq(u"OD_KARUTE"_s, odKarute)
        .between(u"OD_DATE"_s, u"DATE_START"_s, dateParam(dateStart), u"DATE_END"_s,
                 dateParam(dateEnd))
        .orderBy(u"OD_DATE,OD_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHOryoUchiDetailSjymKarute(TDBQuery& qry, const QString& odSjym,
                                             const QString& odKarute) {
    // Narrows by date as well as by OD_SJYM: a row filed under the month with a NULL date, or a
    // date outside it, is not returned, though SelHOryoUchiDetailSjym would list it.
    const auto [start, end] = monthRange(odSjym);
    // monthRange yields plain dates while the range method takes QDateTime, so both ends are
    // converted to the start of their day.
    SelHOryoUchiDetailSjymKaruteDateRange(qry, odSjym, odKarute, start.startOfDay(),
                                          end.startOfDay());
}

void TFTDBComH::DelHOryoUchiSjymKarute(const QString& odSjym, const QString& odKarute) {
    // Only the detail rows of the chart and month are removed; the row in H_ORYO_UCHI that
    // SelHOryoUchiSjymKarute reads stays. The statement runs at once, and both conditions are
    // needed to keep other charts and other months.
    Sql(u"DELETE FROM "_s + H_ORYO_UCHI_DETAIL + u' ')
        .eq(u"OD_SJYM"_s, odSjym)
        .eq(u"OD_KARUTE"_s, odKarute)
        .execute(ComHQry);
}

void TFTDBComH::SelHOryoUchiDefKaruteNo(TDBQuery& qry, const QString& ofKarute, int ofNo) {
    Sql(u"SELECT * FROM H_ORYO_UCHI_DEF "_s)
        .eq(u"OF_KARUTE"_s, ofKarute)
        .eq(u"OF_NO"_s, ofNo)
        .orderBy(u"OF_REC_NO"_s)
        .prepare(qry);
}

int TFTDBComH::GetLastHOryoUchiAddrSirial() {
    return GetLastSirial(ComHQry, u"H_ORYO_UCHI_ADDR"_s, u"OA_SIRIAL"_s);
}

bool TFTDBComH::IsExistsHOryoUchiAddr(const QString& oaAddr) {
    const Sql count =
        Sql(u"SELECT COUNT(*) AS CNT_DATA FROM H_ORYO_UCHI_ADDR "_s).eq(u"OA_ADDR"_s, oaAddr);
    // COUNT returns a row even when nothing matches, so an unknown address gives 0 and the result
    // is false. Text and parameters are passed separately, which keeps the address a bound value.
    return lookUpInt(ComHQry, count.text(), count.params()) > 0;
}

void TFTDBComH::SelHOryoUchiReceSjym(TDBQuery& qry, const QString& urSjym) {
    Sql(u"SELECT * FROM H_ORYO_UCHI_RECE "_s)
        .eq(u"UR_SJYM"_s, urSjym)
        .orderBy(u"UR_FDREN,UR_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelFukusuSejyutuSetSjym(TDBQuery& qry, const QString& fssSjym) {
    Sql(u"SELECT * FROM FUKUSUSEJYUTUSET "_s)
        .eq(u"FSS_SJYM"_s, fssSjym)
        .orderBy(u"FSS_KARUTE,FSS_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelFukusuSejyutuSetSjymKarute(TDBQuery& qry, const QString& fssSjym,
                                              const QString& fssKarute) {
    Sql(u"SELECT * FROM FUKUSUSEJYUTUSET "_s)
        .eq(u"FSS_SJYM"_s, fssSjym)
        .eq(u"FSS_KARUTE"_s, fssKarute)
        .orderBy(u"FSS_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelH_FsgenkeikalistSJKAR(TDBQuery& qry, const QString& sKl_sjym,
                                         const QString& sKl_karute) {
    Sql(u"SELECT * FROM H_FSGENKEIKALIST "_s)
        .eq(u"KL_SJYM"_s, sKl_sjym)
        .eq(u"KL_KARUTE"_s, sKl_karute)
        .orderBy(u"KL_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelH_FsgenkeikalistSJRangeKAR(TDBQuery& qry, const QString& sKl_sjym_S,
                                              const QString& sKl_sjym_E,
                                              const QString& sKl_karute) {
    // Months come back in descending order, so the first row belongs to the highest month in the
    // range. Rows sharing a month have no further sort key, so their order among themselves is not
    // fixed.
    Sql(u"SELECT * FROM H_FSGENKEIKALIST "_s)
        .between(u"KL_SJYM"_s, u"sSjymS"_s, sKl_sjym_S, u"sSjymE"_s, sKl_sjym_E)
        .eq(u"KL_KARUTE"_s, sKl_karute)
        .orderBy(u"KL_SJYM DESC"_s)
        .prepare(qry);
}

void TFTDBComH::SelHVisitTreatmentSjym(TDBQuery& qry, const QString& sVt_sjym) {
    selectFrom(H_VISITTREATMENT).eq(u"VT_SJYM"_s, sVt_sjym).orderBy(u"VT_REC_NO"_s).prepare(qry);
}

void TFTDBComH::SelHVisitTreatmentSjymKarute(TDBQuery& qry, const QString& sVt_sjym,
                                             const QString& sVt_karute) {
    selectFrom(H_VISITTREATMENT)
        .eq(u"VT_SJYM"_s, sVt_sjym)
        .eq(u"VT_KARUTE"_s, sVt_karute)
        .orderBy(u"VT_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHVisitTreatRangeYmKarDesc(TDBQuery& qry, const QString& sVt_sjym_S,
                                             const QString& sVt_sjym_E, const QString& sVt_karute) {
    // Descending order lets a caller take the first row as the latest visit month in the range for
    // this chart.
    selectFrom(H_VISITTREATMENT)
        .between(u"VT_SJYM"_s, u"sSjymS"_s, sVt_sjym_S, u"sSjymE"_s, sVt_sjym_E)
        .eq(u"VT_KARUTE"_s, sVt_karute)
        .orderBy(u"VT_SJYM DESC"_s)
        .prepare(qry);
}

void TFTDBComH::SelHVTDefault(TDBQuery& qry, const QString& sVd_karute) {
    Sql(u"SELECT * FROM H_VTDEFAULT "_s)
        .eq(u"VD_KARUTE"_s, sVd_karute)
        .orderBy(u"VD_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHVTFacility(TDBQuery& qry, const QString& sVf_Code) {
    Sql(u"SELECT * FROM h_VTFACILITY "_s)
        .eq(u"VF_CODE"_s, sVf_Code)
        .orderBy(u"VF_REC_NO"_s)
        .prepare(qry);
}

QString TFTDBComH::GetHVTFacilityMaxCode() {
    // MAX over an empty table still returns one row, holding NULL, so finding a row does not prove
    // that a code exists.
    Sql(u"SELECT MAX(VF_CODE) AS MAX_VF_CODE FROM h_VTFACILITY "_s).prepare(ComHQry);
    QString code = u"0"_s;
    lookUpFirst(ComHQry, [&](TDBQuery& q) {
        // Keeps the preset "0" when the result is NULL; reading it as text without this test would
        // lose that default.
        if (!q.fields(0).isNull())
            code = q.fields(0).asString();
    });
    return code;
}

QString TFTDBComH::GetVttypeHVTFacility(const QString& sVfCode) {
    // Several rows may share a facility code, so the sort decides which one LIMIT 1 keeps: the one
    // with the lowest record number.
    Sql(u"SELECT VF_VTTYPE FROM h_VTFACILITY "_s)
        .eq(u"VF_CODE"_s, sVfCode)
        .orderBy(u"VF_REC_NO"_s)
        .tail(u"LIMIT 1 "_s)
        .prepare(ComHQry);
    QString vtType = u"0"_s;
    // The preset value is replaced only when a row is found, so an unknown facility code gives
    // "0".
    lookUpFirst(ComHQry, [&](TDBQuery& q) { vtType = q.fields(0).asString(); });
    return vtType;
}

void TFTDBComH::SelHVT_HVFLeftJoinSjym(TDBQuery& qry, const QString& sVt_sjym) {
    // VT_STR1 holds the facility code of a visit. The LEFT JOIN keeps visits whose code has no
    // facility row and gives them NULL facility columns; an inner join would lose them.
    Sql(u"SELECT * FROM H_VISITTREATMENT   LEFT JOIN H_VTFACILITY ON VT_STR1=VF_CODE "_s)
        .eq(u"VT_SJYM"_s, sVt_sjym)
        .orderBy(u"VT_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComH::SelHVT_FacilityCountSjym(TDBQuery& qry, const QString& sVt_sjym) {
    // Returns one row per facility code with its number of visit rows in the month. Codes "1",
    // "1", "2" and a NULL give "1" with 2 and "2" with 1, because rows without a code are filtered
    // out before grouping.
    Sql(u"SELECT VT_STR1, COUNT(*) AS FAC_COUNT FROM H_VISITTREATMENT "_s)
        .eq(u"VT_SJYM"_s, sVt_sjym)
        .raw(u"(ifnull(VT_STR1,'') <> '')"_s)
        .groupBy(u"VT_STR1"_s)
        .prepare(qry);
}
