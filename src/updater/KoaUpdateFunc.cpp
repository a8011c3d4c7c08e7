#include "updater/KoaUpdateFunc.h"

#include "common/KOACommon.h"
#include "common/Settings.h"
#include "common/UiServices.h"
#include "db/DBFuncCommon.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/DrivePath.h"
#include "practicedata/DBModules.h"
#include "practicedata/DMDate.h"
#include "updater/DMUpload.h"
#include "updater/KOAUpdateMain.h"
#include "updater/SvnCommon.h"
#include "versionup/VersionUpCom.h"

#include <QFileInfo>
#include <future>

namespace {

struct CommandResult {
    int code;
    QString errorOutput;
};

CommandResult runFolderCommand(const QString& svnPath, const QStringList& subcommand,
                               const QStringList& operands) {
    TSvnPrm prm;
    prm.svnExePath = svnPath;
    prm.svnServer = svnPRO;
    CommandResult result;
    result.code = SvnExecute(prm, SvnCommandArguments(prm.svnServer, subcommand, operands),
                             &result.errorOutput);
    return result;
}

struct TLogEntry {
    int level;
    QStringList values;
};

struct TFolderUpdate {
    int code = 0;         // 0 when every command succeeded, else the code of the last that failed
    QList<TLogEntry> log; // the entries for the log, not yet written
};

void note(QList<TLogEntry>& log, int level, std::initializer_list<LogValue> values) {
    log.append({level, LogValue::texts(values)});
}

// The client's own words name the cause of a failure (server down, refused account, ...); a
// client that never started has none.
void noteCause(QList<TLogEntry>& log, const QString& svnPath, const CommandResult& result) {
    if (result.code == -1 && result.errorOutput.isEmpty())
        note(log, llError,
             {result.code, QStringLiteral("プロセスの起動に失敗しました。(%1)").arg(svnPath)});
    else if (result.code != 0 && !result.errorOutput.isEmpty())
        note(log, llError, {result.code, QString(result.errorOutput).replace(u'\n', u' ')});
}

// Brings the working copy `folder` up to date, or checks it out from `rootUrl` followed by the
// folder's name when nothing is there.
TFolderUpdate UpdateWorkingCopy(const QString& svnPath, const QString& rootUrl,
                                const QString& folder) {
    const QString nativeFolder = platform::mapPath(folder);
    TFolderUpdate update;
    // A folder without its administrative area (a checkout killed before it was written) is no
    // working copy: clean-up, revert and update would fail on every run, so it is checked out
    // again, taking over what lies there already.
    const QFileInfo info(nativeFolder);
    const bool orphan = info.isDir() && !QFileInfo::exists(nativeFolder + QStringLiteral("/.svn"));
    if (info.exists() && !orphan) {
        // The suffix "\*.*" stands for every item directly inside the folder: a revert one level
        // deep.
        const struct {
            const char* stem;
            QStringList subcommand;
            const char* suffix;
        } commands[] = {
            {"cleanup", {QStringLiteral("cleanup")}, ""},
            {"revert",
             {QStringLiteral("revert"), QStringLiteral("--depth"), QStringLiteral("immediates")},
             "\\*.*"},
            {"update", {QStringLiteral("update")}, ""},
        };
        for (const auto& command : commands) {
            const CommandResult result =
                runFolderCommand(svnPath, command.subcommand, {QStringLiteral("-q"), nativeFolder});
            note(update.log, llInfo,
                 {result.code, svnPath + u' ' + QString::fromLatin1(command.stem), folder,
                  QString::fromLatin1(command.suffix)});
            noteCause(update.log, svnPath, result);
            if (result.code != 0)
                update.code = result.code;
        }
    } else {
        const QString url = rootUrl + QFileInfo(nativeFolder).fileName();
        QStringList operands{QStringLiteral("-q"), url, nativeFolder};
        if (orphan)
            operands.prepend(QStringLiteral("--force"));
        const CommandResult result = runFolderCommand(svnPath, {QStringLiteral("co")}, operands);
        note(update.log, llInfo, {result.code, "co", folder});
        noteCause(update.log, svnPath, result);
        update.code = result.code;
        if (orphan && result.code == 0) {
            // What lay there already may be half written: the repository's files win.
            const CommandResult revert =
                runFolderCommand(svnPath, {QStringLiteral("revert"), QStringLiteral("-R")},
                                 {QStringLiteral("-q"), nativeFolder});
            note(update.log, llInfo, {revert.code, svnPath + QStringLiteral(" revert -R"), folder});
            noteCause(update.log, svnPath, revert);
            update.code = revert.code;
        }
    }
    return update;
}

} // namespace

bool ExecKaiinUpload() {
    try {
        SvnSetCallerMode(false);
        QString errMsg;
        return FDMUpload->UploadKaiinInfo(errMsg);
    } catch (const std::exception& e) {
        // The launcher reads a failed upload from the result code.
        KOALogException(llError, QStringLiteral("except@ExecKaiinUpload"), e);
        return false;
    }
}

TUpdateRun ExecUpdate(const QStringList& arguments) {
    TUpdateRun run;
    const QString rootUrl = KOAReadSetting(KOASetting::RepositoryUrl);
    // The test root is a setting like the production root: a workstation pointed at another
    // repository uploads its member data there.
    SvnSetRepositoryRoots(rootUrl, KOAReadSetting(KOASetting::TestRepositoryUrl));

    // Without internet the switches are not read: the launcher comes back even after "/n".
    if (!KOAIsInternet()) {
        run.resultCode = 100;
        return run;
    }
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"/f")
            run.forcedRun = true;
        else if (arguments[i] == u"/n")
            run.restartLauncher = false;
    }

    const QString home = KOAGetHomeDirectory();
    const QString svnPath =
        KOAPathJoin(KOAPathJoin(home, QStringLiteral("subversion")), QStringLiteral("svn.exe"));
    QStringList folders{QStringLiteral("bin"), QStringLiteral("data")};
    if (run.forcedRun) {
        platform::sleepFor(std::chrono::milliseconds(500));
        folders << QStringLiteral("VQR_JH_M");
    }
    // The folders are separate working copies, so their commands run side by side. Each folder's
    // entries go to the log together, in the folders' order, as soon as it and the folders before
    // it are done; the last failing command in that order gives the result, as if they had run
    // one after the other.
    std::vector<std::future<TFolderUpdate>> updates;
    for (const QString& name : folders)
        updates.push_back(std::async(std::launch::async, UpdateWorkingCopy, svnPath, rootUrl,
                                     KOAPathJoin(home, name)));
    for (std::future<TFolderUpdate>& update : updates) {
        const TFolderUpdate done = update.get();
        for (const TLogEntry& entry : done.log)
            KOALog(entry.level, entry.values);
        if (done.code != 0)
            run.resultCode = done.code;
    }
    return run;
}

void RestartLauncher(int resultCode) {
    const QString home = KOAGetHomeDirectory();
    const QString bin = KOAPathJoin(home, QStringLiteral("bin"));
    // A failed copy leaves the old file whole.
    for (const char* name : {"KOASMK.exe", "libmysql.dll"})
        KOACopyFile(KOAPathJoin(bin, QString::fromLatin1(name)),
                    KOAPathJoin(home, QString::fromLatin1(name)));
    KOAShellExecute(KOAPathJoin(home, QStringLiteral("KOASMK.exe")), QString::number(resultCode));
}

int KOAUpdateProgram(const QStringList& arguments) {
    if (!KOAIsFirstInstance(QStringLiteral("KOAUpdate"), QString()))
        return 0;
    KOALogInit(llInfo);
    QString commandLine = platform::applicationFilePath() + u' ';
    for (qsizetype i = 1; i < arguments.size(); ++i)
        commandLine += arguments[i] + u' ';
    KOALog(llInfo, {QStringLiteral("KOAUpdate開始"), commandLine});
    SvnRemoveStaleCaptures();

    if (!IsDBConverted(QStringLiteral("jdata"))) {
        uiServices().messageBox(UiServices::Box::Error,
                                QStringLiteral("新DBに移行する必要があります。"));
        KOALog(llInfo, {QStringLiteral("KOAUpdate終了"), QStringLiteral("新DB未移行")});
        return 0;
    }

    // The internet check and the working copies wait on the network and on svn; they go on while
    // the window and the modules are set up, and the window repaints in 100-ms slices until they
    // are done.
    std::future<TUpdateRun> work = std::async(std::launch::async, ExecUpdate, arguments);

    auto form = std::make_unique<TKOAUpdateForm>();
    form->show();
    CreateDBModules();
    TFDMDate::LoadNengoListAtStart();
    CreateVersionCom();
    VersionCom->InitModuleVerup();
    CreateDMUpload();
    do
        uiServices().processEvents();
    while (work.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
    TUpdateRun run = work.get();

    if (run.resultCode == 0 && !run.forcedRun && !ExecKaiinUpload())
        run.resultCode = 101;
    uiServices().processEvents();
    KOALog(llInfo, {QStringLiteral("KOAUpdate終了"), run.resultCode});
    if (run.restartLauncher)
        RestartLauncher(run.resultCode);

    uiServices().processEvents();
    form.reset();
    VersionCom->EndModuleVerup();
    FreeVersionCom();
    FreeDMUpload();
    FreeDBModules();
    return run.resultCode;
}
