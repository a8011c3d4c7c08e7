/*
 * Supplies the statements for patients, visits, injuries, daily records, remarks, consultations
 * and the receipt tables. The look-ups take the caller's query and set it up with a statement,
 * mostly leaving it to the caller to open; the consultation list with patient names opens it
 * itself. Last numbers, existence checks and deletions run on the member ComJQry instead, so each
 * of them replaces the statement that was there before. Many methods only add a table name and
 * pass the call on to the twins functions. Months are turned into a start and an end by monthRange
 * where the table stores full dates.
 */
#include "practicedata/DBComJ.h"

#include "db/DBConnect.h"
#include "practicedata/DBCom.h"
#include "practicedata/DBComTwins.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;
using namespace Qt::Literals::StringLiterals;

namespace {

// These names tell the twins functions and GetLastSirial which table to work on.
const QString TUUIN = u"TUUIN"_s;
const QString SYOUBYOU = u"SYOUBYOU"_s;
const QString NIKKEI = u"NIKKEI"_s;
const QString TEKIYO = u"TEKIYO"_s;

// The alias JU is part of the contract: the conditions added by the callers name their columns
// with this prefix.
Sql jyusin() {
    return Sql(u"SELECT * FROM JYUSIN AS JU "_s);
}

// Comes without a sort order, unlike the helpers below, so each caller has to add one.
Sql syoubyou() {
    return Sql(u"SELECT * FROM SYOUBYOU "_s);
}

// Sorts by the two kana columns joined together. In MySQL the joined value is NULL as soon as one
// part is NULL, and such rows come first.
Sql ryosyu() {
    return Sql(u"SELECT * FROM RYOSYU "_s).orderBy(u"CONCAT(RS_KANA1,RS_KANA2),RS_REC_NO"_s);
}

Sql ryosyu2() {
    return Sql(u"SELECT * FROM RYOSYU2 "_s).orderBy(u"CONCAT(RSS_KANA1,RSS_KANA2),RSS_REC_NO"_s);
}

Sql cyoki() {
    return Sql(u"SELECT * FROM cyoki_data "_s).orderBy(u"CK_REC_NO"_s);
}

Sql denAnpo() {
    return Sql(u"SELECT * FROM DenryoAnpoDetail "_s).orderBy(u"DA_REC_NO"_s);
}

// Counts the receipts of a month in the receipt table the caller names.
Sql receCount(const QString& tableName, const QString& reExeym) {
    // A table name cannot be bound as a parameter, so it goes into the text by way of
    // ReceTableName. COUNT on RE_KARUTE passes over rows where that column is NULL.
    return Sql(u"SELECT COUNT(RE_KARUTE) AS KARUTECNT FROM "_s + ReceTableName(tableName) + u' ')
        .eq(u"RE_EXEYM"_s, reExeym);
}

} // namespace

// The connection is picked up once, at construction. If FTDBConnect is still null then, the query
// starts without one and does not gain it by itself later.
TFTDBComJ::TFTDBComJ() : ComJQry(FTDBConnect ? &FTDBConnect->FMainCon : nullptr) {}

void TFTDBComJ::SelMtokeiReceHoken(TDBQuery& qry, const QString& tableName,
                                   const QString& reExeym) {
    twins::SelMtokeiReceHoken(qry, tableName, reExeym);
}

// Differs from SelJyuRireInNikkei only in the flag true.
void TFTDBComJ::SelJyuNewInNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE) {
    twins::SelJyuInNikkei(qry, NIKKEI, true, dateS, dateE);
}

void TFTDBComJ::SelJyuRireInNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE) {
    twins::SelJyuInNikkei(qry, NIKKEI, false, dateS, dateE);
}

// The period applies to the entries in HOKEN_GAI, not to the patient. Since IN is used and not a
// join, a patient with several entries in the period still appears once per JYUSIN row. Only rows
// without JU_IDOYMD are taken.
void TFTDBComJ::SelJyuNewInHokengai(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE) {
    jyusin()
        .raw(u"(JU.JU_IDOYMD IS NULL)"_s)
        .in(u"JU.JU_KARUTE"_s,
            Sql(u"SELECT KARUTE FROM HOKEN_GAI "_s)
                .between(u"YMD"_s, u"DATE_S"_s, dateParam(dateS), u"DATE_E"_s, dateParam(dateE)))
        .orderBy(u"JU.JU_KARUTE,JU.JU_REC_NO"_s)
        .prepare(qry);
}

// TU_KNOYM is cut into two parts: characters 1 to 5 are compared with JU_KARUTE and characters 6
// to 9 with the month. "001230604" thus stands for "00123" and "0604". There is no condition on
// JU_IDOYMD, so all JYUSIN rows of the patient are returned. Visits with NO_TREATMENT_DAYS do not
// count.
void TFTDBComJ::SelJyuRireInTuuin(TDBQuery& qry, const QString& argSjym) {
    jyusin()
        .in(u"JU.JU_KARUTE"_s, Sql(u"SELECT SUBSTRING(TU_KNOYM,1,5) FROM TUUIN "_s)
                                   .compare(u"SUBSTRING(TU_KNOYM,6,4)"_s, "=", u"SJYM"_s, argSjym)
                                   .ne(u"TU_TDT"_s, NO_TREATMENT_DAYS))
        .orderBy(u"JU.JU_KARUTE,JU.JU_KARRIRE,JU.JU_REC_NO"_s)
        .prepare(qry);
}

// ---- Visits ----

int TFTDBComJ::GetLastTuSirial() {
    return GetLastSirial(ComJQry, TUUIN, u"TU_SIRIAL"_s);
}

// Expects the whole combined key, patient number and month together, whereas SelTuSjymOnly is
// given the month alone.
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

// Each row carries the visit, the joined patient columns and the running number TU_TUCNT. The
// derived table TU_NUM has a single row, so the cross join adds no rows and merely sets the
// counter to 0 again for each execution. The LEFT JOIN keeps visits for which no patient row is
// found.
void TFTDBComJ::SelTuJyuSjymOnly(TDBQuery& qry, const QString& sjym) {
    // The counter starts inside the statement: a prepared statement cannot carry the
    // "SET @num:=0; " in front of it.
    Sql(u"SELECT @num:=@num+1 as TU_TUCNT, TUUIN.* ,JU.* FROM TUUIN "
        "  CROSS JOIN (SELECT @num:=0) AS TU_NUM "_s +
        leftJoinCurrentJyu(u"SUBSTRING(TU_KNOYM,1,5)"_s))
        .compare(u"SUBSTRING(TU_KNOYM,6,4)"_s, "=", u"SJYM"_s, sjym)
        .ne(u"TU_TDT"_s, NO_TREATMENT_DAYS)
        .orderBy(u"TU_KNOYM, TU_REC_NO"_s)
        .prepare(qry);
}

// Asks for no particular patient or month, hence the two empty arguments.
void TFTDBComJ::SelTuLastAll(TDBQuery& qry) {
    twins::SelTuLast(qry, TUUIN, false, {}, {});
}

void TFTDBComJ::SelTuLastKarte(TDBQuery& qry, const QString& tuKarte) {
    twins::SelTuLastKarte(qry, TUUIN, tuKarte);
}

void TFTDBComJ::SelTuLastKarteSjym(TDBQuery& qry, const QString& tuKarte, const QString& tuSjym) {
    twins::SelTuLastKarteSjym(qry, TUUIN, tuKarte, tuSjym);
}

// Needs two tables, so both the visit and the daily record table are named.
void TFTDBComJ::SelTuRangeExistsNiFromTo(TDBQuery& qry, const QDateTime& dateS,
                                         const QDateTime& dateE) {
    twins::SelTuRangeExistsNiFromTo(qry, TUUIN, NIKKEI, dateS, dateE);
}

// ---- Injuries ----

int TFTDBComJ::GetLastSyoubyouSirial() {
    return GetLastSirial(ComJQry, SYOUBYOU, u"SY_SIRIAL"_s);
}

void TFTDBComJ::SelSyoubyouSirial(TDBQuery& qry, int sySirial) {
    twins::SelSyoubyouSirial(qry, SYOUBYOU, sySirial);
}

// This and the next three methods share SelSyoubyouPeriod. They differ in whether a patient is
// named, with an empty argument for none, and in whether the period comes as dates or as a month.
void TFTDBComJ::SelSyoubyouStartEnd(TDBQuery& qry, const QDateTime& startD, const QDateTime& endD) {
    twins::SelSyoubyouPeriod(qry, SYOUBYOU, true, {}, dateParam(startD), dateParam(endD));
}

void TFTDBComJ::SelSyoubyouSjym(TDBQuery& qry, const QString& sjym) {
    // The month becomes a pair of dates, so that the search runs through the same period condition
    // as SelSyoubyouStartEnd.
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

// Has no period condition: returns every injury stored for the patient, in the order of record
// numbers.
void TFTDBComJ::SelSyoubyouKarte(TDBQuery& qry, const QString& syKarute) {
    syoubyou().eq(u"SY_KARUTE"_s, syKarute).orderBy(u"SY_REC_NO"_s).prepare(qry);
}

// The same SY_FSCD can occur several times for one patient with different SY_SYYMD;
// SelSyoubyouKarteFscdSyymd narrows it down by that date.
void TFTDBComJ::SelSyoubyouKarteFscd(TDBQuery& qry, const QString& syKarute,
                                     const QString& syFscd) {
    syoubyou()
        .eq(u"SY_KARUTE"_s, syKarute)
        .eq(u"SY_FSCD"_s, syFscd)
        .orderBy(u"SY_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComJ::SelSyoubyouKarteFscdSyymd(TDBQuery& qry, const QString& syKarute,
                                          const QString& syFscd, const QDateTime& sySyymd) {
    syoubyou()
        .eq(u"SY_KARUTE"_s, syKarute)
        .eq(u"SY_FSCD"_s, syFscd)
        .eq(u"SY_SYYMD"_s, dateParam(sySyymd))
        .orderBy(u"SY_REC_NO"_s)
        .prepare(qry);
}

// Collects injuries without an outcome, where SY_TENKI is NULL or '0'. The date limit is
// exclusive: for 2024-04-01 an injury of 2024-03-31 is included and one of 2024-04-01 is not. The
// outer brackets stop the OR from bypassing the date condition.
void TFTDBComJ::SelSyoubyouGetsuji(TDBQuery& qry, const QDateTime& befYmd) {
    syoubyou()
        .raw(u"((SY_TENKI IS NULL) OR (SY_TENKI = '0'))"_s)
        .compare(u"SY_SYYMD"_s, "<", u"BEF_YMD"_s, dateParam(befYmd))
        .orderBy(u"SY_KARUTE,SY_REC_NO"_s)
        .prepare(qry);
}

// ---- Daily records ----

int TFTDBComJ::GetLastNiSirial() {
    return GetLastSirial(ComJQry, NIKKEI, u"NI_SIRIAL"_s);
}

// Compares NI_YMD for equality with one day; SelNiRangeSjymDay does the same without the patient.
void TFTDBComJ::SelNiSjymDay(TDBQuery& qry, const QString& niKarute, const QDateTime& niYmd) {
    Sql(u"SELECT * FROM NIKKEI "_s)
        .eq(u"NI_KARUTE"_s, niKarute)
        .eq(u"NI_YMD"_s, dateParam(niYmd))
        .orderBy(u"NI_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComJ::SelNiSjymStartEnd(TDBQuery& qry, const QString& niKarute, const QDateTime& niYmds,
                                  const QDateTime& niYmde) {
    twins::SelNiSjymStartEnd(qry, NIKKEI, niKarute, dateParam(niYmds), dateParam(niYmde));
}

// Same statement as SelNiSjymStartEnd, with the limits taken from the month.
void TFTDBComJ::SelNiSjymMonth(TDBQuery& qry, const QString& niKarte, const QString& sjym) {
    const auto [start, end] = monthRange(sjym);
    twins::SelNiSjymStartEnd(qry, NIKKEI, niKarte, start, end);
}

void TFTDBComJ::SelNiRangeSjymDay(TDBQuery& qry, const QDateTime& niYmd) {
    Sql(u"SELECT * FROM NIKKEI "_s)
        .eq(u"NI_YMD"_s, dateParam(niYmd))
        .orderBy(u"NI_REC_NO"_s)
        .prepare(qry);
}

void TFTDBComJ::SelNiRangeSjymDayStartEnd(TDBQuery& qry, const QDateTime& niYmds,
                                          const QDateTime& niYmde) {
    twins::SelNiRangeSjymDayStartEnd(qry, NIKKEI, dateParam(niYmds), dateParam(niYmde));
}

// Month form of SelNiRangeSjymDayStartEnd, again covering all patients.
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

// Returns one row per patient with two columns, NI_KARUTE and NI_LASTDAY. The day itself is
// excluded: with records on 2024-03-10, 2024-03-28 and 2024-04-01, the limit 2024-04-01 gives
// 2024-03-28. A patient whose records all lie on or after the limit has no row.
void TFTDBComJ::SelNiLastBeforeYmd(TDBQuery& qry, const QDateTime& befYmd) {
    Sql(u"SELECT NI_KARUTE, MAX(NI_YMD) AS NI_LASTDAY FROM NIKKEI "_s)
        .compare(u"NI_YMD"_s, "<", u"BEF_YMD"_s, dateParam(befYmd))
        .groupBy(u"NI_KARUTE"_s)
        .orderBy(u"NI_KARUTE"_s)
        .prepare(qry);
}

// ---- Remarks and consultations ----

int TFTDBComJ::GetLastTekiSirial() {
    return GetLastSirial(ComJQry, TEKIYO, u"TE_SIRIAL"_s);
}

// Takes the remark key as a whole; SelTekiYmFdrenRange takes a lower and an upper key.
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

// SO_KNOYM is compared in full, so patient number and month must both be right.
void TFTDBComJ::SelSoudanKnoym(TDBQuery& qry, const QString& soKnoym) {
    Sql(u"SELECT * FROM SOUDAN "_s).eq(u"SO_KNOYM"_s, soKnoym).orderBy(u"SO_REC_NO"_s).prepare(qry);
}

// Looks only at characters 6 to 9 of the key, the month, and so returns the consultations of all
// patients.
void TFTDBComJ::SelSoudanSjymOnly(TDBQuery& qry, const QString& argSjym) {
    Sql(u"SELECT * FROM SOUDAN "_s)
        .compare(u"SUBSTRING(SO_KNOYM,6,4)"_s, "=", u"SJYM"_s, argSjym)
        .orderBy(u"SO_KNOYM,SO_REC_NO"_s)
        .prepare(qry);
}

// Unlike the other look-ups this one opens the query and reports whether it has rows. On true the
// caller can read qry at once. The INNER JOIN drops patients without a consultation and
// consultations without a patient.
bool TFTDBComJ::SelSyokenSoudanSetKarteSjym(TDBQuery& qry, const QString& skKarute,
                                            const QString& skSjyms, const QString& skSjyme) {
    Sql sql(u"SELECT JU.*, SO.*, CONCAT(JU.JU_NAME1,JU.JU_NAME2) AS Ju_Name, "
            "SUBSTRING(SO.SO_KNOYM,6,4) AS SO_SJYM FROM jyusin AS JU "
            "  INNER JOIN soudan AS SO ON (SUBSTRING(SO.SO_KNOYM,1,5) = JU.JU_KARUTE) "_s);
    // Limits the patient side to rows without JU_IDOYMD; otherwise a consultation would be
    // repeated for each older JYUSIN row of that patient.
    sql.raw(u"(JU.JU_IDOYMD IS NULL)"_s);
    // An empty patient number means all patients.
    if (!skKarute.isEmpty())
        sql.eq(u"JU.JU_KARUTE"_s, skKarute);
    // The month range needs both ends; if one is missing, no month condition is set. The
    // expression is written out because SQL does not allow the alias SO_SJYM in a WHERE clause,
    // while ORDER BY may use it.
    if (!skSjyms.isEmpty() && !skSjyme.isEmpty())
        sql.between(u"SUBSTRING(SO.SO_KNOYM,6,4)"_s, u"SK_SJYMS"_s, skSjyms, u"SK_SJYME"_s,
                    skSjyme);
    sql.orderBy(u"JU.JU_KARUTE,SO_SJYM,JU.JU_REC_NO"_s).prepare(qry);
    qry.open();
    // The query stays open for the caller, who also has to close it.
    return qry.recordCount() > 0;
}

// ---- Receipts issued ----

int TFTDBComJ::GetLastRyosyuSirial() {
    return GetLastSirial(ComJQry, u"RYOSYU"_s, u"RS_SIRIAL"_s);
}

// Sorted by kana through ryosyu(), like the two look-ups that follow.
void TFTDBComJ::SelRyosyuHkymd(TDBQuery& qry, const QDateTime& rsHkymd) {
    ryosyu().eq(u"RS_HKYMD"_s, dateParam(rsHkymd)).prepare(qry);
}

// Both parts match from the start. An empty part becomes "%" and then excludes only rows where
// that column is NULL.
void TFTDBComJ::SelRyosyuKana(TDBQuery& qry, const QString& rsKana1, const QString& rsKana2) {
    ryosyu().like(u"RS_KANA1"_s, rsKana1 + u'%').like(u"RS_KANA2"_s, rsKana2 + u'%').prepare(qry);
}

// The issue number is not a column of its own but RS_KARUTE followed directly by RS_SIRIAL:
// "00123" and 45 are found as "0012345".
void TFTDBComJ::SelRyosyuHkNo(TDBQuery& qry, const QString& rsHakko) {
    ryosyu().compare(u"CONCAT(RS_KARUTE,RS_SIRIAL)"_s, "=", u"RS_HAKKO"_s, rsHakko).prepare(qry);
}

void TFTDBComJ::SelRyosyu2Hkymd(TDBQuery& qry, const QDateTime& rssHkymd) {
    ryosyu2().eq(u"RSS_HKYMD"_s, dateParam(rssHkymd)).prepare(qry);
}

void TFTDBComJ::SelRyosyu2Kana(TDBQuery& qry, const QString& rssKana1, const QString& rssKana2) {
    ryosyu2()
        .like(u"RSS_KANA1"_s, rssKana1 + u'%')
        .like(u"RSS_KANA2"_s, rssKana2 + u'%')
        .prepare(qry);
}

// In RYOSYU2 the issue number is RSS_SIRIAL alone, without the patient number in front that
// SelRyosyuHkNo expects.
void TFTDBComJ::SelRyosyu2HkNo(TDBQuery& qry, const QString& rssHakko) {
    ryosyu2().eq(u"RSS_SIRIAL"_s, rssHakko).prepare(qry);
}

// Returns the highest code in use for the kind, padded to three digits; adding one is left to the
// caller. 7 becomes "007" and 12 becomes "012", while 1000 keeps its four digits.
QString TFTDBComJ::GetLastClmnCode(const QString& argKind) {
    Sql(u"SELECT MAX(CLMN_CODE) AS MAX_CLMN_CODE FROM HOKEN_GAI_MST "_s)
        .eq(u"KIND"_s, argKind)
        .prepare(ComJQry);
    // The answer for a kind that has no codes yet.
    QString code = u"000"_s;
    // MAX over no rows still delivers one row, holding NULL. Without the isNull() test the start
    // value would not be reliably kept.
    lookUpFirst(ComJQry, [&](TDBQuery& q) {
        if (!q.fields(0).isNull())
            code = QString::asprintf("%3.3d", q.fields(0).asString().toInt());
    });
    return code;
}

// ---- Receipts ----

bool TFTDBComJ::isExistsReceExeym(const QString& tableName, const QString& reExeym) {
    // Text and parameters are taken from the same object, so they always belong together.
    const Sql count = receCount(tableName, reExeym);
    return lookUpInt(ComJQry, count.text(), count.params()) > 0;
}

bool TFTDBComJ::isExistsReceExeymKarute(const QString& tableName, const QString& reExeym,
                                        const QString& reKarute) {
    // Adds the patient to the shared count, which turns the question for the month into one for a
    // single patient.
    const Sql count = receCount(tableName, reExeym).eq(u"RE_KARUTE"_s, reKarute);
    return lookUpInt(ComJQry, count.text(), count.params()) > 0;
}

bool TFTDBComJ::isExistsReceExeymFdren(const QString& tableName, const QString& reExeym,
                                       const QString& reFdren) {
    return twins::isExistsReceExeymFdren(ComJQry, tableName, reExeym, reFdren);
}

// As in the other receipt methods, tableName selects which receipt table is read.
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

// Reads one month and limits RE_FDREN to the range between the two given values. The order follows
// the record number, not RE_FDREN.
void TFTDBComJ::SelReceExeymFdrenRange(TDBQuery& qry, const QString& tableName,
                                       const QString& reExeym, const QString& reFdrenS,
                                       const QString& reFdrenE) {
    Sql(u"SELECT * FROM "_s + ReceTableName(tableName) + u' ')
        .eq(u"RE_EXEYM"_s, reExeym)
        .between(u"RE_FDREN"_s, u"RE_FDREN_S"_s, reFdrenS, u"RE_FDREN_E"_s, reFdrenE)
        .orderBy(u"RE_REC_NO"_s)
        .prepare(qry);
}

// Concerns every receipt of the month in the named table and uses ComJQry, not a query of the
// caller.
void TFTDBComJ::DelReceExeym(const QString& tableName, const QString& reExeym) {
    twins::DelReceExeym(ComJQry, tableName, reExeym);
}

void TFTDBComJ::SelReceTotal(TDBQuery& qry, const QString& tableName, const QString& reExeym) {
    twins::SelReceTotal(qry, tableName, reExeym, true);
}

// Besides the month, three fixed conditions apply: RE_KYOSEI is '9', RE_HKCD is not '0001', and
// RE_FSCD1 is filled. ifnull makes NULL and an empty RE_FSCD1 count alike. A row whose RE_HKCD is
// NULL drops out as well, because comparing NULL with <> is not true in SQL.
void TFTDBComJ::SelReceExeymSyokan(TDBQuery& qry, const QString& tableName,
                                   const QString& reExeym) {
    Sql(u"SELECT * FROM "_s + ReceTableName(tableName) + u' ')
        .eq(u"RE_EXEYM"_s, reExeym)
        .raw(u"(RE_KYOSEI = '9')"_s)
        .raw(u"(RE_HKCD <> '0001')"_s)
        .raw(u"(ifnull(RE_FSCD1,'') <> '')"_s)
        .orderBy(u"RE_REC_NO"_s)
        .prepare(qry);
}

// ---- Claim side tables ----

void TFTDBComJ::SelCyokiExeym(TDBQuery& qry, const QString& ckExeym) {
    // The first of four look-ups that share cyoki() and its order by CK_REC_NO; the others add
    // patient, CK_SYOUB, or patient and CK_FSCD.
    cyoki().eq(u"CK_EXEYM"_s, ckExeym).prepare(qry);
}

void TFTDBComJ::SelCyokiExeymKarute(TDBQuery& qry, const QString& ckExeym,
                                    const QString& ckKarute) {
    cyoki().eq(u"CK_EXEYM"_s, ckExeym).eq(u"CK_KARUTE"_s, ckKarute).prepare(qry);
}

// The second argument is compared with CK_SYOUB.
void TFTDBComJ::SelCyokiExeymFdren(TDBQuery& qry, const QString& ckExeym, const QString& ckSyoub) {
    cyoki().eq(u"CK_EXEYM"_s, ckExeym).eq(u"CK_SYOUB"_s, ckSyoub).prepare(qry);
}

void TFTDBComJ::SelCyokiExeymKaruteFscd(TDBQuery& qry, const QString& ckExeym,
                                        const QString& ckKarute, const QString& ckFscd) {
    cyoki()
        .eq(u"CK_EXEYM"_s, ckExeym)
        .eq(u"CK_KARUTE"_s, ckKarute)
        .eq(u"CK_FSCD"_s, ckFscd)
        .prepare(qry);
}

// Executed at once, in contrast to the look-ups above, and covers all patients of that CK_EXEYM.
void TFTDBComJ::DelCyokiExeym(const QString& ckExeym) {
    Sql(u"DELETE FROM cyoki_data "_s).eq(u"CK_EXEYM"_s, ckExeym).execute(ComJQry);
}

// Only prepares a SELECT on JSyokanRecePrint; it prints nothing itself.
void TFTDBComJ::SyokanRecePriSjym(TDBQuery& qry, const QString& reSjym) {
    Sql(u"SELECT * FROM JSyokanRecePrint "_s)
        .eq(u"JS_SJYM"_s, reSjym)
        .orderBy(u"JS_REC_NO"_s)
        .prepare(qry);
}

// Uses the same three keys as SelSyoubyouKarteFscdSyymd, so the values of an injury row can be
// passed on to find its entry here.
void TFTDBComJ::SelFsGeninSyubKarteFscdSyymd(TDBQuery& qry, const QString& gsKarute,
                                             const QString& gsFscd, const QDateTime& gsSyymd) {
    Sql(u"SELECT * FROM fusyogeninsyub "_s)
        .eq(u"GS_KARUTE"_s, gsKarute)
        .eq(u"GS_FSCD"_s, gsFscd)
        .eq(u"GS_SYYMD"_s, dateParam(gsSyymd))
        .orderBy(u"GS_REC_NO"_s)
        .prepare(qry);
}

// Both keys are needed: the settings are kept per patient and month.
void TFTDBComJ::SelMeisaiHSetKarteSjym(TDBQuery& qry, const QString& mhKarute,
                                       const QString& mhSjym) {
    Sql(u"SELECT * FROM MeisaiHakkoSetting "_s)
        .eq(u"MH_KARUTE"_s, mhKarute)
        .eq(u"MH_SJYM"_s, mhSjym)
        .orderBy(u"MH_REC_NO"_s)
        .prepare(qry);
}

// Returns all details of a patient in one month; SelDenAnpoSetBuiKar narrows them to one injury,
// and SelDenAnpoSetSjym drops the patient.
void TFTDBComJ::SelDenAnpoSetKarteSjym(TDBQuery& qry, const QString& daKarute,
                                       const QString& daSjym) {
    denAnpo().eq(u"DA_KARUTE"_s, daKarute).eq(u"DA_SJYM"_s, daSjym).prepare(qry);
}

// DA_FSCD alone would not tell apart two injuries with the same code, so the date DA_SYYMD is
// compared too.
void TFTDBComJ::SelDenAnpoSetBuiKar(TDBQuery& qry, const QString& daKarute, const QString& daSjym,
                                    const QString& daFscd, const QDateTime& daSyymd) {
    denAnpo()
        .eq(u"DA_KARUTE"_s, daKarute)
        .eq(u"DA_SJYM"_s, daSjym)
        .eq(u"DA_FSCD"_s, daFscd)
        .eq(u"DA_SYYMD"_s, dateParam(daSyymd))
        .prepare(qry);
}

void TFTDBComJ::SelDenAnpoSetSjym(TDBQuery& qry, const QString& daSjym) {
    denAnpo().eq(u"DA_SJYM"_s, daSjym).prepare(qry);
}
