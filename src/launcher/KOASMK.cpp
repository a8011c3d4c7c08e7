// The launcher's program body: single instance, log, main window, message loop. The exit code is
// 0 on every path.
#include "KOACommon.h"
#include "KOASMKMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!KOAIsFirstInstance(QStringLiteral("KOASMK"), QStringLiteral("TKOAMainForm")))
        return 0;
    KOALogInit(llInfo);
    TKOAMainForm form;
    form.show();
    app.exec();
    return 0;
}
