/*
 * Exercises platform::httpGet against a live HTTPS server whose addresses and CA file arrive
 * through environment variables. The fixture reads them and installs the CA as a process-wide
 * override before a test runs, then removes it afterwards. Two parameterised suites feed tables
 * through that fixture: one expects a body and no error, the other an empty body and a matching
 * reason. Output variables often start as "stale", so a call that leaves them untouched is
 * noticed.
 */
#include "platform/Http.h"

#include "platform/TestHooks.h"

#include <QHostAddress>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Compared byte for byte, CR LF included, so the file served as /robots.txt has to hold exactly
// these 26 bytes.
const QByteArray kRobots = "User-agent: *\r\nDisallow:\r\n";

// Trusts the fixture's CA the way the demo does; a test may withdraw that trust again.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_base = qEnvironmentVariable("SMK_TEST_HTTPS_BASE");
        m_badBase = qEnvironmentVariable("SMK_TEST_HTTPS_BAD_BASE");
        const QByteArray ca = qgetenv("SMK_TEST_CA_FILE");
        // A fatal failure here makes gtest skip the test body, so no request is built from an
        // empty base address. TearDown still runs.
        ASSERT_FALSE(m_base.isEmpty() || m_badBase.isEmpty() || ca.isEmpty())
            << "run through ctest: the apache fixture provides the test server";
        platform::setOverrideForTests(platform::Override::CaFile, QString::fromUtf8(ca));
    }
    // Also runs after a test that has already cleared the override itself, so clearing twice has
    // to be harmless.
    void TearDown() override { platform::clearOverrideForTests(platform::Override::CaFile); }

    QString m_base;
    QString m_badBase;
};

struct DocumentCase {
    const char* path;
    QByteArray expected;
    bool wholeBody; // otherwise `expected` need only appear somewhere in the body
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of DocumentCase.
// A failing case is then shown by its path.
void PrintTo(const DocumentCase& c, std::ostream* os) {
    *os << c.path;
}

class HttpDocumentTest : public HttpTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(HttpDocumentTest, ReturnsTheBodyWhateverTheStatus) {
    const DocumentCase& c = GetParam();
    QByteArray body = "stale";
    QString error = QStringLiteral("stale");

    ASSERT_TRUE(platform::httpGet(m_base + QLatin1String(c.path), &body, &error))
        << error.toStdString();

    EXPECT_TRUE(error.isEmpty());
    // With wholeBody set, an extra or a lost byte fails the case; the looser branch suits pages
    // whose full text the test does not fix.
    if (c.wholeBody)
        EXPECT_EQ(body, c.expected);
    else
        EXPECT_TRUE(body.contains(c.expected)) << body.toStdString();
}

// The BOM case expects 29 bytes, 3 for the mark and 26 for kRobots, so httpGet must not strip it.
// The empty case shows that an empty body is still a success, told from a failure by the return
// value.
INSTANTIATE_TEST_SUITE_P(
    Documents, HttpDocumentTest,
    ::testing::Values(DocumentCase{"/robots.txt", kRobots, true},
                      DocumentCase{"/bom/robots.txt", "\xEF\xBB\xBF" + kRobots, true},
                      DocumentCase{"/empty/robots.txt", QByteArray(), true},
                      DocumentCase{"/html/robots.txt", "<!DOCTYPE html>\n", false},
                      DocumentCase{"/missing/robots.txt", "Not Found", false}));

// A loopback port with nothing listening: bound once to learn a free number, then released.
QString refusedBase() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return {};
    // Must be read before close(), because a server that is not listening reports port 0.
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("https://127.0.0.1:%1").arg(port);
}

// The table names a target instead of an address because its values are built before SetUp has
// read the base addresses.
enum class Target { Good, GoodByAddress, UnknownCa, Refused };

struct FailureCase {
    const char* name;
    Target target;
    const char* path;
    bool trustTestCa;
    const char* reason; // expected in the error text, case-insensitively
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpFailureTest : public HttpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailureTest, FailsWithAReason) {
    const FailureCase& c = GetParam();
    // Undoes what SetUp installed, leaving the request to be judged without the test CA.
    if (!c.trustTestCa)
        platform::clearOverrideForTests(platform::Override::CaFile);
    QString base;
    switch (c.target) {
    case Target::Good:
        base = m_base;
        break;
    case Target::GoodByAddress:
        // The certificate names only "localhost".
        base = QString(m_base).replace(QLatin1String("localhost"), QLatin1String("127.0.0.1"));
        break;
    case Target::UnknownCa:
        base = m_badBase;
        break;
    case Target::Refused:
        base = refusedBase();
        // With an empty base the URL would be a bare "/robots.txt", which fails for a reason other
        // than a refused connection.
        ASSERT_FALSE(base.isEmpty());
        break;
    }
    QByteArray body = "stale";
    QString error;

    EXPECT_FALSE(platform::httpGet(base + QLatin1String(c.path), &body, &error));

    // A failed call must clear the old content and hand over no partial body, even when the limit
    // is passed midway.
    EXPECT_TRUE(body.isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
        << error.toStdString();
}

// SystemCasOnly differs from a successful fetch of the same page just in the withdrawn trust. The
// names become part of the test names, so they must be unique and use letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Transport, HttpFailureTest,
    ::testing::Values(
        FailureCase{"UnknownCa", Target::UnknownCa, "/robots.txt", true, "certificate"},
        FailureCase{"HostNameMismatch", Target::GoodByAddress, "/robots.txt", true, "certificate"},
        FailureCase{"SystemCasOnly", Target::Good, "/robots.txt", false, "certificate"},
        FailureCase{"Refused", Target::Refused, "/robots.txt", true, "connect"},
        FailureCase{"BodyOverLimit", Target::Good, "/big/robots.txt", true, "larger than"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
    for (const char* url :
         {"file:///etc/hostname", "data:text/plain,User-agent: *", "robots.txt"}) {
        QByteArray body = "stale";
        QString error;
        // The first two have a scheme that needs no web server and the third has none at all; the
        // error must say so in lower case, as this match is case-sensitive.
        EXPECT_FALSE(platform::httpGet(QString::fromLatin1(url), &body, &error)) << url;
        EXPECT_TRUE(body.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String("unsupported"))) << error.toStdString();
    }
}

TEST_F(HttpTest, ErrorIsOptional) {
    QByteArray body;
    // The failing call comes first because that is where httpGet has a reason to report but no
    // string to put it in.
    EXPECT_FALSE(platform::httpGet(m_badBase + QStringLiteral("/robots.txt"), &body));
    EXPECT_TRUE(platform::httpGet(m_base + QStringLiteral("/robots.txt"), &body));
    EXPECT_EQ(body, kRobots);
}

} // namespace
