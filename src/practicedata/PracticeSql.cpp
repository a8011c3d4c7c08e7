/*
 * Assembles SQL text together with the values of its named parameters, so that values are bound
 * and not written into the statement. Sql collects conditions and parameters in the order of the
 * calls and joins them when text, prepare or execute is called; the free functions build insert
 * and update texts, run small lookups and turn dates and months into parameter values. Text and
 * values meet by parameter name, so both must use the same one.
 */
#include "practicedata/PracticeSql.h"

#include "common/SmkException.h"
#include "dates/ComDateUtil.h"
#include "dates/ComDateUtilSub.h"
#include "db/DBConnection.h"
#include "db/DBFuncCommon.h"
#include "practicedata/DBCom.h"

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

// Each bound falls back to DATE_ZERO on its own, so an unconvertible month still yields valid
// dates to bind.
QPair<QDate, QDate> monthRange(const QString& sjym) {
    const QDate start = WarekiYMToDate(sjym);
    const QDate end = GetEndOfMonth(start);
    return {start.isValid() ? start : DATE_ZERO, end.isValid() ? end : DATE_ZERO};
}

int GetLastSirial(TDBQuery& own, const QString& table, const QString& column) {
    // MAX over an empty table returns one row holding NULL, which lookUpInt reads as 0.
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
    // The guard stands before open, so the query is closed also when open or read throws.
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
    // A table name cannot be a bound parameter, so it is checked before it enters the text:
    // db1.rece_2 passes, while a space, a quote or a second dot throws.
    if (!plain.match(tableName).hasMatch())
        throw databaseError(
            QStringLiteral("レセプトのテーブル名が正しくありません：%1").arg(tableName));
    return QuoteTableName(tableName);
}

void bindColumns(TDBQuery& qry, const Params& columns) {
    // The stored type picks the branch: an empty QString becomes NULL, but a QDate, as dateParam
    // returns, is no QDateTime and is bound unchanged.
    for (const auto& [name, value] : columns) {
        TDBParam& param = qry.paramByName(name);
        if (value.typeId() == QMetaType::QString)
            SetParamStrOrNull(param, value.toString());
        else if (value.typeId() == QMetaType::QDateTime)
            SetParamDateOrNull(param, value.toDateTime());
        else
            param.setValue(value);
    }
}

QString insertText(const QString& table, const Params& columns) {
    QStringList names, marks;
    for (const auto& column : columns) {
        names << column.first;
        marks << u':' + column.first;
    }
    return QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
        .arg(table, names.join(u','), marks.join(u','));
}

QString updateText(const QString& table, const Params& columns, const QString& recNoName) {
    QStringList sets;
    for (const auto& column : columns)
        sets << QStringLiteral("%1 = :%1").arg(column.first);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%3")
        .arg(table, sets.join(QStringLiteral(", ")), recNoName);
}

QString rowText(const char* text, const QString& a, const QString& b) {
    // Both values go in with one arg call, so a %2 inside the first value stays as it is instead
    // of being replaced by the second.
    return QString::fromUtf8(text).arg(a, b);
}

namespace {

QString bareName(const QString& column) {
    const qsizetype dot = column.lastIndexOf(u'.');
    return dot < 0 ? column : column.mid(dot + 1);
}

} // namespace

Sql& Sql::eq(const QString& column, const QVariant& value) {
    return compare(column, "=", bareName(column), value);
}

Sql& Sql::ne(const QString& column, const QVariant& value) {
    return compare(column, "<>", bareName(column), value);
}

Sql& Sql::compare(const QString& column, const char* op, const QString& param,
                  const QVariant& value) {
    conditions_ << QStringLiteral("(%1 %2 :%3)").arg(column, QLatin1String(op), param);
    return bind(param, value);
}

Sql& Sql::eqOrNull(const QString& column, const QString& value) {
    // In SQL a comparison with NULL is not true for any row, so the empty text, which bindColumns
    // stores as NULL, needs IS NULL.
    if (value.isEmpty())
        return raw(QStringLiteral("(%1 IS NULL)").arg(column));
    return eq(column, value);
}

Sql& Sql::like(const QString& column, const QVariant& pattern) {
    return compare(column, "LIKE", bareName(column), pattern);
}

Sql& Sql::between(const QString& column, const QString& startParam, const QVariant& start,
                  const QString& endParam, const QVariant& end) {
    conditions_ << QStringLiteral("(%1 BETWEEN :%2 AND :%3)").arg(column, startParam, endParam);
    return bind(startParam, start).bind(endParam, end);
}

// BETWEEN alone would lose names longer than the end: with end カ, カトウ sorts after カ and is taken
// by LIKE カ%. The end parameters are used just where the end is not empty, as LIKE % would match
// every non-null name.
Sql& Sql::kanaRange(const QString& column, const QString& start, const QString& end) {
    const Params endParams{{QStringLiteral("KANA1_END"), end},
                           {QStringLiteral("KANA1_LIKE"), end + u'%'}};
    if (!start.isEmpty() && !end.isEmpty())
        return bind(QStringLiteral("KANA1_START"), start)
            .raw(QStringLiteral(
                     "((%1 BETWEEN :KANA1_START AND :KANA1_END) OR (%1 LIKE :KANA1_LIKE))")
                     .arg(column),
                 endParams);
    if (!start.isEmpty())
        return compare(column, ">=", QStringLiteral("KANA1_START"), start);
    if (!end.isEmpty())
        return raw(QStringLiteral("((%1 <= :KANA1_END) OR (%1 LIKE :KANA1_LIKE))").arg(column),
                   endParams);
    return *this;
}

Sql& Sql::in(const QString& column, const Sql& subquery) {
    // Outer and inner parameters share one list, so a name used in both must stand for the same
    // value.
    return raw(QStringLiteral("(%1 IN (%2))").arg(column, subquery.text()), subquery.params_);
}

Sql& Sql::raw(const QString& condition, const Params& params) {
    conditions_ << condition;
    params_ += params;
    return *this;
}

Sql& Sql::bind(const QString& name, const QVariant& value) {
    params_.append({name, value});
    return *this;
}

Sql& Sql::bind(const Params& params) {
    params_ += params;
    return *this;
}

Sql& Sql::groupBy(const QString& columns) {
    group_ = columns;
    return *this;
}

Sql& Sql::orderBy(const QString& columns) {
    order_ = columns;
    return *this;
}

Sql& Sql::tail(const QString& text) {
    tail_ = text;
    return *this;
}

// The clauses follow SQL's order whatever the order of the calls. The member orderBy hides the
// free function of that name, hence the qualified call.
QString Sql::text() const {
    return head_ + where(conditions_) +
           (group_.isEmpty() ? QString() : QStringLiteral("  GROUP BY ") + group_ + u' ') +
           (order_.isEmpty() ? QString() : practice_sql::orderBy(order_)) + tail_;
}

void Sql::prepare(TDBQuery& qry) const {
    PrepareQuery(qry, text(), params_);
}

void Sql::execute(TDBQuery& qry) const {
    execStatement(qry, text(), params_);
}

} // namespace practice_sql
