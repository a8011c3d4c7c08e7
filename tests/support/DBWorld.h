#pragma once

#include "FakeUiServices.h"
#include "TestSupport.h"
#include "common/FuncCommon.h"
#include "common/SmkException.h"
#include "db/DBComBase.h"
#include "db/DBConnect.h"

#include <QString>
#include <QStringList>

// The database modules a world creates and frees: the database layer's unless a test needs a
// program's whole set.
struct DBModuleSet {
    void (*create)() = [] { CreateDBLayerModules(); };
    void (*release)() = FreeDBLayerModules;
};

// A test world whose drive C holds the given server installation (by a link to the folder the
// fixture made), with the database modules created.
class DBWorld : public TestWorld {
public:
    explicit DBWorld(
        const QString& fixtureDriveRoot = qEnvironmentVariable("SMK_TEST_MARIADB_DRIVE_ROOT"),
        bool createModules = true, DBModuleSet moduleSet = {});
    explicit DBWorld(DBModuleSet moduleSet);
    ~DBWorld();

    QStringList helperLines() const;

    DBModuleSet modules;
    ScopedFakeUi ui;
    QString helperLog;
};

// The fixture's root account, read from its client settings.
QString fixtureRootPassword();
