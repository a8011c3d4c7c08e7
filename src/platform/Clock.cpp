/*
 * Answers every time question through one switch: while a TestClock is registered, the free
 * functions work from its fixed start plus an elapsed count, otherwise from the real clock.
 * Sleeping and advance() both add to that count, so local time and steady time move together. One
 * mutex guards the registered pointer and the state behind it.
 */
#include "platform/Clock.h"

#include "platform/TestHooks.h"

#include <mutex>
#include <thread>

namespace platform {

struct TestClock::State {
    QDateTime startTime = QDateTime::currentDateTime();
    std::chrono::steady_clock::time_point startInstant = std::chrono::steady_clock::now();
    std::chrono::milliseconds elapsed{0};
    std::function<void(std::chrono::milliseconds)> onSleep;
};

namespace {

std::mutex clockMutex;
TestClock::State* testClock = nullptr;

} // namespace

QDateTime currentDateTime() {
    const std::lock_guard lock(clockMutex);
    if (testClock)
        return testClock->startTime.addMSecs(testClock->elapsed.count());
    return QDateTime::currentDateTime();
}

std::chrono::steady_clock::time_point now() {
    const std::lock_guard lock(clockMutex);
    if (testClock)
        return testClock->startInstant + testClock->elapsed;
    return std::chrono::steady_clock::now();
}

void sleepFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(clockMutex);
    if (!testClock) {
        // Unlocked before the real pause, or other threads could not read the clock until it
        // ended.
        lock.unlock();
        std::this_thread::sleep_for(duration);
        return;
    }
    testClock->elapsed += duration;
    // Both values are copied under the lock, since another thread may move the clock or replace
    // the action after it.
    const std::chrono::milliseconds elapsed = testClock->elapsed;
    const std::function<void(std::chrono::milliseconds)> action = testClock->onSleep;
    lock.unlock();
    // Outside the lock: the action may read the clock, or wait for what another sleeper does.
    if (action)
        action(elapsed);
}

TestClock::TestClock() : m_state(std::make_unique<State>()) {
    const std::lock_guard lock(clockMutex);
    testClock = m_state.get();
}

// Runs before m_state is destroyed, so later calls find no pointer and use the real clock.
TestClock::~TestClock() {
    const std::lock_guard lock(clockMutex);
    testClock = nullptr;
}

void TestClock::advance(std::chrono::milliseconds duration) {
    const std::lock_guard lock(clockMutex);
    m_state->elapsed += duration;
}

std::chrono::milliseconds TestClock::elapsed() const {
    const std::lock_guard lock(clockMutex);
    return m_state->elapsed;
}

void TestClock::onSleep(std::function<void(std::chrono::milliseconds elapsed)> action) {
    const std::lock_guard lock(clockMutex);
    m_state->onSleep = std::move(action);
}

} // namespace platform
