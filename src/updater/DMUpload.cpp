/*
 * Records this workstation's Windows version in an ini file for each practitioner and commits it
 * to the Subversion repository. UploadKaiinInfo with an error text is the updater's entry; it
 * builds the client parameters and hands them to UploadKaiinDataSmk, which runs the steps in
 * order. The practitioners come from VersionCom and are gathered once each in FKaiinUpInfoList;
 * the local working copy then tells whether anything is out of date, and only then is the
 * repository asked and each member written and committed. InitModule must have run and VersionCom
 * must exist before an upload starts.
 */
#include "updater/DMUpload.h"

#include "common/FuncCommon.h"
#include "common/IniFile.h"
#include "common/KOACommon.h"
#include "common/Settings.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/DrivePath.h"

#include <QFileInfo>

TFDMUpload* FDMUpload = nullptr;

namespace {

// The updater's program folder, ending with a delimiter.
QString programFolder() {
    // The paths built from this mix '/' with backslashes, which is why the two existence checks
    // below pass theirs through mapPath before Qt looks at them.
    return platform::applicationFolder() + u'/';
}

bool folderExists(const QString& path) {
    return QFileInfo(platform::mapPath(path)).isDir();
}

bool fileExists(const QString& path) {
    return QFileInfo(platform::mapPath(path)).isFile();
}

QString registeredMark(bool registered) {
    return registered ? QStringLiteral("済") : QStringLiteral("未");
}

// The value a member info file records: the Windows class and version of this workstation.
QString currentOsVer() {
    // For major 10, minor 0 and build 19045 the text is the Windows class followed by
    // ",10.0.19045". A new build number alone therefore makes a recorded value out of date.
    const platform::OsVersionInfo version = GetOSVersionInfo();
    return QStringLiteral("%1,%2.%3.%4")
        .arg(SvnGetWindowsClass(version))
        .arg(version.majorVersion)
        .arg(version.minorVersion)
        .arg(version.buildNumber);
}

void logInfo(const QString& text) {
    SvnLog(clInfo, {text});
}

// Reported as an error, but the upload goes on with a fresh working copy.
void logUnversioned() {
    SvnLog(clError, {QStringLiteral("SVN管理外のフォルダ・ファイルがローカルに存在します。")});
}

void logUserData(const QString& discipline, const TUserTblData& data) {
    logInfo(QStringLiteral("【施術者情報】") + discipline);
    logInfo(QStringLiteral("【施術者情報】会員番号：") + data.kacd);
    logInfo(QStringLiteral("【施術者情報】県番号：") + data.kenNo);
    logInfo(QStringLiteral("【施術者情報】施術所番号：") + data.sjcd);
    logInfo(QStringLiteral("【施術者情報】施術者番号：") + data.practitioner);
    logInfo(QStringLiteral("【施術者情報】団体：") + QString::number(int(data.organization)));
}

} // namespace

// UploadKaiinDataSmk uses both collections without a null check, so this must come before it, as
// CreateDMUpload arranges.
void TFDMUpload::InitModule() {
    FKaiinUpInfoList = std::make_unique<QList<TKaiinUpInfo>>();
    FProcessedKaiinDic = std::make_unique<QHash<QString, QString>>();
}

void TFDMUpload::EndModule() {
    FKaiinUpInfoList.reset();
    FProcessedKaiinDic.reset();
}

// An error that ends the upload; the last one is the caller's message.
void TFDMUpload::logError(const QString& text) {
    // Each call replaces the text before it. When a folder deletion fails in CheckNeedUpload, its
    // message is overwritten by the general one UploadKaiinDataSmk reports afterwards; the
    // specific one stays in the log.
    FLastError = text;
    SvnLog(clError, {text});
}

bool TFDMUpload::UploadKaiinInfo(QString& errMsg) {
    errMsg.clear();
    FLastError.clear();
    // The caller mode also selects the ini section through GetKaiinIniSection; false stands for
    // "SMK".
    SvnSetCallerMode(false);
    TSvnPrm svnParam;
    svnParam.svnWorkDirRoot = programFolder();
    svnParam.svnExePath = svnParam.svnWorkDirRoot + QStringLiteral("subversion\\svn.exe");
    const QString production = QString::fromLatin1(KOA_DEFAULT_REPOSITORY_URL);
    // The server counts as production when its configured root equals the built-in URL, ignoring
    // case. Any other difference, even a trailing slash, selects svnTEST, whose root then supplies
    // all the URLs.
    svnParam.svnServer = SvnGetRepositoryRoot(svnPRO).compare(production, Qt::CaseInsensitive) == 0
                             ? svnPRO
                             : svnTEST;
    bool ok = false;
    try {
        ok = UploadKaiinDataSmk(svnParam);
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@UploadKaiinDataSmk"), e);
        FLastError = QString::fromUtf8(e.what());
    }
    // Some failures leave FLastError empty, for example a failed checkout, which returns false
    // without calling logError. The general text covers those.
    if (!ok)
        errMsg = FLastError.isEmpty() ? QStringLiteral("データ設定に失敗しました。") : FLastError;
    return ok;
}

bool TFDMUpload::UploadKaiinDataSmk(const TSvnPrm& svnParam) {
    const QString prog = programFolder();
    QString errMsg;
    if (!VersionCom->InitSetting(verupSMKMain, errMsg, prog + QStringLiteral("data\\JHVer.ini"))) {
        logError(QStringLiteral("【起動情報】共通モジュールの初期設定に失敗しました。(") + errMsg +
                 u')');
        return false;
    }
    if (!VersionCom->SetSmkmainEnv(prog + QStringLiteral("data"), errMsg)) {
        logError(QStringLiteral("【起動情報】共通モジュールの環境設定に失敗しました。(") + errMsg +
                 u')');
        return false;
    }

    // This pass only logs. It comes before the target check, so the log shows the practitioners
    // even when nothing is uploaded.
    for (const TVerupUser& user : std::as_const(*VersionCom->FAllUserList)) {
        if (VersionCom->FisJHKSystem)
            logInfo(QStringLiteral("【施術者情報】--------BDE番号(%1)--------").arg(user.bde_no));
        logInfo(QStringLiteral("【施術者情報】フォルダ：") + user.jdata_path);
        if (user.isJUse)
            logUserData(QStringLiteral("＜柔整＞"), user.JuserTblData);
        if (user.isHUse)
            logUserData(QStringLiteral("＜鍼灸＞"), user.HUserTblData);
    }

    if (!IsUploadTarget())
        return true;

    const QString setInfoUrl = SvnGetRepositoryRoot(svnParam.svnServer) + QStringLiteral("setInfo");
    const QString setInfoPath = svnParam.svnWorkDirRoot + QStringLiteral("setInfo");
    // Keys left from an earlier run on the same object would make AddKaiinUpInfo skip those
    // practitioners, so both collections start empty.
    FKaiinUpInfoList->clear();
    FProcessedKaiinDic->clear();
    for (const TVerupUser& user : std::as_const(*VersionCom->FAllUserList)) {
        // One user can yield two entries, one for each kind of practice in use.
        if (user.isJUse)
            AddKaiinUpInfo(svnParam, user.JuserTblData);
        if (user.isHUse)
            AddKaiinUpInfo(svnParam, user.HUserTblData);
    }
    if (FKaiinUpInfoList->isEmpty())
        return true;

    bool needed = false;
    // This step looks at the working copy and passes no repository URL, so a workstation that is
    // already up to date stops here without the registration queries of PrepareSetInfo.
    if (!CheckNeedUpload(svnParam, setInfoPath, needed)) {
        logError(QStringLiteral("データ設定初期化(SMK)に失敗しました。"));
        return false;
    }
    if (!needed) {
        logInfo(QStringLiteral("データ設定は全て完了しています。"));
        return true;
    }
    if (!IsUploadAllowedHere(svnParam))
        return true;
    if (!PrepareSetInfo(svnParam, setInfoPath)) {
        logError(QStringLiteral("データ設定初期化に失敗しました。"));
        return false;
    }
    if (!CheckoutSetInfo(svnParam, setInfoUrl, setInfoPath))
        return false;

    for (qsizetype i = 0; i < FKaiinUpInfoList->size(); ++i) {
        // A copy, because a retry refreshes its registration flags before it is stored back in the
        // list. The first member that finally fails ends the loop; commits made for earlier
        // members stay.
        TKaiinUpInfo info = FKaiinUpInfoList->at(i);
        bool addFailed = false;
        if (UploadKaiinInfo(svnParam, info, addFailed))
            continue;
        // The flag is set when the commit after an add fails, not when the add itself fails.
        // Failed updates, writes, adds and commits of an already registered file are not retried.
        if (addFailed) {
            logInfo(QStringLiteral("Addに失敗したため、リトライします。"));
            platform::sleepFor(std::chrono::milliseconds(1000));
            // The reset asks the repository again. If the folder has been registered there in the
            // meantime, the second attempt takes the update path instead of adding it once more.
            if (ResetKaiinLocal(svnParam, setInfoPath, info)) {
                (*FKaiinUpInfoList)[i] = info;
                if (UploadKaiinInfo(svnParam, info, addFailed))
                    continue;
            }
        }
        logError(QStringLiteral("データ設定に失敗しました。"));
        return false;
    }
    return true;
}

bool TFDMUpload::IsUploadTarget() const {
    return VersionCom->FValidExec && !fileExists(programFolder() + QStringLiteral("kaiinTemp.ini"));
}

bool TFDMUpload::IsUploadAllowedHere(const TSvnPrm& svnParam) const {
    QString computerName;
    try {
        computerName = GetFullComputerName();
    } catch (const std::exception&) {
        // An unknown name is treated as empty. It cannot contain the company domain, so the
        // workstation counts as an outside one.
        computerName.clear();
    }
    const bool inCompany =
        computerName.contains(QString::fromLatin1(IN_COMPANY_DOMAIN_NAME), Qt::CaseInsensitive);
    // While this file exists it replaces the domain check on every workstation, including those
    // outside the company: the upload then needs both the test server and FForceKaiinUpload.
    if (fileExists(programFolder() + QStringLiteral("TestInCompany.ini")))
        return svnParam.svnServer == svnTEST && VersionCom->FForceKaiinUpload;
    return !inCompany;
}

void TFDMUpload::AddKaiinUpInfo(const TSvnPrm& svnParam, const TUserTblData& userData) {
    // These four values make up the key and the paths below, so a record lacking one of them is
    // left out without an error.
    if (userData.organization == orzNone || userData.kenNo.isEmpty() || userData.sjcd.isEmpty() ||
        userData.practitioner.isEmpty())
        return;
    // The member number kacd is not part of the key. Of two records that differ only there, the
    // first one is kept.
    const QString key = QStringLiteral("%1_%2_%3_%4")
                            .arg(int(userData.organization))
                            .arg(userData.kenNo, userData.sjcd, userData.practitioner);
    if (FProcessedKaiinDic->contains(key))
        return;
    // The dictionary serves as a set: its keys matter and its values stay empty.
    FProcessedKaiinDic->insert(key, QString());

    TKaiinUpInfo info;
    info.kacd = userData.kacd;
    info.sjcd = userData.sjcd;
    info.organization = userData.organization;
    info.kenNo = userData.kenNo;
    info.practitioner = userData.practitioner;
    // With kenNo 13, sjcd 0123456 and practitioner 1 the name is "13_0123456_1". For orzKoamura
    // the file is then "setInfo/SetKoa/13_0123456_1/13_0123456_1.ini"; every other organization
    // goes below "SetMiz".
    const QString name = QStringLiteral("%1_%2_%3").arg(info.kenNo, info.sjcd, info.practitioner);
    const QString association =
        info.organization == orzKoamura ? QStringLiteral("SetKoa") : QStringLiteral("SetMiz");
    // The registration flags keep their default false until GetKaiinRegistStatus fills them, so
    // nothing may rely on them before PrepareSetInfo.
    TKaiinUpPathSts& paths = info.pathSts;
    paths.kaiinDir.svnUrl = SvnGetRepositoryRoot(svnParam.svnServer) + QStringLiteral("setInfo/") +
                            association + u'/' + name;
    paths.kaiinDir.localPath =
        svnParam.svnWorkDirRoot + QStringLiteral("setInfo\\") + association + u'\\' + name;
    paths.kaiinFile.svnUrl = paths.kaiinDir.svnUrl + u'/' + name + QStringLiteral(".ini");
    paths.kaiinFile.localPath = paths.kaiinDir.localPath + u'\\' + name + QStringLiteral(".ini");
    FKaiinUpInfoList->append(info);
}

// The return value tells whether the check could be made; the answer itself is in `needed`. A
// missing working copy counts as needed, because nothing local proves an earlier commit.
bool TFDMUpload::CheckNeedUpload(const TSvnPrm& svnParam, const QString& setInfoPath,
                                 bool& needed) {
    needed = false;
    if (!folderExists(setInfoPath)) {
        needed = true;
        return true;
    }
    bool unversioned = false;
    bool unfinished = false;
    if (!SvnHasUnversioned(svnParam, setInfoPath, unversioned, &unfinished))
        return false;
    if (unversioned) {
        logUnversioned();
        logInfo(QStringLiteral("フォルダ・ファイルに不整合があるため、フォルダを削除します。(%1)")
                    .arg(setInfoPath));
        // Deleting the whole folder makes CheckoutSetInfo fetch a fresh one later, since it checks
        // out only when the folder is missing.
        if (!DirectoryDelete(setInfoPath)) {
            logError(QStringLiteral("フォルダの削除に失敗しました。(%1)").arg(setInfoPath));
            return false;
        }
        needed = true;
        return true;
    }
    // What a run left uncommitted (killed mid-commit, or refused) is not in the repository,
    // whatever the files hold.
    if (unfinished) {
        needed = true;
        return true;
    }
    const QString section = GetKaiinIniSection(SvnGetCallerMode());
    const QString current = currentOsVer();
    // One missing or outdated file is enough to start the upload for the whole list. Members that
    // are already current are passed over later in WriteAndCommitKaiinInfo. A missing key reads as
    // empty and so differs from the current version.
    for (const TKaiinUpInfo& info : std::as_const(*FKaiinUpInfoList)) {
        const QString& file = info.pathSts.kaiinFile.localPath;
        if (!fileExists(file) ||
            IniFile(file).readString(section, QStringLiteral("osver"), QString()) != current) {
            needed = true;
            break;
        }
    }
    return true;
}

bool TFDMUpload::PrepareSetInfo(const TSvnPrm& svnParam, const QString& setInfoPath) {
    // Clean-up comes first because Subversion refuses a revert while an interrupted command's
    // locks remain. The revert then drops uncommitted changes; files whose add is undone stay on
    // disk as unversioned and are found by the check further down.
    if (folderExists(setInfoPath) &&
        (!SvnCleanup(svnParam, setInfoPath) || !SvnRevertRecursive(svnParam, setInfoPath)))
        return false;

    for (TKaiinUpInfo& info : *FKaiinUpInfoList) {
        if (!GetKaiinRegistStatus(svnParam, info))
            return false;
        const TKaiinUpPathSts& paths = info.pathSts;
        logInfo(QStringLiteral("Kaiinフォルダ：%1(%2) Kaiinファイル：%3(%4)")
                    .arg(paths.kaiinDir.localPath, registeredMark(paths.kaiinDir.svnRegisted),
                         paths.kaiinFile.localPath, registeredMark(paths.kaiinFile.svnRegisted)));
    }

    bool inconsistent = false;
    for (const TKaiinUpInfo& info : std::as_const(*FKaiinUpInfoList)) {
        if (!IsKaiinPathConsistent(info.pathSts)) {
            inconsistent = true;
            break;
        }
    }
    // Skipped when a member is already inconsistent, since the folder is deleted in that case
    // anyway.
    if (!inconsistent && folderExists(setInfoPath)) {
        bool unversioned = false;
        if (!SvnHasUnversioned(svnParam, setInfoPath, unversioned))
            return false;
        if (unversioned) {
            logUnversioned();
            inconsistent = true;
        }
    }
    if (!inconsistent)
        return true;
    logInfo(QStringLiteral("フォルダ・ファイルに不整合があるため、フォルダを削除します。(%1)")
                .arg(setInfoPath));
    if (!DirectoryDelete(setInfoPath)) {
        logError(QStringLiteral("フォルダの削除に失敗しました。(%1)").arg(setInfoPath));
        return false;
    }
    return true;
}

// Both flags are valid only when this returns true: if the folder's query fails, the file's is not
// made and its flag keeps the old value.
bool TFDMUpload::GetKaiinRegistStatus(const TSvnPrm& svnParam, TKaiinUpInfo& info) const {
    TKaiinUpPathSts& paths = info.pathSts;
    return SvnIsRegistered(svnParam, paths.kaiinDir.svnUrl, paths.kaiinDir.svnRegisted) &&
           SvnIsRegistered(svnParam, paths.kaiinFile.svnUrl, paths.kaiinFile.svnRegisted);
}

// Only an item that lies on disk but is unknown to the repository is inconsistent. The opposite
// case is normal in a sparse working copy, and UpdateKaiinLocal fetches what is missing.
bool TFDMUpload::IsKaiinPathConsistent(const TKaiinUpPathSts& pathSts) const {
    return (pathSts.kaiinDir.svnRegisted || !folderExists(pathSts.kaiinDir.localPath)) &&
           (pathSts.kaiinFile.svnRegisted || !fileExists(pathSts.kaiinFile.localPath));
}

bool TFDMUpload::CheckoutSetInfo(const TSvnPrm& svnParam, const QString& setInfoUrl,
                                 const QString& setInfoPath) const {
    // A checkout of depth "immediates" brings the association folders without their contents, so
    // the other members' folders are not downloaded.
    return folderExists(setInfoPath) || SvnCheckoutImmediates(svnParam, setInfoUrl, setInfoPath);
}

bool TFDMUpload::UploadKaiinInfo(const TSvnPrm& svnParam, const TKaiinUpInfo& info,
                                 bool& addFailed) {
    addFailed = false;
    return UpdateKaiinLocal(svnParam, info) && WriteAndCommitKaiinInfo(svnParam, info, addFailed);
}

bool TFDMUpload::UpdateKaiinLocal(const TSvnPrm& svnParam, const TKaiinUpInfo& info) const {
    const TKaiinUpPathSts& paths = info.pathSts;
    // An unregistered folder has nothing to fetch; WriteAndCommitKaiinInfo creates it.
    if (!paths.kaiinDir.svnRegisted)
        return true;
    // The member's folder is first added to the sparse copy without contents, and then its ini
    // file alone is updated. The folder is looked up again before that second step, which is
    // skipped if the folder is still not there.
    if (!folderExists(paths.kaiinDir.localPath) &&
        !SvnUpdateSetDepthEmpty(svnParam, paths.kaiinDir.localPath))
        return false;
    if (folderExists(paths.kaiinDir.localPath) && !SvnUpdate(svnParam, paths.kaiinFile.localPath))
        return false;
    return true;
}

bool TFDMUpload::WriteAndCommitKaiinInfo(const TSvnPrm& svnParam, const TKaiinUpInfo& info,
                                         bool& addFailed) {
    addFailed = false;
    const TKaiinUpPathSts& paths = info.pathSts;
    const IniFile file(paths.kaiinFile.localPath);
    const QString section = GetKaiinIniSection(SvnGetCallerMode());
    const QString key = QStringLiteral("osver");
    const QString current = currentOsVer();
    // The profile functions raise when the file cannot be written.
    auto write = [&] {
        QString reason;
        if (file.writeString(section, key, current, &reason))
            return true;
        SvnLog(clError, {QStringLiteral("except@WriteAndCommitKaiinInfo"), reason});
        return false;
    };

    // Three cases follow: a new folder, a new file in a registered folder, and a changed file.
    // Here the file is written before the folder is added, because this branch makes no separate
    // add for the file.
    if (!paths.kaiinDir.svnRegisted) {
        if (!DirectoryCreate(paths.kaiinDir.localPath)) {
            logError(QStringLiteral("フォルダ作成失敗(%1)").arg(paths.kaiinDir.localPath));
            return false;
        }
        if (!write() || !SvnAdd(svnParam, paths.kaiinDir.localPath))
            return false;
        addFailed = !SvnCommit(svnParam, paths.kaiinDir.localPath, QString());
        return !addFailed;
    }
    if (!paths.kaiinFile.svnRegisted) {
        if (!write() || !SvnAdd(svnParam, paths.kaiinFile.localPath))
            return false;
        addFailed = !SvnCommit(svnParam, paths.kaiinFile.localPath, QString());
        return !addFailed;
    }
    // UpdateKaiinLocal has run before this, so an equal value means the repository's file already
    // holds it and no commit is needed.
    if (file.readString(section, key, QString()) == current)
        return true;
    if (!write())
        return false;
    if (SvnCommit(svnParam, paths.kaiinFile.localPath, QString()))
        return true;
    // Back to what the repository holds, so that the next run still sees the change to make.
    SvnRevertRecursive(svnParam, paths.kaiinFile.localPath);
    return false;
}

bool TFDMUpload::ResetKaiinLocal(const TSvnPrm& svnParam, const QString& setInfoPath,
                                 TKaiinUpInfo& info) {
    // The revert must precede the deletion; otherwise the working copy would still have the
    // removed folder scheduled for addition. If the folder was registered, the next
    // UpdateKaiinLocal restores it.
    if (!SvnRevertRecursive(svnParam, setInfoPath))
        return false;
    if (!DirectoryDelete(info.pathSts.kaiinDir.localPath)) {
        logError(QStringLiteral("フォルダの削除に失敗しました。(%1)")
                     .arg(info.pathSts.kaiinDir.localPath));
        return false;
    }
    return GetKaiinRegistStatus(svnParam, info);
}

// Separate sections let the two applications keep their own "osver" in the same ini file.
QString TFDMUpload::GetKaiinIniSection(bool practiceApplication) {
    return practiceApplication ? QStringLiteral("REVEZOR") : QStringLiteral("SMK");
}

void CreateDMUpload() {
    // Releasing an existing object first means a repeated call replaces it instead of leaking it.
    FreeDMUpload();
    FDMUpload = new TFDMUpload;
    FDMUpload->InitModule();
}

void FreeDMUpload() {
    // Without an object there is nothing to end, and deleting a null pointer does nothing, so this
    // may be called twice or before CreateDMUpload.
    if (FDMUpload)
        FDMUpload->EndModule();
    delete FDMUpload;
    FDMUpload = nullptr;
}
