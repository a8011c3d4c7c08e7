// The practice-data members of TFTDBCom: patients, insured persons, insurers and their side tables.

#include "dates/ComDateUtil.h"
#include "db/DBCom.h"
#include "db/DBFuncCommon.h"
#include "practicedata/PracticeSql.h"

namespace {

using namespace practice_sql;

// Strings NULL when empty, dates NULL when null, numbers as they are.
void bindColumns(TDBQuery& qry, const Params& columns) {
    // Each column name doubles as its parameter name, so the statement must already be prepared
    // from the same column list, by insertText or updateText, before this runs.
    for (const auto& [name, value] : columns) {
        TDBParam& param = qry.paramByName(name);
        // The type held in the QVariant decides the binding, so a column keeps its NULL rule only
        // as long as its member stays a QString or QDateTime. Other types go through setValue
        // unchanged, which means a number of 0 is stored as 0 and not as NULL.
        if (value.typeId() == QMetaType::QString)
            SetParamStrOrNull(param, value.toString());
        else if (value.typeId() == QMetaType::QDateTime)
            SetParamDateOrNull(param, value.toDateTime());
        else
            param.setValue(value);
    }
}

// Builds the names and the parameter marks in one pass so that their order agrees. Columns A and B
// of table T give "INSERT INTO T ( A,B ) VALUES ( :A,:B )".
QString insertText(const QString& table, const Params& columns) {
    QStringList names, marks;
    for (const auto& column : columns) {
        names << column.first;
        marks << u':' + column.first;
    }
    return QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
        .arg(table, names.join(u','), marks.join(u','));
}

// The record number is not among the columns, so bindColumns leaves its parameter open and the
// caller has to bind recNoName itself. A column A with the record number R gives "UPDATE T SET A =
// :A WHERE R = :R". The column list must not be empty, or SET has nothing to assign.
QString updateText(const QString& table, const Params& columns, const QString& recNoName) {
    QStringList sets;
    for (const auto& column : columns)
        sets << QStringLiteral("%1 = :%1").arg(column.first);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%3")
        .arg(table, sets.join(QStringLiteral(", ")), recNoName);
}

// From HI_SIRIAL to HI_TEL.
Params hihoColumns(const THihoData& d) {
    // The order matters: UpdHihoken cuts off the first three entries by position to keep serial,
    // code and history number out of its update. New columns belong after them. HI_REC_NO, hokenNo
    // and yukouStart are not in the list, so neither AddHihoken nor UpdHihoken writes them as
    // data.
    return {
        {QStringLiteral("HI_SIRIAL"), d.HI_SIRIAL},   {QStringLiteral("HI_HIHOKEN"), d.HI_HIHOKEN},
        {QStringLiteral("HI_RIREKI"), d.HI_RIREKI},   {QStringLiteral("HI_KIGOU"), d.HI_KIGOU},
        {QStringLiteral("HI_BANGOU"), d.HI_BANGOU},   {QStringLiteral("HI_KANA1"), d.HI_KANA1},
        {QStringLiteral("HI_KANA2"), d.HI_KANA2},     {QStringLiteral("HI_NAME1"), d.HI_NAME1},
        {QStringLiteral("HI_NAME2"), d.HI_NAME2},     {QStringLiteral("HI_SEX"), d.HI_SEX},
        {QStringLiteral("HI_BIRTH"), d.HI_BIRTH},     {QStringLiteral("HI_ZIP"), d.HI_ZIP},
        {QStringLiteral("HI_ADDR1"), d.HI_ADDR1},     {QStringLiteral("HI_ADDR2"), d.HI_ADDR2},
        {QStringLiteral("HI_SYUB"), d.HI_SYUB},       {QStringLiteral("HI_HOCD"), d.HI_HOCD},
        {QStringLiteral("HI_HKCD"), d.HI_HKCD},       {QStringLiteral("HI_EDA"), d.HI_EDA},
        {QStringLiteral("HI_SIKAKU"), d.HI_SIKAKU},   {QStringLiteral("HI_YUKOU"), d.HI_YUKOU},
        {QStringLiteral("HI_JNAME"), d.HI_JNAME},     {QStringLiteral("HI_JZIP"), d.HI_JZIP},
        {QStringLiteral("HI_JADDR1"), d.HI_JADDR1},   {QStringLiteral("HI_JADDR2"), d.HI_JADDR2},
        {QStringLiteral("HI_HO_CODE"), d.HI_HO_CODE}, {QStringLiteral("HI_HFWARI"), d.HI_HFWARI},
        {QStringLiteral("HI_KFWARI"), d.HI_KFWARI},   {QStringLiteral("HI_TEL"), d.HI_TEL}};
}

// From JU_SIRIAL to JU_MEMO.
Params jyuColumns(const TJyuData& d) {
    // UpdJyusin depends on the first five positions: it drops the first three entries and then
    // JU_HIHOKEN, which stands fifth here. Inserting or moving an entry among them would make the
    // update skip or overwrite the wrong column. JU_REC_NO is absent because it only serves to
    // address a row.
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

// "%s" texts of the writers, with the two values of the row they name.
QString rowText(const char* text, const QString& a, const QString& b) {
    // The texts hold Japanese characters and the marks %1 and %2. Both values are filled in by a
    // single arg call, so a "%2" that happens to occur inside the first value is not replaced by
    // the second.
    return QString::fromUtf8(text).arg(a, b);
}

// A kana range on `column`: the end also takes every name that begins with it.
QString kanaRange(const QString& column, const QString& start, const QString& end) {
    // BETWEEN alone would stop at the end value itself: with an end of "カ", the name "カトウ" sorts
    // after it and would be lost, so LIKE "カ%" brings it back. The parameters named here are given
    // their values by bindKanaRange once the statement is prepared.
    if (!start.isEmpty() && !end.isEmpty())
        return QStringLiteral("((%1 BETWEEN :KANA1_START AND :KANA1_END) OR (%1 LIKE :KANA1_LIKE))")
            .arg(column);
    // With no end there is nothing to extend, so this form has neither KANA1_END nor KANA1_LIKE.
    if (!start.isEmpty())
        return QStringLiteral("(%1 >= :KANA1_START)").arg(column);
    if (!end.isEmpty())
        return QStringLiteral("((%1 <= :KANA1_END) OR (%1 LIKE :KANA1_LIKE))").arg(column);
    // Both bounds empty means no restriction. Callers test for the empty text and leave the
    // condition out, since an empty entry in their list would not be a valid condition.
    return {};
}

// kanaRange puts only some of the three parameters into the text, depending on which bounds are
// empty, so each is looked up with findParam and skipped when it is missing. Must run after
// PrepareQuery, because the parameters come from the statement text.
void bindKanaRange(TDBQuery& qry, const QString& start, const QString& end) {
    if (TDBParam* p = qry.findParam(QStringLiteral("KANA1_START")))
        p->setValue(start);
    if (TDBParam* p = qry.findParam(QStringLiteral("KANA1_END")))
        p->setValue(end);
    // The wildcard is added here and not by the caller, so KANA1_END can use the same bound
    // without it.
    if (TDBParam* p = qry.findParam(QStringLiteral("KANA1_LIKE")))
        p->setValue(end + u'%');
}

// An empty JU_IDOYMD marks the row of a patient that is still in force; closed history rows carry
// a date. The condition is usable only in statements that give JYUSIN the alias JU.
const QString CURRENT_JU = QStringLiteral("(JU.JU_IDOYMD IS NULL)");

} // namespace

// This is a valid date, so isValid() and isNull() do not tell it from a real one. Code that wants
// to recognise the marker has to compare with this function's result.
QDateTime NoDataDate() {
    return QDateTime(QDate(1899, 12, 29), QTime(0, 0));
}

// Overwrites the whole record with markers, including hokenNo and yukouStart, which are not table
// columns. A member added to the struct has to be added to one of these lists as well, or it keeps
// its former value after the call.
void THihoData::InitializeNoData() {
    const QString none = QString::fromUtf8(NO_DATA);
    const QDateTime noDate = NoDataDate();
    HI_REC_NO = HI_SIRIAL = NO_DATA_NUMBER;
    for (QString* s :
         {&HI_HIHOKEN, &HI_RIREKI, &HI_KIGOU, &HI_BANGOU, &HI_KANA1,  &HI_KANA2,  &HI_NAME1,
          &HI_NAME2,   &HI_SEX,    &HI_ZIP,   &HI_ADDR1,  &HI_ADDR2,  &HI_SYUB,   &HI_HOCD,
          &HI_HKCD,    &HI_EDA,    &HI_JNAME, &HI_JZIP,   &HI_JADDR1, &HI_JADDR2, &HI_HO_CODE,
          &HI_HFWARI,  &HI_KFWARI, &HI_TEL,   &hokenNo})
        *s = none;
    // The marker is a valid date and not a null one, so SetParamDateOrNull would not see these
    // members as empty.
    for (QDateTime* d : {&HI_BIRTH, &HI_SIKAKU, &HI_YUKOU, &yukouStart})
        *d = noDate;
}

// Works like the insured person's version. JU_MAX1 and JU_MAX2 are numbers and are therefore set
// together with the record and serial numbers, not in the string list.
void TJyuData::InitializeNoData() {
    const QString none = QString::fromUtf8(NO_DATA);
    const QDateTime noDate = NoDataDate();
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
    // The subquery needs an alias of its own for the same table, made by adding "wk": HI gives
    // HIwk. Without it, its key and record number would be confused with those of the joined row.
    const QString w = right + QStringLiteral("wk");
    // Comparing the record number as well as the key keeps a join from multiplying rows: if three
    // rows share the key, only the one the subquery returns passes. `left` is pasted in as text,
    // so it may be an expression such as the CONCAT that SearchJyuHokensya passes. A subquery
    // without a row yields NULL, which equals nothing, and a LEFT JOIN then keeps its left row
    // with empty columns.
    QString text = QStringLiteral("  ( %1 = %2.%3) AND ").arg(left, right, key) +
                   QStringLiteral("  ( %1.%2 =  ").arg(right, recNo) +
                   QStringLiteral("      ( SELECT %1.%2 FROM %3 AS %1 ").arg(w, recNo, table);
    if (extra.isEmpty()) {
        text += QStringLiteral("          WHERE (%1 = %2.%3) ").arg(left, w, key);
    } else {
        // `extra` names an end date column that has to be empty, which restricts the choice to the
        // row in force. It is tested inside the subquery, so a closed row with a smaller record
        // number cannot be picked ahead of the current one.
        text += QStringLiteral("          WHERE (%1 = %2.%3) AND ").arg(left, w, key) +
                QStringLiteral("                (%1.%2 IS NULL)  ").arg(w, extra);
    }
    // Ordering by record number makes the choice repeatable when several rows qualify: of 12, 15
    // and 20, row 12 is joined.
    return text + QStringLiteral("          ORDER BY %1.%2 LIMIT 1 )) ").arg(w, recNo);
}

} // namespace

QString TFTDBCom::CreateJoinJyuNew(const QString& leftKaruteItem,
                                   const QString& rightTableName) const {
    // The text covers only the ON condition. The caller writes the JOIN itself and must name
    // JYUSIN there with the same alias it passes as rightTableName.
    return joinFirstRow(leftKaruteItem, rightTableName, QStringLiteral("JYUSIN"),
                        QStringLiteral("JU_KARUTE"), QStringLiteral("JU_REC_NO"),
                        QStringLiteral("JU_IDOYMD"));
}

QString TFTDBCom::CreateJoinHiNew(const QString& leftHihokenItem,
                                  const QString& rightTableName) const {
    // Finds the insured person's row with an empty HI_YUKOU. For a code whose rows are all closed
    // the join finds nothing, so a LEFT JOIN delivers NULL in the HI columns and conditions on
    // them have to allow for that.
    return joinFirstRow(leftHihokenItem, rightTableName, QStringLiteral("HIHOKEN"),
                        QStringLiteral("HI_HIHOKEN"), QStringLiteral("HI_REC_NO"),
                        QStringLiteral("HI_YUKOU"));
}

QString TFTDBCom::CreateJoinJyu2(const QString& leftKaruteItem,
                                 const QString& rightTableName) const {
    // The key alone decides here, as no end date column is given; with several JYUSIN2 rows for
    // one patient, the smallest J2_REC_NO is taken.
    return joinFirstRow(leftKaruteItem, rightTableName, QStringLiteral("JYUSIN2"),
                        QStringLiteral("J2_KARUTE"), QStringLiteral("J2_REC_NO"), QString());
}

QString TFTDBCom::CreateJoinHoken(const QString& leftCodeItem,
                                  const QString& rightTableName) const {
    // leftCodeItem is compared with the complete HO_CODE, so it has to be a column or expression
    // that holds the whole code and not one of its parts.
    return joinFirstRow(leftCodeItem, rightTableName, QStringLiteral("HOKENSYA"),
                        QStringLiteral("HO_CODE"), QStringLiteral("HO_REC_NO"), QString());
}

// Runs whatever statement was last prepared in ComQry, the query shared by the members below.
// `read` should copy what it needs into locals, because the next PrepareQuery on ComQry replaces
// the statement.
void TFTDBCom::lookUp(const std::function<void(TDBQuery&)>& read) {
    lookUpFirst(ComQry, read);
}

// The prepared statement must name its count CNT. The comparison is strict: a limit of 0 asks for
// at least one row, a limit of 1 for at least two.
bool TFTDBCom::countAbove(int limit) {
    int count = 0;
    lookUp([&](TDBQuery& q) { count = q.fieldByName(QStringLiteral("CNT")).asInteger(); });
    return count > limit;
}

// ComQry must be prepared and fully bound before the call. Success means that at least one row was
// affected; a statement that ran but reached no row counts as failure and puts failText into
// errMsg. On success errMsg keeps its former content, so callers should go by the return value.
bool TFTDBCom::writeRows(QString& errMsg, const QString& failText) {
    CloseOnExit guard{ComQry};
    if (ComQry.execSql() > 0)
        return true;
    errMsg = failText;
    return false;
}

int TFTDBCom::findRecNo(const QString& recNoName, QString& errMsg, const QString& missingText,
                        const std::function<void()>& select) {
    // `select` must prepare ComQry itself, since lookUp reads from that query and no other.
    select();
    // The -1 stays in place when no row is read, and that is how a missing row is recognised. It
    // works because record numbers are taken to be zero or more.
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
    // A record number of -1 means that the caller does not know the row, so it is searched for
    // with `select`. With another value, `select` and missingText are not used, and a row that
    // does not exist shows up only as noRowText from writeRows.
    if (recNo == -1) {
        recNo = findRecNo(recNoName, errMsg, missingText, select);
        if (recNo < 0)
            return false;
    }
    // The search above used the same ComQry, and its statement is replaced here, which is why the
    // number was first copied into recNo. Without `bind` the text reads, for example, "UPDATE
    // HIHOKEN SET HI_YUKOU = NULL WHERE HI_REC_NO = :HI_REC_NO".
    PrepareQuery(ComQry,
                 QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = :%4")
                     .arg(table, column, bind ? u':' + column : QStringLiteral("NULL"), recNoName),
                 {{recNoName, recNo}});
    // The parameter for the column exists only if `bind` was given; in the NULL form there would
    // be nothing for paramByName to find.
    if (bind)
        bind(ComQry.paramByName(column));
    return writeRows(errMsg, noRowText);
}

// ---- Postal codes ----

void TFTDBCom::SelYubinList(TDBQuery& qry, const QString& yubinStart, const QString& yubinEnd) {
    // Both ends are inclusive. A NULL start is turned into '' and so sets no lower limit, whereas
    // the end has no such substitute: compared with NULL, no row passes. The record number settles
    // the order of rows that share a postal code.
    PrepareQuery(
        qry,
        QStringLiteral("SELECT * FROM YUBIN ") +
            where({QStringLiteral("(YU_YUBIN >= ifnull(:YU_YUBIN_START,'') ) AND (YU_YUBIN <= "
                                  ":YU_YUBIN_END)")}) +
            orderBy(QStringLiteral("YU_YUBIN,YU_REC_NO")),
        {{QStringLiteral("YU_YUBIN_START"), yubinStart},
         {QStringLiteral("YU_YUBIN_END"), yubinEnd}});
}

void TFTDBCom::SelYubinAddrToZip(TDBQuery& qry, const QString& addrStr) {
    // Searches the two address columns joined together, so the text may begin in YU_KEN and run on
    // into YU_ADDR. It may stand anywhere in the result, and a % or _ inside addrStr acts as a
    // wildcard.
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM YUBIN ") +
                     where({QStringLiteral("(CONCAT(YU_KEN,YU_ADDR) LIKE :ADDR)")}) +
                     orderBy(QStringLiteral("YU_REC_NO")),
                 {{QStringLiteral("ADDR"), u'%' + addrStr + u'%'}});
}

// ---- Insurers ----

namespace {

const QString FROM_HOKENSYA = QStringLiteral("SELECT * FROM HOKENSYA ");

void selHoken(TDBQuery& qry, const QStringList& conditions, const Params& params,
              const QString& order = QStringLiteral("HO_REC_NO")) {
    // Without an order of its own a search returns the smallest record number first, so a caller
    // that reads just one row gets the same one each time even if the insurer was entered twice.
    PrepareQuery(qry, FROM_HOKENSYA + where(conditions) + orderBy(order), params);
}

} // namespace

void TFTDBCom::SelHokenHonHOCDHKCD(TDBQuery& qry, const QString& hoHocd, const QString& hoHkcd) {
    // HO_SYUB is compared as text, which orders two-digit codes as expected: '31' passes, '51' and
    // '85' do not. Together with SelRoukenHOCDHKCD for '51' and SelHokenJyoHOCD_HKCD for larger
    // values, this splits the insurers into three groups that do not overlap.
    selHoken(qry,
             {QStringLiteral("(HO_HOCD = :HO_HOCD)"), QStringLiteral("(HO_HKCD = :HO_HKCD)"),
              QStringLiteral("(HO_SYUB < '51')")},
             {{QStringLiteral("HO_HOCD"), hoHocd}, {QStringLiteral("HO_HKCD"), hoHkcd}});
}

void TFTDBCom::SelHokenJyoHKCD(TDBQuery& qry, const QString& hoHkcd) {
    // HO_HOCD is not checked, so insurers that differ only in that column are all returned, in
    // order of record number.
    selHoken(qry, {QStringLiteral("(HO_HKCD = :HO_HKCD)"), QStringLiteral("(HO_SYUB > '51')")},
             {{QStringLiteral("HO_HKCD"), hoHkcd}});
}

void TFTDBCom::SelHokenJyoHOCD_HKCD(TDBQuery& qry, const QString& hoHocd, const QString& hoHkcd) {
    // Narrower than SelHokenJyoHKCD: the same group above '51', but HO_HOCD has to match too.
    selHoken(qry,
             {QStringLiteral("(HO_HOCD = :HO_HOCD)"), QStringLiteral("(HO_HKCD = :HO_HKCD)"),
              QStringLiteral("(HO_SYUB > '51')")},
             {{QStringLiteral("HO_HOCD"), hoHocd}, {QStringLiteral("HO_HKCD"), hoHkcd}});
}

void TFTDBCom::SelHokenSYUB_HOCD_HKCD(TDBQuery& qry, const QString& hoSyub, const QString& hoHocd,
                                      const QString& hoHkcd) {
    // The kind is matched exactly instead of by group, so this serves callers that already know
    // HO_SYUB.
    selHoken(qry,
             {QStringLiteral("(HO_SYUB = :HO_SYUB)"), QStringLiteral("(HO_HOCD = :HO_HOCD)"),
              QStringLiteral("(HO_HKCD = :HO_HKCD)")},
             {{QStringLiteral("HO_SYUB"), hoSyub},
              {QStringLiteral("HO_HOCD"), hoHocd},
              {QStringLiteral("HO_HKCD"), hoHkcd}});
}

void TFTDBCom::SelHokenHKCD(TDBQuery& qry, const QString& hoHkcd) {
    // Neither HO_SYUB nor HO_HOCD is restricted, so one number can bring back insurers of several
    // kinds.
    selHoken(qry, {QStringLiteral("(HO_HKCD = :HO_HKCD)")}, {{QStringLiteral("HO_HKCD"), hoHkcd}});
}

void TFTDBCom::SelRoukenHOCDHKCD(TDBQuery& qry, const QString& hoHocd, const QString& hoHkcd) {
    // Takes exactly the kind '51' that the searches with < '51' and > '51' both leave out.
    selHoken(qry,
             {QStringLiteral("(HO_HOCD = :HO_HOCD)"), QStringLiteral("(HO_HKCD = :HO_HKCD)"),
              QStringLiteral("(HO_SYUB = '51')")},
             {{QStringLiteral("HO_HOCD"), hoHocd}, {QStringLiteral("HO_HKCD"), hoHkcd}});
}

void TFTDBCom::SelHokenCheckRou1HOCDHKCD(TDBQuery& qry, const QString& hoHocd,
                                         const QString& hoHkcd) {
    // A number may be stored in two columns or entirely in HO_HKCD, and both forms are accepted.
    // For "27" and "130001" this finds a row with HO_HOCD "27" and HO_HKCD "130001", and also one
    // whose HO_HKCD is "27130001". HO_SYUB plays no part. In the sort by HO_HKCD the two forms end
    // up in separate blocks.
    selHoken(qry,
             {QStringLiteral("( ((HO_HOCD = :HO_HOCD) AND (HO_HKCD = :HO_HKCD)) OR (HO_HKCD = "
                             ":HO_HOCDHKCD) )")},
             {{QStringLiteral("HO_HOCD"), hoHocd},
              {QStringLiteral("HO_HKCD"), hoHkcd},
              {QStringLiteral("HO_HOCDHKCD"), hoHocd + hoHkcd}},
             QStringLiteral("HO_HKCD,HO_REC_NO"));
}

void TFTDBCom::SelHokenCheckRou2HOCDHKCD(TDBQuery& qry, const QString& hoHocd,
                                         const QString& hoHkcd) {
    // Accepts only the form split over the two columns. Since HO_HKCD is the same in all the rows
    // found, the record number really decides their order.
    selHoken(qry, {QStringLiteral("(HO_HOCD = :HO_HOCD)"), QStringLiteral("(HO_HKCD = :HO_HKCD)")},
             {{QStringLiteral("HO_HOCD"), hoHocd}, {QStringLiteral("HO_HKCD"), hoHkcd}},
             QStringLiteral("HO_HKCD,HO_REC_NO"));
}

void TFTDBCom::SelHokenKana(TDBQuery& qry, const QString& kana) {
    // Matches the beginning of the name. An empty kana leaves the pattern "%", which accepts every
    // row whose HO_KANA is not NULL.
    selHoken(qry, {QStringLiteral("(HO_KANA LIKE :HO_KANA)")},
             {{QStringLiteral("HO_KANA"), kana + u'%'}}, QStringLiteral("HO_KANA,HO_REC_NO"));
}

void TFTDBCom::SelHokenList(TDBQuery& qry, int searchMode, const QString& kana,
                            const QString& hokenBango, const QString& kenNo,
                            const QString& syubNo) {
    // WHERE is written in advance, so one of the branches below has to supply the first condition.
    // Unless kenNo and syubNo are both given, searchMode must therefore be 0, 8, 9 or 10.
    QString sql = FROM_HOKENSYA + QStringLiteral("  WHERE ");
    // One of the two values alone is not enough; the search then falls back to searchMode and the
    // single value is ignored.
    const bool byPrefecture = !kenNo.isEmpty() && !syubNo.isEmpty();
    if (byPrefecture) {
        // The place of the two prefecture digits in HO_HKCD depends on the kind. For '31' and
        // HO_HKCD "130012" the first two characters, "13", are compared; for '71' and "06139999"
        // it is the third and fourth, again "13". Kinds in neither list come out as 0 and deliver
        // no rows. Two values are compared because kenNo is also tried in the form that ConvKenNo
        // returns.
        sql +=
            QStringLiteral("  (HO_SYUB = :HO_SYUB)  AND ") + QStringLiteral("( ") +
            QStringLiteral("  CASE WHEN HO_SYUB IN "
                           "('10','12','13','21','31','32','41','42','45','51','61','85') THEN ") +
            QStringLiteral("         SUBSTR(HO_HKCD, 1, 2) = :KENNO1 OR SUBSTR(HO_HKCD, 1, 2) = "
                           ":KENNO2 ") +
            QStringLiteral("       WHEN HO_SYUB IN ('71','72','73','74','75','77','81') THEN ") +
            QStringLiteral("         SUBSTR(HO_HKCD, 3, 2) = :KENNO1 OR SUBSTR(HO_HKCD, 3, 2) = "
                           ":KENNO2 ") +
            QStringLiteral("       ELSE 0 ") + QStringLiteral("  END ") + QStringLiteral(") ");
    } else if (searchMode == 0) {
        // Stops below '50', while SelHokenHonHOCDHKCD goes up to but not including '51'. This list
        // also contains '45', which mode 8 shows alone.
        sql += QStringLiteral("  (HO_SYUB < '50') ");
    } else if (searchMode == 8) {
        sql += QStringLiteral("  (HO_SYUB = '45') ");
    } else if (searchMode == 9) {
        sql += QStringLiteral("  (HO_SYUB = '51') ");
    } else if (searchMode == 10) {
        sql += QStringLiteral("  (HO_SYUB > '51') ");
    }
    // Kana takes precedence: if both kana and hokenBango are filled, the number is ignored. The
    // ORDER BY and the binding below test in the same order, and the three places have to stay in
    // step, or a value would be set for a parameter that the text does not contain.
    if (!kana.isEmpty()) {
        sql += QStringLiteral("  AND (HO_KANA LIKE :HO_KANA) ");
    } else if (!hokenBango.isEmpty()) {
        // For the listed kinds the number starts with HO_HOCD, so "0613" finds HO_HOCD "06" with
        // an HO_HKCD beginning "13". For the others HO_HKCD alone is searched. Either way the
        // entry only has to match the beginning.
        sql += QStringLiteral("  AND ( ") +
               QStringLiteral("        CASE WHEN HO_SYUB IN "
                              "('10','12','13','21','31','32','41','45','51','61') THEN ") +
               QStringLiteral("          CONCAT(HO_HOCD,HO_HKCD) LIKE :P_HOKENBANGO ") +
               QStringLiteral("        ELSE ") +
               QStringLiteral("          HO_HKCD LIKE :P_HOKENBANGO ") +
               QStringLiteral("        END ") + QStringLiteral("      ) ");
    }
    // The order follows the way of searching: by name for kana, by HO_HKCD for a number or for
    // modes 9 and 10, and by HO_CODE for modes 0 and 8. searchMode still counts here when the
    // prefecture branch has replaced its condition.
    if (!kana.isEmpty())
        sql += QStringLiteral("  ORDER BY HO_KANA,HO_REC_NO ");
    else if (!hokenBango.isEmpty() || (searchMode != 0 && searchMode != 8))
        sql += QStringLiteral("  ORDER BY HO_HKCD,HO_REC_NO ");
    else
        sql += QStringLiteral("  ORDER BY HO_CODE,HO_REC_NO ");
    // Prepared without values because the set of parameters depends on the branches taken. Each
    // value is set afterwards under the same test that put its parameter into the text.
    PrepareQuery(qry, sql);
    if (byPrefecture) {
        qry.paramByName(QStringLiteral("HO_SYUB")).setValue(syubNo);
        qry.paramByName(QStringLiteral("KENNO1")).setValue(kenNo);
        qry.paramByName(QStringLiteral("KENNO2")).setValue(ConvKenNo(kenNo, QStringLiteral("+")));
    }
    // The wildcard at the end makes both searches match beginnings. It is appended to the value,
    // so the statement text stays the same for every entry.
    if (!kana.isEmpty())
        qry.paramByName(QStringLiteral("HO_KANA")).setValue(kana + u'%');
    else if (!hokenBango.isEmpty())
        qry.paramByName(QStringLiteral("P_HOKENBANGO")).setValue(hokenBango + u'%');
}

void TFTDBCom::SelHokenKKRKCD(TDBQuery& qry, const QString& hoRkcd) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM HOKENSYA_KK ") +
                     where({QStringLiteral("(HO_RKCD = :HO_RKCD)")}) +
                     orderBy(QStringLiteral("HO_REC_NO")),
                 {{QStringLiteral("HO_RKCD"), hoRkcd}});
}

// ---- Insured persons ----

namespace {

const QString FROM_HIHOKEN = QStringLiteral("SELECT * FROM HIHOKEN ");
// Code first and history number second is the order that seekAsOf relies on, so a query meant for
// SeekHihoAsOf or SetHiDataQIndex has to be sorted like this.
const QString HI_ORDER = QStringLiteral("HI_HIHOKEN,HI_RIREKI,HI_REC_NO");
// A row without an end date is treated as ending on 2999-01-01 and so passes for dates up to then.
// The end date itself still belongs to the row: one ending 2020-03-31 is valid for 2020-03-31 but
// not for 2020-04-01.
const QString HI_VALID_AT = QStringLiteral("( ifnull(HI_YUKOU,\"2999-01-01\") >= :P_DATE )");

} // namespace

void TFTDBCom::SelHihoAll(TDBQuery& qry) {
    // Closed rows are included. The order is the one SeekHihoAsOf needs, so the result can be
    // opened once and then positioned for many codes and dates.
    PrepareQuery(qry, FROM_HIHOKEN + orderBy(HI_ORDER));
}

void TFTDBCom::SelHihoKigoBan(TDBQuery& qry, const QString& hiKigou, const QString& hiBangou) {
    // Only rows in force are compared, so a combination that occurs solely in closed history is
    // not found.
    QStringList conditions{QStringLiteral("(HI_YUKOU IS NULL)")};
    // bindColumns stores an empty string as NULL, and a comparison with = does not match NULL. An
    // empty value therefore has to be searched with IS NULL, which also leaves the statement
    // without that parameter.
    conditions << (hiKigou.isEmpty() ? QStringLiteral("(HI_KIGOU IS NULL)")
                                     : QStringLiteral("(HI_KIGOU = :HI_KIGOU)"));
    conditions << (hiBangou.isEmpty() ? QStringLiteral("(HI_BANGOU IS NULL)")
                                      : QStringLiteral("(HI_BANGOU = :HI_BANGOU)"));
    PrepareQuery(qry, FROM_HIHOKEN + where(conditions) + orderBy(QStringLiteral("HI_REC_NO")));
    // The tests repeat those that chose the conditions, because a parameter exists only where the
    // = form was used.
    if (!hiKigou.isEmpty())
        qry.paramByName(QStringLiteral("HI_KIGOU")).setValue(hiKigou);
    if (!hiBangou.isEmpty())
        qry.paramByName(QStringLiteral("HI_BANGOU")).setValue(hiBangou);
}

void TFTDBCom::SelHihoMaxRireki(TDBQuery& qry, const QString& hiHihoken) {
    // The highest history number is found by the subquery and its row is then read in full. The
    // number is text, so the comparison goes by characters. The code appears twice in the
    // statement under one parameter name and is passed once. LIMIT 1 keeps a duplicated history
    // number from giving two rows.
    PrepareQuery(qry,
                 FROM_HIHOKEN +
                     where({QStringLiteral("(HI_HIHOKEN = :HI_HIHOKEN)"),
                            QStringLiteral("(HI_RIREKI = (SELECT MAX(HI_RIREKI) FROM HIHOKEN WHERE "
                                           "HI_HIHOKEN = :HI_HIHOKEN))")}) +
                     orderBy(QStringLiteral("HI_REC_NO")) + QStringLiteral("LIMIT 1 "),
                 {{QStringLiteral("HI_HIHOKEN"), hiHihoken}});
}

void TFTDBCom::SelHihoHihoban(TDBQuery& qry, const QString& hiHihoken) {
    // Returns the whole history of one code, closed rows included, with no bounds on the history
    // number.
    PrepareQuery(qry,
                 FROM_HIHOKEN + where({QStringLiteral("(HI_HIHOKEN = :HI_HIHOKEN)")}) +
                     orderBy(QStringLiteral("HI_RIREKI,HI_REC_NO")),
                 {{QStringLiteral("HI_HIHOKEN"), hiHihoken}});
}

void TFTDBCom::SelHihoHihobanHokensya(TDBQuery& qry, const QString& hiHihoken) {
    // Each history row is joined to the insurer named by its own HI_HO_CODE, so older rows show
    // the insurer of their time. A code without a matching insurer keeps its row, with the HO
    // columns empty. CreateJoinHoken admits one insurer per row, so duplicate insurers do not
    // lengthen the history.
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM HIHOKEN AS HI ") +
                     QStringLiteral("  LEFT JOIN HOKENSYA AS HO ") + QStringLiteral("    ON  ") +
                     CreateJoinHoken(QStringLiteral("HI.HI_HO_CODE"), QStringLiteral("HO")) +
                     where({QStringLiteral("(HI.HI_HIHOKEN = :HI_HIHOKEN)")}) +
                     orderBy(QStringLiteral("HI.HI_RIREKI,HI.HI_REC_NO")),
                 {{QStringLiteral("HI_HIHOKEN"), hiHihoken}});
}

void TFTDBCom::SelHihoRireki(TDBQuery& qry, const QString& hiHihoken, const QString& hiRireki) {
    // Supplies the row whose record number UpdHihoken and the single-column updates go on to use.
    // If a code and history number occur twice, the smaller HI_REC_NO comes first.
    PrepareQuery(
        qry,
        FROM_HIHOKEN +
            where({QStringLiteral("(HI_HIHOKEN = :HI_HIHOKEN)"),
                   QStringLiteral("(HI_RIREKI = :HI_RIREKI)")}) +
            orderBy(QStringLiteral("HI_REC_NO")),
        {{QStringLiteral("HI_HIHOKEN"), hiHihoken}, {QStringLiteral("HI_RIREKI"), hiRireki}});
}

void TFTDBCom::SelHihoNew(TDBQuery& qry, const QString& hiHihoken) {
    // There is no LIMIT, so two open rows for one code are both returned. The first is the one
    // with the smallest record number, the same that CreateJoinHiNew would join.
    PrepareQuery(qry,
                 FROM_HIHOKEN +
                     where({QStringLiteral("(HI_HIHOKEN = :HI_HIHOKEN)"),
                            QStringLiteral("(HI_YUKOU IS NULL)")}) +
                     orderBy(QStringLiteral("HI_REC_NO")),
                 {{QStringLiteral("HI_HIHOKEN"), hiHihoken}});
}

void TFTDBCom::SelHihoYmd(TDBQuery& qry, const QString& hiHihoken, const QDateTime& targetDate) {
    // Of the rows still valid on the date, the one that ends soonest is taken. With ends
    // 2020-03-31, 2021-03-31 and empty, the date 2020-06-01 gives the second row and 2021-04-01
    // the third. The start of validity is not examined, so a date before the first row's beginning
    // also yields a row.
    PrepareQuery(qry,
                 FROM_HIHOKEN + where({QStringLiteral("(HI_HIHOKEN = :HI_HIHOKEN)"), HI_VALID_AT}) +
                     orderBy(QStringLiteral("ifnull(HI_YUKOU,\"2999-01-01\"),HI_REC_NO")) +
                     QStringLiteral("  LIMIT 1 "),
                 {{QStringLiteral("HI_HIHOKEN"), hiHihoken},
                  {QStringLiteral("P_DATE"), dateParam(targetDate)}});
}

void TFTDBCom::SelHihoListNew(TDBQuery& qry) {
    // Rows with an end date are left out, which normally leaves one row per code; nothing here
    // removes duplicates if two are open.
    PrepareQuery(qry,
                 FROM_HIHOKEN + where({QStringLiteral("(HI_YUKOU IS NULL)")}) + orderBy(HI_ORDER));
}

void TFTDBCom::SelHihoListIdoSjym(TDBQuery& qry, const QString& sjym) {
    // monthRange turns the month into its two bounds, and BETWEEN includes both. Rows without an
    // end date do not appear, because NULL is never between two values.
    const auto [start, end] = monthRange(sjym);
    PrepareQuery(qry,
                 FROM_HIHOKEN +
                     where({QStringLiteral("(HI_YUKOU BETWEEN :P_DATE_S AND :P_DATE_E)")}) +
                     orderBy(HI_ORDER),
                 {{QStringLiteral("P_DATE_S"), start}, {QStringLiteral("P_DATE_E"), end}});
}

int TFTDBCom::GetLastHiSirial() {
    return GetLastSirial(ComQry, QStringLiteral("HIHOKEN"), QStringLiteral("HI_SIRIAL"));
}

int TFTDBCom::GetLastHiHihoken() {
    // The code is text, so MAX and the limit compare characters; this agrees with numeric order
    // only for codes of equal length, such as "00123". Codes from '99999' upwards are left out and
    // do not affect the result.
    PrepareQuery(ComQry, QStringLiteral("SELECT MAX(HI_HIHOKEN) AS MAX_HI_HIHOKEN FROM HIHOKEN ") +
                             where({QStringLiteral("(HI_HIHOKEN < '99999')")}));
    // "00123" becomes 123, so a caller that builds a new code has to restore the leading zeros. If
    // no code qualifies, or the text found is not a number, the result is 0.
    int last = 0;
    lookUp([&](TDBQuery& q) { last = q.fields(0).asString().toInt(); });
    return last;
}

bool TFTDBCom::AddHihoken(const THihoData& hihoData, QString& errMsg) {
    // The same list produces the statement and the values, so the parameter names cannot drift
    // apart. HI_REC_NO of the record is not passed on.
    const Params columns = hihoColumns(hihoData);
    PrepareQuery(ComQry, insertText(QStringLiteral("HIHOKEN"), columns));
    bindColumns(ComQry, columns);
    return writeRows(errMsg,
                     rowText("被保険者情報が追加できませんでした。(反映レコード無し)\r\n\r\n("
                             "被保険者コード：%1 履歴番号：%2)",
                             hihoData.HI_HIHOKEN, hihoData.HI_RIREKI));
}

bool TFTDBCom::UpdHihoken(const THihoData& hihoData, QString& errMsg) {
    const QString& code = hihoData.HI_HIHOKEN;
    const QString& rireki = hihoData.HI_RIREKI;
    // The row is searched by code and history number, and HI_REC_NO in hihoData is ignored. The
    // number found then addresses the update, so a duplicate of the same code and history number
    // is left unchanged.
    const int recNo = findRecNo(
        QStringLiteral("HI_REC_NO"), errMsg,
        rowText(
            "被保険者が存在しないため、更新できません。\r\n\r\n(被保険者コード：%1 履歴番号：%2)",
            code, rireki),
        [&] { SelHihoRireki(ComQry, code, rireki); });
    if (recNo < 0)
        return false;
    // Drops HI_SIRIAL, HI_HIHOKEN and HI_RIREKI, the first three entries of hihoColumns, so an
    // update cannot alter the identity of a row. The remaining columns are all written, empty ones
    // as NULL, so the caller has to pass a complete record.
    const Params columns = hihoColumns(hihoData).mid(3);
    PrepareQuery(ComQry,
                 updateText(QStringLiteral("HIHOKEN"), columns, QStringLiteral("HI_REC_NO")));
    bindColumns(ComQry, columns);
    // updateText adds this parameter beyond the column list, so bindColumns has not filled it.
    ComQry.paramByName(QStringLiteral("HI_REC_NO")).setValue(recNo);
    return writeRows(errMsg,
                     rowText("被保険者情報が更新できませんでした。(反映レコード無し)\r\n\r\n("
                             "被保険者コード：%1 履歴番号：%2)",
                             code, rireki));
}

bool TFTDBCom::ClearHihoYukou(const QString& hiHihoken, const QString& hiRireki, QString& errMsg,
                              int hiRecNo) {
    // The empty function in place of `bind` makes setRowColumn write NULL, which turns the row
    // back into one in force. With a record number given, code and history number serve only for
    // the messages. Other open rows of the same code are not looked for.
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

bool TFTDBCom::UpdHihoYukou(const QString& hiHihoken, const QString& hiRireki,
                            const QDateTime& hiYukou, QString& errMsg) {
    // The fixed -1 forces the search by code and history number. A null hiYukou is stored as NULL
    // and so has the same effect as ClearHihoYukou.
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

QDateTime TFTDBCom::GetLastHihoYukou(const QString& hiHihoken) {
    // "Last" refers to the highest history number among the closed rows and not to the latest
    // date. If histories "1" and "2" end 2021-03-31 and 2020-03-31, the answer is 2020-03-31.
    PrepareQuery(ComQry,
                 QStringLiteral("SELECT HI_YUKOU FROM HIHOKEN ") +
                     where({QStringLiteral("(HI_HIHOKEN = :HI_HIHOKEN)"),
                            QStringLiteral("(HI_YUKOU IS NOT NULL)")}) +
                     orderBy(QStringLiteral("HI_RIREKI DESC,HI_REC_NO")) +
                     QStringLiteral("LIMIT 1 "),
                 {{QStringLiteral("HI_HIHOKEN"), hiHihoken}});
    // Remains a null date if the code has no closed row, so callers have to test the result before
    // using it.
    QDateTime last;
    lookUp([&](TDBQuery& q) { last = q.fields(0).asDateTime(); });
    return last;
}

bool TFTDBCom::UpdHihoTel(const QString& hiHihoken, const QString& hiRireki, const QString& hiTel,
                          QString& errMsg) {
    // Changes the one history row that is named; the number in the other rows of the same code
    // stays as it is. An empty number is stored as NULL.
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

void TFTDBCom::DelHihoJyu(const QString& hiHihoken) {
    // Removes the code with its full history, and then the history rows of patients that carry
    // this code in JU_HIHOKEN. The two statements are separate and no transaction is started here,
    // so a caller that needs both or neither has to provide one. Rows in JYUSIN2, JYUSIN3 and
    // HIHOKEN3 are not deleted by this method.
    execStatement(ComQry, QStringLiteral("DELETE FROM HIHOKEN WHERE HI_HIHOKEN = :HI_HIHOKEN"),
                  {{QStringLiteral("HI_HIHOKEN"), hiHihoken}});
    execStatement(ComQry, QStringLiteral("DELETE FROM JYUSIN WHERE JU_HIHOKEN = :JU_HIHOKEN"),
                  {{QStringLiteral("JU_HIHOKEN"), hiHihoken}});
}

void TFTDBCom::DelHihoRireki(int hiRecNo) {
    // Deletes by record number and so removes a single history row. The end date of the row before
    // it is not reopened; ClearHihoYukou exists for that step.
    execStatement(ComQry, QStringLiteral("DELETE FROM HIHOKEN WHERE HI_REC_NO = :HI_REC_NO"),
                  {{QStringLiteral("HI_REC_NO"), hiRecNo}});
}

// ---- Patients ----

namespace {

const QString FROM_JYUSIN = QStringLiteral("SELECT * FROM JYUSIN ");
// SeekJyuAsOf depends on this order, chart number before history number, to stop as soon as it has
// passed the patient.
const QString JU_ORDER = QStringLiteral("JU_KARUTE,JU_KARRIRE,JU_REC_NO");
// Follows the same rule as HI_VALID_AT, with JU_IDOYMD as the inclusive end of a patient's row.
const QString JU_VALID_AT = QStringLiteral("( ifnull(JU_IDOYMD,\"2999-01-01\") >= :P_DATE )");

} // namespace

void TFTDBCom::SelJyuAll(TDBQuery& qry) {
    // Delivers every history row in the order that SeekJyuAsOf expects, which lets one open query
    // serve many patients.
    PrepareQuery(qry, FROM_JYUSIN + orderBy(JU_ORDER));
}

void TFTDBCom::SelJyuKarte(TDBQuery& qry, const QString& juKarute) {
    // History numbers are limited to '0' through 'Z', the same window seekAsOf uses, so rows
    // outside it stay invisible here. SelJyuKarteRireki and SelJyuMaxRireki do not apply this
    // limit.
    PrepareQuery(qry,
                 FROM_JYUSIN +
                     where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"),
                            QStringLiteral("(JU_KARRIRE BETWEEN '0' AND 'Z')")}) +
                     orderBy(QStringLiteral("JU_KARRIRE,JU_REC_NO")),
                 {{QStringLiteral("JU_KARUTE"), juKarute}});
}

void TFTDBCom::SelJyuKarteNew(TDBQuery& qry, const QString& juKarute) {
    // Can return more than one row if several are open; the smallest record number comes first, as
    // in CreateJoinJyuNew.
    PrepareQuery(qry,
                 FROM_JYUSIN +
                     where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"),
                            QStringLiteral("(JU_IDOYMD IS NULL)")}) +
                     orderBy(QStringLiteral("JU_REC_NO")),
                 {{QStringLiteral("JU_KARUTE"), juKarute}});
}

void TFTDBCom::SelJyuKarteYmd(TDBQuery& qry, const QString& juKarute, const QDateTime& targetDate) {
    // Takes the row that ends soonest on or after the date. With ends 2022-01-31 and empty,
    // 2022-01-31 still gives the first row and 2022-02-01 the second. Here the end date decides,
    // while seekAsOf takes the first suitable row in order of history number.
    PrepareQuery(qry,
                 FROM_JYUSIN + where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"), JU_VALID_AT}) +
                     orderBy(QStringLiteral("ifnull(JU_IDOYMD,\"2999-01-01\"),JU_REC_NO")) +
                     QStringLiteral("  LIMIT 1 "),
                 {{QStringLiteral("JU_KARUTE"), juKarute},
                  {QStringLiteral("P_DATE"), dateParam(targetDate)}});
}

void TFTDBCom::SelJyuKarteRireki(TDBQuery& qry, const QString& juKarute, const QString& juKarrire) {
    // The lookup behind UpdJyusin, GetJuMemo and the single-column updates of a patient. The order
    // makes them agree on one row should a chart and history number exist twice.
    PrepareQuery(
        qry,
        FROM_JYUSIN +
            where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"),
                   QStringLiteral("(JU_KARRIRE = :JU_KARRIRE)")}) +
            orderBy(QStringLiteral("JU_REC_NO")),
        {{QStringLiteral("JU_KARUTE"), juKarute}, {QStringLiteral("JU_KARRIRE"), juKarrire}});
}

void TFTDBCom::SelJyuMaxRireki(TDBQuery& qry, const QString& juKarute) {
    // Finds the highest history number by comparing text, whether its row is closed or not, and
    // then reads that row. The result can therefore differ from SelJyuKarteNew, which looks at the
    // empty JU_IDOYMD.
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
    // 0 sorts by record number and 1 by chart number; any other value leaves the order to the
    // database.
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
    // The values differ in meaning from those of SelJyuHihoBan: here 0 sorts by chart number and 1
    // by kana name. Any other value adds no ORDER BY.
    const QString order =
        isort == 0   ? orderBy(QStringLiteral("JU_KARUTE,JU_REC_NO"))
        : isort == 1 ? orderBy(QStringLiteral("CONCAT(JU_KANA1,JU_KANA2),JU_KARUTE,JU_REC_NO"))
                     : QString();
    PrepareQuery(qry, FROM_JYUSIN + where({QStringLiteral("(JU_IDOYMD IS NULL)")}) + order);
}

void TFTDBCom::SelJyuListIdoSjym(TDBQuery& qry, const QString& sjym) {
    // Lists the patients' rows that were closed within the month, both bounds included. Open rows
    // have no date and do not appear.
    const auto [start, end] = monthRange(sjym);
    PrepareQuery(qry,
                 FROM_JYUSIN +
                     where({QStringLiteral("(JU_IDOYMD BETWEEN :P_DATE_S AND :P_DATE_E)")}) +
                     orderBy(JU_ORDER),
                 {{QStringLiteral("P_DATE_S"), start}, {QStringLiteral("P_DATE_E"), end}});
}

void TFTDBCom::SelJyuListSaigai(TDBQuery& qry) {
    // There is no condition on JU_IDOYMD, so closed history rows that carry the '9' are listed
    // along with current ones.
    PrepareQuery(qry,
                 FROM_JYUSIN + where({QStringLiteral("(JU_SYKBN = '9')")}) + orderBy(JU_ORDER));
}

void TFTDBCom::SelJyuListJuHiLongName(TDBQuery& qry) {
    // A patient qualifies if either the patient or the insured person has a kana entry in the
    // extra tables; NULL and '' both count as no entry. EXISTS is used instead of further joins,
    // so several entries do not repeat the patient. Without a current insured person HI.HI_HIHOKEN
    // is NULL, and only the JYUSIN3 test can succeed.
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
    // Uses the same scheme as GetLastHiHihoken: text comparison, '99999' and above left out, 0 if
    // nothing usable is found. Closed rows count too, so the number of a patient without an open
    // row is still taken into account.
    PrepareQuery(ComQry, QStringLiteral("SELECT MAX(JU_KARUTE) AS MAX_JU_KARUTE FROM JYUSIN ") +
                             where({QStringLiteral("(JU_KARUTE < '99999')")}));
    int last = 0;
    lookUp([&](TDBQuery& q) { last = q.fields(0).asString().toInt(); });
    return last;
}

void TFTDBCom::SelJyuKaruteNoList(TDBQuery& qry) {
    // A patient has one row per history number, so DISTINCT is needed to name each chart once.
    PrepareQuery(qry, QStringLiteral("SELECT DISTINCT JU_KARUTE FROM JYUSIN ") +
                          orderBy(QStringLiteral("JU_KARUTE")));
}

void TFTDBCom::SelJyuKaruteRange(TDBQuery& qry, const QString& karteStart, const QString& karteEnd,
                                 bool isGetRireki) {
    // The bounds are inclusive and compared as text, so they need the same leading zeros as the
    // stored numbers.
    QStringList conditions{QStringLiteral("(JU_KARUTE BETWEEN :KARTE_START AND :KARTE_END)")};
    // Without history only the open rows remain; with it, a patient's rows follow one another by
    // history number.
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
    // The condition is added only if there is a bound. With neither bound and history wanted, the
    // list stays empty and the whole table is selected.
    if (!range.isEmpty())
        conditions << range;
    if (!isGetRireki)
        conditions << QStringLiteral("(JU_IDOYMD IS NULL)");
    PrepareQuery(qry, FROM_JYUSIN + where(conditions) +
                          orderBy(QStringLiteral("CONCAT(JU_KANA1,JU_KANA2),JU_REC_NO")));
    // Comes after PrepareQuery because the parameters do not exist before the text is set. The
    // bounds are used as passed; unlike SearchJyuHagaki, nothing is trimmed here.
    bindKanaRange(qry, kana1Start, kana1End);
}

void TFTDBCom::SelJyuListNewShkKbnHiho(TDBQuery& qry) {
    // A comparison with <> does not accept NULL, so patients whose JU_SHKBN is empty are left out
    // as well as those with '0'. The LEFT JOIN keeps patients without a current insured person.
    PrepareQuery(qry, QStringLiteral("SELECT * FROM JYUSIN AS JU ") +
                          QStringLiteral("  LEFT JOIN HIHOKEN AS HI ") +
                          QStringLiteral("    ON  ") +
                          CreateJoinHiNew(QStringLiteral("JU.JU_HIHOKEN"), QStringLiteral("HI")) +
                          where({CURRENT_JU, QStringLiteral("(JU.JU_SHKBN <> '0')")}) +
                          orderBy(QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO")));
}

QString TFTDBCom::GetJuMemo(const QString& karute, const QString& rireki) {
    // The history number has to be given; the memo of the current row is not searched for. If
    // there is no such row the result is an empty string, the same as for an empty memo.
    SelJyuKarteRireki(ComQry, karute, rireki);
    QString memo;
    lookUp([&](TDBQuery& q) { memo = q.fieldByName(QStringLiteral("JU_MEMO")).asString(); });
    return memo;
}

void TFTDBCom::SelKokiKoreiJyuListSjym(TDBQuery& qry, const QString& JHMode, const QString& sjy,
                                       const QString& sjm, const QDateTime& w_KokiKoreiday) {
    // The mode selects the table of visits: "J" reads TUUIN, anything else H_TUUIN. A table name
    // cannot be bound as a parameter, so it goes into the text from these two constants.
    const QString visits = JHMode == u"J" ? QStringLiteral("TUUIN") : QStringLiteral("H_TUUIN");
    // TU_KNOYM is read by position: "000120504" means chart "00012", year part "05" and month part
    // "04", so sjy and sjm must have two characters each. The patient also has to have '51' with
    // '27' in the first slot or be born on or before the given day. The last condition requires an
    // insured person in force whose HI_SYUB is not '45'; an empty HI_SYUB is accepted.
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

void TFTDBCom::SearchJyu(TDBQuery& qry, TJyuSearchMode mode, const QString& keyword1,
                         const QString& keyword2) {
    // The two joins add at most one row each, so a patient's current row is not repeated. Both are
    // always present, whatever the mode, so the result has the same columns for each search.
    QString sql = QStringLiteral("SELECT * FROM JYUSIN AS JU ") +
                  QStringLiteral("  LEFT JOIN JYUSIN2 AS J2 ") + QStringLiteral("    ON  ") +
                  CreateJoinJyu2(QStringLiteral("JU.JU_KARUTE"), QStringLiteral("J2")) +
                  QStringLiteral("  LEFT JOIN HIHOKEN AS HI ") + QStringLiteral("    ON  ") +
                  CreateJoinHiNew(QStringLiteral("JU.JU_HIHOKEN"), QStringLiteral("HI")) +
                  QStringLiteral("WHERE (JU.JU_IDOYMD IS NULL) ");
    Params params;
    // Each branch adds its condition and the values for it together, since the parameter names
    // have to match. jsAll adds neither and lists the current patients.
    switch (mode) {
    case jsAll:
        break;
    // First and second kana parts are joined before the comparison, so an entry may run from one
    // into the other, provided it is typed without a gap.
    case jsKana:
        sql += QStringLiteral("AND (CONCAT(JU.JU_KANA1,JU.JU_KANA2) LIKE :JU_KANA) ");
        params = {{QStringLiteral("JU_KANA"), keyword1 + u'%'}};
        break;
    // In the memo the number may stand anywhere between other text, so it is searched with
    // wildcards on both sides. The two telephone columns hold just the number and are compared
    // from the beginning.
    case jsTel:
        sql += QStringLiteral("AND ( (JU.JU_MEMO LIKE :JU_TEL) OR (HI.HI_TEL LIKE :HI_TEL) OR "
                              "(J2.J2_TELNO LIKE :J2_TEL) ) ");
        params = {{QStringLiteral("JU_TEL"), u'%' + keyword1 + u'%'},
                  {QStringLiteral("HI_TEL"), keyword1 + u'%'},
                  {QStringLiteral("J2_TEL"), keyword1 + u'%'}};
        break;
    // An empty keyword becomes "%", and ifnull turns a missing column into '' so that it still
    // matches. With "12" and an empty second keyword, any HI_BANGOU passes, including NULL. This
    // is the only mode that uses keyword2.
    case jsKigoBango:
        sql += QStringLiteral("AND ( (ifnull(HI.HI_KIGOU,'') LIKE :HI_KIGOU) AND "
                              "(ifnull(HI.HI_BANGOU,'') LIKE :HI_BANGOU) ) ");
        params = {{QStringLiteral("HI_KIGOU"), keyword1 + u'%'},
                  {QStringLiteral("HI_BANGOU"), keyword2 + u'%'}};
        break;
    case jsMemo:
        sql += QStringLiteral("AND (JU.JU_MEMO LIKE :JU_MEMO) ");
        params = {{QStringLiteral("JU_MEMO"), u'%' + keyword1 + u'%'}};
        break;
    }
    sql += QStringLiteral("  ORDER BY CONCAT(JU.JU_KANA1,JU.JU_KANA2),JU_REC_NO ");
    PrepareQuery(qry, sql, params);
}

void TFTDBCom::SearchJyuHokensya(TDBQuery& qry, const TJyuHokenParam& param) {
    QString codeOf, syub, hocd, hkcd;
    // The comparison is by text and selects where the insurer is recorded: "31" leads to the
    // insured person, "51" to the patient's second slot and "85" to the first. An empty PAR_SYUB
    // also falls into this branch.
    if (param.PAR_SYUB <= u"50") {
        codeOf = QStringLiteral("HI.HI_HO_CODE");
        syub = QStringLiteral("HI.HI_SYUB");
        hocd = QStringLiteral("HI.HI_HOCD");
        hkcd = QStringLiteral("HI.HI_HKCD");
    } else {
        const QChar n = param.PAR_SYUB == u"51" ? u'2' : u'1';
        // The patient's row holds the insurer in three parts, so they are joined to form the value
        // that HO_CODE is compared with. For slot 2 this reads CONCAT(JU.JU_SYUB2, JU.JU_HOCD2,
        // JU.JU_HKCD2).
        codeOf = QStringLiteral("CONCAT(JU.JU_SYUB%1, JU.JU_HOCD%1, JU.JU_HKCD%1)").arg(n);
        syub = QStringLiteral("JU.JU_SYUB%1").arg(n);
        hocd = QStringLiteral("JU.JU_HOCD%1").arg(n);
        hkcd = QStringLiteral("JU.JU_HKCD%1").arg(n);
    }
    // The insurer is only looked up for display: a LEFT JOIN keeps patients whose code is not in
    // HOKENSYA. The ranges are inclusive, and a NULL bound becomes ''. A missing end therefore
    // does not open the range upwards but closes it at the empty text, so callers have to fill in
    // both ends.
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM JYUSIN AS JU ") +
                     QStringLiteral("  LEFT JOIN HIHOKEN AS HI ") + QStringLiteral("    ON  ") +
                     CreateJoinHiNew(QStringLiteral("JU.JU_HIHOKEN"), QStringLiteral("HI")) +
                     QStringLiteral("  LEFT JOIN HOKENSYA AS HO ") + QStringLiteral("    ON  ") +
                     CreateJoinHoken(codeOf, QStringLiteral("HO")) +
                     where({CURRENT_JU, QStringLiteral("(%1 = :PAR_SYUB)").arg(syub),
                            QStringLiteral("(%1 BETWEEN ifnull(:HOCD_START,'') AND "
                                           "ifnull(:HOCD_END,''))")
                                .arg(hocd),
                            QStringLiteral("(%1 BETWEEN ifnull(:HKCD_START,'') AND "
                                           "ifnull(:HKCD_END,''))")
                                .arg(hkcd)}) +
                     orderBy(QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO")),
                 {{QStringLiteral("PAR_SYUB"), param.PAR_SYUB},
                  {QStringLiteral("HOCD_START"), param.HOCD_START},
                  {QStringLiteral("HOCD_END"), param.HOCD_END},
                  {QStringLiteral("HKCD_START"), param.HKCD_START},
                  {QStringLiteral("HKCD_END"), param.HKCD_END}});
}

void TFTDBCom::SearchJyuJuset(TDBQuery& qry, const TJyuJusetParam& param,
                              const TExtractIdx& idxDef) {
    // Pairs the position of each entry in the caller's selection list with the JYUSIN2 column
    // behind it. The null pointer stands for the memo, which is searched as text and belongs to
    // JYUSIN. The column names enter the statement from this table because they cannot be passed
    // as parameters.
    const QPair<int, const char*> flags[] = {{idxDef.iDm_sofu, "J2_DM_SOFU"},
                                             {idxDef.iRe_seku, "J2_RE_SEKU"},
                                             {idxDef.iMon_ryo, "J2_MON_RYO"},
                                             {idxDef.iZen_denan, "J2_FSTR2"},
                                             {idxDef.iRe_Shinsei, "J2_FSTR3"},
                                             {idxDef.iHokenUse, "J2_FSTR4"},
                                             {idxDef.iJSyokanTyui, "J2_FSET6"},
                                             {idxDef.iJSyokanBarai, "J2_FSET7"},
                                             {idxDef.iJMeisaiKasanNone, "J2_MEINONE"},
                                             {idxDef.iCyoHinKeikoku, "J2_FSTR5"},
                                             {idxDef.iSyokanBarai, "J2_SYOKAN"},
                                             {idxDef.iFset1, "J2_FSET1"},
                                             {idxDef.iFset2, "J2_FSET2"},
                                             {idxDef.iFset3, "J2_FSET3"},
                                             {idxDef.iFset4, "J2_FSET4"},
                                             {idxDef.iFset5, "J2_FSET5"},
                                             {idxDef.iMemo, nullptr}};
    QStringList conditions{CURRENT_JU};
    Params params;
    // If searchIdx matches none of the positions, no condition is added and the current patients
    // are listed unfiltered.
    for (const auto& [idx, column] : flags) {
        if (idx != param.searchIdx)
            continue;
        if (column) {
            // Patients without a JYUSIN2 row have NULL here and drop out, even though the table is
            // attached with a LEFT JOIN.
            conditions << QStringLiteral("(J2.%1 = '1')").arg(QString::fromLatin1(column));
        } else {
            conditions << QStringLiteral("(JU.JU_MEMO LIKE :JU_MEMO)");
            params = {{QStringLiteral("JU_MEMO"), u'%' + param.memoStr + u'%'}};
        }
        // The first match ends the search, so if two entries share a position, the one higher up
        // in the table counts.
        break;
    }
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM JYUSIN AS JU ") +
                     QStringLiteral("  LEFT JOIN JYUSIN2 AS J2 ") + QStringLiteral("    ON  ") +
                     CreateJoinJyu2(QStringLiteral("JU.JU_KARUTE"), QStringLiteral("J2")) +
                     QStringLiteral("  LEFT JOIN HIHOKEN AS HI ") + QStringLiteral("    ON  ") +
                     CreateJoinHiNew(QStringLiteral("JU.JU_HIHOKEN"), QStringLiteral("HI")) +
                     where(conditions) + orderBy(QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO")),
                 params);
}

void TFTDBCom::SearchJyuHagaki(TDBQuery& qry, const TJyuJHagakiParam& param, int iSort) {
    const bool ofHiho = param.iJyuHiho == 1;
    // Chooses whose birth date and sex are tested. The chart number and kana conditions below
    // always refer to the patient.
    const QString person = ofHiho ? QStringLiteral("HI.HI_") : QStringLiteral("JU.JU_");
    QString sql = QStringLiteral("SELECT * FROM JYUSIN AS JU ");
    // The HI alias must be joined exactly when the prefix above refers to it; otherwise the birth
    // and sex conditions would name an unknown table.
    if (ofHiho)
        sql += QStringLiteral("  LEFT JOIN HIHOKEN AS HI ") + QStringLiteral("    ON  ") +
               CreateJoinHiNew(QStringLiteral("JU.JU_HIHOKEN"), QStringLiteral("HI"));
    QStringList conditions{CURRENT_JU};
    Params params;
    if (param.isBirthMonth) {
        // Only the month counts, not the day or year. BETWEEN needs the smaller value first, so a
        // range such as 11 to 2 finds nothing; callers have to split it at the turn of the year.
        conditions << QStringLiteral("(MONTH(%1BIRTH) BETWEEN :BIRTH_M_START AND :BIRTH_M_END)")
                          .arg(person);
        params << qMakePair(QStringLiteral("BIRTH_M_START"), QVariant(param.birthMStart))
               << qMakePair(QStringLiteral("BIRTH_M_END"), QVariant(param.birthMEnd));
    }
    if (param.isAge) {
        // Counts completed years up to the database server's current date. Someone born 2000-05-10
        // is 23 on 2024-05-09 and 24 the day after. Rows without a birth date do not match.
        conditions << QStringLiteral("(TIMESTAMPDIFF(YEAR, %1BIRTH, CURDATE()) BETWEEN :AGE_START "
                                     "AND :AGE_END)")
                          .arg(person);
        params << qMakePair(QStringLiteral("AGE_START"), QVariant(param.ageStart))
               << qMakePair(QStringLiteral("AGE_END"), QVariant(param.ageEnd));
    }
    if (param.isSex) {
        conditions << QStringLiteral("(%1SEX = :SEX)").arg(person);
        params << qMakePair(QStringLiteral("SEX"), QVariant(param.sexType));
    }
    if (param.isKarute) {
        conditions << QStringLiteral("(JU.JU_KARUTE BETWEEN :KARTE_START AND :KARTE_END)");
        params << qMakePair(QStringLiteral("KARTE_START"), QVariant(param.karuteStart))
               << qMakePair(QStringLiteral("KARTE_END"), QVariant(param.karuteEnd));
    }
    // With the kana filter off both bounds are emptied, so kanaRange returns no condition and
    // bindKanaRange finds no parameter. Bounds consisting of blanks are treated the same way after
    // trimming.
    const QString kanaStart = param.isKana ? param.kanaStart.trimmed() : QString();
    const QString kanaEnd = param.isKana ? param.kanaEnd.trimmed() : QString();
    const QString range = kanaRange(QStringLiteral("TRIM(JU.JU_KANA1)"), kanaStart, kanaEnd);
    if (!range.isEmpty())
        conditions << range;
    // Only 1 sorts by kana name; every other value gives chart number order, so the result is
    // sorted in either case.
    sql += where(conditions) +
           orderBy(iSort == 1 ? QStringLiteral("CONCAT(JU.JU_KANA1,JU.JU_KANA2),JU.JU_REC_NO")
                              : QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO"));
    PrepareQuery(qry, sql, params);
    // The kana values are missing from params and have to be set separately, after the text with
    // their names has been prepared.
    bindKanaRange(qry, kanaStart, kanaEnd);
}

bool TFTDBCom::AddJyusin(const TJyuData& jyuData, QString& errMsg) {
    // Writes JU_HIHOKEN along with the rest, which UpdJyusin does not. The insured person's code
    // is not checked against HIHOKEN here.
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
    // Searches by chart and history number and ignores JU_REC_NO of the record passed in. If the
    // row is missing, errMsg is already filled when the method returns.
    const int recNo = findRecNo(
        QStringLiteral("JU_REC_NO"), errMsg,
        rowText("受診者が存在しないため、更新できません。\r\n\r\n(カルテ番号：%1 履歴番号：%2)",
                karute, rireki),
        [&] { SelJyuKarteRireki(ComQry, karute, rireki); });
    if (recNo < 0)
        return false;
    // Removes serial, chart number and history number. The list then begins with JU_IDOYMD at 0
    // and JU_HIHOKEN at 1, which is the position the next line relies on.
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
    // Passing no `bind` makes setRowColumn write NULL, so the row counts as current again. A known
    // record number saves the search, and the chart and history numbers are then used only in the
    // messages.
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
    // Closes a patient's row with the given date. A null date is stored as NULL and leaves or
    // makes the row current, as ClearJyusinIdoYmd does.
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
    // Takes the closed row with the highest history number, not the latest date. Rows still in
    // force are skipped, so the result is the end of the period before the current one.
    PrepareQuery(ComQry,
                 QStringLiteral("SELECT JU_IDOYMD FROM JYUSIN ") +
                     where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"),
                            QStringLiteral("(JU_IDOYMD IS NOT NULL)")}) +
                     orderBy(QStringLiteral("JU_KARRIRE DESC,JU_REC_NO")) +
                     QStringLiteral("LIMIT 1 "),
                 {{QStringLiteral("JU_KARUTE"), juKarute}});
    // A null date tells the caller that the patient has no closed row.
    QDateTime last;
    lookUp([&](TDBQuery& q) { last = q.fields(0).asDateTime(); });
    return last;
}

void TFTDBCom::DelJyuRireki(int juRecNo) {
    // Removes one history row and leaves the neighbouring rows and their dates as they are.
    execStatement(ComQry, QStringLiteral("DELETE FROM JYUSIN WHERE JU_REC_NO = :JU_REC_NO"),
                  {{QStringLiteral("JU_REC_NO"), juRecNo}});
}

bool TFTDBCom::IsNeedSetaiBunri(const QString& juHihoken) {
    // Counts patients and not rows, with closed rows included. One chart with three history rows
    // gives 1 and false; two charts under the same code give 2 and true.
    PrepareQuery(ComQry,
                 QStringLiteral("SELECT COUNT(DISTINCT JU_KARUTE) AS CNT FROM JYUSIN ") +
                     where({QStringLiteral("(JU_HIHOKEN = :JU_HIHOKEN)")}),
                 {{QStringLiteral("JU_HIHOKEN"), juHihoken}});
    return countAbove(1);
}

bool TFTDBCom::UpdJyusinHihoken(const QString& juKarute, const QString& hihoken, QString& errMsg) {
    // The condition names only the chart number, so the code changes in every history row of the
    // patient, closed ones included. That keeps the history attached to one insured person.
    PrepareQuery(
        ComQry,
        QStringLiteral("UPDATE JYUSIN SET JU_HIHOKEN = :JU_HIHOKEN WHERE JU_KARUTE = :JU_KARUTE"),
        {{QStringLiteral("JU_KARUTE"), juKarute}});
    // Bound separately from the chart number so that an empty code is stored as NULL and not as
    // ''.
    SetParamStrOrNull(ComQry.paramByName(QStringLiteral("JU_HIHOKEN")), hihoken);
    return writeRows(
        errMsg, rowText("受診者の被保険者コードが更新できませんでした。(反映レコード無し)\r\n\r\n("
                        "カルテ番号：%1 被保険者コード：%2)",
                        juKarute, hihoken));
}

bool TFTDBCom::UpdJyusinMemo(const QString& juKarute, const QString& juKarrire,
                             const QString& juMemo, QString& errMsg) {
    // Only the named history row gets the memo. GetJuMemo reads by the same two keys and so
    // returns what was written here.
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
    // A chart number counts as used even if all its rows are closed. IsExistsKaruteNew is the
    // narrower test.
    PrepareQuery(ComQry,
                 QStringLiteral("SELECT COUNT(*) AS CNT FROM JYUSIN ") +
                     where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)")}),
                 {{QStringLiteral("JU_KARUTE"), karte}});
    return countAbove(0);
}

bool TFTDBCom::IsExistsKaruteNew(const QString& karte) {
    // Asks for a row still in force, so a patient whose history is entirely closed gives false
    // here and true in IsExistsKarute.
    PrepareQuery(ComQry,
                 QStringLiteral("SELECT COUNT(*) AS CNT FROM JYUSIN ") +
                     where({QStringLiteral("(JU_KARUTE = :JU_KARUTE)"),
                            QStringLiteral("(JU_IDOYMD IS NULL)")}),
                 {{QStringLiteral("JU_KARUTE"), karte}});
    return countAbove(0);
}

// ---- Positioners ----

bool TFTDBCom::SetJuDataQ(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry) {
    // The query's own statement is replaced in both branches, so juQry needs no preparation. An
    // invalid date means "now": the row without an end date is wanted.
    if (targetDate.isValid())
        SelJyuKarteYmd(juQry, karte, targetDate);
    else
        SelJyuKarteNew(juQry, karte);
    juQry.open();
    // The query stays open on the row found, and the caller reads the fields from it directly.
    return !juQry.eof();
}

bool TFTDBCom::SetHiDataQ(const QDateTime& targetDate, const QString& hihoken, TDBQuery& hiQry) {
    // Mirrors SetJuDataQ for the insured person, with HI_YUKOU as the end date instead of
    // JU_IDOYMD.
    if (targetDate.isValid())
        SelHihoYmd(hiQry, hihoken, targetDate);
    else
        SelHihoNew(hiQry, hihoken);
    hiQry.open();
    return !hiQry.eof();
}

bool TFTDBCom::SetJuHiDataQ(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry,
                            TDBQuery& hiQry) {
    // The patient's row at the date tells which insured person to look for. If there is none,
    // hiQry is neither prepared nor opened, so its fields must not be read after a false from this
    // step.
    if (!SetJuDataQ(targetDate, karte, juQry))
        return false;
    return SetHiDataQ(targetDate, juQry.fieldByName(QStringLiteral("JU_HIHOKEN")).asString(),
                      hiQry);
}

namespace {

// Moves an open query, ordered by code and history number, to the first row of `code` whose end
// date is empty or, with a date, not before it. Without one it is left past its last row.
bool seekAsOf(TDBQuery& qry, const QDateTime& targetDate, const QString& code,
              const QString& codeName, const QString& historyName, const QString& endName) {
    // Always starts from the first row, so earlier seeks on the same query do not matter, but each
    // call reads through all smaller codes. The codes are compared as text, and the query has to
    // be sorted accordingly.
    for (qry.first(); !qry.eof(); qry.next()) {
        const QString rowCode = qry.fieldByName(codeName).asString();
        const QString history = qry.fieldByName(historyName).asString();
        // Rows before the wanted code and histories below "0" are passed over, because suitable
        // rows may still follow them.
        if (rowCode < code || (rowCode == code && history < u"0"))
            continue;
        // In sorted order nothing suitable can follow a larger code or a history above "Z", so the
        // scan ends early instead of reading to the end.
        if (rowCode != code || history > u"Z")
            break;
        const TDBField end = qry.fieldByName(endName);
        // An empty end date matches with or without a date. Only the calendar day is compared, so
        // a time of 15:00 on the last valid day still finds the row. For an invalid date, closed
        // rows are ignored.
        if (end.isNull() || (targetDate.isValid() && end.asDateTime().date() >= targetDate.date()))
            return true;
    }
    // After a failed search the query must not remain on another person's row, so it is moved past
    // the end. The check avoids a further step if it is already there, as with an empty result.
    qry.last();
    if (!qry.eof())
        qry.next();
    return false;
}

} // namespace

bool TFTDBCom::SeekJyuAsOf(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry) {
    // juQry must be open and sorted as in JU_ORDER; SelJyuAll provides both the rows and the
    // order.
    return seekAsOf(juQry, targetDate, karte, QStringLiteral("JU_KARUTE"),
                    QStringLiteral("JU_KARRIRE"), QStringLiteral("ju_idoymd"));
}

bool TFTDBCom::SeekHihoAsOf(const QDateTime& targetDate, const QString& hihoken, TDBQuery& hiQry) {
    // hiQry must be open and sorted as in HI_ORDER, which SelHihoAll provides.
    return seekAsOf(hiQry, targetDate, hihoken, QStringLiteral("HI_HIHOKEN"),
                    QStringLiteral("HI_RIREKI"), QStringLiteral("hi_yukou"));
}

bool TFTDBCom::SetJuDataQIndex(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry) {
    // Unlike SetJuDataQ this leaves the statement alone, so the caller has to prepare juQry
    // beforehand with rows for the wanted patients in JU_ORDER.
    juQry.open();
    return SeekJyuAsOf(targetDate, karte, juQry);
}

bool TFTDBCom::SetHiDataQIndex(const QDateTime& targetDate, const QString& hihoken,
                               TDBQuery& hiQry) {
    // Expects hiQry to be prepared in HI_ORDER; only the position is changed for the code and
    // date.
    hiQry.open();
    return SeekHihoAsOf(targetDate, hihoken, hiQry);
}

bool TFTDBCom::SetJuHiDataQIndex(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry,
                                 TDBQuery& hiQry) {
    // Both queries are opened before the first seek, so hiQry is open even if the patient is not
    // found. In that case it has not been positioned, and its current row has nothing to do with
    // the patient.
    juQry.open();
    hiQry.open();
    if (!SeekJyuAsOf(targetDate, karte, juQry))
        return false;
    return SeekHihoAsOf(targetDate, juQry.fieldByName(QStringLiteral("JU_HIHOKEN")).asString(),
                        hiQry);
}

// ---- Logs, settings and addresses ----

void TFTDBCom::SelLogExecLog(TDBQuery& qry, const QString& leId) {
    // Runs from the oldest entry to the newest; entries of the same date and time follow their
    // record number.
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM LOG_EXEC ") +
                     where({QStringLiteral("(LE_ID = :LE_ID)")}) +
                     orderBy(QStringLiteral("LE_DATE,LE_TIME,LE_REC_NO")),
                 {{QStringLiteral("LE_ID"), leId}});
}

void TFTDBCom::SelLogExecLastLog(TDBQuery& qry, const QString& leId) {
    // Reverses the order of SelLogExecLog to get the newest entry first. There is no further
    // criterion for entries with the same date and time, so which of them is returned is not
    // fixed.
    PrepareQuery(
        qry,
        QStringLiteral("SELECT * FROM LOG_EXEC ") + where({QStringLiteral("(LE_ID = :LE_ID)")}) +
            orderBy(QStringLiteral("LE_DATE DESC,LE_TIME DESC")) + QStringLiteral("LIMIT 1 "),
        {{QStringLiteral("LE_ID"), leId}});
}

void TFTDBCom::SelCashLessKindEnable(TDBQuery& qry) {
    PrepareQuery(qry, QStringLiteral("SELECT * FROM CASHLESSKIND ") +
                          where({QStringLiteral("(LK_DELKBN = '0')")}) +
                          orderBy(QStringLiteral("LK_CODE,LK_REC_NO")));
}

void TFTDBCom::SelChartGoalSet(TDBQuery& qry, const QString& jhkbn) {
    // The most recent CG_YM comes first, so a caller that wants the latest entry reads the first
    // row.
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM CHARTGOALSET ") +
                     where({QStringLiteral("(CG_JHKBN = :CG_JHKBN)")}) +
                     orderBy(QStringLiteral("CG_YM DESC,CG_REC_NO")),
                 {{QStringLiteral("CG_JHKBN"), jhkbn}});
}

void TFTDBCom::Seljyusin2Kar(TDBQuery& qry, const QString& sKarute) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM JYUSIN2 ") +
                     where({QStringLiteral("j2_KARUTE = :KARUTE")}) +
                     orderBy(QStringLiteral("J2_REC_NO")),
                 {{QStringLiteral("KARUTE"), sKarute}});
}

void TFTDBCom::GetInsuJuOption(TDBQuery& qry, const QString& kanaName, const QDateTime& birthDate) {
    // The two kana parts are trimmed and then joined without a gap, so kanaName has to have the
    // same form: "ヤマダ" and "タロウ" are found as "ヤマダタロウ". Several patients can share name and birth
    // date, and all current ones with JU_SHKBN '0' are returned for the caller to choose from.
    PrepareQuery(
        qry,
        FROM_JYUSIN +
            where({QStringLiteral("(CONCAT(TRIM(JU_KANA1),TRIM(JU_KANA2)) = :KANA_NAME)"),
                   QStringLiteral("(JU_BIRTH = :JU_BIRTH)"), QStringLiteral("(JU_IDOYMD IS NULL)"),
                   QStringLiteral("(JU_SHKBN = '0')")}) +
            orderBy(QStringLiteral("JU_KARUTE,JU_REC_NO")),
        {{QStringLiteral("KANA_NAME"), kanaName},
         {QStringLiteral("JU_BIRTH"), dateParam(birthDate)}});
}

bool TFTDBCom::IsAddrdtDup(int adRecNo, const QString& adZip, const QString& adAddr) {
    QStringList conditions;
    // An empty value is searched as NULL, so two entries that both lack a postal code can count as
    // duplicates. Comparing with = would miss them.
    conditions << (adZip.isEmpty() ? QStringLiteral("(AD_ZIP IS NULL)")
                                   : QStringLiteral("(AD_ZIP = :AD_ZIP)"));
    conditions << (adAddr.isEmpty() ? QStringLiteral("(AD_ADDR IS NULL)")
                                    : QStringLiteral("(AD_ADDR = :AD_ADDR)"));
    // The entry being edited must not be reported as its own duplicate. For a new entry adRecNo is
    // -1 and there is no row to exclude.
    if (adRecNo != -1)
        conditions << QStringLiteral("(AD_REC_NO <> :AD_REC_NO)");
    PrepareQuery(ComQry, QStringLiteral("SELECT COUNT(*) AS CNT FROM ADDRDT ") + where(conditions));
    // The three tests repeat the ones above, since each parameter is in the text only if its
    // condition was added.
    if (!adZip.isEmpty())
        ComQry.paramByName(QStringLiteral("AD_ZIP")).setValue(adZip);
    if (!adAddr.isEmpty())
        ComQry.paramByName(QStringLiteral("AD_ADDR")).setValue(adAddr);
    if (adRecNo != -1)
        ComQry.paramByName(QStringLiteral("AD_REC_NO")).setValue(adRecNo);
    return countAbove(0);
}
