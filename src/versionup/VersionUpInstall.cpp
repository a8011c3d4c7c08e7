// The version-up engine: installation extras.
#include "common/FuncCommon.h"
#include "common/SmkException.h"
#include "common/UiServices.h"
#include "db/DBInstallCommon.h"
#include "platform/AppInfo.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "platform/TextCodec.h"
#include "versionup/VersionUpCom.h"
#include "versionup/VersionUpSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

using namespace verup;

// ---- Installation extras ----

bool TVersionCom::CopyKoaEndConv(const QString& revezorPath, const QString& databaseName) {
    // The database name is appended straight to the file name, so each database gets its own copy:
    // jdatajhk ends up as DBJob\Keep\KoaEndConvjdatajhk below revezorPath.
    const QString tag = QStringLiteral("＜TVersionCom.CopyKoaEndConv＞");
    const QString source = platform::applicationFolder() + QStringLiteral("/KoaEndConv");
    const QString target = revezorPath + QStringLiteral("\\DBJob\\Keep") +
                           QStringLiteral("\\KoaEndConv") + databaseName;
    // Logged before the copy, so both paths are on record if it fails. The two-argument arg()
    // fills both places in one pass, so a percent sign inside a path is not taken for a
    // placeholder.
    comWriteLog(
        clDetail,
        {tag +
         QStringLiteral("データ移行完了ファイルをコピーします：(%1)→(%2)").arg(source, target)});
    if (!ExecCopyFile(source, target)) {
        // ExecCopyFile has shown its own error box by now; this line adds the name of the failed
        // step to the log, and the caller gets false.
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

// True means that the installer was started, not that it finished or succeeded. A user who answers
// No gets false without a further message, so a caller cannot tell refusal from failure by the
// result.
bool TVersionCom::InstallAdobeReader() {
    if (!IsWindows7OrLater()) {
        errorBox(QStringLiteral("OSはWindows7以降が対象です。このPCでは実行できません。"));
        return false;
    }
    const platform::OsVersionInfo os = GetOSVersionInfo();
    // Windows 7 reports itself as 6.1 and Windows 8 as 6.2, so a minor version below 2 picks
    // Reader 9.2; 6.2, 6.3 and 10.0 get Reader 11. Version 6.0 would also pass this test, but the
    // check above has already turned it away.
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
    // The last argument says not to wait, so an exit code of the installer is not seen here and -1
    // stands for a failed start alone. The bare file name works because the installer is looked
    // for beside the running program.
    if (comCreateProcess(installer, showNormal, QString(), false) == -1) {
        errorBox(QStringLiteral("Adobe Readerインストーラーの起動に失敗しました。"));
        return false;
    }
    return true;
}

// A font file already in the Fonts folder ends the work at once, so an earlier copy is neither
// replaced nor registered again. After a fresh copy, true says that the file is in place: a
// failure in the registry or in the font resource does not change the result.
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
    // addFontResource loads the .FOT file that createScalableFontResource writes, so it runs only
    // after that call succeeds. This makes the font usable in the running session, while the
    // registry value above serves later ones.
    const QString fot = revezorPath + QStringLiteral("\\OCRB.FOT");
    if (platform::createScalableFontResource(fot, target))
        platform::addFontResource(fot);
    return true;
}

void TVersionCom::GetUninstallRegData(const QString& jhMode, TUninstallReg& getData) const {
    const QString uninstall =
        QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
    // The match is exact: "J" takes the first set, and any other text, "H" and the empty string
    // included, takes the second. The check, delete and register methods below all take their key
    // from here, so they agree on which entry they handle.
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
    // A step that returns false has set errMsg itself and that text is kept; only an exception
    // derived from std::exception replaces it with the text built below.
    try {
        return step();
    } catch (const std::exception& e) {
        errMsg = what + QStringLiteral("\r\n\r\n詳細：システムエラー発生\r\n") +
                 exceptionTypeName(e) + QStringLiteral("\r\n") + exceptionMessage(e);
        return false;
    }
}

// These names and the list from entryValues are paired by position: index 1 is DisplayIcon here
// and displayIcon there. A change to one needs the same change in the other, and in the loops that
// count to 3.
const char* const uninstallValues[] = {"DisplayName", "DisplayIcon", "UninstallString"};

// The order must stay that of uninstallValues.
QStringList entryValues(const TUninstallReg& entry) {
    return {entry.displayName, entry.displayIcon, entry.uninstallString};
}

} // namespace

// The result tells whether the check could be carried out; the answer itself is in getExists.
// Without a Program Files (x86) folder there is no 64-bit view to look at, so the answer stays
// false and the check still counts as done.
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

// An absent key, like a system without the 64-bit view, counts as success, so the method can be
// run again after it has done its work.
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

// As with the 64-bit check, the result tells whether the check ran and getNg carries the finding.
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
            // A value that cannot be read becomes empty text, which differs from the wanted one,
            // so an entry without values sets getNg. A single difference is enough, for instance a
            // DisplayIcon that points to another folder.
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

// Brings the uninstall entry to one correct copy in the 32-bit view. The old 64-bit entry is
// deleted last, after the 32-bit one has been found right or rewritten, so a failure on the way
// leaves the old entry in place. The first failing step ends the run, and its errMsg reaches the
// caller.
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
