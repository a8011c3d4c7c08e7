// Positioners: a query left on the row of a patient or insured person valid at a date.
#include "dates/ComDateUtil.h"
#include "db/DBFuncCommon.h"
#include "practicedata/DBCom.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;

// With a valid date the query is prepared for the one row that covers it, otherwise for the rows
// with no end date. It is left open on its first row, and true means there is one.
bool TFTDBCom::SetJuDataQ(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry) {
    if (targetDate.isValid())
        SelJyuKarteYmd(juQry, karte, targetDate);
    else
        SelJyuKarteNew(juQry, karte);
    juQry.open();
    return !juQry.eof();
}

bool TFTDBCom::SetHiDataQ(const QDateTime& targetDate, const QString& hihoken, TDBQuery& hiQry) {
    if (targetDate.isValid())
        SelHihoYmd(hiQry, hihoken, targetDate);
    else
        SelHihoNew(hiQry, hihoken);
    hiQry.open();
    return !hiQry.eof();
}

bool TFTDBCom::SetJuHiDataQ(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry,
                            TDBQuery& hiQry) {
    // The patient has to be found first, because JU_HIHOKEN of that row is the key of the second
    // query. When this returns false, hiQry has not been touched.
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
    // The scan leans on the sort order: smaller codes and histories below "0" are stepped over,
    // and a larger code or a history above "Z" ends it. With two rows ending 2020-03-31 and empty,
    // the date 2020-03-31 stops on the first and 2020-04-01 on the second.
    for (qry.first(); !qry.eof(); qry.next()) {
        const QString rowCode = qry.fieldByName(codeName).asString();
        const QString history = qry.fieldByName(historyName).asString();
        if (rowCode < code || (rowCode == code && history < u"0"))
            continue;
        if (rowCode != code || history > u"Z")
            break;
        const TDBField end = qry.fieldByName(endName);
        if (end.isNull() || (targetDate.isValid() && end.asDateTime().date() >= targetDate.date()))
            return true;
    }
    // Steps beyond the last row so that the caller finds the query at eof, not on a row that did
    // not match. An empty query is at eof already and is not moved.
    qry.last();
    if (!qry.eof())
        qry.next();
    return false;
}

} // namespace

bool TFTDBCom::SeekJyuAsOf(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry) {
    return seekAsOf(juQry, targetDate, karte, QStringLiteral("JU_KARUTE"),
                    QStringLiteral("JU_KARRIRE"), QStringLiteral("ju_idoymd"));
}

bool TFTDBCom::SeekHihoAsOf(const QDateTime& targetDate, const QString& hihoken, TDBQuery& hiQry) {
    return seekAsOf(hiQry, targetDate, hihoken, QStringLiteral("HI_HIHOKEN"),
                    QStringLiteral("HI_RIREKI"), QStringLiteral("hi_yukou"));
}

bool TFTDBCom::SetJuDataQIndex(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry) {
    juQry.open();
    return SeekJyuAsOf(targetDate, karte, juQry);
}

bool TFTDBCom::SetHiDataQIndex(const QDateTime& targetDate, const QString& hihoken,
                               TDBQuery& hiQry) {
    hiQry.open();
    return SeekHihoAsOf(targetDate, hihoken, hiQry);
}

bool TFTDBCom::SetJuHiDataQIndex(const QDateTime& targetDate, const QString& karte, TDBQuery& juQry,
                                 TDBQuery& hiQry) {
    juQry.open();
    hiQry.open();
    // Both queries are open by now, so a patient that is not found leaves hiQry open but not yet
    // positioned.
    if (!SeekJyuAsOf(targetDate, karte, juQry))
        return false;
    return SeekHihoAsOf(targetDate, juQry.fieldByName(QStringLiteral("JU_HIHOKEN")).asString(),
                        hiQry);
}
