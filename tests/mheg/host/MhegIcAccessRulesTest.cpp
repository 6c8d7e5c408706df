// The interaction channel's access rules: the server list's parsing, the levels it gives URLs,
// the redirect policy, the user-agent text, and the re-reading of the list after an auto-boot.
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegInteractionChannel.h"

#include "MhegHostTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> parsed(const std::string& text) {
    MhegAuthServers servers;
    servers.parse(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()));
    std::vector<std::string> out;
    for (unsigned i = 0; i < servers.nbServers(); ++i) out.push_back(servers.getServerUrl(i));
    return out;
}

TEST(AuthServersParse, Cases) {
    struct Case {
        const char* text;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"", {}},
        {"# servers\nhttp://a.example/app\n!https://b.example/\n", {"http://a.example/app/", "https://b.example/"}},
        {"   http://a.example/x   \n", {"http://a.example/x   /"}},
        {"ftp://a.example/\nwww.example/\n", {}},
        {"see http://a.example/\n", {"see http://a.example/"}},
        {"http://a.example/#comment\nhttp://b.example", {"http://a.example/", "http://b.example/"}},
        {"http://a.example/\r\n", {"http://a.example/\r/"}},
        {"\n\n\t#only comments\n#http://c.example/\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.entries, parsed(c.text));
    }
    MhegAuthServers marked;
    std::string text = "!http://m.example/dir/\n";
    marked.parse(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()));
    EXPECT_EQ(MhegAuthServers::Marked, marked.getServerAccess("http://m.example/dir/a.mhg"));
    // The entry ends in a slash and covers URLs that start with it; this one is a character
    // shorter, so it does not match.
    EXPECT_EQ(MhegAuthServers::NotListed, marked.getServerAccess("http://m.example/dir"));
}

TEST(AccessRules, LevelsFromTheServerList) {
    MemoryMhegFilesystem carousel;
    carousel.put("DSM://auth.servers", "# the broadcaster's servers\nhttp://plain.example/apps\n!http://open.example/\n");
    MhegIcAccessRules rules(&carousel);
    ASSERT_TRUE(rules.initialise());
    struct Case {
        const char* url;
        int level;
    };
    // The scheme is part of the match, so the https form of the marked http server gets 3. Only
    // level 3 refuses, for a first request and a redirect target alike.
    const Case cases[] = {
        {"http://plain.example/apps/start.mhg", 2}, {"http://plain.example/apps/", 2},   {"http://plain.example/other", 3},
        {"http://open.example/x/y.png", 1},         {"https://open.example/x", 3},       {"http://elsewhere.example/", 3},
        {"http://", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(c.level, rules.urlAuthenticationLevel(c.url));
        EXPECT_EQ(c.level != 3, rules.allowURL(c.url));
        EXPECT_EQ(c.level != 3, rules.allowRedirectedURL(c.url));
    }
    // Read once, kept until a validation is asked for.
    EXPECT_EQ(1, carousel.opens());
}

TEST(AccessRules, OnlyAMarkedEntryStillRefusesOtherUrls) {
    MemoryMhegFilesystem carousel;
    carousel.put("DSM://auth.servers", "!http://open.example/\n");
    MhegIcAccessRules rules(&carousel);
    ASSERT_TRUE(rules.initialise());
    EXPECT_EQ(1, rules.urlAuthenticationLevel("http://open.example/a"));
    EXPECT_EQ(3, rules.urlAuthenticationLevel("http://other.example/a"));
}

TEST(AccessRules, WithoutAListEveryUrlButTheBareSchemeIsRefused) {
    MemoryMhegFilesystem carousel;
    MhegIcAccessRules rules(&carousel);
    ASSERT_TRUE(rules.initialise());
    EXPECT_EQ(3, rules.urlAuthenticationLevel("http://plain.example/"));
    EXPECT_EQ(0, rules.urlAuthenticationLevel("http://"));
    EXPECT_FALSE(rules.allowURL("https://plain.example/"));
    EXPECT_FALSE(rules.allowURL(nullptr));
    // A null file system behaves like a missing list: initialise still succeeds and the URL gets
    // 3.
    MhegIcAccessRules none(nullptr);
    ASSERT_TRUE(none.initialise());
    EXPECT_EQ(3, none.urlAuthenticationLevel("http://plain.example/"));
}

TEST(AccessRules, AnAutoBootReadsTheListAgain) {
    MemoryMhegFilesystem carousel;
    carousel.put("DSM://auth.servers", "http://first.example/\n");
    MhegIcAccessRules rules(&carousel);
    ASSERT_TRUE(rules.initialise());
    EXPECT_EQ(2, rules.urlAuthenticationLevel("http://first.example/a"));
    carousel.put("DSM://auth.servers", "http://second.example/\n");
    // The carousel already has the new list, but the answer comes from the kept one until the
    // callback.
    EXPECT_EQ(2, rules.urlAuthenticationLevel("http://first.example/a"));
    rules.onAutoBoot();
    EXPECT_EQ(3, rules.urlAuthenticationLevel("http://first.example/a"));
    EXPECT_EQ(2, rules.urlAuthenticationLevel("http://second.example/a"));
    carousel.remove("DSM://auth.servers");
    // The file is gone now, so the new read must drop the kept entries; keeping them would still
    // give 2 below.
    rules.onGotDataService();
    EXPECT_EQ(3, rules.urlAuthenticationLevel("http://second.example/a"));
}

TEST(RedirectPolicy, Cases) {
    MhegIcHttpRedirectPermission policy;
    struct Case {
        unsigned followed;
        long code;
        bool allowed;
    };
    // The first number counts redirects already followed: with 8 behind it a ninth is allowed,
    // with 9 a tenth is refused even for 302.
    const Case cases[] = {
        {0, 301, true},  {0, 302, true},  {0, 303, true},  {0, 305, true},  {0, 307, true},  {0, 304, false},
        {0, 306, false}, {0, 300, false}, {0, 308, false}, {0, 200, false}, {8, 302, true},  {9, 302, false},
        {20, 301, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.followed) + " " + std::to_string(c.code));
        EXPECT_EQ(c.allowed, policy.allowRedirection(c.followed, c.code));
    }
}

// An identifier needs letters followed by digits to be split; "", "760" and "abc" give empty text,
// but the separating space stays, hence the double space and the trailing one.
TEST(UserAgent, SplitsEachIdentifierBeforeItsVersion) {
    EXPECT_EQ("UK-MHEG/2 ZQTSLX/760 MHGZQT/760", MhegInteractionChannel::buildUserAgent("ZQTSLX760", "MHGZQT760"));
    EXPECT_EQ("UK-MHEG/2  MHGZQT/760", MhegInteractionChannel::buildUserAgent("", "MHGZQT760"));
    EXPECT_EQ("UK-MHEG/2  MHGZQT/760", MhegInteractionChannel::buildUserAgent("760", "MHGZQT760"));
    EXPECT_EQ("UK-MHEG/2 A/123 ", MhegInteractionChannel::buildUserAgent("A123", "abc"));
}

}  // namespace
