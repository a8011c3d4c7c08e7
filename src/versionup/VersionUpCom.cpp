/*
 * Prepares a version-up run, decides whether it may start and records its outcome in the
 * versioninfo table. InitModuleVerup builds the lists and InitSetting fills the settings, among
 * them the offered versions in FVerIni, which ChkVerupStart later compares with the installed
 * program. writeVerInfoStart then inserts a record already marked as failed, and
 * writeVerInfoSuccess takes that mark off the newest record once the work is done. The records
 * also carry the rate table version, read from the same main connection, so FTDBConnect must exist
 * before any of the record methods is called.
 */
#include "versionup/VersionUpCom.h"

#include "common/FuncCommon.h"
#include "common/IniFile.h"
#include "common/KOACommon.h"
#include "common/UiServices.h"
#include "db/DBConnect.h"
#include "db/DBFuncCommon.h"
#include "db/DBInstallCommon.h"
#include "platform/Clock.h"
#include "platform/SingleInstance.h"
#include "versionup/VersionUpSupport.h"

TVersionCom* VersionCom = nullptr;

// Held by the practice applications of the suite while they run: the claims programs of both
// disciplines with their printing, statistics, receipt, data-replacement, chart and
// prefecture-specific programs, アサギプラス and the simple-receipt application.
const char* const PracticeApplicationMutexNames[19] = {
    "SoramekSJMAIN",      "SoramekSJPRINT",    "SoramekSJTOUKEI",   "SoramekSJRECEIPT",
    "SoramekSJDATACHG",   "SoramekSJKARTE",    "SoramekSJKENBETSU", "SoramekSJKENOSAKA",
    "SoramekSJKENTOKYO",  "SoramekHRKMAIN",    "SoramekHRKPRINT",   "SoramekHRKTOUKEI",
    "SoramekHRKRECEIPT",  "SoramekHRKDATACHG", "SoramekHRKKARTE",   "SoramekHRKKENBETSU",
    "SoramekHRKKENOSAKA", "SoramekJPLUSMAIN",  "SoramekEZRMAIN",
};
// Kept apart from the array above because CheckStartup tests this one only on request.
const char JHKSystemMutexName[] = "SoramekJHKMAIN";

using namespace verup;

void TTblFileCopyList::Clear() {
    JDATAList.clear();
    JPLUSList.clear();
    EZRList.clear();
    JHKList.clear();
}

TVersionCom::TVersionCom()
    : HokensyaQ(std::make_unique<TDBQuery>()), ComQry(std::make_unique<TDBQuery>()) {}

// Defaulted here and not in the header: there TDBQuery is only declared, and unique_ptr needs the
// complete type to delete it.
TVersionCom::~TVersionCom() = default;

// A second call replaces the instance, so pointers to the earlier one or into its lists must not
// be kept across it.
void CreateVersionCom() {
    delete VersionCom;
    VersionCom = new TVersionCom();
}

// The pointer is set to null, which makes a repeated call harmless and lets CreateVersionCom start
// again.
void FreeVersionCom() {
    delete VersionCom;
    VersionCom = nullptr;
}

// ---- Life cycle and version ini ----

void TVersionCom::InitModuleVerup() {
    // The lists are null until this runs, and a repeated call replaces them with empty ones.
    // FVerIni and the installation fields are left alone; ReadVersionIni and InitInstall set
    // those.
    FAllUserList = std::make_unique<QList<TVerupUser>>();
    FVerupUserList = std::make_unique<QList<TVerupUser>>();
    FTblFileCopyList = std::make_unique<TTblFileCopyList>();
    FKacdKenList = std::make_unique<QStringList>();
    FKoaKaiinList = std::make_unique<QList<TKaiinListData>>();
    FMizKaiinList = std::make_unique<QList<TKaiinListData>>();
    FJHMode.clear();
    FisJHKSystem = false;
    FisJuserExists = false;
    FisHuserExists = false;
    FIsOnceVerup = false;
    FValidExec = false;
    FForceKaiinUpload = false;
    FVerupType = verupCD;
    FOrganization = orzNone;
}

// Frees the lists but not the queries or the plain fields. The list pointers are null afterwards,
// so they must not be dereferenced until InitModuleVerup has run again.
void TVersionCom::EndModuleVerup() {
    FAllUserList.reset();
    FVerupUserList.reset();
    FTblFileCopyList.reset();
    FKacdKenList.reset();
    FKoaKaiinList.reset();
    FMizKaiinList.reset();
}

bool TVersionCom::InitSetting(TVerupType verupType, QString& errMsg, const QString& verIniPath) {
    errMsg.clear();
    FVerupType = verupType;
    // On failure the ini is not read: FVerIni keeps its earlier values, although FVerupType
    // already holds the new mode.
    if (!SetUserData(errMsg, false))
        return false;
    ReadVersionIni(verIniPath);
    return true;
}

void TVersionCom::InitVerupProc() {
    FIsOnceVerup = false;
    // Tolerates a call before InitModuleVerup or after EndModuleVerup, when there is no list
    // object.
    if (FTblFileCopyList)
        FTblFileCopyList->Clear();
}

void TVersionCom::InitInstall() {
    FInstallPath.clear();
    FPortNo = 3306;
    FIsJHHeiyo = false;
}

void TVersionCom::ReadVersionIni(const QString& verIniPath) {
    FVerIni = TVerIni();
    const IniFile ini(verIniPath.isEmpty() ? besideProgram(QString::fromLatin1(VER_INI_NAME))
                                           : verIniPath);
    const QString section = QStringLiteral("version");
    // Stands for a missing key, so that IsVersionIniOK can tell it from a key that is present but
    // empty.
    const QString none = QStringLiteral("-1");
    FVerIni.JVersion = ini.readString(section, QStringLiteral("Jver"), none);
    FVerIni.HVersion = ini.readString(section, QStringLiteral("Hver"), none);
    FVerIni.JplusVersion = ini.readString(section, QStringLiteral("Jplusver"), none);
    FVerIni.EZRVersion = ini.readString(section, QStringLiteral("EZRver"), none);
    FVerIni.JHKVersion = ini.readString(section, QStringLiteral("JHKver"), none);
}

// Meaningful only after ReadVersionIni: the fields of a fresh TVerIni are null strings, not "-1",
// and would pass. One missing key is enough for false, even if that system is not installed.
bool TVersionCom::IsVersionIniOK() const {
    for (const QString* v : {&FVerIni.JVersion, &FVerIni.HVersion, &FVerIni.JplusVersion,
                             &FVerIni.EZRVersion, &FVerIni.JHKVersion})
        if (*v == u"-1")
            return false;
    return true;
}

// ---- Guards ----

bool TVersionCom::CheckStartup(bool isBDEPChk) const {
    // True means that something is running and the caller has to stop. The first mutex found ends
    // the search.
    for (const char* name : PracticeApplicationMutexNames)
        if (platform::namedMutexExists(QString::fromLatin1(name)))
            return true;
    return isBDEPChk && platform::namedMutexExists(QString::fromLatin1(JHKSystemMutexName));
}

// Returns 0 to go on and 1 to stop. The code page check is the one refusal for which no message is
// shown here.
int TVersionCom::ChkStartupVerup() const {
    if (!IsWindows7OrLater()) {
        errorBox(QStringLiteral("OSはWindows7以降が対象です。このPCでは実行できません。"));
        return 1;
    }
    if (!IsShiftJISCodePage())
        return 1;
    if (GetRevezorInstallPath().isEmpty()) {
        errorBox(QStringLiteral(
            "レセコンがインストールされていないため、バージョンアップを行えません。"));
        return 1;
    }
    if (!IsDBConverted(QStringLiteral("jdata"))) {
        errorBox(QStringLiteral("新DBに移行されていないため、バージョンアップを行えません。"));
        return 1;
    }
    return 0;
}

// Returns 0 to go on and 2 to stop. The version comparison applies to CD runs only; the other
// modes are done once no application is running.
int TVersionCom::ChkVerupStart(const QString& jhFlg) const {
    if (CheckStartup(true)) {
        errorBox(QStringLiteral("レセコンを起動したままではバージョンアップを行えません。"));
        return 2;
    }
    if (FVerupType != verupCD)
        return 0;
    // Any value other than "J" is treated as H, for the offered version as well as for the program
    // file.
    const bool judo = jhFlg == u"J";
    const QString offered = judo ? FVerIni.JVersion : FVerIni.HVersion;
    const QString program =
        FInstallPath + (judo ? QStringLiteral("\\SJMAIN.exe") : QStringLiteral("\\HRKMAIN.exe"));
    // Text order decides, character by character: installed "9.0" against offered "10.0" brings up
    // the question, since "9" sorts after "1". An equal or empty installed version passes without
    // one.
    const QString installed = GetFileVersionString(program, veProductVersion);
    // Ordinal on purpose: that is how the delivered media have always been compared.
    if (QString::compare(installed, offered, Qt::CaseSensitive) <= 0)
        return 0;
    const int answer = uiServices().messageBox(
        UiServices::Box::Confirmation,
        QStringLiteral(
            "現在のバージョンよりも古いバージョンアップCDです。\r\n中止する場合は「はい」を、"
            "バージョンアップを行う場合は「いいえ」を選択してください。"));
    // The question is put the other way round: Yes cancels and No continues. Whatever is not an
    // explicit No therefore stops the run.
    return answer == UiServices::No ? 0 : 2;
}

// ---- Version-up records ----

namespace {

// Inserts one row and leaves REC_NO to the database; writeVerInfoSuccess relies on a later row
// having the higher number.
void appendVersionRecord(TDBQuery& q, const QString& system, const QString& version,
                         const QDateTime& time, const QString& fail, const QString& ryokin) {
    q.clearSql();
    q.addSql(QStringLiteral("INSERT INTO versioninfo (`System`, `Version`, `Date`, V_TIME, V_FAIL, "
                            "V_RYOKIN) "));
    q.addSql(QStringLiteral("  VALUES (:SYSTEM, :VERSION, :V_DATE, :V_TIME, :V_FAIL, :V_RYOKIN) "));
    q.paramByName(QStringLiteral("SYSTEM")).setValue(system);
    q.paramByName(QStringLiteral("VERSION")).setValue(version);
    q.paramByName(QStringLiteral("V_DATE")).setValue(time);
    q.paramByName(QStringLiteral("V_TIME")).setValue(time.toString(QStringLiteral("HH:mm:ss")));
    q.paramByName(QStringLiteral("V_FAIL")).setValue(fail);
    q.paramByName(QStringLiteral("V_RYOKIN")).setValue(ryokin);
    q.execSql();
}

} // namespace

// Writes the failure mark in advance, so a run that breaks off leaves a failed record without
// further action. Mode "JH" gives two rows: "J" with versionStr and "H" with heiyoHversion.
void TVersionCom::writeVerInfoStart(const QString& jhModeStr, const QString& versionStr,
                                    const QString& heiyoHversion) {
    // Taken once, so both rows of a "JH" run carry the same time.
    const QDateTime now = platform::currentDateTime();
    const QString system = jhModeStr.left(1);
    const QString fail = QString::fromUtf8(FAILED_MARK);
    const QString ryokin = system == u"J" ? GetJRkTBVersion() : GetHRkTBVersion();
    TDBQuery q(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    appendVersionRecord(q, system, versionStr, now, fail, ryokin);
    if (jhModeStr == u"JH")
        appendVersionRecord(q, QStringLiteral("H"), heiyoHversion, now, fail, GetHRkTBVersion());
}

// The version arguments are ignored, because the start record already holds them. "JH" completes
// the newest J record and then the newest H record.
void TVersionCom::writeVerInfoSuccess(const QString& jhModeStr, const QString&, const QString&) {
    QStringList systems{jhModeStr.left(1)};
    if (jhModeStr == u"JH")
        systems << QStringLiteral("H");
    TDBQuery q(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    for (const QString& system : systems) {
        FVerInfoFilterJH = system;
        // Read again instead of kept from the start, so the finished record shows the rate table
        // as it is now.
        const QString ryokin = system == u"J" ? GetJRkTBVersion() : GetHRkTBVersion();
        // The newest record of the system; the letter's case matters.
        q.clearSql();
        q.addSql(QStringLiteral("SELECT REC_NO FROM versioninfo "));
        q.addSql(QStringLiteral("  WHERE CAST(`SYSTEM` AS BINARY) = CAST(:SYSTEM AS BINARY) "));
        q.addSql(QStringLiteral("  ORDER BY REC_NO DESC LIMIT 1 "));
        q.paramByName(QStringLiteral("SYSTEM")).setValue(FVerInfoFilterJH);
        q.open();
        if (q.eof())
            continue; // no start record to complete
        // Fetched before the close, as the same query object is then reused for the update.
        const int recNo = q.fieldByName(QStringLiteral("REC_NO")).asInteger();
        q.close();
        q.clearSql();
        q.addSql(QStringLiteral("UPDATE versioninfo SET V_FAIL = :V_FAIL, V_RYOKIN = :V_RYOKIN "));
        q.addSql(QStringLiteral("  WHERE REC_NO = :REC_NO "));
        q.paramByName(QStringLiteral("V_FAIL")).setValue(QString());
        q.paramByName(QStringLiteral("V_RYOKIN")).setValue(ryokin);
        q.paramByName(QStringLiteral("REC_NO")).setValue(recNo);
        q.execSql();
    }
    FVerInfoFilterJH.clear();
}

// Adds a finished record directly, with no start record before it. Unlike in the start and success
// methods, jhModeStr is stored whole, so pass a single letter: "JH" would become one row of that
// name with the H rate version.
void TVersionCom::AddVerInfoSuccess(const QString& jhModeStr, const QString& versionStr) {
    const QString ryokin = jhModeStr == u"J" ? GetJRkTBVersion() : GetHRkTBVersion();
    TDBQuery q(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    appendVersionRecord(q, jhModeStr, versionStr, platform::currentDateTime(), QString(), ryokin);
}

// The version is the FS_YMD2 date of the row with code "000"; without such a row the result is an
// empty string.
QString TVersionCom::GetJRkTBVersion() {
    TDBQuery q(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    q.setSql(QStringLiteral("SELECT FS_YMD2 FROM ryokin WHERE FS_FSCD = :FS_FSCD LIMIT 1"));
    q.paramByName(QStringLiteral("FS_FSCD")).setValue(QStringLiteral("000"));
    q.open();
    return q.eof() ? QString() : dateText(q.fieldByName(QStringLiteral("FS_YMD2")).value());
}

// No single row holds the version here, so it is the latest date found in the four columns over
// all rows.
QString TVersionCom::GetHRkTBVersion() {
    TDBQuery q(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    q.setSql(QStringLiteral("SELECT FS_YMD1, FS_YMD2, FS_YMD3, FS_YMD4 FROM H_ryokin"));
    q.open();
    // An empty field counts as the zero date, which is also the result for an empty table.
    QDate latest(1899, 12, 30);
    for (q.first(); !q.eof(); q.next())
        for (int i = 0; i < 4; ++i) {
            // With 2020/04/01 and 2022/06/01 in one row and 2021/01/01 in the next, latest ends as
            // 2022/06/01. Values that give no valid date are skipped.
            const QDate date = dateOf(q.fields(i).value());
            if (date.isValid() && date > latest)
                latest = date;
        }
    // An empty table thus yields "1899/12/30", not the empty string that GetJRkTBVersion returns.
    return latest.toString(QStringLiteral("yyyy/MM/dd"));
}
