// The records' no-data forms, the building blocks of the queries, postal codes, logs, settings and
// addresses.
#include "dates/ComDateUtil.h"
#include "db/DBConnect.h"
#include "db/DBFuncCommon.h"
#include "practicedata/DBCom.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;
using namespace Qt::Literals::StringLiterals;

// Null until a TFTDBCom is assigned to it, so that must happen before any code reaches the queries
// through this pointer.
TFTDBCom* FTDBCom = nullptr;

// FTDBConnect is read once, here: it has to exist before this object is built, or OnshiQry is
// constructed with a null connection. OnshiQry receives the address of a member, so FTDBConnect
// must also outlive it.
TFTDBCom::TFTDBCom() : OnshiQry(FTDBConnect ? &FTDBConnect->FOnshiCon : nullptr) {}

// This is a real, valid date, so isNull() and isValid() do not reveal a missing one. Code that
// asks for "no date" has to compare with this value.
QDateTime NoDataDate() {
    return QDateTime(QDate(1899, 12, 29), QTime(0, 0));
}

void THihoData::InitializeNoData() {
    const QString none = QString::fromUtf8(NO_DATA);
    const QDateTime noDate = NoDataDate();
    HI_REC_NO = HI_SIRIAL = NO_DATA_NUMBER;
    // The fields are reset through a list of pointers. A text field added to the record must be
    // added here too, otherwise it keeps the value of the record held before.
    for (QString* s :
         {&HI_HIHOKEN, &HI_RIREKI, &HI_KIGOU, &HI_BANGOU, &HI_KANA1,  &HI_KANA2,  &HI_NAME1,
          &HI_NAME2,   &HI_SEX,    &HI_ZIP,   &HI_ADDR1,  &HI_ADDR2,  &HI_SYUB,   &HI_HOCD,
          &HI_HKCD,    &HI_EDA,    &HI_JNAME, &HI_JZIP,   &HI_JADDR1, &HI_JADDR2, &HI_HO_CODE,
          &HI_HFWARI,  &HI_KFWARI, &HI_TEL,   &hokenNo})
        *s = none;
    for (QDateTime* d : {&HI_BIRTH, &HI_SIKAKU, &HI_YUKOU, &yukouStart})
        *d = noDate;
}

void TJyuData::InitializeNoData() {
    const QString none = QString::fromUtf8(NO_DATA);
    const QDateTime noDate = NoDataDate();
    // Numbers, texts and dates each have their own no-data value, so a field must stand in the
    // group that matches its type.
    JU_REC_NO = JU_SIRIAL = JU_MAX1 = JU_MAX2 = NO_DATA_NUMBER;
    for (QString* s :
         {&JU_KARUTE, &JU_KARRIRE, &JU_HIHOKEN, &JU_KANA1,  &JU_KANA2, &JU_NAME1, &JU_NAME2,
          &JU_SEX,    &JU_ZOKU,    &JU_ZIP,     &JU_ADDR1,  &JU_ADDR2, &JU_SHKBN, &JU_SYKBN,
          &JU_SYUB1,  &JU_HOCD1,   &JU_HKCD1,   &JU_FUTNO1, &JU_SYUB2, &JU_HOCD2, &JU_HKCD2,
          &JU_FUTNO2, &JU_JYUNO1,  &JU_JYUNO2,  &JU_FUTANW, &JU_HKKBN, &JU_MEMO})
        *s = none;
    for (QDateTime* d : {&JU_IDOYMD, &JU_BIRTH})
        *d = noDate;
}

// ---- Building blocks ----

namespace {

// ON condition joining `left` to the one row of `table` aliased `right` that the correlated
// subquery picks: the smallest record number among the rows of the key (and `extra`).
QString joinFirstRow(const QString& left, const QString& right, const QString& table,
                     const QString& key, const QString& recNo, const QString& extra) {
    // The subquery reads the same table as the join, so it needs an alias of its own: `right` =
    // "HI" gives "HIwk". Without it the inner and outer columns could not be told apart.
    const QString w = right + QStringLiteral("wk");
    // With `right` = "HI" and key HI_HIHOKEN this starts "( left = HI.HI_HIHOKEN) AND (
    // HI.HI_REC_NO = ( SELECT HIwk.HI_REC_NO FROM HIHOKEN AS HIwk". The key is tested outside as
    // well as inside, and the record number then narrows the match to one row.
    QString text = QStringLiteral("  ( %1 = %2.%3) AND ").arg(left, right, key) +
                   QStringLiteral("  ( %1.%2 =  ").arg(right, recNo) +
                   QStringLiteral("      ( SELECT %1.%2 FROM %3 AS %1 ").arg(w, recNo, table);
    // With `extra`, only rows where that column is NULL compete. If none qualifies, the subquery
    // yields NULL, the comparison is not true and nothing is joined.
    if (extra.isEmpty()) {
        text += QStringLiteral("          WHERE (%1 = %2.%3) ").arg(left, w, key);
    } else {
        text += QStringLiteral("          WHERE (%1 = %2.%3) AND ").arg(left, w, key) +
                QStringLiteral("                (%1.%2 IS NULL)  ").arg(w, extra);
    }
    return text + QStringLiteral("          ORDER BY %1.%2 LIMIT 1 )) ").arg(w, recNo);
}

} // namespace

// A chart whose JYUSIN rows all carry a JU_IDOYMD finds no partner here, even though rows for it
// exist.
QString TFTDBCom::CreateJoinJyuNew(const QString& leftKaruteItem,
                                   const QString& rightTableName) const {
    return joinFirstRow(leftKaruteItem, rightTableName, QStringLiteral("JYUSIN"),
                        QStringLiteral("JU_KARUTE"), QStringLiteral("JU_REC_NO"),
                        QStringLiteral("JU_IDOYMD"));
}

QString TFTDBCom::CreateJoinHiNew(const QString& leftHihokenItem,
                                  const QString& rightTableName) const {
    return joinFirstRow(leftHihokenItem, rightTableName, QStringLiteral("HIHOKEN"),
                        QStringLiteral("HI_HIHOKEN"), QStringLiteral("HI_REC_NO"),
                        QStringLiteral("HI_YUKOU"));
}

// No column has to be NULL here, so the lowest J2_REC_NO of the chart wins whatever else the row
// holds.
QString TFTDBCom::CreateJoinJyu2(const QString& leftKaruteItem,
                                 const QString& rightTableName) const {
    return joinFirstRow(leftKaruteItem, rightTableName, QStringLiteral("JYUSIN2"),
                        QStringLiteral("J2_KARUTE"), QStringLiteral("J2_REC_NO"), QString());
}

QString TFTDBCom::CreateJoinHoken(const QString& leftCodeItem,
                                  const QString& rightTableName) const {
    return joinFirstRow(leftCodeItem, rightTableName, QStringLiteral("HOKENSYA"),
                        QStringLiteral("HO_CODE"), QStringLiteral("HO_REC_NO"), QString());
}

// Reads from the shared ComQry, so the statement must already be prepared there, and preparing
// another one in between would replace it.
void TFTDBCom::lookUp(const std::function<void(TDBQuery&)>& read) {
    lookUpFirst(ComQry, read);
}

// The prepared statement must return its count under the alias CNT. The count stays 0 if `read` is
// not called, and the limit itself does not count as above: 1 exceeds limit 0, but 0 does not.
bool TFTDBCom::countAbove(int limit) {
    int count = 0;
    lookUp([&](TDBQuery& q) { count = q.fieldByName(QStringLiteral("CNT")).asInteger(); });
    return count > limit;
}

// Runs the statement prepared in ComQry. A result of zero rows is a failure just like a negative
// one, and errMsg is written only then. The guard is declared before the run so that it acts on
// both returns.
bool TFTDBCom::writeRows(QString& errMsg, const QString& failText) {
    CloseOnExit guard{ComQry};
    if (ComQry.execSql() > 0)
        return true;
    errMsg = failText;
    return false;
}

// `select` must prepare its statement in ComQry, because lookUp reads from there. The start value
// -1 survives when no row is read, and that is what triggers missingText; otherwise errMsg is left
// alone.
int TFTDBCom::findRecNo(const QString& recNoName, QString& errMsg, const QString& missingText,
                        const std::function<void()>& select) {
    select();
    int recNo = -1;
    lookUp([&](TDBQuery& q) { recNo = q.fieldByName(recNoName).asInteger(); });
    if (recNo < 0)
        errMsg = missingText;
    return recNo;
}

bool TFTDBCom::setRowColumn(const QString& table, const QString& recNoName, const QString& column,
                            int recNo, const std::function<void()>& select,
                            const std::function<void(TDBParam&)>& bind, const QString& missingText,
                            const QString& noRowText, QString& errMsg) {
    // Only -1 asks for a search; any other number is used as given. The search has to finish
    // before the UPDATE is prepared, since both use ComQry.
    if (recNo == -1) {
        recNo = findRecNo(recNoName, errMsg, missingText, select);
        if (recNo < 0)
            return false;
    }
    // Table and column names cannot be bound as parameters, so they are put into the text. For
    // column JU_MEMO the result is "SET JU_MEMO = :JU_MEMO" with a `bind` function and "SET
    // JU_MEMO = NULL" without one.
    Sql(u"UPDATE %1 SET %2 = %3 "_s.arg(table, column, bind ? u':' + column : u"NULL"_s))
        .eq(recNoName, recNo)
        .prepare(ComQry);
    // The parameter exists only once the statement is prepared, and only if the text has a
    // placeholder, hence the same test on `bind` as above.
    if (bind)
        bind(ComQry.paramByName(column));
    return writeRows(errMsg, noRowText);
}

// ---- Postal codes ----

void TFTDBCom::SelYubinList(TDBQuery& qry, const QString& yubinStart, const QString& yubinEnd) {
    // A start bound as NULL becomes '' through ifnull, so the lower bound then admits every postal
    // code that is not NULL. A plain comparison with NULL would admit none.
    Sql(u"SELECT * FROM YUBIN "_s)
        .raw(u"(YU_YUBIN >= ifnull(:YU_YUBIN_START,''))"_s, {{u"YU_YUBIN_START"_s, yubinStart}})
        .compare(u"YU_YUBIN"_s, "<=", u"YU_YUBIN_END"_s, yubinEnd)
        .orderBy(u"YU_YUBIN,YU_REC_NO"_s)
        .prepare(qry);
}

void TFTDBCom::SelYubinAddrToZip(TDBQuery& qry, const QString& addrStr) {
    // Searching the joined text lets addrStr run across the end of YU_KEN into YU_ADDR. A % or _
    // inside addrStr works as a LIKE wildcard.
    Sql(u"SELECT * FROM YUBIN "_s)
        .compare(u"CONCAT(YU_KEN,YU_ADDR)"_s, "LIKE", u"ADDR"_s, u'%' + addrStr + u'%')
        .orderBy(u"YU_REC_NO"_s)
        .prepare(qry);
}

// ---- Logs, settings and addresses ----

void TFTDBCom::SelLogExecLog(TDBQuery& qry, const QString& leId) {
    Sql(u"SELECT * FROM LOG_EXEC "_s)
        .eq(u"LE_ID"_s, leId)
        .orderBy(u"LE_DATE,LE_TIME,LE_REC_NO"_s)
        .prepare(qry);
}

void TFTDBCom::SelLogExecLastLog(TDBQuery& qry, const QString& leId) {
    // The descending order is what makes LIMIT 1 pick the latest entry; SelLogExecLog lists the
    // same rows oldest first.
    Sql(u"SELECT * FROM LOG_EXEC "_s)
        .eq(u"LE_ID"_s, leId)
        .orderBy(u"LE_DATE DESC,LE_TIME DESC"_s)
        .tail(u"LIMIT 1 "_s)
        .prepare(qry);
}

void TFTDBCom::SelCashLessKindEnable(TDBQuery& qry) {
    // Only '0' passes, so a row with NULL in LK_DELKBN is left out too.
    Sql(u"SELECT * FROM CASHLESSKIND "_s)
        .raw(u"(LK_DELKBN = '0')"_s)
        .orderBy(u"LK_CODE,LK_REC_NO"_s)
        .prepare(qry);
}

void TFTDBCom::SelChartGoalSet(TDBQuery& qry, const QString& jhkbn) {
    Sql(u"SELECT * FROM CHARTGOALSET "_s)
        .eq(u"CG_JHKBN"_s, jhkbn)
        .orderBy(u"CG_YM DESC,CG_REC_NO"_s)
        .prepare(qry);
}

void TFTDBCom::Seljyusin2Kar(TDBQuery& qry, const QString& sKarute) {
    Sql(u"SELECT * FROM JYUSIN2 "_s)
        .eq(u"J2_KARUTE"_s, sKarute)
        .orderBy(u"J2_REC_NO"_s)
        .prepare(qry);
}

void TFTDBCom::GetInsuJuOption(TDBQuery& qry, const QString& kanaName, const QDateTime& birthDate) {
    // Both name parts are trimmed and joined without a separator, so kanaName must be passed the
    // same way: stored "AB " and "CD" match "ABCD", not "AB CD". Several charts can match, which
    // is why the rows are ordered by chart.
    Sql(FROM_JYUSIN)
        .compare(u"CONCAT(TRIM(JU_KANA1),TRIM(JU_KANA2))"_s, "=", u"KANA_NAME"_s, kanaName)
        .eq(u"JU_BIRTH"_s, dateParam(birthDate))
        .raw(u"(JU_IDOYMD IS NULL)"_s)
        .raw(u"(JU_SHKBN = '0')"_s)
        .orderBy(u"JU_KARUTE,JU_REC_NO"_s)
        .prepare(qry);
}

bool TFTDBCom::IsAddrdtDup(int adRecNo, const QString& adZip, const QString& adAddr) {
    Sql sql(u"SELECT COUNT(*) AS CNT FROM ADDRDT "_s);
    sql.eqOrNull(u"AD_ZIP"_s, adZip);
    sql.eqOrNull(u"AD_ADDR"_s, adAddr);
    // -1 means there is no stored row to leave out. Any other number excludes that row, so an
    // entry being edited is not reported as a duplicate of itself.
    if (adRecNo != -1)
        sql.compare(u"AD_REC_NO"_s, "<>", u"AD_REC_NO"_s, adRecNo);
    sql.prepare(ComQry);
    return countAbove(0);
}
