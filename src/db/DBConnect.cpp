/*
 * Holds the parameters of the program's server connections and opens or closes them on request.
 * The constructor only fills in databases, account and port; the server is not contacted until a
 * Connect method or a query opens a connection. The Connect methods hand their values to
 * connect(), which stores them, opens, and turns an exception into a log entry, a message box and
 * false. The stored values outlive a failure or a disconnect, so a later automatic open uses those
 * given last.
 */
#include "db/DBConnect.h"

#include "common/FuncCommon.h"
#include "common/IniFile.h"
#include "common/KOACommon.h"
#include "common/Settings.h"
#include "common/SmkException.h"
#include "common/UiServices.h"
#include "db/DBFuncCommon.h"

TFTDBConnect* FTDBConnect = nullptr;

QString DBPassword() {
    return KOAReadSetting(KOASetting::DbPassword);
}

TFTDBConnect::TFTDBConnect() {
    FConErr = false;
    FPortNo = GetConPortNo();
    const QString user = QString::fromLatin1(DB_USER_NAME);
    const QString password = DBPassword();
    // The two connections with an empty database name get their database and account from the
    // caller, through ConnectGeneral and ConnectCsvLoad.
    struct {
        TDBConnection& con;
        const char* database;
    } setup[] = {{FMainCon, "jdata"}, {FJHKCon, "jdatajhk"}, {FEZRCon, "jdataezr"},
                 {FGeneralCon, ""},   {FCsvLoadCon, ""},     {FOnshiCon, "jdata"}};
    for (auto& s : setup) {
        s.con.database = QString::fromLatin1(s.database);
        s.con.userName = user;
        s.con.password = password;
        s.con.params << QStringLiteral("port=%1").arg(FPortNo);
    }
}

// A port entry of 3307 gives 3307. A missing or non-numeric entry gives -1, which
// TDBConnection::open passes to Qt as "no port set", leaving the choice to the driver.
int TFTDBConnect::GetConPortNo() const {
    const QString ini = GetMariaDBPath() + QStringLiteral("\\data\\my.ini");
    bool ok = false;
    const int port =
        IniFile(ini).readString(QStringLiteral("client"), QStringLiteral("port")).toInt(&ok);
    return ok ? port : -1;
}

QString TFTDBConnect::GetConDatabaseName() const {
    return IsJHKConnectIni() ? GetJHKDatabaseName() : QStringLiteral("jdata");
}

bool TFTDBConnect::connect(TDBConnection& con, const QString& database, const QString& user,
                           const QString& password, const QString& routine,
                           const QString& boxText) {
    // Closing first rolls back an open transaction and lets live queries save their rows while the
    // old session still exists.
    con.close();
    con.database = database;
    con.userName = user;
    con.password = password;
    // Replaces the entry the constructor added, so repeated connects do not pile up port
    // parameters.
    con.setParam(QStringLiteral("port"), QString::number(FPortNo));
    try {
        con.open();
        return true;
    } catch (const std::exception& e) {
        FConErr = true;
        comWriteLogException(clError, QStringLiteral("except@") + routine, e);
        uiServices().messageBox(UiServices::Box::Error,
                                boxText + QStringLiteral("\r\n\r\n") + exceptionTypeName(e) +
                                    QStringLiteral("\r\n") + exceptionMessage(e));
        return false;
    }
}

bool TFTDBConnect::ConnectMain(const QString& databaseName) {
    // The resolved name stays in FMainCon.database, where automatic reopening and ExecSQLFile find
    // it later.
    const QString name = databaseName.isEmpty() ? GetConDatabaseName() : databaseName;
    return connect(FMainCon, name, QString::fromLatin1(DB_USER_NAME), DBPassword(),
                   QStringLiteral("ConnectMain"),
                   QStringLiteral("DBにログインできません。(メイン:%1)").arg(name));
}

void TFTDBConnect::DisConnectMain() {
    FMainCon.close();
}
// Opens the connection if needed. A second start inside a transaction does nothing, so calls do
// not nest and the first commit ends the whole transaction.
void TFTDBConnect::StartTranMain() {
    FMainCon.startTransaction();
}
void TFTDBConnect::CommitTranMain() {
    FMainCon.commit();
}
void TFTDBConnect::RollbackTranMain() {
    FMainCon.rollback();
}

bool TFTDBConnect::ConnectJHK() {
    return connect(FJHKCon, QStringLiteral("jdatajhk"), QString::fromLatin1(DB_USER_NAME),
                   DBPassword(), QStringLiteral("ConnectJHK"),
                   QStringLiteral("DBにログインできません。(切替)"));
}

void TFTDBConnect::DisConnectJHK() {
    FJHKCon.close();
}

bool TFTDBConnect::ConnectEZR() {
    return connect(FEZRCon, QStringLiteral("jdataezr"), QString::fromLatin1(DB_USER_NAME),
                   DBPassword(), QStringLiteral("ConnectEZR"),
                   QStringLiteral("DBにログインできません。(簡易領収)"));
}

void TFTDBConnect::DisConnectEZR() {
    FEZRCon.close();
}

// Unlike in ConnectMain, an empty database name is passed on as it is, and the account is the
// caller's choice.
bool TFTDBConnect::ConnectGeneral(const QString& databaseName, const QString& userName,
                                  const QString& password) {
    return connect(FGeneralCon, databaseName, userName, password, QStringLiteral("ConnectGeneral"),
                   QStringLiteral("DBにログインできません。(汎用)"));
}

void TFTDBConnect::DisConnectGeneral() {
    FGeneralCon.close();
}

bool TFTDBConnect::ConnectCsvLoad(const QString& databaseName, const QString& userName,
                                  const QString& password) {
    return connect(FCsvLoadCon, databaseName, userName, password, QStringLiteral("ConnectCsvLoad"),
                   QStringLiteral("DBにログインできません。(データロード)"));
}

void TFTDBConnect::DisConnectCsvLoad() {
    FCsvLoadCon.close();
}

// Picks its database as ConnectMain does but on a separate connection, so transactions and
// disconnects of FMainCon leave it alone.
bool TFTDBConnect::ConnectOnshi(const QString& databaseName) {
    const QString name = databaseName.isEmpty() ? GetConDatabaseName() : databaseName;
    return connect(FOnshiCon, name, QString::fromLatin1(DB_USER_NAME), DBPassword(),
                   QStringLiteral("ConnectOnshi"),
                   QStringLiteral("DBにログインできません。(ConnectOnshi:%1)").arg(name));
}

void TFTDBConnect::DisConnectOnshi() {
    FOnshiCon.close();
}
