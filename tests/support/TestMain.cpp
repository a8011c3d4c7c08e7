#include "FakeUiServices.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No test may block on a real dialog.
    setUiServices(std::make_unique<FakeUiServices>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
