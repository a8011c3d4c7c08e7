#pragma once

#include "db/DBConnection.h"

#include <QString>

// The connection module: the six named connections to the local server. One instance,
// FTDBConnect, exists between CreateDBLayerModules and FreeDBLayerModules.
class TFTDBConnect {
public:
    // Reads the port once and sets every connection up (database, account, "port=").
    TFTDBConnect();

    int FPortNo = -1;
    // Set by every failed connect operation, never reset.
    bool FConErr = false;

    TDBConnection FMainCon{QStringLiteral("FMainCon"), true, QStringLiteral("utf8")};
    TDBConnection FJHKCon{QStringLiteral("FJHKCon"), true, QStringLiteral("utf8")};
    TDBConnection FEZRCon{QStringLiteral("FEZRCon"), true, QStringLiteral("utf8")};
    TDBConnection FGeneralCon{QStringLiteral("FGeneralCon"), true, QStringLiteral("utf8")};
    TDBConnection FCsvLoadCon{QStringLiteral("FCsvLoadCon"), true, QStringLiteral("sjis")};
    TDBConnection FOnshiCon{QStringLiteral("FOnshiCon"), false, QStringLiteral("utf8")};

    bool ConnectMain(const QString& databaseName);
    void DisConnectMain();
    void StartTranMain();
    void CommitTranMain();
    void RollbackTranMain();
    bool ConnectJHK();
    void DisConnectJHK();
    bool ConnectEZR();
    void DisConnectEZR();
    bool ConnectGeneral(const QString& databaseName, const QString& userName,
                        const QString& password);
    void DisConnectGeneral();
    bool ConnectCsvLoad(const QString& databaseName, const QString& userName,
                        const QString& password);
    void DisConnectCsvLoad();
    bool ConnectOnshi(const QString& databaseName);
    void DisConnectOnshi();

    QString GetConDatabaseName() const;
    int GetConPortNo() const;

private:
    bool connect(TDBConnection& con, const QString& database, const QString& user,
                 const QString& password, const QString& routine, const QString& boxText);
};

extern TFTDBConnect* FTDBConnect;

// The application account. Its password is a setting ("db" / "password" in the program's ini
// file) whose default is the product's.
inline constexpr char DB_USER_NAME[] = "revezorUser";
QString DBPassword();
