#pragma once

#include "FakeUiServices.h"
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <memory>

// The body of a test program's main, with `Application` as its application object.
template <class Application> [[noreturn]] void runTestProgram(int argc, char** argv) {
    int result = 0;
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        platform::prepareProcess();
        Application app(argc, argv);
        // No test may block on a real dialog.
        setUiServices(std::make_unique<FakeUiServices>());
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    platform::endProcess(result);
}
