#include "KOASMKMain.h"

#include "DBConnect.h"
#include "DBModules.h"
#include "DMDate.h"
#include "FuncCommon.h"
#include "KOACommon.h"
#include "SingleInstance.h"

TKOAMainForm::TKOAMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TKOAMainForm"));
    setWindowTitle(KOAGetAppVersionInfo(veProductName));
    resize(960, 640);
    platform::registerWindowClass(QStringLiteral("TKOAMainForm"), [this] { restoreAndRaise(); });
    // The window's creation finishes the start-up: the database modules, connections and eras.
    CreateDBModules();
    if (FTDBConnect->ConnectMain(QStringLiteral("jdata")))
        TFDMDate::LoadNengoListAtStart();
    if (IsJHKConnectIni())
        FTDBConnect->ConnectJHK();
}

void TKOAMainForm::restoreAndRaise() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}
