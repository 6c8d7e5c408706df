// Transport-stream files: where the packets are and when each is due, from the PCR or a rate.
#include "platform/frontends/TransportStreamFile.h"
#include "tests/platform/frontends/FrontendTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Writes small synthetic streams into a temporary directory, has TransportStreamFile analyse them
// and compares the result with times worked out from the bit rate. A packet is 1504 bits, so at 2
// Mbit/s it lasts 752 µs and packet n is due at n times that. A rate of 0 passed to analyse leaves
// the pace to the PCR or, without one, to the default; any other rate given here overrides the
// PCR. Packet times need a successful analyse first and a cursor that the caller keeps between
// lookups.
const double kPacketBits = 188 * 8;

class TransportStreamFileTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return m_root.broadcast(name); }
    TempRoot m_root;
};

TEST_F(TransportStreamFileTest, ThePcrGivesEachPacketItsTime) {
    ASSERT_TRUE(writeSyntheticStream(path("cbr.ts"), 1000, 2000000, 10, 27000000, 100, 50));
    TransportStreamFile stream;
    std::string error;
    ASSERT_TRUE(stream.analyse(path("cbr.ts"), 0, &error)) << error;
    EXPECT_EQ(100u, stream.firstPacketOffset());
    EXPECT_EQ(1000u, stream.packetCount());
    EXPECT_TRUE(stream.pacedByPcr());
    EXPECT_EQ(0x100u, stream.pcrPid());
    EXPECT_NEAR(2000000.0, stream.bitsPerSecond(), 1.0);
    EXPECT_NEAR(1000 * kPacketBits / 2e6 * 1e9, double(stream.loopDurationNs()), 1000.0);
    size_t cursor = 0;
    // Index 1000 is one past the last packet; its time equals the loop duration, 752 ms.
    for (uint64_t index : {0u, 5u, 10u, 15u, 500u, 995u, 999u, 1000u}) {
        EXPECT_NEAR(double(index) * kPacketBits / 2e6 * 1e9, double(stream.packetTimeNs(index, cursor)), 1000.0) << index;
    }
    // A lookup behind the cursor starts it again.
    EXPECT_NEAR(15 * kPacketBits / 2e6 * 1e9, double(stream.packetTimeNs(15, cursor)), 1000.0);
}

TEST_F(TransportStreamFileTest, APcrWrapIsNotADiscontinuity) {
    const uint64_t wrap = (uint64_t(1) << 33) * 300;
    // The PCR counts 27 MHz ticks and wraps at 2^33 * 300. This stream starts 2700000 ticks, or
    // 100 ms, before that and lasts about 501 ms, so the wrap falls near packet 199.
    ASSERT_TRUE(writeSyntheticStream(path("wrap.ts"), 1000, 3000000, 20, wrap - 27000000 / 10));
    TransportStreamFile stream;
    ASSERT_TRUE(stream.analyse(path("wrap.ts"), 0, nullptr));
    EXPECT_NEAR(3000000.0, stream.bitsPerSecond(), 1.0);
    EXPECT_NEAR(1000 * kPacketBits / 3e6 * 1e9, double(stream.loopDurationNs()), 1000.0);
}

TEST_F(TransportStreamFileTest, ASegmentAcrossADiscontinuityTakesTheMeanRate) {
    // Two recordings of the same clock put one after the other: the PCR jumps back in the middle.
    ASSERT_TRUE(writeSyntheticStream(path("first.ts"), 500, 2000000, 10));
    ASSERT_TRUE(system(("cat '" + path("first.ts") + "' '" + path("first.ts") + "' > '" + path("joined.ts") + "'").c_str()) == 0);
    TransportStreamFile stream;
    ASSERT_TRUE(stream.analyse(path("joined.ts"), 0, nullptr));
    EXPECT_NEAR(2000000.0, stream.bitsPerSecond(), 1.0);
    EXPECT_NEAR(1000 * kPacketBits / 2e6 * 1e9, double(stream.loopDurationNs()), 1000.0);
    size_t cursor = 0;
    // Each copy lasts 376 ms. Packet 750 lies in the second one and is due at 564 ms, which comes
    // out right only if the segment with the jump got a sensible length.
    EXPECT_NEAR(750 * kPacketBits / 2e6 * 1e9, double(stream.packetTimeNs(750, cursor)), 1000.0);
}

TEST_F(TransportStreamFileTest, WithoutPcrOrWithAGivenRateTheRateIsFixed) {
    ASSERT_TRUE(writeSyntheticStream(path("nopcr.ts"), 100, 2000000, 0));
    ASSERT_TRUE(writeSyntheticStream(path("pcr.ts"), 100, 2000000, 10));
    TransportStreamFile noPcr, given;
    ASSERT_TRUE(noPcr.analyse(path("nopcr.ts"), 0, nullptr));
    EXPECT_FALSE(noPcr.pacedByPcr());
    EXPECT_DOUBLE_EQ(double(TransportStreamFile::DEFAULT_BITS_PER_SECOND), noPcr.bitsPerSecond());
    ASSERT_TRUE(given.analyse(path("pcr.ts"), 500000, nullptr));
    EXPECT_FALSE(given.pacedByPcr());
    EXPECT_DOUBLE_EQ(500000.0, given.bitsPerSecond());
    size_t cursor = 0;
    // 15040 bits at 500000 bit/s take 30.08 ms. With a fixed rate the time is compared exactly,
    // without the tolerance the PCR cases need.
    EXPECT_EQ(int64_t(10 * kPacketBits / 500000 * 1e9), given.packetTimeNs(10, cursor));
}

TEST_F(TransportStreamFileTest, WhatIsNotATransportStreamIsRefused) {
    ASSERT_TRUE(writeSyntheticStream(path("good.ts"), 20, 2000000, 10));
    std::string bytes;
    {
        std::ifstream in(path("good.ts"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Overwrites the sync byte of packet 5, at offset 5 * 188 = 940, the offset the message must
    // name.
    bytes[5 * 188] = 0x00;
    std::ofstream(path("broken.ts"), std::ios::binary) << bytes;
    // All 100 bytes have the sync value, yet they do not make up one packet of 188. The unnamed
    // stream closes at the end of the statement, so the file is complete before it is analysed.
    std::ofstream(path("short.ts"), std::ios::binary) << std::string(100, '\x47');

    struct Case {
        const char* name;
        const char* fault;
    };
    const Case cases[] = {{"broken.ts", "loses sync at packet 5 (byte offset 940)"},
                          {"short.ts", "is not a transport stream"},
                          {"absent.ts", "not found"}};
    for (const Case& c : cases) {
        TransportStreamFile stream;
        std::string error;
        EXPECT_FALSE(stream.analyse(path(c.name), 0, &error));
        EXPECT_NE(std::string::npos, error.find(c.fault)) << error;
    }
}

}  // namespace
