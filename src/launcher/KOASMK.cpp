#include "launcher/KOAApplication.h"

int main(int argc, char** argv) {
    TKOAApplication app(argc, argv);
    return KOASMKProgram();
}
