#include "db/DBComBase.h"

#include "common/FuncCommon.h"
#include "common/KOACommon.h"
#include "common/Settings.h"
#include "common/SmkException.h"
#include "common/UiServices.h"
#include "db/DBComJHK.h"
#include "db/DBConnect.h"
#include "db/DBFuncCommon.h"

#include <QCryptographicHash>

// Null until CreateDBLayerModules runs and again after FreeDBLayerModules.
TFTDBComBase* FTDBComBase = nullptr;

namespace {

// FTDBComBase when the layer made it itself.
TFTDBComBase* ownModule = nullptr;

// A password as a literal, or, when it holds a backslash, which no literal carries the same under
// every sql_mode, as its mysql_native_password hash.
QString identifiedBy(const QString& password) {
    if (!password.contains(u'\\'))
        return QStringLiteral("identified by ") + QuoteText(password);
    // The second round hashes the raw 20 bytes of the first, not their hex text. The result is an
    // asterisk and 40 uppercase hex digits, the form the server stores for this kind of password.
    const QByteArray once = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    const QByteArray twice = QCryptographicHash::hash(once, QCryptographicHash::Sha1);
    return QStringLiteral("identified by PASSWORD '*%1'")
        .arg(QString::fromLatin1(twice.toHex().toUpper()));
}

} // namespace

QString SupportPassword() {
    return KOAReadSetting(KOASetting::DbSupportPassword);
}

// The connection's address is taken once, here, so FTDBConnect has to be created before this
// object for ComQry to have a connection.
TFTDBComBase::TFTDBComBase() : ComQry(FTDBConnect ? &FTDBConnect->FMainCon : nullptr) {}

// The query is shared, so what an earlier operation left is cleared before the new connection,
// text and parameters are set. `read` runs while the result is still open and must copy out what
// it needs. It must not start another operation that uses GeneralQry, which would close the result
// under it.
void TFTDBComBase::runGeneral(TDBConnection& con, const QStringList& sql, bool select,
                              const QList<QPair<QString, QVariant>>& params,
                              const std::function<void(TDBQuery&)>& read) {
    GeneralQry.filtered = false;
    GeneralQry.close();
    GeneralQry.clearSql();
    GeneralQry.setConnection(&con);
    for (const QString& line : sql)
        GeneralQry.addSql(line);
    for (const auto& [name, value] : params)
        GeneralQry.paramByName(name).setValue(value);
    // Closes the query on every way out from here, including an exception from open, execSql or
    // `read`.
    CloseOnExit guard{GeneralQry, true};
    if (select) {
        GeneralQry.open();
        if (read)
            read(GeneralQry);
    } else {
        GeneralQry.execSql();
    }
}

// LIKE narrows the list on the server, and the comparison then decides on the full name, ignoring
// case. The name is the first column of each row.
bool TFTDBComBase::showFinds(TDBConnection& con, const QString& show, const QString& name) {
    bool found = false;
    runGeneral(con, {show + QStringLiteral(" LIKE ") + QuoteLikeText(name)}, true, {},
               [&](TDBQuery& q) {
                   // The server has matched everything but the places of backslashes.
                   for (q.first(); !q.eof() && !found; q.next())
                       found = q.fields(0).asString().compare(name, Qt::CaseInsensitive) == 0;
               });
    return found;
}

bool TFTDBComBase::isExistsDatabase(TDBConnection& con, const QString& dbName) {
    return showFinds(con, QStringLiteral("SHOW DATABASES"), dbName);
}

bool TFTDBComBase::isExistsTable(TDBConnection& con, const QString& tableName) {
    // A name with a database part is looked up there; a plain one is looked up in the connection's
    // current database, which SelectDatabase can change.
    const TTableName name = SplitTableName(tableName);
    const QString show = name.database.isEmpty()
                             ? QStringLiteral("SHOW TABLES")
                             : QStringLiteral("SHOW TABLES FROM ") + QuoteIdent(name.database);
    return showFinds(con, show, name.table);
}

bool TFTDBComBase::IsExistsTableColumn(TDBConnection& con, const QString& dbName,
                                       const QString& tableName, const QString& columnName) {
    int count = 0;
    // The names are compared as values in information_schema, so they are bound as parameters
    // instead of being quoted as identifiers. COUNT gives a row even when nothing matches, so
    // there is always a CNT to read.
    runGeneral(con,
               {QStringLiteral("SELECT COUNT(*) AS CNT FROM information_schema.columns "),
                QStringLiteral("  WHERE (table_schema = :P_table_schema) AND (table_name = "
                               ":P_table_name) AND (COLUMN_NAME = :P_COLUMN_NAME) LIMIT 1")},
               true,
               {{QStringLiteral("P_table_schema"), dbName},
                {QStringLiteral("P_table_name"), tableName},
                {QStringLiteral("P_COLUMN_NAME"), columnName}},
               [&](TDBQuery& q) { count = q.fieldByName(QStringLiteral("CNT")).asInteger(); });
    return count > 0;
}

// USE changes the default database of this connection, so later statements with plain table names
// refer to `dbName`.
bool TFTDBComBase::SelectDatabase(TDBConnection& con, const QString& dbName) {
    try {
        runGeneral(con, {QStringLiteral("USE ") + QuoteIdent(dbName) + u';'}, false);
        return true;
    } catch (const std::exception& e) {
        comWriteLogException(clError, QStringLiteral("except@SelectDatabase"), e);
        uiServices().messageBox(UiServices::Box::Error, systemErrorText(e));
        return false;
    }
}

bool TFTDBComBase::CreateRevezorUser(TDBConnection& con) {
    try {
        // Both accounts serve this workstation only: local hosts, never any host.
        static const char* const hosts[] = {"localhost", "127.0.0.1", "::1"};
        QString batch;
        const auto account = [&](const QString& user, const QString& password) {
            // Each account is dropped before it is created, as CREATE USER fails for an existing
            // one; running this again therefore sets the current passwords. One account takes 1 +
            // 3 x 3 = 10 statements, so the batch holds 20.
            batch += QStringLiteral("DROP USER IF EXISTS %1@'%';\r\n").arg(QuoteIdent(user));
            for (const char* host : hosts) {
                const QString who = QuoteIdent(user) + u'@' + QuoteText(QString::fromLatin1(host));
                batch += QStringLiteral("DROP USER IF EXISTS %1;\r\n").arg(who);
                // Both values go into one arg call, which fills the markers in a single pass. With
                // chained calls, a password containing "%1" or "%2" could be taken for a marker.
                batch += QStringLiteral("CREATE USER %1 %2;\r\n").arg(who, identifiedBy(password));
                batch += QStringLiteral("GRANT ALL on *.* to %1;\r\n").arg(who);
            }
        };
        account(QString::fromLatin1(DB_USER_NAME), DBPassword());
        account(QStringLiteral("support1"), SupportPassword());
        runGeneral(con, {batch}, false);
        return true;
    } catch (const std::exception& e) {
        comWriteLogException(clError, QStringLiteral("except@CreateRevezorUser"), e);
        uiServices().messageBox(UiServices::Box::Error, systemErrorText(e));
        return false;
    }
}

void TFTDBComBase::DropTable(TDBConnection& con, const QString& tableName) {
    runGeneral(con, {QStringLiteral("DROP TABLE IF EXISTS  ") + QuoteTableName(tableName)}, false);
}

// This and the next two methods only return the statement's text; the caller runs it. The COLLATE
// part is in a versioned comment, which servers from 4.1 on execute.
QString TFTDBComBase::SQLCreateDatabase(const QString& dbName) const {
    return QStringLiteral("CREATE DATABASE %1 /*!40100 COLLATE 'utf8_general_ci' */;")
        .arg(QuoteIdent(dbName));
}

QString TFTDBComBase::SQLDropDatabase(const QString& dbName) const {
    return QStringLiteral("DROP DATABASE IF EXISTS %1;").arg(QuoteIdent(dbName));
}

QString TFTDBComBase::SQLLoadInFile(const QString& dbName, const QString& filePath,
                                    const QString& tableName) const {
    // A backslash can act as an escape inside a literal, so C:\data\a.csv is written as
    // C:/data/a.csv.
    const QString path = QString(filePath).replace(u'\\', u'/');
    return QStringLiteral("load data local infile %1 into table %2 fields terminated by ',' "
                          "optionally enclosed by '\"'")
               .arg(QuoteText(path, u'"'), QuoteTableName(dbName, tableName)) +
           QStringLiteral(" LINES TERMINATED BY X'0D0A';");
}

// WHERE FALSE matches no row but still describes the table's columns, which gives the caller an
// empty set to append to once it opens the query. updateTableName names the table for the query's
// updates.
void TFTDBComBase::PrepareAppend(TDBQuery& qry, const QString& tableName) {
    PrepareQuery(qry, QStringLiteral("SELECT * FROM  ") + QuoteTableName(tableName) +
                          QStringLiteral("  WHERE FALSE "));
    qry.updateTableName = tableName;
}

void TFTDBComBase::TableEmptyData(TDBQuery& qry, const QString& tableName) {
    PrepareAppend(qry, tableName);
}

// Sets the text for reading a whole table in the order of its record number column; opening is
// left to the caller.
void TFTDBComBase::SelAnyTableData(TDBQuery& qry, const QString& databaseName,
                                   const QString& tableName, const QString& recNoName) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM %1 ").arg(QuoteTableName(databaseName, tableName)) +
                     QStringLiteral("  ORDER BY %1 ").arg(QuoteIdent(recNoName)));
}

// The code is bound as a parameter, and several records with the same code come in the order of
// HO_REC_NO.
void TFTDBComBase::SelHokenCODE(TDBQuery& qry, const QString& hoCode) {
    PrepareQuery(qry, QStringLiteral("SELECT * FROM HOKENSYA "));
    qry.addSql(QStringLiteral("  WHERE HO_CODE = :HO_CODE "));
    qry.addSql(QStringLiteral("  ORDER BY HO_REC_NO "));
    qry.paramByName(QStringLiteral("HO_CODE")).setValue(hoCode);
}

// MAX gives one row even for an empty table, with NULL as its value. The number is taken before
// the guard closes the query.
int TFTDBComBase::GetLastHokenSirial() {
    PrepareQuery(ComQry, QStringLiteral("SELECT MAX(HO_SIRIAL) AS MAX_HO_SIRIAL FROM HOKENSYA "));
    CloseOnExit guard{ComQry};
    ComQry.open();
    return ComQry.fieldByName(QStringLiteral("MAX_HO_SIRIAL")).asInteger();
}

// Picks the record with the highest REC_NO for the system. `read` is called even when there is
// none, so both callers test recordCount before they use a field.
void TFTDBComBase::readLastVersionInfo(const QString& jhkbn,
                                       const std::function<void(TDBQuery&)>& read) {
    PrepareQuery(ComQry, QStringLiteral("SELECT * FROM VERSIONINFO "));
    ComQry.addSql(QStringLiteral("  WHERE (SYSTEM = :SYSTEM) "));
    ComQry.addSql(QStringLiteral("  ORDER BY REC_NO DESC LIMIT 1 "));
    ComQry.paramByName(QStringLiteral("SYSTEM")).setValue(jhkbn);
    CloseOnExit guard{ComQry};
    ComQry.open();
    read(ComQry);
}

bool TFTDBComBase::ChkLastVersionInfo(const QString& jhkbn) {
    bool ok = false;
    readLastVersionInfo(jhkbn, [&](TDBQuery& q) {
        // True only when a record exists and its V_FAIL is empty; a system without records counts
        // as not passed.
        ok = q.recordCount() > 0 && q.fieldByName(QStringLiteral("V_FAIL")).asString().isEmpty();
    });
    return ok;
}

bool TFTDBComBase::ChkExeAndDataVersion(const QString& jhkbn) {
    bool ok = false;
    readLastVersionInfo(jhkbn, [&](TDBQuery& q) {
        if (q.recordCount() == 0)
            return;
        // "J" selects SJMAIN.exe and any other value HRKMAIN.exe.
        const QString program =
            GetRevezorPath() +
            (jhkbn == u"J" ? QStringLiteral("\\SJMAIN.exe") : QStringLiteral("\\HRKMAIN.exe"));
        // The versions are compared as texts, so "1.0" and "1.0.0" count as different.
        ok = q.fieldByName(QStringLiteral("VERSION")).asString() ==
             GetFileVersionString(program, veProductVersion);
    });
    return ok;
}

// Does nothing before the modules exist or after they are freed, so it may be called at either
// time.
void CloseDBConnections() {
    if (!FTDBConnect)
        return;
    FTDBConnect->DisConnectMain();
    FTDBConnect->DisConnectEZR();
    FTDBConnect->DisConnectJHK();
    FTDBConnect->DisConnectGeneral();
    FTDBConnect->DisConnectCsvLoad();
    FTDBConnect->DisConnectOnshi();
}

void CreateDBLayerModules(TFTDBComBase* (*programModule)()) {
    FTDBConnect = new TFTDBConnect();
    FTDBComBase = programModule ? programModule() : (ownModule = new TFTDBComBase());
    FTDBComJHK = new TFTDBComJHK();
}

void FreeDBLayerModules() {
    CloseDBConnections();
    FTDBComBase = nullptr;
    delete ownModule;
    ownModule = nullptr;
    delete FTDBComJHK;
    FTDBComJHK = nullptr;
    delete FTDBConnect;
    FTDBConnect = nullptr;
}
