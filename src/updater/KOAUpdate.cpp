// The updater's program body: single instance, log, migration check, progress window, the run,
// the launcher's restart, release. The exit code is the run's result code.
#include "AppInfo.h"
#include "DBFuncCommon.h"
#include "DBModules.h"
#include "DMDate.h"
#include "DMUpload.h"
#include "KOACommon.h"
#include "KOAUpdateMain.h"
#include "KoaUpdateFunc.h"
#include "UiServices.h"
#include "VersionUpCom.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!KOAIsFirstInstance(QStringLiteral("KOAUpdate"), QString()))
        return 0;
    KOALogInit(llInfo);
    const QStringList arguments = app.arguments();
    QString commandLine = platform::applicationFilePath() + u' ';
    for (qsizetype i = 1; i < arguments.size(); ++i)
        commandLine += arguments[i] + u' ';
    KOALog(llInfo, {QStringLiteral("KOAUpdate開始"), commandLine});

    if (!IsDBConverted(QStringLiteral("jdata"))) {
        uiServices().messageBox(UiServices::Box::Error,
                                QStringLiteral("新DBに移行する必要があります。"));
        KOALog(llInfo, {QStringLiteral("KOAUpdate終了"), QStringLiteral("新DB未移行")});
        return 0;
    }

    auto form = std::make_unique<TKOAUpdateForm>();
    form->show();
    CreateDBModules();
    TFDMDate::LoadNengoListAtStart();
    CreateVersionCom();
    VersionCom->InitModuleVerup();
    CreateDMUpload();
    uiServices().processEvents();

    const TUpdateRun run = ExecUpdate(arguments);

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
