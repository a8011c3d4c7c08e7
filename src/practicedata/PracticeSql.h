#pragma once

#include "db/DBQuery.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>
#include <variant>

// Pieces of SQL text and parameter values that the practice-data modules share.
namespace practice_sql {

using Params = QList<QPair<QString, QVariant>>;

// "  WHERE a AND b " (nothing for no condition).
QString where(const QStringList& conditions);
QString orderBy(const QString& columns);

// Date 0 of a Windows date-time (30 December 1899), which a month that cannot be converted
// starts on.
inline const QDate DATE_ZERO(1899, 12, 30);

QDate dateParam(const QDateTime& date);
// The first and last day of an era year-month.
QPair<QDate, QDate> monthRange(const QString& sjym);

// The day map of a visit record without treatment days.
inline const QString NO_TREATMENT_DAYS(31, u'0');

// The maximum of an integer column (the serials); 0 for an empty table.
int GetLastSirial(TDBQuery& own, const QString& table, const QString& column);
// Joins each row to its patient's current record, as "JU".
QString leftJoinCurrentJyu(const QString& leftKarute);
// Runs a statement that returns no rows (a DELETE) on `own`.
void execStatement(TDBQuery& own, const QString& sql, const Params& params);

// Opens `qry`, gives its first row to `read` (none when it is empty) and closes it again.
void lookUpFirst(TDBQuery& qry, const std::function<void(TDBQuery&)>& read);
// The integer in the first column of the first row of `sql` run on `qry`; 0 for none or NULL.
int lookUpInt(TDBQuery& qry, const QString& sql, const Params& params = {});

// A receipt table named by the caller, quoted for the SQL text. Only letters, digits and "_",
// optionally "database.table"; anything else throws SmkException ("EDatabaseError").
QString ReceTableName(const QString& tableName);

// Binds the named parameters of `qry`: strings NULL when empty, dates NULL when null, numbers as
// they are.
void bindColumns(TDBQuery& qry, const Params& columns);
// "INSERT INTO table ( a,b ) VALUES ( :a,:b )" for the columns.
QString insertText(const QString& table, const Params& columns);
// "UPDATE table SET a = :a, b = :b WHERE recNo = :recNo" for the columns.
QString updateText(const QString& table, const Params& columns, const QString& recNoName);
// "%s" texts of the writers, with the two values of the row they name.
QString rowText(const char* text, const QString& a, const QString& b);

// A statement and its parameters, each condition written from one name:
//   Sql(FROM_HIHOKEN).eq(u"HI_HIHOKEN"_s, code).raw(u"(HI_YUKOU IS
//   NULL)"_s).orderBy(u"HI_REC_NO"_s)
// gives "... WHERE (HI_HIHOKEN = :HI_HIHOKEN) AND (HI_YUKOU IS NULL) ORDER BY HI_REC_NO" with
// HI_HIHOKEN bound. A qualified column ("JU.JU_KARUTE") binds its bare name.
class Sql {
public:
    explicit Sql(QString head = {}) : head_(std::move(head)) {}

    // "(column = :column)".
    Sql& eq(const QString& column, const QVariant& value);
    // "(column <> :column)".
    Sql& ne(const QString& column, const QVariant& value);
    // "(column op :param)".
    Sql& compare(const QString& column, const char* op, const QString& param,
                 const QVariant& value);
    // "(column IS NULL)" for an empty text, else "(column = :column)".
    Sql& eqOrNull(const QString& column, const QString& value);
    // "(column LIKE :column)".
    Sql& like(const QString& column, const QVariant& pattern);
    // "(column BETWEEN :start AND :end)".
    Sql& between(const QString& column, const QString& startParam, const QVariant& start,
                 const QString& endParam, const QVariant& end);
    // A kana range on `column` (parameters KANA1_START, KANA1_END, KANA1_LIKE): the end also takes
    // every name that begins with it. An empty bound leaves that side open; none, no condition.
    Sql& kanaRange(const QString& column, const QString& start, const QString& end);
    // "(column IN (subquery))", with the subquery's parameters.
    Sql& in(const QString& column, const Sql& subquery);
    // A condition as written, with the parameters it names.
    Sql& raw(const QString& condition, const Params& params = {});
    // A parameter of the head or the tail.
    Sql& bind(const QString& name, const QVariant& value);
    // The parameters of a subquery written into the head.
    Sql& bind(const Params& params);
    Sql& groupBy(const QString& columns);
    Sql& orderBy(const QString& columns);
    // Text after the conditions and the order ("  LIMIT 1 ").
    Sql& tail(const QString& text);

    QString text() const;
    const Params& params() const { return params_; }
    // Gives `qry` the text and the parameters, closed.
    void prepare(TDBQuery& qry) const;
    // Runs it on `qry` as a statement that returns no rows (a DELETE).
    void execute(TDBQuery& qry) const;

private:
    QString head_;
    QStringList conditions_;
    QString group_;
    QString order_;
    QString tail_;
    Params params_;
};

// The columns of a record that its writers insert and update, in table order.
template <typename Record> class ColumnTable {
public:
    using Member = std::variant<int Record::*, QString Record::*, QDateTime Record::*>;
    ColumnTable(QString table, std::initializer_list<QPair<const char*, Member>> columns)
        : table_(std::move(table)), columns_(columns) {}

    // The values of `record`, by column name.
    Params values(const Record& record) const {
        Params params;
        params.reserve(columns_.size());
        for (const auto& [name, member] : columns_)
            params.append(
                {QString::fromLatin1(name),
                 std::visit([&](auto m) { return QVariant::fromValue(record.*m); }, member)});
        return params;
    }
    // The table without its first `count` columns.
    ColumnTable from(qsizetype count) const {
        ColumnTable rest = *this;
        rest.columns_ = columns_.mid(count);
        return rest;
    }
    QString insertText() const { return practice_sql::insertText(table_, values(Record())); }
    QString updateText(const QString& recNoName) const {
        return practice_sql::updateText(table_, values(Record()), recNoName);
    }

private:
    QString table_;
    QList<QPair<const char*, Member>> columns_;
};

// The patient's current record, joined as "JU".
inline const QString CURRENT_JU = QStringLiteral("(JU.JU_IDOYMD IS NULL)");
// The patients' table.
inline const QString FROM_JYUSIN = QStringLiteral("SELECT * FROM JYUSIN ");
inline const QString JU_ORDER = QStringLiteral("JU_KARUTE,JU_KARRIRE,JU_REC_NO");
inline const QString JU_VALID_AT =
    QStringLiteral("( ifnull(JU_IDOYMD,\"2999-01-01\") >= :P_DATE )");

} // namespace practice_sql
