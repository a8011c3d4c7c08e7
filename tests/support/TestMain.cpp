#include "FakeUiServices.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv) {
    int result = 0;
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        // No test may block on a real dialog.
        setUiServices(std::make_unique<FakeUiServices>());
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
#ifdef _WIN32
    // After HTTPS under Wine, the MinGW C++ runtime's detach at process exit can wait forever for
    // a lock of a thread that the exit ended; the results are out, so nothing is left to detach.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(result));
#endif
    return result;
}
