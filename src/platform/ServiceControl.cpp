/*
 * Holds the process's one service back end, made by the operating system's part on first use
 * unless setServiceControl() has already put one there.
 */
#include "platform/ServiceControl.h"

#include "platform/ServiceControl_os.h"

namespace platform {

namespace {

std::unique_ptr<ServiceControl>& current() {
    static std::unique_ptr<ServiceControl> backEnd;
    return backEnd;
}

} // namespace

ServiceControl& serviceControl() {
    if (!current())
        current() = os::makeDefaultServiceControl();
    return *current();
}

void setServiceControl(std::unique_ptr<ServiceControl> backEnd) {
    current() = std::move(backEnd);
}

} // namespace platform
