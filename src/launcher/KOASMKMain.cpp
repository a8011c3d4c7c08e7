#include "KOASMKMain.h"

#include "KOACommon.h"
#include "SingleInstance.h"

TKOAMainForm::TKOAMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TKOAMainForm"));
    setWindowTitle(KOAGetAppVersionInfo(veProductName));
    resize(960, 640);
    platform::registerWindowClass(QStringLiteral("TKOAMainForm"), [this] { restoreAndRaise(); });
}

void TKOAMainForm::restoreAndRaise() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}
