// The updater's program: the whole run once, its result code as the exit code.
#include "KoaUpdateFunc.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return KOAUpdateProgram(app.arguments());
}
