#pragma once

#include "platform/Process.h"

#include <QString>
#include <functional>

// Internal to the platform layer: what the operating system's part of Process provides besides
// isProcessRunning().
namespace platform {

// Whether shellOpen() takes `target` as a URL: "C:\\x" has a one-letter drive where a URL has its
// scheme.
bool isUrl(const QString& target);

} // namespace platform

namespace platform::os {

// Starts the request's program with its show state, folder and standard handles, and waits for it
// when the request says so, calling `pumpEvents` (when set) between 100-ms slices. The result is
// runProcess()'s.
int startProgram(const ProcessRequest& request, const std::function<void()>& pumpEvents);

// shellOpen() itself.
bool shellOpen(const QString& target, const QString& parameters, const QString& folder,
               QString* cause);

} // namespace platform::os
