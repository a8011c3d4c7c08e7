#pragma once

#include <QApplication>
#include <exception>

// Reports an error that no routine handled, the way a Windows program's application object does:
// the system-error box and an ERROR log entry; the program goes on.
void KOAHandleException(const std::exception& e);

// The launcher's application object: an error that escapes an event handler is reported by
// KOAHandleException and the message loop goes on, instead of ending the program.
class TKOAApplication : public QApplication {
public:
    TKOAApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// The launcher's run from its single-instance guard to the release of the database modules; its
// exit code, 0 on every path.
int KOASMKProgram();
