#pragma once

#include <QDateTime>
#include <chrono>

// Time as the programs' waits and age rules see it: the real clock, or in tests a clock that moves
// at once (TestHooks.h), so that a retry or a time-out runs without its pauses.
namespace platform {

// The local time (such as the life of a temporary override file is measured against).
QDateTime currentDateTime();
// A steady instant for deadlines and elapsed times; only the difference of two means anything.
std::chrono::steady_clock::time_point now();
// Pauses the calling thread; on a test clock, moves the clock on instead.
void sleepFor(std::chrono::milliseconds duration);

} // namespace platform
