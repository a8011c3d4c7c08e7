#include "KOASMKMain.h"

#include <QAction>

void TKOAMainForm::KOAVersionCheckActionExecute() {
    KOAVersionUpAction->setEnabled(false);
}

void TKOAMainForm::KOAVersionUpActionExecute() {}
