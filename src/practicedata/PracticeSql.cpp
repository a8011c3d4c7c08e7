#include "practicedata/PracticeSql.h"

#include "common/SmkException.h"
#include "dates/ComDateUtil.h"
#include "dates/ComDateUtilSub.h"
#include "db/DBCom.h"
#include "db/DBConnection.h"
#include "db/DBFuncCommon.h"

#include <QRegularExpression>

namespace practice_sql {

QString where(const QStringList& conditions) {
    return conditions.isEmpty()
               ? QString()
               : QStringLiteral("  WHERE ") + conditions.join(QStringLiteral(" AND ")) + u' ';
}

QString orderBy(const QString& columns) {
    return QStringLiteral("  ORDER BY ") + columns + u' ';
}

QDate dateParam(const QDateTime& date) {
    return date.isValid() ? date.date() : DATE_ZERO;
}

QPair<QDate, QDate> monthRange(const QString& sjym) {
    const QDate start = WarekiYMToDate(sjym);
    const QDate end = GetEndOfMonth(start);
    return {start.isValid() ? start : DATE_ZERO, end.isValid() ? end : DATE_ZERO};
}

void SelectFrom(TDBQuery& qry, const QString& table, const QStringList& conditions,
                const QString& order, const Params& params) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM %1 ").arg(table) + where(conditions) +
                     (order.isEmpty() ? QString() : orderBy(order)),
                 params);
}

int GetLastSirial(TDBQuery& own, const QString& table, const QString& column) {
    return lookUpInt(own, QStringLiteral("SELECT MAX(%1) AS MAX_%1 FROM %2 ").arg(column, table));
}

QString leftJoinCurrentJyu(const QString& leftKarute) {
    return QStringLiteral("  LEFT JOIN JYUSIN AS JU ") + QStringLiteral("    ON  ") +
           FTDBCom->CreateJoinJyuNew(leftKarute, QStringLiteral("JU"));
}

void execStatement(TDBQuery& own, const QString& sql, const Params& params) {
    PrepareQuery(own, sql, params);
    CloseOnExit guard{own};
    own.execSql();
}

void lookUpFirst(TDBQuery& qry, const std::function<void(TDBQuery&)>& read) {
    CloseOnExit guard{qry};
    qry.open();
    if (!qry.eof())
        read(qry);
}

int lookUpInt(TDBQuery& qry, const QString& sql, const Params& params) {
    PrepareQuery(qry, sql, params);
    int value = 0;
    lookUpFirst(qry, [&](TDBQuery& q) { value = q.fields(0).asInteger(); });
    return value;
}

QString ReceTableName(const QString& tableName) {
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_]+(\\.[A-Za-z0-9_]+)?")));
    if (!plain.match(tableName).hasMatch())
        throw databaseError(
            QStringLiteral("レセプトのテーブル名が正しくありません：%1").arg(tableName));
    return QuoteTableName(tableName);
}

} // namespace practice_sql
