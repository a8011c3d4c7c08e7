#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TDBConnection;
class TDBQuery;

// Mode of a version-up run; both programs run in verupSMKMain.
enum TVerupType { verupCD = 0, verupSMKUpdate, verupSMKMain };

// The association a machine or a member belongs to.
enum TOrganization { orzNone = 0, orzKoamura, orzMizunara };

// Member data of one practitioner for one discipline.
struct TUserTblData {
    QString kaiinName;
    QString kacd;
    QString sjcd;
    TOrganization organization = orzNone;
    QString kenNo;
    QString practitioner;
};

// One practitioner of the machine.
struct TVerupUser {
    QString bde_no;
    QString user_name;
    QString jdata_path;
    QString bdeLabel;
    bool isJUse = false;
    bool isHUse = false;
    TUserTblData JuserTblData;
    TUserTblData HUserTblData;
};

// One entry of a member list.
struct TKaiinListData {
    QString kenNo;
    QString practitioner;
    QString sjNo;
};

// Target versions of the version ini; "-1" when not given.
struct TVerIni {
    QString JVersion;
    QString HVersion;
    QString JplusVersion;
    QString EZRVersion;
    QString JHKVersion;
};

// One copy definition of a copy-definition file.
struct TTblFileCopyDef {
    QString fileType;
    QString jhKbn;
    QString fileNamePath;
    QString overwrite;
};

// The four lists of a copy-definition file.
class TTblFileCopyList {
public:
    QList<TTblFileCopyDef> JDATAList;
    QList<TTblFileCopyDef> JPLUSList;
    QList<TTblFileCopyDef> EZRList;
    QList<TTblFileCopyDef> JHKList;
    void Clear();
};

// One uninstall entry of a claims system, below HKEY_LOCAL_MACHINE.
struct TUninstallReg {
    QString openKey;
    QString displayName;
    QString displayIcon;
    QString uninstallString;
};

// The names of the named mutexes that the practice applications hold while they run, in the
// order CheckStartup tries them, and the switching system's own.
extern const char* const PracticeApplicationMutexNames[19];
extern const char JHKSystemMutexName[];

// The version-up engine: practitioners and their member data, the organisation of the machine,
// the version ini, the guards against running practice applications and the version-up records.
// One instance, VersionCom, exists between its creation after the database modules and its
// release before them. Database errors reach the caller unless said otherwise.
class TVersionCom {
public:
    TVersionCom();
    ~TVersionCom();
    TVersionCom(const TVersionCom&) = delete;
    TVersionCom& operator=(const TVersionCom&) = delete;

    // Life cycle and version ini.
    void InitModuleVerup();
    void EndModuleVerup();
    bool InitSetting(TVerupType verupType, QString& errMsg, const QString& verIniPath);
    void InitVerupProc();
    void InitInstall();
    void ReadVersionIni(const QString& verIniPath);
    bool IsVersionIniOK() const;

    // Guards.
    bool CheckStartup(bool isBDEPChk) const;
    int ChkStartupVerup() const;
    int ChkVerupStart(const QString& jhFlg) const;

    // Version-up records in the "versioninfo" table of the main connection's database.
    void writeVerInfoStart(const QString& jhModeStr, const QString& versionStr,
                           const QString& heiyoHversion);
    void writeVerInfoSuccess(const QString& jhModeStr, const QString& versionStr,
                             const QString& heiyoHversion);
    void AddVerInfoSuccess(const QString& jhModeStr, const QString& versionStr);
    QString GetJRkTBVersion();
    QString GetHRkTBVersion();

    // Practitioners and environment.
    bool SetUserData(QString& errMsg, bool IgnoreJhk);
    bool GetAllUserList(QList<TVerupUser>& getList);
    TVerupUser GetUserData(const QString& bdeNo) const;
    bool GetRevezorJHInstall(const QString& bdeNo, const QString& revezorUserPath, bool& getIsJ,
                             bool& getIsH, TUserTblData& getJUserTblData,
                             TUserTblData& getHUserTblData);
    bool GetJhkJHSet(const QString& bdeNo, bool& getIsJ, bool& getIsH,
                     TUserTblData& getJUserTblData, TUserTblData& getHUserTblData);
    void GetDBUserTblData(TDBConnection& arg_con, const QString& bdeNo, const QString& jhKbn,
                          TUserTblData& getUserTblData);
    bool SetSmkmainEnv(const QString& dataPath, QString& errMsg);
    void CreateKaiinList(const QString& filePath, QList<TKaiinListData>& createList);
    bool CheckKaiinList(const TUserTblData& userData, const QList<TKaiinListData>& kaiinList) const;
    void ReadSmkIniKaiinTemp();
    void ReadSmkIniInCompany();
    bool chkVerupEveryUser(const TVerupUser& userData) const;
    bool IsExtend_BDE_NOT_CHK_VERUP(TDBConnection& arg_con);

    // Copy definitions: the four lists of a copy-definition file, and one list carried out for
    // one practitioner. Paths in the definitions cannot leave their source or target folder.
    bool CreateTblFileCopyList(const QString& copyDefFilePath);
    bool SearchTblFileCopyData(const QList<TTblFileCopyDef>& arg_list, const QString& arg_name,
                               int& getIdx) const;
    bool verComTranTblFileCopy(const QString& arg_section, const QString& databaseName,
                               const TVerupUser& userData, QString& errMsg);
    bool verComTableCopy(const QString& arg_section, TDBConnection& arg_con,
                         const TTblFileCopyDef& copyData, const QString& databaseName,
                         QString& errMsg);
    bool verComFileCopy(const QString& arg_section, const TTblFileCopyDef& copyData,
                        const QString& dstDirPath, QString& errMsg);

    // Installation extras. The registry operations say by their result whether they worked; what
    // they found is in their out flag.
    bool CopyKoaEndConv(const QString& revezorPath, const QString& databaseName);
    bool CreateTable(TDBConnection& arg_con, const QString& sqlFilePath);
    bool InstallAdobeReader();
    bool CopyRegOCRBFont(const QString& revezorPath);
    void GetUninstallRegData(const QString& jhMode, TUninstallReg& getData) const;
    bool CheckSetUninstallReg(const QString& jhMode, QString& errMsg);
    bool isExists64bitUninstall(const QString& jhMode, bool& getExists, QString& errMsg);
    bool del64bitUninstall(const QString& jhMode, QString& errMsg);
    bool Check32bitUninstallNg(const QString& jhMode, bool& getNg, QString& errMsg);
    bool Regist32bitUninstallReg(const QString& jhMode, QString& errMsg);

    // Insurer master: adds, changes and removes insurers of "HOKENSYA" from the change file
    // beside the program, each change posted on its own. Errors reach the caller.
    bool UpdateHokensya(QString& errMsg);

    TVerIni FVerIni;
    QString FInstallPath;
    int FPortNo = 0;
    bool FIsJHHeiyo = false;
    std::unique_ptr<QList<TVerupUser>> FAllUserList;
    std::unique_ptr<QList<TVerupUser>> FVerupUserList;
    QString FJHMode;
    bool FisJHKSystem = false;
    bool FisJuserExists = false;
    bool FisHuserExists = false;
    bool FIsOnceVerup = false;
    std::unique_ptr<TTblFileCopyList> FTblFileCopyList;
    TVerupType FVerupType = verupCD;
    TOrganization FOrganization = orzNone;
    std::unique_ptr<QStringList> FKacdKenList;
    std::unique_ptr<QList<TKaiinListData>> FKoaKaiinList;
    std::unique_ptr<QList<TKaiinListData>> FMizKaiinList;
    bool FValidExec = false;
    bool FForceKaiinUpload = false;

    std::unique_ptr<TDBQuery> HokensyaQ; // on FMainCon

private:
    // The system letter that version-record look-ups are limited to.
    QString FVerInfoFilterJH;
    std::unique_ptr<TDBQuery> ComQry;

    // Applies the three (or, in-company, four) keys of an override file.
    void applyOverrides(const QString& path, bool inCompany);
};

extern TVersionCom* VersionCom;

// Creates VersionCom (after the database modules); FreeVersionCom releases it (before them).
void CreateVersionCom();
void FreeVersionCom();
