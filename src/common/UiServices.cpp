#include "common/UiServices.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Without the programs' widgets (command-line use, and until a program sets its own): boxes are
// said on standard error, where someone can read them, and a question is answered No.
class ConsoleUiServices : public UiServices {
public:
    int messageBox(Box kind, const QString& text, const QString& title) override {
        QTextStream(stderr) << (title.isEmpty() ? defaultTitle(kind) : title) << ": " << text
                            << Qt::endl;
        return kind == Box::Confirmation ? No : Ok;
    }
    void showWaitBox(const QString&) override {}
    void hideWaitBox() override {}
    void aboutBox(const QString& title, const QString& text) override {
        QTextStream(stderr) << title << ": " << text << Qt::endl;
    }
    void processEvents() override {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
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
        current() = std::make_unique<ConsoleUiServices>();
    return *current();
}

void setUiServices(std::unique_ptr<UiServices> services) {
    current() = std::move(services);
}
