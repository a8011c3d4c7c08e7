// The version-up engine: table and file copy definitions and copying.
#include "common/FuncCommon.h"
#include "common/UiServices.h"
#include "db/DBConnect.h"
#include "db/DBInstallCommon.h"
#include "platform/AppInfo.h"
#include "platform/DrivePath.h"
#include "platform/Files.h"
#include "versionup/VersionUpCom.h"
#include "versionup/VersionUpSupport.h"

#include <QDir>

using namespace verup;

// ---- Copy definitions ----

namespace {

// The file name without folder and extension.
QString baseNameOf(const QString& path) {
    // Either separator is accepted. With neither, both searches give -1 and the whole text is
    // kept, so "sub\ABC_SET.sql" and "ABC_SET.sql" both lead to "ABC_SET".
    QString name = path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
    // Only the last dot counts: "A.B.sql" becomes "A.B".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace

// The lists are cleared before the file is looked for, so false leaves them empty instead of
// holding an earlier file's entries. True says only that the file existed; the lists may still be
// empty.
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
    // Lines before the first header are skipped. An unknown header sets the list back to null, so
    // its lines are dropped and do not end up in the section before it.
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
        // The position decides the meaning: "0,H,ABC_SET.sql,1" is type "0" for H, with the file
        // name third and the overwrite flag last.
        TTblFileCopyDef def{fieldAt(fields, 0), fieldAt(fields, 1), fieldAt(fields, 2),
                            fieldAt(fields, 3)};
        if (list)
            list->append(def);
    }
    return true;
}

// Compares names without folder and extension, so arg_name must be given that way. Of several
// matches the first wins; getIdx is -1 when there is none.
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

// Works through one section in file order and ends at the first failure. Entries already carried
// out are not undone.
bool TVersionCom::verComTranTblFileCopy(const QString& arg_section, const QString& databaseName,
                                        const TVerupUser& userData, QString& errMsg) {
    errMsg.clear();
    const QList<TTblFileCopyDef>* list = nullptr;
    QString folder;
    TDBConnection* con = &FTDBConnect->FMainCon;
    // Section names must match exactly here, brackets and capitals included, although the
    // definition file may write them in any case.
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
        // Only this section is filtered by discipline. An "H" entry is skipped for a practitioner
        // without isHUse; an entry with neither letter applies to everyone.
        if (list == &FTblFileCopyList->JDATAList) {
            if (def.jhKbn.compare(QStringLiteral("J"), Qt::CaseInsensitive) == 0 &&
                !userData.isJUse)
                continue;
            if (def.jhKbn.compare(QStringLiteral("H"), Qt::CaseInsensitive) == 0 &&
                !userData.isHUse)
                continue;
        }
        // Starts as true so that an entry whose type is neither "0" nor "1" is passed over without
        // ending the run.
        bool ok = true;
        if (def.fileType == u"0")
            ok = verComTableCopy(arg_section, *con, def, databaseName, errMsg);
        else if (def.fileType == u"1")
            ok = verComFileCopy(arg_section, def, folder, errMsg);
        if (!ok)
            return false;
        // Lets the windows react between entries. Handlers that run here must not clear or refill
        // the copy lists, because the loop is still walking one of them.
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
    // The end of the file name chooses the kind of SQL: "ABC_SET.sql" fills setSqlPath,
    // "ABC_ALT.sql" altSqlPath and "ABC.sql" createSqlPath, each for table ABC.
    QString table = baseNameOf(copyData.fileNamePath);
    TCreateSetSqlData item;
    QString failure;
    if (table.endsWith(QStringLiteral("_SET"), Qt::CaseInsensitive)) {
        // Four characters are the length of "_SET", and below of "_ALT"; a suffix of another
        // length needs its own count.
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
        // Returns before any SQL is run and logs the name as delivered, since the message shows
        // only the table name.
        errMsg = failure.arg(table);
        comWriteLog(clError, {QStringLiteral("＜TVersionCom.verComTableCopy＞") + errMsg,
                              copyData.fileNamePath});
        return false;
    }
    // The overwrite flag is passed on inverted: "1" gives false, any other text, an empty one
    // included, gives true.
    return CreateSetData(arg_con, {item}, databaseName, {}, copyData.overwrite != u"1", errMsg);
}

bool TVersionCom::verComFileCopy(const QString&, const TTblFileCopyDef& copyData,
                                 const QString& dstDirPath, QString& errMsg) {
    // The same relative name serves for source and target, so subfolders in a definition reappear
    // below the target folder.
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
    // Only "0" protects an existing file, and keeping it counts as success. Any other flag copies
    // over it.
    if (copyData.overwrite == u"0" && fileExists(target))
        return true;
    // The name may contain subfolders that do not exist yet. If they cannot be created, the copy
    // below fails and reports it.
    QDir().mkpath(QFileInfo(platform::mapPath(target)).path());
    if (!ExecCopyFile(source, target)) {
        errMsg = failure;
        return false;
    }
    // Applied to freshly copied files only; a target kept by the check above returns earlier.
    platform::setArchiveOnly(target);
    return true;
}
