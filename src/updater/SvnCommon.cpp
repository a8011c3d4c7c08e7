#include "updater/SvnCommon.h"

#include "common/FuncCommon.h"
#include "common/KOACommon.h"
#include "common/Settings.h"
#include "common/UiServices.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/DrivePath.h"
#include "platform/Files.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct SvnState {
    QString productionRoot;
    QString testRoot;
    bool practiceApplication = false;
};

SvnState& state() {
    static SvnState s;
    return s;
}

// Options every command gets: no prompt, and the configuration folder when one is set.
QStringList commonOptions() {
    QStringList options{QStringLiteral("--non-interactive")};
    const QString configDir = KOAReadSetting(KOASetting::SvnConfigDir);
    if (!configDir.isEmpty())
        options << QStringLiteral("--config-dir") << platform::mapPath(configDir);
    return options;
}

QStringList nativePaths(const QStringList& paths) {
    QStringList native;
    for (const QString& path : paths)
        native << platform::mapPath(path);
    return native;
}

// The paths as the log shows them: each in quotation marks, separated by one blank.
QString quotedPathList(const QStringList& paths) {
    QStringList quoted;
    for (const QString& path : paths)
        quoted << u'"' + path + u'"';
    return quoted.join(u' ');
}

// Runs the client waiting in 100-ms slices; `input` not null goes to its standard input.
int runClient(const TSvnPrm& prm, const QStringList& arguments, const QByteArray& input,
              const QString& outputFile = {}, const QString& errorFile = {}) {
    try {
        platform::ProcessRequest request;
        request.arguments = QStringList{prm.svnExePath} + arguments;
        request.showState = platform::SwHide;
        const QFileInfo program(platform::mapPath(prm.svnExePath));
        if (program.dir().exists())
            request.workingFolder = program.absolutePath();
        request.standardInputData = input;
        request.standardOutputFile = outputFile;
        request.standardErrorFile = errorFile;
        request.pumpEvents = [] { uiServices().processEvents(); };
        return platform::runProcess(request);
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@SvnExecute"), e);
        return 999;
    }
}

QByteArray passwordInput(TSvnSvr server) {
    // The client reads the password up to the end of its input or a line end, which is CR LF for
    // the Windows client and LF elsewhere; the other one would become part of the password. With
    // no line end both read it whole. It is taken as UTF-8 on both systems.
    return SvnGetPassword(server).toUtf8();
}

// One command talking to the repository.
int execute(const TSvnPrm& prm, const QStringList& subcommand, const QStringList& operands) {
    return SvnExecute(prm, SvnCommandArguments(prm.svnServer, subcommand, operands));
}

// A missing file counts as empty output.
QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!QFileInfo::exists(path) || !file.open(QIODevice::ReadOnly))
        return {};
    // The Windows client ends its lines with CR LF.
    return QString::fromLocal8Bit(file.readAll()).remove(u'\r').split(u'\n');
}

// Capture folders carry the process id of their updater, so that a later run can tell the ones
// that a killed run left behind.
const QString capturePrefix = QStringLiteral("KOAUpdate-svn-");

QString captureTemplate() {
    return KOAPathJoin(platform::tempFolder(),
                       capturePrefix + QString::number(QCoreApplication::applicationPid()) +
                           QStringLiteral("-XXXXXX"));
}

// The files a capture folder holds; its clean-up removes these and nothing else.
const QStringList captureFiles{QStringLiteral("stdOut.txt"), QStringLiteral("stdErr.txt")};

// Another process may hold a file a moment after the client has ended (on Windows a scanner, or
// Wine's console host); the folder goes once it lets go.
void removeWhenReleased(QTemporaryDir& folder) {
    if (!folder.isValid())
        return;
    folder.setAutoRemove(false);
    for (int attempt = 0; !platform::removeOwnFolder(folder.path(), captureFiles) && attempt < 40;
         ++attempt)
        platform::sleepFor(std::chrono::milliseconds(50));
}

// One capture run: the client's output goes to files in a private temporary folder, removed with
// this object whatever happens. Without that folder the run counts as failed.
class Capture {
public:
    Capture(const TSvnPrm& prm, const QStringList& arguments, const QByteArray& input) {
        if (m_folder.isValid())
            m_code = runClient(prm, arguments, input, outputFile(), errorFile());
    }
    ~Capture() { removeWhenReleased(m_folder); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    int code() const { return m_code; }
    QString outputFile() const { return m_folder.filePath(QStringLiteral("stdOut.txt")); }
    QString errorFile() const { return m_folder.filePath(QStringLiteral("stdErr.txt")); }

private:
    QTemporaryDir m_folder{captureTemplate()};
    int m_code = 999;
};

} // namespace

void SvnRemoveStaleCaptures() {
    // This runs before our first capture.
    for (const QString& folder :
         platform::leftoversOfEndedRuns(platform::tempFolder(), capturePrefix))
        platform::removeOwnFolder(folder, captureFiles);
}

void SvnSetRepositoryRoots(const QString& productionRoot, const QString& testRoot) {
    state().productionRoot = productionRoot;
    state().testRoot = testRoot;
}

QString SvnGetRepositoryRoot(TSvnSvr server) {
    return server == svnTEST ? state().testRoot : state().productionRoot;
}

QString SvnGetUserName(TSvnSvr) {
    return KOAReadSetting(KOASetting::SvnUserName);
}

QString SvnGetPassword(TSvnSvr) {
    return KOAReadSetting(KOASetting::SvnPassword);
}

void SvnSetCallerMode(bool practiceApplication) {
    state().practiceApplication = practiceApplication;
}

bool SvnGetCallerMode() {
    return state().practiceApplication;
}

QStringList SvnCommandArguments(TSvnSvr server, const QStringList& subcommand,
                                const QStringList& operands) {
    return subcommand +
           QStringList{QStringLiteral("--username"), SvnGetUserName(server),
                       QStringLiteral("--password-from-stdin"), QStringLiteral("--no-auth-cache")} +
           commonOptions() + operands;
}

int SvnExecute(const TSvnPrm& prm, const QStringList& arguments, QString* errorOutput) {
    if (errorOutput) {
        errorOutput->clear();
        QTemporaryDir folder(captureTemplate());
        // Without a private folder the command still runs, only its messages are lost.
        if (folder.isValid()) {
            const QString errorFile = folder.filePath(QStringLiteral("stdErr.txt"));
            const int code = runClient(prm, arguments, passwordInput(prm.svnServer), {}, errorFile);
            *errorOutput = fileLines(errorFile).join(u'\n').trimmed();
            removeWhenReleased(folder);
            return code;
        }
    }
    return runClient(prm, arguments, passwordInput(prm.svnServer));
}

bool SvnIsRegistered(const TSvnPrm& prm, const QString& url, bool& registered) {
    registered = false;
    const Capture capture(
        prm,
        SvnCommandArguments(prm.svnServer, {QStringLiteral("list")},
                            {QStringLiteral("--depth"), QStringLiteral("empty"), url}),
        passwordInput(prm.svnServer));
    if (capture.code() == 0) {
        registered = true;
        return true;
    }
    for (const QString& line : fileLines(capture.errorFile())) {
        if (line.contains(QStringLiteral("E200009"), Qt::CaseInsensitive))
            return true;
    }
    SvnLog(clError, {QStringLiteral("【SVNフォルダ・ファイル登録チェックエラー】")});
    return false;
}

bool SvnHasUnversioned(const TSvnPrm& prm, const QString& path, bool& unversioned,
                       bool* unfinished) {
    unversioned = false;
    if (unfinished)
        *unfinished = false;
    // A local command: no account.
    const Capture capture(
        prm, QStringList{QStringLiteral("st")} + commonOptions() << platform::mapPath(path), {});
    if (capture.code() != 0) {
        SvnLog(clError, {QStringLiteral("【SVNフォルダ・ファイル管理外チェックエラー】")});
        return false;
    }
    for (const QString& line : fileLines(capture.outputFile())) {
        if (line.startsWith(u'?')) {
            unversioned = true;
            break;
        }
        if (unfinished && !line.trimmed().isEmpty())
            *unfinished = true;
    }
    return true;
}

bool SvnCheckoutImmediates(const TSvnPrm& prm, const QString& url, const QString& path) {
    const int code = execute(prm, {QStringLiteral("co")},
                             {QStringLiteral("-q"), url, QStringLiteral("--depth"),
                              QStringLiteral("immediates"), platform::mapPath(path)});
    SvnLog(clInfo, {code, "co", path});
    return code == 0;
}

bool SvnUpdateSetDepthEmpty(const TSvnPrm& prm, const QString& path) {
    const int code = execute(prm, {QStringLiteral("update")},
                             {QStringLiteral("-q"), QStringLiteral("--set-depth"),
                              QStringLiteral("empty"), platform::mapPath(path)});
    SvnLog(clInfo, {code, "update", "--set-depth empty", path});
    return code == 0;
}

bool SvnCleanup(const TSvnPrm& prm, const QString& path) {
    const int code =
        execute(prm, {QStringLiteral("cleanup")}, {QStringLiteral("-q"), platform::mapPath(path)});
    SvnLog(clInfo, {code, "cleanup", path});
    return code == 0;
}

bool SvnRevertRecursive(const TSvnPrm& prm, const QString& path) {
    const int code = execute(prm, {QStringLiteral("revert"), QStringLiteral("-R")},
                             {QStringLiteral("-q"), platform::mapPath(path)});
    SvnLog(clInfo, {code, "revert", "-R", path});
    return code == 0;
}

bool SvnUpdate(const TSvnPrm& prm, const QString& path) {
    return SvnUpdateList(prm, {path});
}

bool SvnUpdateList(const TSvnPrm& prm, const QStringList& paths) {
    const int code = execute(prm, {QStringLiteral("update")},
                             QStringList{QStringLiteral("-q")} + nativePaths(paths));
    SvnLog(clInfo, {code, "update", quotedPathList(paths)});
    return code == 0;
}

bool SvnAdd(const TSvnPrm& prm, const QString& path) {
    const int code =
        execute(prm, {QStringLiteral("add")}, {QStringLiteral("-q"), platform::mapPath(path)});
    SvnLog(clInfo, {code, "add", path});
    return code == 0;
}

bool SvnCommit(const TSvnPrm& prm, const QString& path, const QString& message) {
    return SvnCommitList(prm, {path}, message);
}

bool SvnCommitList(const TSvnPrm& prm, const QStringList& paths, const QString& message) {
    const int code = execute(prm, {QStringLiteral("commit"), QStringLiteral("-m"), message},
                             QStringList{QStringLiteral("-q")} + nativePaths(paths));
    SvnLog(clInfo, {code, "commit", quotedPathList(paths)});
    return code == 0;
}

QString SvnGetWindowsClass(const platform::OsVersionInfo& version) {
    QString result = QStringLiteral("Windows10未満");
    if (unsigned(version.majorVersion) >= 10) {
        result = QStringLiteral("Windows10");
        if (unsigned(version.buildNumber) > 21999)
            result = QStringLiteral("Windows11以上");
    }
    return result;
}

void SvnLog(int level, std::initializer_list<LogValue> values) {
    if (state().practiceApplication)
        return;
    static const int mainLevel[] = {llAll,  llDebug, llInfo,  llInfo,
                                    llWarn, llError, llFatal, llNone};
    if (level < clAll || level > clNone)
        return;
    KOALog(mainLevel[level], values);
}
