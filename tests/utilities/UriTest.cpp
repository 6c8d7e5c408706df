#include "utilities/Uri.h"
#include "tests/utilities/UtilitiesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kAbsent = nullptr;

struct UriCase {
    const char* text;
    const char* scheme;
    const char* hierPart;
    const char* authority;  // kAbsent when the component is absent; "" when present but empty
    const char* userinfo;
    const char* host;
    const char* port;
    const char* path;
    const char* query;
    const char* fragment;
};

using utilitiestest::bytesOf;

// Checks one optional component: absent, or present with the expected value.
void expectComponent(const char* what, bool present, const UString& value, const char* expected) {
    if (expected == kAbsent) {
        EXPECT_FALSE(present) << what << " is present: " << bytesOf(value);
    } else {
        EXPECT_TRUE(present) << what << " is absent";
        EXPECT_EQ(expected, bytesOf(value)) << what;
    }
}

}  // namespace

TEST(Uri, ValidTextsGiveEveryComponent) {
    const UriCase cases[] = {
        // Examples of RFC 3986.
        {"ftp://ftp.is.co.za/rfc/rfc1808.txt", "ftp", "ftp.is.co.za/rfc/rfc1808.txt", "ftp.is.co.za", kAbsent,
         "ftp.is.co.za", kAbsent, "/rfc/rfc1808.txt", kAbsent, kAbsent},
        {"http://www.ietf.org/rfc/rfc2396.txt", "http", "www.ietf.org/rfc/rfc2396.txt", "www.ietf.org", kAbsent,
         "www.ietf.org", kAbsent, "/rfc/rfc2396.txt", kAbsent, kAbsent},
        {"ldap://[2001:db8::7]/c=GB?objectClass?one", "ldap", "[2001:db8::7]/c=GB", "[2001:db8::7]", kAbsent,
         "[2001:db8::7]", kAbsent, "/c=GB", "objectClass?one", kAbsent},
        {"mailto:John.Doe@example.com", "mailto", "John.Doe@example.com", kAbsent, kAbsent, kAbsent, kAbsent,
         "John.Doe@example.com", kAbsent, kAbsent},
        {"news:comp.infosystems.www.servers.unix", "news", "comp.infosystems.www.servers.unix", kAbsent, kAbsent,
         kAbsent, kAbsent, "comp.infosystems.www.servers.unix", kAbsent, kAbsent},
        {"tel:+1-816-555-1212", "tel", "+1-816-555-1212", kAbsent, kAbsent, kAbsent, kAbsent, "+1-816-555-1212",
         kAbsent, kAbsent},
        {"telnet://192.0.2.16:80/", "telnet", "192.0.2.16:80/", "192.0.2.16:80", kAbsent, "192.0.2.16", "80", "/",
         kAbsent, kAbsent},
        {"urn:oasis:names:specification:docbook:dtd:xml:4.1.2", "urn", "oasis:names:specification:docbook:dtd:xml:4.1.2",
         kAbsent, kAbsent, kAbsent, kAbsent, "oasis:names:specification:docbook:dtd:xml:4.1.2", kAbsent, kAbsent},
        {"foo://example.com:8042/over/there?name=ferret#nose", "foo", "example.com:8042/over/there",
         "example.com:8042", kAbsent, "example.com", "8042", "/over/there", "name=ferret", "nose"},
        {"urn:example:animal:ferret:nose", "urn", "example:animal:ferret:nose", kAbsent, kAbsent, kAbsent, kAbsent,
         "example:animal:ferret:nose", kAbsent, kAbsent},
        {"http://a/b/c/d;p?q", "http", "a/b/c/d;p", "a", kAbsent, "a", kAbsent, "/b/c/d;p", "q", kAbsent},
        {"g:h", "g", "h", kAbsent, kAbsent, kAbsent, kAbsent, "h", kAbsent, kAbsent},
        // Content references and the edge cases of the check.
        {"crid://broadcaster/abc123", "crid", "broadcaster/abc123", "broadcaster", kAbsent, "broadcaster", kAbsent,
         "/abc123", kAbsent, kAbsent},
        {"1x:abc", "1x", "abc", kAbsent, kAbsent, kAbsent, kAbsent, "abc", kAbsent, kAbsent},
        {"a+b-c.d:z", "a+b-c.d", "z", kAbsent, kAbsent, kAbsent, kAbsent, "z", kAbsent, kAbsent},
        {"x://u@h:8080/p?q#f", "x", "u@h:8080/p", "u@h:8080", "u", "h", "8080", "/p", "q", "f"},
        {"x://@h/", "x", "@h/", "@h", "", "h", kAbsent, "/", kAbsent, kAbsent},
        {"x://u%41-._~!$&'()*+,;=@h", "x", "u%41-._~!$&'()*+,;=@h", "u%41-._~!$&'()*+,;=@h", "u%41-._~!$&'()*+,;=",
         "h", kAbsent, "", kAbsent, kAbsent},
        {"x://host:/p", "x", "host:/p", "host:", kAbsent, "host", "", "/p", kAbsent, kAbsent},
        {"x://h:80", "x", "h:80", "h:80", kAbsent, "h", "80", "", kAbsent, kAbsent},
        {"x://h:80?q", "x", "h:80", "h:80", kAbsent, "h", "80", "", "q", kAbsent},
        {"x://a.b:65536", "x", "a.b:65536", "a.b:65536", kAbsent, "a.b", "65536", "", kAbsent, kAbsent},
        {"x://%41b/", "x", "%41b/", "%41b", kAbsent, "%41b", kAbsent, "/", kAbsent, kAbsent},
        {"x://a%4/", "x", "a%4/", "a%4", kAbsent, "a", kAbsent, "/", kAbsent, kAbsent},  // rest of authority unexamined
        {"x://[::1]/p", "x", "[::1]/p", "[::1]", kAbsent, "[::1]", kAbsent, "/p", kAbsent, kAbsent},
        {"x://[::1]:80/", "x", "[::1]:80/", "[::1]:80", kAbsent, "[::1]", "80", "/", kAbsent, kAbsent},
        {"x://[::1]x/", "x", "[::1]x/", "[::1]x", kAbsent, "[::1]", kAbsent, "/", kAbsent, kAbsent},
        {"x://[v1.fe80::a+en1]/p", "x", "[v1.fe80::a+en1]/p", "[v1.fe80::a+en1]", kAbsent, "[v1.fe80::a+en1]",
         kAbsent, "/p", kAbsent, kAbsent},
        {"x://[VF.x]", "x", "[VF.x]", "[VF.x]", kAbsent, "[VF.x]", kAbsent, "", kAbsent, kAbsent},
        {"x://h", "x", "h", "h", kAbsent, "h", kAbsent, "", kAbsent, kAbsent},
        {"x://h?q", "x", "h", "h", kAbsent, "h", kAbsent, "", "q", kAbsent},
        {"x://h#f", "x", "h", "h", kAbsent, "h", kAbsent, "", kAbsent, "f"},
        {"X://Host/Path", "X", "Host/Path", "Host", kAbsent, "Host", kAbsent, "/Path", kAbsent, kAbsent},
        {"x:", "x", "", kAbsent, kAbsent, kAbsent, kAbsent, "", kAbsent, kAbsent},
        {"x:/", "x", "/", kAbsent, kAbsent, kAbsent, kAbsent, "/", kAbsent, kAbsent},
        {"x:/a/b?c/d", "x", "/a/b", kAbsent, kAbsent, kAbsent, kAbsent, "/a/b", "c/d", kAbsent},
        {"x:/a?", "x", "/a", kAbsent, kAbsent, kAbsent, kAbsent, "/a", "", kAbsent},
        {"x:/a#", "x", "/a", kAbsent, kAbsent, kAbsent, kAbsent, "/a", kAbsent, ""},
        {"x:/a?#", "x", "/a", kAbsent, kAbsent, kAbsent, kAbsent, "/a", "", ""},
        {"x:?/#?/", "x", "", kAbsent, kAbsent, kAbsent, kAbsent, "", "/", "?/"},
        {"x:/p?q#f", "x", "/p", kAbsent, kAbsent, kAbsent, kAbsent, "/p", "q", "f"},
        {"x://h/a//b/", "x", "h/a//b/", "h", kAbsent, "h", kAbsent, "/a//b/", kAbsent, kAbsent},
        {"x:a:b@c", "x", "a:b@c", kAbsent, kAbsent, kAbsent, kAbsent, "a:b@c", kAbsent, kAbsent},
        {"x:a//b", "x", "a//b", kAbsent, kAbsent, kAbsent, kAbsent, "a//b", kAbsent, kAbsent},
        {"x:!$&'()*+,;=", "x", "!$&'()*+,;=", kAbsent, kAbsent, kAbsent, kAbsent, "!$&'()*+,;=", kAbsent, kAbsent},
        {"x:a%2Fb?a%20b#%7e", "x", "a%2Fb", kAbsent, kAbsent, kAbsent, kAbsent, "a%2Fb", "a%20b", "%7e"},
    };
    for (const UriCase& c : cases) {
        SCOPED_TRACE(c.text);
        Uri uri{UString(c.text)};
        ASSERT_TRUE(uri.valid());
        EXPECT_EQ(c.scheme, bytesOf(uri.scheme()));
        EXPECT_EQ(c.hierPart, bytesOf(uri.hierPart()));
        EXPECT_EQ(c.path, bytesOf(uri.path()));
        UString value;
        bool present = uri.authority(value);
        expectComponent("authority", present, value, c.authority);
        present = uri.userinfo(value);
        expectComponent("userinfo", present, value, c.userinfo);
        present = uri.host(value);
        expectComponent("host", present, value, c.host);
        present = uri.port(value);
        expectComponent("port", present, value, c.port);
        present = uri.query(value);
        expectComponent("query", present, value, c.query);
        present = uri.fragment(value);
        expectComponent("fragment", present, value, c.fragment);
    }
}

TEST(Uri, InvalidTexts) {
    const char* const cases[] = {
        ":abc",                // empty scheme
        "abc",                 // no colon
        "",
        "h\xC3\xA9:x",         // a byte of 0x80 or more in the scheme
        "\xC3\xA9x:y",
        "a_b:c",               // '_' is no scheme character
        "x://u:pw@h/p",        // ':' in the user information
        "x://u%4@h/",          // a percent-encoding cut by the "@"
        "x://u h@h/",
        "x://host:8a/p",
        "x://h:80:90/",
        "x:///p",              // empty host
        "file:///etc/hosts",
        "x://",
        "x://u@",              // empty host after the user information
        "x://u@:80",
        "x://:80",
        "x://[::1/p",          // no closing bracket inside the authority
        "x://[v12.a]/",        // the future form takes exactly one hexadecimal digit
        "x://[v.a]/",
        "x://[vg.a]/",
        "x://[v1a]/",
        "x://[::1%25eth0]/",   // '%' is not allowed inside the brackets
        "x://[a b]/",
        "x:/a b",              // a space in a segment
        "x:a%zz",
        "x:a%2",               // cut by the end
        "x:/a%2/b",            // cut by the end of its segment
        "x:/a?b c",
        "x:/a?b%2#c",          // cut by the end of the query
        "x:/a#b#c",            // '#' inside the fragment
        "x:/a#b c",
        "x:/a[b]",
        "http://example.com/\xC3\xA4",
        "x:/a\\b",
    };
    for (const char* text : cases) {
        Uri uri{UString(text)};
        EXPECT_FALSE(uri.valid()) << testing::PrintToString(std::string(text));
    }
}

TEST(Uri, InvalidTextKeepsWhatTheStepsBeforeTheFailureRecorded) {
    Uri badHost{UString("x://[::1/p")};
    EXPECT_FALSE(badHost.valid());
    EXPECT_EQ("x", bytesOf(badHost.scheme()));
    EXPECT_EQ("[::1/p", bytesOf(badHost.hierPart()));
    EXPECT_EQ("", bytesOf(badHost.path()));  // the path step was never reached
    UString host;
    EXPECT_FALSE(badHost.host(host));

    Uri badQuery{UString("x://h/p?a b")};
    EXPECT_FALSE(badQuery.valid());
    EXPECT_EQ("/p", bytesOf(badQuery.path()));

    Uri noScheme{UString("abc")};
    EXPECT_EQ("", bytesOf(noScheme.scheme()));
    EXPECT_EQ("", bytesOf(noScheme.hierPart()));
    EXPECT_EQ("", bytesOf(noScheme.path()));
    UString query("untouched");
    EXPECT_FALSE(noScheme.query(query));
    EXPECT_EQ("untouched", bytesOf(query));
}

TEST(Uri, KeepsItsOwnCopyOfTheText) {
    UString text("crid://broadcaster/abc123");
    Uri uri(text);
    text = "other:thing";
    EXPECT_TRUE(uri.valid());
    EXPECT_EQ("crid", bytesOf(uri.scheme()));
    UString host;
    EXPECT_TRUE(uri.host(host));
    EXPECT_EQ("broadcaster", bytesOf(host));
}
