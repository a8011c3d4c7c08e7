#include "versionup/VersionUpCom.h"

#include "common/CsvReader.h"
#include "common/FuncCommon.h"
#include "common/IniFile.h"
#include "common/KOACommon.h"
#include "common/SmkException.h"
#include "common/UiServices.h"
#include "db/DBCom.h"
#include "db/DBConnect.h"
#include "db/DBFuncCommon.h"
#include "db/DBInstallCommon.h"
#include "db/DBQuery.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/DrivePath.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "platform/TextCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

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
const char JHKSystemMutexName[] = "SoramekJHKMAIN";

namespace {

const char VER_INI_NAME[] = "JHVer.ini";
const char FAILED_MARK[] = "失敗";

QString judoFolder() {
    return QString::fromUtf8(JUDO_SYSTEM_FOLDER);
}
QString acupunctureFolder() {
    return QString::fromUtf8(ACUPUNCTURE_SYSTEM_FOLDER);
}

bool fileExists(const QString& path) {
    return QFileInfo::exists(platform::mapPath(path));
}

// A file beside the running program.
QString besideProgram(const QString& name) {
    return KOAPathJoin(platform::applicationFolder(), name);
}

void errorBox(const QString& text) {
    uiServices().messageBox(UiServices::Box::Error, text);
}

// A fee-table date as text: dates as the Japanese short date, texts as they are.
QString dateText(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    return value.toString();
}

QDate dateOf(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate();
    const QString text = value.toString().trimmed();
    for (const char* format : {"yyyy/MM/dd", "yyyy-MM-dd", "yyyyMMdd", "yyyy/M/d"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return {};
}

// The lines of a delivered text file: the system's code page unless a byte-order mark says
// otherwise. Throws when the file cannot be read.
QStringList readTextLines(const QString& path) {
    QFile file(platform::mapPath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw osError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw osError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QStringList lines = platform::decodeText(bytes).split(QStringLiteral("\n"));
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The fields of one line: split at commas, a field may be quoted with double quotes.
QStringList csvFields(const QString& line) {
    CsvReader csv;
    csv.parse(line);
    return csv.header();
}

// The field at `index` of a delivered line, or the list-index error of a short line.
const QString& fieldAt(const QStringList& fields, int index) {
    if (index >= fields.size())
        throw SmkException(QStringLiteral("EStringListError"),
                           QStringLiteral("List index out of bounds (%1)").arg(index),
                           QStringLiteral("Classes"));
    return fields.at(index);
}

bool isTrue(const QVariant& value) {
    return value.toInt() != 0 || value.toString() == u"1";
}

} // namespace

void TTblFileCopyList::Clear() {
    JDATAList.clear();
    JPLUSList.clear();
    EZRList.clear();
    JHKList.clear();
}

TVersionCom::TVersionCom()
    : HokensyaQ(std::make_unique<TDBQuery>()), ComQry(std::make_unique<TDBQuery>()) {}

TVersionCom::~TVersionCom() = default;

void CreateVersionCom() {
    delete VersionCom;
    VersionCom = new TVersionCom();
}

void FreeVersionCom() {
    delete VersionCom;
    VersionCom = nullptr;
}

// ---- Life cycle and version ini ----

void TVersionCom::InitModuleVerup() {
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
    if (!SetUserData(errMsg, false))
        return false;
    ReadVersionIni(verIniPath);
    return true;
}

void TVersionCom::InitVerupProc() {
    FIsOnceVerup = false;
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
    const QString none = QStringLiteral("-1");
    FVerIni.JVersion = ini.readString(section, QStringLiteral("Jver"), none);
    FVerIni.HVersion = ini.readString(section, QStringLiteral("Hver"), none);
    FVerIni.JplusVersion = ini.readString(section, QStringLiteral("Jplusver"), none);
    FVerIni.EZRVersion = ini.readString(section, QStringLiteral("EZRver"), none);
    FVerIni.JHKVersion = ini.readString(section, QStringLiteral("JHKver"), none);
}

bool TVersionCom::IsVersionIniOK() const {
    for (const QString* v : {&FVerIni.JVersion, &FVerIni.HVersion, &FVerIni.JplusVersion,
                             &FVerIni.EZRVersion, &FVerIni.JHKVersion})
        if (*v == u"-1")
            return false;
    return true;
}

// ---- Guards ----

bool TVersionCom::CheckStartup(bool isBDEPChk) const {
    for (const char* name : PracticeApplicationMutexNames)
        if (platform::namedMutexExists(QString::fromLatin1(name)))
            return true;
    return isBDEPChk && platform::namedMutexExists(QString::fromLatin1(JHKSystemMutexName));
}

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

int TVersionCom::ChkVerupStart(const QString& jhFlg) const {
    if (CheckStartup(true)) {
        errorBox(QStringLiteral("レセコンを起動したままではバージョンアップを行えません。"));
        return 2;
    }
    if (FVerupType != verupCD)
        return 0;
    const bool judo = jhFlg == u"J";
    const QString offered = judo ? FVerIni.JVersion : FVerIni.HVersion;
    const QString program =
        FInstallPath + (judo ? QStringLiteral("\\SJMAIN.exe") : QStringLiteral("\\HRKMAIN.exe"));
    const QString installed = GetFileVersionString(program, veProductVersion);
    // Ordinal on purpose: that is how the delivered media have always been compared.
    if (QString::compare(installed, offered, Qt::CaseSensitive) <= 0)
        return 0;
    const int answer = uiServices().messageBox(
        UiServices::Box::Confirmation,
        QStringLiteral(
            "現在のバージョンよりも古いバージョンアップCDです。\r\n中止する場合は「はい」を、"
            "バージョンアップを行う場合は「いいえ」を選択してください。"));
    return answer == UiServices::No ? 0 : 2;
}

// ---- Version-up records ----

namespace {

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

void TVersionCom::writeVerInfoStart(const QString& jhModeStr, const QString& versionStr,
                                    const QString& heiyoHversion) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString system = jhModeStr.left(1);
    const QString fail = QString::fromUtf8(FAILED_MARK);
    const QString ryokin = system == u"J" ? GetJRkTBVersion() : GetHRkTBVersion();
    TDBQuery q(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    appendVersionRecord(q, system, versionStr, now, fail, ryokin);
    if (jhModeStr == u"JH")
        appendVersionRecord(q, QStringLiteral("H"), heiyoHversion, now, fail, GetHRkTBVersion());
}

void TVersionCom::writeVerInfoSuccess(const QString& jhModeStr, const QString&, const QString&) {
    QStringList systems{jhModeStr.left(1)};
    if (jhModeStr == u"JH")
        systems << QStringLiteral("H");
    TDBQuery q(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    for (const QString& system : systems) {
        FVerInfoFilterJH = system;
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

void TVersionCom::AddVerInfoSuccess(const QString& jhModeStr, const QString& versionStr) {
    const QString ryokin = jhModeStr == u"J" ? GetJRkTBVersion() : GetHRkTBVersion();
    TDBQuery q(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    appendVersionRecord(q, jhModeStr, versionStr, QDateTime::currentDateTime(), QString(), ryokin);
}

QString TVersionCom::GetJRkTBVersion() {
    TDBQuery q(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    q.setSql(QStringLiteral("SELECT FS_YMD2 FROM ryokin WHERE FS_FSCD = :FS_FSCD LIMIT 1"));
    q.paramByName(QStringLiteral("FS_FSCD")).setValue(QStringLiteral("000"));
    q.open();
    return q.eof() ? QString() : dateText(q.fieldByName(QStringLiteral("FS_YMD2")).value());
}

QString TVersionCom::GetHRkTBVersion() {
    TDBQuery q(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    q.setSql(QStringLiteral("SELECT FS_YMD1, FS_YMD2, FS_YMD3, FS_YMD4 FROM H_ryokin"));
    q.open();
    // An empty field counts as the zero date, which is also the result for an empty table.
    QDate latest(1899, 12, 30);
    for (q.first(); !q.eof(); q.next())
        for (int i = 0; i < 4; ++i) {
            const QDate date = dateOf(q.fields(i).value());
            if (date.isValid() && date > latest)
                latest = date;
        }
    return latest.toString(QStringLiteral("yyyy/MM/dd"));
}

// ---- Practitioners and environment ----

bool TVersionCom::SetUserData(QString& errMsg, bool IgnoreJhk) {
    errMsg.clear();
    FisJHKSystem = IgnoreJhk ? false : IsJHKConnectIni();
    if (!GetAllUserList(*FAllUserList)) {
        errMsg = QStringLiteral("全施術者情報の取得に失敗");
        return false;
    }
    const TVerupUser main = GetUserData(QStringLiteral("01"));
    if (main.bde_no.isEmpty()) {
        errMsg = QStringLiteral("メイン施術者なし");
        return false;
    }
    FInstallPath = main.jdata_path;
    FJHMode = FInstallPath.compare(judoFolder(), Qt::CaseInsensitive) == 0 ? QStringLiteral("J")
                                                                           : QStringLiteral("H");
    for (const TVerupUser& user : std::as_const(*FAllUserList)) {
        if (user.isJUse)
            FisJuserExists = true;
        if (user.isHUse)
            FisHuserExists = true;
    }
    return true;
}

bool TVersionCom::GetAllUserList(QList<TVerupUser>& getList) {
    getList.clear();
    if (!FisJHKSystem) {
        TVerupUser user;
        user.bde_no = QStringLiteral("01");
        user.jdata_path = GetRevezorInstallPath();
        if (!GetRevezorJHInstall(user.bde_no, user.jdata_path, user.isJUse, user.isHUse,
                                 user.JuserTblData, user.HUserTblData))
            return false;
        getList << user;
        return true;
    }
    if (!FTDBConnect->ConnectJHK()) {
        errorBox(QStringLiteral("DB接続に失敗しました。(GetAllUserList)"));
        return false;
    }
    const auto disconnect = qScopeGuard([] { FTDBConnect->DisConnectJHK(); });
    TDBQuery table(&FTDBConnect->FJHKCon);
    CloseOnExit closeTable{table};
    try {
        table.setSql(QStringLiteral("SELECT * FROM BDE_CONT ORDER BY BDE_NO, BDE_REC_NO"));
        table.open();
        for (table.first(); !table.eof(); table.next()) {
            TVerupUser user;
            user.bde_no = table.fieldByName(QStringLiteral("BDE_NO")).asString();
            user.user_name = table.fieldByName(QStringLiteral("BDE_NAME")).asString();
            user.jdata_path =
                WithoutTrailingDelimiter(table.fieldByName(QStringLiteral("BDE_DIR")).asString());
            user.bdeLabel = table.fieldByName(QStringLiteral("BDE_LABEL")).asString();
            if (!GetRevezorJHInstall(user.bde_no, user.jdata_path, user.isJUse, user.isHUse,
                                     user.JuserTblData, user.HUserTblData))
                return false;
            getList << user;
        }
        return true;
    } catch (const std::exception& e) {
        getList.clear();
        errorBox(QStringLiteral("システムエラー発生(GetAllUserList)\r\n\r\n") +
                 exceptionTypeName(e) + QStringLiteral("\r\n") + exceptionMessage(e));
        return false;
    }
}

TVerupUser TVersionCom::GetUserData(const QString& bdeNo) const {
    if (FAllUserList)
        for (const TVerupUser& user : std::as_const(*FAllUserList))
            if (user.bde_no == bdeNo)
                return user;
    return {};
}

bool TVersionCom::GetRevezorJHInstall(const QString& bdeNo, const QString& revezorUserPath,
                                      bool& getIsJ, bool& getIsH, TUserTblData& getJUserTblData,
                                      TUserTblData& getHUserTblData) {
    getIsJ = false;
    getIsH = false;
    getJUserTblData = TUserTblData();
    getHUserTblData = TUserTblData();
    const QString path = WithoutTrailingDelimiter(revezorUserPath);
    if (bdeNo != u"01" || (FVerupType == verupSMKMain && FisJHKSystem))
        return GetJhkJHSet(bdeNo, getIsJ, getIsH, getJUserTblData, getHUserTblData);

    if (!FTDBConnect->ConnectGeneral(GetBdeDatabaseName(bdeNo), QString::fromLatin1(DB_USER_NAME),
                                     DBPassword())) {
        errorBox(QStringLiteral("DB接続に失敗しました。(GetRevezorJHInstall)"));
        return false;
    }
    const auto disconnect = qScopeGuard([] { FTDBConnect->DisConnectGeneral(); });
    TDBConnection& con = FTDBConnect->FGeneralCon;
    const bool sjMain = fileExists(path + QStringLiteral("\\SJMAIN.exe"));
    const bool hrkMain = fileExists(path + QStringLiteral("\\HRKMAIN.exe"));
    if (path.compare(judoFolder(), Qt::CaseInsensitive) == 0) {
        if (sjMain && FTDBCom->isExistsTable(con, QStringLiteral("user1"))) {
            getIsJ = true;
            if (hrkMain && FTDBCom->isExistsTable(con, QStringLiteral("h_user")))
                getIsH = true;
        }
    } else if (path.compare(acupunctureFolder(), Qt::CaseInsensitive) == 0) {
        if (hrkMain && FTDBCom->isExistsTable(con, QStringLiteral("h_user")))
            getIsH = true;
    }
    if (FVerupType == verupSMKMain) {
        if (getIsJ)
            GetDBUserTblData(con, bdeNo, QStringLiteral("J"), getJUserTblData);
        if (getIsH)
            GetDBUserTblData(con, bdeNo, QStringLiteral("H"), getHUserTblData);
    }
    return true;
}

bool TVersionCom::GetJhkJHSet(const QString& bdeNo, bool& getIsJ, bool& getIsH,
                              TUserTblData& getJUserTblData, TUserTblData& getHUserTblData) {
    getIsJ = false;
    getIsH = false;
    getJUserTblData = TUserTblData();
    getHUserTblData = TUserTblData();
    TDBConnection& con = FTDBConnect->FJHKCon;
    const bool wasConnected = con.connected();
    if (!wasConnected && !FTDBConnect->ConnectJHK()) {
        errorBox(QStringLiteral("DB接続に失敗しました。(GetJhkJHSet)"));
        return false;
    }
    const auto restore = qScopeGuard([wasConnected] {
        if (!wasConnected)
            FTDBConnect->DisConnectJHK();
    });
    TDBQuery q(&con);
    CloseOnExit closer{q};
    q.setSql(QStringLiteral("SELECT BDE_JU_SIN FROM BDE_CONT WHERE BDE_NO = :BDE_NO "
                            "ORDER BY BDE_REC_NO LIMIT 1"));
    q.paramByName(QStringLiteral("BDE_NO")).setValue(bdeNo);
    q.open();
    if (q.eof())
        return true;
    const bool judo = isTrue(q.fieldByName(QStringLiteral("BDE_JU_SIN")).value());
    q.close();
    (judo ? getIsJ : getIsH) = true;
    if (FVerupType == verupSMKMain)
        GetDBUserTblData(con, bdeNo, judo ? QStringLiteral("J") : QStringLiteral("H"),
                         judo ? getJUserTblData : getHUserTblData);
    return true;
}

void TVersionCom::GetDBUserTblData(TDBConnection& arg_con, const QString& bdeNo,
                                   const QString& jhKbn, TUserTblData& getUserTblData) {
    getUserTblData = TUserTblData();
    const bool judo = jhKbn == u"J";
    ComQry->setConnection(&arg_con);
    CloseOnExit detach{*ComQry, true};
    FTDBCom->SelAnyTableData(*ComQry, GetBdeDatabaseName(bdeNo),
                             judo ? QStringLiteral("user1") : QStringLiteral("h_user"),
                             QStringLiteral("US_REC_NO"));
    ComQry->open();
    if (ComQry->eof())
        return;
    TUserTblData& d = getUserTblData;
    d.kaiinName = ComQry->fieldByName(QStringLiteral("US_NAME")).asString();
    d.kacd = ComQry->fieldByName(QStringLiteral("US_KACD")).asString();
    d.sjcd = ComQry->fieldByName(QStringLiteral("US_SJCODE")).asString();
    if (judo) {
        // 279999 is the code of a practitioner outside the association.
        if (d.kacd == u"279999")
            return;
        d.organization = orzKoamura;
        d.kenNo = d.kacd.left(2);
        d.practitioner = d.kacd.mid(2).rightJustified(5, u'0');
        const QString newCode = ComQry->fieldByName(QStringLiteral("US_KACD_N")).asString();
        if (!newCode.isEmpty()) {
            d.kacd = newCode;
            d.kenNo = newCode.left(2);
            d.practitioner = newCode.mid(2, 5);
        }
    } else {
        if (d.kacd == u"2709999")
            return;
        const QChar third = d.kacd.size() > 2 ? d.kacd.at(2) : QChar();
        d.organization = third == u'0' || third == u'1' ? orzKoamura
                         : third == u'2'                ? orzMizunara
                                                        : orzNone;
        d.kenNo = d.kacd.left(2);
        d.practitioner = d.kacd.mid(3).rightJustified(5, u'0');
    }
}

bool TVersionCom::SetSmkmainEnv(const QString& dataPath, QString& errMsg) {
    errMsg.clear();
    const TVerupUser main = GetUserData(QStringLiteral("01"));
    if (main.isJUse && main.JuserTblData.organization == orzKoamura)
        FOrganization = orzKoamura;
    if (main.isHUse && FOrganization != orzKoamura && main.HUserTblData.organization != orzNone)
        FOrganization = main.HUserTblData.organization;

    auto addKen = [this](bool uses, const TUserTblData& data) {
        if (uses && data.organization != orzNone && !FKacdKenList->contains(data.kenNo))
            FKacdKenList->append(data.kenNo);
    };
    for (const TVerupUser& user : std::as_const(*FAllUserList)) {
        addKen(user.isJUse, user.JuserTblData);
        addKen(user.isHUse, user.HUserTblData);
    }

    for (const auto& [name, list] : {std::pair{"listKoa.csv", FKoaKaiinList.get()},
                                     std::pair{"listMiz.csv", FMizKaiinList.get()}}) {
        const QString path = KOAPathJoin(dataPath, QString::fromLatin1(name));
        if (!fileExists(path)) {
            errMsg = QStringLiteral("ファイルが存在しません(%1)").arg(path);
            return false;
        }
        CreateKaiinList(path, *list);
    }

    bool found = false;
    for (const TVerupUser& user : std::as_const(*FAllUserList)) {
        const TUserTblData& j = user.JuserTblData;
        const TUserTblData& h = user.HUserTblData;
        if ((j.organization == orzKoamura && CheckKaiinList(j, *FKoaKaiinList)) ||
            (h.organization == orzKoamura && CheckKaiinList(h, *FKoaKaiinList)) ||
            (h.organization == orzMizunara && CheckKaiinList(h, *FMizKaiinList))) {
            found = true;
            break;
        }
    }
    if (FOrganization != orzNone && found)
        FValidExec = true;
    ReadSmkIniKaiinTemp();
    ReadSmkIniInCompany();
    return true;
}

void TVersionCom::CreateKaiinList(const QString& filePath, QList<TKaiinListData>& createList) {
    createList.clear();
    for (const QString& line : readTextLines(filePath)) {
        const QStringList fields = csvFields(line);
        if (fields.size() != 3 || fields.at(0).startsWith(u'#'))
            continue;
        createList << TKaiinListData{fields.at(0), fields.at(2), fields.at(1)};
    }
}

bool TVersionCom::CheckKaiinList(const TUserTblData& userData,
                                 const QList<TKaiinListData>& kaiinList) const {
    if (userData.organization == orzNone)
        return false;
    for (const TKaiinListData& entry : kaiinList)
        if (entry.kenNo == userData.kenNo && entry.practitioner == userData.practitioner &&
            entry.sjNo == userData.sjcd)
            return true;
    return false;
}

void TVersionCom::ReadSmkIniKaiinTemp() {
    const QString path = besideProgram(QStringLiteral("kaiinTemp.ini"));
    if (!QFileInfo::exists(path))
        return;
    if (FValidExec) {
        ExecuteDeleteFile(path);
        return;
    }
    // Three months of 30.4375 days; a creation time that cannot be read counts as very old.
    const QDateTime created = GetFileCreateDate(path);
    const double days = created.isValid()
                            ? std::abs(created.msecsTo(platform::currentDateTime())) / 86400000.0
                            : 1e9;
    if (days >= 3 * 30.4375) {
        ExecuteDeleteFile(path);
        return;
    }
    applyOverrides(path, false);
}

void TVersionCom::ReadSmkIniInCompany() {
    const QString path = besideProgram(QStringLiteral("TestInCompany.ini"));
    if (QFileInfo::exists(path))
        applyOverrides(path, true);
}

void TVersionCom::applyOverrides(const QString& path, bool inCompany) {
    try {
        const IniFile ini(path);
        const QString section = QStringLiteral("setting");
        const QString organization =
            ini.readString(section, QStringLiteral("Organization"), QStringLiteral("0"));
        if (organization == u"0")
            FOrganization = orzNone;
        else if (organization == u"1")
            FOrganization = orzKoamura;
        else if (organization == u"2")
            FOrganization = orzMizunara;
        FValidExec =
            FOrganization != orzNone &&
            ini.readString(section, QStringLiteral("ValidUser"), QStringLiteral("0")) == u"1";
        const QStringList kenList =
            KOASplitCommaText(ini.readString(section, QStringLiteral("KenList")));
        if (!kenList.isEmpty())
            *FKacdKenList = kenList;
        if (inCompany && ini.readString(section, QStringLiteral("ForceKaiinUpload")) == u"1")
            FForceKaiinUpload = true;
    } catch (const std::exception& e) {
        errorBox(systemErrorText(e));
    }
}

bool TVersionCom::chkVerupEveryUser(const TVerupUser& userData) const {
    QString message;
    if (!userData.isJUse && !userData.isHUse)
        message = QStringLiteral(
            "レセコンがインストールされていないため、バージョンアップが行えません。");
    else if (!IsDBConverted(GetBdeDatabaseName(userData.bde_no)))
        message = QStringLiteral("新DBに移行されていないため、バージョンアップを行えません。");
    else
        return true;
    if (FisJHKSystem)
        message = QStringLiteral("(%1 %2)").arg(userData.bde_no, userData.user_name) +
                  QStringLiteral("\r\n") + message;
    errorBox(message);
    return false;
}

bool TVersionCom::IsExtend_BDE_NOT_CHK_VERUP(TDBConnection& arg_con) {
    return FTDBCom->IsExistsTableColumn(arg_con, QStringLiteral("jdatajhk"),
                                        QStringLiteral("BDE_CONT"),
                                        QStringLiteral("BDE_NOT_CHK_VERUP"));
}

// ---- Insurer master ----

bool TVersionCom::UpdateHokensya(QString& errMsg) {
    errMsg.clear();
    int serial = FTDBCom->GetLastHokenSirial();
    static const char* const textColumns[] = {"HO_SYUB",  "HO_HOCD",  "HO_HKCD",  "HO_EDA",
                                              "HO_KANA",  "HO_NAME1", "HO_NAME2", "HO_ZIP",
                                              "HO_ADDR1", "HO_ADDR2"};
    static const char* const integerColumns[] = {"HO_HFUTAN1", "HO_HFUTAN2", "HO_HFUTAN3",
                                                 "HO_KFUTAN1", "HO_KFUTAN2", "HO_KFUTAN3"};
    // Fields 1 to 17 in their columns' order.
    auto columnOf = [](int field) -> QString {
        if (field <= 10)
            return QString::fromLatin1(textColumns[field - 1]);
        if (field <= 16)
            return QString::fromLatin1(integerColumns[field - 11]);
        return QStringLiteral("HO_FUKEN");
    };
    auto isInteger = [](int field) { return field >= 11 && field <= 16; };

    TDBQuery& q = *HokensyaQ;
    q.setConnection(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    for (const QString& line : readTextLines(besideProgram(QStringLiteral("HokensyaUpdate.csv")))) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = csvFields(line);
        const QString& code = fieldAt(fields, 18);
        FTDBCom->SelHokenCODE(q, code);
        q.open();
        q.first();
        const bool found = !q.eof();
        const QString operation = fields.at(0);
        if (operation == u"1" && !found) {
            FTDBCom->PrepareAppend(q, QStringLiteral("HOKENSYA"));
            q.open();
            q.append();
            q.fieldByName(QStringLiteral("HO_SIRIAL")).setAsInteger(++serial);
            for (int field = 1; field <= 17; ++field) {
                TDBField column = q.fieldByName(columnOf(field));
                if (isInteger(field))
                    SetFieldIntOrNull(column, fields.at(field));
                else
                    SetFieldStrOrNull(column, fields.at(field));
            }
            q.fieldByName(QStringLiteral("HO_CODE")).setAsString(code);
            q.post();
        } else if (operation == u"2" && found) {
            const int recNo = q.fieldByName(QStringLiteral("HO_REC_NO")).asInteger();
            q.close();
            q.clearSql();
            QStringList assignments;
            for (int field = 1; field <= 17; ++field)
                assignments << QStringLiteral("%1 = :%1").arg(columnOf(field));
            q.addSql(QStringLiteral("UPDATE HOKENSYA SET ") +
                     assignments.join(QStringLiteral(", ")));
            q.addSql(QStringLiteral("  WHERE HO_REC_NO = :HO_REC_NO "));
            for (int field = 1; field <= 17; ++field) {
                TDBParam& param = q.paramByName(columnOf(field));
                bool ok = false;
                const int number = fields.at(field).toInt(&ok);
                if (!isInteger(field))
                    SetParamStrOrNull(param, fields.at(field));
                else if (ok)
                    param.setValue(number);
                else
                    param.setNull(QMetaType::Int);
            }
            q.paramByName(QStringLiteral("HO_REC_NO")).setValue(recNo);
            q.execSql();
        } else if (operation == u"3" && found) {
            const int recNo = q.fieldByName(QStringLiteral("HO_REC_NO")).asInteger();
            q.close();
            q.setSql(QStringLiteral("DELETE FROM HOKENSYA WHERE HO_REC_NO = :HO_REC_NO"));
            q.paramByName(QStringLiteral("HO_REC_NO")).setValue(recNo);
            q.execSql();
        }
        q.close();
    }
    return true;
}

// ---- Copy definitions ----

namespace {

// The file name without folder and extension.
QString baseNameOf(const QString& path) {
    QString name = path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace

bool TVersionCom::CreateTblFileCopyList(const QString& copyDefFilePath) {
    FTblFileCopyList->Clear();
    if (!fileExists(copyDefFilePath))
        return false;
    const struct {
        const char* header;
        QList<TTblFileCopyDef>* list;
    } sections[] = {{"[JDATA]", &FTblFileCopyList->JDATAList},
                    {"[JPLUS]", &FTblFileCopyList->JPLUSList},
                    {"[EZR]", &FTblFileCopyList->EZRList},
                    {"[JHK]", &FTblFileCopyList->JHKList}};
    bool inSection = false;
    QList<TTblFileCopyDef>* list = nullptr;
    for (const QString& line : readTextLines(copyDefFilePath)) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection = true;
            list = nullptr;
            for (const auto& s : sections)
                if (line.compare(QString::fromLatin1(s.header), Qt::CaseInsensitive) == 0)
                    list = s.list;
            continue;
        }
        if (!inSection)
            continue;
        const QStringList fields = csvFields(line);
        TTblFileCopyDef def{fieldAt(fields, 0), fieldAt(fields, 1), fieldAt(fields, 2),
                            fieldAt(fields, 3)};
        if (list)
            list->append(def);
    }
    return true;
}

bool TVersionCom::SearchTblFileCopyData(const QList<TTblFileCopyDef>& arg_list,
                                        const QString& arg_name, int& getIdx) const {
    getIdx = -1;
    for (qsizetype i = 0; i < arg_list.size(); ++i)
        if (baseNameOf(arg_list.at(i).fileNamePath).compare(arg_name, Qt::CaseInsensitive) == 0) {
            getIdx = static_cast<int>(i);
            return true;
        }
    return false;
}

bool TVersionCom::verComTranTblFileCopy(const QString& arg_section, const QString& databaseName,
                                        const TVerupUser& userData, QString& errMsg) {
    errMsg.clear();
    const QList<TTblFileCopyDef>* list = nullptr;
    QString folder;
    TDBConnection* con = &FTDBConnect->FMainCon;
    if (arg_section == u"[JDATA]") {
        list = &FTblFileCopyList->JDATAList;
        folder = userData.jdata_path;
    } else if (arg_section == u"[JPLUS]") {
        list = &FTblFileCopyList->JPLUSList;
        folder = QStringLiteral("C:\\アサギシステムプラス");
    } else if (arg_section == u"[EZR]") {
        list = &FTblFileCopyList->EZRList;
        folder = QStringLiteral("C:\\Koamuru_system\\EZR");
        con = &FTDBConnect->FEZRCon;
    } else if (arg_section == u"[JHK]") {
        list = &FTblFileCopyList->JHKList;
        folder = QStringLiteral("C:\\sejutsusya");
        con = &FTDBConnect->FJHKCon;
    } else {
        errMsg = QStringLiteral("コピー定義の区分が正しくありません。(%1)").arg(arg_section);
        return false;
    }
    for (const TTblFileCopyDef& def : *list) {
        if (list == &FTblFileCopyList->JDATAList) {
            if (def.jhKbn.compare(QStringLiteral("J"), Qt::CaseInsensitive) == 0 &&
                !userData.isJUse)
                continue;
            if (def.jhKbn.compare(QStringLiteral("H"), Qt::CaseInsensitive) == 0 &&
                !userData.isHUse)
                continue;
        }
        bool ok = true;
        if (def.fileType == u"0")
            ok = verComTableCopy(arg_section, *con, def, databaseName, errMsg);
        else if (def.fileType == u"1")
            ok = verComFileCopy(arg_section, def, folder, errMsg);
        if (!ok)
            return false;
        uiServices().processEvents();
    }
    return true;
}

bool TVersionCom::verComTableCopy(const QString&, TDBConnection& arg_con,
                                  const TTblFileCopyDef& copyData, const QString& databaseName,
                                  QString& errMsg) {
    errMsg.clear();
    const QString folder = FInstallPath + QStringLiteral("\\DBJob\\temporary\\TableSQL");
    const QString path = folder + u'\\' + copyData.fileNamePath;
    QString table = baseNameOf(copyData.fileNamePath);
    TCreateSetSqlData item;
    QString failure;
    if (table.endsWith(QStringLiteral("_SET"), Qt::CaseInsensitive)) {
        table.chop(4);
        item.setSqlPath = path;
        failure = QStringLiteral("テーブル作成・データ登録に失敗しました。(%1)");
    } else if (table.endsWith(QStringLiteral("_ALT"), Qt::CaseInsensitive)) {
        table.chop(4);
        item.altSqlPath = path;
        failure = QStringLiteral("テーブル更新に失敗しました。(%1)");
    } else {
        item.createSqlPath = path;
        failure = QStringLiteral("テーブル作成に失敗しました。(%1)");
    }
    item.TblName = table;
    // A delivered name never reaches outside the folder of the SQL files.
    if (!platform::staysInside(folder, copyData.fileNamePath)) {
        errMsg = failure.arg(table);
        comWriteLog(clError, {QStringLiteral("＜TVersionCom.verComTableCopy＞") + errMsg,
                              copyData.fileNamePath});
        return false;
    }
    return CreateSetData(arg_con, {item}, databaseName, {}, copyData.overwrite != u"1", errMsg);
}

bool TVersionCom::verComFileCopy(const QString&, const TTblFileCopyDef& copyData,
                                 const QString& dstDirPath, QString& errMsg) {
    const QString source = platform::applicationFolder() + u'/' + copyData.fileNamePath;
    const QString target = dstDirPath + u'\\' + copyData.fileNamePath;
    const QString failure =
        QStringLiteral("ファイルコピーに失敗しました。(%1)").arg(copyData.fileNamePath);
    // A delivered name never reads or writes outside the program and target folders.
    if (!platform::staysInside(platform::applicationFolder(), copyData.fileNamePath) ||
        !platform::staysInside(dstDirPath, copyData.fileNamePath)) {
        errMsg = failure;
        comWriteLog(clError, {QStringLiteral("＜TVersionCom.verComFileCopy＞") + errMsg});
        return false;
    }
    if (copyData.overwrite == u"0" && fileExists(target))
        return true;
    QDir().mkpath(QFileInfo(platform::mapPath(target)).path());
    if (!ExecCopyFile(source, target)) {
        errMsg = failure;
        return false;
    }
    platform::setArchiveOnly(target);
    return true;
}

// ---- Installation extras ----

bool TVersionCom::CopyKoaEndConv(const QString& revezorPath, const QString& databaseName) {
    const QString tag = QStringLiteral("＜TVersionCom.CopyKoaEndConv＞");
    const QString source = platform::applicationFolder() + QStringLiteral("/KoaEndConv");
    const QString target = revezorPath + QStringLiteral("\\DBJob\\Keep") +
                           QStringLiteral("\\KoaEndConv") + databaseName;
    comWriteLog(
        clDetail,
        {tag +
         QStringLiteral("データ移行完了ファイルをコピーします：(%1)→(%2)").arg(source, target)});
    if (!ExecCopyFile(source, target)) {
        comWriteLog(clError,
                    {tag + QStringLiteral("データ移行完了ファイルコピーに失敗しました。")});
        return false;
    }
    platform::setArchiveOnly(target);
    return true;
}

bool TVersionCom::CreateTable(TDBConnection& arg_con, const QString& sqlFilePath) {
    return CreateTableFromFile(arg_con, sqlFilePath);
}

bool TVersionCom::InstallAdobeReader() {
    if (!IsWindows7OrLater()) {
        errorBox(QStringLiteral("OSはWindows7以降が対象です。このPCでは実行できません。"));
        return false;
    }
    const platform::OsVersionInfo os = GetOSVersionInfo();
    const bool windows7 = os.majorVersion == 6 && os.minorVersion < 2;
    const QString installer = windows7 ? QStringLiteral("AdbeRdr920_ja_JP.exe")
                                       : QStringLiteral("AdbeRdr11001_ja_JP.exe");
    const QString question =
        windows7
            ? QStringLiteral("「Adobe Reader 9.2」のセットアップを開始します。よろしいですか？")
            : QStringLiteral(
                  "「Adobe Reader 11.0.0.1」のセットアップを開始します。よろしいですか？");
    if (uiServices().messageBox(UiServices::Box::Confirmation, question) != UiServices::Yes)
        return false;
    const int showNormal = 1;
    if (comCreateProcess(installer, showNormal, QString(), false) == -1) {
        errorBox(QStringLiteral("Adobe Readerインストーラーの起動に失敗しました。"));
        return false;
    }
    return true;
}

bool TVersionCom::CopyRegOCRBFont(const QString& revezorPath) {
    const int fontsFolder = 0x0014;
    const QString source = platform::applicationFolder() + QStringLiteral("/OCRB.TTF");
    const QString fonts = GetSpecialFolderPath(fontsFolder);
    const QString target = fonts + QStringLiteral("\\OCRB.TTF");
    if (fileExists(target))
        return true;
    if (!ExecCopyFile(source, target))
        return false;
    platform::setArchiveOnly(target);
    const QString key = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
    if (platform::registryKeyExists(platform::RegistryView::Bits32, key))
        platform::registryWriteString(platform::RegistryView::Bits32, key,
                                      QStringLiteral("OCRB (TrueType)"),
                                      QStringLiteral("OCRB.ttf"));
    const QString fot = revezorPath + QStringLiteral("\\OCRB.FOT");
    if (platform::createScalableFontResource(fot, target))
        platform::addFontResource(fot);
    return true;
}

void TVersionCom::GetUninstallRegData(const QString& jhMode, TUninstallReg& getData) const {
    const QString uninstall =
        QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
    if (jhMode == u"J") {
        getData.openKey = uninstall + QStringLiteral("カナリエ会員総合システム");
        getData.displayName = QStringLiteral("カナリエ会員総合システム");
        getData.displayIcon = QStringLiteral("C:\\カナリエ\\カナリエ会員総合システム\\SJMAIN.exe");
        getData.uninstallString =
            QStringLiteral("C:\\カナリエ\\カナリエ会員総合システム\\RCUNINST.exe J");
    } else {
        getData.openKey = uninstall + QStringLiteral("zovorarazud");
        getData.displayName = QStringLiteral("zovorarazud");
        getData.displayIcon = QStringLiteral("C:\\鍼マッサージ\\鍼マッサージ\\HRKMAIN.exe");
        getData.uninstallString = QStringLiteral("C:\\鍼マッサージ\\鍼マッサージ\\RCUNINST.exe H");
    }
}

namespace {

// Runs one registry operation; an exception becomes `errMsg`: `what` and the system-error details.
template <typename Step> bool registryStep(const QString& what, QString& errMsg, Step step) {
    try {
        return step();
    } catch (const std::exception& e) {
        errMsg = what + QStringLiteral("\r\n\r\n詳細：システムエラー発生\r\n") +
                 exceptionTypeName(e) + QStringLiteral("\r\n") + exceptionMessage(e);
        return false;
    }
}

const char* const uninstallValues[] = {"DisplayName", "DisplayIcon", "UninstallString"};

QStringList entryValues(const TUninstallReg& entry) {
    return {entry.displayName, entry.displayIcon, entry.uninstallString};
}

} // namespace

bool TVersionCom::isExists64bitUninstall(const QString& jhMode, bool& getExists, QString& errMsg) {
    errMsg.clear();
    getExists = false;
    return registryStep(
        QStringLiteral("64bitアンインストーラーレジストリチェック失敗"), errMsg, [&] {
            if (IsProgramFilesX86()) {
                TUninstallReg entry;
                GetUninstallRegData(jhMode, entry);
                getExists =
                    platform::registryKeyExists(platform::RegistryView::Bits64, entry.openKey);
            }
            return true;
        });
}

bool TVersionCom::del64bitUninstall(const QString& jhMode, QString& errMsg) {
    errMsg.clear();
    return registryStep(QStringLiteral("64bitアンインストーラーレジストリ削除失敗"), errMsg, [&] {
        if (!IsProgramFilesX86())
            return true;
        TUninstallReg entry;
        GetUninstallRegData(jhMode, entry);
        if (platform::registryKeyExists(platform::RegistryView::Bits64, entry.openKey) &&
            !platform::registryDeleteKey(platform::RegistryView::Bits64, entry.openKey)) {
            errMsg = QStringLiteral("64bitアンインストールレジストリ削除失敗");
            return false;
        }
        return true;
    });
}

bool TVersionCom::Check32bitUninstallNg(const QString& jhMode, bool& getNg, QString& errMsg) {
    errMsg.clear();
    getNg = false;
    return registryStep(
        QStringLiteral("32bitアンインストーラーレジストリチェック失敗"), errMsg, [&] {
            TUninstallReg entry;
            GetUninstallRegData(jhMode, entry);
            if (!platform::registryCreateKey(platform::RegistryView::Bits32, entry.openKey)) {
                errMsg = QStringLiteral("32bitアンインストーラーレジストリオープン失敗(チェック)");
                return false;
            }
            const QStringList wanted = entryValues(entry);
            for (int i = 0; i < 3; ++i)
                if (platform::registryReadString(platform::RegistryView::Bits32, entry.openKey,
                                                 QString::fromLatin1(uninstallValues[i]))
                        .value_or(QString()) != wanted.at(i))
                    getNg = true;
            return true;
        });
}

bool TVersionCom::Regist32bitUninstallReg(const QString& jhMode, QString& errMsg) {
    errMsg.clear();
    return registryStep(
        QStringLiteral("アンインストーラーの登録が不完全に終了しました。"), errMsg, [&] {
            TUninstallReg entry;
            GetUninstallRegData(jhMode, entry);
            if (!platform::registryCreateKey(platform::RegistryView::Bits32, entry.openKey)) {
                errMsg = QStringLiteral("32bitアンインストーラーレジストリオープン失敗(登録)");
                return false;
            }
            const QStringList values = entryValues(entry);
            for (int i = 0; i < 3; ++i)
                if (!platform::registryWriteString(platform::RegistryView::Bits32, entry.openKey,
                                                   QString::fromLatin1(uninstallValues[i]),
                                                   values.at(i)))
                    throw osError(QStringLiteral("レジストリに書き込めません。(%1)")
                                      .arg(QString::fromLatin1(uninstallValues[i])));
            return true;
        });
}

bool TVersionCom::CheckSetUninstallReg(const QString& jhMode, QString& errMsg) {
    bool exists64 = false;
    if (!isExists64bitUninstall(jhMode, exists64, errMsg))
        return false;
    bool ng = false;
    if (!Check32bitUninstallNg(jhMode, ng, errMsg))
        return false;
    if (ng && !Regist32bitUninstallReg(jhMode, errMsg))
        return false;
    if (exists64)
        return del64bitUninstall(jhMode, errMsg);
    return true;
}
