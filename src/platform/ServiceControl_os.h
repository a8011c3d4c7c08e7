#pragma once

#include "platform/ServiceControl.h"

#include <memory>

// Internal to the platform layer: what the operating system's part of ServiceControl
// (ServiceControl_linux.cpp, ServiceControl_windows.cpp) provides besides its own back ends.
namespace platform::os {

// The back end that serviceControl() uses when none is set.
std::unique_ptr<ServiceControl> makeDefaultServiceControl();

} // namespace platform::os
