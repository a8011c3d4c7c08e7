/*
 * Stands in for the user interface in tests: boxes and wait texts are recorded, and confirmations
 * are answered from a list.
 */
#include "FakeUiServices.h"

int FakeUiServices::messageBox(Box kind, const QString& text, const QString& title) {
    boxes.append({kind, text, title.isEmpty() ? defaultTitle(kind) : title});
    if (kind != Box::Confirmation)
        return Ok;
    return answers.isEmpty() ? Yes : answers.takeFirst();
}

void FakeUiServices::showWaitBox(const QString& text) {
    waitTexts << text;
    waitVisible = true;
}

void FakeUiServices::aboutBox(const QString& title, const QString& text) {
    boxes.append({Box::Information, text, title});
}

ScopedFakeUi::ScopedFakeUi() {
    auto fake = std::make_unique<FakeUiServices>();
    m_fake = fake.get();
    setUiServices(std::move(fake));
}

ScopedFakeUi::~ScopedFakeUi() {
    // A fresh fake takes over, so later calls do not reach the recorded one.
    setUiServices(std::make_unique<FakeUiServices>());
}
