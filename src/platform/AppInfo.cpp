/*
 * Answers where the running program and the temporary folder are. A path set by tests wins, then
 * the application object, then the operating system.
 */
#include "platform/AppInfo.h"

#include "platform/AppInfo_os.h"
#include "platform/TestHooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
QString& overridePath() {
    // Created at the first call, so it is usable even during static initialisation.
    static QString path;
    return path;
}
} // namespace

QString applicationFilePath() {
    if (!overridePath().isEmpty())
        return overridePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return os::runningProgramPath();
}

QString applicationFolder() {
    return QFileInfo(applicationFilePath()).absolutePath();
}

// An empty path brings the real one back.
void setApplicationFilePathForTests(const QString& path) {
    overridePath() = path;
}

QString tempFolder() {
    for (const char* name : {"TEMP", "TMP"}) {
        QString value = qEnvironmentVariable(name);
        // A variable that is set but empty counts as missing.
        if (!value.isEmpty())
            return value;
    }
    return QDir::tempPath();
}

} // namespace platform
