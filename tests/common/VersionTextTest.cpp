/*
 * Pins down how version texts, file versions and dates are turned into numbers and display texts,
 * and what happens to input that does not fit. Most tests run a table of inputs through one
 * function and compare the results, and where failures are logged they count the log entries too.
 * The last test reads the version box through a fake user interface and builds its expected text
 * from the program's own constants.
 */
#include "FakeUiServices.h"
#include "TestSupport.h"
#include "common/FuncCommon.h"
#include "common/KOACommon.h"
#include "common/SmkException.h"
#include "platform/OwnPrograms.h"

#include <gtest/gtest.h>

TEST(VersionText, IntegerWeightsAndFailures) {
    TestWorld world;
    KOALogInit(llInfo);
    struct {
        const char* text;
        int expected;
        int errors; // ERROR entries written
    } cases[] = {
        {"2.0.1.1", 2011, 0},
        {"2.0.2.0", 2020, 0},
        {"1.0.0.1", 1001, 0},
        {"3.1.5", 3015, 0},
        {"7", 7, 0},
        {"7.9", 7, 0},
        {"", -1, 0},
        {"2.0.10.1", 2101, 0},
        {"2.1.0.1", 2101, 0},
        {"1.2.3.4.5", 1234, 0},
        {"2.0.x.1", 2000, 1},
        {"x.0.1.1", -1, 1},
        {"2147484.0.0.0", -1, 1},
        {"2147483.6.5.0", 2147483600, 1},
    };
    for (const auto& c : cases) {
        // The log grows over all cases, so only the lines added by this call are counted.
        const qsizetype before = world.logLines().size();
        EXPECT_EQ(KOAGetVersionIntegerFrom(QString::fromUtf8(c.text)), c.expected) << c.text;
        const QStringList lines = world.logLines();
        EXPECT_EQ(lines.size() - before, c.errors) << c.text;
        if (c.errors) {
            EXPECT_TRUE(
                lines.last().contains(QStringLiteral("[ERROR]  except@KOAGetVersionIntegerFrom")))
                << c.text;
        }
    }
}

TEST(VersionText, CommaTextSplitting) {
    EXPECT_EQ(KOAGetVersionStringListFrom(QStringLiteral("2.0.1.1")),
              (QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"),
                           QStringLiteral("1")}));
    // Commas and blanks separate, quotes keep a blank inside an item, and both the doubled and the
    // trailing comma give an empty item, seven items in all.
    EXPECT_EQ(KOASplitCommaText(QStringLiteral("a, b c,\"d e\",,f,")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d e"), QString(), QStringLiteral("f"), QString()}));
    EXPECT_EQ(KOASplitCommaText(QString()), QStringList());
}

TEST(VersionText, DisplayForm) {
    EXPECT_EQ(KOAGetVersionDisplayFrom(QStringLiteral("2.0.1.1")), QStringLiteral("2.01.1"));
    EXPECT_EQ(KOAGetVersionDisplayFrom(QStringLiteral("10.0.12.3.9")), QStringLiteral("10.012.3"));
    EXPECT_THROW(KOAGetVersionDisplayFrom(QStringLiteral("2.0.1")), SmkException);
    EXPECT_THROW(KOAGetVersionDisplayFrom(QStringLiteral("2.a.1.1")), SmkException);
}

TEST(VersionText, FileVersionStringShortensSevenCharacters) {
    TestWorld world;
    const QString pe = qEnvironmentVariable("SMK_PE_FIXTURES");
    EXPECT_EQ(GetFileVersionString(pe + QStringLiteral("/japanese.exe"), veFileVersion),
              QStringLiteral("2.01.1"));
    EXPECT_EQ(GetFileVersionString(pe + QStringLiteral("/version10.exe"), veFileVersion),
              QStringLiteral("10.0.1.1"));
    EXPECT_EQ(GetFileVersionString(pe + QStringLiteral("/japanese.exe"), veProductName),
              QStringLiteral("ソラメク"));
    EXPECT_EQ(GetFileVersionString(pe + QStringLiteral("/no-version.exe"), veFileVersion),
              QString());
    // The message is checked as well as the type, so the exception is caught by hand, and
    // ADD_FAILURE covers a call that returns normally.
    try {
        GetFileVersionString(pe + QStringLiteral("/no-translation.exe"), veFileVersion);
        ADD_FAILURE() << "no exception";
    } catch (const SmkException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("情報の取得に失敗しました"));
    }
}

TEST(DisplayDate, JapaneseWeekdays) {
    TestWorld world;
    KOALogInit(llInfo);
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"2024/04/01", "2024年4月1日 (月)"},
        {"2024/4/7", "2024年4月7日 (日)"},
        {"2025/07/29 07:15:02", "2025年7月29日 (火)"},
        {"2024-12-14", "2024年12月14日 (土)"},
        {"2024/02/30", ""},
        {"abc", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KOADisplayDate(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // The last three cases, an impossible day, a word and an empty text, each give an empty result
    // and one entry.
    const QStringList lines = world.logLines();
    EXPECT_EQ(lines.filter(QStringLiteral("[ERROR]  except@KOADisplayDate EConvertError")).size(),
              3);
}

TEST(AboutBox, NameVersionAndCopyrightOnePerLine) {
    TestWorld world(QStringLiteral("KOASMK"));
    ScopedFakeUi ui;
    KOAShowVersionDialog();
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_EQ(ui->boxes[0].title, QStringLiteral("バージョン情報"));
    const QStringList lines = ui->boxes[0].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QString::fromUtf8(platform::own::productName));
    EXPECT_EQ(lines[1], QStringLiteral("Ver. ") + KOAGetVersionDisplayFrom(QString::fromUtf8(
                                                      platform::own::KOASMK.version)));
    EXPECT_EQ(lines[2], QString::fromUtf8(platform::own::legalCopyright));
}
