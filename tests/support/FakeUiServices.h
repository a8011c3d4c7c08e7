#pragma once

#include "common/UiServices.h"

#include <QList>
#include <QString>

// Records what would have been shown and answers confirmation boxes as told.
class FakeUiServices : public UiServices {
public:
    struct Shown {
        Box kind;
        QString text;
        QString title;
    };

    int messageBox(Box kind, const QString& text, const QString& title) override;
    void showWaitBox(const QString& text) override;
    void hideWaitBox() override { waitVisible = false; }
    void aboutBox(const QString& title, const QString& text) override;
    void processEvents() override { ++eventPumps; }
    // The texts of the boxes shown so far.
    QStringList texts() const {
        QStringList result;
        for (const Shown& box : boxes)
            result << box.text;
        return result;
    }

    QList<Shown> boxes;
    QList<int> answers; // taken in order by confirmation boxes; Yes when none is left
    QStringList waitTexts;
    bool waitVisible = false;
    int eventPumps = 0;
};

// Installs a FakeUiServices for the life of the object and gives access to it.
class ScopedFakeUi {
public:
    ScopedFakeUi();
    ~ScopedFakeUi();
    FakeUiServices* operator->() const { return m_fake; }
    FakeUiServices& operator*() const { return *m_fake; }

private:
    FakeUiServices* m_fake;
};
