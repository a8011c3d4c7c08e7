/*
 * Runs a test program with a QApplication as its application object.
 */
#include "TestMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    runTestProgram<QApplication>(argc, argv);
}
