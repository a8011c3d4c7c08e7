#include "common/FuncCommon.h"

#include "common/IniFile.h"
#include "common/KOACommon.h"
#include "common/SmkException.h"
#include "common/UiServices.h"
#include "platform/Clock.h"
#include "platform/DrivePath.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/ServiceControl.h"
#include "platform/TextCodec.h"
#include "platform/VersionResource.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Created on first use and shared by the functions below. The names stand in the order of
// TComLogLevel, from clAll = 0 to clNone = 7, so the two lists must change together.
LogChannel& helperLog() {
    static LogChannel log({QStringLiteral("ALL"), QStringLiteral("DEBUG"), QStringLiteral("DETAIL"),
                           QStringLiteral("INFO"), QStringLiteral("WARN"), QStringLiteral("ERROR"),
                           QStringLiteral("FATAL"), QStringLiteral("NONE")});
    return log;
}

// True for a folder as well as for a file.
bool exists(const QString& path) {
    return QFileInfo::exists(platform::mapPath(path));
}

bool isFolder(const QString& path) {
    return QFileInfo(platform::mapPath(path)).isDir();
}

// Only builds the exception; the caller decides whether to throw it or to report it directly, as
// ExecuteDeleteFIleRetry does.
SmkException fileError(const platform::FileResult& result, const QString& path) {
    return osError(result.message + QStringLiteral(" (") + path + u')');
}

// The three refusals that count as a failed deletion; any other is ignored.
bool isDeleteFailure(platform::FileError error) {
    return error == platform::FileError::NotFound || error == platform::FileError::AccessDenied ||
           error == platform::FileError::InUse;
}

} // namespace

bool comLogOpen(const QString& path, int threshold) {
    return helperLog().open(path, threshold);
}

void comLogClose() {
    helperLog().close();
}

void comWriteLog(int level, std::initializer_list<LogValue> values) {
    helperLog().write(level, values);
}

void comWriteLogException(int level, const QString& place, const std::exception& e) {
    helperLog().write(
        level, {place, exceptionTypeName(e), exceptionUnitName(e), exceptionMessage(e), QString()});
}

// The box comes before the log entry. The routine name is passed in because the exception does not
// carry it, and it must match the function for the log entry to point to the right place.
void comReportFailure(const QString& routine, const std::exception& e) {
    uiServices().messageBox(UiServices::Box::Error, systemErrorText(e));
    comWriteLogException(clError, QStringLiteral("except@FuncCommon.") + routine, e);
}

// Any result but 0 is logged as a warning, so a waited-for child that ends with exit code 3 leaves
// an entry too, although it did start. The result is passed on unchanged; a child that itself
// exits with 999 looks the same to the caller as an exception here.
int comCreateProcess(const QString& commandLine, int showState, const QString& workingFolder,
                     bool wait) {
    try {
        platform::ProcessRequest request;
        request.commandLine = commandLine;
        request.showState = showState;
        request.workingFolder = workingFolder;
        request.wait = wait;
        request.pumpEvents = [] { uiServices().processEvents(); };
        const int result = platform::runProcess(request);
        if (result != 0)
            comWriteLog(clWarn,
                        {QStringLiteral("＜FuncCommon.comCreateProcess＞プロセスの起動に失敗"
                                        "しました。(Command:%1 ErrCode:%2)")
                             .arg(commandLine)
                             .arg(result)});
        return result;
    } catch (const std::exception& e) {
        comReportFailure(QStringLiteral("comCreateProcess"), e);
        return 999;
    }
}

// The refusal is thrown only to reach the catch below, with both paths in its text, because either
// of them may be the cause.
bool ExecCopyFile(const QString& source, const QString& destination) {
    try {
        const platform::FileResult result = platform::copyFile(source, destination);
        if (!result.ok())
            throw fileError(result, source + QStringLiteral(" -> ") + destination);
        return true;
    } catch (const std::exception& e) {
        comReportFailure(QStringLiteral("ExecCopyFile"), e);
        return false;
    }
}

// A file that is not there counts as deleted. After a refusal other than the three of
// isDeleteFailure the result is still true, so a caller that needs the file gone should use
// ExecuteDeleteFIleRetry, which looks for itself.
bool ExecuteDeleteFile(const QString& path) {
    try {
        if (!exists(path))
            return true;
        const platform::FileResult result = platform::deleteFile(path);
        if (isDeleteFailure(result.error))
            throw fileError(result, path);
        return true;
    } catch (const std::exception& e) {
        comReportFailure(QStringLiteral("ExecuteDeleteFile"), e);
        return false;
    }
}

bool ExecuteDeleteFIleRetry(const QString& path, bool showError) {
    for (int attempt = 1;; ++attempt) {
        if (!exists(path))
            return true;
        const platform::FileResult result = platform::deleteFile(path);
        for (int check = 0; check < 10; ++check) {
            if (!exists(path))
                return true;
            platform::sleepFor(std::chrono::milliseconds(100));
        }
        if (isDeleteFailure(result.error) && showError && attempt == 2)
            comReportFailure(QStringLiteral("ExecuteDeleteFIleRetry"), fileError(result, path));
        if (attempt == 2)
            return false;
        platform::sleepFor(std::chrono::milliseconds(1000));
    }
}

bool DirectoryCreate(const QString& path) {
    try {
        // An existing folder is accepted before its name is checked.
        if (isFolder(path))
            return true;
        // What Windows does not allow in a path (a drive's colon aside).
        static const QString invalid = QStringLiteral("<>\"|?*");
        // Skips the drive's two characters so that their colon passes: "C:\a:b" leaves "\a:b",
        // whose colon is refused.
        const QString rest = platform::isDrivePath(path) ? path.mid(2) : path;
        const bool valid =
            !path.trimmed().isEmpty() && std::none_of(rest.begin(), rest.end(), [](QChar c) {
                return c.unicode() < 32 || c == u':' || invalid.contains(c);
            });
        if (!valid)
            throw SmkException(QStringLiteral("EArgumentException"),
                               QStringLiteral("パスが不正です。(%1)").arg(path));
        // Creates missing parent folders as well.
        if (!QDir().mkpath(platform::mapPath(path)))
            throw osError(QStringLiteral("フォルダを作成できません。(%1)").arg(path));
        return true;
    } catch (const std::exception& e) {
        comReportFailure(QStringLiteral("DirectoryCreate"), e);
        return false;
    }
}

bool DirectoryDelete(const QString& path) {
    try {
        for (int attempt = 1; attempt <= 2; ++attempt) {
            if (!isFolder(path))
                return true;
            QDir folder(platform::mapPath(path));
            if (!folder.removeRecursively() && folder.exists())
                throw osError(QStringLiteral("フォルダを削除できません。(%1)").arg(path));
            for (int check = 0; check < 10; ++check) {
                if (!isFolder(path))
                    return true;
                platform::sleepFor(std::chrono::milliseconds(100));
            }
        }
        return false;
    } catch (const std::exception& e) {
        comWriteLogException(clError, QStringLiteral("except@FuncCommon.DirectoryDelete"), e);
        return false;
    }
}

qint64 GetFileSizeOf(const QString& path) {
    const QFileInfo pattern(platform::mapPath(path));
    // Windows knows only "*" and "?"; every other character, brackets too, stands for itself.
    QString expression;
    QString literal;
    for (const QChar c : pattern.fileName()) {
        if (c == u'*' || c == u'?') {
            expression += QRegularExpression::escape(literal) +
                          (c == u'*' ? QStringLiteral(".*") : QStringLiteral("."));
            literal.clear();
        } else {
            literal += c;
        }
    }
    expression += QRegularExpression::escape(literal);
    const QRegularExpression match(QRegularExpression::anchoredPattern(expression),
                                   QRegularExpression::CaseInsensitiveOption |
                                       QRegularExpression::DotMatchesEverythingOption);
    const QFileInfoList files = QDir(pattern.path())
                                    .entryInfoList(QDir::Files | QDir::Hidden | QDir::System,
                                                   QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (match.match(file.fileName()).hasMatch())
            return file.size();
    }
    return 0;
}

QDateTime GetFileCreateDate(const QString& path) {
    return platform::fileCreationTime(path);
}

bool comWriteIniFile(const QString& path, const QString& section, const QString& key,
                     const QVariant& value) {
    try {
        QString text;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            text = value.toString();
            break;
        case QMetaType::Bool:
            // QVariant's own text for a Boolean would be "true" or "false".
            text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case QMetaType::QString:
            text = value.toString();
            break;
        // A skipped kind counts as success, and the file is not touched.
        default:
            return true;
        }
        QString error;
        if (!IniFile(path).writeString(section, key, text, &error))
            throw osError(error + QStringLiteral(" (") + path + u')');
        return true;
    } catch (const std::exception& e) {
        comReportFailure(QStringLiteral("comWriteIniFile"), e);
        return false;
    }
}

// The return value says whether the question could be answered, not whether the service is there.
// An unknown service gives true with exists = false; state means something only when exists is
// true.
bool GetServiceState(const QString& serviceName, bool& exists, int& state) {
    exists = false;
    state = 0;
    try {
        platform::ServiceControl& manager = platform::serviceControl();
        if (!manager.available()) {
            comWriteLog(clError,
                        {QStringLiteral("＜FuncCommon.GetServiceState＞サービスマネージャハ"
                                        "ンドルが取得できません。")});
            return false;
        }
        if (const auto current = manager.queryState(serviceName)) {
            exists = true;
            state = *current;
        }
        return true;
    } catch (const std::exception& e) {
        comReportFailure(QStringLiteral("GetServiceState"), e);
        return false;
    }
}

bool IsShiftJISCodePage() {
    const int codePage = platform::ansiCodePage();
    // 932 is the Windows code page for Shift_JIS.
    if (codePage == 932)
        return true;
    uiServices().messageBox(
        UiServices::Box::Error,
        QStringLiteral("Windowsの日本語設定がShift_JIS以外に設定されています。(%1)").arg(codePage) +
            QStringLiteral("\r\n正常に動作しないため、Windowsの設定を変更する必要があります。"));
    return false;
}

platform::OsVersionInfo GetOSVersionInfo() {
    return platform::osVersion();
}

bool IsProgramFilesX86() {
    return isFolder(QStringLiteral("C:\\Program Files (x86)"));
}

QString GetSpecialFolderPath(int csidl) {
    try {
        // Only an invalid argument is translated; other exceptions pass through as they are.
        return platform::specialFolderPath(csidl);
    } catch (const std::invalid_argument& e) {
        throw SmkException(QStringLiteral("EAssertionFailed"), QString::fromUtf8(e.what()));
    }
}

QString GetFullComputerName() {
    return platform::fullComputerName();
}

QString GetFileVersionString(const QString& path, int index) {
    // A file without a version resource gives an empty text, whereas a resource without
    // translations throws below.
    const auto resource = platform::VersionResource::load(path);
    if (!resource)
        return {};
    if (resource->translations().isEmpty())
        throw SmkException(QStringLiteral("Exception"), QStringLiteral("情報の取得に失敗しました"));
    QString value = KOAGetFileVersionInfo(path, index);
    if (value.size() == 7)
        value.remove(3, 1);
    return value;
}

// The programs are looked for, not just their folders, so an empty leftover folder does not count.
// The judo system wins where both are installed; the result is empty when neither is.
QString GetRevezorInstallPath() {
    QString judo = QString::fromUtf8(JUDO_SYSTEM_FOLDER);
    if (exists(judo + QStringLiteral("\\SJMAIN.exe")))
        return judo;
    QString acupuncture = QString::fromUtf8(ACUPUNCTURE_SYSTEM_FOLDER);
    if (exists(acupuncture + QStringLiteral("\\HRKMAIN.exe")))
        return acupuncture;
    return {};
}

bool IsJHKConnectIni() {
    return exists(QString::fromUtf8(JHK_CONNECT_INI));
}

QString GetJHKDatabaseName() {
    return IniFile(QString::fromUtf8(JHK_CONNECT_INI))
        .readString(QStringLiteral("setting"), QStringLiteral("DatabaseName"));
}

QString GetJHKPath() {
    return IniFile(QString::fromUtf8(JHK_CONNECT_INI))
        .readString(QStringLiteral("setting"), QStringLiteral("Path"));
}

// The ini file's presence alone decides: when it exists but names no Path, the installed programs
// are not searched.
QString GetRevezorPath() {
    return IsJHKConnectIni() ? GetJHKPath() : GetRevezorInstallPath();
}

QString WithoutTrailingDelimiter(QString path) {
    // Removes every trailing separator, so "C:\data\\" gives "C:\data". A drive's root "C:\"
    // becomes "C:", which Windows reads as the current folder on that drive, so append a separator
    // before using it.
    while (path.endsWith(u'\\') || path.endsWith(u'/'))
        path.chop(1);
    return path;
}
