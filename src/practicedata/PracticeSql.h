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

// Pieces of SQL text and parameter values that the practice-data modules share.
namespace practice_sql {

using Params = QList<QPair<QString, QVariant>>;

// "  WHERE a AND b " (nothing for no condition).
QString where(const QStringList& conditions);
QString orderBy(const QString& columns);

// Date 0 of the original's date-time, which a month that cannot be converted starts on.
inline const QDate DATE_ZERO(1899, 12, 30);

QDate dateParam(const QDateTime& date);
// The first and last day of an era year-month.
QPair<QDate, QDate> monthRange(const QString& sjym);

// The day map of a visit record without treatment days.
inline const QString NO_TREATMENT_DAYS(31, u'0');

// SELECT * FROM `table` with the conditions, ordered; values bound by name.
void SelectFrom(TDBQuery& qry, const QString& table, const QStringList& conditions,
                const QString& order, const Params& params = {});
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

} // namespace practice_sql
