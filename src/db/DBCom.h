#pragma once

#include "DBQuery.h"

#include <QString>
#include <functional>

class TDBConnection;

// The schema and account operations of the practice-data module, and its look-ups of insurers
// and version records. Operations given a connection run on it through GeneralQry and leave that
// query closed and unbound; operations given a query only set its text and parameters.
class TFTDBCom {
public:
    TFTDBCom();

    TDBQuery ComQry;     // on FMainCon
    TDBQuery GeneralQry; // bound per operation
    TDBQuery OnshiQry;   // on FOnshiCon

    bool isExistsDatabase(TDBConnection& con, const QString& dbName);
    bool isExistsTable(TDBConnection& con, const QString& tableName);
    bool IsExistsTableColumn(TDBConnection& con, const QString& dbName, const QString& tableName,
                             const QString& columnName);
    bool SelectDatabase(TDBConnection& con, const QString& dbName);
    bool CreateRevezorUser(TDBConnection& con);
    void DropTable(TDBConnection& con, const QString& tableName);

    QString SQLCreateDatabase(const QString& dbName) const;
    QString SQLDropDatabase(const QString& dbName) const;
    QString SQLLoadInFile(const QString& dbName, const QString& filePath,
                          const QString& tableName) const;

    void PrepareAppend(TDBQuery& qry, const QString& tableName);
    void TableEmptyData(TDBQuery& qry, const QString& tableName);
    void SelAnyTableData(TDBQuery& qry, const QString& databaseName, const QString& tableName,
                         const QString& recNoName);
    void SelHokenCODE(TDBQuery& qry, const QString& hoCode);

    int GetLastHokenSirial();
    bool ChkLastVersionInfo(const QString& jhkbn);
    bool ChkExeAndDataVersion(const QString& jhkbn);

private:
    // Runs `sql` on `con` through GeneralQry: a query when `select`, else a statement.
    void runGeneral(TDBConnection& con, const QStringList& sql, bool select,
                    const QList<QPair<QString, QVariant>>& params = {},
                    const std::function<void(TDBQuery&)>& read = {});
    void setQuery(TDBQuery& qry, const QString& sql);
    // Whether `show` ("SHOW TABLES ...") lists `name` itself.
    bool showFinds(TDBConnection& con, const QString& show, const QString& name);
    void readLastVersionInfo(const QString& jhkbn, const std::function<void(TDBQuery&)>& read);
};

extern TFTDBCom* FTDBCom;

// The support account's password: a setting ("db" / "supportPassword") with the product's value
// as its default.
QString SupportPassword();
