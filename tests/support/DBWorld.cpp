/*
 * Sets up a test world with an optional server installation, a helper log and the database
 * modules, and gives tests the log's lines and the fixture's root password.
 */
#include "DBWorld.h"

#include "common/FuncCommon.h"

#include <QDir>

DBWorld::DBWorld(const QString& fixtureDriveRoot, bool createModules, DBModuleSet moduleSet)
    : modules(moduleSet) {
    QDir().mkpath(drive() + QStringLiteral("/Program Files"));
    if (!fixtureDriveRoot.isEmpty())
        installServer(fixtureDriveRoot);
    // The log is opened before the modules are created, so it is in place while they start.
    helperLog = root() + QStringLiteral("/helper.log");
    comLogOpen(helperLog, clAll);
    if (createModules)
        modules.create();
}

DBWorld::DBWorld(DBModuleSet moduleSet)
    : DBWorld(qEnvironmentVariable("SMK_TEST_MARIADB_DRIVE_ROOT"), true, moduleSet) {}

DBWorld::~DBWorld() {
    // The modules go before the log closes, the reverse of the constructor's order.
    modules.release();
    comLogClose();
}

QStringList DBWorld::helperLines() const {
    QStringList lines = readAnsiFile(helperLog).split(QStringLiteral("\r\n"));
    // Splitting leaves an empty piece after a final line break.
    lines.removeAll(QString());
    return lines;
}

QString fixtureRootPassword() {
    const QString cnf = qEnvironmentVariable("SMK_TEST_MARIADB_DIR") + QStringLiteral("/root.cnf");
    for (const QString& line : QString::fromUtf8(readBytes(cnf)).split(u'\n')) {
        // The 9 below is the length of "password=".
        if (line.startsWith(QStringLiteral("password="))) {
            QString value = line.mid(9).trimmed();
            if (value.startsWith(u'"') && value.endsWith(u'"'))
                value = value.mid(1, value.size() - 2)
                            .replace(QStringLiteral("\\\""), QStringLiteral("\""))
                            .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            return value;
        }
    }
    return {};
}
