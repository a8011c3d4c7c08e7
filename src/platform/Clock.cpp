/*
 * Gives the local time shifted by an offset that is zero unless tests set one.
 */
#include "platform/Clock.h"

#include "platform/TestHooks.h"

namespace platform {

namespace {
qint64 offset = 0;
}

QDateTime currentDateTime() {
    return QDateTime::currentDateTime().addMSecs(offset);
}

void setClockOffsetForTests(qint64 milliseconds) {
    offset = milliseconds;
}

} // namespace platform
