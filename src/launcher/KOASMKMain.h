#pragma once

#include <QMainWindow>

// The launcher's one window. Registered under the window class "TKOAMainForm", so that a second
// launcher can restore and raise it.
class TKOAMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TKOAMainForm(QWidget* parent = nullptr);

    void restoreAndRaise();
};
