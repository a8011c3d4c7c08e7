// The updater's program: the whole run once, its result code as the exit code.
#include "common/UiServices.h"
#include "updater/KoaUpdateFunc.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setWindowIcon(KOAApplicationIcon());
    return KOAUpdateProgram(app.arguments());
}
