#include "FakeUiServices.h"
#include "platform/Process.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    int result = 0;
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        platform::prepareProcess();
        QApplication app(argc, argv);
        // No test may block on a real dialog.
        setUiServices(std::make_unique<FakeUiServices>());
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    platform::endProcess(result);
}
