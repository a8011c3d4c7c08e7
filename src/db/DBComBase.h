#pragma once

#include "db/DBQuery.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TDBConnection;

// The schema and account operations of the database module, and its look-ups of insurers and
// version records: what the database layer and the version-up engine use. Operations given a
// connection run on it through GeneralQry and leave that query closed and unbound; operations given
// a query only set its text and parameters.
class TFTDBComBase {
public:
    TFTDBComBase();
    virtual ~TFTDBComBase() = default;
    TFTDBComBase(const TFTDBComBase&) = delete;
    TFTDBComBase& operator=(const TFTDBComBase&) = delete;

    TDBQuery ComQry;     // on FMainCon
    TDBQuery GeneralQry; // bound per operation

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
    // Whether `show` ("SHOW TABLES ...") lists `name` itself.
    bool showFinds(TDBConnection& con, const QString& show, const QString& name);
    void readLastVersionInfo(const QString& jhkbn, const std::function<void(TDBQuery&)>& read);
};

// The program's database module: FTDBCom (the practice-data module) in the programs, a module of
// its own where only the database layer is linked.
extern TFTDBComBase* FTDBComBase;

// The database layer's modules: FTDBConnect, FTDBComBase and FTDBComJHK, in this order.
// FTDBComBase is the module that `programModule` makes once the connections exist, and stays its
// maker's to free; without one, the layer makes and frees a module of its own.
void CreateDBLayerModules(TFTDBComBase* (*programModule)() = nullptr);
// Closes every connection (rolling back an open transaction of the main one) and frees the
// modules that CreateDBLayerModules made, FTDBConnect last. Safe to call when they do not exist.
void FreeDBLayerModules();
// Closes every connection of FTDBConnect, when it exists.
void CloseDBConnections();

// The support account's password: a setting ("db" / "supportPassword") with the product's value
// as its default.
QString SupportPassword();
