#pragma once

#include <QMainWindow>

// The launcher's one window. Registered under the window class "TKOAMainForm", so that a second
// launcher can restore and raise it. Creating it creates the database modules, connects to the
// practice database (and the switching system's) and reads the era list; the program releases
// the modules after it.
class TKOAMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TKOAMainForm(QWidget* parent = nullptr);

    void restoreAndRaise();
};
