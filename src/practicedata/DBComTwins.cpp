/*
 * Builds the SQL for visits, injuries, daily records, remarks and receipts on whichever table the
 * caller names, so one text serves several sets of tables. Most functions chain conditions and an
 * order onto an Sql object and prepare it in the caller's query; the receipt delete runs at once,
 * and the receipt existence test reads its count itself. Receipt table names go through
 * ReceTableName, the others enter the text as passed. Nothing is kept between calls. Many
 * conditions cut a chart or month out of a combined key by position, so they depend on fixed-width
 * text.
 */
#include "practicedata/DBComTwins.h"

#include "dates/ComDateUtilSub.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;
using namespace Qt::Literals::StringLiterals;

namespace {

// TU_KNOYM begins with five characters of chart followed by four of month: "001230507" gives chart
// "00123" and month "0507". The fixed widths let months be compared as text.
const QString TU_MONTH = u"SUBSTRING(TU_KNOYM,6,4)"_s;
const QString TU_CHART = u"SUBSTRING(TU_KNOYM,1,5)"_s;
const QString TU_ORDER = u"TU_KNOYM,TU_REC_NO"_s;

// Expects the daily table under the alias NI. The trailing space is needed because SelNiListYmd
// puts "FROM" directly behind it.
QString niSums() {
    return u"SUM(NI.NI_GAKU1) AS SUM_NI_GAKU1, SUM(NI.NI_GAKU2) AS SUM_NI_GAKU2, "
           "SUM(NI.NI_JIPPI) AS SUM_NI_JIPPI, SUM(NI.NI_GAKU3) AS SUM_NI_GAKU3, "
           "SUM(NI.NI_CALESS) AS SUM_NI_CALESS "_s;
}

// The trailing space keeps the name apart from the clause that follows. `table` may include an
// alias, as in SelTuRangeExistsNiFromTo.
Sql selectFrom(const QString& table) {
    return Sql(u"SELECT * FROM "_s + table + u' ');
}

// The charts with a daily record in the period.
Sql nikkeiCharts(const QString& nikkei, const QDateTime& dateS, const QDateTime& dateE) {
    // This is nested in other queries, so an outer query should not use DATE_S or DATE_E for
    // different values. A chart may appear repeatedly, which does no harm inside IN.
    return Sql(u"SELECT NI_KARUTE FROM "_s + nikkei + u' ')
        .between(u"NI_YMD"_s, u"DATE_S"_s, dateParam(dateS), u"DATE_E"_s, dateParam(dateE));
}

} // namespace

namespace twins {

void SelMtokeiReceHoken(TDBQuery& qry, const QString& tableName, const QString& reExeym) {
    // Rows of RE_SYUB '51' are matched by a composed code, the others by RE_HO_CODE: '51' with
    // RE_JITI '1234' looks for HO_CODE '511234'. RE_SYUB is compared as text.
    const Sql codes = Sql(u"SELECT DISTINCT CASE WHEN RE.RE_SYUB = '51' THEN "
                          "CONCAT(RE.RE_SYUB, RE.RE_JITI) ELSE RE.RE_HO_CODE END FROM "_s +
                          ReceTableName(tableName) + u" AS RE "_s)
                          .eq(u"RE.RE_EXEYM"_s, reExeym)
                          .raw(u"(RE.RE_SYUB <= '51')"_s);
    Sql(u"SELECT * FROM HOKENSYA AS HO "_s)
        .in(u"HO.HO_CODE"_s, codes)
        .orderBy(u"HO.HO_CODE,HO.HO_REC_NO"_s)
        .prepare(qry);
}

void SelJyuInNikkei(TDBQuery& qry, const QString& nikkei, bool currentOnly, const QDateTime& dateS,
                    const QDateTime& dateE) {
    Sql sql(u"SELECT * FROM JYUSIN AS JU "_s);
    // Without this condition a chart can return several JYUSIN rows, so the order below then adds
    // JU_KARRIRE to sort them within the chart.
    if (currentOnly)
        sql.raw(u"(JU.JU_IDOYMD IS NULL)"_s);
    sql.in(u"JU.JU_KARUTE"_s, nikkeiCharts(nikkei, dateS, dateE))
        .orderBy(currentOnly ? u"JU.JU_KARUTE,JU.JU_REC_NO"_s
                             : u"JU.JU_KARUTE,JU.JU_KARRIRE,JU.JU_REC_NO"_s)
        .prepare(qry);
}

// ---- Visits ----

void SelTuSjym(TDBQuery& qry, const QString& tuuin, const QString& tuKnoym) {
    selectFrom(tuuin).eq(u"TU_KNOYM"_s, tuKnoym).orderBy(u"TU_REC_NO"_s).prepare(qry);
}

void SelTuStartEnd(TDBQuery& qry, const QString& tuuin, const QString& tuKnoyms,
                   const QString& tuKnoyme) {
    // The bounds are whole keys with the chart in front. "001230501" to "001230512" covers months
    // of one chart, but bounds with different charts take in every month of the charts between
    // them.
    selectFrom(tuuin)
        .between(u"TU_KNOYM"_s, u"TU_KNOYMS"_s, tuKnoyms, u"TU_KNOYME"_s, tuKnoyme)
        .orderBy(TU_ORDER)
        .prepare(qry);
}

void SelTuSjymOnly(TDBQuery& qry, const QString& tuuin, const QString& sjym, bool isZeroNot) {
    Sql sql = selectFrom(tuuin);
    // Only the month part is compared, so the visits of all charts in that month are found.
    sql.compare(TU_MONTH, "=", u"SJYM"_s, sjym);
    if (isZeroNot)
        sql.ne(u"TU_TDT"_s, NO_TREATMENT_DAYS);
    sql.orderBy(TU_ORDER).prepare(qry);
}

void SelTuSjymOnlyRange(TDBQuery& qry, const QString& tuuin, const QString& sjymS,
                        const QString& sjymE, bool isZeroNot) {
    Sql sql = selectFrom(tuuin);
    // Unlike SelTuStartEnd this limits the month alone, whatever the chart.
    sql.between(TU_MONTH, u"SJYM_S"_s, sjymS, u"SJYM_E"_s, sjymE);
    if (isZeroNot)
        sql.ne(u"TU_TDT"_s, NO_TREATMENT_DAYS);
    sql.orderBy(TU_ORDER).prepare(qry);
}

void SelTuLast(TDBQuery& qry, const QString& tuuin, bool inRange, const QString& sjymS,
               const QString& sjymE) {
    // Within a group the first five characters are equal, so the largest TU_KNOYM is the one with
    // the latest month: of "001230503" and "001230507" the second remains. Visits without
    // treatment days are dropped before the maximum is taken, so they cannot hide an earlier
    // month.
    Sql last(u"SELECT MAX(TU_KNOYM) AS MAX_TU_KNOYM FROM "_s + tuuin + u' ');
    last.ne(u"TU_TDT"_s, NO_TREATMENT_DAYS);
    if (inRange)
        last.between(TU_MONTH, u"SJYM_S"_s, sjymS, u"SJYM_E"_s, sjymE);
    last.groupBy(TU_CHART);
    // The grouped query yields only keys, so it is joined back to fetch whole rows. Its text
    // carries placeholders, and their values must be handed over with bind(). The join uses
    // TU_KNOYM alone, so rows sharing that key all come back.
    Sql(u"SELECT * FROM "_s + tuuin + u" AS TU INNER JOIN ( "_s + last.text() +
        u" ) AS TU2 ON TU.TU_KNOYM = TU2.MAX_TU_KNOYM "_s)
        .bind(last.params())
        .orderBy(u"TU.TU_KNOYM, TU.TU_REC_NO"_s)
        .prepare(qry);
}

void SelTuLastKarte(TDBQuery& qry, const QString& tuuin, const QString& tuKarte) {
    // With the chart fixed, descending TU_KNOYM means latest month first, and LIMIT 1 keeps that
    // one. Among equal keys the lowest record number wins.
    selectFrom(tuuin)
        .compare(TU_CHART, "=", u"TU_KARTE"_s, tuKarte)
        .ne(u"TU_TDT"_s, NO_TREATMENT_DAYS)
        .orderBy(u"TU_KNOYM DESC, TU_REC_NO"_s)
        .tail(u"LIMIT 1"_s)
        .prepare(qry);
}

void SelTuLastKarteSjym(TDBQuery& qry, const QString& tuuin, const QString& tuKarte,
                        const QString& tuSjym) {
    // The month limit is inclusive: with months 0503 and 0506 on file, tuSjym "0505" returns 0503
    // and "0506" returns 0506.
    selectFrom(tuuin)
        .compare(TU_CHART, "=", u"TU_KARTE"_s, tuKarte)
        .compare(TU_MONTH, "<=", u"TU_SJYM"_s, tuSjym)
        .ne(u"TU_TDT"_s, NO_TREATMENT_DAYS)
        .orderBy(u"TU_KNOYM DESC, TU_REC_NO"_s)
        .tail(u"LIMIT 1"_s)
        .prepare(qry);
}

void SelTuRangeExistsNiFromTo(TDBQuery& qry, const QString& tuuin, const QString& nikkei,
                              const QDateTime& dateS, const QDateTime& dateE) {
    // The period selects charts, not visits: a chart with a daily record between dateS and dateE
    // returns its visits up to the month of dateE, including those before dateS. DateToWarekiYM
    // brings dateE into the form of the month part. The SUBSTRINGs are written out because the
    // constants lack the TU prefix.
    selectFrom(tuuin + u" AS TU"_s)
        .in(u"SUBSTRING(TU.TU_KNOYM,1,5)"_s, nikkeiCharts(nikkei, dateS, dateE))
        .compare(u"SUBSTRING(TU.TU_KNOYM,6,4)"_s, "<=", u"SJYM_E"_s, DateToWarekiYM(dateE.date()))
        .ne(u"TU.TU_TDT"_s, NO_TREATMENT_DAYS)
        .orderBy(u"TU.TU_KNOYM,TU.TU_REC_NO"_s)
        .prepare(qry);
}

// ---- Injuries ----

void SelSyoubyouPeriod(TDBQuery& qry, const QString& syoubyou, bool judo, const QString& karte,
                       const QDate& startD, const QDate& endD) {
    Sql sql = selectFrom(syoubyou);
    if (!karte.isEmpty())
        sql.eq(u"SY_KARUTE"_s, karte);
    // This is a text comparison, so '10' passes but '95' does not, and empty or NULL keys are
    // dropped.
    if (judo)
        sql.raw(u"(SY_SORT BETWEEN '0' AND '9')"_s);
    // An injury counts if it starts in the period, ends in it, began earlier and is still open, or
    // began earlier and ends later. For 1 to 30 April, 10 March to 5 April matches the second
    // case, while 10 to 20 March matches none. END_D occurs in both conditions and must carry the
    // same value in each.
    sql.compare(u"SY_SYYMD"_s, "<=", u"END_D"_s, endD)
        .raw(u"( ((SY_SYYMD >= :START_D) AND (SY_SYYMD <= :END_D )) OR "
             "  ((SY_SEYMD >= :START_D) AND (SY_SEYMD <= :END_D )) OR "
             "  ((SY_SYYMD < :START_D)  AND (SY_SEYMD IS NULL   )) OR "
             "  ((SY_SYYMD < :START_D)  AND (SY_SEYMD > :END_D )) )"_s,
             {{u"START_D"_s, startD}, {u"END_D"_s, endD}});
    // The chart leads the order only when all charts are listed; for a single chart it would be
    // constant.
    if (judo)
        sql.orderBy(karte.isEmpty() ? u"SY_KARUTE,SY_SORT,SY_SYYMD,SY_REC_NO"_s
                                    : u"SY_SORT,SY_SYYMD,SY_REC_NO"_s);
    else
        sql.orderBy(karte.isEmpty() ? u"SY_KARUTE, SY_REC_NO"_s : u"SY_REC_NO"_s);
    sql.prepare(qry);
}

void SelSyoubyouSirial(TDBQuery& qry, const QString& syoubyou, int sySirial) {
    selectFrom(syoubyou).eq(u"SY_SIRIAL"_s, sySirial).orderBy(u"SY_REC_NO"_s).prepare(qry);
}

// ---- Daily records ----

void SelNiSjymStartEnd(TDBQuery& qry, const QString& nikkei, const QString& niKarute,
                       const QDate& niYmds, const QDate& niYmde) {
    selectFrom(nikkei)
        .eq(u"NI_KARUTE"_s, niKarute)
        .between(u"NI_YMD"_s, u"NI_YMDS"_s, niYmds, u"NI_YMDE"_s, niYmde)
        .orderBy(u"NI_YMD, NI_REC_NO"_s)
        .prepare(qry);
}

void SelNiRangeSjymDayStartEnd(TDBQuery& qry, const QString& nikkei, const QDate& niYmds,
                               const QDate& niYmde) {
    // Covers all charts and sorts by record number alone, so the rows need not come in date order.
    selectFrom(nikkei)
        .between(u"NI_YMD"_s, u"NI_YMDS"_s, niYmds, u"NI_YMDE"_s, niYmde)
        .orderBy(u"NI_REC_NO"_s)
        .prepare(qry);
}

void SelNiJyuRangeSjymDay(TDBQuery& qry, const QString& nikkei, const QDateTime& niYmd) {
    // The left join keeps daily records that find no patient row; their joined columns are then
    // NULL.
    Sql(u"SELECT * FROM "_s + nikkei + u" AS NI "_s + leftJoinCurrentJyu(u"NI.NI_KARUTE"_s))
        .eq(u"NI.NI_YMD"_s, dateParam(niYmd))
        .orderBy(u"NI.NI_REC_NO"_s)
        .prepare(qry);
}

void SelNiListKarute(TDBQuery& qry, const QString& nikkei, const QDateTime& symds,
                     const QDateTime& symde) {
    // The join must add at most one JYUSIN row per chart. A second one would double CNT_NI_YMD and
    // every sum, because the daily rows are multiplied before grouping.
    Sql(u"SELECT NI.NI_KARUTE, COUNT(NI.NI_YMD) AS CNT_NI_YMD, "_s + niSums() + u", JU.* FROM "_s +
        nikkei + u" AS NI "_s + leftJoinCurrentJyu(u"NI.NI_KARUTE"_s))
        .between(u"NI.NI_YMD"_s, u"SYMDS"_s, dateParam(symds), u"SYMDE"_s, dateParam(symde))
        .groupBy(u"NI.NI_KARUTE"_s)
        .orderBy(u"NI.NI_KARUTE"_s)
        .prepare(qry);
}

void SelNiListYmd(TDBQuery& qry, const QString& nikkei, const QDateTime& symds,
                  const QDateTime& symde) {
    // COUNT counts records, not distinct charts: two records of one chart on the same day add 2.
    Sql(u"SELECT NI.NI_YMD, COUNT(NI.NI_KARUTE) AS CNT_NI_KARUTE, "_s + niSums() + u"FROM "_s +
        nikkei + u" AS NI "_s)
        .between(u"NI.NI_YMD"_s, u"SYMDS"_s, dateParam(symds), u"SYMDE"_s, dateParam(symde))
        .groupBy(u"NI.NI_YMD"_s)
        .orderBy(u"NI.NI_YMD"_s)
        .prepare(qry);
}

// ---- Remarks ----

void SelTekiYmFdren(TDBQuery& qry, const QString& tekiyo, const QString& teYmfdren) {
    selectFrom(tekiyo).eq(u"TE_YMFDREN"_s, teYmfdren).orderBy(u"TE_REC_NO"_s).prepare(qry);
}

void SelTekiYmFdrenRange(TDBQuery& qry, const QString& tekiyo, const QString& teYmfdrenS,
                         const QString& teYmfdrenE) {
    // The bounds are compared as text over the whole key, so both must have the same layout as
    // TE_YMFDREN.
    selectFrom(tekiyo)
        .between(u"TE_YMFDREN"_s, u"TE_YMFDREN_S"_s, teYmfdrenS, u"TE_YMFDREN_E"_s, teYmfdrenE)
        .orderBy(u"TE_YMFDREN,TE_REC_NO"_s)
        .prepare(qry);
}

void SelTekiSjymOnly(TDBQuery& qry, const QString& tekiyo, const QString& argSjym) {
    // The first four characters of TE_YMFDREN are matched against the month, so all keys of that
    // month are found whatever follows.
    selectFrom(tekiyo)
        .compare(u"SUBSTRING(TE_YMFDREN,1,4)"_s, "=", u"SJYM"_s, argSjym)
        .orderBy(u"TE_YMFDREN,TE_REC_NO"_s)
        .prepare(qry);
}

// ---- Receipts ----

bool isExistsReceExeymFdren(TDBQuery& own, const QString& tableName, const QString& reExeym,
                            const QString& reFdren) {
    // The text and its parameters are passed on separately, and both must come from this same
    // object. COUNT returns a row even when nothing matches, so an absent receipt reads as 0 and
    // gives false.
    const Sql count =
        Sql(u"SELECT COUNT(RE_FDREN) AS FDRENCNT FROM "_s + ReceTableName(tableName) + u' ')
            .eq(u"RE_EXEYM"_s, reExeym)
            .eq(u"RE_FDREN"_s, reFdren);
    return lookUpInt(own, count.text(), count.params()) > 0;
}

void SelReceRecNo(TDBQuery& qry, const QString& tableName, int reRecNo) {
    selectFrom(ReceTableName(tableName)).eq(u"RE_REC_NO"_s, reRecNo).prepare(qry);
}

void SelReceExeym(TDBQuery& qry, const QString& tableName, const QString& reExeym) {
    selectFrom(ReceTableName(tableName))
        .eq(u"RE_EXEYM"_s, reExeym)
        .orderBy(u"RE_REC_NO"_s)
        .prepare(qry);
}

void SelReceExeymKarute(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                        const QString& reKarute) {
    selectFrom(ReceTableName(tableName))
        .eq(u"RE_EXEYM"_s, reExeym)
        .eq(u"RE_KARUTE"_s, reKarute)
        .orderBy(u"RE_REC_NO"_s)
        .prepare(qry);
}

void SelReceExeymFdren(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                       const QString& reFdren) {
    selectFrom(ReceTableName(tableName))
        .eq(u"RE_EXEYM"_s, reExeym)
        .eq(u"RE_FDREN"_s, reFdren)
        .orderBy(u"RE_REC_NO"_s)
        .prepare(qry);
}

void DelReceExeym(TDBQuery& own, const QString& tableName, const QString& reExeym) {
    // Executes immediately, unlike the selects, and removes the receipts of all charts for that
    // reExeym.
    Sql(u"DELETE FROM "_s + ReceTableName(tableName) + u' ')
        .eq(u"RE_EXEYM"_s, reExeym)
        .execute(own);
}

void SelReceTotal(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                  bool withoutKyosei) {
    // Gives one row per pair of RE_SYUB and RE_HKSORT. SUM and AVG skip NULL amounts, so the
    // average can rest on fewer receipts than CNT_RE_SYUB shows.
    Sql sql(u"SELECT RE_SYUB ,RE_HKSORT ,COUNT( RE_SYUB) AS CNT_RE_SYUB ,"
            "SUM( RE_PRNSGN) AS SUM_RE_PRNSGN,SUM( RE_GOKEI ) AS SUM_RE_GOKEI,"
            "SUM( RE_SEIKYU ) AS SUM_RE_SEIKYU,AVG( RE_GOKEI ) AS AVG_RE_GOKEI FROM "_s +
            ReceTableName(tableName) + u' ');
    // Without ifnull a NULL code would make the comparison NULL and drop the row; as '' it differs
    // from the excluded code and stays in the totals. The RE_KYOSEI condition below relies on the
    // same effect.
    sql.eq(u"RE_EXEYM"_s, reExeym).raw(u"(ifnull(RE_HO_CODE,'') <> '00000001')"_s);
    if (withoutKyosei)
        sql.raw(u"(ifnull(RE_KYOSEI,'') <> '9')"_s);
    sql.groupBy(u"RE_SYUB, RE_HKSORT"_s).orderBy(u"RE_SYUB, RE_HKSORT"_s).prepare(qry);
}

} // namespace twins
