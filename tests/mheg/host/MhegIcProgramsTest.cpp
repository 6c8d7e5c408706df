// The interaction channel's resident programs against the python web server on 127.0.0.1:
// ReturnData's form as the server parses it, cookies set by SetCookie and carried by the next
// request, MeasureStreamPerformance's range and its end at a server that stops sending, and
// every program refused where the server list refuses the URL.
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegIcPrograms.h"
#include "mheg/host/MhegInteractionChannel.h"

#include "MhegHostTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the resident programs for real against a web server started for each test, then judges them
// by two things: the outputs of the program and what the server logged. The fixture opens the one
// shared interaction channel with a status source that reports it usable, and puts the peer's base
// URL into an in-memory carousel as the only listed server. The access rules read that carousel
// and are handed to the programs that fetch. Log checks are Python expressions evaluated by the
// peer, whose results come back as text. The channel and its cookies outlive a test, so setup
// clears the cookies and teardown closes the channel.
int usableStatus() { return MhegInteractionChannel::STATUS_USABLE; }

class IcProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MhegInteractionChannel::setStatusSource(usableStatus);
        ASSERT_TRUE(MhegInteractionChannel::instance().init());
        MhegInteractionChannel::instance().clearCookies();
        ASSERT_TRUE(m_peer.start());
        // The list holds just the peer's base URL, so a URL with any other host text is refused.
        m_carousel.put("DSM://auth.servers", m_peer.base() + "\n");
        ASSERT_TRUE(m_rules.initialise());
    }
    void TearDown() override {
        MhegInteractionChannel::instance().close();
        MhegInteractionChannel::setStatusSource(nullptr);
    }

    MhegWebPeer m_peer;
    MemoryMhegFilesystem m_carousel;
    // Declared after the carousel it points to, so it is built after it and destroyed before it.
    MhegIcAccessRules m_rules{&m_carousel};
};

TEST_F(IcProgramsTest, ReturnDataPostsTheFormAndKeepsTheAnswer) {
    MhegIcReturnData program(m_peer.url("vote"), m_rules, nullptr);
    ASSERT_TRUE(program.initialise());
    program.addPair("name", "Jo Bloggs & co");
    program.addPair("score", "42");
    program.addPair("flag", "true");
    program.addPair("ref", "~//app.mhg,3");
    program.execute();
    EXPECT_EQ(200, program.responseCode());
    EXPECT_EQ("posted", program.response());
    // Asserted, not just expected, because the log[0] queries below need an entry to look at.
    ASSERT_EQ(1u, m_peer.requests().size());
    EXPECT_EQ("POST", m_peer.query("log[0][\"method\"]"));
    // parse_qs undoes the form encoding, so this holds only if the "&" in the name was escaped; a
    // bare one would have ended the field after "Jo Bloggs". It gives a list for each name.
    EXPECT_EQ("{'name': ['Jo Bloggs & co'], 'score': ['42'], 'flag': ['true'], 'ref': ['~//app.mhg,3']}",
              m_peer.query("__import__(\"urllib.parse\").parse.parse_qs(log[0][\"body\"])"));
    EXPECT_EQ("UK-MHEG/2 ZQTSLX/760 MHGZQT/760", m_peer.query("log[0][\"headers\"][\"User-Agent\"]"));
}

TEST_F(IcProgramsTest, ReturnDataToARefusedUrlSendsNothing) {
    // Another server, and then no server list at all (as under the profile without interaction
    // channel): code 0, no request.
    std::string other = "http://localhost:" + m_peer.base().substr(m_peer.base().rfind(':') + 1) + "vote";
    MhegIcReturnData refused(other, m_rules, nullptr);
    ASSERT_TRUE(refused.initialise());
    refused.execute();
    EXPECT_EQ(0, refused.responseCode());
    m_carousel.remove("DSM://auth.servers");
    // The rules were initialised while the list existed; this makes them look again now that it is
    // gone.
    m_rules.forceValidation();
    MhegIcReturnData unlisted(m_peer.url("vote"), m_rules, nullptr);
    ASSERT_TRUE(unlisted.initialise());
    unlisted.execute();
    EXPECT_EQ(0, unlisted.responseCode());
    EXPECT_EQ(0u, m_peer.requests().size());
}

TEST_F(IcProgramsTest, ReturnDataNeedsAnOpenChannel) {
    MhegInteractionChannel::instance().close();
    MhegIcReturnData program(m_peer.url("vote"), m_rules, nullptr);
    // A failed initialise does not stop the caller from running execute, which must then leave the
    // code at 0 and send nothing.
    EXPECT_FALSE(program.initialise());
    program.execute();
    EXPECT_EQ(0, program.responseCode());
    EXPECT_EQ(0u, m_peer.requests().size());
}

TEST_F(IcProgramsTest, SetCookieIsReadBackAndSent) {
    EXPECT_TRUE(MhegIcCookies::setCookie("session,127.0.0.1/", 0, "abc123", false));
    // Each output starts at a value other than the one expected, so a call that wrote nothing
    // would show.
    bool found = false, secure = true;
    int expiry = 0;
    std::string value;
    ASSERT_TRUE(MhegIcCookies::getCookie("session,127.0.0.1/", &found, &expiry, &value, &secure));
    EXPECT_TRUE(found);
    // Set with expiry 0, the cookie reads back with the highest date accepted. Dates are day
    // counts in which 40587 is 1970-01-01: 65442 - 40587 = 24855 days, the last day that begins
    // within a signed 32-bit time.
    EXPECT_EQ(65442, expiry);  // 2038-01-19
    EXPECT_EQ("abc123", value);
    EXPECT_FALSE(secure);
    MhegIcReturnData next(m_peer.url("vote"), m_rules, nullptr);
    ASSERT_TRUE(next.initialise());
    next.execute();
    EXPECT_EQ("session=abc123", m_peer.query("log[0][\"headers\"].get(\"Cookie\")"));
}

TEST_F(IcProgramsTest, CookieArgumentsOutsideTheirRange) {
    struct Case {
        const char* identifier;
        int expiry;
        bool ok;
    };
    // 65442 is the last day accepted and 65443 the first refused. An empty identifier fails, yet
    // one without a comma still returns true.
    const Case cases[] = {{"a,box.example/", 65443, false}, {"a,box.example/", -1, false}, {"", 0, false},
                          {"a,box.example/", 65442, true},  {"a,box.example/", 1, true},   {"unparsable", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.identifier) + " " + std::to_string(c.expiry));
        EXPECT_EQ(c.ok, MhegIcCookies::setCookie(c.identifier, c.expiry, "v", false));
    }
    // Unknown: found false, the other outputs untouched.
    bool found = true, secure = true;
    int expiry = 7;
    std::string value = "kept";
    ASSERT_TRUE(MhegIcCookies::getCookie("none,box.example/", &found, &expiry, &value, &secure));
    EXPECT_FALSE(found);
    EXPECT_EQ(7, expiry);
    EXPECT_EQ("kept", value);
    EXPECT_FALSE(MhegIcCookies::getCookie("", &found, &expiry, &value, &secure));
    // A date before 1970 gives a cookie that has expired, not a session cookie: it is not sent.
    ASSERT_TRUE(MhegIcCookies::setCookie("old,127.0.0.1/", 1, "v", false));
    MhegIcReturnData next(m_peer.url("vote"), m_rules, nullptr);
    ASSERT_TRUE(next.initialise());
    next.execute();
    EXPECT_EQ("None", m_peer.query("log[0][\"headers\"].get(\"Cookie\")"));
}

TEST_F(IcProgramsTest, MeasureStreamPerformanceAsksForTheBudget) {
    m_peer.writeFile("stream.ts", std::string(50000, 'S'));
    struct Case {
        int maximum;
        const char* range;
        unsigned bytes;
    };
    // Both ends of an HTTP range are inclusive, so a budget of 1000 bytes asks for 0-999. A
    // maximum of 0 means no limit: the range stays open and all 50000 bytes are counted.
    const Case cases[] = {{1000, "bytes=0-999", 1000}, {0, "bytes=0-", 50000}};
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        MhegIcMeasureStreamPerformance program(m_peer.url("files/stream.ts"), c.maximum, m_rules, nullptr);
        program.execute();
        // The speed depends on the machine, so only its sign is checked.
        EXPECT_GT(program.speed(), 0);
        EXPECT_EQ(c.bytes, program.bytes());
        EXPECT_EQ(c.range, m_peer.query("log[" + std::to_string(n) + "][\"headers\"][\"Range\"]"));
        EXPECT_EQ("no-cache", m_peer.query("log[" + std::to_string(n) + "][\"headers\"][\"Cache-control\"]"));
        ++n;
    }
}

TEST_F(IcProgramsTest, MeasureStreamPerformanceFailures) {
    // A server that stops sending: the measurement ends at its time-out with -1.
    m_peer.writeFile("stalled.ts", std::string(50000, 'S'));
    MhegIcMeasureStreamPerformance stalled(m_peer.url("stall/stalled.ts"), 0, m_rules, nullptr, 1500);
    stalled.execute();
    EXPECT_EQ(-1, stalled.speed());
    MhegIcMeasureStreamPerformance missing(m_peer.url("files/none.ts"), 0, m_rules, nullptr);
    missing.execute();
    EXPECT_EQ(-1, missing.speed());
    // The stalled and missing fetches may already be in the log, so the refused one is checked
    // against this count and not against 0.
    size_t logged = m_peer.requests().size();
    MhegIcMeasureStreamPerformance refused("http://elsewhere.invalid/a.ts", 0, m_rules, nullptr);
    refused.execute();
    EXPECT_EQ(-1, refused.speed());
    EXPECT_EQ(logged, m_peer.requests().size());
}

TEST_F(IcProgramsTest, GetICStatusReportsTheChannel) {
    EXPECT_EQ(0, MhegIcGetICStatus::status());
    MhegInteractionChannel::setStatusSource(nullptr);
    // The host without a network device answers 2.
    EXPECT_EQ(2, MhegIcGetICStatus::status());
}

}  // namespace
