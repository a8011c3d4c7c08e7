#pragma once

#include <QString>

// Internal to the platform layer: what both parts of Registry (Registry_linux.cpp,
// Registry_windows.cpp) share.
namespace platform {

// A key name without leading and trailing separators, with "\\" as its only separator.
QString normalRegistryKey(const QString& key);

} // namespace platform
