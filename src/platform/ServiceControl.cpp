/*
 * Keeps one service back end for the whole program, created on first use.
 */
#include "platform/ServiceControl.h"

#include "platform/ServiceControl_os.h"
#include "platform/TestHooks.h"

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

// Destroys the previous back end, so references to it end here; null makes the next use create the
// default.
void setServiceControlForTests(std::unique_ptr<ServiceControl> backEnd) {
    current() = std::move(backEnd);
}

} // namespace platform
