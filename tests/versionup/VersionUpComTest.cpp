/*
 * Exercises the global VersionCom object against a real database, a scratch drive tree, recorded
 * message boxes and a registry. The fixture empties the member, fee and version tables, creates
 * VersionCom and initialises it; a test then adds rows, files or overrides, calls VersionCom and
 * checks its return value, its fields, the stored rows or the last box. Member data flows from the
 * user tables through InitSetting into FAllUserList, and SetSmkmainEnv then derives the
 * organisation and the right to take part, so those two run in that order after InitModuleVerup.
 * The database outlives a test, so tests that rename tables put them back themselves.
 */
#include "versionup/VersionUpCom.h"

#include "DBWorld.h"
#include "db/DBComBase.h"
#include "db/DBConnect.h"
#include "db/DBQuery.h"
#include "platform/Registry.h"
#include "platform/TestHooks.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The statement text goes out as given. Callers paste their values straight into it, so a value
// holding a single quote would break the statement.
void exec(TDBConnection& con, const QString& sql) {
    TDBQuery q(&con);
    q.paramCheck = false;
    q.setSql(sql);
    q.execSql();
}

// The first `columns` fields of every row, NULL as "<null>".
QList<QStringList> rows(TDBConnection& con, const QString& sql, int columns) {
    // No rows give an empty list rather than an error, so a caller can test for "nothing stored"
    // with isEmpty().
    TDBQuery q(&con);
    q.setSql(sql);
    q.open();
    QList<QStringList> result;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        // The caller states the column count, which must not exceed the number of fields the
        // SELECT returns. A NULL and a stored text "<null>" would look alike in the result.
        for (int i = 0; i < columns; ++i)
            row << (q.fields(i).isNull() ? QStringLiteral("<null>") : q.fields(i).asString());
        result << row;
    }
    return result;
}

// Both folders are relative to world.drive(), which plays the part of C:. The code under test sees
// the same places as "C:\..." with backslashes.
const QString judoFolder = QStringLiteral("/カナリエ/カナリエ会員総合システム");
const QString acuFolder = QStringLiteral("/鍼マッサージ/鍼マッサージ");

// Base of the tests below: it gives each one emptied tables and a newly created VersionCom. The
// helpers put programs, markers, member rows and data files where VersionCom looks for them.
class VerupTest : public ::testing::Test {
protected:
    // The world member is built before this body runs, so the connection is there for the DELETEs.
    // Other tables, such as HOKENSYA, are not emptied here; a test that needs one empty has to do
    // it itself.
    VerupTest() {
        for (const char* table :
             {"jdata.versioninfo", "jdata.user1", "jdata.h_user", "jdata.ryokin", "jdata.H_ryokin",
              "jdata02.user1", "jdata02.h_user"})
            exec(main(), QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        // The object must exist before InitModuleVerup, which sets the defaults and allocates the
        // lists that the tests read directly.
        CreateVersionCom();
        VersionCom->InitModuleVerup();
    }
    // The destructor body runs before the members are destroyed, so VersionCom is released while
    // the world it works in still exists.
    ~VerupTest() override { FreeVersionCom(); }
    // Static so that the local Restore structs in the tests can call it from their destructors,
    // where there is no fixture object at hand. Its default database is jdata, which is why some
    // statements name their tables without a prefix.
    static TDBConnection& main() { return FTDBConnect->FMainCon; }

    // Installs a claims program (an empty file, or a copy of a PE fixture).
    void install(const QString& folder, const QString& program, const QString& fixture = {}) {
        // QFile::copy does not replace an existing file, so a fixture takes effect only where the
        // program is not installed yet. The fixtures' folder comes from the environment variable
        // SMK_PE_FIXTURES.
        const QString path = world.drive() + folder + u'/' + program;
        QDir().mkpath(QFileInfo(path).path());
        if (fixture.isEmpty())
            writeBytes(path, "");
        else
            QFile::copy(qEnvironmentVariable("SMK_PE_FIXTURES") + u'/' + fixture, path);
    }
    // The marker's name ends in the database name, so migration is recorded per database: "jdata"
    // gives DBJob/Keep/KoaEndConvjdata. The file's content plays no part here; it is empty.
    void migrate(const QString& folder, const QString& database) {
        writeBytes(world.drive() + folder + QStringLiteral("/DBJob/Keep/KoaEndConv") + database,
                   "");
    }
    // Inserts the row as record 1, so a test that calls this again for the same table deletes the
    // old row first.
    void member(const char* database, const char* table, const QString& kacd,
                const QString& kacdN = {}, const QString& sjcd = QStringLiteral("5555")) {
        // US_KACD_N is filled for user1 only. For h_user both optional pieces are empty and the
        // statement ends after US_SJCODE. An omitted kacdN is stored as an empty string, not as
        // NULL.
        const bool judo = QByteArray(table) == "user1";
        exec(main(), QStringLiteral("INSERT INTO %1.%2 (US_REC_NO, US_NAME, US_KACD, US_SJCODE%3) "
                                    "VALUES (1, '会員', '%4', '%5'%6)")
                         .arg(QString::fromLatin1(database), QString::fromLatin1(table),
                              judo ? QStringLiteral(", US_KACD_N") : QString(), kacd, sjcd,
                              judo ? QStringLiteral(", '%1'").arg(kacdN) : QString()));
    }
    void dataFile(const QString& name, const QByteArray& bytes) {
        writeBytes(world.home() + QStringLiteral("/data/") + name, bytes);
    }
    QString dataFolder() const { return world.home() + QStringLiteral("/data"); }
    // VersionCom finds its own input files, such as JHVer.ini or HokensyaUpdate.csv, in the folder
    // of the running program, so tests place them here.
    QString besideProgram(const QString& name) const {
        return QFileInfo(world.programPath()).path() + u'/' + name;
    }

    // Declared as a member so that it outlasts the destructor body above.
    DBWorld world;
};

} // namespace

TEST_F(VerupTest, VersionIni) {
    // A missing key reads as "-1", and one "-1" is enough to make the whole file not OK. The
    // second case still delivers Jver 2.01.1, and the third shows that a "-1" written in the file
    // counts like a missing key.
    struct {
        const char* text;
        bool ok;
        const char* jver;
    } cases[] = {
        {"[version]\r\nJver=2.01.1\r\nHver=3.0\r\nJplusver=1\r\nEZRver=1\r\nJHKver=4\r\n", true,
         "2.01.1"},
        {"[version]\r\nJver=2.01.1\r\n", false, "2.01.1"},
        {"[version]\r\nJver=-1\r\nHver=3.0\r\nJplusver=1\r\nEZRver=1\r\nJHKver=4\r\n", false, "-1"},
    };
    const QString path = dataFolder() + QStringLiteral("/JHVer.ini");
    for (const auto& c : cases) {
        writeAnsiFile(path, QString::fromUtf8(c.text));
        VersionCom->ReadVersionIni(path);
        EXPECT_EQ(VersionCom->IsVersionIniOK(), c.ok) << c.text;
        EXPECT_EQ(VersionCom->FVerIni.JVersion, QString::fromUtf8(c.jver));
    }
    // A missing file does not throw. The last case left HVersion at 3.0, so the "-1" proves that a
    // read replaces the old values instead of keeping them.
    VersionCom->ReadVersionIni(dataFolder() + QStringLiteral("/none.ini"));
    EXPECT_EQ(VersionCom->FVerIni.HVersion, QStringLiteral("-1"));
    EXPECT_FALSE(VersionCom->IsVersionIniOK());
    // An empty path reads the file beside the program.
    writeAnsiFile(besideProgram(QStringLiteral("JHVer.ini")),
                  QStringLiteral("[version]\r\nEZRver=9.9\r\n"));
    VersionCom->ReadVersionIni(QString());
    EXPECT_EQ(VersionCom->FVerIni.EZRVersion, QStringLiteral("9.9"));
    EXPECT_EQ(VersionCom->FVerIni.JVersion, QStringLiteral("-1"));
}

TEST_F(VerupTest, LifeCycle) {
    // The fields are made dirty first, so the checks after InitModuleVerup show a real reset and
    // not just the state the constructor left.
    VersionCom->FOrganization = orzMizunara;
    VersionCom->FValidExec = true;
    VersionCom->InitModuleVerup();
    EXPECT_EQ(VersionCom->FOrganization, orzNone);
    EXPECT_FALSE(VersionCom->FValidExec);
    EXPECT_EQ(VersionCom->FVerupType, verupCD);
    ASSERT_TRUE(VersionCom->FAllUserList);
    VersionCom->EndModuleVerup();
    // The second call finds the lists already released and must cope with that. The fixture's
    // FreeVersionCom also runs after this, with the lists gone.
    VersionCom->EndModuleVerup();
    EXPECT_FALSE(VersionCom->FAllUserList);
    EXPECT_FALSE(VersionCom->FKacdKenList);
    VersionCom->InitInstall();
    EXPECT_EQ(VersionCom->FPortNo, 3306);
}

TEST_F(VerupTest, VersionRecordsAndFeeVersions) {
    // With empty tables the two fee versions differ: the J side gives an empty string, the H side
    // the zero value of a Delphi date, 1899/12/30.
    EXPECT_EQ(VersionCom->GetJRkTBVersion(), QString());
    EXPECT_EQ(VersionCom->GetHRkTBVersion(), QStringLiteral("1899/12/30"));
    exec(main(),
         QStringLiteral("INSERT INTO ryokin (FS_FSCD, FS_YMD2) VALUES ('001', '2030-01-01'), "
                        "('000', '2024-06-01')"));
    exec(main(),
         QStringLiteral("INSERT INTO H_ryokin (FS_FSCD, FS_YMD1, FS_YMD2, FS_YMD3, FS_YMD4) "
                        "VALUES ('000', '2024-04-01', NULL, NULL, NULL), "
                        "('001', NULL, '2023-01-01', '2024-10-01', '2022-02-02')"));
    // For ryokin only the '000' row counts, although '001' carries the later 2030-01-01. For
    // H_ryokin the latest date wins across both rows and the four date columns, so '001' supplies
    // 2024/10/01 and the NULLs are passed over.
    EXPECT_EQ(VersionCom->GetJRkTBVersion(), QStringLiteral("2024/06/01"));
    EXPECT_EQ(VersionCom->GetHRkTBVersion(), QStringLiteral("2024/10/01"));

    // The time is compared inside the database and comes back as 1 when V_TIME agrees with the
    // time part of Date, so the expected rows do not depend on the clock.
    const QString columns = QStringLiteral("SELECT `SYSTEM`, VERSION, V_FAIL, V_RYOKIN, "
                                           "V_TIME = DATE_FORMAT(`Date`, '%H:%i:%s') "
                                           "FROM versioninfo ORDER BY REC_NO");
    // Mode "JH" writes two records, J with the first version and H with the second. Mode "H"
    // writes one and takes its version from the first argument, so "D" appears nowhere. A record
    // starts out marked as failed, so an update that stops halfway stays visible as a failure.
    VersionCom->writeVerInfoStart(QStringLiteral("JH"), QStringLiteral("A"), QStringLiteral("B"));
    VersionCom->writeVerInfoStart(QStringLiteral("H"), QStringLiteral("C"), QStringLiteral("D"));
    const QString failed = QStringLiteral("失敗");
    EXPECT_EQ(rows(main(), columns, 5),
              (QList<QStringList>{{u"J"_s, u"A"_s, failed, u"2024/06/01"_s, u"1"_s},
                                  {u"H"_s, u"B"_s, failed, u"2024/10/01"_s, u"1"_s},
                                  {u"H"_s, u"C"_s, failed, u"2024/10/01"_s, u"1"_s}}));

    // Success clears the newest record of each system of the mode; the letter's case matters.
    exec(main(), QStringLiteral("INSERT INTO versioninfo (`SYSTEM`, VERSION, V_FAIL) "
                                "VALUES ('j', 'x', '失敗')"));
    // The fee date moves between start and success. The J record ends with 2025/01/01, which shows
    // that success reads the fee version again.
    exec(main(), QStringLiteral("UPDATE ryokin SET FS_YMD2 = '2025-01-01' WHERE FS_FSCD = '000'"));
    // The empty version arguments do not overwrite anything: the records keep A and C. The older H
    // record with version B keeps its failure mark, because only the newest one per system is
    // cleared.
    VersionCom->writeVerInfoSuccess(QStringLiteral("JH"), QString(), QString());
    // Adds a new record that is successful from the outset, instead of changing the existing J
    // record.
    VersionCom->AddVerInfoSuccess(QStringLiteral("J"), QStringLiteral("E"));
    EXPECT_EQ(rows(main(), columns, 5),
              (QList<QStringList>{{u"J"_s, u"A"_s, u"<null>"_s, u"2025/01/01"_s, u"1"_s},
                                  {u"H"_s, u"B"_s, failed, u"2024/10/01"_s, u"1"_s},
                                  {u"H"_s, u"C"_s, u"<null>"_s, u"2024/10/01"_s, u"1"_s},
                                  {u"j"_s, u"x"_s, failed, u"<null>"_s, u"<null>"_s},
                                  {u"J"_s, u"E"_s, u"<null>"_s, u"2025/01/01"_s, u"1"_s}}));
}

TEST_F(VerupTest, DatabaseErrorsReachTheCaller) {
    exec(main(), QStringLiteral("RENAME TABLE H_ryokin TO H_ryokin_away"));
    // The destructor renames the table back on whatever way the test ends, including a failed
    // assertion. Without it the later tests would run against a database that lacks H_ryokin.
    struct Restore {
        ~Restore() { exec(main(), QStringLiteral("RENAME TABLE H_ryokin_away TO H_ryokin")); }
    } restore;
    EXPECT_THROW(VersionCom->writeVerInfoStart(QStringLiteral("H"), QStringLiteral("1"), {}),
                 SmkException);
    // Writing an H record needs the fee version from H_ryokin. That read fails, and no partly
    // filled record may remain in versioninfo.
    EXPECT_TRUE(rows(main(), QStringLiteral("SELECT REC_NO FROM versioninfo"), 1).isEmpty());
}

TEST_F(VerupTest, StartupGuards) {
    // CheckStartup answers true when something is running that blocks the update, so false is the
    // good result here.
    EXPECT_FALSE(VersionCom->CheckStartup(true));
    auto holder = startMutexHolder(QString::fromLatin1(JHKSystemMutexName));
    // The argument decides whether the mutex named by JHKSystemMutexName counts: with false it is
    // ignored, with true it blocks.
    EXPECT_FALSE(VersionCom->CheckStartup(false));
    EXPECT_TRUE(VersionCom->CheckStartup(true));
    // The result 2 means that the version-up must not start; 0, as later tests show, means that it
    // may go on.
    EXPECT_EQ(VersionCom->ChkVerupStart(QStringLiteral("J")), 2);
    EXPECT_EQ(world.ui->boxes.last().text,
              QStringLiteral("レセコンを起動したままではバージョンアップを行えません。"));
    holder->kill();
    // The mutex is released when the holding process ends, so the test waits for that before it
    // checks again.
    holder->waitForFinished();

    auto app = startMutexHolder(QString::fromLatin1(PracticeApplicationMutexNames[18]));
    // An application mutex blocks even when the argument is false, unlike the one checked before.
    EXPECT_TRUE(VersionCom->CheckStartup(false));
    app->kill();
    app->waitForFinished();
    EXPECT_FALSE(VersionCom->CheckStartup(true));

    // The machine: no claims system, then one without migration, then a migrated one.
    platform::setOverrideForTests(platform::Override::OsVersion, QStringLiteral("10.0.19045"));
    // ChkStartupVerup returns 0 when the machine qualifies and 1 when it does not, with the reason
    // in a message box. The conditions are met one by one below, so each box can only come from
    // the next unmet one.
    EXPECT_EQ(VersionCom->ChkStartupVerup(), 1);
    EXPECT_EQ(
        world.ui->boxes.last().text,
        QStringLiteral("レセコンがインストールされていないため、バージョンアップを行えません。"));
    install(acuFolder, QStringLiteral("HRKMAIN.exe"));
    EXPECT_EQ(VersionCom->ChkStartupVerup(), 1);
    EXPECT_EQ(world.ui->boxes.last().text,
              QStringLiteral("新DBに移行されていないため、バージョンアップを行えません。"));
    // The marker must lie below the folder in which the claims program was found, here the
    // acupuncture one.
    migrate(acuFolder, QStringLiteral("jdata"));
    EXPECT_EQ(VersionCom->ChkStartupVerup(), 0);
    // Program and marker are both in place by now, so the old system version alone causes this
    // refusal.
    platform::setOverrideForTests(platform::Override::OsVersion, QStringLiteral("6.0.6002"));
    EXPECT_EQ(VersionCom->ChkStartupVerup(), 1);
    EXPECT_EQ(world.ui->boxes.last().text,
              QStringLiteral("OSはWindows7以降が対象です。このPCでは実行できません。"));
    platform::clearOverrideForTests(platform::Override::OsVersion);
}

TEST_F(VerupTest, OlderMediumIsAskedAbout) {
    install(judoFolder, QStringLiteral("SJMAIN.exe"), QStringLiteral("japanese.exe")); // 2.01.1
    // VersionCom expects the Windows form of the path, so the slashes of judoFolder are turned
    // into backslashes.
    VersionCom->FInstallPath = QStringLiteral("C:") + QString(judoFolder).replace(u'/', u'\\');
    // The outcomes fit a comparison as text with the installed 2.01.1: "2.1" is not older because
    // '1' sorts after '0', while "10.0" is asked about because '1' sorts before '2'.
    struct {
        const char* offered;
        bool asks;
    } cases[] = {{"2.01.1", false}, {"2.1", false}, {"2.00.9", true}, {"10.0", true}};
    for (const auto& c : cases) {
        VersionCom->FVerIni.JVersion = QString::fromLatin1(c.offered);
        world.ui->boxes.clear();
        // Answering No lets the version-up go on with 0. Answering Yes gives 2, the same value as
        // for a running application.
        world.ui->answers = {UiServices::No};
        EXPECT_EQ(VersionCom->ChkVerupStart(QStringLiteral("J")), 0) << c.offered;
        EXPECT_EQ(world.ui->boxes.size(), c.asks ? 1 : 0) << c.offered;
        if (c.asks) {
            world.ui->answers = {UiServices::Yes};
            EXPECT_EQ(VersionCom->ChkVerupStart(QStringLiteral("J")), 2);
        }
    }
    // Outside a medium's version-up versions are never compared.
    VersionCom->FVerupType = verupSMKMain;
    world.ui->boxes.clear();
    // JVersion still holds "10.0", which led to a question in the loop, so FVerupType alone makes
    // the difference.
    EXPECT_EQ(VersionCom->ChkVerupStart(QStringLiteral("J")), 0);
    EXPECT_TRUE(world.ui->boxes.isEmpty());
}

TEST_F(VerupTest, MemberCodes) {
    // The first two digits are the prefecture. In user1 the rest is the practitioner number,
    // filled up to five digits: 131234 gives 13 and 01234. In h_user the third digit picks the
    // organisation, 0 and 1 for orzKoamura, 2 for orzMizunara, 3 for none: 2721234 gives 27,
    // orzMizunara and 01234. A number of 9999 stands for no membership and leaves the parts empty.
    // A filled US_KACD_N takes the place of US_KACD.
    struct {
        const char* table;
        const char* kacd;
        const char* kacdN;
        TOrganization organization;
        const char* kenNo;
        const char* practitioner;
        const char* finalKacd;
    } cases[] = {
        {"user1", "279999", "", orzNone, "", "", "279999"},
        {"user1", "131234", "", orzKoamura, "13", "01234", "131234"},
        {"user1", "1312345678", "", orzKoamura, "13", "12345678", "1312345678"},
        {"user1", "131234", "2798765xx", orzKoamura, "27", "98765", "2798765xx"},
        {"h_user", "2709999", "", orzNone, "", "", "2709999"},
        {"h_user", "2721234", "", orzMizunara, "27", "01234", "2721234"},
        {"h_user", "1301234", "", orzKoamura, "13", "01234", "1301234"},
        {"h_user", "1311234", "", orzKoamura, "13", "01234", "1311234"},
        {"h_user", "1331234", "", orzNone, "13", "01234", "1331234"},
    };
    for (const auto& c : cases) {
        // The member helper writes record 1 each time, so the row of the previous case has to go
        // first.
        exec(main(), QStringLiteral("DELETE FROM jdata02.") + QString::fromLatin1(c.table));
        member("jdata02", c.table, QString::fromLatin1(c.kacd), QString::fromLatin1(c.kacdN));
        // A new structure per case, so a field that is not filled cannot pass with a value from
        // the case before.
        TUserTblData d;
        VersionCom->GetDBUserTblData(
            FTDBConnect->FJHKCon, QStringLiteral("02"),
            QByteArray(c.table) == "user1" ? QStringLiteral("J") : QStringLiteral("H"), d);
        EXPECT_EQ(d.organization, c.organization) << c.kacd;
        EXPECT_EQ(d.kenNo, QString::fromLatin1(c.kenNo)) << c.kacd;
        EXPECT_EQ(d.practitioner, QString::fromLatin1(c.practitioner)) << c.kacd;
        EXPECT_EQ(d.kacd, QString::fromLatin1(c.finalKacd)) << c.kacd;
        EXPECT_EQ(d.kaiinName, QStringLiteral("会員"));
        EXPECT_EQ(d.sjcd, QStringLiteral("5555"));
    }
}

TEST_F(VerupTest, SingleInstallationPractitioner) {
    // Both member rows are there in each case. What changes is which programs are installed, and
    // that alone decides which of the rows is used.
    member("jdata", "user1", QStringLiteral("131234"));
    member("jdata", "h_user", QStringLiteral("1321234"));
    struct {
        QStringList programs;
        const char* folder;
        bool j, h;
        const char* mode;
    } cases[] = {
        {{}, "", false, false, "H"},
        {{QStringLiteral("SJMAIN.exe")}, "judo", true, false, "J"},
        {{QStringLiteral("SJMAIN.exe"), QStringLiteral("HRKMAIN.exe")}, "judo", true, true, "J"},
        {{QStringLiteral("HRKMAIN.exe")}, "acu", false, true, "H"},
    };
    for (const auto& c : cases) {
        // Programs from the previous case would still count as installed, so both folder trees are
        // removed first.
        QDir(world.drive() + QStringLiteral("/カナリエ")).removeRecursively();
        QDir(world.drive() + QStringLiteral("/鍼マッサージ")).removeRecursively();
        const QString folder = QByteArray(c.folder) == "acu" ? acuFolder : judoFolder;
        for (const QString& program : c.programs)
            install(program == u"HRKMAIN.exe" && QByteArray(c.folder) == "acu" ? acuFolder : folder,
                    program);
        // Resets the user list and the flags; InitSetting then builds them from the drive and the
        // tables as they stand now.
        VersionCom->InitModuleVerup();
        QString errMsg;
        ASSERT_TRUE(VersionCom->InitSetting(verupSMKMain, errMsg, QString())) << qPrintable(errMsg);
        // A single installation yields exactly one practitioner, "01", even in the first case,
        // where no claims program is installed at all.
        ASSERT_EQ(VersionCom->FAllUserList->size(), 1);
        const TVerupUser user = VersionCom->GetUserData(QStringLiteral("01"));
        EXPECT_EQ(user.isJUse, c.j) << c.folder;
        EXPECT_EQ(user.isHUse, c.h) << c.folder;
        // J wins when both systems are in use, and H is the result when neither is.
        EXPECT_EQ(VersionCom->FJHMode, QString::fromLatin1(c.mode));
        // Data of a system that is not in use stays empty although its row exists in the table.
        EXPECT_EQ(user.JuserTblData.kenNo, c.j ? QStringLiteral("13") : QString());
        EXPECT_EQ(user.HUserTblData.organization, c.h ? orzMizunara : orzNone);
        EXPECT_EQ(VersionCom->FisJuserExists, c.j);
        EXPECT_FALSE(VersionCom->FisJHKSystem);
    }
    // An unknown number gives an empty record, not an error, so a caller has to look at bde_no.
    EXPECT_TRUE(VersionCom->GetUserData(QStringLiteral("02")).bde_no.isEmpty());
}

TEST_F(VerupTest, SwitchingSystemPractitioners) {
    // The mere presence of this file, here an empty one, makes the machine a switching system with
    // several practitioners.
    writeBytes(world.drive() + QStringLiteral("/sejutsusya/JHKConnect.ini"), "");
    member("jdata", "user1", QStringLiteral("131234"));
    // Practitioner 01 keeps its data in jdata and practitioner 02 in jdata02, so each gets a row
    // for a different system.
    member("jdata02", "h_user", QStringLiteral("2721234"));
    QString errMsg;
    ASSERT_TRUE(VersionCom->InitSetting(verupSMKMain, errMsg, QString())) << qPrintable(errMsg);
    EXPECT_TRUE(VersionCom->FisJHKSystem);
    ASSERT_EQ(VersionCom->FAllUserList->size(), 2);
    const TVerupUser first = VersionCom->FAllUserList->at(0);
    const TVerupUser second = VersionCom->FAllUserList->at(1);
    EXPECT_EQ(first.bde_no, QStringLiteral("01"));
    // The path is filled in although no claims program has been installed on the drive yet.
    EXPECT_EQ(first.jdata_path, QStringLiteral("C:\\カナリエ\\カナリエ会員総合システム"));
    EXPECT_EQ(first.user_name, QStringLiteral("主施術者"));
    EXPECT_TRUE(first.isJUse);
    EXPECT_FALSE(first.isHUse);
    EXPECT_EQ(first.JuserTblData.practitioner, QStringLiteral("01234"));
    EXPECT_EQ(second.bdeLabel, QStringLiteral("副"));
    EXPECT_TRUE(second.isHUse);
    EXPECT_EQ(second.HUserTblData.organization, orzMizunara);
    // The mode is J although the second practitioner uses only H. The two exists flags cover all
    // practitioners together.
    EXPECT_EQ(VersionCom->FJHMode, QStringLiteral("J"));
    EXPECT_TRUE(VersionCom->FisJuserExists && VersionCom->FisHuserExists);
    // InitSetting opens the switching connection for the list and closes it again before it
    // returns.
    EXPECT_FALSE(FTDBConnect->FJHKCon.connected());

    // Each practitioner needs a claims system and a migrated database.
    install(judoFolder, QStringLiteral("SJMAIN.exe"));
    migrate(judoFolder, QStringLiteral("jdata"));
    EXPECT_TRUE(VersionCom->chkVerupEveryUser(first));
    // Only the marker for jdata exists. Practitioner 02 works in jdata02 and is refused, and the
    // box names the practitioner concerned.
    EXPECT_FALSE(VersionCom->chkVerupEveryUser(second));
    EXPECT_EQ(world.ui->boxes.last().text,
              QStringLiteral(
                  "(02 副施術者)\r\n新DBに移行されていないため、バージョンアップを行えません。"));
    // A record with nothing but a number has no claims folder, so the check for an installed
    // system fails before migration matters. This message ends slightly differently from the one
    // of ChkStartupVerup, so the two texts are not interchangeable.
    TVerupUser third;
    third.bde_no = QStringLiteral("03");
    EXPECT_FALSE(VersionCom->chkVerupEveryUser(third));
    EXPECT_TRUE(world.ui->boxes.last().text.endsWith(
        QStringLiteral("レセコンがインストールされていないため、バージョンアップが行えません。")));
}

TEST_F(VerupTest, SwitchingSystemWithoutMemberTable) {
    writeBytes(world.drive() + QStringLiteral("/sejutsusya/JHKConnect.ini"), "");
    exec(main(), QStringLiteral("RENAME TABLE jdata02.h_user TO jdata02.h_user_away"));
    // Puts the table back on leaving the test, also after a failed assertion; other tests need
    // jdata02.h_user.
    struct Restore {
        ~Restore() {
            exec(main(), QStringLiteral("RENAME TABLE jdata02.h_user_away TO jdata02.h_user"));
        }
    } restore;
    QString errMsg;
    // The error is handled inside InitSetting: the caller gets false and a general text, while the
    // box carries the details. Its end is the database's own message, so only the beginning is
    // compared.
    EXPECT_FALSE(VersionCom->InitSetting(verupSMKMain, errMsg, QString()));
    EXPECT_EQ(errMsg, QStringLiteral("全施術者情報の取得に失敗"));
    // The list is empty after a failure, so a caller never works with only some of the
    // practitioners.
    EXPECT_TRUE(VersionCom->FAllUserList->isEmpty());
    EXPECT_TRUE(world.ui->boxes.last().text.startsWith(
        QStringLiteral("システムエラー発生(GetAllUserList)\r\n\r\nEDatabaseError\r\n")));
    // The connection is closed on the failure path as well.
    EXPECT_FALSE(FTDBConnect->FJHKCon.connected());
}

TEST_F(VerupTest, SwitchingSystemUnreachable) {
    writeBytes(world.drive() + QStringLiteral("/sejutsusya/JHKConnect.ini"), "");
    // The port is set on the connection and in FPortNo alike, so neither leads back to the working
    // server. No server is expected on port 1.
    FTDBConnect->FJHKCon.setParam(QStringLiteral("port"), QStringLiteral("1"));
    FTDBConnect->FPortNo = 1;
    QString errMsg;
    EXPECT_FALSE(VersionCom->InitSetting(verupSMKMain, errMsg, QString()));
    // The caller sees the same text as for a failed query; only the box tells that the connection
    // itself failed.
    EXPECT_EQ(errMsg, QStringLiteral("全施術者情報の取得に失敗"));
    EXPECT_EQ(world.ui->boxes.last().text,
              QStringLiteral("DB接続に失敗しました。(GetAllUserList)"));
}

TEST_F(VerupTest, OrganisationAndMemberLists) {
    // Judo-therapy membership of the cooperative wins over the partner's acupuncture membership.
    install(judoFolder, QStringLiteral("SJMAIN.exe"));
    install(judoFolder, QStringLiteral("HRKMAIN.exe"));
    // These codes give prefecture 13, practitioner 01234 and orzKoamura for user1, and prefecture
    // 27, 01234 and orzMizunara for h_user. The clinic numbers 77 and 88 are the third value a
    // list entry must match.
    member("jdata", "user1", QStringLiteral("131234"), {}, QStringLiteral("77"));
    member("jdata", "h_user", QStringLiteral("2721234"), {}, QStringLiteral("88"));
    QString errMsg;
    ASSERT_TRUE(VersionCom->InitSetting(verupSMKMain, errMsg, QString()));

    // The call fails for lack of listKoa.csv, yet the organisation and the prefectures are already
    // set at that point, as the next two checks show.
    EXPECT_FALSE(VersionCom->SetSmkmainEnv(dataFolder(), errMsg));
    EXPECT_EQ(errMsg, QStringLiteral("ファイルが存在しません(%1/listKoa.csv)").arg(dataFolder()));
    EXPECT_EQ(VersionCom->FOrganization, orzKoamura);
    EXPECT_EQ(*VersionCom->FKacdKenList, (QStringList{u"13"_s, u"27"_s}));

    // listKoa.csv: a comment, four fields, a quoted field; UTF-8 with a byte-order mark.
    dataFile(QStringLiteral("listKoa.csv"),
             "\xEF\xBB\xBF#13,77,01234\r\n13,77,01234,x\r\n\"13\",\"77\",01234 \r\n");
    // Of these four lines the first has two fields and the second never closes its quote. The
    // third and fourth are entries, and the fourth is the one that fits the h_user row.
    dataFile(QStringLiteral("listMiz.csv"), "27,88\r\n27,\"88,01234\r\n2\"7,88,01234\r\n"
                                            "27,88,01234\r\n");
    VersionCom->InitModuleVerup();
    ASSERT_TRUE(VersionCom->InitSetting(verupSMKMain, errMsg, QString()));
    ASSERT_TRUE(VersionCom->SetSmkmainEnv(dataFolder(), errMsg)) << qPrintable(errMsg);
    // The first line is a comment, recognised in spite of the byte-order mark before it, and the
    // second has four fields where three are required. That leaves the third, without its quotes
    // but with its trailing space.
    EXPECT_EQ(VersionCom->FKoaKaiinList->size(), 1);
    EXPECT_EQ(VersionCom->FKoaKaiinList->at(0).practitioner, QStringLiteral("01234 "));
    // A short line and an unclosed quote are no entries; a quote inside a field is a character.
    ASSERT_EQ(VersionCom->FMizKaiinList->size(), 2);
    EXPECT_EQ(VersionCom->FMizKaiinList->at(0).kenNo, QStringLiteral("2\"7"));
    // Values are compared untrimmed, so only the partner's list matches, which is enough.
    EXPECT_TRUE(VersionCom->FValidExec);
    // Being found in the partner's list gives the right to take part but does not change the
    // organisation, which comes from the member codes.
    EXPECT_EQ(VersionCom->FOrganization, orzKoamura);

    // A member list in the code page with characters outside plain Shift_JIS.
    dataFile(QStringLiteral("listKoa.csv"), QByteArray("\x87\x40,\x81\x60,x\r\n")); // ①,～
    QList<TKaiinListData> list;
    VersionCom->CreateKaiinList(dataFolder() + QStringLiteral("/listKoa.csv"), list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].kenNo, QStringLiteral("①"));
    // Without a byte-order mark the file is read in the Windows code page, which maps 0x81 0x60 to
    // the fullwidth tilde; a strict Shift_JIS table gives a wave dash instead.
    EXPECT_EQ(list[0].sjNo, QStringLiteral("～"));
}

TEST_F(VerupTest, AMemberListEntryCountsOnlyForItsOwnPrefectureClinicAndPractitioner) {
    install(judoFolder, QStringLiteral("SJMAIN.exe"));
    // Prefecture 13, clinic 5555, practitioner 01234.
    member("jdata", "user1", QStringLiteral("131234"));
    // An empty list is accepted and simply has no members, so a match can come only from
    // listKoa.csv.
    dataFile(QStringLiteral("listMiz.csv"), "");
    // Each refused line differs from the member in exactly one of the three fields, so all three
    // have to be compared. The last case needs the search to go on past entries that do not fit.
    const struct {
        const char* list;
        bool valid;
    } cases[] = {
        {"13,5555,01234\r\n", true},
        {"13,5556,01234\r\n", false}, // another clinic's number
        {"14,5555,01234\r\n", false},
        {"13,5555,01235\r\n", false},
        {"14,5556,01235\r\n13,5556,01234\r\n13,5555,01234\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        dataFile(QStringLiteral("listKoa.csv"), c.list);
        // Starts again from the defaults, so a right granted in one case cannot carry over into
        // the next.
        VersionCom->InitModuleVerup();
        QString errMsg;
        ASSERT_TRUE(VersionCom->InitSetting(verupSMKMain, errMsg, QString()));
        ASSERT_TRUE(VersionCom->SetSmkmainEnv(dataFolder(), errMsg)) << qPrintable(errMsg);
        // The organisation follows from the member code and is the same whether or not the list
        // has an entry.
        EXPECT_EQ(VersionCom->FOrganization, orzKoamura);
        EXPECT_EQ(VersionCom->FValidExec, c.valid);
    }
}

TEST_F(VerupTest, OverrideFiles) {
    // A code with 9999 belongs to no organisation and the lists are empty, so whatever the cases
    // below show comes from the override files.
    member("jdata", "user1", QStringLiteral("279999"));
    install(judoFolder, QStringLiteral("SJMAIN.exe"));
    dataFile(QStringLiteral("listKoa.csv"), "");
    dataFile(QStringLiteral("listMiz.csv"), "");
    const QString temp = besideProgram(QStringLiteral("kaiinTemp.ini"));
    const QString company = besideProgram(QStringLiteral("TestInCompany.ini"));
    auto run = [&](qint64 ageDays) {
        // The clock is moved after the file has been written, so the file appears to be ageDays
        // old. It is local to the lambda and so covers a single run.
        platform::TestClock clock;
        clock.advance(std::chrono::hours(24 * ageDays));
        VersionCom->InitModuleVerup();
        QString errMsg;
        EXPECT_TRUE(VersionCom->InitSetting(verupSMKMain, errMsg, QString()));
        EXPECT_TRUE(VersionCom->SetSmkmainEnv(dataFolder(), errMsg));
    };
    // Organization 1 stands for orzKoamura and 2 for orzMizunara; 3 is unknown and makes the whole
    // override void, even ValidUser=1, though the file stays. At 90 days the file is still used,
    // at 92 it is ignored and deleted. An empty KenList gives an empty list, not one empty entry.
    struct {
        const char* text;
        qint64 age;
        TOrganization organization;
        bool valid;
        QStringList kens;
        bool kept;
    } cases[] = {
        {"[setting]\r\nOrganization=2\r\nValidUser=1\r\nKenList=13,27\r\n",
         90,
         orzMizunara,
         true,
         {u"13"_s, u"27"_s},
         true},
        {"[setting]\r\nOrganization=2\r\nValidUser=1\r\n", 92, orzNone, false, {}, false},
        {"[setting]\r\nOrganization=1\r\nValidUser=0\r\nKenList=\r\n",
         0,
         orzKoamura,
         false,
         {},
         true},
        {"[setting]\r\nOrganization=3\r\nValidUser=1\r\n", 0, orzNone, false, {}, true},
    };
    for (const auto& c : cases) {
        // Written anew for each case, because the second case has its file deleted and the age
        // counts from the writing.
        writeAnsiFile(temp, QString::fromUtf8(c.text));
        run(c.age);
        EXPECT_EQ(VersionCom->FOrganization, c.organization) << c.text;
        EXPECT_EQ(VersionCom->FValidExec, c.valid) << c.text;
        EXPECT_EQ(*VersionCom->FKacdKenList, c.kens) << c.text;
        EXPECT_EQ(QFileInfo::exists(temp), c.kept) << c.text;
    }

    // The in-company file is read last, is never deleted, and may force the upload.
    writeAnsiFile(temp, QStringLiteral("[setting]\r\nOrganization=2\r\nValidUser=1\r\n"));
    writeAnsiFile(company, QStringLiteral("[setting]\r\nOrganization=1\r\nValidUser=1\r\n"
                                          "KenList=01\r\nForceKaiinUpload=1\r\n"));
    run(0);
    // The two files disagree on purpose: the temporary one says 2, the in-company one 1. The later
    // one wins.
    EXPECT_EQ(VersionCom->FOrganization, orzKoamura);
    EXPECT_TRUE(VersionCom->FValidExec);
    EXPECT_TRUE(VersionCom->FForceKaiinUpload);
    EXPECT_EQ(*VersionCom->FKacdKenList, QStringList{u"01"_s});
    EXPECT_TRUE(QFileInfo::exists(temp));

    // A machine that takes part by its member list needs no temporary override any more.
    exec(main(), QStringLiteral("UPDATE user1 SET US_KACD = '131234'"));
    dataFile(QStringLiteral("listKoa.csv"), "13,5555,01234\r\n");
    run(0);
    EXPECT_TRUE(VersionCom->FValidExec);
    // Its deletion is the telling check: FValidExec would be true through the in-company file as
    // well.
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_TRUE(QFileInfo::exists(company));
}

TEST_F(VerupTest, ExclusionColumnCheck) {
    TDBConnection& jhk = FTDBConnect->FJHKCon;
    // IF EXISTS lets the test begin from either state of the table, for instance after a run that
    // had already added the column. The test leaves the column in place.
    exec(jhk, QStringLiteral("ALTER TABLE BDE_CONT DROP COLUMN IF EXISTS BDE_NOT_CHK_VERUP"));
    EXPECT_FALSE(VersionCom->IsExtend_BDE_NOT_CHK_VERUP(jhk));
    exec(jhk, QStringLiteral("ALTER TABLE BDE_CONT ADD COLUMN BDE_NOT_CHK_VERUP tinyint(1) "
                             "NOT NULL DEFAULT 0"));
    EXPECT_TRUE(VersionCom->IsExtend_BDE_NOT_CHK_VERUP(jhk));
}

namespace {

// A change-file line: operation, fields 1 to 17 ("" unless given) and the code.
QString insurerLine(const char* operation, const char* code,
                    const QList<QPair<int, QString>>& given = {}) {
    // Nineteen fields, with the operation first and the code last. They are joined without any
    // quoting, so a value that contains a comma must bring its own quotes. Keys 0 and 18 in
    // `given` would overwrite the operation and the code.
    QStringList fields(19);
    fields[0] = QString::fromLatin1(operation);
    fields[18] = QString::fromLatin1(code);
    for (const auto& [index, value] : given)
        fields[index] = value;
    return fields.join(u',');
}

} // namespace

TEST_F(VerupTest, InsurerMasterUpdate) {
    // The fixture does not empty this table, and the expected record and serial numbers depend on
    // what it holds.
    exec(main(), QStringLiteral("TRUNCATE TABLE HOKENSYA"));
    // The highest record number is 3 and the highest serial is 7, so the added rows get 4, 5, 6
    // and 8, 9, 10. Code 06130013 exists twice to show which of the two a change reaches.
    exec(main(), QStringLiteral("INSERT INTO HOKENSYA (HO_REC_NO, HO_SIRIAL, HO_CODE, HO_NAME1) "
                                "VALUES (1, 5, '01130012', 'old'), (2, 7, '06130013', 'a'), "
                                "(3, 2, '06130013', 'b')"));
    // Operation 1 adds, 2 changes and 3 deletes. Adding a code that exists, changing or deleting
    // one that does not, and the unknown operation 9 are passed over without an error. The comment
    // and the empty line are skipped too.
    const QStringList lines = {
        QStringLiteral("# 保険者の変更"),
        QString(),
        insurerLine("1", "01130012", {{6, QStringLiteral("exists")}}),
        insurerLine(
            "1", "NEW1",
            {{1, QStringLiteral("06")}, {6, QStringLiteral("新規①")}, {11, QStringLiteral("10")}}),
        insurerLine("2", "06130013",
                    {{5, QStringLiteral(" カナ ")},
                     {11, QStringLiteral("10")},
                     {12, QStringLiteral("x")},
                     {17, QStringLiteral("13")}}),
        insurerLine("1", "NEW2", {{5, QStringLiteral("\"1,2\"")}}),
        insurerLine("3", "01130012"),
        insurerLine("3", "99999999"),
        insurerLine("9", "NEW3"),
        insurerLine("2", "UNKNOWN"),
        insurerLine("1", "NEW3", {{6, QStringLiteral("19\"モニター")}}),
    };
    // The last line gets a twentieth field, which is ignored; extra fields do no harm, whereas
    // missing ones end the update.
    writeAnsiFile(besideProgram(QStringLiteral("HokensyaUpdate.csv")),
                  lines.join(QStringLiteral("\r\n")) + QStringLiteral(",extra\r\n"));
    // Starts with some text so that the later check proves a successful update clears it.
    QString errMsg = QStringLiteral("x");
    EXPECT_TRUE(VersionCom->UpdateHokensya(errMsg));
    EXPECT_TRUE(errMsg.isEmpty());
    // The change reaches row 2 but not row 3 with the same code. An empty field is stored as NULL,
    // so the old name 'a' disappears, and so is "x" where a number is needed. The spaces around
    // the kana survive.
    EXPECT_EQ(rows(main(),
                   QStringLiteral("SELECT HO_REC_NO, HO_SIRIAL, HO_CODE, HO_SYUB, HO_KANA, "
                                  "HO_NAME1, HO_HFUTAN1, HO_HFUTAN2, HO_FUKEN FROM HOKENSYA "
                                  "ORDER BY HO_REC_NO"),
                   9),
              (QList<QStringList>{{u"2"_s, u"7"_s, u"06130013"_s, u"<null>"_s, u" カナ "_s,
                                   u"<null>"_s, u"10"_s, u"<null>"_s, u"13"_s},
                                  {u"3"_s, u"2"_s, u"06130013"_s, u"<null>"_s, u"<null>"_s, u"b"_s,
                                   u"<null>"_s, u"<null>"_s, u"<null>"_s},
                                  {u"4"_s, u"8"_s, u"NEW1"_s, u"06"_s, u"<null>"_s, u"新規①"_s,
                                   u"10"_s, u"<null>"_s, u"<null>"_s},
                                  {u"5"_s, u"9"_s, u"NEW2"_s, u"<null>"_s, u"1,2"_s, u"<null>"_s,
                                   u"<null>"_s, u"<null>"_s, u"<null>"_s},
                                  {u"6"_s, u"10"_s, u"NEW3"_s, u"<null>"_s, u"<null>"_s,
                                   u"19\"モニター"_s, u"<null>"_s, u"<null>"_s, u"<null>"_s}}));

    // A line cut off mid-row ends the update; what was posted before it stays.
    writeAnsiFile(besideProgram(QStringLiteral("HokensyaUpdate.csv")),
                  insurerLine("3", "NEW1") + QStringLiteral("\r\n1,01,0613"));
    // The second line has three fields instead of nineteen. The deletion of NEW1 in the first line
    // was posted at once and is not rolled back.
    EXPECT_THROW(VersionCom->UpdateHokensya(errMsg), SmkException);
    EXPECT_EQ(rows(main(),
                   QStringLiteral("SELECT HO_CODE FROM HOKENSYA WHERE HO_CODE LIKE "
                                  "'NEW%' ORDER BY HO_REC_NO"),
                   1),
              (QList<QStringList>{{u"NEW2"_s}, {u"NEW3"_s}}));
    // A missing file is an error too.
    QFile::remove(besideProgram(QStringLiteral("HokensyaUpdate.csv")));
    EXPECT_THROW(VersionCom->UpdateHokensya(errMsg), SmkException);
}

TEST_F(VerupTest, CopyDefinitionFile) {
    const QString path = dataFolder() + QStringLiteral("/copy.txt");
    // A missing definition file is reported by false, whereas a malformed one throws, as the end
    // of this test shows.
    EXPECT_FALSE(VersionCom->CreateTblFileCopyList(path));
    writeAnsiFile(path, QStringLiteral("# 定義\r\n"
                                       "0,J,BEFORE.sql,1\r\n"
                                       "[jdata]\r\n"
                                       "0,J,TBL1.sql,1\r\n"
                                       "1,h,\"sub\\a.txt\",0\r\n"
                                       "\r\n"
                                       "[UNKNOWN]\r\n"
                                       "0,J,DROPPED.sql,1\r\n"
                                       "[EZR]\r\n"
                                       "2,J,z,1\r\n"
                                       "[JDATA]\r\n"
                                       "0,,sub\\ABC_SET.sql,0\r\n"));
    ASSERT_TRUE(VersionCom->CreateTblFileCopyList(path));
    // A reference into VersionCom's own lists, not a copy, so it shows what the read has just
    // stored.
    const TTblFileCopyList& lists = *VersionCom->FTblFileCopyList;
    QStringList names;
    for (const TTblFileCopyDef& d : lists.JDATAList)
        names << d.fileNamePath;
    // Section names are compared without regard to case, and the second [JDATA] adds to the list
    // of the first. BEFORE.sql comes before any section and DROPPED.sql under an unknown one, so
    // neither ends up in a list.
    EXPECT_EQ(names, (QStringList{u"TBL1.sql"_s, u"sub\\a.txt"_s, u"sub\\ABC_SET.sql"_s}));
    EXPECT_EQ(lists.JDATAList[1].jhKbn, QStringLiteral("h"));
    EXPECT_EQ(lists.EZRList.size(), 1);
    EXPECT_TRUE(lists.JPLUSList.isEmpty() && lists.JHKList.isEmpty());
    int index = 0;
    EXPECT_TRUE(
        VersionCom->SearchTblFileCopyData(lists.JDATAList, QStringLiteral("abc_set"), index));
    EXPECT_EQ(index, 2);
    // The search compares the bare file name without folder and extension, ignoring case:
    // "abc_set" finds sub\ABC_SET.sql, but "sub" is only a folder. A failed search sets the index
    // to -1.
    EXPECT_FALSE(VersionCom->SearchTblFileCopyData(lists.JDATAList, QStringLiteral("sub"), index));
    EXPECT_EQ(index, -1);

    // A definition with fewer than four fields fails the read; those before it stay.
    writeAnsiFile(path, QStringLiteral("[JHK]\r\n1,,a.txt,1\r\n1,,b.txt\r\n1,,c.txt,1\r\n"));
    EXPECT_THROW(VersionCom->CreateTblFileCopyList(path), SmkException);
    EXPECT_EQ(VersionCom->FTblFileCopyList->JHKList.size(), 1);
}

TEST_F(VerupTest, FileCopies) {
    const QString program = QFileInfo(world.programPath()).path();
    writeBytes(program + QStringLiteral("/sub/a.txt"), "new");
    writeBytes(program + QStringLiteral("/b.txt"), "b");
    writeBytes(world.root() + QStringLiteral("/outside/secret.txt"), "secret");
    // Links inside the program folder lead outside it on the source side, and links inside the
    // target do so on the destination side. Both ends of a copy must therefore be judged by where
    // a path really leads.
    QFile::link(world.root() + QStringLiteral("/outside"), program + QStringLiteral("/out"));
    const QString target = world.drive() + QStringLiteral("/X");
    QDir().mkpath(target);
    QFile::link(world.root() + QStringLiteral("/outside"), target + QStringLiteral("/lnk"));
    writeBytes(target + QStringLiteral("/b.txt"), "old");
    // Links to the folders' siblings whose names begin with theirs.
    writeBytes(program + QStringLiteral("/sib/copy.txt"), "sib");
    // The path of /X2 begins with the characters of /X, so a plain comparison of beginnings would
    // take it for part of the target. Folder names have to be compared whole.
    QDir().mkpath(world.drive() + QStringLiteral("/X2"));
    QFile::link(world.drive() + QStringLiteral("/X2"), target + QStringLiteral("/sib"));
    const QString program2 = program + QStringLiteral("2");
    writeBytes(program2 + QStringLiteral("/copy.txt"), "program2");
    QFile::link(program2, program + QStringLiteral("/psib"));
    TVerupUser user;
    user.jdata_path = QStringLiteral("C:\\X");
    user.isJUse = true;

    auto run = [&](const QString& section, const QList<TTblFileCopyDef>& defs) {
        // The same definitions go into both lists, so the section argument alone decides where
        // they are copied.
        VersionCom->FTblFileCopyList->JDATAList = defs;
        VersionCom->FTblFileCopyList->EZRList = defs;
        QString errMsg;
        const bool ok =
            VersionCom->verComTranTblFileCopy(section, QStringLiteral("jdata"), user, errMsg);
        return ok ? QStringLiteral("ok") : errMsg;
    };
    // Acupuncture files are not for this practitioner in its own data, but in other sections.
    const TTblFileCopyDef hFile{u"1"_s, u"h"_s, u"sub\\a.txt"_s, u"1"_s};
    // A file meant for the other system is skipped, and skipping counts as success.
    EXPECT_EQ(run(QStringLiteral("[JDATA]"), {hFile}), QStringLiteral("ok"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/sub/a.txt")));
    // The target system's folder must exist; folders below it are made as needed.
    EXPECT_EQ(run(QStringLiteral("[EZR]"), {hFile}),
              QStringLiteral("ファイルコピーに失敗しました。(sub\\a.txt)"));
    // The root folder of the EZR system has to be there already; the copy does not create it, only
    // the "sub" folder below it.
    QDir().mkpath(world.drive() + QStringLiteral("/Koamuru_system/EZR"));
    EXPECT_EQ(run(QStringLiteral("[EZR]"), {hFile}), QStringLiteral("ok"));
    EXPECT_EQ(readBytes(world.drive() + QStringLiteral("/Koamuru_system/EZR/sub/a.txt")), "new");

    // Overwrite flags, an unknown type, and a failing copy that ends the list.
    EXPECT_EQ(run(QStringLiteral("[JDATA]"),
                  {{u"1"_s, u"J"_s, u"b.txt"_s, u"0"_s}, {u"2"_s, u""_s, u"x"_s, u"1"_s}}),
              QStringLiteral("ok"));
    // With flag 0 an existing file is kept. The entry of type 2 is ignored, so its missing source
    // does not turn into an error.
    EXPECT_EQ(readBytes(target + QStringLiteral("/b.txt")), "old");
    EXPECT_EQ(run(QStringLiteral("[JDATA]"), {{u"1"_s, u""_s, u"b.txt"_s, u"1"_s},
                                              {u"1"_s, u""_s, u"missing.txt"_s, u"1"_s},
                                              {u"1"_s, u""_s, u"sub\\a.txt"_s, u"1"_s}}),
              QStringLiteral("ファイルコピーに失敗しました。(missing.txt)"));
    // Copies made before the failure stay in place; the entries after it are not carried out.
    EXPECT_EQ(readBytes(target + QStringLiteral("/b.txt")), "b");
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/sub/a.txt")));

    // Names that would leave the program or the target folder are refused.
    for (const char* name :
         {"..\\..\\outside\\secret.txt", "sub\\..\\..\\b.txt", "C:\\X\\b.txt", "/etc/hostname",
          "out\\secret.txt", "lnk\\copy.txt", "sib\\copy.txt", "psib\\copy.txt"}) {
        EXPECT_EQ(
            run(QStringLiteral("[JDATA]"), {{u"1"_s, u""_s, QString::fromLatin1(name), u"1"_s}}),
            QStringLiteral("ファイルコピーに失敗しました。(%1)").arg(QString::fromLatin1(name)));
    }
    // The refusal message alone would not prove that nothing was written, so the places the links
    // lead to are checked as well.
    EXPECT_EQ(readBytes(world.root() + QStringLiteral("/outside/secret.txt")), "secret");
    EXPECT_FALSE(QFileInfo::exists(world.root() + QStringLiteral("/outside/copy.txt")));
    EXPECT_FALSE(QFileInfo::exists(world.drive() + QStringLiteral("/X2/copy.txt")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/psib/copy.txt")));
}

TEST_F(VerupTest, TableCopies) {
    // A run that stopped halfway may have left the table behind, and an existing table changes the
    // outcome of the first definition.
    exec(main(), QStringLiteral("DROP TABLE IF EXISTS vtest"));
    install(judoFolder, QStringLiteral("SJMAIN.exe"));
    // The user below has no jdata_path; the scripts are placed under this install path, in
    // DBJob/temporary/TableSQL.
    VersionCom->FInstallPath = QStringLiteral("C:\\カナリエ\\カナリエ会員総合システム");
    const QString sql = world.drive() + judoFolder + QStringLiteral("/DBJob/temporary/TableSQL/");
    writeBytes(sql + QStringLiteral("vtest.sql"),
               "CREATE TABLE vtest (id int PRIMARY KEY, note varchar(10));\n"
               "INSERT INTO vtest VALUES (1, 'create');\n");
    // The file name without _SET or _alt, in any case, names the table. VTEST_SET.sql therefore
    // concerns vtest, and an _alt script changes a table instead of creating one.
    writeBytes(sql + QStringLiteral("VTEST_SET.sql"),
               "DROP TABLE IF EXISTS vtest;\nCREATE TABLE vtest (id int PRIMARY KEY, note "
               "varchar(10));\nINSERT INTO vtest VALUES (2, 'set');\n");
    writeBytes(sql + QStringLiteral("vtest_alt.sql"),
               "ALTER TABLE vtest ADD COLUMN extra int NULL;\n");
    TVerupUser user;
    user.isJUse = true;
    // Type 0 marks a table script, and the last field tells whether it runs again when the table
    // exists.
    auto run = [&](const QList<TTblFileCopyDef>& defs) {
        VersionCom->FTblFileCopyList->JDATAList = defs;
        QString errMsg;
        return VersionCom->verComTranTblFileCopy(QStringLiteral("[JDATA]"), QStringLiteral("jdata"),
                                                 user, errMsg)
                   ? QStringLiteral("ok")
                   : errMsg;
    };
    auto notes = [&] {
        return rows(main(), QStringLiteral("SELECT note FROM vtest ORDER BY id"), 1);
    };
    EXPECT_EQ(run({{u"0"_s, u"J"_s, u"vtest.sql"_s, u"0"_s}}), QStringLiteral("ok"));
    EXPECT_EQ(notes(), QList<QStringList>{{u"create"_s}});
    // An existing table is skipped unless the definition says to run it again.
    EXPECT_EQ(run({{u"0"_s, u"J"_s, u"VTEST_SET.sql"_s, u"0"_s}}), QStringLiteral("ok"));
    EXPECT_EQ(notes(), QList<QStringList>{{u"create"_s}});
    EXPECT_EQ(run({{u"0"_s, u"J"_s, u"VTEST_SET.sql"_s, u"1"_s},
                   {u"0"_s, u"J"_s, u"vtest_alt.sql"_s, u"1"_s}}),
              QStringLiteral("ok"));
    // The definitions run in list order: the _SET script rebuilds the table, then the _alt script
    // adds the column. In the reverse order the column would be lost with the DROP.
    EXPECT_EQ(notes(), QList<QStringList>{{u"set"_s}});
    EXPECT_TRUE(FTDBComBase->IsExistsTableColumn(main(), QStringLiteral("jdata"),
                                                 QStringLiteral("vtest"), QStringLiteral("extra")));
    // A name that leads out of the script folder fails like a script that cannot be run, and the
    // message shows the table name instead of the path.
    EXPECT_EQ(run({{u"0"_s, u"J"_s, u"..\\..\\vtest.sql"_s, u"1"_s}}),
              QStringLiteral("テーブル作成に失敗しました。(vtest)"));
    // A failing _ALT script has a message of its own about updating the table. The suffix is
    // removed from the name shown.
    EXPECT_EQ(run({{u"0"_s, u"J"_s, u"missing_ALT.sql"_s, u"1"_s}}),
              QStringLiteral("テーブル更新に失敗しました。(missing)"));
    exec(main(), QStringLiteral("DROP TABLE vtest"));
}

TEST_F(VerupTest, MigrationMarkerAndTableScript) {
    QDir().mkpath(world.drive() + QStringLiteral("/X/DBJob/Keep"));
    // The source file beside the program does not exist yet. The failure goes to the log lines and
    // not into a message box.
    EXPECT_FALSE(VersionCom->CopyKoaEndConv(QStringLiteral("C:\\X"), QStringLiteral("jdata02")));
    EXPECT_TRUE(world.helperLines().last().endsWith(QStringLiteral(
        "＜TVersionCom.CopyKoaEndConv＞データ移行完了ファイルコピーに失敗しました。")));
    writeBytes(besideProgram(QStringLiteral("KoaEndConv")), "");
    // The copy gets the database name appended, which makes it the marker that the migration
    // checks look for.
    EXPECT_TRUE(VersionCom->CopyKoaEndConv(QStringLiteral("C:\\X"), QStringLiteral("jdata02")));
    EXPECT_TRUE(
        QFileInfo::exists(world.drive() + QStringLiteral("/X/DBJob/Keep/KoaEndConvjdata02")));

    exec(main(), QStringLiteral("DROP TABLE IF EXISTS vcreate"));
    const QString sql = world.drive() + QStringLiteral("/X/create.sql");
    writeBytes(sql, "CREATE TABLE vcreate (id int, name varchar(10));\n"
                    "INSERT INTO vcreate VALUES (1, '名前');\n");
    EXPECT_TRUE(VersionCom->CreateTable(main(), QStringLiteral("C:\\X\\create.sql")));
    // The Japanese text must come back unchanged, so the script's UTF-8 bytes have to be read as
    // such on the way to the database.
    EXPECT_EQ(rows(main(), QStringLiteral("SELECT name FROM vcreate"), 1),
              QList<QStringList>{{u"名前"_s}});
    // The table exists now, so the script fails. CreateTable catches the error, shows it and
    // returns false, unlike writeVerInfoStart, which lets it through to the caller.
    EXPECT_FALSE(VersionCom->CreateTable(main(), QStringLiteral("C:\\X\\create.sql")));
    EXPECT_TRUE(world.ui->boxes.last().text.startsWith(
        QStringLiteral("システムエラー発生\r\n\r\nEDatabaseError\r\n")));
    exec(main(), QStringLiteral("DROP TABLE vcreate"));
}

TEST_F(VerupTest, ReaderInstaller) {
    // Each installer leaves a file named after itself once it runs.
    auto marker = [&](const char* name) {
        return world.root() + QStringLiteral("/started-") + QString::fromLatin1(name);
    };
    auto installer = [&](const char* name) { return besideProgram(QString::fromLatin1(name)); };
    for (const char* name : {"AdbeRdr920_ja_JP.exe", "AdbeRdr11001_ja_JP.exe"}) {
        writeStandIn(installer(name), QStringLiteral("where\n") + marker(name));
    }
    // The marker is there once the installer has opened it; Windows removes it once closed.
    auto started = [&](const char* name) {
        // The installer runs on its own, so the check is repeated until the marker can be removed.
        // Removing it also keeps an old marker from passing for a later start.
        return waitFor([&] { return QFile::remove(marker(name)); });
    };
    platform::setOverrideForTests(platform::Override::OsVersion, QStringLiteral("10.0.19045"));
    world.ui->answers = {UiServices::No};
    // Declining the question returns false, the same value as a failed start.
    EXPECT_FALSE(VersionCom->InstallAdobeReader());
    EXPECT_EQ(
        world.ui->boxes.last().text,
        QStringLiteral("「Adobe Reader 11.0.0.1」のセットアップを開始します。よろしいですか？"));
    world.ui->answers = {UiServices::Yes};
    EXPECT_TRUE(VersionCom->InstallAdobeReader());
    EXPECT_TRUE(started("AdbeRdr11001_ja_JP.exe"));

    // Version 6.1 gets the older installer, version 10.0 above the newer one.
    platform::setOverrideForTests(platform::Override::OsVersion, QStringLiteral("6.1.7601"));
    EXPECT_TRUE(VersionCom->InstallAdobeReader());
    EXPECT_TRUE(started("AdbeRdr920_ja_JP.exe"));
    // The marker of the first start was removed above, so its absence shows that the newer
    // installer was not started again.
    EXPECT_FALSE(QFileInfo::exists(marker("AdbeRdr11001_ja_JP.exe")));
    // Windows removes a program once it has ended.
    ASSERT_TRUE(waitFor([&] { return QFile::remove(installer("AdbeRdr920_ja_JP.exe")); }));
    EXPECT_FALSE(VersionCom->InstallAdobeReader());
    EXPECT_EQ(world.ui->boxes.last().text,
              QStringLiteral("Adobe Readerインストーラーの起動に失敗しました。"));
    platform::clearOverrideForTests(platform::Override::OsVersion);
}

TEST_F(VerupTest, FontInstallation) {
    QDir().mkpath(world.drive() + QStringLiteral("/Windows/Fonts"));
    QDir().mkpath(world.drive() + QStringLiteral("/X"));
    const QString fontsKey =
        QStringLiteral("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
    ASSERT_TRUE(platform::registryCreateKey(platform::RegistryView::Bits32, fontsKey));
    // There is no OCRB.TTF beside the program yet, so the installation reports failure although
    // the registry key is there.
    EXPECT_FALSE(VersionCom->CopyRegOCRBFont(QStringLiteral("C:\\X")));
    // A real font: Windows makes no font resource of anything else.
#ifdef _WIN32
    const QByteArray font = readBytes(QStringLiteral("C:/windows/Fonts/ipag.ttf"));
#else
    const QByteArray font =
        readBytes(QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"));
#endif
    ASSERT_FALSE(font.isEmpty());
    writeBytes(besideProgram(QStringLiteral("OCRB.TTF")), font);
    EXPECT_TRUE(VersionCom->CopyRegOCRBFont(QStringLiteral("C:\\X")));
    EXPECT_EQ(readBytes(world.drive() + QStringLiteral("/Windows/Fonts/OCRB.TTF")), font);
    // The registry holds the bare file name with a lower-case extension, while the file itself is
    // named OCRB.TTF; the comparison is exact.
    EXPECT_EQ(platform::registryReadString(platform::RegistryView::Bits32, fontsKey,
                                           QStringLiteral("OCRB (TrueType)")),
              QStringLiteral("OCRB.ttf"));
    // The font resource file goes into the folder passed as the argument, not into the fonts
    // folder.
    EXPECT_TRUE(QFileInfo::exists(world.drive() + QStringLiteral("/X/OCRB.FOT")));
    // Already there: nothing more is done.
    QFile::remove(world.drive() + QStringLiteral("/X/OCRB.FOT"));
    // The result is still true. The .FOT file was deleted beforehand, so its absence proves that
    // no step was repeated.
    EXPECT_TRUE(VersionCom->CopyRegOCRBFont(QStringLiteral("C:\\X")));
    EXPECT_FALSE(QFileInfo::exists(world.drive() + QStringLiteral("/X/OCRB.FOT")));
}

TEST_F(VerupTest, UninstallEntryRepair) {
    using platform::RegistryView;
    TUninstallReg judo, other;
    VersionCom->GetUninstallRegData(QStringLiteral("J"), judo);
    // Mode "JH" gives the acupuncture entry, and the same data serves further down as the
    // expectation for mode "H".
    VersionCom->GetUninstallRegData(QStringLiteral("JH"), other);
    EXPECT_EQ(other.displayName, QStringLiteral("zovorarazud"));
    EXPECT_EQ(other.uninstallString,
              QStringLiteral("C:\\鍼マッサージ\\鍼マッサージ\\RCUNINST.exe H"));
    auto value = [&](RegistryView view, const char* name) {
        return platform::registryReadString(view, judo.openKey, QString::fromLatin1(name))
            .value_or(QStringLiteral("<none>"));
    };

    // 64-bit Windows: a 32-bit entry differing in case only is rewritten; the 64-bit copy goes.
    QDir().mkpath(world.drive() + QStringLiteral("/Program Files (x86)"));
    ASSERT_TRUE(platform::registryCreateKey(RegistryView::Bits32, judo.openKey));
    platform::registryWriteString(RegistryView::Bits32, judo.openKey, QStringLiteral("DisplayName"),
                                  judo.displayName);
    // The icon path differs in case only, and UninstallString is missing altogether; the repair
    // has to rewrite the one and supply the other.
    platform::registryWriteString(RegistryView::Bits32, judo.openKey, QStringLiteral("DisplayIcon"),
                                  judo.displayIcon.toLower());
    // A subkey under the 64-bit entry means that the entry must be deleted together with
    // everything below it.
    ASSERT_TRUE(
        platform::registryCreateKey(RegistryView::Bits64, judo.openKey + QStringLiteral("\\Sub")));
    bool ng = false;
    QString errMsg;
    // The return value tells whether the check could be carried out. Its verdict is in `ng`, true
    // when the entry needs repair.
    EXPECT_TRUE(VersionCom->Check32bitUninstallNg(QStringLiteral("J"), ng, errMsg));
    EXPECT_TRUE(ng);
    EXPECT_TRUE(VersionCom->CheckSetUninstallReg(QStringLiteral("J"), errMsg));
    EXPECT_EQ(value(RegistryView::Bits32, "DisplayIcon"), judo.displayIcon);
    EXPECT_EQ(value(RegistryView::Bits32, "UninstallString"), judo.uninstallString);
    EXPECT_FALSE(platform::registryKeyExists(RegistryView::Bits64, judo.openKey));
    EXPECT_FALSE(
        platform::registryKeyExists(RegistryView::Bits64, judo.openKey + QStringLiteral("\\Sub")));
    // A second check after the repair must find nothing, so a repair does not ask for another one.
    EXPECT_TRUE(VersionCom->Check32bitUninstallNg(QStringLiteral("J"), ng, errMsg));
    EXPECT_FALSE(ng);

#ifndef _WIN32
    // 32-bit Windows: the 64-bit view is never looked at. (A real 64-bit Windows stays so; only
    // the stand-in's Windows turns 32-bit when its "Program Files (x86)" is taken away.)
    QDir(world.drive() + QStringLiteral("/Program Files (x86)")).removeRecursively();
    ASSERT_TRUE(platform::registryCreateKey(RegistryView::Bits64, other.openKey));
    EXPECT_TRUE(VersionCom->CheckSetUninstallReg(QStringLiteral("H"), errMsg));
    EXPECT_TRUE(platform::registryKeyExists(RegistryView::Bits64, other.openKey));
    EXPECT_EQ(platform::registryReadString(RegistryView::Bits32, other.openKey,
                                           QStringLiteral("DisplayIcon")),
              other.displayIcon);

    // A hive that cannot be read is never replaced.
    const QString hive = world.root() + QStringLiteral("/drives/Registry/HKEY_LOCAL_MACHINE.json");
    writeBytes(hive, "{broken");
    // Rewriting an unreadable hive would wipe out the other keys in it, so the repair stops when
    // opening fails. The byte comparison below confirms that the file was left alone.
    EXPECT_FALSE(VersionCom->CheckSetUninstallReg(QStringLiteral("J"), errMsg));
    EXPECT_EQ(errMsg, QStringLiteral("32bitアンインストーラーレジストリオープン失敗(チェック)"));
    EXPECT_EQ(readBytes(hive), "{broken");
#endif
}
