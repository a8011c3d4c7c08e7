#pragma once

#include <QString>
#include <memory>

// What the shared modules need of the window system: modal message boxes, the wait box shown
// during long database-service operations, the about box, the wait cursor while a connection
// opens, and letting windows repaint while a child process runs. The programs set the widgets'
// implementation (ui/WidgetUi.h); tests replace it to read the texts and answer the boxes.
class UiServices {
public:
    enum class Box { Error, Information, Confirmation, Warning };
    enum Answer { Ok = 1, Yes = 6, No = 7 };

    virtual ~UiServices() = default;
    // A modal box centred on the screen. An empty title means the kind's own ("エラー", "情報",
    // "確認", "警告"). Confirmation boxes answer Yes or No, the others Ok.
    virtual int messageBox(Box kind, const QString& text, const QString& title = QString()) = 0;
    virtual void showWaitBox(const QString& text) = 0;
    virtual void hideWaitBox() = 0;
    // The about box: the text, one OK button, the application's icon.
    virtual void aboutBox(const QString& title, const QString& text) = 0;
    virtual void processEvents() = 0;
    virtual void setWaitCursor(bool /*on*/) {}

    static QString defaultTitle(Box kind);
};

// The services in use: standard error's unless a program or a test set others.
UiServices& uiServices();
void setUiServices(std::unique_ptr<UiServices> services);
