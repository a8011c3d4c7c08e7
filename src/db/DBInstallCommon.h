#pragma once

#include <QList>
#include <QString>
#include <functional>

class TDBConnection;

// One item of a table set-up list.
struct TCreateSetSqlData {
    QString TblName;
    QString createSqlPath; // creates the table
    QString setSqlPath;    // creates the table and fills it
    QString altSqlPath;    // alters an existing table
    void Initialize() { *this = TCreateSetSqlData(); }
};

// Progress of CreateSetData: the item's number (from 1) and table name.
using TCreateSetProgress = std::function<void(int count, const QString& tableName)>;

// Runs the list in order; stops at the first failure with errMsg set.
bool CreateSetData(TDBConnection& connection, const QList<TCreateSetSqlData>& items,
                   const QString& databaseName, const TCreateSetProgress& progress,
                   bool skipExisting, QString& errMsg);

// The version-up's table creation: executes an SQL file, read as UTF-8, as one statement batch on
// the connection. A failure is logged as "except@CreateTable" and shown in the system-error box;
// whether it ran.
bool CreateTableFromFile(TDBConnection& connection, const QString& path);

bool IsWindows7OrLater();
