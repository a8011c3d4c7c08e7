// The updater's program: the whole run once, its result code as the exit code.
#include "ui/WidgetUi.h"
#include "updater/KoaUpdateFunc.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    KOAInitWidgetUi(app);
    return KOAUpdateProgram(app.arguments());
}
