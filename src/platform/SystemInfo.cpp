/*
 * Answers questions about the workstation from the configured override when one is set, and from
 * the operating system's part otherwise.
 */
#include "platform/SystemInfo.h"

#include "platform/Overrides.h"
#include "platform/SystemInfo_os.h"

#include <QRegularExpression>

namespace platform {

OsVersionInfo osVersion() {
    QString text = overrideValue(Override::OsVersion);
    if (text.isEmpty())
        text = os::osVersionText();
    OsVersionInfo info;
    // Missing parts capture nothing and convert to 0, and text after the numbers is ignored:
    // "6.8-rc1" gives 6, 8, 0.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?")).match(text);
    if (m.hasMatch()) {
        info.majorVersion = m.captured(1).toInt();
        info.minorVersion = m.captured(2).toInt();
        info.buildNumber = m.captured(3).toInt();
    }
    return info;
}

QString fullComputerName() {
    const QString configured = overrideValue(Override::ComputerName);
    return configured.isEmpty() ? os::computerName() : configured;
}

bool isInternetConnected() {
    const QString configured = overrideValue(Override::InternetState);
    // Any value but "0", even "no", means connected.
    if (!configured.isEmpty())
        return configured != QStringLiteral("0");
    return os::isNetworkConnected();
}

} // namespace platform
