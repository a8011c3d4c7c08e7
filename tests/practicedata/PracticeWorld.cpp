/*
 * Prepares a database for each test and gives the tests helpers to fill it, read it back and cut
 * its connections. SetUp opens the general connection first, because the database that the other
 * two connections name is created through it. After that exec and both column forms work on the
 * main connection, while killConnection strikes from the general one.
 */
#include "PracticeWorld.h"

#include "practicedata/DMDate.h"

void PracticeTest::SetUp() {
    ASSERT_TRUE(FTDBConnect->ConnectGeneral(QStringLiteral("jdata"), QStringLiteral("revezorUser"),
                                            DBPassword()));
    TDBQuery create(&FTDBConnect->FGeneralCon);
    // An existing database is kept with its tables, so only the schema script at the end of SetUp
    // can reset what an earlier test left.
    create.setSql(QStringLiteral("CREATE DATABASE IF NOT EXISTS smk_practice CHARACTER SET utf8mb4 "
                                 "COLLATE utf8mb4_general_ci"));
    create.execSql();
    TFDMDate::LoadNengoList(FTDBConnect->FGeneralCon);
    ASSERT_TRUE(FTDBConnect->ConnectMain(QStringLiteral("smk_practice")));
    ASSERT_TRUE(FTDBConnect->ConnectOnshi(QStringLiteral("smk_practice")));
    exec(QString::fromUtf8(readBytes(qEnvironmentVariable("SMK_TEST_SUPPORT_DIR") +
                                     QStringLiteral("/practice_schema.sql"))));
}

void PracticeTest::exec(const QString& sql) {
    TDBQuery q(&main);
    // Set ahead of the text so that a colon in a script is not taken for a parameter marker.
    q.paramCheck = false;
    q.setSql(sql);
    q.execSql();
}

QStringList PracticeTest::column(const std::function<void(TDBQuery&)>& prepare,
                                 const QString& name) {
    TDBQuery q(&main);
    prepare(q);
    q.open();
    QStringList values;
    for (q.first(); !q.eof(); q.next()) {
        const TDBField field = name.isEmpty() ? q.fields(0) : q.fieldByName(name);
        // A stored text 'NULL' reads the same as a real NULL here, but an empty string stays
        // distinct.
        values << (field.isNull() ? QStringLiteral("NULL") : field.asString());
    }
    return values;
}

QStringList PracticeTest::column(const QString& sql) {
    return column([&](TDBQuery& q) { q.setSql(sql); }, QString());
}

// CONNECTION_ID() names the session that asks, so it must run on `con` itself. The kill needs a
// different connection, one that outlives it.
void PracticeTest::killConnection(TDBConnection& con) {
    TDBQuery id(&con);
    id.setSql(QStringLiteral("SELECT CONNECTION_ID()"));
    id.open();
    TDBQuery kill(&FTDBConnect->FGeneralCon);
    kill.setSql(QStringLiteral("KILL CONNECTION ") + id.fields(0).asString());
    id.close();
    kill.execSql();
}

void expectWriters(const std::vector<WriterCase>& cases) {
    for (const WriterCase& c : cases) {
        // A writer that fails without setting its message leaves "before" here and so misses the
        // expected text. After a success the message is not compared.
        QString errMsg = QStringLiteral("before");
        EXPECT_EQ(c.write(errMsg), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(errMsg, u8(c.errMsg)) << c.what;
        }
        EXPECT_FALSE(FTDBCom->ComQry.active()) << c.what;
    }
}

QDateTime day(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Needs the tables made by SetUp. Insurer codes join three columns: 31, 31 and 130001 give
// 3131130001, which two insurers share, so a lookup by code meets duplicates. The memos 'a_b' and
// 'axb' tell a literal underscore from a LIKE wildcard, which would match both.
const char* const SEED_PEOPLE = R"(
INSERT INTO JYUSIN (JU_REC_NO, JU_SIRIAL, JU_KARUTE, JU_KARRIRE, JU_IDOYMD, JU_HIHOKEN, JU_KANA1,
  JU_KANA2, JU_BIRTH, JU_SEX, JU_SHKBN, JU_SYKBN, JU_SYUB1, JU_HOCD1, JU_HKCD1, JU_SYUB2, JU_HOCD2,
  JU_HKCD2, JU_MEMO) VALUES
 (1, 10, '00001', '0', '2020-03-31', '00001', 'ｱｵｷ', 'ｼﾞﾛｳ', '1950-05-10', '1', '0', NULL,
  NULL, NULL, NULL, NULL, NULL, NULL, 'old'),
 (2, 11, '00001', '1', '2021-06-30', '00001', 'ｱｵｷ', 'ｼﾞﾛｳ', '1950-05-10', '1', '0', NULL,
  NULL, NULL, NULL, NULL, NULL, NULL, 'old'),
 (3, 12, '00001', '2', NULL, '00001', 'ｱｵｷ', 'ﾀﾛｳ', '1950-05-10', '1', '0', '9',
  NULL, NULL, NULL, NULL, NULL, NULL, 'TEL 0801234'),
 (4, 13, '00002', '0', NULL, '00002', 'ｶﾄｳ', 'ﾊﾅｺ', '1990-12-01', '2', '1', NULL,
  '51', '27', '270004', NULL, NULL, NULL, 'O''Neil 100%'),
 (5, 14, '00003', '0', NULL, '00099', 'ｻﾄｳ', 'ｲﾁﾛｳ', '1945-01-20', '1', '0', NULL,
  NULL, NULL, NULL, '51', '27', '130005', 'a_b'),
 (6, 15, '00004', '0', NULL, '00099', 'ﾏﾂﾀﾞ', 'ｼﾞｭﾝ', '2000-07-07', '2', '0', NULL,
  '54', '54', '270006', NULL, NULL, NULL, 'axb');
INSERT INTO HIHOKEN (HI_REC_NO, HI_SIRIAL, HI_HIHOKEN, HI_RIREKI, HI_KIGOU, HI_BANGOU, HI_BIRTH,
  HI_YUKOU, HI_TEL, HI_SYUB, HI_HOCD, HI_HKCD, HI_HO_CODE) VALUES
 (1, 20, '00001', '0', 'ｱｲ', '100', '1960-05-01', '2020-03-31', NULL, '31', '31', '130001', '3131130001'),
 (2, 21, '00001', '1', 'ｱｲ', '110', '1960-05-01', '2021-06-30', NULL, '31', '31', '130001', '3131130001'),
 (3, 22, '00001', '2', 'ｱｲ', '123', '1960-05-01', NULL, '0312345678', '31', '31', '130001', '3131130001'),
 (4, 23, '00002', '0', NULL, '77', NULL, NULL, '0801234999', '06', '06', '270002', '0606270002');
INSERT INTO JYUSIN2 (J2_REC_NO, J2_KARUTE, J2_TELNO, J2_DM_SOFU, J2_RE_SEKU) VALUES
 (1, '00001', '0451112222', '1', NULL),
 (2, '00003', '0450801234', NULL, '1');
INSERT INTO HOKENSYA (HO_REC_NO, HO_SIRIAL, HO_CODE, HO_NAME, HO_SYUB, HO_HOCD, HO_HKCD) VALUES
 (1, 1, '3131130001', 'first', '31', '31', '130001'),
 (2, 2, '3131130001', 'second', '31', '31', '130001');
)";
