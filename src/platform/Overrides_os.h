#pragma once

// Internal to the platform layer: whether this system's build reads the test and demo overrides
// (Overrides_linux.cpp, Overrides_windows.cpp).
namespace platform::os {

bool readsTestOverrides();

} // namespace platform::os
