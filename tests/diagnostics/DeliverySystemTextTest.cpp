// The delivery system a service list dump names for a service's network type bits.
#include "diagnostics/TestToolCommands.h"

#include <gtest/gtest.h>

#include <string>

TEST(DeliverySystemText, FirstMatchOfTheNetworkTypeBits) {
    struct Case {
        unsigned bits;
        const char* text;
    } cases[] = {
        {1 | 16, "DVB-T/T2"}, {1, "DVB-T"},      {16, "DVB-T2"},   {4, "DVB-C"},   {2 | 32, "DVB-S/S2"}, {2, "DVB-S"},
        {32, "DVB-S2"},       {8, "analog"},     {64, "IP"},       {0, "<unknown>"}, {128, "<unknown>"},
        // Terrestrial wins over the others; cable over satellite.
        {1 | 4, "DVB-T"},     {16 | 2, "DVB-T2"}, {4 | 2, "DVB-C"}, {32 | 8, "DVB-S2"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(c.text), testtool::deliverySystemText(c.bits)) << c.bits;
}
