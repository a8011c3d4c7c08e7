/*
 * Gives key names one form: slashes become backslashes before both ends are trimmed, so
 * "/Software/App/" yields "Software\App".
 */
#include "platform/Registry_os.h"

namespace platform {

QString normalRegistryKey(const QString& key) {
    QString k = key;
    k.replace(u'/', u'\\');
    while (k.startsWith(u'\\'))
        k.remove(0, 1);
    while (k.endsWith(u'\\'))
        k.chop(1);
    return k;
}

} // namespace platform
