// The framing of test query replies: sequence numbers, numbers and quoted texts, the end
// marker's length, and replies longer than the room reserved for them.
#include "diagnostics/KalvixerProtocol.h"
#include "utilities/UString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string reply(KalvixerProtocol& protocol, void (*body)(KalvixerProtocol&)) {
    protocol.startMessage();
    body(protocol);
    return protocol.endMessage();
}

void empty(KalvixerProtocol&) {}

}  // namespace

TEST(KalvixerProtocol, TheFirstReplyCarriesZeroAndTheNumberWrapsAfterFF) {
    KalvixerProtocol protocol;
    EXPECT_EQ("Quolt-#^*~: 00 -1 :~*^#-tlouQ\n", reply(protocol, empty));
    for (int i = 1; i < 255; ++i) reply(protocol, empty);
    EXPECT_EQ(0u, reply(protocol, empty).rfind("Quolt-#^*~: ff ", 0));
    EXPECT_EQ(0u, reply(protocol, empty).rfind("Quolt-#^*~: 00 ", 0));
}

TEST(KalvixerProtocol, AResetNumbersTheNextReply) {
    KalvixerProtocol protocol;
    reply(protocol, empty);
    protocol.resetSequenceNumber(16);
    protocol.startMessage();
    protocol.catUIntToMessageBody(16);
    EXPECT_EQ("Quolt-#^*~: 10 16 2 :~*^#-tlouQ\n", std::string(protocol.endMessage()));
    EXPECT_EQ(0u, reply(protocol, empty).rfind("Quolt-#^*~: 11 ", 0));
    protocol.resetSequenceNumber(256 + 3);
    EXPECT_EQ(0u, reply(protocol, empty).rfind("Quolt-#^*~: 03 ", 0));
}

TEST(KalvixerProtocol, BodiesAndTheirLengths) {
    struct Case {
        void (*body)(KalvixerProtocol&);
        const char* expected;
    } cases[] = {
        {[](KalvixerProtocol& p) { p.catUIntToMessageBody(101); }, "Quolt-#^*~: 00 101 3 :~*^#-tlouQ\n"},
        {[](KalvixerProtocol& p) { p.catFailToMessageBody(); }, "Quolt-#^*~: 00 FAIL 4 :~*^#-tlouQ\n"},
        {[](KalvixerProtocol& p) {
             p.catUStringToMessageBody(UString("Quolt One"));
             p.catUIntToMessageBody(4294967295u);
         },
         "Quolt-#^*~: 00 \"Quolt One\" 4294967295 22 :~*^#-tlouQ\n"},
        // A double quote, a backslash, a control character and a two-byte UTF-8 letter.
        {[](KalvixerProtocol& p) { p.catUStringToMessageBody(UString("a\"b\\c\td\xc3\xa9")); },
         "Quolt-#^*~: 00 \"a\\x22b\\x5cc\\x09d\\xc3\\xa9\" 26 :~*^#-tlouQ\n"},
        {[](KalvixerProtocol& p) { p.catUStringToMessageBody(UString("")); }, "Quolt-#^*~: 00 \"\" 2 :~*^#-tlouQ\n"},
    };
    for (const Case& c : cases) {
        KalvixerProtocol protocol;
        EXPECT_EQ(c.expected, reply(protocol, c.body));
    }
}

TEST(KalvixerProtocol, AReplyLongerThanTheReservedRoomGoesOutWhole) {
    KalvixerProtocol protocol;
    std::string text = reply(protocol, [](KalvixerProtocol& p) {
        for (int i = 0; i < 40; ++i) p.catUStringToMessageBody(UString(std::string(200, 'x').c_str()));
    });
    std::string body;
    for (int i = 0; i < 40; ++i) body += "\"" + std::string(200, 'x') + "\" ";
    EXPECT_EQ("Quolt-#^*~: 00 " + body + std::to_string(body.size() - 1) + " :~*^#-tlouQ\n", text);
    EXPECT_GT(text.size(), static_cast<size_t>(KalvixerProtocol::BUFFER_SIZE));
    // The next reply starts afresh.
    EXPECT_EQ("Quolt-#^*~: 01 7 1 :~*^#-tlouQ\n", reply(protocol, [](KalvixerProtocol& p) { p.catUIntToMessageBody(7); }));
}

// Around the 4096 bytes reserved for a reply and far past them, a body goes out whole with its
// length in the end marker.
TEST(KalvixerProtocol, BodiesAtAndAroundTheReservedRoom) {
    struct Case {
        size_t text;    // bytes of one quoted text (the body is three more)
        unsigned last;  // a number after it, or none (0)
    } cases[] = {
        {996, 0}, {4058, 0}, {4060, 0}, {4061, 0}, {4062, 0}, {4058, 17}, {20000, 5},
    };
    for (const Case& c : cases) {
        std::string text(c.text, 'x');
        std::string body = "\"" + text + "\" " + (c.last != 0 ? std::to_string(c.last) + " " : std::string());
        SCOPED_TRACE("a body of " + std::to_string(body.size()) + " bytes");
        KalvixerProtocol protocol;
        protocol.startMessage();
        protocol.catUStringToMessageBody(UString(text.c_str()));
        if (c.last != 0) protocol.catUIntToMessageBody(c.last);
        std::string reply = protocol.endMessage();
        EXPECT_EQ("Quolt-#^*~: 00 " + body + std::to_string(body.size() - 1) + " :~*^#-tlouQ\n", reply);
    }
}
