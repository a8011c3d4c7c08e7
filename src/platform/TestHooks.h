#pragma once

#include "platform/Overrides.h"
#include "platform/ServiceControl.h"

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>

// Entry points of the platform library for tests only; production code never includes this.
namespace platform {

// While it lives, the clock (Clock.h) is this one: it starts at the real time of its making and
// moves only when told, or when a wait sleeps on it, which then returns at once. One at a time.
class TestClock {
public:
    struct State;

    TestClock();
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void advance(std::chrono::milliseconds duration);
    // How far it has moved since its making.
    std::chrono::milliseconds elapsed() const;
    // Runs on the sleeping thread after each sleep has moved the clock, with elapsed() then: how
    // a test lets the world change at a given point of a wait.
    void onSleep(std::function<void(std::chrono::milliseconds elapsed)> action);

private:
    std::unique_ptr<State> m_state;
};

// Makes applicationFilePath() (AppInfo.h) answer `path`; an empty path restores the real one.
void setApplicationFilePathForTests(const QString& path);
// Lets go of the named mutexes this process holds (SingleInstance.h), so that a test can run a
// program's start again in the same process.
void releaseNamedMutexesForTests();
// Sets an override (Overrides.h) for this process, in every build; it wins over the environment.
void setOverrideForTests(Override override, const QString& value);
void clearOverrideForTests(Override override);
// Makes serviceControl() (ServiceControl.h) answer with `backEnd`; nullptr restores the default.
void setServiceControlForTests(std::unique_ptr<ServiceControl> backEnd);

} // namespace platform
