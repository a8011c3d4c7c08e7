#pragma once

#include "updater/SvnCommon.h"
#include "versionup/VersionUpCom.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// The Windows domain of the company's own workstations. A workstation whose full computer name
// contains it (in any case) uploads no member data, unless "TestInCompany.ini" beside the program
// forces the upload to the test repository.
inline constexpr char IN_COMPANY_DOMAIN_NAME[] = "corp.soramek.jp";

// One item of the repository and its place in the working copy.
struct TSvnPathSts {
    QString svnUrl;
    bool svnRegisted = false;
    QString localPath;
};

struct TKaiinUpPathSts {
    TSvnPathSts kaiinDir;
    TSvnPathSts kaiinFile;
};

// One member to report.
struct TKaiinUpInfo {
    QString kacd;
    QString sjcd;
    TOrganization organization = orzNone;
    QString kenNo;
    QString practitioner;
    TKaiinUpPathSts pathSts;
};

// The member-data upload: one small ini file per practitioner and association, holding the
// workstation's Windows version, committed below "setInfo" of the repository through a sparse
// working copy beside the program. It reads the practitioners through VersionCom.
class TFDMUpload {
public:
    void InitModule();
    void EndModule();

    // The whole upload; true when done or when there is nothing to do.
    bool UploadKaiinDataSmk(const TSvnPrm& svnParam);
    // The updater's upload: the client beside the program, the repository the run set up in
    // SvnCommon (its test root unless the production root is the product's own). On failure
    // `errMsg` holds the last error reported.
    bool UploadKaiinInfo(QString& errMsg);

private:
    bool IsUploadTarget() const;
    bool IsUploadAllowedHere(const TSvnPrm& svnParam) const;
    void AddKaiinUpInfo(const TSvnPrm& svnParam, const TUserTblData& userData);
    bool CheckNeedUpload(const TSvnPrm& svnParam, const QString& setInfoPath, bool& needed);
    bool PrepareSetInfo(const TSvnPrm& svnParam, const QString& setInfoPath);
    bool GetKaiinRegistStatus(const TSvnPrm& svnParam, TKaiinUpInfo& info) const;
    bool IsKaiinPathConsistent(const TKaiinUpPathSts& pathSts) const;
    bool CheckoutSetInfo(const TSvnPrm& svnParam, const QString& setInfoUrl,
                         const QString& setInfoPath) const;
    bool UploadKaiinInfo(const TSvnPrm& svnParam, const TKaiinUpInfo& info, bool& addFailed);
    bool UpdateKaiinLocal(const TSvnPrm& svnParam, const TKaiinUpInfo& info) const;
    bool WriteAndCommitKaiinInfo(const TSvnPrm& svnParam, const TKaiinUpInfo& info,
                                 bool& addFailed);
    bool ResetKaiinLocal(const TSvnPrm& svnParam, const QString& setInfoPath, TKaiinUpInfo& info);
    static QString GetKaiinIniSection(bool practiceApplication);

    void logError(const QString& text);

    std::unique_ptr<QList<TKaiinUpInfo>> FKaiinUpInfoList;
    std::unique_ptr<QHash<QString, QString>> FProcessedKaiinDic;
    QString FLastError;
};

extern TFDMUpload* FDMUpload;

// Creates FDMUpload with its collections; FreeDMUpload releases it.
void CreateDMUpload();
void FreeDMUpload();
