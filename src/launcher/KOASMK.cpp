#include "launcher/KOAApplication.h"
#include "ui/WidgetUi.h"

int main(int argc, char** argv) {
    TKOAApplication app(argc, argv);
    KOAInitWidgetUi(app);
    return KOASMKProgram();
}
