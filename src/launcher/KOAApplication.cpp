/*
 * Wraps each event delivery in a try block: a std::exception that gets out is logged first, then
 * shown, and the event counts as not handled.
 */
#include "launcher/KOAApplication.h"

#include "common/KOACommon.h"
#include "common/SmkException.h"
#include "common/UiServices.h"

void KOAHandleException(const std::exception& e) {
    KOALogException(llError, QStringLiteral("except@Application"), e);
    uiServices().messageBox(UiServices::Box::Error, systemErrorText(e));
}

bool TKOAApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        KOAHandleException(e);
        return false;
    }
}
