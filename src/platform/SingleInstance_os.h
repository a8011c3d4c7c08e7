#pragma once

#include <QString>

// Internal to the platform layer: what the operating system's part of SingleInstance
// (SingleInstance_linux.cpp) provides besides the named mutexes and the runtime folder.
namespace platform::os {

// The local server name on which the program that registered `windowClass` listens; empty when
// there is no place for one.
QString windowClassServerName(const QString& windowClass);

} // namespace platform::os
