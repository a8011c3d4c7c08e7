#pragma once

#include "common/UiServices.h"

#include <memory>

class QApplication;
class QIcon;
class QWidget;

// The widgets of the two programs behind the UI services: the toolkit's modal message boxes
// centred on the screen, the wait box, the about box with the application's icon, and the wait
// cursor.
std::unique_ptr<UiServices> WidgetUiServices();

// A program's set-up of its windows: the application's icon and the widget UI services.
void KOAInitWidgetUi(QApplication& app);

// The programs' own icon, for their windows and the about box.
QIcon KOAApplicationIcon();

// Brings the window to the front and gives it the input focus.
void ForceForegroundWindow(QWidget* window);
