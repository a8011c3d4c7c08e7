#pragma once

#include "platform/Overrides.h"

#include <QString>
#include <QtGlobal>

// Entry points of the platform library for tests only; production code never includes this.
namespace platform {

// The offset added to the real clock (Clock.h); 0 restores it.
void setClockOffsetForTests(qint64 milliseconds);
// Makes applicationFilePath() (AppInfo.h) answer `path`; an empty path restores the real one.
void setApplicationFilePathForTests(const QString& path);
// Lets go of the named mutexes this process holds (SingleInstance.h), so that a test can run a
// program's start again in the same process.
void releaseNamedMutexesForTests();
// Sets an override (Overrides.h) for this process, in every build; it wins over the environment.
void setOverrideForTests(Override override, const QString& value);
void clearOverrideForTests(Override override);

} // namespace platform
