/*
 * Answers questions about the workstation, letting a non-empty environment variable win over the
 * operating system's answer. The variables are read again on each call, so a change takes effect
 * at once.
 */
#include "platform/SystemInfo.h"

#include "platform/SystemInfo_os.h"

#include <QRegularExpression>

namespace platform {

OsVersionInfo osVersion() {
    QString text = qEnvironmentVariable("SMK_OS_VERSION");
    if (text.isEmpty())
        text = os::osVersionText();
    OsVersionInfo info;
    // Only the leading numbers count: "5.15.0-91-generic" gives 5, 15 and 0. Missing parts capture
    // as empty and become 0; text without a leading number leaves the defaults.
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
    const QString configured = qEnvironmentVariable("SMK_COMPUTER_NAME");
    return configured.isEmpty() ? os::computerName() : configured;
}

bool isInternetConnected() {
    const QString configured = qEnvironmentVariable("SMK_INTERNET_STATE");
    if (!configured.isEmpty())
        return configured != QStringLiteral("0");
    return os::isNetworkConnected();
}

} // namespace platform
