#include "db/DBFuncCommon.h"

#include "common/FuncCommon.h"
#include "common/IniFile.h"
#include "common/KOACommon.h"
#include "common/SmkException.h"
#include "common/UiServices.h"
#include "db/DBConnect.h"
#include "platform/Clock.h"
#include "platform/DrivePath.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/ServiceControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <optional>

namespace {

const QString serviceName = QStringLiteral("MariaDB");
// The pause between two polls of a pending service.
constexpr std::chrono::milliseconds pollInterval(500);

// The wait box, closed on every way out of the routine that opened it.
class WaitBox {
public:
    // With show false the object does nothing, which lets a routine that already has a box up call
    // another without a second one.
    WaitBox(bool show, const QString& text) : m_shown(show) {
        if (m_shown)
            uiServices().showWaitBox(text);
    }
    ~WaitBox() {
        if (m_shown)
            uiServices().hideWaitBox();
    }
    // A copy would hide the same box a second time.
    WaitBox(const WaitBox&) = delete;
    WaitBox& operator=(const WaitBox&) = delete;

private:
    bool m_shown;
};

QString myIniPath() {
    return GetMariaDBPath() + QStringLiteral("\\data\\my.ini");
}

void pumpEvents() {
    uiServices().processEvents();
}

// The service routines' failure: the reason for the caller and an ERROR entry; false.
bool failWith(QString& errMsg, const QString& tag, const QString& reason) {
    // The caller gets the bare reason, fit for a message; only the log entry carries the routine's
    // tag.
    errMsg = reason;
    comWriteLog(clError, {tag + errMsg});
    return false;
}

// The client's option files carry the process id of their program, so that a later run can tell
// those that a killed run left behind, its password in them.
const QString clientOptionsPrefix = QStringLiteral("smkclient-");

// A new option file with `content` for the client, readable by this user alone; its path, or
// empty.
QString writeClientOptions(const QByteArray& content) {
    const QString folder = platform::privateFolder();
    if (folder.isEmpty())
        return {};
    // Ours exist only inside a run.
    for (const QString& left :
         platform::leftoversOfEndedRuns(folder, clientOptionsPrefix, QStringLiteral(".cnf")))
        platform::deleteFile(left);
    const QString base = KOAPathJoin(folder, clientOptionsPrefix) +
                         QString::number(QCoreApplication::applicationPid()) + u'-';
    constexpr quint32 sixDigits = quint32{36 * 36 * 36} * (36 * 36 * 36); // in base 36
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString path = base +
                       QString::number(QRandomGenerator::global()->bounded(sixDigits), 36)
                           .rightJustified(6, u'0') +
                       QStringLiteral(".cnf");
        if (platform::writePrivateFile(path, content))
            return path;
    }
    return {};
}

// A value of a client option file: in double quotes, with the escapes its reader undoes, so that
// no character ends the line or the value. The reader has no escape for NUL and reads lines of up
// to 4094 bytes: such values are refused.
std::optional<QString> optionValue(const QString& value) {
    // A value of a"b comes out as "a\"b", with the outer quotes included.
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\0':
            return std::nullopt;
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'"':
            escaped += QStringLiteral("\\\"");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        default:
            escaped += c;
        }
    }
    // The limit counts UTF-8 bytes after escaping, and leaves room for the key, the equals sign
    // and the quotes on the same line.
    if (escaped.toUtf8().size() > 4000)
        return std::nullopt;
    return u'"' + escaped + u'"';
}

} // namespace

QString GetMariaDBPath() {
    return IsProgramFilesX86() ? QStringLiteral("C:\\Program Files (x86)\\MariaDB 10.4")
                               : QStringLiteral("C:\\Program Files\\MariaDB 10.4");
}

// Practitioner "1" has the plain name jdata; others get at least two digits, so "2" gives jdata02
// and "12" gives jdata12. Text that is no number counts as -1 and gives jdata-01.
QString GetBdeDatabaseName(const QString& practitionerNumber) {
    bool ok = false;
    int number = practitionerNumber.trimmed().toInt(&ok);
    if (!ok)
        number = -1;
    if (number == 1)
        return QStringLiteral("jdata");
    return QStringLiteral("jdata") + QString::asprintf("%.2d", number);
}

// Accepts exactly START or STOP in capitals; other text returns false without a log entry.
// pumpEvents is handed over so that the window can keep handling events during the wait.
bool ExecDBServiceCommand(const QString& command) {
    platform::ServiceControl& services = platform::serviceControl();
    QString error;
    bool done = false;
    if (command == u"START")
        done = services.start(serviceName, &error, pumpEvents);
    else if (command == u"STOP")
        done = services.stop(serviceName, &error, pumpEvents);
    else
        return false;
    // The callers' texts do not say why; the helper log is not open in the programs.
    if (!done)
        KOALog(llError, {QStringLiteral("＜DBFuncCommon.ExecDBServiceCommand＞") + command, error});
    return done;
}

bool IfStopToStartDB(QString& errMsg, bool showWait) {
    errMsg.clear();
    const QString tag = QStringLiteral("＜DBFuncCommon.IfStopToStartDB＞");
    const auto failed = [&](const QString& reason) { return failWith(errMsg, tag, reason); };
    bool exists = false;
    int state = 0;
    if (!GetServiceState(serviceName, exists, state))
        return failed(QStringLiteral("DBサービスの取得に失敗しました。"));
    if (!exists)
        return failed(QStringLiteral("DBサービスが存在しません。"));
    if (state == platform::ServiceRunning)
        return true;

    comWriteLog(
        clDetail,
        {tag + QStringLiteral("DBサービスが起動していないため、起動します(%1)").arg(state)});
    WaitBox box(showWait, QStringLiteral("DBサービスを起動しています。しばらくお待ちください。"));
    if (state == platform::ServiceStartPending) {
        for (int poll = 0; poll < 120; ++poll) {
            platform::sleepFor(pollInterval);
            if (!GetServiceState(serviceName, exists, state))
                return failed(QStringLiteral("DBサービスの取得に失敗しました。"));
            if (state == platform::ServiceRunning)
                return true;
            if (state == platform::ServiceStopped)
                return failed(QStringLiteral("DBサービスが起動しませんでした。(%1)").arg(state));
        }
        return failed(QStringLiteral("DBサービス起動タイムアウトしました。(%1)").arg(state));
    }
    if (state == platform::ServiceStopped) {
        if (ExecDBServiceCommand(QStringLiteral("START")))
            return true;
        return failed(QStringLiteral("DBサービス起動エラーです。"));
    }
    return failed(QStringLiteral("DBサービス状態が不正です(%1)").arg(state));
}

bool IfStartToStropDB(QString& errMsg, bool showWait) {
    errMsg.clear();
    const QString tag = QStringLiteral("＜DBFuncCommon.IfStartToStropDB＞");
    const auto failed = [&](const QString& reason) { return failWith(errMsg, tag, reason); };
    bool exists = false;
    int state = 0;
    if (!GetServiceState(serviceName, exists, state))
        return failed(QStringLiteral("DBサービスの取得に失敗しました。"));
    if (!exists) {
        comWriteLog(clDetail,
                    {tag + QStringLiteral("DBサービスが存在しないため、処理を終了します")});
        return true;
    }
    if (state == platform::ServiceStopped) {
        comWriteLog(clDetail,
                    {tag + QStringLiteral("DBサービスが停止しているため、処理を終了します")});
        return true;
    }

    comWriteLog(
        clDetail,
        {tag + QStringLiteral("DBサービスが停止していないため、停止します(%1)").arg(state)});
    WaitBox box(showWait, QStringLiteral("DBサービスを停止しています。しばらくお待ちください。"));
    if (state == platform::ServiceStartPending) {
        int poll = 0;
        for (; poll < 120; ++poll) {
            platform::sleepFor(pollInterval);
            if (!GetServiceState(serviceName, exists, state))
                return failed(QStringLiteral("DBサービスの取得に失敗しました。"));
            if (state == platform::ServiceRunning || state == platform::ServiceStopped)
                break;
        }
        if (poll == 120)
            comWriteLog(
                clError,
                {tag + QStringLiteral("DBサービス起動タイムアウトしました。(%1)").arg(state)});
    }
    if (state != platform::ServiceStopped && !ExecDBServiceCommand(QStringLiteral("STOP")))
        return failed(QStringLiteral("DBサービス停止エラーです。"));
    return true;
}

// Makes sure that my.ini holds interactive_timeout=604800, which is 7 days in seconds (7 x 24 x
// 3600). The server reads the file at startup, so a change needs a stop and a start; when the
// value is already there the service is left alone.
bool SetInteractiveTimeout(QString& errMsg, bool showWait) {
    errMsg.clear();
    const QString tag = QStringLiteral("＜DBFuncCommon.SetInteractiveTimeout＞");
    const QString required = QStringLiteral("604800");
    try {
        const QString ini = myIniPath();
        if (IniFile(ini).readString(QStringLiteral("mysqld"),
                                    QStringLiteral("interactive_timeout")) == required)
            return true;

        comWriteLog(clDetail, {tag + QStringLiteral("DBタイムアウト値を変更します。")});
        WaitBox box(showWait,
                    QStringLiteral("DBタイムアウト値を変更しています。しばらくお待ちください。"));
        QString stopMsg;
        // The inner calls pass false for showWait because this routine's own box is already up.
        if (!IfStartToStropDB(stopMsg, false)) {
            errMsg =
                QStringLiteral("DBタイムアウト値の変更に失敗しました。(DBサービス停止失敗)\r\n\r\n"
                               "詳細：") +
                stopMsg;
            comWriteLog(clError, {tag + errMsg});
            return false;
        }
        bool written = false;
        // The server is started again whatever happened to the file.
        try {
            written = comWriteIniFile(ini, QStringLiteral("mysqld"),
                                      QStringLiteral("interactive_timeout"), required);
            if (!written) {
                errMsg = QStringLiteral("DBタイムアウト値の変更に失敗しました。(My.ini設定失敗)");
                comWriteLog(clError, {tag + errMsg});
            }
        } catch (...) {
            // The start's own message is dropped here: the exception is passed on and the outer
            // handler builds errMsg from it.
            QString startMsg;
            IfStopToStartDB(startMsg, false);
            throw;
        }
        QString startMsg;
        const bool restarted = IfStopToStartDB(startMsg, false);
        if (!restarted) {
            // If the write failed too, both reasons are kept, separated by a blank line.
            if (!errMsg.isEmpty())
                errMsg += QStringLiteral("\r\n\r\n");
            errMsg +=
                QStringLiteral("DBタイムアウト値の変更に失敗しました。(DBサービス開始失敗)\r\n\r\n"
                               "詳細：") +
                startMsg;
            comWriteLog(clError, {tag + errMsg});
        }
        // A written value counts only if the server also came back.
        return written && restarted;
    } catch (const std::exception& e) {
        comWriteLogException(clError, QStringLiteral("except@SetInteractiveTimeout"), e);
        errMsg = QStringLiteral(
                     "DBタイムアウト値の変更に失敗しました。\r\n\r\n詳細：システムエラー発生\r\n") +
                 exceptionTypeName(e) + QStringLiteral("\r\n") + exceptionMessage(e);
        return false;
    }
}

bool ExecSQLFile(const QString& folder, const QStringList& files, const QString& databaseName) {
    if (!FTDBConnect)
        return false; // the account and databases come from the connection module
    const QString errorLog = folder + QStringLiteral("\\MSQLError.log");
    platform::deleteFile(errorLog);

    const TDBConnection& main = FTDBConnect->FMainCon;
    const std::optional<QString> user = optionValue(main.userName);
    const std::optional<QString> password = optionValue(main.password);
    if (!user || !password) {
        const QString reason = QStringLiteral(
            "＜DBFuncCommon.ExecSQLFile＞ユーザー名かパスワードに、mysqlの設定ファイル"
            "に書けない文字(NUL)があるか、長すぎます。");
        QFile log(platform::mapPath(errorLog));
        if (log.open(QIODevice::Append))
            log.write((reason + u'\n').toUtf8());
        comWriteLog(clError, {reason});
        return false;
    }
    // The account goes to the client in an option file only its owner can read, in the user's
    // own folder, never on its command line; the file is removed when the run ends.
    const QString options = writeClientOptions(
        QStringLiteral("[client]\nuser=%1\npassword=%2\nhost=127.0.0.1\nport=%3\n")
            .arg(*user, *password)
            .arg(FTDBConnect->FPortNo)
            .toUtf8());
    if (options.isEmpty())
        return false;
    const auto removeOptions = qScopeGuard([&] { platform::deleteFile(options); });

    const QString client = GetMariaDBPath() + QStringLiteral("\\bin\\mysql.exe");
    int exitCode = 0;
    for (const QString& file : files) {
        const QString name = QString(file).replace(u'\\', u'/').section(u'/', -1);
        QString database;
        if (name.startsWith(QStringLiteral("ezr_")))
            database = FTDBConnect->FEZRCon.database;
        else if (name.startsWith(QStringLiteral("jhk_")))
            database = FTDBConnect->FJHKCon.database;
        else
            database = databaseName.isEmpty() ? main.database : databaseName;

        platform::ProcessRequest request;
        request.arguments = {
            client, QStringLiteral("--defaults-extra-file=") + QDir::toNativeSeparators(options),
            QStringLiteral("--default-character-set=utf8mb4")};
        if (!database.isEmpty())
            request.arguments << QStringLiteral("--database=") + database;
        request.showState = platform::SwHide;
        request.standardInputFile = folder + u'\\' + name;
        request.standardOutputFile = platform::nullDevice(); // a hidden console
        request.standardErrorFile = errorLog;
        request.pumpEvents = pumpEvents;
        exitCode = platform::runProcess(request);
        if (exitCode == -1)
            return false;
    }
    if (GetFileSizeOf(errorLog) > 0)
        exitCode = 999;
    return exitCode == 0;
}

// Conversion is recorded by the mere existence of a marker file per database, such as
// KoaEndConvjdata02; its content is not read.
bool IsDBConverted(const QString& databaseName) {
    return QFileInfo::exists(platform::mapPath(
        GetRevezorInstallPath() + QStringLiteral("\\DBJob\\Keep\\KoaEndConv") + databaseName));
}

// A backtick inside the name is doubled, so it cannot end the quoted identifier early.
QString QuoteIdent(const QString& name) {
    return u'`' + QString(name).replace(u'`', QStringLiteral("``")) + u'`';
}

// Splits at the first dot: "jdata.a.b" gives database jdata and table a.b. Without a dot, or with
// one in first place, the whole text is the table and the database stays empty.
TTableName SplitTableName(const QString& name) {
    const qsizetype dot = name.indexOf(u'.');
    if (dot <= 0)
        return {QString(), name};
    return {name.left(dot), name.mid(dot + 1)};
}

// A table name that itself contains a dot would be split here; the overload with a separate
// database argument keeps it whole.
QString QuoteTableName(const QString& name) {
    const TTableName parts = SplitTableName(name);
    return parts.database.isEmpty() ? QuoteIdent(parts.table)
                                    : QuoteTableName(parts.database, parts.table);
}

QString QuoteTableName(const QString& database, const QString& table) {
    return QuoteIdent(database) + u'.' + QuoteIdent(table);
}

// Doubles the chosen quote character, so it's becomes 'it''s' with single quotes. A backslash is
// refused with an exception because the server by default reads it as the start of an escape.
QString QuoteText(const QString& text, QChar quote) {
    if (text.contains(u'\\'))
        throw databaseError(QStringLiteral("SQL文の文字列に \\ は使用できません"));
    return quote + QString(text).replace(quote, QString(2, quote)) + quote;
}

// Builds a quoted LIKE pattern in which underscore and percent stand for themselves: a_b becomes
// 'a\_b'. A backslash becomes an underscore, which matches any one character, so the pattern can
// also find other names and an exact match needs a comparison of the results.
QString QuoteLikeText(const QString& text) {
    QString pattern;
    for (const QChar c : text) {
        if (c == u'\\')
            pattern += u'_';
        else if (c == u'_' || c == u'%')
            pattern += u'\\' + QString(c);
        else if (c == u'\'')
            pattern += QStringLiteral("''");
        else
            pattern += c;
    }
    return u'\'' + pattern + u'\'';
}

void SetFieldStrOrNull(TDBField field, const QString& text) {
    if (text.isEmpty())
        field.clear();
    else
        field.setAsString(text);
}

// Text such as "12" is stored as a number; empty text, "1a" or a number too large for int clears
// the field instead of storing 0.
void SetFieldIntOrNull(TDBField field, const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok)
        field.setAsInteger(value);
    else
        field.clear();
}

// Null is set with an explicit type, since an empty value alone would not tell which type the
// parameter has.
void SetParamStrOrNull(TDBParam& param, const QString& text) {
    if (text.isEmpty())
        param.setNull(QMetaType::QString);
    else
        param.setValue(text);
}

void SetParamDateOrNull(TDBParam& param, const QDateTime& date) {
    if (!date.isValid())
        param.setNull(QMetaType::QDateTime);
    else
        param.setValue(date);
}

// Only the NO_DATA text becomes a null value; empty text is passed on as text, unlike in
// SetParamStrOrNull. The type is set first because a null QVariant carries none.
void SetParamStrOrNoData(TDBParam& param, const QString& text, int index) {
    param.dataType = QMetaType::QString;
    param.setValueAt(index, text == QString::fromUtf8(NO_DATA) ? QVariant() : QVariant(text));
}

// The reading counterpart of SetParamStrOrNoData: null comes back as the NO_DATA text, which keeps
// it distinct from an empty string.
QString GetFieldStrOrNoData(TDBField field) {
    return field.isNull() ? QString::fromUtf8(NO_DATA) : field.asString();
}
