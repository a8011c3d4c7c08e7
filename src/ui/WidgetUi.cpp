/*
 * Puts the UI services on screen with Qt widgets. KOAInitWidgetUi sets the icon and installs one
 * TWidgetUiServices object, through which later calls for message boxes, the wait box and the wait
 * cursor arrive. Message and about boxes block until they are answered, while the wait box stays
 * open beside the running work and is reused.
 */
#include "ui/WidgetUi.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>

namespace {

class TWidgetUiServices : public UiServices {
public:
    int messageBox(Box kind, const QString& text, const QString& title) override {
        const QString caption = title.isEmpty() ? defaultTitle(kind) : title;
        QMessageBox box;
        box.setWindowTitle(caption);
        box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        switch (kind) {
        case Box::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Box::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Box::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Box::Confirmation:
            box.setIcon(QMessageBox::Question);
            break;
        }
        // The three plain kinds return Ok however the box is closed.
        if (kind != Box::Confirmation) {
            box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            box.exec();
            return Ok;
        }
        QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        // Closing the box without the Yes button counts as No.
        return box.clickedButton() == yes ? Yes : No;
    }

    void showWaitBox(const QString& text) override {
        // Built at the first call and then kept, so later calls change just text, width and
        // position.
        if (!m_wait) {
            m_wait = std::make_unique<QLabel>();
            m_wait->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            m_wait->setFrameStyle(QFrame::Panel | QFrame::Raised);
            m_wait->setMargin(24);
            m_wait->setFixedHeight(80);
            m_wait->setAlignment(Qt::AlignCenter);
        }
        m_wait->setText(text);
        // The width must follow the new text and precede the move, which uses it: a 300 by 80 box
        // on a 1920 by 1080 screen at the origin goes to 959-149, 539-39, that is 810, 500.
        m_wait->setFixedWidth(m_wait->sizeHint().width());
        if (QScreen* screen = QGuiApplication::primaryScreen())
            m_wait->move(screen->geometry().center() - m_wait->rect().center());
        m_wait->show();
        // Lets the box be painted now, since the caller's work may hold up the event loop.
        QCoreApplication::processEvents();
    }

    void hideWaitBox() override {
        if (m_wait)
            m_wait->hide();
    }

    void aboutBox(const QString& title, const QString& text) override {
        QMessageBox box;
        box.setWindowTitle(title);
        box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        box.setWindowIcon(KOAApplicationIcon());
        box.setIconPixmap(KOAApplicationIcon().pixmap(48, 48));
        // The text sits on the dialog's own background.
        box.setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
    }

    void processEvents() override { QCoreApplication::processEvents(); }

    // Only the application's thread owns the cursor; a connection opened by a worker shows none.
    void setWaitCursor(bool on) override {
        if (QThread::currentThread() != qApp->thread())
            return;
        // Override cursors form a stack, so each call with true needs its own call with false
        // before the former cursor returns.
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

private:
    std::unique_ptr<QLabel> m_wait;
};

} // namespace

void KOAInitWidgetUi(QApplication& app) {
    app.setWindowIcon(KOAApplicationIcon());
    setUiServices(WidgetUiServices());
}

std::unique_ptr<UiServices> WidgetUiServices() {
    return std::make_unique<TWidgetUiServices>();
}

QIcon KOAApplicationIcon() {
    return QIcon(QStringLiteral(":/icons/soramek.png"));
}

void ForceForegroundWindow(QWidget* window) {
    if (!window)
        return;
    // A hidden window must be shown before it can be raised or activated.
    window->show();
    window->raise();
    window->activateWindow();
}
