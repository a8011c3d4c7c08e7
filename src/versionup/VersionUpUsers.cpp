// The version-up engine: practitioners, their membership and the environment.
#include "common/FuncCommon.h"
#include "common/IniFile.h"
#include "common/KOACommon.h"
#include "common/SmkException.h"
#include "db/DBComBase.h"
#include "db/DBConnect.h"
#include "db/DBFuncCommon.h"
#include "platform/Clock.h"
#include "versionup/VersionUpCom.h"
#include "versionup/VersionUpSupport.h"

#include <QFileInfo>

using namespace verup;

// ---- Practitioners and environment ----

bool TVersionCom::SetUserData(QString& errMsg, bool IgnoreJhk) {
    // Loads the practitioners and derives the install path and the mode from number 01.
    // SetSmkmainEnv works on the list filled here, so this has to run first.
    errMsg.clear();
    // Must be settled before GetAllUserList, which chooses its source by this flag. IgnoreJhk
    // forces the single-practitioner way even where the connection file exists.
    FisJHKSystem = IgnoreJhk ? false : IsJHKConnectIni();
    if (!GetAllUserList(*FAllUserList)) {
        errMsg = QStringLiteral("全施術者情報の取得に失敗");
        return false;
    }
    // GetUserData hands back a blank record when nothing matches, so an empty bde_no means that
    // number 01 is missing.
    const TVerupUser main = GetUserData(QStringLiteral("01"));
    if (main.bde_no.isEmpty()) {
        errMsg = QStringLiteral("メイン施術者なし");
        return false;
    }
    FInstallPath = main.jdata_path;
    // The mode follows from the folder alone, compared without regard to case, and not from isJUse
    // or isHUse. A path other than the judo folder gives H.
    FJHMode = FInstallPath.compare(judoFolder(), Qt::CaseInsensitive) == 0 ? QStringLiteral("J")
                                                                           : QStringLiteral("H");
    // This loop raises the two flags but does not lower them, so a value left by an earlier call
    // would remain.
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
    // Without the switching system there is one practitioner, number 01, at the place where the
    // program is installed; user_name and bdeLabel stay blank.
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
    // Declared before the query, so it is destroyed after it: the table closes first and the
    // connection drops last. The connection stays open through the loop, and GetJhkJHSet, called
    // for the rows, finds it open and leaves it so.
    const auto disconnect = qScopeGuard([] { FTDBConnect->DisConnectJHK(); });
    TDBQuery table(&FTDBConnect->FJHKCon);
    CloseOnExit closeTable{table};
    try {
        // Each row becomes an entry. If a number occurs twice, GetUserData returns the row with
        // the lower BDE_REC_NO, the same one that GetJhkJHSet picks with its LIMIT 1.
        table.setSql(QStringLiteral("SELECT * FROM BDE_CONT ORDER BY BDE_NO, BDE_REC_NO"));
        table.open();
        for (table.first(); !table.eof(); table.next()) {
            TVerupUser user;
            user.bde_no = table.fieldByName(QStringLiteral("BDE_NO")).asString();
            user.user_name = table.fieldByName(QStringLiteral("BDE_NAME")).asString();
            user.jdata_path =
                WithoutTrailingDelimiter(table.fieldByName(QStringLiteral("BDE_DIR")).asString());
            user.bdeLabel = table.fieldByName(QStringLiteral("BDE_LABEL")).asString();
            // One practitioner whose data cannot be determined stops the whole list. Those read
            // before may still be in getList, so callers must go by the result.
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

// Returns a copy of the first entry with this number, or a blank record if there is none or the
// list does not exist yet.
TVerupUser TVersionCom::GetUserData(const QString& bdeNo) const {
    if (FAllUserList)
        for (const TVerupUser& user : std::as_const(*FAllUserList))
            if (user.bde_no == bdeNo)
                return user;
    return {};
}

// Finds out which of the two systems a practitioner uses. True means that the question could be
// answered, even if the answer is neither; chkVerupEveryUser is what turns such a practitioner
// away.
bool TVersionCom::GetRevezorJHInstall(const QString& bdeNo, const QString& revezorUserPath,
                                      bool& getIsJ, bool& getIsH, TUserTblData& getJUserTblData,
                                      TUserTblData& getHUserTblData) {
    getIsJ = false;
    getIsH = false;
    getJUserTblData = TUserTblData();
    getHUserTblData = TUserTblData();
    const QString path = WithoutTrailingDelimiter(revezorUserPath);
    // Numbers other than 01 are answered from BDE_CONT, as is 01 itself when the main program runs
    // with the switching system. In the remaining cases 01 is judged by what is really in its
    // folder and its database.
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
    // In the judo folder H counts only on top of J: with HRKMAIN.exe and h_user but no user1
    // table, both flags stay false. In the acupuncture folder J is not considered, and a folder
    // that is neither leaves both false. A program file without its table does not count as
    // installed.
    if (path.compare(judoFolder(), Qt::CaseInsensitive) == 0) {
        if (sjMain && FTDBComBase->isExistsTable(con, QStringLiteral("user1"))) {
            getIsJ = true;
            if (hrkMain && FTDBComBase->isExistsTable(con, QStringLiteral("h_user")))
                getIsH = true;
        }
    } else if (path.compare(acupunctureFolder(), Qt::CaseInsensitive) == 0) {
        if (hrkMain && FTDBComBase->isExistsTable(con, QStringLiteral("h_user")))
            getIsH = true;
    }
    // The member data is read for the main program alone; for other kinds of run the two records
    // keep their blank defaults.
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
    // Remembers who opened the connection: if the caller had it open, as GetAllUserList does, the
    // guard below leaves it open, since closing it would cut off the caller's query.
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
    // A number without a row is no error; both flags stay false and the result is still true.
    if (q.eof())
        return true;
    // BDE_JU_SIN decides between the two systems, so this way sets exactly one flag, unlike the
    // folder check, which can set both.
    const bool judo = isTrue(q.fieldByName(QStringLiteral("BDE_JU_SIN")).value());
    // Closed here because GetDBUserTblData runs another query on the same connection.
    q.close();
    (judo ? getIsJ : getIsH) = true;
    if (FVerupType == verupSMKMain)
        GetDBUserTblData(con, bdeNo, judo ? QStringLiteral("J") : QStringLiteral("H"),
                         judo ? getJUserTblData : getHUserTblData);
    return true;
}

// Reads the first row of the member table and splits its code into kenNo and practitioner, the
// form in which CheckKaiinList compares it. Without a row the record stays blank.
void TVersionCom::GetDBUserTblData(TDBConnection& arg_con, const QString& bdeNo,
                                   const QString& jhKbn, TUserTblData& getUserTblData) {
    getUserTblData = TUserTblData();
    const bool judo = jhKbn == u"J";
    // ComQry is a shared member, so it is bound to the given connection for this read only; the
    // guard releases it on each way out, the early returns included.
    ComQry->setConnection(&arg_con);
    CloseOnExit detach{*ComQry, true};
    FTDBComBase->SelAnyTableData(*ComQry, GetBdeDatabaseName(bdeNo),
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
        // The first two characters are kenNo and the rest is padded to five: 27123 gives 27 and
        // 00123.
        d.kenNo = d.kacd.left(2);
        d.practitioner = d.kacd.mid(2).rightJustified(5, u'0');
        const QString newCode = ComQry->fieldByName(QStringLiteral("US_KACD_N")).asString();
        // A filled US_KACD_N takes the place of the old code in all three fields. It needs no
        // padding when it has seven digits: 2701234 gives 27 and 01234.
        if (!newCode.isEmpty()) {
            d.kacd = newCode;
            d.kenNo = newCode.left(2);
            d.practitioner = newCode.mid(2, 5);
        }
    } else {
        if (d.kacd == u"2709999")
            return;
        // Here the third character names the organization and belongs to neither part: 2721234
        // gives orzMizunara, 27 and 01234. A code of fewer than three characters yields a null
        // QChar and so orzNone.
        const QChar third = d.kacd.size() > 2 ? d.kacd.at(2) : QChar();
        d.organization = third == u'0' || third == u'1' ? orzKoamura
                         : third == u'2'                ? orzMizunara
                                                        : orzNone;
        d.kenNo = d.kacd.left(2);
        d.practitioner = d.kacd.mid(3).rightJustified(5, u'0');
    }
}

// Settles organization, kenNo list and permission to run from the member data and then lets the
// two settings files override them. Needs the list that SetUserData loads.
bool TVersionCom::SetSmkmainEnv(const QString& dataPath, QString& errMsg) {
    errMsg.clear();
    const TVerupUser main = GetUserData(QStringLiteral("01"));
    // J membership of orzKoamura takes precedence; the H organization is used only if that did not
    // apply. If neither line applies, FOrganization keeps its earlier value.
    if (main.isJUse && main.JuserTblData.organization == orzKoamura)
        FOrganization = orzKoamura;
    if (main.isHUse && FOrganization != orzKoamura && main.HUserTblData.organization != orzNone)
        FOrganization = main.HUserTblData.organization;

    // Collects kenNo values without duplicates and skips practitioners without an organization,
    // whose kenNo means nothing here.
    auto addKen = [this](bool uses, const TUserTblData& data) {
        if (uses && data.organization != orzNone && !FKacdKenList->contains(data.kenNo))
            FKacdKenList->append(data.kenNo);
    };
    for (const TVerupUser& user : std::as_const(*FAllUserList)) {
        addKen(user.isJUse, user.JuserTblData);
        addKen(user.isHUse, user.HUserTblData);
    }

    // Both lists must be present even if the practitioners belong to just one organization; a
    // missing file ends the method before the permission is worked out.
    for (const auto& [name, list] : {std::pair{"listKoa.csv", FKoaKaiinList.get()},
                                     std::pair{"listMiz.csv", FMizKaiinList.get()}}) {
        const QString path = KOAPathJoin(dataPath, QString::fromLatin1(name));
        if (!fileExists(path)) {
            errMsg = QStringLiteral("ファイルが存在しません(%1)").arg(path);
            return false;
        }
        CreateKaiinList(path, *list);
    }

    // One practitioner found in the list of his own organization is enough for the whole
    // installation, so the search stops at the first hit. J data is looked up in the Koa list
    // alone, H data in the list that fits its organization.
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
    // The order matters: the temporary file is judged by the FValidExec just worked out, and
    // TestInCompany.ini comes last, so its settings win over both.
    ReadSmkIniKaiinTemp();
    ReadSmkIniInCompany();
    return true;
}

void TVersionCom::CreateKaiinList(const QString& filePath, QList<TKaiinListData>& createList) {
    createList.clear();
    for (const QString& line : readTextLines(filePath)) {
        const QStringList fields = csvFields(line);
        // Lines that start with # and lines without exactly three fields are skipped silently,
        // blank lines among them.
        if (fields.size() != 3 || fields.at(0).startsWith(u'#'))
            continue;
        // The third column goes in before the second because the braces follow the member order of
        // TKaiinListData, not the column order of the file.
        createList << TKaiinListData{fields.at(0), fields.at(2), fields.at(1)};
    }
}

// All three parts must be equal as text, so 123 does not match 00123; this is why GetDBUserTblData
// pads the practitioner number to five digits.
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
    // Once the regular lists confirm the membership, the temporary permission has served its
    // purpose and its file is removed unread.
    if (FValidExec) {
        ExecuteDeleteFile(path);
        return;
    }
    // Three months of 30.4375 days; a creation time that cannot be read counts as very old.
    const QDateTime created = GetFileCreateDate(path);
    // The distance is taken without its sign, so a creation time in the future ages the file just
    // as one in the past does. The limit comes to 91.3125 days: after 91 days the file still
    // applies, after 92 it is deleted.
    const double days =
        created.isValid()
            ? static_cast<double>(std::abs(created.msecsTo(platform::currentDateTime()))) /
                  86400000.0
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
        // A file without the Organization entry reads as 0 and so clears what the member data
        // gave. A value other than 0, 1 or 2 leaves the current organization as it is.
        if (organization == u"0")
            FOrganization = orzNone;
        else if (organization == u"1")
            FOrganization = orzKoamura;
        else if (organization == u"2")
            FOrganization = orzMizunara;
        // This assigns and does not merely raise the flag: a file without ValidUser=1 withdraws a
        // permission found earlier, and ValidUser=1 has no effect without an organization.
        FValidExec =
            FOrganization != orzNone &&
            ini.readString(section, QStringLiteral("ValidUser"), QStringLiteral("0")) == u"1";
        const QStringList kenList =
            KOASplitCommaText(ini.readString(section, QStringLiteral("KenList")));
        // A list in the file replaces the collected one completely; an empty or absent entry keeps
        // it.
        if (!kenList.isEmpty())
            *FKacdKenList = kenList;
        // Only TestInCompany.ini can force the upload; the same entry in kaiinTemp.ini is ignored.
        if (inCompany && ini.readString(section, QStringLiteral("ForceKaiinUpload")) == u"1")
            FForceKaiinUpload = true;
    } catch (const std::exception& e) {
        // The error is shown and the run goes on. Settings assigned before the exception stay in
        // force.
        errorBox(systemErrorText(e));
    }
}

// Shows the reason itself and returns false, so callers need no message of their own. Installation
// is tested first, and the database of a practitioner without a program is not looked at.
bool TVersionCom::chkVerupEveryUser(const TVerupUser& userData) const {
    QString message;
    if (!userData.isJUse && !userData.isHUse)
        message = QStringLiteral(
            "レセコンがインストールされていないため、バージョンアップが行えません。");
    else if (!IsDBConverted(GetBdeDatabaseName(userData.bde_no)))
        message = QStringLiteral("新DBに移行されていないため、バージョンアップを行えません。");
    else
        return true;
    // With several practitioners the message has to say whom it concerns, so number and name go on
    // a line in front.
    if (FisJHKSystem)
        message = QStringLiteral("(%1 %2)").arg(userData.bde_no, userData.user_name) +
                  QStringLiteral("\r\n") + message;
    errorBox(message);
    return false;
}

bool TVersionCom::IsExtend_BDE_NOT_CHK_VERUP(TDBConnection& arg_con) {
    return FTDBComBase->IsExistsTableColumn(arg_con, QStringLiteral("jdatajhk"),
                                            QStringLiteral("BDE_CONT"),
                                            QStringLiteral("BDE_NOT_CHK_VERUP"));
}
