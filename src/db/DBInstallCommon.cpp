/*
 * Works through a list of table set-up items in order, each by one of two routes: scripts that
 * alter or fill a table go to ExecSQLFile with the database name, plain create scripts run on the
 * caller's own connection. Both routes answer with a bool, which CreateSetData turns into errMsg,
 * a log line and an early return. Items finished before a failure stay done, as nothing here
 * undoes them.
 */
#include "db/DBInstallCommon.h"

#include "common/FuncCommon.h"
#include "common/SmkException.h"
#include "common/UiServices.h"
#include "db/DBComBase.h"
#include "db/DBFuncCommon.h"
#include "db/DBQuery.h"
#include "platform/DrivePath.h"

#include <QFile>

bool CreateTableFromFile(TDBConnection& connection, const QString& path) {
    try {
        QFile file(platform::mapPath(path));
        if (!file.open(QIODevice::ReadOnly))
            throw osError(file.errorString() + QStringLiteral(" (") + path + u')');
        QByteArray bytes = file.readAll();
        // A UTF-8 byte order mark would otherwise reach the server as part of the first statement.
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        TDBQuery query(&connection);
        // Scripts are run as written: their colons are not parameters.
        query.paramCheck = false;
        query.setSql(QString::fromUtf8(bytes));
        // With paramCheck off, execSql walks through every result, so an error in a later
        // statement of the file also lands in the catch below.
        query.execSql();
        return true;
    } catch (const std::exception& e) {
        comWriteLogException(clError, QStringLiteral("except@CreateTable"), e);
        uiServices().messageBox(UiServices::Box::Error, systemErrorText(e));
        return false;
    }
}

namespace {

// Cuts at the later of the two separators: "C:\sql/a.sql" gives "C:\sql". A bare file name gives
// an empty folder.
QString folderOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return cut < 0 ? QString() : path.left(cut);
}

} // namespace

bool CreateSetData(TDBConnection& connection, const QList<TCreateSetSqlData>& items,
                   const QString& databaseName, const TCreateSetProgress& progress,
                   bool skipExisting, QString& errMsg) {
    errMsg.clear();
    const QString tag = QStringLiteral("＜DBInstallCommon.CreateSetData＞");
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TCreateSetSqlData& item = items.at(i);
        if (progress)
            progress(static_cast<int>(i) + 1, item.TblName);
        // Asked just before each item runs, so a table made by an earlier item of the same list
        // already counts as existing.
        if (skipExisting && FTDBComBase->isExistsTable(connection, item.TblName)) {
            comWriteLog(clDetail,
                        {tag + QStringLiteral("既にテーブルが存在するため、スキップします：%1")
                                   .arg(item.TblName)});
            continue;
        }
        bool ok = false;
        // The first filled path decides, in the order altSqlPath, setSqlPath, createSqlPath; the
        // others are then ignored.
        if (!item.altSqlPath.isEmpty()) {
            comWriteLog(clDetail,
                        {tag + QStringLiteral("テーブルを更新します：%1").arg(item.altSqlPath)});
            ok = ExecSQLFile(folderOf(item.altSqlPath), {item.altSqlPath}, databaseName);
            if (!ok)
                errMsg = QStringLiteral("テーブル更新に失敗しました。(%1)").arg(item.TblName);
        } else if (!item.setSqlPath.isEmpty()) {
            comWriteLog(
                clDetail,
                {tag +
                 QStringLiteral("テーブル作成・データ登録をします：%1").arg(item.setSqlPath)});
            ok = ExecSQLFile(folderOf(item.setSqlPath), {item.setSqlPath}, databaseName);
            if (!ok)
                errMsg = QStringLiteral("テーブル作成・データ登録に失敗しました。(%1)")
                             .arg(item.TblName);
        } else {
            comWriteLog(clDetail,
                        {tag + QStringLiteral("テーブルを作成します：%1").arg(item.createSqlPath)});
            ok = CreateTableFromFile(connection, item.createSqlPath);
            if (!ok)
                errMsg = QStringLiteral("テーブル作成に失敗しました。(%1)").arg(item.TblName);
        }
        if (!ok) {
            comWriteLog(clError, {tag + errMsg});
            return false;
        }
        if (i % 10 == 0)
            uiServices().processEvents();
    }
    return true;
}

bool IsWindows7OrLater() {
    const platform::OsVersionInfo v = GetOSVersionInfo();
    // Windows 7 is version 6.1, so 6.0 gives false, while 10.0 passes by its major number alone.
    return (v.majorVersion == 6 && v.minorVersion >= 1) || v.majorVersion > 6;
}
