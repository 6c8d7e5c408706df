// Packet sources: the file in order and in a loop, at the pace of its PCR, and nothing after stop.
#include "platform/frontends/PacketSource.h"
#include "tests/platform/frontends/FrontendTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

class PacketSourceTest : public ::testing::Test {
protected:
    std::shared_ptr<TransportStreamFile> stream(unsigned packets, uint64_t bitsPerSecond) {
        std::string path = m_root.broadcast("stream.ts");
        EXPECT_TRUE(writeSyntheticStream(path, packets, bitsPerSecond, 5, 27000000, 60));
        auto file = std::make_shared<TransportStreamFile>();
        EXPECT_TRUE(file->analyse(path, 0, nullptr));
        return file;
    }

    TempRoot m_root;
    CollectingSink m_sink;
};

TEST_F(PacketSourceTest, UnpacedItDeliversTheFileInOrderAgainAndAgain) {
    auto file = stream(100, 2000000);
    std::string bytes;
    {
        std::ifstream in(file->path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    PacketSource source("TestSource", &m_sink);
    ASSERT_TRUE(source.start(file, PacketSource::Clock::now(), false));
    ASSERT_TRUE(m_sink.waitFor(350, 10000));
    source.stop();

    std::vector<uint8_t> got = m_sink.bytes();
    ASSERT_EQ(0u, got.size() % 188);
    for (size_t i = 0; i < got.size() / 188; ++i) {
        const uint8_t* packet = &got[i * 188];
        ASSERT_EQ(i % 100, packetIndex(packet)) << "packet " << i;
        ASSERT_EQ(0, memcmp(packet, bytes.data() + 60 + (i % 100) * 188, 188)) << "packet " << i;
    }
}

TEST_F(PacketSourceTest, NothingArrivesOnceStopHasReturned) {
    auto file = stream(100, 2000000);
    PacketSource source("TestSource", &m_sink);
    ASSERT_TRUE(source.start(file, PacketSource::Clock::now(), false));
    ASSERT_TRUE(m_sink.waitFor(10, 10000));
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    uint64_t delivered = m_sink.packets();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(delivered, m_sink.packets());
}

TEST_F(PacketSourceTest, PacedItNeverRunsAheadOfThePcr) {
    // 20 packets a second: packet n is due n * 50 ms after the start.
    auto file = stream(100, 188 * 8 * 20);
    PacketSource source("TestSource", &m_sink);
    PacketSource::Clock::time_point start = PacketSource::Clock::now();
    ASSERT_TRUE(source.start(file, start, true));
    ASSERT_TRUE(m_sink.waitFor(1, 10000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    uint64_t delivered = m_sink.packets();
    auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(PacketSource::Clock::now() - start).count();
    EXPECT_LE(delivered, uint64_t(elapsedMs / 50 + 1));
    source.stop();
}

TEST_F(PacketSourceTest, NothingIsDeliveredBeforeTheStartTime) {
    auto file = stream(100, 2000000);
    PacketSource source("TestSource", &m_sink);
    ASSERT_TRUE(source.start(file, PacketSource::Clock::now() + std::chrono::seconds(30), true));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(0u, m_sink.packets());
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
