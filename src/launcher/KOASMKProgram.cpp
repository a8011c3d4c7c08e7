// The launcher's run: single instance, log, migration check, database service, main window,
// message loop, release. The exit code is 0 on every path.
#include "common/KOACommon.h"
#include "common/UiServices.h"
#include "db/DBConnect.h"
#include "db/DBFuncCommon.h"
#include "launcher/KOAApplication.h"
#include "launcher/KOASMKMain.h"
#include "practicedata/DBModules.h"
#include "versionup/VersionUpCom.h"

int KOASMKProgram() {
    if (!KOAIsFirstInstance(QStringLiteral("KOASMK"), QStringLiteral("TKOAMainForm")))
        return 0;
    KOALogInit(llInfo);
    if (!IsDBConverted(QStringLiteral("jdata"))) {
        uiServices().messageBox(UiServices::Box::Error,
                                QStringLiteral("新DBに移行する必要があります。"));
        return 0;
    }
    QString errMsg;
    if (!SetInteractiveTimeout(errMsg, true))
        uiServices().messageBox(UiServices::Box::Error, errMsg);
    if (!IfStopToStartDB(errMsg, true)) {
        uiServices().messageBox(UiServices::Box::Error,
                                QStringLiteral("DBサービスの起動に失敗しました。\r\n(") + errMsg +
                                    u')');
        return 0;
    }
    {
        // The internet check waits on the network; it goes on while the window is built.
        TKOAMainForm form(nullptr, std::async(std::launch::async, KOAIsInternet));
        if (FTDBConnect && !FTDBConnect->FConErr) {
            form.show();
            QApplication::exec();
        }
    }
    if (VersionCom)
        VersionCom->EndModuleVerup();
    FreeVersionCom();
    FreeDBModules();
    return 0;
}
