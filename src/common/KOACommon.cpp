#include "common/KOACommon.h"

#include "common/CsvReader.h"
#include "common/IniFile.h"
#include "common/Settings.h"
#include "common/SmkException.h"
#include "common/TestHooks.h"
#include "common/UiServices.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/DrivePath.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Overrides.h"
#include "platform/Process.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/TextCodec.h"
#include "platform/VersionResource.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrl>
#include <mutex>
#include <optional>

namespace {

// Indexed by TKOAVersionEntry, so both orders must change together: veInternalName is 4 and picks
// "InternalName".
const char* const versionEntryNames[] = {
    "Comments",     "CompanyName",    "FileDescription", "FileVersion",
    "InternalName", "LegalCopyright", "LegalTrademarks", "OriginalFilename",
    "PrivateBuild", "ProductName",    "ProductVersion",  "SpecialBuild",
};

struct Runtime {
    // The internet check reads settings on a thread of its own.
    std::mutex configMutex;
    // Empty until KOAConfigInit or the first read or write; every use in this file except reset()
    // holds configMutex.
    std::optional<IniFile> config;
    // The names stand in the order of TKOALogLevel, because the channel uses the level as index:
    // llWarn is 3 and gives "WARN". The channel has a mutex of its own, so logging is possible
    // while configMutex is held.
    LogChannel log{{QStringLiteral("ALL"), QStringLiteral("DEBUG"), QStringLiteral("INFO"),
                    QStringLiteral("WARN"), QStringLiteral("ERROR"), QStringLiteral("FATAL"),
                    QStringLiteral("NONE")}};
    void reset() {
        config.reset();
        log.close();
    }
};

// Built at the first call, which C++ makes thread-safe, so code running during static
// initialization does not depend on the order of the source files.
Runtime& runtime() {
    static Runtime r;
    return r;
}

bool isSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

} // namespace

QString KOAVersionEntryName(int index) {
    if (index < 0 || index >= int(std::size(versionEntryNames)))
        return {};
    return QString::fromLatin1(versionEntryNames[index]);
}

QString KOAGetHomeDirectory() {
    QString home = platform::overrideValue(platform::Override::Home);
    if (!home.isEmpty())
        return home;
    return platform::applicationFolder() + u'/';
}

// An empty folder gives the bare name, since a separator in front would turn a relative name into
// one below the root. Only the end of `folder` is looked at, not the start of `name`.
QString KOAPathJoin(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    return isSeparator(folder.back()) ? folder + name : folder + u'/' + name;
}

QString KOAGetFileVersionInfo(const QString& path, int index) {
    const QString entry = KOAVersionEntryName(index);
    const auto resource = platform::VersionResource::load(path);
    if (!resource || entry.isEmpty())
        return {};
    const auto translations = resource->translations();
    // No translation: the read fails ("プログラム情報を取得出来ませんでした。") and gives empty.
    if (translations.isEmpty())
        return {};
    // Pads to four digits, as the block name needs: 0x4B0 becomes "04B0".
    const auto hex4 = [](quint16 v) {
        return QStringLiteral("%1").arg(v, 4, 16, QChar(u'0')).toUpper();
    };
    // Only the first translation is asked. Language 0x0411 with code page 0x04B0 and index
    // veFileVersion gives \StringFileInfo\041104B0\FileVersion.
    const QString block = QStringLiteral("\\StringFileInfo\\") + hex4(translations.first().first) +
                          hex4(translations.first().second) + u'\\' + entry;
    const auto value = resource->queryString(block);
    if (!value)
        return {};
    // A QString can hold NUL characters; cutting at the first keeps a terminator or padding out of
    // file names and texts built from the value.
    const qsizetype nul = value->indexOf(QChar(0));
    return nul < 0 ? *value : value->left(nul);
}

QString KOAGetAppVersionInfo(int index) {
    return KOAGetFileVersionInfo(platform::applicationFilePath(), index);
}

namespace {

// `name` below the home folder, created (one level only) when missing; throws when it cannot be.
QString homeSubfolder(const QString& name) {
    QString folder = KOAPathJoin(KOAGetHomeDirectory(), name);
    const QString mapped = platform::mapPath(folder);
    // The check and the creation use the mapped path, but the caller gets the unmapped one and has
    // to map it before opening. The home folder itself must exist, as mkdir creates no parents.
    if (!QFileInfo(mapped).isDir() && !QDir().mkdir(mapped))
        throw osError(QStringLiteral("フォルダを作成できません。(%1)").arg(folder));
    return folder;
}

} // namespace

// Called with the configuration mutex held, so nothing on this path may read a setting: the mutex
// is not recursive and the thread would block itself. A folder that cannot be made gives an empty
// name, which KOASetConfigValue takes as the sign to discard writes.
QString KOAConfigFilename() {
    try {
        return KOAPathJoin(homeSubfolder(QStringLiteral("config")),
                           KOAGetAppVersionInfo(veInternalName) + QStringLiteral(".ini"));
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOAConfigFilename"), e);
        return {};
    }
}

namespace {

// With the configuration mutex held.
void initConfig() {
    try {
        // Replaces an earlier IniFile, so KOAConfigInit also picks up a changed home folder; until
        // then the path found first stays in use.
        runtime().config.emplace(KOAConfigFilename());
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOAConfigInit"), e);
    }
}

} // namespace

void KOAConfigInit() {
    const std::lock_guard lock(runtime().configMutex);
    initConfig();
}

QString KOAGetConfigValue(const QString& section, const QString& key, const QString& defaultValue) {
    // Held across the check, the creation and the read, so two threads cannot both create the file
    // object or replace it under a reader.
    const std::lock_guard lock(runtime().configMutex);
    try {
        if (!runtime().config)
            initConfig();
        if (!runtime().config)
            return {};
        return runtime().config->readString(section, key, defaultValue);
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOAGetConfigValue"), e);
        // An exception gives an empty text, not `defaultValue`; the default is used only by
        // readString.
        return {};
    }
}

void KOASetConfigValue(const QString& section, const QString& key, const QString& value) {
    const std::lock_guard lock(runtime().configMutex);
    try {
        if (!runtime().config)
            initConfig();
        // Without a file path (no configuration folder) writes are discarded.
        if (!runtime().config || runtime().config->path().isEmpty())
            return;
        QString error;
        // The failure becomes an exception just to reach the one logging place below. The caller
        // is not told that the value was not stored.
        if (!runtime().config->writeString(section, key, value, &error))
            throw osError(error);
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOASetConfigValue"), e);
    }
}

// Lets the exception of homeSubfolder through, unlike KOAConfigFilename; KOALogInit turns it into
// its error box.
QString KOALogFilename() {
    return KOAPathJoin(homeSubfolder(QStringLiteral("log")),
                       KOAGetAppVersionInfo(veInternalName) + QStringLiteral(".log"));
}

void KOALogInit(int level) {
    Runtime& r = runtime();
    bool ok = false;
    try {
        const QString path = KOALogFilename();
        // The dashed line separates program runs and also proves that the file takes writes, not
        // only that it opens. It passes no threshold test, so it works at every level.
        ok = r.log.open(platform::mapPath(path), level) && r.log.writeLine(QString(60, u'-'));
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        // The file may be open although the line failed; closing it makes later KOALog calls do
        // nothing instead of failing one by one.
        r.log.close();
        uiServices().messageBox(UiServices::Box::Error,
                                QStringLiteral("ログファイルが書き込ません。"),
                                QStringLiteral("致命的エラー"));
        return;
    }
    // llNone is the highest level, so this start entry passes every threshold of TKOALogLevel,
    // llNone included.
    r.log.write(llNone, {KOAGetAppVersionInfo(veInternalName), KOAGetAppVersionInfo(veFileVersion),
                         QStringLiteral("ログモード:"), r.log.levelName(level)});
}

void KOALog(int level, std::initializer_list<LogValue> values) {
    runtime().log.write(level, values);
}

void KOALog(int level, const QStringList& values) {
    runtime().log.write(level, values);
}

void KOALogException(int level, const QString& place, const std::exception& e) {
    // No stack traces are kept, so the entry ends with the blank before the empty last value.
    runtime().log.write(
        level, {place, exceptionTypeName(e), exceptionUnitName(e), exceptionMessage(e), QString()});
}

bool KOAIsFirstInstance(const QString& name, const QString& windowClass) {
    // A mutex that cannot be made (the platform says why) keeps nobody out, as on Windows: a lock
    // folder that another user planted must not stop our programs from starting.
    if (platform::createNamedMutex(name) != platform::MutexResult::AlreadyExists)
        return true;
    // An empty class name skips the restore, but the answer is still false.
    if (!windowClass.isEmpty())
        platform::restoreWindowOfClass(windowClass);
    return false;
}

// Each pass reads one item, then the blanks and at most one comma after it. For the text a, "b
// c""d", (with the comma at the very end) the items are a, then b c"d, then an empty one.
QStringList KOASplitCommaText(const QString& text) {
    QStringList result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // False at the end of the text, which is what stops the skipping loops. Control characters
    // such as tab and line feed count as blanks too.
    auto isBlank = [&](qsizetype at) { return at < n && text.at(at).unicode() <= u' '; };
    while (isBlank(i))
        ++i;
    while (i < n) {
        QString item;
        if (text.at(i) == u'"') {
            // A quoted item ends at a single quote; doubled quotes stand for one.
            ++i;
            // A missing closing quote is no error: the item takes the rest of the text.
            while (i < n) {
                if (text.at(i) == u'"') {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            // Stops at once on a comma, so ",a" gives an empty item and then a. A quote inside an
            // unquoted word is an ordinary character.
            while (i < n && text.at(i) != u',' && !isBlank(i))
                item += text.at(i++);
        }
        result << item;
        while (isBlank(i))
            ++i;
        if (i < n && text.at(i) == u',') {
            // Only a comma that is the last character adds an empty item. In "a, " the loop below
            // skips the blank, reaches the end and adds nothing.
            if (i + 1 == n)
                result << QString();
            do {
                ++i;
            } while (isBlank(i));
        }
    }
    return result;
}

// Works on the first item of the command line, so a path with blanks or commas must be quoted:
// "C:\smk app\a.exe" /x gives C:\smk app\, while the same path without quotes is cut at the blank
// and gives C:\.
QString KOAGetDirectoryPathFrom(const QString& commandLine) {
    try {
        const QStringList tokens = KOASplitCommaText(commandLine);
        if (tokens.isEmpty())
            throw SmkException(QStringLiteral("EListError"),
                               QStringLiteral("List index out of bounds (0)"),
                               QStringLiteral("Classes"));
        const QString& first = tokens.first();
        qsizetype cut = first.size() - 1;
        while (cut >= 0 && !isSeparator(first.at(cut)))
            --cut;
        // A bare program name has no folder and gives a single backslash; an empty command line
        // raises above and gives an empty text.
        if (cut < 0)
            return QStringLiteral("\\");
        return first.left(cut + 1);
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOAGetDirectoryPathFrom"), e);
        return {};
    }
}

int KOACreateProcess(const QString& commandLine, int showState) {
    try {
        platform::ProcessRequest request;
        request.commandLine = commandLine;
        request.showState = showState;
        request.workingFolder = KOAGetDirectoryPathFrom(commandLine);
        request.wait = true;
        // Handed over so that the user interface can go on handling events during the wait. Those
        // events can call back into the program before this function returns.
        request.pumpEvents = [] { uiServices().processEvents(); };
        return platform::runProcess(request);
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOACreateProcess"), e);
        // Stands for an exception on the way to or in runProcess; every other result is what
        // runProcess returned.
        return 999;
    }
}

void KOAShellExecute(const QString& programFile, const QString& parameters) {
    // Web and mail links and local files only: another scheme or a share, from an ini file or a
    // notice, could make the shell run what a stranger put there.
    const bool url = platform::isUrl(programFile);
    const QString scheme = url ? QUrl(programFile).scheme().toLower() : QString();
    const bool allowed = url ? scheme == u"http" || scheme == u"https" || scheme == u"mailto"
                             : platform::isLocalAbsolutePath(programFile);
    QString cause;
    if (!allowed) {
        cause =
            QStringLiteral("開けるのはhttp、https、mailtoのリンクとローカルのファイルだけです。");
    } else {
        // The file's own folder: its path is one name, blanks and commas included, never a
        // command line to take the first word of. A URL has none.
        const qsizetype cut =
            url ? -1 : std::max(programFile.lastIndexOf(u'\\'), programFile.lastIndexOf(u'/'));
        if (platform::shellOpen(programFile, parameters, programFile.left(cut + 1), &cause))
            return;
    }
    KOALog(llError, {QStringLiteral("except@KOAShellExecute"), QStringLiteral("開けませんでした。"),
                     programFile, cause});
}

// Failures are only logged, so a caller that depends on the copy has to check the target itself.
// The leftovers are removed first, which clears them even when equal content makes the copy
// needless.
void KOACopyFile(const QString& source, const QString& destination) {
    try {
        // The copy writes beside the target and renames: one killed part-way leaves a piece that
        // only the next copy to that target removes.
        platform::removeCopyLeftovers(destination);
        // The copy flushes to disk; a target with the same bytes already is left as it is.
        if (platform::sameContent(source, destination))
            return;
        platform::copyFile(source, destination);
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOACopyFile"), e);
    }
}

// Fetches the URL into the file, reads it back and accepts it only by its first line, so a login
// or error page delivered in its place does not count as a connection. The file is left to the
// caller, empty when the fetch failed.
bool KOACheckRobots(const QString& url, const QString& filePath) {
    try {
        QFile file(platform::mapPath(filePath));
        // Opened before the request, so a path that cannot be written costs no network access.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QByteArray body;
        const bool fetched = platform::httpGet(url, &body);
        if (fetched)
            file.write(body);
        // Flushes the buffered bytes and frees the object to be opened again for reading.
        file.close();
        if (!fetched || !file.exists() || !file.open(QIODevice::ReadOnly))
            return false;
        const QString text = platform::decodeText(file.readAll());
        if (text.isEmpty())
            return false;
        // The pair comes first in the pattern so that CR LF counts as one line end. The comparison
        // after it is exact: other letter case or a trailing blank fails.
        const QString firstLine =
            text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).first();
        return firstLine == u"User-agent: *";
    } catch (const std::exception&) {
        return false;
    }
}

bool KOAIsInternet() {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt > 0) {
            KOALog(llWarn, {QStringLiteral("インターネット接続確認リトライ(%1回目)").arg(attempt)});
            platform::sleepFor(std::chrono::milliseconds(1000));
        }
        try {
            if (!platform::isInternetConnected())
                continue;
            QTemporaryFile file(KOAPathJoin(platform::tempFolder(), QStringLiteral("tmpXXXXXX")));
            if (!file.open())
                throw osError(
                    QStringLiteral("一時ファイルを作成できません。(%1)").arg(file.errorString()));
            file.close();
            const QString url = KOAReadSetting(KOASetting::RobotsUrl);
            // QTemporaryFile removes the file whatever happens.
            if (KOACheckRobots(url, file.fileName()))
                return true;
        } catch (const std::exception& e) {
            KOALogException(llError, QStringLiteral("except@KOAIsInternet"), e);
        }
    }
    return false;
}

namespace {

// The dates of the news file as the text driver renders date columns: yyyy/MM/dd, with the time
// after it when there is one.
QString renderedDate(const QString& value) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})[/-](\\d{1,2})[/"
                       "-](\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(value);
    if (!m.hasMatch())
        return value;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return value;
    QString result = date.toString(QStringLiteral("yyyy/MM/dd"));
    // Groups that did not match are empty and convert to 0, so a missing time looks like midnight
    // and both are left out. An impossible hour such as 25 drops the time but keeps the date.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (time.isValid() && time != QTime(0, 0))
        result += u' ' + time.toString(QStringLiteral("H:mm:ss"));
    return result;
}

} // namespace

// Finds the columns by header name, so their order in the file does not matter; each row returned
// has seven values in the order of this list.
QList<QStringList> KOACSVRead(const QString& filePath) {
    static const char* const columns[] = {"タイトル",   "サブタイトル", "日付",  "内容",
                                          "配信開始日", "団体区分",     "県番号"};
    QList<QStringList> rows;
    try {
        CsvReader csv;
        const bool complete = csv.readFile(filePath);
        // A file that broke off after its header is still used: its records are converted first
        // and the error is raised at the end.
        if (!complete && csv.header().isEmpty())
            throw osError(csv.errorString());
        QList<int> indexes;
        for (const char* name : columns) {
            const int index = csv.column(QString::fromUtf8(name));
            // One missing column rejects the whole file, before any row is added.
            if (index < 0)
                throw SmkException(
                    QStringLiteral("EOleException"),
                    QStringLiteral("列 %1 がありません。").arg(QString::fromUtf8(name)),
                    QStringLiteral("ComObj"));
            indexes << index;
        }
        for (const QStringList& record : csv.records()) {
            QStringList row;
            for (int i = 0; i < indexes.size(); ++i) {
                // A record shorter than the header gives empty texts here instead of an index
                // error.
                const QString value = record.value(indexes[i]);
                // "日付" and "配信開始日" are the date columns.
                row << (i == 2 || i == 4 ? renderedDate(value) : value);
            }
            rows << row;
        }
        // Raised only now, so the log gets the reason while the rows already collected are still
        // returned.
        if (!complete)
            throw SmkException(QStringLiteral("EOleException"), csv.errorString(),
                               QStringLiteral("ComObj"));
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOACSVRead"), e);
        KOALog(llError, {QStringLiteral("except@KOACSVRead"),
                         QStringLiteral("CSVファイルを読み込めませんでした。"), filePath});
    }
    return rows;
}

QStringList KOAGetVersionStringListFrom(const QString& version) {
    try {
        return KOASplitCommaText(QString(version).replace(u'.', u','));
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOAGetVersionStringListFrom"), e);
        return {};
    }
}

namespace {

// Blanks around the number are accepted; an empty part, other characters or a value beyond the
// range of int raise.
int wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw convertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// Gives sum + part * weight. Signed overflow is undefined in C++, so the builtins test both steps
// and report it as an exception.
int checkedAdd(int sum, int part, int weight) {
    int product = 0;
    int result = 0;
    if (__builtin_mul_overflow(part, weight, &product) ||
        __builtin_add_overflow(sum, product, &result))
        throw SmkException(QStringLiteral("EIntOverflow"), QStringLiteral("Integer overflow"));
    return result;
}

} // namespace

int KOAGetVersionIntegerFrom(const QString& version) {
    const QStringList parts = KOAGetVersionStringListFrom(version);
    if (parts.isEmpty())
        return -1;
    static const QList<int> weights4 = {1000, 100, 10, 1};
    static const QList<int> weights3 = {1000, 10, 1};
    static const QList<int> weights1 = {1};
    const QList<int>& weights =
        parts.size() >= 4 ? weights4 : (parts.size() == 3 ? weights3 : weights1);
    // Remains -1 when the first part is no number. A later bad part ends the loop and leaves the
    // sum so far: 1.2.x.4 gives 1200.
    int sum = -1;
    try {
        for (int i = 0; i < weights.size(); ++i)
            sum = checkedAdd(i == 0 ? 0 : sum, wholeNumber(parts.at(i)), weights.at(i));
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOAGetVersionIntegerFrom"), e);
    }
    return sum;
}

QString KOAGetVersionDisplayFrom(const QString& version) {
    const QStringList parts = KOAGetVersionStringListFrom(version);
    if (parts.size() < 4)
        throw SmkException(QStringLiteral("EStringListError"),
                           QStringLiteral("List index out of bounds (%1)").arg(parts.size()),
                           QStringLiteral("Classes"));
    return QStringLiteral("%1.%2%3.%4")
        .arg(wholeNumber(parts.at(0)))
        .arg(wholeNumber(parts.at(1)))
        .arg(wholeNumber(parts.at(2)))
        .arg(wholeNumber(parts.at(3)));
}

void KOAShowVersionDialog() {
    QString text;
    try {
        // The whole text is built before any window opens, so a version with fewer than four parts
        // shows the error box and no about box.
        text = KOAGetAppVersionInfo(veProductName) + QStringLiteral("\r\nVer. ") +
               KOAGetVersionDisplayFrom(KOAGetAppVersionInfo(veProductVersion)) +
               QStringLiteral("\r\n") + KOAGetAppVersionInfo(veLegalCopyright);
    } catch (const std::exception& e) {
        uiServices().messageBox(UiServices::Box::Error, systemErrorText(e));
        return;
    }
    uiServices().aboutBox(QStringLiteral("バージョン情報"), text);
}

// Turns 2024/5/1 into 2024年5月1日 (水). Text that is no date is logged and gives an empty result.
QString KOADisplayDate(const QString& date) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,4})[/-](\\d{1,2})[/"
                       "-](\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    try {
        const QRegularExpressionMatch m = re.match(date);
        const QDate d = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(),
                                             m.captured(3).toInt())
                                     : QDate();
        // The time is checked but not shown. A missing one reads as 0:00 and passes; an impossible
        // one rejects the whole text, unlike in renderedDate.
        const QTime t = m.hasMatch() ? QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                                             m.captured(6).toInt())
                                     : QTime();
        if (!d.isValid() || !t.isValid())
            throw convertError(QStringLiteral("'%1' is not a valid date").arg(date));
        // Qt counts weekdays from Monday as 1 to Sunday as 7, hence the 1 taken off below.
        static const char16_t weekdays[] = u"月火水木金土日";
        return QStringLiteral("%1年%2月%3日 (%4)")
            .arg(d.year())
            .arg(d.month())
            .arg(d.day())
            .arg(QChar(weekdays[d.dayOfWeek() - 1]));
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOADisplayDate"), e);
        return {};
    }
}

// The next configuration access finds the file name anew, while the log stays closed until
// KOALogInit runs again.
void KOAResetForTests() {
    runtime().reset();
}
