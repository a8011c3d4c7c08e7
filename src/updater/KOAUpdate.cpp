// The updater's program: the whole run once, its result code as the exit code.
#include "platform/Process.h"
#include "ui/WidgetUi.h"
#include "updater/KoaUpdateFunc.h"

#include <QApplication>

int main(int argc, char** argv) {
    int code = 0;
    {
        platform::restrictLoading();
        platform::prepareProcess();
        QApplication app(argc, argv);
        platform::prepareApplication();
        KOAInitWidgetUi(app);
        code = KOAUpdateProgram(app.arguments());
    }
    platform::endProcess(code);
}
