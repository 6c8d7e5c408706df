#include "utilities/QuoltNetAddress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(QuoltNetAddress, AcceptedTextsStoreTheFirstFieldInTheLowestByte) {
    const struct {
        const char* text;
        unsigned char bytes[4];
    } cases[] = {
        {"192.168.0.10", {192, 168, 0, 10}},
        {"001.002.003.004", {1, 2, 3, 4}},
        {"0.0.0.0", {0, 0, 0, 0}},
        {"255.255.255.255", {255, 255, 255, 255}},
        {"10.0.255.1", {10, 0, 255, 1}},
    };
    for (const auto& c : cases) {
        unsigned address = 0xDEADBEEF;
        ASSERT_TRUE(quolt_aton(c.text, &address)) << c.text;
        EXPECT_EQ(0, memcmp(c.bytes, &address, 4)) << c.text;
    }
}

TEST(QuoltNetAddress, RefusedTextsLeaveTheAddressAlone) {
    const char* refused[] = {"1.2.3",   "256.1.1.1", "1.2.3.4x", "1.2.3.4.", "0001.2.3.4", "",       "1..2.3",
                             ".1.2.3.4", "1.2.3.256", "1.2.3.-4", " 1.2.3.4", "1.2.3.4 ",  "a.b.c.d", "1.2.3.1000"};
    for (const char* text : refused) {
        unsigned address = 0xDEADBEEF;
        EXPECT_FALSE(quolt_aton(text, &address)) << '"' << text << '"';
        EXPECT_EQ(0xDEADBEEFu, address) << text;
    }
}

TEST(QuoltNetAddress, TextOfAnAddressRoundTrips) {
    const char* texts[] = {"192.168.0.10", "0.0.0.0", "255.255.255.255", "1.22.133.4"};
    for (const char* text : texts) {
        unsigned address = 0;
        ASSERT_TRUE(quolt_aton(text, &address));
        char buffer[16];
        EXPECT_EQ(static_cast<int>(strlen(text)), quolt_inet_ntoa_r(address, buffer));
        EXPECT_STREQ(text, buffer);
    }
}
