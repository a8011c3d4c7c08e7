#include "launcher/KOAApplication.h"
#include "platform/Process.h"
#include "ui/WidgetUi.h"

int main(int argc, char** argv) {
    int code = 0;
    {
        platform::restrictLoading();
        platform::prepareProcess();
        TKOAApplication app(argc, argv);
        platform::prepareApplication();
        KOAInitWidgetUi(app);
        code = KOASMKProgram();
    }
    platform::endProcess(code);
}
