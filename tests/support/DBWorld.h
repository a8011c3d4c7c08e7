#pragma once

#include "FakeUiServices.h"
#include "TestSupport.h"
#include "common/FuncCommon.h"
#include "common/SmkException.h"
#include "db/DBConnect.h"
#include "practicedata/DBModules.h"

#include <QDir>
#include <QFile>

// A test world whose drive C holds the given server installation (by a link to the folder the
// fixture made), with the database modules created.
class DBWorld : public TestWorld {
public:
    explicit DBWorld(
        const QString& fixtureDriveRoot = qEnvironmentVariable("SMK_TEST_MARIADB_DRIVE_ROOT"),
        bool createModules = true) {
        QDir().mkpath(drive() + QStringLiteral("/Program Files"));
        if (!fixtureDriveRoot.isEmpty())
            installServer(fixtureDriveRoot);
        helperLog = root() + QStringLiteral("/helper.log");
        comLogOpen(helperLog, clAll);
        if (createModules)
            CreateDBModules();
    }
    ~DBWorld() {
        FreeDBModules();
        comLogClose();
    }

    QStringList helperLines() const {
        QStringList lines = readAnsiFile(helperLog).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }

    ScopedFakeUi ui;
    QString helperLog;
};

// The fixture's root account, read from its client settings.
inline QString fixtureRootPassword() {
    const QString cnf = qEnvironmentVariable("SMK_TEST_MARIADB_DIR") + QStringLiteral("/root.cnf");
    for (const QString& line : QString::fromUtf8(readBytes(cnf)).split(u'\n')) {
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
