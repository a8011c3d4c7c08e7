#include "platform/Overrides_os.h"

namespace platform {

// The stand-ins of Windows are made of these.
bool os::readsTestOverrides() {
    return true;
}

} // namespace platform
