// The small helpers of the HTTP client layer: status mapping, URL lower-casing, form text, HTTP
// dates and cookie texts.
#include "network/CurlCookie.h"
#include "network/CurlFormSimple.h"
#include "network/CurlStatusMapper.h"
#include "network/CurlUtils.h"

#include <gtest/gtest.h>

namespace {

using namespace Curl;

// Checks both overloads of map, for single transfers and for sets. Several libcurl codes share one
// status, so callers can tell the kind of failure but not the exact code.
TEST(CurlStatusMapperTest, LibcurlCodesMapToTheSystemsStatus) {
    const struct {
        int code;
        Status status;
    } cases[] = {{0, STATUS_OK},           {42, STATUS_ABORTED},      {45, STATUS_INTERFACE_FAILED},
                 {5, STATUS_CONNECTION_FAILED}, {6, STATUS_CONNECTION_FAILED}, {7, STATUS_CONNECTION_FAILED},
                 {18, STATUS_CONNECTION_FAILED}, {28, STATUS_CONNECTION_FAILED}, {55, STATUS_CONNECTION_FAILED},
                 {56, STATUS_CONNECTION_FAILED}, {22, STATUS_BAD_ANSWER}, {47, STATUS_BAD_ANSWER},
                 {52, STATUS_BAD_ANSWER},  {67, STATUS_BAD_ANSWER},    {1, STATUS_FAILED},
                 {35, STATUS_FAILED},      {60, STATUS_FAILED},        {68, STATUS_FAILED},
                 {99, STATUS_FAILED}};
    for (const auto& c : cases) EXPECT_EQ(c.status, StatusMapper::map(static_cast<CURLcode>(c.code))) << c.code;
    // Not a failure: the caller is expected to perform again at once, as the drive loop of the
    // multi wrapper tests does.
    EXPECT_EQ(STATUS_CALL_AGAIN, StatusMapper::map(CURLM_CALL_MULTI_PERFORM));
    EXPECT_EQ(STATUS_OK, StatusMapper::map(CURLM_OK));
    EXPECT_EQ(STATUS_FAILED, StatusMapper::map(CURLM_BAD_HANDLE));
}

TEST(CurlUtilsTest, SchemeAndHostAreLowerCasedOnlyWhenAPathFollows) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"HTTP://User@Host.EXAMPLE:80/Path/File.HTML?Q=A", "http://user@host.example:80/Path/File.HTML?Q=A"},
        {"HTTP://HOST.EXAMPLE", "HTTP://HOST.EXAMPLE"},
        {"HTTP:/", "HTTP:/"},
        {"NO-SLASH-AT-ALL", "NO-SLASH-AT-ALL"},
        {"", ""},
    };
    for (const auto& c : cases) {
        quolt::String url(c.in);
        force_protocol_and_domain_to_lower_case(url);
        // charArray() may be null for an empty string, and EXPECT_STREQ treats null and "" as
        // different.
        EXPECT_STREQ(c.out, url.charArray() != nullptr ? url.charArray() : "") << c.in;
    }
}

TEST(CurlFormSimpleTest, NamesAndValuesAreEncodedAndJoined) {
    FormSimple form;
    form.add("a b", "x&y");
    EXPECT_STREQ("a+b=x%26y", form.charArray());
    // The characters * - . _ stay as they are, while ~ becomes %7E. The é is two bytes in UTF-8,
    // C3 and A9, and each is escaped on its own, so this source file has to stay in UTF-8.
    form.add("k", "*-._~é");
    EXPECT_STREQ("a+b=x%26y&k=*-._%7E%C3%A9", form.charArray());
    form.clear();
    // After clear the text is an empty string, not null; a null would fail here.
    EXPECT_STREQ("", form.charArray());
}

TEST(CurlUtilsTest, HttpDates) {
    // The number is that moment in seconds since 1970, in UTC.
    EXPECT_TRUE(CurlUtils::getDate("Sun, 06 Nov 1994 08:49:37 GMT") == DateTime(784111777u));
    EXPECT_TRUE(CurlUtils::getDate("not a date") == DateTime::invalid);
}

// A line holds seven fields: domain, subdomain flag, path, secure flag, expiry, name and value.
// Writing separates them with tabs.
TEST(CurlCookieTest, NetscapeLinesBothWays) {
    Cookie secure("id", "box.example", "/", "v1", 0, true, false);
    quolt::String line;
    secure.toCurlString(&line);
    EXPECT_STREQ("box.example\tFALSE\t/\tTRUE\t0\tid\tv1", line.charArray());
    Cookie back;
    ASSERT_TRUE(back.createFromCurlString(line.charArray()));
    EXPECT_TRUE(back.sameCookie(secure));
    // The value needs its own check because sameCookie ignores it.
    EXPECT_STREQ("v1", back.value().charArray());
    EXPECT_TRUE(back.secure());
    EXPECT_FALSE(back.includeSubdomains());
    EXPECT_EQ(0, back.expiryDate());

    // Quotes around a field are dropped, and spaces separate as well as tabs. With extra words the
    // last one is the value. A tab after the name gives an empty value, but a line that stops at
    // the name is refused.
    const struct {
        const char* line;
        bool ok;
        const char* value;
    } cases[] = {
        {"\".a.example\"\tTRUE\t/p\tFALSE\t1999999999\tname\t\"quoted\"", true, "quoted"},
        {"a.example TRUE / FALSE 5 name one two last", true, "last"},
        {"a.example\tTRUE\t/\tFALSE\t5\tname\t", true, ""},
        {"a.example\tTRUE\t/\tFALSE\t5\tname", false, ""},
        {"a.example\tTRUE", false, ""},
    };
    for (const auto& c : cases) {
        Cookie cookie;
        EXPECT_EQ(c.ok, cookie.createFromCurlString(c.line)) << c.line;
        if (c.ok) EXPECT_STREQ(c.value, cookie.value().charArray() != nullptr ? cookie.value().charArray() : "") << c.line;
    }
    Cookie none;
    EXPECT_FALSE(none.createFromCurlString(nullptr));
    // An expiry past 2038 stays in the future.
    Cookie late;
    ASSERT_TRUE(late.createFromCurlString("a.example\tFALSE\t/\tFALSE\t2159691494\tn\tv"));
    // 2159691494 is above the 32-bit maximum of 2147483647. It is held at that maximum; plain
    // truncation would make it negative, a date in the past.
    EXPECT_EQ(INT32_MAX, late.expiryDate());
}

TEST(CurlCookieTest, IdentifiersAndSameness) {
    const struct {
        const char* identifier;
        bool ok;
        bool subdomains;
    } cases[] = {
        {"nocomma/path", false, false}, {",box.example/", false, false}, {"n,box.example", false, false},
        {"n/x,box.example", false, false}, {"n,localhost/", false, false}, {"n,box.example/a", true, true},
        {"n,www.box.example/", true, false}, {"n,.www.box.example/", true, true},
    };
    for (const auto& c : cases) {
        Cookie cookie;
        EXPECT_EQ(c.ok, cookie.createFromCookieIdentifier(c.identifier, "v", 10, false)) << c.identifier;
        if (c.ok) EXPECT_EQ(c.subdomains, cookie.includeSubdomains()) << c.identifier;
    }
    // These two differ in the leading dot, value, expiry and both flags, yet count as the same
    // cookie. The third differs from the first in its path too, and that makes it another cookie.
    Cookie a("n", ".box.example", "/", "1", 0, false, true);
    Cookie b("n", "box.example", "/", "2", 5, true, false);
    Cookie c("n", "box.example", "/other", "2", 5, true, false);
    EXPECT_TRUE(a.sameCookie(b));
    EXPECT_FALSE(a.sameCookie(c));
}

}  // namespace
