#pragma once

#include <QDateTime>

// The local time as the system's rules that depend on age (such as the life of a temporary
// override file) see it. Tests move it; everything else uses the real clock.
namespace platform {

QDateTime currentDateTime();
// Tests only: the offset added to the real clock; 0 restores it.
void setClockOffsetForTests(qint64 milliseconds);

} // namespace platform
