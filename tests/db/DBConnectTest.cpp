/*
 * Runs the connection and query classes against a MariaDB server whose port comes from the
 * environment. Each test that needs the server creates a DBWorld and then works through
 * FTDBConnect, which holds the named connections, the port and the error flag. Data written here
 * stays on the server, so tests that count rows first delete what an earlier run may have left.
 * Results are read back with separate queries, and reported failures are checked in the fake
 * message boxes and the helper log.
 */
#include "DBWorld.h"
#include "common/KOACommon.h"
#include "db/DBComBase.h"
#include "db/DBFuncCommon.h"
#include "db/DBQuery.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// An unset or non-numeric variable gives 0 here.
int fixturePort() {
    return qEnvironmentVariableIntValue("SMK_TEST_MARIADB_PORT");
}

// Takes the first field of the first row with no check for an empty result, so the query must
// return at least one row.
QVariant scalar(TDBConnection& con, const QString& sql) {
    TDBQuery q(&con);
    q.setSql(sql);
    q.open();
    return q.fields(0).value();
}

} // namespace

TEST(ConnectionSetup, PortFromTheServersIniReadOnce) {
    DBWorld world;
    EXPECT_EQ(FTDBConnect->FPortNo, fixturePort());
    // The parameter name is written PORT here and port in the next test, and both reach the same
    // value.
    EXPECT_EQ(FTDBConnect->FMainCon.param(QStringLiteral("PORT")), QString::number(fixturePort()));
    EXPECT_EQ(FTDBConnect->FMainCon.database, QStringLiteral("jdata"));
    EXPECT_EQ(FTDBConnect->FJHKCon.database, QStringLiteral("jdatajhk"));
    EXPECT_EQ(FTDBConnect->FGeneralCon.database, QString());
    EXPECT_EQ(FTDBConnect->FOnshiCon.userName, QStringLiteral("revezorUser"));
    EXPECT_FALSE(FTDBConnect->FConErr);
}

// The port comes from the [client] section. The same key under [mysqld] does not count, so the
// first file still gives -1.
TEST(ConnectionSetup, MissingIniOrKeyGivesMinusOne) {
    DBWorld missing{QString()};
    EXPECT_EQ(FTDBConnect->FPortNo, -1);
    EXPECT_EQ(FTDBConnect->FEZRCon.param(QStringLiteral("port")), QStringLiteral("-1"));
    // The port is read when the modules are created, so a changed ini file takes effect only after
    // they are freed and created again.
    FreeDBLayerModules();
    writeAnsiFile(missing.drive() + QStringLiteral("/Program Files/MariaDB 10.4/data/my.ini"),
                  QStringLiteral("[mysqld]\r\nport=3306\r\n"));
    CreateDBLayerModules();
    EXPECT_EQ(FTDBConnect->FPortNo, -1);
    // The x86 folder wins once "C:\Program Files (x86)" exists.
    FreeDBLayerModules();
    writeAnsiFile(missing.drive() + QStringLiteral("/Program Files (x86)/MariaDB 10.4/data/my.ini"),
                  QStringLiteral("[client]\r\nport=4406\r\n"));
    // Both ini files exist now. The number 4406 can only come from the x86 folder, since the other
    // file holds 3306.
    CreateDBLayerModules();
    EXPECT_EQ(FTDBConnect->FPortNo, 4406);
}

// An empty name makes ConnectMain take DatabaseName from JHKConnect.ini. The file is read at each
// connect, so a rewritten file switches the database without new modules.
TEST(Connect, MainDatabaseFromTheSwitchingSystemFile) {
    DBWorld world;
    ASSERT_TRUE(FTDBConnect->ConnectMain(QString()));
    EXPECT_EQ(scalar(FTDBConnect->FMainCon, QStringLiteral("SELECT DATABASE()")).toString(),
              QStringLiteral("jdata"));

    const QString ini = world.drive() + QStringLiteral("/sejutsusya/JHKConnect.ini");
    writeAnsiFile(ini, QStringLiteral("[setting]\r\nDatabaseName=jdata02\r\n"));
    ASSERT_TRUE(FTDBConnect->ConnectMain(QString()));
    EXPECT_EQ(scalar(FTDBConnect->FMainCon, QStringLiteral("SELECT DATABASE()")).toString(),
              QStringLiteral("jdata02"));
    // The Onshi connection follows the same file when it is given no name.
    ASSERT_TRUE(FTDBConnect->ConnectOnshi(QString()));
    EXPECT_EQ(FTDBConnect->FOnshiCon.database, QStringLiteral("jdata02"));

    // With the key absent, the connection still succeeds but selects no database, so SELECT
    // DATABASE() returns NULL and no box appears.
    writeAnsiFile(ini, QStringLiteral("[setting]\r\nPath=C:\\x\r\n"));
    ASSERT_TRUE(FTDBConnect->ConnectMain(QString()));
    EXPECT_TRUE(scalar(FTDBConnect->FMainCon, QStringLiteral("SELECT DATABASE()")).isNull());
    EXPECT_TRUE(world.ui->boxes.isEmpty());
}

// Counts marked rows after each way a transaction can end. Only an explicit commit may leave a row
// behind. Reconnecting, rolling back and freeing the modules must all discard the insert.
TEST(Connect, ReconnectRollsBackAndTransactionsDoNotNest) {
    DBWorld world;
    TDBConnection& main = FTDBConnect->FMainCon;
    ASSERT_TRUE(FTDBConnect->ConnectMain(QStringLiteral("jdata")));
    TDBQuery q(&main);
    // Rows marked tx by an earlier run would spoil the counts below.
    q.setSql(QStringLiteral("DELETE FROM versioninfo WHERE V_MEMO = 'tx'"));
    q.execSql();
    // The modules are made anew below: always the current main connection.
    const auto count = [] {
        return scalar(FTDBConnect->FMainCon,
                      QStringLiteral("SELECT COUNT(*) FROM versioninfo WHERE V_MEMO = 'tx'"))
            .toInt();
    };
    // The query is bound to the main connection of the first modules, so this must not be called
    // after they are freed.
    const auto insert = [&] {
        q.setSql(QStringLiteral(
            "INSERT INTO versioninfo (SYSTEM, VERSION, V_MEMO) VALUES ('J', '1', 'tx')"));
        q.execSql();
    };

    FTDBConnect->StartTranMain();
    insert();
    // Connecting again while a transaction is open ends the old session, and the uncommitted
    // insert goes with it.
    ASSERT_TRUE(FTDBConnect->ConnectMain(QStringLiteral("jdata")));
    EXPECT_EQ(count(), 0);

    FTDBConnect->CommitTranMain(); // no transaction: nothing
    FTDBConnect->StartTranMain();
    // The second start opens no inner level: one rollback ends the whole transaction.
    FTDBConnect->StartTranMain();
    insert();
    FTDBConnect->RollbackTranMain();
    EXPECT_EQ(count(), 0);
    // No transaction is open any more, so this has to pass without an error.
    FTDBConnect->RollbackTranMain();

    FTDBConnect->StartTranMain();
    insert();
    FTDBConnect->CommitTranMain();
    EXPECT_EQ(count(), 1);

    FTDBConnect->StartTranMain();
    insert();
    FreeDBLayerModules(); // closing at the end rolls back too
    CreateDBLayerModules();
    // The count stays at 1: the row committed above survives and the uncommitted one does not
    // reach 2.
    EXPECT_EQ(count(), 1);
}

// The same statement with an empty V_FAIL is run on two connections. Both rows are read back
// through the main connection, so a difference can only come from the writing side.
TEST(Connect, EmptyStringsAreNullExceptOnTheOnshiConnection) {
    DBWorld world;
    const auto write = [](TDBConnection& con, const QString& memo) {
        TDBQuery q(&con);
        q.setSql(QStringLiteral("INSERT INTO versioninfo (SYSTEM, VERSION, V_FAIL, V_MEMO) VALUES "
                                "('H', '1', :V_FAIL, :V_MEMO)"));
        q.paramByName(QStringLiteral("V_FAIL")).setValue(QStringLiteral(""));
        q.paramByName(QStringLiteral("V_MEMO")).setValue(memo);
        q.execSql();
    };
    write(FTDBConnect->FMainCon, QStringLiteral("main"));
    write(FTDBConnect->FOnshiCon, QStringLiteral("onshi"));
    EXPECT_TRUE(scalar(FTDBConnect->FMainCon,
                       QStringLiteral("SELECT V_FAIL FROM versioninfo WHERE V_MEMO='main'"))
                    .isNull());
    const QVariant onshi =
        scalar(FTDBConnect->FMainCon,
               QStringLiteral("SELECT V_FAIL FROM versioninfo WHERE V_MEMO='onshi'"));
    EXPECT_FALSE(onshi.isNull());
    EXPECT_EQ(onshi.toString(), QString());
}

// Writes a null and an empty text through six connections, once as a parameter and once through an
// appended row, which makes 6 * 2 * 2 = 24 rows. The table is always named with its database, so
// connections that sit on other databases reach the same one.
TEST(Connect, EmptyTextsByConnectionInParametersAndAppendedRows) {
    DBWorld world;
    TDBConnection& main = FTDBConnect->FMainCon;
    const auto run = [](TDBConnection& con, const QString& sql) {
        TDBQuery q(&con);
        q.setSql(sql);
        q.execSql();
    };
    run(main, QStringLiteral("CREATE TABLE IF NOT EXISTS jdata.empty_texts (CON varchar(20), HOW "
                             "varchar(20), V varchar(10))"));
    run(main, QStringLiteral("DELETE FROM jdata.empty_texts"));
    // These two connections are given their database and account by the caller, so they are opened
    // here before the loop uses them.
    ASSERT_TRUE(FTDBConnect->ConnectGeneral(QStringLiteral("jdata02"),
                                            QStringLiteral("revezorUser"), DBPassword()));
    ASSERT_TRUE(FTDBConnect->ConnectCsvLoad(QStringLiteral("jdataezr"),
                                            QStringLiteral("revezorUser"), DBPassword()));
    const struct {
        TDBConnection& con;
        bool keepsEmpty;
    } cases[] = {{FTDBConnect->FMainCon, false},    {FTDBConnect->FJHKCon, false},
                 {FTDBConnect->FEZRCon, false},     {FTDBConnect->FGeneralCon, false},
                 {FTDBConnect->FCsvLoadCon, false}, {FTDBConnect->FOnshiCon, true}};
    const struct {
        const char* how;
        QString text;
    } texts[] = {{"null", QString()}, {"empty", QStringLiteral("")}};
    for (const auto& c : cases) {
        TDBQuery q(&c.con);
        for (const auto& t : texts) {
            q.setSql(QStringLiteral("INSERT INTO jdata.empty_texts VALUES (:CON, :HOW, :V)"));
            // The connection's name is stored in the row, and the check below uses it to find the
            // rows of each case.
            q.paramByName(QStringLiteral("CON")).setValue(c.con.name());
            q.paramByName(QStringLiteral("HOW"))
                .setValue(QStringLiteral("param ") + QLatin1String(t.how));
            q.paramByName(QStringLiteral("V")).setValue(t.text);
            q.execSql();

            // From here the same query holds the statement for appending: it is opened, gets a new
            // row, and post() writes that row.
            FTDBComBase->PrepareAppend(q, QStringLiteral("jdata.empty_texts"));
            q.open();
            q.append();
            q.fieldByName(QStringLiteral("CON")).setAsString(c.con.name());
            q.fieldByName(QStringLiteral("HOW"))
                .setAsString(QStringLiteral("append ") + QLatin1String(t.how));
            q.fieldByName(QStringLiteral("V")).setAsString(t.text);
            q.post();
        }
    }

    TDBQuery rows(&main);
    rows.setSql(QStringLiteral("SELECT CON, HOW, V FROM jdata.empty_texts"));
    rows.open();
    EXPECT_EQ(rows.recordCount(), 24);
    for (const auto& c : cases) {
        // Each case rewinds the one result set and skips rows of other connections.
        for (rows.first(); !rows.eof(); rows.next()) {
            if (rows.fields(0).asString() != c.con.name())
                continue;
            const TDBField v = rows.fields(2);
            // The rule holds for both texts: the Onshi connection stores even a null QString as an
            // empty string, and the others store even an empty one as NULL.
            EXPECT_EQ(v.isNull(), !c.keepsEmpty)
                << c.con.name().toStdString() << " " << rows.fields(1).asString().toStdString();
            // Read as text, NULL and an empty string look alike, so only isNull() can tell them
            // apart.
            EXPECT_EQ(v.asString(), QString());
        }
    }
}

// Makes each kind of connection fail and checks the label in its message box. A failed login must
// set FConErr but leave connections that are already open alone.
TEST(Connect, FailureReportsAndKeepsOtherConnectionsOpen) {
    DBWorld world;
    ASSERT_TRUE(FTDBConnect->ConnectMain(QStringLiteral("jdata")));
    // The stored password is read at the next connect. The main connection opened above is not
    // affected until it is connected again.
    KOASetConfigValue(QStringLiteral("db"), QStringLiteral("password"), QStringLiteral("wrong"));
    EXPECT_FALSE(FTDBConnect->ConnectJHK());
    EXPECT_TRUE(FTDBConnect->FConErr);
    EXPECT_TRUE(FTDBConnect->FMainCon.connected());
    EXPECT_FALSE(FTDBConnect->FJHKCon.connected());
    ASSERT_EQ(world.ui->boxes.size(), 1);
    EXPECT_TRUE(world.ui->boxes[0].text.startsWith(
        QStringLiteral("DBにログインできません。(切替)\r\n\r\nEDatabaseError\r\n")));
    // 1045 is the server's code for a denied login.
    EXPECT_TRUE(world.ui->boxes[0].text.contains(QStringLiteral("1045")))
        << world.ui->boxes[0].text.toStdString();
    EXPECT_EQ(world.helperLines()
                  .filter(QStringLiteral("[ERROR]  except@ConnectJHK EDatabaseError"))
                  .size(),
              1);

    // The main connection was still open, but ConnectMain logs in anew, so the wrong password now
    // fails here too.
    EXPECT_FALSE(FTDBConnect->ConnectMain(QStringLiteral("jdata")));
    EXPECT_TRUE(world.ui->boxes.last().text.startsWith(
        QStringLiteral("DBにログインできません。(メイン:jdata)\r\n\r\n")));
    // The account is passed in and is valid, so it is the unknown database that fails.
    EXPECT_FALSE(FTDBConnect->ConnectGeneral(QStringLiteral("nosuchdb"),
                                             QStringLiteral("revezorUser"),
                                             QStringLiteral("Tamarisko@3948!")));
    EXPECT_TRUE(world.ui->boxes.last().text.startsWith(
        QStringLiteral("DBにログインできません。(汎用)\r\n\r\n")));
    EXPECT_FALSE(FTDBConnect->ConnectCsvLoad(QStringLiteral("jdata"), QStringLiteral("nobody"),
                                             QStringLiteral("x")));
    EXPECT_TRUE(world.ui->boxes.last().text.startsWith(
        QStringLiteral("DBにログインできません。(データロード)\r\n\r\n")));
    EXPECT_FALSE(FTDBConnect->ConnectOnshi(QStringLiteral("jdata")));
    EXPECT_TRUE(world.ui->boxes.last().text.startsWith(
        QStringLiteral("DBにログインできません。(ConnectOnshi:jdata)\r\n\r\n")));
    // The caller's own account still works.
    EXPECT_TRUE(FTDBConnect->ConnectGeneral(QStringLiteral("jdata02"),
                                            QStringLiteral("revezorUser"),
                                            QStringLiteral("Tamarisko@3948!")));
}

// A query opens its connection by itself when that is closed. A failure on this path reaches the
// caller as an exception, with no box and no error flag, unlike a failure in the Connect methods.
TEST(Connect, AutomaticOpenOnFirstUseRaisesWithoutReporting) {
    DBWorld world;
    TDBQuery q(&FTDBConnect->FEZRCon);
    q.setSql(QStringLiteral("SELECT DATABASE() AS DB"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("DB")).asString(), QStringLiteral("jdataezr"));

    // The new password matters only at a login, so the connection is closed first to force one in
    // the next open().
    FTDBConnect->FEZRCon.close();
    FTDBConnect->FEZRCon.password = QStringLiteral("wrong");
    EXPECT_THROW(q.open(), SmkException);
    EXPECT_FALSE(FTDBConnect->FConErr);
    EXPECT_TRUE(world.ui->boxes.isEmpty());
}

TEST(Connect, ServerDownFailsWithinTheBound) {
    DBWorld world;
    // The port is taken from this field when connecting, so changing it after the modules are
    // created is enough.
    FTDBConnect->FPortNo = 1; // nothing listens there
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(FTDBConnect->ConnectMain(QStringLiteral("jdata")));
    EXPECT_LT(timer.elapsed(), 15000);
    EXPECT_TRUE(FTDBConnect->FConErr);
    // 2002 and 2003 are the client's codes for a server that cannot be reached. Which one comes
    // depends on how the connection was attempted.
    EXPECT_TRUE(world.ui->boxes[0].text.contains(QStringLiteral("2002")) ||
                world.ui->boxes[0].text.contains(QStringLiteral("2003")));
}

TEST(Queries, BatchesParametersAndAppending) {
    DBWorld world;
    TDBConnection& con = FTDBConnect->FMainCon;
    TDBQuery q(&con);
    // A later statement's failure in a batch is an error too.
    q.setSql(QStringLiteral("SET @z:=42;\r\nSELEC 2;"));
    EXPECT_THROW(q.execSql(), SmkException);
    // The first statement took effect before the second failed. User variables belong to a
    // session, so this also shows that the connection was not replaced.
    EXPECT_EQ(scalar(con, QStringLiteral("SELECT @z")).toInt(), 42);
    // The rows of a batch are those of its first query.
    q.setSql(QStringLiteral("SET @n:=0; SELECT (@n:=@n+1) AS N FROM Nengo ORDER BY NE_ID; DO 1"));
    // SET returns no rows, so the result is that of the SELECT. Its counter gives one number for
    // each of the five rows of Nengo, which makes the last N equal to 5.
    q.open();
    EXPECT_EQ(q.recordCount(), 5);
    q.last();
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), 5);
    q.setSql(QStringLiteral("SELECT 1; SELEC 2"));
    // The first statement is valid and returns a row, yet the error in the second must not be
    // lost.
    EXPECT_THROW(q.open(), SmkException);
    // Names inside quotes and comments are no parameters; a repeated name binds everywhere;
    // ":=" is an assignment.
    q.setSql(QStringLiteral("SELECT :A AS A, ':B' AS B, :a AS C /* :D */, (@x:=5) AS X -- :E"));
    // Only A remains: :a is the same name in another case, and :B, :D and :E stand in quotes or
    // comments.
    ASSERT_EQ(q.params().size(), 1);
    // A leading colon in the name is accepted.
    q.paramByName(QStringLiteral(":A")).setValue(7);
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("A")).asInteger(), 7);
    EXPECT_EQ(q.fieldByName(QStringLiteral("B")).asString(), QStringLiteral(":B"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("C")).asInteger(), 7);
    EXPECT_EQ(q.fieldByName(QStringLiteral("X")).asInteger(), 5);
    EXPECT_THROW(q.fieldByName(QStringLiteral("nope")), SmkException);

    // Parameter arrays run once per element.
    q.setSql(QStringLiteral("DELETE FROM HOKENSYA"));
    q.execSql();
    q.setSql(QStringLiteral("INSERT INTO HOKENSYA (HO_REC_NO, HO_SIRIAL, HO_CODE, HO_NAME, HO_KBN) "
                            "VALUES (:N, :N, '01130012', '協会', :K)"));
    // The array size of N sets the number of runs, so K needs a value at each of the same three
    // indexes.
    q.paramByName(QStringLiteral("N")).setArraySize(3);
    for (int i = 0; i < 3; ++i) {
        // N occurs twice in the statement, so HO_REC_NO and HO_SIRIAL both get i + 1.
        q.paramByName(QStringLiteral("N")).setValueAt(i, i + 1);
        // The three values of K are 0, NULL and 2, since NO_DATA is stored as NULL.
        SetParamStrOrNoData(q.paramByName(QStringLiteral("K")),
                            i == 1 ? QString::fromUtf8(NO_DATA) : QString::number(i), i);
    }
    q.execSql();

    FTDBComBase->PrepareAppend(q, QStringLiteral("HOKENSYA"));
    q.open();
    // The statement for appending reads no existing rows, although the table already holds three.
    EXPECT_EQ(q.recordCount(), 0);
    q.append();
    q.fieldByName(QStringLiteral("HO_REC_NO")).setAsInteger(10);
    SetFieldIntOrNull(q.fieldByName(QStringLiteral("HO_SIRIAL")), QStringLiteral("10"));
    SetFieldStrOrNull(q.fieldByName(QStringLiteral("HO_CODE")), QStringLiteral("①～"));
    SetFieldStrOrNull(q.fieldByName(QStringLiteral("HO_NAME")), QStringLiteral("組合"));
    // A text that is not a number becomes NULL here instead of raising an error.
    SetFieldIntOrNull(q.fieldByName(QStringLiteral("HO_KBN")), QStringLiteral("x"));
    q.post();

    TDBQuery check(&con);
    check.setSql(QStringLiteral("SELECT * FROM HOKENSYA ORDER BY HO_REC_NO"));
    check.open();
    ASSERT_EQ(check.recordCount(), 4);
    // This moves to the row with HO_REC_NO 2, the one written with NO_DATA, which the getter turns
    // back into the same marker.
    check.next();
    EXPECT_EQ(GetFieldStrOrNoData(check.fieldByName(QStringLiteral("HO_KBN"))),
              QString::fromUtf8(NO_DATA));
    check.next();
    // Two more steps reach the fourth row, the one appended with HO_REC_NO 10.
    check.next();
    EXPECT_EQ(check.fieldByName(QStringLiteral("HO_CODE")).asString(), QStringLiteral("①～"));
    EXPECT_TRUE(check.fieldByName(QStringLiteral("HO_KBN")).isNull());
    EXPECT_EQ(FTDBComBase->GetLastHokenSirial(), 10);
}

// The rows of a query stay readable while other statements run, after the connection closes and in
// a copy. The expected texts are first collected by a query without parameters, and each later
// position is compared with them.
TEST(Queries, RowsOfAQueryWithParametersOutliveItsConnectionAndItsCopies) {
    DBWorld world;
    TDBConnection& con = FTDBConnect->FMainCon;
    TDBQuery all(&con);
    all.setSql(QStringLiteral("SELECT NE_ID, NE_TEXT_LONG, NE_END FROM Nengo ORDER BY NE_ID"));
    all.open();
    QStringList expected;
    for (; !all.eof(); all.next())
        expected << all.fields(0).asString() + all.fields(1).asString() +
                        all.fields(2).asDateTime().toString(Qt::ISODate);
    ASSERT_EQ(expected.size(), 5);
    auto row = [](TDBQuery& q) {
        return q.fields(0).asString() + q.fields(1).asString() +
               q.fields(2).asDateTime().toString(Qt::ISODate);
    };

    TDBQuery q(&con);
    q.setSql(QStringLiteral(
        "SELECT NE_ID, NE_TEXT_LONG, NE_END FROM Nengo WHERE NE_ID >= :LOW ORDER BY NE_ID"));
    // The lower bound of 0 lets all five rows through, so the result can be compared with the full
    // list.
    q.paramByName(QStringLiteral("LOW")).setValue(0);
    q.open();
    ASSERT_EQ(q.recordCount(), 5);
    // Out of order, with other statements on the same connection in between.
    q.last();
    EXPECT_EQ(row(q), expected[4]);
    EXPECT_EQ(scalar(con, QStringLiteral("SELECT 7")).toInt(), 7);
    q.first();
    EXPECT_EQ(row(q), expected[0]);
    q.next();
    EXPECT_EQ(row(q), expected[1]);

    // The copy starts at the position of the original, row 1, and then moves on its own: its
    // next() reaches row 2 while q stays on row 1.
    TDBQuery copy(q);
    copy.next();
    EXPECT_EQ(row(copy), expected[2]);
    EXPECT_EQ(row(q), expected[1]);

    // Closing the connection keeps the rows; the next query opens it again.
    con.close();
    q.next();
    EXPECT_EQ(row(q), expected[2]);
    EXPECT_EQ(scalar(con, QStringLiteral("SELECT 8")).toInt(), 8);
    QStringList rest;
    for (q.first(); !q.eof(); q.next())
        rest << row(q);
    EXPECT_EQ(rest, expected);
    // The loop has moved past the last row, and reading a field there throws.
    EXPECT_THROW(q.fields(0).value(), SmkException);
}

// One parameter is used throughout, so each call must replace both the value and the type left by
// the one before. A null keeps a definite type: text for strings, date and time for dates.
TEST(Queries, ParameterHelpers) {
    TDBParam p(QStringLiteral("P"));
    SetParamStrOrNull(p, QString());
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(p.dataType, QMetaType::QString);
    SetParamStrOrNull(p, QStringLiteral("x"));
    EXPECT_EQ(p.value().toString(), QStringLiteral("x"));
    SetParamDateOrNull(p, QDateTime());
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(p.dataType, QMetaType::QDateTime);
    SetParamDateOrNull(p, QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
    EXPECT_EQ(p.value().toDateTime().date(), QDate(2024, 4, 1));
    SetParamStrOrNoData(p, QString::fromUtf8(NO_DATA), -1);
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(p.dataType, QMetaType::QString);
}

// The number is read as an integer, so 1 and 01 both mean the plain jdata. Others are written with
// at least two digits. A text that is no number counts as -1, which in two digits gives jdata-01.
TEST(DatabaseNames, PractitionerNumbers) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {{"1", "jdata"},    {"01", "jdata"},  {"02", "jdata02"}, {"15", "jdata15"},
                 {"10", "jdata10"}, {"0", "jdata00"}, {"", "jdata-01"},  {"x", "jdata-01"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetBdeDatabaseName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
