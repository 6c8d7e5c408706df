// The "dvb:" address parser: which addresses it accepts and what it reads from them.
#include "hbb/dvburl/DvbUrl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs dvb: addresses through DvbUrlParser::parse, which fills a DvbUrl passed by reference, and
// compares what its accessors then give. One table holds whole addresses with their expected ids,
// path and component count. The later tests parse single addresses and look closer at components,
// AIT applications with their parameters, and named services. The last test drives DvbUrlScanner
// alone, without the parser. In the expected values -1 stands for an id the address does not
// carry; the ids in the text are hexadecimal, so "$1c" is carousel 28.
struct Case {
    const char* text;
    bool valid;
    int onid, tsid, sid, carousel;
    const char* path;
    unsigned components;
};

TEST(DvbUrlTest, AcceptsTheAddressesOfTheGrammarAndReadsTheirIdsAndPath) {
    const Case cases[] = {
        {"dvb://233a.1004.1044", true, 0x233A, 0x1004, 0x1044, -1, "", 0},
        {"dvb://233a..1044/file", true, 0x233A, -1, 0x1044, -1, "/file", 0},
        {"dvb://233a.1004.1044.1&2$1c", true, 0x233A, 0x1004, 0x1044, 28, "", 2},
        {"dvb://233a.1044.1100.65/index.html", true, 0x233A, 0x1044, 0x1100, -1, "/index.html", 1},
        {"dvb://233a.1004.1044.audio=eng&video=default", true, 0x233A, 0x1004, 0x1044, -1, "", 2},
        {"dvb://233A.1004.1044$7/a/b.png", false, -1, -1, -1, -1, "", 0},  // "$" needs components
        {"dvb://233a.1004", true, 0x233A, 0x1004, -1, -1, "", 0},
        {"dvb://'bbc.co.uk'/x", true, -1, -1, -1, -1, "/x", 0},
        {"dvb:/", true, -1, -1, -1, -1, "/", 0},
        {"dvb:/a/b", true, -1, -1, -1, -1, "/a/b", 0},
        {"dvb:/a/", false, -1, -1, -1, -1, "", 0},
        {"dvb://", false, -1, -1, -1, -1, "", 0},
        {"dvb://123456789.1.2", false, -1, -1, -1, -1, "", 0},  // nine hex digits
        {"dvb://12345678.1.2", true, 0x12345678, 1, 2, -1, "", 0},
        {"dvb://233a.1004.1044 x", false, -1, -1, -1, -1, "", 0},
        {"dvb://233a.1004.1044//a", false, -1, -1, -1, -1, "", 0},
        {"http://233a.1004.1044", false, -1, -1, -1, -1, "", 0},
        {"dvb://'unclosed/x", false, -1, -1, -1, -1, "", 0},
        {"", false, -1, -1, -1, -1, "", 0},
    };
    for (const Case& c : cases) {
        // A new DvbUrl for each row, so that no id or component of an earlier address can make a
        // later row pass.
        DvbUrl url;
        EXPECT_EQ(c.valid, DvbUrlParser().parse(url, c.text)) << c.text;
        // The parser's answer and the state left in the url must agree, for refused addresses too.
        EXPECT_EQ(c.valid, url.isValid()) << c.text;
        // Of a refused address only the refusal is checked: the -1s and the empty path in those
        // rows are fillers that no line compares.
        if (!c.valid) continue;
        EXPECT_EQ(c.onid, url.originalNetworkId()) << c.text;
        EXPECT_EQ(c.tsid, url.transportStreamId()) << c.text;
        EXPECT_EQ(c.sid, url.serviceId()) << c.text;
        EXPECT_EQ(c.carousel, url.carouselId()) << c.text;
        EXPECT_STREQ(c.path, url.dvbAbsPath().charArray()) << c.text;
        EXPECT_EQ(c.components, url.numComponents()) << c.text;
    }
    DvbUrl url;
    // A null address is refused like a malformed one, and not dereferenced.
    EXPECT_FALSE(DvbUrlParser().parse(url, nullptr));
}

// What follows "=" decides the kind: "eng" is a language, "default" and "current" are keywords,
// and "1f" is a hexadecimal component tag, 0x1F.
TEST(DvbUrlTest, ComponentsKeepTheirTypeKindTagAndLanguage) {
    DvbUrl url;
    ASSERT_TRUE(DvbUrlParser().parse(url, "dvb://233a.1004.1044.audio=eng&video=default&data=current&subtitle=1f"));
    ASSERT_EQ(4u, url.numComponents());
    EXPECT_EQ(DvbUrlServiceComponent::kAudio, url.component(0).type());
    EXPECT_EQ(DvbUrlServiceComponent::kLanguage, url.component(0).id());
    EXPECT_STREQ("eng", url.component(0).language().charArray());
    EXPECT_EQ(DvbUrlServiceComponent::kVideo, url.component(1).type());
    EXPECT_EQ(DvbUrlServiceComponent::kDefault, url.component(1).id());
    EXPECT_EQ(DvbUrlServiceComponent::kData, url.component(2).type());
    EXPECT_EQ(DvbUrlServiceComponent::kCurrent, url.component(2).id());
    EXPECT_EQ(DvbUrlServiceComponent::kComponentTag, url.component(3).id());
    EXPECT_EQ(0x1F, url.component(3).componentTag());
    // Index 9 lies past the four components: the answer is a component without a type, not a read
    // out of range.
    EXPECT_EQ(DvbUrlServiceComponent::kNoType, url.component(9).type());

    ASSERT_TRUE(DvbUrlParser().parse(url, "dvb://233a.1004.1044.1&2$1c"));
    // A bare number with no "audio=" or the like before it gives a component with a tag and no
    // stream type. The "$1c" after the list is the carousel and adds no component.
    EXPECT_EQ(DvbUrlServiceComponent::kTagOnly, url.component(0).type());
    EXPECT_EQ(1, url.component(0).componentTag());
    EXPECT_EQ(2, url.component(1).componentTag());
    // A fresh parse forgets the components of the last one.
    ASSERT_TRUE(DvbUrlParser().parse(url, "dvb://233a.1004.1044"));
    EXPECT_EQ(0u, url.numComponents());
}

TEST(DvbUrlTest, AitApplicationsWithParametersDecodeUpperCasePercentEscapesOnly) {
    DvbUrl url;
    ASSERT_TRUE(DvbUrlParser().parse(url, "dvb://current.ait/1.2?arg_1=x%2Fy"));
    EXPECT_EQ(DvbUrl::kServiceCurrent, url.dvbServiceContextual());
    EXPECT_EQ(1, url.aitApp().organisationId);
    EXPECT_EQ(2, url.aitApp().applicationId);
    ASSERT_EQ(1u, url.aitApp().parameters.size());
    EXPECT_STREQ("arg_1", url.aitApp().parameters[0].name.charArray());
    EXPECT_STREQ("x/y", url.aitApp().parameters[0].value.charArray());
    // The same address as above but for "%2f" in place of "%2F": the lower-case escape fails the
    // whole parse, not just the parameter.
    EXPECT_FALSE(DvbUrlParser().parse(url, "dvb://current.ait/1.2?arg_1=x%2fy"));
    ASSERT_TRUE(DvbUrlParser().parse(url, "dvb://233a.1004.1044.ait/180.65?arg_1=a&arg_22=b"));
    // Both application ids are read as hexadecimal: "180.65" gives 0x180 and 0x65, not 180 and 65.
    EXPECT_EQ(0x180, url.aitApp().organisationId);
    EXPECT_EQ(0x65, url.aitApp().applicationId);
    EXPECT_EQ(2u, url.aitApp().parameters.size());
    // A name may stand where the pair of ids does, and below, a "?" with no parameter after it is
    // still accepted.
    EXPECT_TRUE(DvbUrlParser().parse(url, "dvb://current.ait/app_root"));
    EXPECT_TRUE(DvbUrlParser().parse(url, "dvb://current.ait/1.2?"));
    // A broken parameter after "&" leaves text behind.
    EXPECT_FALSE(DvbUrlParser().parse(url, "dvb://current.ait/1.2?arg_1=a&arg_=b"));
    ASSERT_TRUE(DvbUrlParser().parse(url, "dvb://current.video"));
    EXPECT_EQ(DvbUrl::kCurrentVideo, url.dvbServiceComponentContextual());
    ASSERT_TRUE(DvbUrlParser().parse(url, "dvb://original"));
    EXPECT_EQ(DvbUrl::kServiceOriginal, url.dvbServiceContextual());
}

TEST(DvbUrlTest, TheScannerConsumesOnlyOnSuccessAndNeverRunsPastTheEnd) {
    DvbUrlScanner scanner;
    scanner.use("ab'cd'9");
    char c = 0;
    // The text starts with "a", so this fails; that read("ab") succeeds two lines on shows that
    // neither failure moved the position.
    EXPECT_FALSE(scanner.readDigit(c));
    // "ab" matches but the quote does not match "c": a partial match counts as none and gives 0.
    EXPECT_EQ(0u, scanner.read("abc"));
    EXPECT_EQ(2u, scanner.read("ab"));
    // The 4 counts both quotes of 'cd'. Matching does not consume, so the caller has to advance by
    // that length to reach the "9".
    EXPECT_EQ(4u, scanner.matchQuotedString('\''));
    EXPECT_EQ(0u, scanner.matchQuotedString('"'));
    scanner.advance(4);
    EXPECT_TRUE(scanner.readHexDig(c, false));
    EXPECT_EQ('9', c);
    // Nothing is left after the "9", so a step of 10 stops at the end of the text.
    scanner.advance(10);
    EXPECT_TRUE(scanner.atEnd());
    // The terminating zero of the text is not a character to read, even when asked for by value.
    EXPECT_FALSE(scanner.read('\0'));
}

}  // namespace
