#include "common/UiServices.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextStream>

namespace {

class WidgetUiServices : public UiServices {
public:
    int messageBox(Box kind, const QString& text, const QString& title) override {
        const QString caption = title.isEmpty() ? defaultTitle(kind) : title;
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            // No window system (command-line use): say it where someone can read it.
            QTextStream(stderr) << caption << ": " << text << Qt::endl;
            return kind == Box::Confirmation ? No : Ok;
        }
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
        if (kind != Box::Confirmation) {
            box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            box.exec();
            return Ok;
        }
        QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        return box.clickedButton() == yes ? Yes : No;
    }

    void showWaitBox(const QString& text) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        if (!m_wait) {
            m_wait = std::make_unique<QLabel>();
            m_wait->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            m_wait->setFrameStyle(QFrame::Panel | QFrame::Raised);
            m_wait->setMargin(24);
            m_wait->setFixedHeight(80);
            m_wait->setAlignment(Qt::AlignCenter);
        }
        m_wait->setText(text);
        m_wait->setFixedWidth(m_wait->sizeHint().width());
        if (QScreen* screen = QGuiApplication::primaryScreen())
            m_wait->move(screen->geometry().center() - m_wait->rect().center());
        m_wait->show();
        QCoreApplication::processEvents();
    }

    void hideWaitBox() override {
        if (m_wait)
            m_wait->hide();
    }

    void aboutBox(const QString& title, const QString& text) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QTextStream(stderr) << title << ": " << text << Qt::endl;
            return;
        }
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

    void processEvents() override {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<QLabel> m_wait;
};

std::unique_ptr<UiServices>& current() {
    static std::unique_ptr<UiServices> services;
    return services;
}

} // namespace

QString UiServices::defaultTitle(Box kind) {
    switch (kind) {
    case Box::Error:
        return QStringLiteral("エラー");
    case Box::Information:
        return QStringLiteral("情報");
    case Box::Confirmation:
        return QStringLiteral("確認");
    case Box::Warning:
        return QStringLiteral("警告");
    }
    return {};
}

UiServices& uiServices() {
    if (!current())
        current() = std::make_unique<WidgetUiServices>();
    return *current();
}

void setUiServices(std::unique_ptr<UiServices> services) {
    current() = std::move(services);
}

QIcon KOAApplicationIcon() {
    return QIcon(QStringLiteral(":/icons/soramek.png"));
}
