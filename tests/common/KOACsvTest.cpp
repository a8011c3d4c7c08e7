/*
 * Tests CSV reading at two levels: CsvReader on text in memory, and KOACSVRead on a file written
 * under the test world's home folder. The fixture tests write that file, call KOACSVRead and
 * compare the rows, which come back in one fixed column order whatever order the file uses. They
 * also count the ERROR lines in the log, so SetUp starts the log before each test.
 */
#include "TestSupport.h"
#include "common/CsvReader.h"
#include "common/KOACommon.h"

#include <gtest/gtest.h>

namespace {
// The names stand in the order KOACSVRead returns them, so here a field's place in the record is
// also its index in the row: 2 is the date, 6 the last column.
const QString header =
    QStringLiteral("タイトル,サブタイトル,日付,内容,配信開始日,団体区分,県番号\r\n");
}

TEST(CsvReader, QuotesCommasBreaksAndBlankLines) {
    CsvReader csv;
    // One input mixes LF and CRLF endings, a doubled quote, a line break inside quotes, a blank
    // line and a last record with no line end. The blank line must not become a record, which
    // leaves three.
    ASSERT_TRUE(csv.parse(
        QStringLiteral("a,b,c\n1,\"x, y\",\"say \"\"hi\"\"\"\r\n\r\n2,\"two\nlines\",\n3")));
    EXPECT_EQ(csv.header(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    ASSERT_EQ(csv.records().size(), 3);
    EXPECT_EQ(csv.records()[0], (QStringList{QStringLiteral("1"), QStringLiteral("x, y"),
                                             QStringLiteral("say \"hi\"")}));
    EXPECT_EQ(csv.records()[1],
              (QStringList{QStringLiteral("2"), QStringLiteral("two\nlines"), QString()}));
    // A short record is not padded by the parser: "3" stays a single field under a header of
    // three, so an index from column() can lie past the end of a record.
    EXPECT_EQ(csv.records()[2], (QStringList{QStringLiteral("3")}));
    EXPECT_EQ(csv.column(QStringLiteral("c")), 2);
    EXPECT_EQ(csv.column(QStringLiteral("d")), -1);

    // The quote before "open" is never closed, so the rest of the text belongs to that field and
    // the parse fails. The record 1,2 finished before it is kept, and the three records of the
    // first parse are gone.
    ASSERT_FALSE(csv.parse(QStringLiteral("a,b\n1,2\n3,\"open\n4,5\n")));
    EXPECT_EQ(csv.records().size(), 1);
    EXPECT_FALSE(csv.errorString().isEmpty());
}

class NewsCsvTest : public ::testing::Test {
protected:
    TestWorld world;
    // Built from world, so it must be declared after it: members are initialised in declaration
    // order.
    QString file = world.home() + QStringLiteral("/data/お知らせ.csv");
    void SetUp() override { KOALogInit(llInfo); }
    QStringList errors() const { return world.logLines().filter(QStringLiteral("[ERROR]")); }
};

TEST_F(NewsCsvTest, ReadsRowsByColumnNameInCp932) {
    // Columns in another order plus one the reader does not know.
    writeAnsiFile(
        file,
        QStringLiteral(
            "県番号,タイトル,余分,サブタイトル,日付,内容,配信開始日,団体区分\r\n"
            "\"13,27\",研修会①のご案内,x,～東京～,2024/4/1,\"内容, 詳細\",2024/03/25 9:00,1\r\n"
            ",臨時総会,,,2024-12-01,,,2\r\n"));
    const QList<QStringList> rows = KOACSVRead(file);
    ASSERT_EQ(rows.size(), 2);
    // The date 2024/4/1 gains its zeros, and the date with a time gains seconds while its hour
    // keeps one digit. The unknown column is dropped.
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("研修会①のご案内"), QStringLiteral("～東京～"),
                                    QStringLiteral("2024/04/01"), QStringLiteral("内容, 詳細"),
                                    QStringLiteral("2024/03/25 9:00:00"), QStringLiteral("1"),
                                    QStringLiteral("13,27")}));
    // Empty cells keep their places as empty texts, and a date written with hyphens comes back
    // with slashes.
    EXPECT_EQ(rows[1],
              (QStringList{QStringLiteral("臨時総会"), QString(), QStringLiteral("2024/12/01"),
                           QString(), QString(), QStringLiteral("2"), QString()}));
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(NewsCsvTest, ShortAndLongRecords) {
    writeAnsiFile(
        file,
        header + QStringLiteral(
                     "題,副,2024/01/05\r\n題2,副2,2024/01/06,本文,2024/01/01,1,13,extra,more\r\n"));
    const QList<QStringList> rows = KOACSVRead(file);
    ASSERT_EQ(rows.size(), 2);
    // The record stops after three fields, yet the row is filled up to seven, so callers can index
    // the whole row.
    EXPECT_EQ(rows[0].size(), 7);
    EXPECT_EQ(rows[0][2], QStringLiteral("2024/01/05"));
    EXPECT_EQ(rows[0][6], QString());
    // The two fields beyond the header are dropped and do not shift the others.
    EXPECT_EQ(rows[1][6], QStringLiteral("13"));
}

TEST_F(NewsCsvTest, QuoteInsideAnUnquotedFieldIsPlain) {
    // iconv -t CP932 of the header and the records
    // 19"モニター,副,2024/01/05,本文,2024/01/01,1,13
    // 次,"a ""b""",2024/01/06,,,2,"13,27"
    writeBytes(file,
               QByteArray::fromHex(
                   "835e83438367838b2c83548375835e83438367838b2c93fa95742c93e097652c947a904d8a4a"
                   "8e6e93fa2c926391cc8be695aa2c8ca794d48d860d0a3139228382836a835e815b2c959b2c32"
                   "3032342f30312f30352c967b95b62c323032342f30312f30312c312c31330d0a8e9f2c226120"
                   "2222622222222c323032342f30312f30362c2c2c322c2231332c3237220d0a"));
    const QList<QStringList> rows = KOACSVRead(file);
    ASSERT_EQ(rows.size(), 2);
    // A quote opens a quoted field only as its first character. In 19"モニター it comes third, so it
    // is kept as text and the following commas still separate fields.
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("19\"モニター"), QStringLiteral("副"),
                                    QStringLiteral("2024/01/05"), QStringLiteral("本文"),
                                    QStringLiteral("2024/01/01"), QStringLiteral("1"),
                                    QStringLiteral("13")}));
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("次"), QStringLiteral("a \"b\""),
                                    QStringLiteral("2024/01/06"), QString(), QString(),
                                    QStringLiteral("2"), QStringLiteral("13,27")}));
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(NewsCsvTest, MissingColumnGivesNoRowsAndTwoErrors) {
    writeAnsiFile(file, QStringLiteral("タイトル,サブタイトル,日付,内容,配信開始日,団体区分\r\n題,"
                                       "副,2024/01/05,本文,2024/01/01,1\r\n"));
    EXPECT_TRUE(KOACSVRead(file).isEmpty());
    const QStringList e = errors();
    // One failure writes two entries: first the exception, then the message that ends with the
    // file's path.
    ASSERT_EQ(e.size(), 2);
    EXPECT_TRUE(e[0].contains(QStringLiteral("except@KOACSVRead")));
    EXPECT_TRUE(e[1].endsWith(
        QStringLiteral("except@KOACSVRead CSVファイルを読み込めませんでした。 ") + file));
}

TEST_F(NewsCsvTest, UnclosedQuoteKeepsTheRowsBeforeIt) {
    writeAnsiFile(file, header + QStringLiteral("一,,2024/01/05,,,1,\r\n二,\"開いたまま,2024/01/"
                                                "06,,,1,\r\n三,,2024/01/07,,,1,\r\n"));
    const QList<QStringList> rows = KOACSVRead(file);
    // The open quote in 二 swallows 三 as well, so only 一 survives. A result with rows is therefore
    // no proof that the whole file was read; the two errors show the failure.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], QStringLiteral("一"));
    EXPECT_EQ(errors().size(), 2);
}

TEST_F(NewsCsvTest, MissingFileAndEmptyFile) {
    EXPECT_TRUE(KOACSVRead(file).isEmpty());
    EXPECT_EQ(errors().size(), 2);
    // A file without even a header counts as a failure. The log is not cleared between calls, so
    // its two entries bring the total to four.
    writeAnsiFile(file, QString());
    EXPECT_TRUE(KOACSVRead(file).isEmpty());
    EXPECT_EQ(errors().size(), 4);
}
