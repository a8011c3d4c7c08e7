/*
 * Tests the date helpers and the conversions between calendar dates and Japanese era years. The
 * era functions read the shared list behind NengoList(), so EraTest fills it with five eras before
 * each test and empties it afterwards, and some tests replace or extend it. Most tests are tables
 * in which an empty text stands for a null date or for no result. The YYMM form numbers the years
 * on from 平成 into 令和, and a loop checks that both directions agree.
 */
#include "dates/ComDateUtil.h"
#include "dates/ComDateUtilSub.h"

#include <gtest/gtest.h>
#include <ostream>

// These overloads let googletest show readable values in failure messages. They stay in the global
// namespace, beside QString and QDate, because argument-dependent lookup would not find them in
// the unnamed one below.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
void PrintTo(const QDate& d, std::ostream* os) {
    *os << (d.isNull() ? std::string("null") : d.toString(Qt::ISODate).toStdString());
}

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}
// An empty text gives a null date, which the tables use for an expected null and the era lists for
// an open end.
QDate D(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// sei is the calendar year before the era's year 1, so calendar year = sei + era year. ctrlStart
// and ctrlEnd bound the YY values the era covers in YYMM form, and -1 in both means it has no such
// form.
TNengo era(const char* id, const char* start, const char* end, const char* name, const char* letter,
           qint16 sei, qint16 ctrlStart, qint16 ctrlEnd) {
    TNengo n;
    n.nengo_id = S(id);
    n.nengo_start = D(start);
    n.nengo_end = D(end);
    n.nengo_text_long = S(name);
    n.nengo_text_short = n.nengo_text_alpha = S(letter);
    n.sei_value = sei;
    n.ctrl_start = ctrlStart;
    n.ctrl_end = ctrlEnd;
    return n;
}

// Ordered from oldest to newest, which the lookups depend on. 平成 and 令和 share YY 31 because both
// fall in 2019: 1988 + 31 and 2018 + 1.
QList<TNengo> realEras() {
    return {era("1", "1868-10-23", "1912-07-29", "明治", "M", 1867, -1, -1),
            era("2", "1912-07-30", "1926-12-24", "大正", "T", 1911, -1, -1),
            era("3", "1926-12-25", "1989-01-07", "昭和", "S", 1925, -1, -1),
            era("4", "1989-01-08", "2019-04-30", "平成", "H", 1988, 1, 31),
            era("5", "2019-05-01", "", "令和", "R", 2018, 31, 99)};
}

class EraTest : public ::testing::Test {
protected:
    void SetUp() override { NengoList() = realEras(); }
    void TearDown() override { NengoList().clear(); }
};

} // namespace

TEST(DateHelpers, FormatZeroPad) {
    // The text must be a whole 32-bit number without blanks. Width counts digits only: -5 at width
    // 2 becomes -05. A plus sign is dropped, longer numbers are not cut, and anything unreadable
    // gives an empty text.
    const struct {
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"5", 2, "05"},
        {"-5", 2, "-05"},
        {"123", 2, "123"},
        {"0", 2, "00"},
        {"+7", 3, "007"},
        {"7", 0, "7"},
        {"abc", 2, ""},
        {"", 2, ""},
        {" 5", 2, ""},
        {"5 ", 2, ""},
        {"-", 2, ""},
        {"99999999999", 2, ""},
        {"-2147483648", 2, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatZeroPad(S(c.text), c.width), S(c.expected));
    }
}

TEST(DateHelpers, PadZeroLeft) {
    EXPECT_EQ(PadZeroLeft(S("123"), 5), S("00123"));
    // This helper works on the text alone: a longer text is kept whole, and a null one becomes all
    // zeros.
    EXPECT_EQ(PadZeroLeft(S("1234567"), 5), S("1234567"));
    EXPECT_EQ(PadZeroLeft(S("12345"), 5), S("12345"));
    EXPECT_EQ(PadZeroLeft(QString(), 3), S("000"));
}

TEST(DateHelpers, MonthBounds) {
    // The February cases cover a leap year, a common year and 1900, which is divisible by 100 but
    // not by 400 and so has 28 days.
    const struct {
        const char* date;
        const char* start;
        const char* end;
    } cases[] = {
        {"2024-02-10", "2024-02-01", "2024-02-29"}, {"2023-02-28", "2023-02-01", "2023-02-28"},
        {"1900-02-15", "1900-02-01", "1900-02-28"}, {"2024-12-31", "2024-12-01", "2024-12-31"},
        {"2024-04-01", "2024-04-01", "2024-04-30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(GetStartOfMonth(D(c.date)), D(c.start));
        EXPECT_EQ(GetEndOfMonth(D(c.date)), D(c.end));
    }
    EXPECT_TRUE(GetStartOfMonth(QDate()).isNull());
    EXPECT_TRUE(GetEndOfMonth(QDate()).isNull());
}

TEST(DateHelpers, ConvKenNo) {
    // "+" accepts 1 to 47 and adds 50; "-" accepts 51 to 97 and takes 50 off, padding to two
    // digits, so 51 gives 01. Numbers outside the range, other signs and non-numbers give an empty
    // text.
    const struct {
        const char* text;
        const char* sign;
        const char* expected;
    } cases[] = {
        {"13", "+", "63"}, {"1", "+", "51"},  {"47", "+", "97"}, {"48", "+", ""}, {"0", "+", ""},
        {"63", "-", "13"}, {"51", "-", "01"}, {"97", "-", "47"}, {"50", "-", ""}, {"98", "-", ""},
        {"13", "x", ""},   {"13", "", ""},    {"ab", "+", ""},   {"", "-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + c.sign);
        EXPECT_EQ(ConvKenNo(S(c.text), S(c.sign)), S(c.expected));
    }
}

TEST(DateHelpers, StrToDateYMD) {
    // Exactly eight digits are required. "2024 101" and "-0010101" have the right length but
    // contain a character that is not a digit. Year 0000 is refused, as QDate has no year 0.
    const struct {
        const char* text;
        const char* expected; // "" for null
    } cases[] = {
        {"20240229", "2024-02-29"},
        {"19890108", "1989-01-08"},
        {"00010101", "0001-01-01"},
        {"20240230", ""},
        {"20230229", ""},
        {"00000101", ""},
        {"20241301", ""},
        {"20240100", ""},
        {"2024011", ""},
        {"202401011", ""},
        {"", ""},
        {"2024ab01", ""},
        {"2024 101", ""},
        {"-0010101", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToDateYMD(S(c.text)), D(c.expected));
    }
}

TEST_F(EraTest, GetNengoMatchesWholeMonths) {
    // An era counts from the first day of its starting month, and the newer era wins the month it
    // shares with the older one. 1989-01-03 still lies in 昭和 by the day, but gives id 4.
    const struct {
        const char* date;
        const char* id;
    } cases[] = {
        {"2019-04-15", "4"}, {"2019-04-30", "4"}, {"2019-05-01", "5"}, {"2100-01-01", "5"},
        {"1989-01-03", "4"}, {"1989-01-07", "4"}, {"1988-12-31", "3"}, {"1926-12-01", "3"},
        {"1926-11-30", "2"}, {"1868-10-01", "1"}, {"1868-09-30", ""},  {"1700-01-01", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(GetNengo(D(c.date)).nengo_id, S(c.id));
    }
    const TNengo reiwa = GetNengo(D("2019-05-01"));
    EXPECT_EQ(reiwa.nengo_text_long, S("令和"));
    EXPECT_EQ(reiwa.sei_value, 2018);
    EXPECT_EQ(reiwa.ctrl_start, 31);
    EXPECT_TRUE(GetNengo(QDate()).nengo_id.isEmpty());
}

TEST_F(EraTest, GetNengoOnSyntheticBoundariesAndGaps) {
    // A starts on 10 January and matches from the 1st; B ends on 15 September and matches to the
    // 30th. October to December 2000 belong to no era, because the months are widened but gaps are
    // not bridged.
    NengoList() = {era("A", "2000-01-10", "2000-06-30", "A", "A", 1999, -1, -1),
                   era("B", "2000-07-01", "2000-09-15", "B", "B", 1999, -1, -1),
                   era("C", "2001-01-20", "", "C", "C", 2000, -1, -1)};
    const struct {
        const char* date;
        const char* id;
    } cases[] = {
        {"2000-01-01", "A"}, {"2000-06-30", "A"}, {"2000-07-01", "B"}, {"2000-09-30", "B"},
        {"2000-10-01", ""},  {"2000-12-31", ""},  {"2001-01-01", "C"}, {"1999-12-31", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(GetNengo(D(c.date)).nengo_id, S(c.id));
    }
}

TEST_F(EraTest, DateToWareki) {
    // The year is the calendar year minus the era's sei_value: 2019-04-15 gives 2019 - 1988 = 31.
    // The era is chosen by whole months, so 1926-12-24 is already year 1 of era 3.
    const struct {
        const char* date;
        const char* id;
        int year;
        int month;
    } cases[] = {
        {"2019-04-15", "4", 31, 4},
        {"2019-05-01", "5", 1, 5},
        {"2024-12-31", "5", 6, 12},
        {"1989-01-03", "4", 1, 1},
        {"1988-12-31", "3", 63, 12},
        {"1926-12-24", "3", 1, 12},
        {"1912-07-29", "2", 1, 7},
        {"1868-10-23", "1", 1, 10},
        {"1912-06-30", "1", 45, 6},
        // Before the oldest era: that era with a two-digit calendar year, or 1 in its start year.
        {"1868-05-10", "1", 1, 5},
        {"1850-03-03", "1", 50, 3},
        {"1805-01-31", "1", 5, 1},
        {"1700-08-08", "1", 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const TWarekiDate w = DateToWareki(D(c.date));
        EXPECT_EQ(w.nengo.nengo_id, S(c.id));
        EXPECT_EQ(w.year, c.year);
        EXPECT_EQ(w.month, c.month);
        // The day of the input is not carried over; the result stands for its month.
        EXPECT_EQ(w.day, 1);
    }
}

TEST_F(EraTest, DateToWarekiYM) {
    // The YY count does not restart with 令和: ctrl_start 31 stands for its year 1, so 2019-05 gives
    // 31 and 2020-01 gives 32. Eras without a YYMM form, and dates before the oldest era, give an
    // empty text.
    const struct {
        const char* date;
        const char* yymm;
    } cases[] = {
        {"2019-04-15", "3104"}, {"2019-05-01", "3105"}, {"2019-12-31", "3112"},
        {"2020-01-01", "3201"}, {"1989-01-08", "0101"}, {"1989-01-03", "0101"},
        {"1996-12-25", "0812"}, {"2087-12-01", "9912"}, {"1988-12-31", ""},
        {"1926-12-25", ""},     {"1850-01-01", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(DateToWarekiYM(D(c.date)), S(c.yymm));
    }
    EXPECT_EQ(DateToWarekiYM(QDate()), QString());
}

TEST_F(EraTest, WarekiYMToDate) {
    // The result is the first day of the month. 0001 fails because no era covers YY 00; the other
    // empty results come from a wrong length, a month outside 1 to 12 or characters that are not
    // digits.
    const struct {
        const char* yymm;
        const char* expected; // "" for null
    } cases[] = {
        {"3105", "2019-05-01"},
        {"3104", "2019-04-01"},
        {"3112", "2019-12-01"},
        {"3201", "2020-01-01"},
        {"0101", "1989-01-01"},
        {"0812", "1996-12-01"},
        {"9912", "2087-12-01"},
        {"0001", ""},
        {"311", ""},
        {"31055", ""},
        {"3113", ""},
        {"3100", ""},
        {"ab05", ""},
        {"31ab", ""},
        {" 105", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yymm);
        EXPECT_EQ(WarekiYMToDate(S(c.yymm)), D(c.expected));
    }
}

TEST_F(EraTest, YearOutsideTheCalendarFallsThroughToTheOlderEra) {
    // The older era covers every YY, so a fall-through shows as its date.
    const struct {
        // The newer era gives sei + YY - 31 + 1. With 9990, YY 31 makes 9991, which is accepted,
        // but YY 40 makes 10000, so the older era answers with 1988 + 40 = 2028. With 0 the year
        // is 1 and still valid; with -1 it is 0 and falls through.
        qint16 sei;
        const char* yymm;
        const char* expected;
    } cases[] = {
        {9990, "3105", "9991-05-01"}, {9990, "4005", "2028-05-01"}, {0, "3105", "0001-05-01"},
        {-1, "3105", "2019-05-01"},   {-2, "3105", "2019-05-01"},   {-2000, "9912", "2087-12-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.yymm) + " " + std::to_string(c.sei));
        // The older era's range is widened to 99 here; with its usual end of 31, YY 40 and 99
        // would find no second era.
        NengoList() = {era("4", "1989-01-08", "2019-04-30", "平成", "H", 1988, 1, 99),
                       era("5", "2019-05-01", "", "令和", "R", c.sei, 31, 99)};
        EXPECT_EQ(WarekiYMToDate(S(c.yymm)), D(c.expected));
    }
}

TEST_F(EraTest, YearMonthRoundTripsAcrossTheNumbering) {
    // Runs over the first day of each month because WarekiYMToDate gives day 1. The bounds are YY
    // 01 and YY 99, the ends of what two digits can hold from 1989.
    for (QDate d = D("1989-01-01"); d <= D("2087-12-01"); d = d.addMonths(1)) {
        const QString yymm = DateToWarekiYM(d);
        ASSERT_EQ(yymm.size(), 4) << d.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(WarekiYMToDate(yymm), d) << yymm.toStdString();
    }
}

TEST_F(EraTest, EraWithoutYearMonthFormEndsTheSearch) {
    // The search starts at the newest era and stops at one whose ctrl values are -1 instead of
    // passing over it. Even 0101 is no longer found, so an era added at the end of the list needs
    // these values for YYMM texts to convert.
    NengoList().append(era("6", "2100-01-01", "", "X", "X", 2099, -1, -1));
    EXPECT_TRUE(WarekiYMToDate(S("3105")).isNull());
    EXPECT_TRUE(WarekiYMToDate(S("0101")).isNull());
}

TEST_F(EraTest, EmptyEraListGivesEmptyResults) {
    NengoList().clear();
    EXPECT_TRUE(GetNengo(D("2019-05-01")).nengo_id.isEmpty());
    const TWarekiDate w = DateToWareki(D("2019-05-01"));
    EXPECT_TRUE(w.nengo.nengo_id.isEmpty());
    // Zeros mark a result without an era. Dates before the oldest era differ: they still get that
    // era, which needs a list that is not empty.
    EXPECT_EQ(w.year, 0);
    EXPECT_EQ(w.month, 0);
    EXPECT_EQ(w.day, 0);
    EXPECT_EQ(DateToWarekiYM(D("2019-05-01")), QString());
    EXPECT_TRUE(WarekiYMToDate(S("3105")).isNull());
}
