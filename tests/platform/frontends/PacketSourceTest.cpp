// Packet sources: the file in order and in a loop, at the pace of its PCR, and nothing after stop.
#include "platform/frontends/PacketSource.h"
#include "tests/platform/frontends/FrontendTestSupport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

// A sink that holds the first batch handed to it until the test lets it go.
class HoldingSink : public CollectingSink {
public:
    void deliverPackets(const uint8_t* packets, unsigned count) override {
        {
            std::unique_lock<std::mutex> lock(m_holdMutex);
            if (!m_heldOnce) {
                m_heldOnce = true;
                m_heldCount = count;
                m_holding = true;
                m_holdChanged.notify_all();
                m_holdChanged.wait(lock, [this] { return m_released; });
                m_holding = false;
            }
        }
        CollectingSink::deliverPackets(packets, count);
    }

    // Waits (at most ten seconds) until a batch is held; the number of its packets, 0 when none.
    unsigned waitUntilHolding() {
        std::unique_lock<std::mutex> lock(m_holdMutex);
        m_holdChanged.wait_for(lock, std::chrono::seconds(10), [this] { return m_holding; });
        return m_holding ? m_heldCount : 0;
    }

    void release() {
        std::lock_guard<std::mutex> lock(m_holdMutex);
        m_released = true;
        m_holdChanged.notify_all();
    }

private:
    std::mutex m_holdMutex;
    std::condition_variable m_holdChanged;
    bool m_heldOnce = false;
    bool m_holding = false;
    bool m_released = false;
    unsigned m_heldCount = 0;
};

unsigned pidOf(const uint8_t* packet) { return ((packet[1] & 0x1Fu) << 8) | packet[2]; }

// A sink that keeps the size of every delivery beside the packets.
class ChunkRecordingSink : public CollectingSink {
public:
    void deliverPackets(const uint8_t* packets, unsigned count) override {
        {
            std::lock_guard<std::mutex> lock(m_chunkMutex);
            m_chunks.push_back(count);
        }
        CollectingSink::deliverPackets(packets, count);
    }
    std::vector<unsigned> chunks() const {
        std::lock_guard<std::mutex> lock(m_chunkMutex);
        return m_chunks;
    }

private:
    mutable std::mutex m_chunkMutex;
    std::vector<unsigned> m_chunks;
};

class PacketSourceTest : public ::testing::Test {
protected:
    void TearDown() override { PacketSource::setHeld(false); }
    std::shared_ptr<TransportStreamFile> stream(unsigned packets, uint64_t bitsPerSecond, const char* name = "stream.ts",
                                                unsigned pid = 0x100) {
        std::string path = m_root.broadcast(name);
        EXPECT_TRUE(writeSyntheticStream(path, packets, bitsPerSecond, 5, 27000000, 60, 0, pid));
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
    ASSERT_TRUE(m_sink.waitFor(350, 60000));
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
    ASSERT_TRUE(m_sink.waitFor(10, 60000));
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    uint64_t delivered = m_sink.packets();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(delivered, m_sink.packets());
}

// A start that comes while the thread hands out a batch of the stream playing: the thread ends
// that pass and starts its next one with the new stream, not again with the old one.
TEST_F(PacketSourceTest, AStartWhileABatchIsHandedOutPlaysTheNewStream) {
    auto first = stream(100, 20000000, "first.ts", 0x100);
    auto second = stream(100, 20000000, "second.ts", 0x200);
    HoldingSink sink;
    PacketSource source("TestSource", &sink);
    ASSERT_TRUE(source.start(first, PacketSource::Clock::now(), true));
    unsigned held = sink.waitUntilHolding();
    ASSERT_NE(0u, held);
    std::thread starter([&] { source.start(second, PacketSource::Clock::now(), true); });
    // The start waits for the held batch. The pause lets it get there first, which is the case
    // at stake; should it come later, the test only meets an easier case.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sink.release();
    starter.join();
    ASSERT_TRUE(sink.waitFor(held + 300, 60000));
    source.stop();
    // After the held batch, the new stream from its first packet on.
    std::vector<uint8_t> got = sink.bytes();
    for (size_t i = held; i < held + 300; ++i) {
        const uint8_t* packet = &got[i * 188];
        ASSERT_EQ(0x200u, pidOf(packet)) << "packet " << i;
        ASSERT_EQ((i - held) % 100, packetIndex(packet)) << "packet " << i;
    }
}

// Paced, the stream comes in chunks of 40 ms of the broadcast or 12 packets, whichever is less,
// and still whole and in order. At 0.5 Mbit/s a packet lasts 3.008 ms, so every chunk holds 12
// packets; at 0.1 Mbit/s 15.04 ms, so a chunk holds the 3 due within 40 ms of its first (2 allow
// for the PCR's rounding). Only the chunk that ends a pass of the file may hold fewer. A busy
// machine only makes chunks fuller, never bigger than 64.
TEST_F(PacketSourceTest, PacedItDeliversInChunksOfTensOfMillisecondsInOrder) {
    const struct {
        uint64_t bitsPerSecond;
        unsigned packets, least;
    } cases[] = {{500000, 200, 12}, {100000, 60, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitsPerSecond);
        auto file = stream(c.packets, c.bitsPerSecond, c.bitsPerSecond == 500000 ? "fast.ts" : "slow.ts");
        std::string bytes;
        {
            std::ifstream in(file->path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ChunkRecordingSink sink;
        PacketSource source("TestSource", &sink);
        ASSERT_TRUE(source.start(file, PacketSource::Clock::now(), true));
        ASSERT_TRUE(sink.waitFor(c.packets + 40, 60000));
        source.stop();

        std::vector<uint8_t> got = sink.bytes();
        for (size_t i = 0; i < got.size() / 188; ++i) {
            ASSERT_EQ(0, memcmp(&got[i * 188], bytes.data() + 60 + (i % c.packets) * 188, 188)) << "packet " << i;
        }
        uint64_t at = 0;
        for (unsigned count : sink.chunks()) {
            SCOPED_TRACE(at);
            EXPECT_LE(count, 64u);
            at += count;
            if (at % c.packets != 0) {
                EXPECT_GE(count, c.least);
            }
        }
    }
}

// A chunk spans up to 40 ms, cut short where one PID of sections would bring more than 12
// packets at more than one per half millisecond, or more than 24 at any rate. Every case's stream
// is one packet of PID 0x12 (sections) in every `every`, the rest PES packets of PID 0x100 and
// null packets, paced at its fixed rate (no PCR), so where each chunk ends does not depend on
// when the source's thread wakes:
// - 1.5 Mbit/s (a packet lasts 1.0027 ms), every fourth a section: chunks of 40 packets;
// - the same with every second a section (one per 2 ms, as a paced EIT): still 40 packets, 20 of
//   them sections;
// - 3 Mbit/s, every second a section (one per 1 ms): 24 sections a chunk;
// - 6 Mbit/s, every packet a section (one per 0.25 ms, as a carousel that fills its stream): 12.
TEST_F(PacketSourceTest, PacedChunksHoldTwelvePacketsOfADensePidOfSectionsAndUpToTwentyFourOfASparserOne) {
    const struct {
        const char* name;
        uint64_t bitsPerSecond;
        unsigned every;     // one packet in this many is a section packet
        unsigned sections;  // section packets in a whole chunk
        unsigned timeCut;   // packets in a whole chunk where 40 ms ends it, 0 where its sections do
    } cases[] = {{"sparse.ts", 1500000, 4, 10, 40}, {"paced.ts", 1500000, 2, 20, 40}, {"busy.ts", 3000000, 2, 24, 0}, {"dense.ts", 6000000, 1, 12, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned packets = 960;
        std::string path = m_root.broadcast(c.name);
        {
            std::ofstream out(path, std::ios::binary);
            for (unsigned i = 0; i < packets; ++i) {
                uint8_t packet[188] = {0x47};
                unsigned pid = i % c.every == 0 ? 0x12 : (i % 3 == 0 ? 0x1FFF : 0x100);
                packet[1] = uint8_t(pid >> 8);
                packet[2] = uint8_t(pid);
                packet[3] = 0x10;
                if (pid == 0x100) {
                    packet[1] |= 0x40;
                    packet[6] = 1;  // 00 00 01: a PES packet starts here
                }
                out.write(reinterpret_cast<const char*>(packet), sizeof packet);
            }
        }
        auto file = std::make_shared<TransportStreamFile>();
        ASSERT_TRUE(file->analyse(path, c.bitsPerSecond, nullptr));
        EXPECT_TRUE(file->carriesSections(0x12));
        if (c.every > 1) {
            EXPECT_FALSE(file->carriesSections(0x100));
            EXPECT_FALSE(file->carriesSections(0x1FFF));
        }
        ChunkRecordingSink sink;
        PacketSource source("TestSource", &sink);
        ASSERT_TRUE(source.start(file, PacketSource::Clock::now(), true));
        ASSERT_TRUE(sink.waitFor(packets, 60000));
        source.stop();

        const unsigned span = unsigned(c.bitsPerSecond * 40 / 1000 / (188 * 8)) + 1;  // packets within 40 ms of a first
        std::vector<uint8_t> got = sink.bytes();
        uint64_t at = 0;
        unsigned whole = 0;
        for (unsigned count : sink.chunks()) {
            SCOPED_TRACE(at);
            unsigned sections = 0;
            for (unsigned k = 0; k < count; ++k) sections += pidOf(&got[(at + k) * 188]) == 0x12 ? 1 : 0;
            EXPECT_LE(sections, c.sections);
            EXPECT_LE(count, span);
            // A chunk that the end of a pass cuts may be shorter.
            if ((at + count) % packets != 0 && at / packets == (at + count) / packets) {
                EXPECT_EQ(c.sections, sections);
                if (c.timeCut != 0) {
                    EXPECT_EQ(c.timeCut, count);
                } else {
                    EXPECT_GT(span, count);
                }
                ++whole;
            }
            at += count;
        }
        EXPECT_LT(0u, whole);
    }
}

TEST_F(PacketSourceTest, PacedItNeverRunsAheadOfThePcr) {
    // 20 packets a second: packet n is due n * 50 ms after the start.
    auto file = stream(100, 188 * 8 * 20);
    PacketSource source("TestSource", &m_sink);
    PacketSource::Clock::time_point start = PacketSource::Clock::now();
    ASSERT_TRUE(source.start(file, start, true));
    ASSERT_TRUE(m_sink.waitFor(1, 60000));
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

// A held source delivers nothing; released, it plays from its first packet at the stream's pace
// counted from the release, not in a burst that makes up for the time held.
TEST_F(PacketSourceTest, AHeldSourceGoesOnFromWhereItStoodWhenReleased) {
    auto file = stream(100, 188 * 8 * 20);  // packet n is due n * 50 ms after the start
    PacketSource source("TestSource", &m_sink);
    PacketSource::setHeld(true);
    ASSERT_TRUE(source.start(file, PacketSource::Clock::now(), true));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(0u, m_sink.packets());
    PacketSource::Clock::time_point released = PacketSource::Clock::now();
    PacketSource::setHeld(false);
    ASSERT_TRUE(m_sink.waitFor(1, 60000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    uint64_t delivered = m_sink.packets();
    auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(PacketSource::Clock::now() - released).count();
    // At most the packets due since the release, give or take the first few that share a time;
    // making up for the half second held would add ten.
    EXPECT_LE(delivered, uint64_t(elapsedMs / 50 + 3));
    source.stop();
    EXPECT_EQ(0u, packetIndex(m_sink.bytes().data()));
}

}  // namespace
