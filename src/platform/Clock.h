#pragma once

#include <QDateTime>

// The local time as the system's rules that depend on age (such as the life of a temporary
// override file) see it. Tests move it (TestHooks.h); everything else uses the real clock.
namespace platform {

QDateTime currentDateTime();

} // namespace platform
