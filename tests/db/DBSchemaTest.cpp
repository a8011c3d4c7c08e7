/*
 * Checks the helpers that build, inspect and fill databases by running their SQL on a real server.
 * The fixture holds a DBWorld and short names for the main and EZR connections, and it can write
 * script files to the mapped drive C. One group covers names, quoting, accounts and prepared
 * queries, often under two sql_modes. Another runs script files through ExecSQLFile and
 * CreateSetData and reads the tables, progress notes and error log they leave. Tables and accounts
 * outlast a test, so tests clear what they rely on before they start.
 */
#include "DBWorld.h"
#include "common/KOACommon.h"
#include "db/DBComBase.h"
#include "db/DBComJHK.h"
#include "db/DBFuncCommon.h"
#include "db/DBInstallCommon.h"
#include "db/DBQuery.h"
#include "platform/DrivePath.h"
#include "platform/Files.h"
#include "platform/TestHooks.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// An empty result gives an invalid QVariant, which turns into 0 or an empty text, so a comparison
// fails instead of an exception ending the test.
QVariant scalar(TDBConnection& con, const QString& sql) {
    TDBQuery q(&con);
    q.setSql(sql);
    q.open();
    return q.eof() ? QVariant() : q.fields(0).value();
}

// The script runner's option files in the user's own folder.
QStringList clientOptionFiles() {
    return QDir(platform::privateFolder())
        .entryList({QStringLiteral("smkclient*")}, QDir::Files | QDir::Hidden);
}

// With paramCheck off, a colon in the SQL is plain text and is not taken for a parameter.
void exec(TDBConnection& con, const QString& sql) {
    TDBQuery q(&con);
    q.paramCheck = false;
    q.setSql(sql);
    q.execSql();
}

// The server's default sql_mode, and the one in which a backslash is a plain character.
const char* const sqlModes[] = {"DEFAULT", "CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')"};
// The mode is pasted in as an expression without quotes, so the server evaluates DEFAULT or CONCAT
// itself. It holds for the current session only, so it has to be set again after a reconnect.
void useSqlMode(TDBConnection& con, const char* mode) {
    exec(con, QStringLiteral("SET SESSION sql_mode = ") + QString::fromLatin1(mode));
}

class SchemaTest : public ::testing::Test {
protected:
    // The world must stay the first member: the references below bind to connections of modules
    // that exist only once it is built, and members are initialised in the order they are
    // declared.
    DBWorld world;
    TDBConnection& main = FTDBConnect->FMainCon;
    TDBConnection& ezr = FTDBConnect->FEZRCon;

    // A folder of script files on drive C, named as the caller gives them.
    QString scripts(const QList<QPair<QString, QString>>& files) {
        const QString folder = world.drive() + QStringLiteral("/scripts");
        // Removing the folder also removes old scripts and the old error log, so a test sees only
        // its own.
        QDir(folder).removeRecursively();
        for (const auto& [name, text] : files)
            writeBytes(folder + u'/' + name, text.toUtf8());
        // The files are written under the mapped drive, but callers get the Windows form of the
        // path, as the script runner expects it.
        return QStringLiteral("C:\\scripts");
    }
    QString errorLog() const {
        return QString::fromUtf8(
            readBytes(world.drive() + QStringLiteral("/scripts/MSQLError.log")));
    }
};

} // namespace

TEST_F(SchemaTest, ExistenceTestsMatchNamesExactly) {
    EXPECT_TRUE(FTDBComBase->isExistsDatabase(main, QStringLiteral("jdata02")));
    // As patterns, jdata0_ and jdata% would both match the existing jdata02, so these must be
    // compared as plain names.
    EXPECT_FALSE(FTDBComBase->isExistsDatabase(main, QStringLiteral("jdata0_")));
    EXPECT_FALSE(FTDBComBase->isExistsDatabase(main, QStringLiteral("jdata%")));
    EXPECT_TRUE(FTDBComBase->isExistsTable(main, QStringLiteral("h_user")));
    EXPECT_TRUE(FTDBComBase->isExistsTable(main, QStringLiteral("VersionInfo")));
    // This table would match h_user if the underscore were a wildcard, so the next check fails
    // should the comparison ever turn into a pattern match.
    exec(ezr, QStringLiteral("CREATE TABLE IF NOT EXISTS hxuser (id int)"));
    EXPECT_FALSE(FTDBComBase->isExistsTable(ezr, QStringLiteral("h_user")));
    EXPECT_FALSE(FTDBComBase->isExistsTable(ezr, QStringLiteral("it's")));
    EXPECT_TRUE(FTDBComBase->IsExistsTableColumn(
        main, QStringLiteral("jdata"), QStringLiteral("user1"), QStringLiteral("US_REC_NO")));
    EXPECT_FALSE(FTDBComBase->IsExistsTableColumn(main, QStringLiteral("jdata"),
                                                  QStringLiteral("user1"), QStringLiteral("NOPE")));
    // The shared query is left closed and unbound.
    EXPECT_FALSE(FTDBComBase->GeneralQry.active());
    EXPECT_EQ(FTDBComBase->GeneralQry.connection(), nullptr);
    // The shared query must be released even when the check throws, or it would stay bound to this
    // connection for its next user.
    EXPECT_THROW(FTDBComBase->isExistsTable(FTDBConnect->FGeneralCon, QStringLiteral("x")),
                 SmkException);
    EXPECT_EQ(FTDBComBase->GeneralQry.connection(), nullptr);
}

// Creates tables with quotes, a backslash and wildcard characters in their names, plus qxr and
// bsyx as near matches. Names asked for but absent must stay absent: q_r and q% would find qxr as
// patterns, and that''s must not shrink to that's.
TEST_F(SchemaTest, ExistenceTestsKeepQuotesBackslashesAndWildcardsUnderBothSqlModes) {
    for (const char* table :
         {R"(`that's`)", R"(`back\slash`)", "`a_b`", "`c%d`", "`qxr`", "`bsyx`"})
        exec(ezr,
             QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id int)").arg(QLatin1String(table)));
    exec(main, QStringLiteral(R"(CREATE DATABASE IF NOT EXISTS `smk it's\db`)"));
    const struct {
        const char* name;
        bool exists;
    } tables[] = {{R"(that's)", true}, {R"(back\slash)", true}, {"a_b", true},
                  {"c%d", true},       {"q_r", false},          {"q%", false},
                  {R"(bs\x)", false},  {R"(no'such)", false},   {R"(that''s)", false}};
    // A backslash in a string literal is an escape in one mode and a plain character in the other,
    // so each lookup has to give the same answer in both.
    for (const char* mode : sqlModes) {
        useSqlMode(ezr, mode);
        useSqlMode(main, mode);
        for (const auto& t : tables)
            EXPECT_EQ(FTDBComBase->isExistsTable(ezr, QString::fromUtf8(t.name)), t.exists)
                << mode << " " << t.name;
        EXPECT_TRUE(FTDBComBase->isExistsDatabase(main, QStringLiteral(R"(smk it's\db)"))) << mode;
        // As a pattern, the underscore would match the quote in the real name.
        EXPECT_FALSE(FTDBComBase->isExistsDatabase(main, QStringLiteral(R"(smk it_s\db)"))) << mode;
    }
    exec(main, QStringLiteral(R"(DROP DATABASE `smk it's\db`)"));
    exec(ezr, QStringLiteral(R"(DROP TABLE `that's`, `back\slash`, a_b, `c%d`, qxr, bsyx)"));
    // The meaning of a backslash in a quoted text depends on the session's sql_mode, which this
    // function is not given, so it refuses the text.
    EXPECT_THROW(QuoteText(QStringLiteral(R"(a\b)")), SmkException);
}

TEST_F(SchemaTest, SelectDatabaseAndDropTable) {
    TDBConnection& general = FTDBConnect->FGeneralCon;
    // Connects without a database, so that the selection below is what sets it.
    ASSERT_TRUE(
        FTDBConnect->ConnectGeneral(QString(), QStringLiteral("revezorUser"), DBPassword()));
    EXPECT_TRUE(FTDBComBase->SelectDatabase(general, QStringLiteral("jdataezr")));
    EXPECT_EQ(scalar(general, QStringLiteral("SELECT DATABASE()")).toString(),
              QStringLiteral("jdataezr"));
    // A failed selection is handled inside the method: it returns false, shows one box and writes
    // one log entry instead of throwing.
    EXPECT_FALSE(FTDBComBase->SelectDatabase(general, QStringLiteral("no`such")));
    ASSERT_EQ(world.ui->boxes.size(), 1);
    EXPECT_TRUE(world.ui->boxes[0].text.startsWith(
        QStringLiteral("システムエラー発生\r\n\r\nEDatabaseError\r\n")));
    EXPECT_EQ(world.helperLines().filter(QStringLiteral("except@SelectDatabase")).size(), 1);

    exec(ezr, QStringLiteral("CREATE TABLE IF NOT EXISTS drop_me (id int)"));
    FTDBComBase->DropTable(ezr, QStringLiteral("drop_me"));
    // The table is already gone by now, and dropping it again must not raise an error.
    FTDBComBase->DropTable(ezr, QStringLiteral("drop_me"));
    EXPECT_FALSE(FTDBComBase->isExistsTable(ezr, QStringLiteral("drop_me")));
}

TEST_F(SchemaTest, CreateDatabaseTextsRunOnTheServer) {
    const QString name = QStringLiteral("smk test`db");
    // The drop comes first to clear a database left by an earlier run, so it also has to work when
    // there is none. The blank and the backtick in the name test its quoting.
    exec(main, FTDBComBase->SQLDropDatabase(name));
    exec(main, FTDBComBase->SQLCreateDatabase(name));
    EXPECT_TRUE(FTDBComBase->isExistsDatabase(main, name));
    exec(main, FTDBComBase->SQLDropDatabase(name));
    EXPECT_FALSE(FTDBComBase->isExistsDatabase(main, name));
}

TEST_F(SchemaTest, LoadInFileReadsAWindowsPath) {
    exec(ezr, QStringLiteral("CREATE TABLE IF NOT EXISTS load_test (a int, b varchar(20))"));
    exec(ezr, QStringLiteral("DELETE FROM load_test"));
    // The comma inside the quotes must not split the field, and the lines end in CR LF as in
    // Windows files.
    writeBytes(world.drive() + QStringLiteral("/a/b.csv"), "1,\"x,y\"\r\n2,z\r\n");
    // The system's path C:\a\b.csv stands for this file here.
    const QString windowsPath = QStringLiteral("C:\\a\\b.csv");
    const QString sql = FTDBComBase->SQLLoadInFile(
        QStringLiteral("jdataezr"), platform::mapPath(windowsPath), QStringLiteral("load_test"));
    // Only the text is checked here: the backslashes of the path have to come out as forward
    // slashes.
    EXPECT_TRUE(FTDBComBase->SQLLoadInFile(QStringLiteral("d"), windowsPath, QStringLiteral("t"))
                    .contains(QStringLiteral("\"C:/a/b.csv\"")));
    exec(ezr, sql);
    EXPECT_EQ(scalar(ezr, QStringLiteral("SELECT b FROM load_test WHERE a = 1")).toString(),
              QStringLiteral("x,y"));
    EXPECT_EQ(scalar(ezr, QStringLiteral("SELECT COUNT(*) FROM load_test")).toInt(), 2);
}

TEST_F(SchemaTest, LoadInFileWithQuotesInThePathUnderBothSqlModes) {
    exec(ezr, QStringLiteral("CREATE TABLE IF NOT EXISTS load_test (a int, b varchar(20))"));
#ifdef _WIN32
    const QString file = world.drive() + QStringLiteral("/a/it's q.csv"); // no " in Windows names
#else
    const QString file = world.drive() + QStringLiteral(R"(/a/it's "q".csv)");
#endif
    // The content stays the same as in the test above, so a failure here points to the path and
    // its quoting.
    writeBytes(file, "1,\"x,y\"\r\n2,z\r\n");
    for (const char* mode : sqlModes) {
        useSqlMode(ezr, mode);
        // Emptied in each round, or the second mode would count four rows instead of two.
        exec(ezr, QStringLiteral("DELETE FROM load_test"));
        exec(ezr, FTDBComBase->SQLLoadInFile(QStringLiteral("jdataezr"), file,
                                             QStringLiteral("load_test")));
        EXPECT_EQ(scalar(ezr, QStringLiteral("SELECT COUNT(*) FROM load_test")).toInt(), 2) << mode;
        EXPECT_EQ(scalar(ezr, QStringLiteral("SELECT b FROM load_test WHERE a = 1")).toString(),
                  QStringLiteral("x,y"))
            << mode;
    }
}

// Sets the support password four times, two passwords under two modes, and logs in with it each
// time. The login is the proof that the server stored the exact text, with no character lost to
// escaping.
TEST_F(SchemaTest, AccountPasswordsKeepQuotesBackslashesAndWildcardsUnderBothSqlModes) {
    ASSERT_TRUE(FTDBConnect->ConnectGeneral(QStringLiteral("mysql"), QStringLiteral("root"),
                                            fixtureRootPassword()));
    TDBConnection& root = FTDBConnect->FGeneralCon;
    for (const char* mode : sqlModes) {
        useSqlMode(root, mode);
        for (const char* password : {R"(it's 100%_sure)", R"(back\slash'%_)"}) {
            KOASetConfigValue(QStringLiteral("db"), QStringLiteral("supportPassword"),
                              QString::fromUtf8(password));
            // The accounts already exist from the second round on, so the method must also replace
            // the password of an existing account.
            ASSERT_TRUE(FTDBComBase->CreateRevezorUser(root)) << mode << " " << password;
            EXPECT_TRUE(FTDBConnect->ConnectCsvLoad(
                QStringLiteral("jdata"), QStringLiteral("support1"), QString::fromUtf8(password)))
                << mode << " " << password;
        }
    }
    EXPECT_TRUE(world.ui->boxes.isEmpty());
}

// The two accounts must exist for the three local hosts and no others, which makes six entries. A
// caller without the needed privileges must get false and leave the existing accounts untouched.
TEST_F(SchemaTest, AccountsForLocalConnectionsOnly) {
    ASSERT_TRUE(FTDBConnect->ConnectGeneral(QStringLiteral("mysql"), QStringLiteral("root"),
                                            fixtureRootPassword()));
    TDBConnection& root = FTDBConnect->FGeneralCon;
    ASSERT_TRUE(FTDBComBase->CreateRevezorUser(root));
    TDBQuery q(&root);
    q.setSql(QStringLiteral("SELECT User, Host FROM mysql.user WHERE User IN ('revezorUser', "
                            "'support1') ORDER BY User, Host"));
    q.open();
    QStringList accounts;
    for (q.first(); !q.eof(); q.next())
        accounts << q.fields(0).asString() + u'@' + q.fields(1).asString();
    EXPECT_EQ(
        accounts,
        (QStringList{QStringLiteral("revezorUser@127.0.0.1"), QStringLiteral("revezorUser@::1"),
                     QStringLiteral("revezorUser@localhost"), QStringLiteral("support1@127.0.0.1"),
                     QStringLiteral("support1@::1"), QStringLiteral("support1@localhost")}));
    // Both log in with their passwords.
    EXPECT_TRUE(FTDBConnect->ConnectCsvLoad(QStringLiteral("jdata"), QStringLiteral("support1"),
                                            QStringLiteral("kelvani2093")));
    EXPECT_TRUE(FTDBConnect->ConnectMain(QStringLiteral("jdata")));

    // An account without any privilege: the box and false, and the shared accounts stay whole.
    exec(root, QStringLiteral("DROP USER IF EXISTS smk_nobody@'127.0.0.1'"));
    // A new account has no privileges until it is granted some, so creating users through it has
    // to fail.
    exec(root, QStringLiteral("CREATE USER smk_nobody@'127.0.0.1' IDENTIFIED BY 'x'"));
    ASSERT_TRUE(
        FTDBConnect->ConnectCsvLoad(QString(), QStringLiteral("smk_nobody"), QStringLiteral("x")));
    EXPECT_FALSE(FTDBComBase->CreateRevezorUser(FTDBConnect->FCsvLoadCon));
    ASSERT_EQ(world.ui->boxes.size(), 1);
    EXPECT_TRUE(world.ui->boxes[0].text.startsWith(QStringLiteral("システムエラー発生\r\n\r\n")));
    EXPECT_EQ(world.helperLines().filter(QStringLiteral("except@CreateRevezorUser")).size(), 1);
    // The grants are read after the failed call: had it dropped or changed an account before the
    // error, the full privileges would be missing here.
    for (const char* account :
         {"'revezorUser'@'localhost'", "'revezorUser'@'127.0.0.1'", "'support1'@'localhost'"})
        EXPECT_TRUE(scalar(root, QStringLiteral("SHOW GRANTS FOR %1").arg(QLatin1String(account)))
                        .toString()
                        .startsWith(QStringLiteral("GRANT ALL PRIVILEGES ON *.*")))
            << account;
    // The session of this account is closed before the account is dropped.
    FTDBConnect->DisConnectCsvLoad();
    exec(root, QStringLiteral("DROP USER smk_nobody@'127.0.0.1'"));
}

TEST_F(SchemaTest, QueriesPreparedForTheCaller) {
    TDBQuery q(&FTDBConnect->FGeneralCon);
    ASSERT_TRUE(
        FTDBConnect->ConnectGeneral(QString(), QStringLiteral("revezorUser"), DBPassword()));
    exec(FTDBConnect->FMainCon, QStringLiteral("DELETE FROM jdata02.user1"));
    // The rows go in with number 2 first, so finding 甲 in the first row shows that the result is
    // sorted by the given column.
    exec(FTDBConnect->FMainCon,
         QStringLiteral(
             "INSERT INTO jdata02.user1 (US_REC_NO, US_NAME) VALUES (2, '乙'), (1, '甲')"));
    FTDBComBase->SelAnyTableData(q, GetBdeDatabaseName(QStringLiteral("02")),
                                 QStringLiteral("user1"), QStringLiteral("US_REC_NO"));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("US_NAME")).asString(), QStringLiteral("甲"));
    // A missing table is the caller's error to handle.
    FTDBComBase->SelAnyTableData(q, QStringLiteral("jdata02"), QStringLiteral("no_table"),
                                 QStringLiteral("X_REC_NO"));
    // The prepared text is not checked until the query is opened, so the error appears here and
    // not in SelAnyTableData.
    EXPECT_THROW(q.open(), SmkException);
    FTDBConnect->FMainCon.database = QStringLiteral("jdatajhk"); // no HOKENSYA there
    // A new database name counts only at the next connect, so the connection is closed and the
    // call below opens it again.
    FTDBConnect->FMainCon.close();
    EXPECT_THROW(FTDBComBase->GetLastHokenSirial(), SmkException);
    // The shared query must be closed after a failure too.
    EXPECT_FALSE(FTDBComBase->ComQry.active());
    ASSERT_TRUE(FTDBConnect->ConnectMain(QStringLiteral("jdata")));

    exec(FTDBConnect->FMainCon, QStringLiteral("DELETE FROM HOKENSYA"));
    // An empty table gives 0, not an error.
    EXPECT_EQ(FTDBComBase->GetLastHokenSirial(), 0);
    exec(FTDBConnect->FMainCon,
         QStringLiteral("INSERT INTO HOKENSYA (HO_REC_NO, HO_SIRIAL, HO_CODE, HO_NAME) VALUES (1, "
                        "5, '06130012', 'A'), (2, 9, '06130012', 'B'), (3, 7, '01', 'C')"));
    // The result is the largest HO_SIRIAL over all codes: 9, although the last row holds 7.
    EXPECT_EQ(FTDBComBase->GetLastHokenSirial(), 9);
    TDBQuery h(&FTDBConnect->FMainCon);
    FTDBComBase->SelHokenCODE(h, QStringLiteral("06130012"));
    // SelHokenCODE only prepares the query, and the caller opens it.
    EXPECT_FALSE(h.active());
    h.open();
    EXPECT_EQ(h.recordCount(), 2);

    TDBQuery a(&FTDBConnect->FMainCon);
    FTDBComBase->PrepareAppend(a, QStringLiteral("HOKENSYA"));
    const QString appendText = a.sqlText();
    FTDBComBase->TableEmptyData(a, QStringLiteral("HOKENSYA"));
    // TableEmptyData sets the same text as PrepareAppend: both prepare a query on the table.
    EXPECT_EQ(a.sqlText(), appendText);
}

// A name may carry its database before a dot and contain a backtick. Each helper must split and
// quote it the same way, or one would create or look for a different table than another.
TEST_F(SchemaTest, TableNamesWithDatabaseAndBacktickReachTheSameTable) {
    exec(ezr, QStringLiteral("CREATE TABLE IF NOT EXISTS jdata02.`odd``name` (REC_NO int, T "
                             "varchar(10))"));
    exec(ezr, QStringLiteral("DELETE FROM jdata02.`odd``name`"));
    const QString name = QStringLiteral("jdata02.odd`name");
    EXPECT_TRUE(FTDBComBase->isExistsTable(ezr, name));
    // Without the database part the name is looked up in the connection's own database, where this
    // table does not exist.
    EXPECT_FALSE(FTDBComBase->isExistsTable(ezr, QStringLiteral("odd`name"))); // ezr is on jdataezr

    TDBQuery q(&ezr);
    FTDBComBase->PrepareAppend(q, name);
    q.open();
    q.append();
    q.fieldByName(QStringLiteral("REC_NO")).setAsInteger(1);
    q.fieldByName(QStringLiteral("T")).setAsString(QStringLiteral("x"));
    q.post();
    FTDBComBase->SelAnyTableData(q, QStringLiteral("jdata02"), QStringLiteral("odd`name"),
                                 QStringLiteral("REC_NO"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("T")).asString(), QStringLiteral("x"));

    FTDBComBase->DropTable(ezr, name);
    EXPECT_FALSE(FTDBComBase->isExistsTable(ezr, name));
    // Asks the server's own catalogue, so the result does not rest on isExistsTable, which the
    // line above has just used.
    EXPECT_EQ(scalar(ezr, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                         "table_schema = 'jdata02' AND table_name = 'odd`name'"))
                  .toInt(),
              0);
}

TEST_F(SchemaTest, LastVersionRecords) {
    exec(main, QStringLiteral("DELETE FROM versioninfo"));
    EXPECT_FALSE(FTDBComBase->ChkLastVersionInfo(QStringLiteral("J")));
    EXPECT_FALSE(FTDBComBase->ChkExeAndDataVersion(QStringLiteral("J")));
    // J has a failed and a successful record for the same version and must pass. H has only a
    // failed one and must not.
    exec(main, QStringLiteral("INSERT INTO versioninfo (SYSTEM, VERSION, V_FAIL) VALUES ('J', "
                              "'2.01.1', '失敗'), ('J', '2.01.1', NULL), ('H', '9.9', '失敗')"));
    EXPECT_TRUE(FTDBComBase->ChkLastVersionInfo(QStringLiteral("J")));
    EXPECT_FALSE(FTDBComBase->ChkLastVersionInfo(QStringLiteral("H")));
    // An empty V_FAIL counts as success, just like NULL.
    exec(main, QStringLiteral(
                   "INSERT INTO versioninfo (SYSTEM, VERSION, V_FAIL) VALUES ('H', '2.01.1', '')"));
    EXPECT_TRUE(FTDBComBase->ChkLastVersionInfo(QStringLiteral("H")));

    // The installed program's product version against the record.
    const QString pe = qEnvironmentVariable("SMK_PE_FIXTURES") + QStringLiteral("/japanese.exe");
    const QString folder = world.drive() + QStringLiteral("/カナリエ/カナリエ会員総合システム");
    QDir().mkpath(folder);
    QFile::copy(pe, folder + QStringLiteral("/SJMAIN.exe"));
    // The copied program's version has to agree with the recorded 2.01.1. J is checked against
    // SJMAIN.exe and H against HRKMAIN.exe in the same folder.
    EXPECT_TRUE(FTDBComBase->ChkExeAndDataVersion(QStringLiteral("J")));
    EXPECT_FALSE(FTDBComBase->ChkExeAndDataVersion(QStringLiteral("H"))); // no HRKMAIN.exe there
    QFile::copy(pe, folder + QStringLiteral("/HRKMAIN.exe"));
    EXPECT_TRUE(FTDBComBase->ChkExeAndDataVersion(QStringLiteral("H")));
    // X has neither a record nor a program, and the answer is false without an exception.
    EXPECT_FALSE(FTDBComBase->ChkExeAndDataVersion(QStringLiteral("X"))); // no record
}

TEST_F(SchemaTest, PractitionerFlagColumn) {
    TDBConnection& jhk = FTDBConnect->FJHKCon;
    // The column may exist from an earlier run. It is removed first, since adding it a second time
    // throws, as the end of this test shows.
    if (FTDBComBase->IsExistsTableColumn(jhk, QStringLiteral("jdatajhk"),
                                         QStringLiteral("BDE_CONT"),
                                         QStringLiteral("BDE_NOT_CHK_VERUP")))
        exec(jhk, QStringLiteral("ALTER TABLE bde_cont DROP COLUMN BDE_NOT_CHK_VERUP"));
    FTDBComJHK->AlterCol_BDE_NOT_CHK_VERUP();
    EXPECT_TRUE(FTDBComBase->IsExistsTableColumn(jhk, QStringLiteral("jdatajhk"),
                                                 QStringLiteral("bde_cont"),
                                                 QStringLiteral("BDE_NOT_CHK_VERUP")));
    // Rows that were there before the change must get 0 and not NULL.
    EXPECT_EQ(scalar(jhk, QStringLiteral("SELECT BDE_NOT_CHK_VERUP FROM bde_cont LIMIT 1")).toInt(),
              0);
    // The method does not look for the column itself, so a caller has to check before calling it.
    EXPECT_THROW(FTDBComJHK->AlterCol_BDE_NOT_CHK_VERUP(), SmkException);
}

// Scripts whose names start with ezr_ go to jdataezr, those with jhk_ to jdatajhk, and others to
// the database passed in. The prefix is matched by case: EZR_w.sql runs in jdata02, beside z.sql.
// Each script writes its own word, so the tables show where it ran.
TEST_F(SchemaTest, ScriptsGoToTheirDatabasesByPrefix) {
    const QString folder = scripts({
        {QStringLiteral("ezr_x.sql"),
         QStringLiteral("DROP TABLE IF EXISTS by_prefix; CREATE TABLE by_prefix (n "
                        "varchar(10));\nINSERT INTO by_prefix VALUES ('①ezr');\n")},
        {QStringLiteral("jhk_y.sql"),
         QStringLiteral("DROP TABLE IF EXISTS by_prefix; CREATE TABLE by_prefix (n "
                        "varchar(10));\nINSERT INTO by_prefix VALUES ('jhk');\n")},
        {QStringLiteral("z.sql"),
         QStringLiteral("DROP TABLE IF EXISTS by_prefix; CREATE TABLE by_prefix (n "
                        "varchar(10));\nINSERT INTO by_prefix VALUES ('main');\n")},
        {QStringLiteral("EZR_w.sql"), QStringLiteral("INSERT INTO by_prefix VALUES ('upper');\n")},
    });
    // A script may be given with its full path or by bare name. The order matters here, because
    // EZR_w.sql inserts into the table that z.sql creates.
    ASSERT_TRUE(ExecSQLFile(folder,
                            {folder + QStringLiteral("\\ezr_x.sql"), QStringLiteral("jhk_y.sql"),
                             QStringLiteral("z.sql"), QStringLiteral("EZR_w.sql")},
                            QStringLiteral("jdata02")))
        << errorLog().toStdString();
    EXPECT_EQ(
        scalar(main, QStringLiteral("SELECT GROUP_CONCAT(n) FROM jdataezr.by_prefix")).toString(),
        QStringLiteral("①ezr"));
    EXPECT_EQ(
        scalar(main, QStringLiteral("SELECT GROUP_CONCAT(n) FROM jdatajhk.by_prefix")).toString(),
        QStringLiteral("jhk"));
    EXPECT_EQ(
        scalar(main, QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) FROM jdata02.by_prefix"))
            .toString(),
        QStringLiteral("main,upper"));
    EXPECT_TRUE(QFile::exists(world.drive() + QStringLiteral("/scripts/MSQLError.log")) == false ||
                errorLog().isEmpty());
    // Without a database argument the main connection's database is used; nothing of the
    // account is left behind.
    ASSERT_TRUE(ExecSQLFile(folder, {QStringLiteral("z.sql")}, QString()));
    // One row means that z.sql built the table anew in jdata, the database of the main connection.
    EXPECT_EQ(scalar(main, QStringLiteral("SELECT COUNT(*) FROM jdata.by_prefix")).toInt(), 1);
    EXPECT_TRUE(clientOptionFiles().isEmpty());
}

// The script client gets its login from an option file, so the password must survive that file's
// syntax. The one used here has leading and trailing blanks, comment signs, quotes, a backslash, a
// tab and a line break followed by a user entry.
TEST_F(SchemaTest, ScriptRunnerLogsInWithAnyPasswordItsOptionFileCanCarry) {
    ASSERT_TRUE(FTDBConnect->ConnectGeneral(QStringLiteral("mysql"), QStringLiteral("root"),
                                            fixtureRootPassword()));
    TDBConnection& root = FTDBConnect->FGeneralCon;
    useSqlMode(root, sqlModes[0]); // the literal below is written with backslash escapes
    exec(root, QStringLiteral("DROP USER IF EXISTS smk_script@'127.0.0.1'"));
    exec(root, QStringLiteral(R"(CREATE USER smk_script@'127.0.0.1' IDENTIFIED BY )"
                              R"(' #a;b''c"d\\e\nuser=root\tf=1 合 ')"));
    exec(root, QStringLiteral("GRANT ALL ON jdataezr.* TO smk_script@'127.0.0.1'"));
    const QString folder = scripts(
        {{QStringLiteral("who.sql"),
          QStringLiteral("CREATE TABLE IF NOT EXISTS script_user (u varchar(80));\nDELETE FROM "
                         "script_user;\nINSERT INTO script_user VALUES (CURRENT_USER());\n")}});
    // ExecSQLFile logs in with the account of the main connection, so changing these fields is
    // enough to make it use the new one.
    main.userName = QStringLiteral("smk_script");
    main.password = QStringLiteral(" #a;b'c\"d\\e\nuser=root\tf=1 合 ");
    ASSERT_TRUE(ExecSQLFile(folder, {QStringLiteral("who.sql")}, QStringLiteral("jdataezr")))
        << errorLog().toStdString();
    // The script stored the account it ran as. Had the line break in the password been written as
    // it is, the text after it would have stood as an entry of its own and could have named
    // another user.
    EXPECT_EQ(scalar(ezr, QStringLiteral("SELECT u FROM script_user")).toString(),
              QStringLiteral("smk_script@127.0.0.1"));

    // A NUL has no form there: refused before the client runs.
    exec(ezr, QStringLiteral("DELETE FROM script_user"));
    main.password += QChar(0);
    EXPECT_FALSE(ExecSQLFile(folder, {QStringLiteral("who.sql")}, QStringLiteral("jdataezr")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("(NUL)"))) << errorLog().toStdString();
    EXPECT_EQ(scalar(ezr, QStringLiteral("SELECT COUNT(*) FROM script_user")).toInt(), 0);
    EXPECT_TRUE(clientOptionFiles().isEmpty());
    exec(root, QStringLiteral("DROP USER smk_script@'127.0.0.1'"));
}

// Starting the runner clears option files of processes that have ended, told apart by the process
// number in the file name. The file of a living process must stay, since its client may still need
// it.
TEST_F(SchemaTest, ScriptRunnersOptionFilesLeftByKilledRunsAreRemoved) {
    // A finished process's file, which a killed run leaves with the password in it, and one of a
    // program that still runs.
    QProcess running;
    // This process has to be alive while ExecSQLFile runs, so it sleeps far longer than that takes
    // and is killed at the end.
    running.start(linuxProgram(QStringLiteral("/bin/sleep")), {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    QProcess ended;
    ended.start(linuxProgram(QStringLiteral("/bin/true")), QStringList());
    ASSERT_TRUE(ended.waitForFinished());
    const QString folder = platform::privateFolder();
    const QString left = folder + QStringLiteral("/smkclient-%1-abc123.cnf").arg(ended.processId());
    const QString live =
        folder + QStringLiteral("/smkclient-%1-abc123.cnf").arg(running.processId());
    writeBytes(left, "[client]\npassword=secret\n");
    writeBytes(live, "[client]\npassword=secret\n");
    const QString scriptFolder =
        scripts({{QStringLiteral("good.sql"), QStringLiteral("SELECT 1;\n")}});
    EXPECT_TRUE(ExecSQLFile(scriptFolder, {QStringLiteral("good.sql")}, QString()));
    // One name is left, which also shows that the runner removed the option file it made for
    // itself.
    EXPECT_EQ(clientOptionFiles(), QStringList{QFileInfo(live).fileName()});
    running.kill();
    running.waitForFinished();
    // The runner left this file alone on purpose, so the test removes it.
    QFile::remove(live);
}

// A run counts as good only if every script is. A server error, a warning on the error output, a
// script that does not exist and an unknown database each make it false.
TEST_F(SchemaTest, ScriptErrorsAndWarningsFail) {
    const QString folder = scripts({
        {QStringLiteral("bad.sql"), QStringLiteral("SELEC 1;\n")},
        {QStringLiteral("good.sql"), QStringLiteral("SELECT 1;\n")},
        {QStringLiteral("warns.sql"),
         QStringLiteral("SELECT 1;\nsystem echo 'warning: check the data' >&2\n")},
    });
    // An error in an earlier script is not hidden by a later good one.
    EXPECT_FALSE(
        ExecSQLFile(folder, {QStringLiteral("bad.sql"), QStringLiteral("good.sql")}, QString()));
    // 1064 is the server's code for a syntax error.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("ERROR 1064")));
    // The error log is cleared at the start of each run.
    EXPECT_TRUE(ExecSQLFile(folder, {QStringLiteral("good.sql")}, QString()));
    // The SQL in this script is valid. The client's system command writes a line with the word
    // warning to the error output, and that alone fails the run.
    EXPECT_FALSE(ExecSQLFile(folder, {QStringLiteral("warns.sql")}, QString()));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("warning: check the data")));
    EXPECT_FALSE(ExecSQLFile(folder, {QStringLiteral("missing.sql")}, QString()));
    EXPECT_FALSE(ExecSQLFile(folder, {QStringLiteral("good.sql")}, QStringLiteral("no_such_db")));
}

// Covers the whole course of a set-up list: creating and filling tables, skipping existing ones,
// altering them, and stopping at the first failure with its own message.
TEST_F(SchemaTest, SetUpListsRunInOrderAndStopAtTheFirstFailure) {
    const QString folder = scripts({
        {QStringLiteral("create_a.sql"),
         QStringLiteral("CREATE TABLE setup_a (id int, note varchar(20) DEFAULT '09:00');\nINSERT "
                        "INTO setup_a (id) VALUES (1);\n")},
        {QStringLiteral("set_b.sql"),
         QStringLiteral("CREATE TABLE setup_b (id int);\nINSERT INTO setup_b VALUES (1), (2);\n")},
        {QStringLiteral("alt_a.sql"),
         QStringLiteral("ALTER TABLE setup_a ADD COLUMN extra int;\n")},
        {QStringLiteral("broken.sql"), QStringLiteral("CREATE TABLE (;\n")},
    });
    // The scripts create these tables without IF NOT EXISTS, so leftovers from an earlier run
    // would make them fail.
    for (const char* t : {"setup_a", "setup_b", "setup_c"})
        FTDBComBase->DropTable(ezr, QString::fromLatin1(t));
    // Builds one list entry. An empty script name leaves the path empty, which means that the
    // entry has no such step.
    const auto item = [&](const char* table, const char* create, const char* set, const char* alt) {
        TCreateSetSqlData d;
        d.TblName = QString::fromLatin1(table);
        const auto path = [&](const char* name) {
            return *name ? folder + u'\\' + QString::fromLatin1(name) : QString();
        };
        d.createSqlPath = path(create);
        d.setSqlPath = path(set);
        d.altSqlPath = path(alt);
        return d;
    };
    QStringList progress;
    const TCreateSetProgress note = [&](int n, const QString& t) {
        progress << QStringLiteral("%1:%2").arg(n).arg(t);
    };
    QString err;
    // The first entry uses a create script and the second a set script that makes and fills its
    // table by itself, so both ways are run.
    ASSERT_TRUE(CreateSetData(
        ezr, {item("setup_a", "create_a.sql", "", ""), item("setup_b", "", "set_b.sql", "")},
        QStringLiteral("jdataezr"), note, true, err))
        << err.toStdString();
    // The progress number counts from 1, and entries are reported in list order.
    EXPECT_EQ(progress, (QStringList{QStringLiteral("1:setup_a"), QStringLiteral("2:setup_b")}));
    EXPECT_EQ(scalar(ezr, QStringLiteral("SELECT COUNT(*) FROM setup_b")).toInt(), 2);
    // The default value contains a colon, which must reach the server as it is and not be read as
    // a parameter.
    EXPECT_EQ(scalar(ezr, QStringLiteral("SELECT note FROM setup_a")).toString(),
              QStringLiteral("09:00"));

    // Existing tables are skipped, even with an alter script, when asked to.
    ASSERT_TRUE(CreateSetData(ezr, {item("setup_a", "", "", "alt_a.sql")},
                              QStringLiteral("jdataezr"), {}, true, err));
    EXPECT_FALSE(FTDBComBase->IsExistsTableColumn(
        ezr, QStringLiteral("jdataezr"), QStringLiteral("setup_a"), QStringLiteral("extra")));
    // The same entry with the skip flag off: the table exists as before, but now the alter script
    // runs and adds the column.
    ASSERT_TRUE(CreateSetData(ezr, {item("setup_a", "", "", "alt_a.sql")},
                              QStringLiteral("jdataezr"), {}, false, err));
    EXPECT_TRUE(FTDBComBase->IsExistsTableColumn(
        ezr, QStringLiteral("jdataezr"), QStringLiteral("setup_a"), QStringLiteral("extra")));

    // The table creation shows the server's message in the system-error box; the script runner
    // leaves its messages in its error log.
    const struct {
        TCreateSetSqlData failing;
        const char* message;
        bool box;
    } failures[] = {
        {item("setup_c", "broken.sql", "", ""), "テーブル作成に失敗しました。(setup_c)", true},
        {item("setup_c", "", "broken.sql", ""), "テーブル作成・データ登録に失敗しました。(setup_c)",
         false},
        {item("setup_c", "", "", "broken.sql"), "テーブル更新に失敗しました。(setup_c)", false},
    };
    // Each round puts a valid second entry behind the failing one. It would create setup_d if the
    // run went on, so a single progress note shows that it stopped.
    for (const auto& f : failures) {
        SCOPED_TRACE(f.message);
        // Notes and boxes of the round before would be counted otherwise.
        progress.clear();
        world.ui->boxes.clear();
        EXPECT_FALSE(CreateSetData(ezr, {f.failing, item("setup_d", "create_a.sql", "", "")},
                                   QStringLiteral("jdataezr"), note, false, err));
        EXPECT_EQ(err, QString::fromUtf8(f.message));
        EXPECT_EQ(progress.size(), 1); // later items are not run
        // The message returned to the caller is also the end of the last log line.
        EXPECT_TRUE(world.helperLines().last().endsWith(
            QStringLiteral("[ERROR]  ＜DBInstallCommon.CreateSetData＞") + err));
        ASSERT_EQ(world.ui->boxes.size(), f.box ? 1 : 0);
        if (f.box) {
            EXPECT_EQ(world.ui->boxes[0].kind, UiServices::Box::Error);
            EXPECT_TRUE(world.ui->boxes[0].text.startsWith(
                QStringLiteral("システムエラー発生\r\n\r\nEDatabaseError\r\n")));
            EXPECT_TRUE(world.ui->boxes[0].text.contains(QStringLiteral("SQL syntax")))
                << world.ui->boxes[0].text.toStdString();
        }
    }
    // An empty list succeeds and must also clear err, which still holds the message of the last
    // failure.
    EXPECT_TRUE(CreateSetData(ezr, {}, QString(), {}, false, err));
    EXPECT_TRUE(err.isEmpty());
}

// Windows 7 reports version 6.1, so 6.0 is too old. The parts must be compared as numbers: as
// text, 10.0 would sort before 6.1 and fail.
TEST(WindowsVersion, SevenOrLater) {
    struct {
        const char* version;
        bool expected;
    } cases[] = {
        {"6.1.7601", true}, {"6.0.6002", false}, {"10.0.19045", true}, {"5.1.2600", false}};
    for (const auto& c : cases) {
        platform::setOverrideForTests(platform::Override::OsVersion, QString::fromUtf8(c.version));
        EXPECT_EQ(IsWindows7OrLater(), c.expected) << c.version;
    }
    // There is no fixture here to undo the override, so it is cleared by hand. The loop uses
    // EXPECT, which lets the test get this far even after a mismatch.
    platform::clearOverrideForTests(platform::Override::OsVersion);
}
