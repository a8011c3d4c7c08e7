#include "platform/Overrides_os.h"

namespace platform {

bool os::readsTestOverrides() {
    return false;
}

} // namespace platform
