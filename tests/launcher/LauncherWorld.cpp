/*
 * Builds a launcher workstation on disk and in the test database, then drives the launcher either
 * inside the test process or as a separate program. The constructor installs the server first,
 * since the SQL after it needs the database, and leaves empty practitioner tables and member
 * lists. Tests then add practitioners, lists or news before opening the window or starting the
 * process. The in-process window and the globals behind it are torn down together, at the latest
 * by the destructor.
 */
#include "LauncherWorld.h"

#include "common/KOACommon.h"
#include "practicedata/DBModules.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
const QString judoFolder = QStringLiteral("/カナリエ/カナリエ会員総合システム");
const QString acupunctureFolder = QStringLiteral("/鍼マッサージ/鍼マッサージ");
} // namespace

LauncherWorld::LauncherWorld() {
#ifdef _WIN32
    // The launcher finds the service stopped and starts it through the service control manager.
    installServerServiceStandIn(qEnvironmentVariable("SMK_TEST_MARIADB_DRIVE_ROOT"));
#else
    installServer(qEnvironmentVariable("SMK_TEST_MARIADB_DRIVE_ROOT"));
#endif
    // Backslashes are escaped twice, once for C++ and once for SQL: four in this source reach the
    // server as two and are stored as one, so the second folder is stored as C:\sejutsusya\02.
    sql(QStringLiteral(
        "DELETE FROM jdata.user1; DELETE FROM jdata.h_user; DELETE FROM jdata.versioninfo;"
        "DELETE FROM jdata02.user1; DELETE FROM jdata02.h_user; DELETE FROM jdata02.versioninfo;"
        "ALTER TABLE jdatajhk.BDE_CONT DROP COLUMN IF EXISTS BDE_NOT_CHK_VERUP;"
        "DELETE FROM jdatajhk.BDE_CONT;"
        "INSERT INTO jdatajhk.BDE_CONT (BDE_REC_NO, BDE_NO, BDE_NAME, BDE_JU_SIN, BDE_LABEL, "
        "BDE_DIR) "
        "VALUES (1, '01', '主施術者', 1, '主', 'C:\\\\カナリエ\\\\カナリエ会員総合システム\\\\'),"
        " (2, '02', '副施術者', 0, '副', 'C:\\\\sejutsusya\\\\02');"));
    writeData(QStringLiteral("JHVer.ini"),
              "[version]\r\nJver=2.0.1.1\r\nHver=2.0.1.1\r\nJplusver=2.0.1.1\r\n"
              "EZRver=2.0.1.1\r\nJHKver=2.0.1.1\r\n");
    writeData(QStringLiteral("listKoa.csv"), "");
    writeData(QStringLiteral("listMiz.csv"), "");
}

LauncherWorld::~LauncherWorld() {
    // Members are destroyed in reverse order, which would take ui and opener before the window;
    // releasing it here lets it close while both still exist.
    releaseWindow();
}

QString LauncherWorld::sql(const QString& statements) {
    QProcess client;
    // The client accepts --defaults-extra-file only as its first option. -N drops the column names
    // and -B separates columns with tabs.
    client.start(linuxProgram(QStringLiteral("/usr/bin/mariadb")),
                 {QStringLiteral("--defaults-extra-file=") +
                      qEnvironmentVariable("SMK_TEST_MARIADB_DIR") + QStringLiteral("/app.cnf"),
                  QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), statements});
    client.waitForFinished(30000);
    // A failed statement marks the test as failed but does not stop it; the caller still gets
    // whatever was printed.
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().constData();
    return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
}

void LauncherWorld::practitioner(Discipline discipline, const QString& kacd,
                                 const QString& database) {
    const bool judo = discipline == Judo;
    sql(QStringLiteral("INSERT INTO %1.%2 (US_REC_NO, US_NAME, US_KACD, US_SJCODE) "
                       "VALUES (1, '会員', '%3', '5555')")
            .arg(database, judo ? QStringLiteral("user1") : QStringLiteral("h_user"), kacd));
    if (database != u"jdata")
        return;
    const QString folder = drive() + (judo ? judoFolder : acupunctureFolder);
    writeBytes(folder + (judo ? QStringLiteral("/SJMAIN.exe") : QStringLiteral("/HRKMAIN.exe")),
               "");
    writeBytes(folder + QStringLiteral("/DBJob/Keep/KoaEndConvjdata"), "");
}

void LauncherWorld::association(TOrganization organization) {
    // The middle list column repeats the US_SJCODE that practitioner() writes, so change them
    // together. The last is the code's final four digits padded to five: 131234 gives 13 and
    // 01234.
    switch (organization) {
    case orzKoamura:
        practitioner(Judo, QStringLiteral("131234"));
        writeData(QStringLiteral("listKoa.csv"), "13,5555,01234\r\n");
        break;
    case orzMizunara:
        practitioner(Acupuncture, QStringLiteral("2721234"));
        writeData(QStringLiteral("listMiz.csv"), "27,5555,01234\r\n");
        break;
    case orzNone:
        practitioner(Judo, QStringLiteral("279999"));
        break;
    }
}

void LauncherWorld::switchingSystem() {
    writeBytes(drive() + QStringLiteral("/sejutsusya/JHKConnect.ini"), "");
}

void LauncherWorld::writeNews(const QList<QStringList>& rows) {
    QString text = QStringLiteral("タイトル,サブタイトル,日付,内容,配信開始日,団体区分,県番号\r\n");
    for (const QStringList& row : rows) {
        QStringList fields;
        // Quoting every field keeps commas and line breaks inside it, and inner quotes are
        // doubled: a"b becomes "a""b".
        for (const QString& field : row)
            fields << u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    writeAnsiFile(home() + QStringLiteral("/data/お知らせ.csv"), text);
}

void LauncherWorld::writeData(const QString& name, const QByteArray& bytes) {
    writeBytes(home() + QStringLiteral("/data/") + name, bytes);
}

TKOAMainForm& LauncherWorld::createWindow() {
    // As the program does before it creates the window.
    KOALogInit(llInfo);
    // The reference returned below is valid until releaseWindow() or another call here, which
    // builds the new form before destroying the old one.
    window = std::make_unique<TKOAMainForm>();
    return *window;
}

void LauncherWorld::releaseWindow() {
    window.reset();
    if (VersionCom)
        VersionCom->EndModuleVerup();
    FreeVersionCom();
    FreeDBModules();
}

QStringList LauncherWorld::logEntries(int from) const {
    QStringList entries;
    const QStringList lines = logLines();
    // A line shorter than 20 characters gives an empty entry, so entry i always matches log line
    // from + i.
    for (int i = from; i < lines.size(); ++i)
        entries << lines[i].mid(20);
    return entries;
}

void mouseClick(QWidget* widget, QPoint at) {
    // QPoint(0, 0) counts as null, so asking for the top-left corner also clicks the centre.
    if (at.isNull())
        at = widget->rect().center();
    QWidget* window = widget->window();
    // The window handle exists only once the native window has been created, so show the window
    // first. A 100x30 widget at (10, 20) in its window is clicked at (59, 34).
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

std::unique_ptr<QProcess> startLauncher(const TestWorld& world, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    // Starting from the test's own environment keeps its other variables; the inserts replace
    // those of the same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SMK_HOME"), world.home());
    env.insert(QStringLiteral("SMK_DRIVE_ROOT"), world.root() + QStringLiteral("/drives"));
    env.insert(QStringLiteral("SMK_SERVICE_MANAGER"), QStringLiteral("supervised"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), world.root() + QStringLiteral("/run"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The Linux stand-ins' answers; a Windows launcher trusts the test CA through the prefix's
    // certificate store and asks Windows whether it is connected.
    if (qEnvironmentVariableIsSet("SMK_TEST_CA_FILE"))
        env.insert(QStringLiteral("SMK_CA_FILE"), qEnvironmentVariable("SMK_TEST_CA_FILE"));
    env.insert(QStringLiteral("SMK_INTERNET_STATE"), QStringLiteral("1"));
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(SMK_LAUNCHER), arguments);
    process->waitForStarted();
    // Destroying a QProcess kills its running program, so the caller must hold the pointer as long
    // as the launcher is needed.
    return process;
}
