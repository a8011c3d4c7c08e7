#pragma once

#include "db/DBQuery.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Routines around the local database server: its folder, the practitioners' database names,
// the service (start, stop, interactive time-out), SQL script files run by the server's
// command-line client, the migration marker, and helpers for fields and parameters.

// The server's installation folder, without trailing "\".
QString GetMariaDBPath();
// "jdata" for practitioner 1, else "jdata" and the number in at least two digits.
QString GetBdeDatabaseName(const QString& practitionerNumber);

bool ExecDBServiceCommand(const QString& command);
bool IfStopToStartDB(QString& errMsg, bool showWait);
bool IfStartToStropDB(QString& errMsg, bool showWait);
bool SetInteractiveTimeout(QString& errMsg, bool showWait);
bool ExecSQLFile(const QString& folder, const QStringList& files, const QString& databaseName);
bool IsDBConverted(const QString& databaseName);

// Names and texts put into SQL text. Each form reads the same with and without the sql_mode
// NO_BACKSLASH_ESCAPES.

// An identifier in backticks, a backtick doubled.
QString QuoteIdent(const QString& name);
// A table name is "table" or "database.table", split at the first "." (not a leading one); each
// part is an identifier.
struct TTableName {
    QString database; // empty: the connection's database
    QString table;
};
TTableName SplitTableName(const QString& name);
QString QuoteTableName(const QString& name);
QString QuoteTableName(const QString& database, const QString& table);
// A string literal between `quote` characters, which are doubled. No literal carries a backslash
// the same way in both modes: a text holding one throws SmkException ("EDatabaseError").
QString QuoteText(const QString& text, QChar quote = u'\'');
// A pattern for SHOW ... LIKE that matches `text` itself: "_" and "%" escaped, quotes doubled. A
// backslash becomes the one-character wildcard, so callers compare the names they get.
QString QuoteLikeText(const QString& text);

// The text that stands for an absent value in practice-data records.
inline constexpr char NO_DATA[] = "データなしKoamura";

void SetFieldStrOrNull(TDBField field, const QString& text);
void SetFieldIntOrNull(TDBField field, const QString& text);
void SetParamStrOrNull(TDBParam& param, const QString& text);
// A null date-time stands for 0.
void SetParamDateOrNull(TDBParam& param, const QDateTime& date);
void SetParamStrOrNoData(TDBParam& param, const QString& text, int index);
QString GetFieldStrOrNoData(TDBField field);
