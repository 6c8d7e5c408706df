// Transport packet data capture: the PES of a PID handed to the client on the device's thread,
// shared chip messages, the devices of the sources, the capture's PID channel as the descramblers
// find it, a capture whose chip message cannot be opened, the subtitles of a real broadcast
// against an independent walk of the file, and a PID the test encrypted with openssl captured in
// the clear once the descrambler has its keys.
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/Demux.h"
#include "porting/media/zaz_descrambler.h"
#include "porting/media/zaz_section_filter.h"
#include "porting/media/zaz_tpdata.h"
#include "tests/support/DvrStreams.h"
#include "tests/support/PesPacketizer.h"
#include "tests/support/WaitFor.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

namespace {

using mediatest::Bytes;
using testsupport::PesPacketizer;

// What one capture received.
struct Sink {
    // Guards data between the thread that calls back and the test's thread that polls it.
    std::mutex mutex;
    Bytes data;
    std::vector<int> order;  // the sinks that got each block, in call order
    int id = 0;
    std::vector<int>* shared = nullptr;

    // Blocks are appended as they come, so a test compares the bytes of a capture and not how they
    // were cut into calls. The order entry is made under the same lock as the data.
    static void callback(void* user, const uint8_t* bytes, uint32_t size, uint32_t) {
        Sink* sink = static_cast<Sink*>(user);
        std::lock_guard<std::mutex> lock(sink->mutex);
        sink->data.insert(sink->data.end(), bytes, bytes + size);
        if (sink->shared != nullptr) sink->shared->push_back(sink->id);
    }
    // Returns a copy taken under the lock, so the caller can compare it while further blocks
    // arrive.
    Bytes received() {
        std::lock_guard<std::mutex> lock(mutex);
        return data;
    }
};

using testsupport::waitFor;

// The payload counts up from the seed and wraps at 256: with n 300 and seed 1 it runs 1 to 255,
// then from 0 up to 44. Different seeds keep two packets distinguishable.
Bytes pesOf(size_t n, uint8_t seed, uint64_t pts) {
    Bytes payload(n);
    for (size_t i = 0; i < n; ++i) payload[i] = static_cast<uint8_t>(seed + i);
    return PesPacketizer::pes(0xBD, payload, true, pts);
}

std::string subtitlesFixture() { return std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-subtitles.ts"; }

// The whole PES packets of the subtitles PID as the independent walk (peers/pes_walk.py) reads them.
Bytes walkedSubtitles() {
    // mkstemp replaces the X's in place and creates the file. The descriptor is closed at once
    // because the script writes to the file by name.
    char walked[] = "/tmp/quolt-pes-walk-XXXXXX";
    int fd = mkstemp(walked);
    if (fd < 0) return Bytes();
    close(fd);
    std::string command = "/usr/bin/python3 '" + std::string(QUOLT_MEDIA_TEST_DIR) + "/peers/pes_walk.py' '" + subtitlesFixture() + "' 0x1F9 " + walked;
    Bytes expected;
    // A script that fails leaves the result empty, which the callers catch by asserting a minimum
    // size.
    if (std::system(command.c_str()) == 0) expected = mediatest::readFile(walked);
    unlink(walked);
    return expected;
}

class TPDataTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(1, ZAZ_TPDataInit()); }
    // The demux and the capture and descrambler state outlive a test, so each test clears them for
    // the next. The demux goes last, after its users.
    void TearDown() override {
        zaz_tpdata_reset_for_test();
        zaz_descrambler_reset_for_test();
        Demux::instance().reset();
    }
    // The count is in whole packets of 188 bytes; a partial packet at the end would be dropped by
    // the division.
    static void deliver(const Bytes& packets, unsigned band = 0) {
        Demux::instance().parserBand(band)->deliverPackets(packets.data(), static_cast<unsigned>(packets.size() / 188));
    }
};

TEST_F(TPDataTest, TheDeviceOfASource) {
    ZAZ_TPDataDeviceHandle one = ZAZ_TPDataDeviceOpen(1);
    // Source 1 has a device of its own, while 0, 6, 7 and 8 all yield the same one.
    for (ZAZ_DeviceSource source : {0u, 6u, 7u, 8u}) {
        ZAZ_TPDataDeviceHandle device = ZAZ_TPDataDeviceOpen(source);
        EXPECT_NE(one, device) << source;
        EXPECT_EQ(ZAZ_TPDataDeviceOpen(0), device) << source;
    }
    EXPECT_EQ(one, ZAZ_TPDataDeviceOpen(1));
    EXPECT_EQ(nullptr, ZAZ_TPDataStart(nullptr, 0x100, Sink::callback, nullptr));
    EXPECT_FALSE(ZAZ_TPDataStop(nullptr));
    EXPECT_FALSE(ZAZ_TPDataDeviceClose(nullptr));
}

TEST_F(TPDataTest, TwelveCapturesPerDeviceAndNotAThirteenth) {
    ZAZ_TPDataDeviceHandle device = ZAZ_TPDataDeviceOpen(0);
    Sink sink;
    // Each capture has a PID of its own, so the limit reached is that of captures and not of one
    // shared message.
    for (unsigned i = 0; i < ZAZ_TPDATA_SLOTS; ++i) ASSERT_NE(nullptr, ZAZ_TPDataStart(device, 0x200 + i, Sink::callback, &sink)) << i;
    EXPECT_EQ(nullptr, ZAZ_TPDataStart(device, 0x300, Sink::callback, &sink));
    // The other device has slots of its own.
    EXPECT_NE(nullptr, ZAZ_TPDataStart(ZAZ_TPDataDeviceOpen(1), 0x300, Sink::callback, &sink));
}

TEST_F(TPDataTest, CapturesOfOnePidShareAMessageAndTheFirstStartedHearsFirst) {
    ZAZ_TPDataDeviceHandle device = ZAZ_TPDataDeviceOpen(0);
    std::vector<int> order;
    Sink first;
    first.id = 1;
    first.shared = &order;
    Sink second;
    second.id = 2;
    second.shared = &order;
    // Counted before the captures start, so the checks below measure only what they add.
    unsigned filters = Demux::instance().openSectionFilterCount();
    ZAZ_TPDataHandle a = ZAZ_TPDataStart(device, 0x1F9, Sink::callback, &first);
    ZAZ_TPDataHandle b = ZAZ_TPDataStart(device, 0x1F9, Sink::callback, &second);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(filters + 1, Demux::instance().openSectionFilterCount());
    // The channel reported here is that of the first capture: once that one stops, no PID is
    // reported although the second still runs on the same PID.
    EXPECT_EQ(0x1F9, ZAZ_TPData_GetPidChannel()->pid);
    PesPacketizer packetizer(0x1F9);
    Bytes pes = pesOf(300, 1, 9000);
    deliver(packetizer.packets(pes));
    // Waiting for the second sink is enough: it is called after the first, so the first already
    // has the block. Its size is read under its lock, so its order entry has been made too.
    ASSERT_TRUE(waitFor([&] { return second.received().size() == pes.size(); }));
    EXPECT_EQ(pes, first.received());
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(1, order[0]);
    EXPECT_EQ(2, order[1]);
    // The first stops: the message stays and the second goes on hearing.
    EXPECT_TRUE(ZAZ_TPDataStop(a));
    EXPECT_EQ(ZAZ_NO_PID, ZAZ_TPData_GetPidChannel()->pid);
    EXPECT_EQ(filters + 1, Demux::instance().openSectionFilterCount());
    // The time stamp is 3600 ticks after the first packet's, 40 ms at 90 kHz.
    Bytes next = pesOf(100, 2, 12600);
    deliver(packetizer.packets(next));
    Bytes both = pes;
    both.insert(both.end(), next.begin(), next.end());
    ASSERT_TRUE(waitFor([&] { return second.received().size() == both.size(); }));
    EXPECT_EQ(both, second.received());
    // Nothing delivered after its stop reached the first sink.
    EXPECT_EQ(pes, first.received());
    EXPECT_TRUE(ZAZ_TPDataStop(b));
    // The last capture to stop closes the shared message.
    EXPECT_EQ(filters, Demux::instance().openSectionFilterCount());
}

TEST_F(TPDataTest, ACaptureWhoseMessageCannotBeOpenedIsNotMadeAndFreesItsChannel) {
    TempRoot root;
    root.makeFolder("/sys/quolt/refuse");
    // The file is named after the call to refuse and holds the PID in decimal, 505. The temporary
    // stream closes at the end of the statement, so the text is on disk before the capture starts.
    std::ofstream(root.at("/sys/quolt/refuse/ZAZ_TPDataStart")) << 0x1F9;
    ZAZ_TPDataDeviceHandle device = ZAZ_TPDataDeviceOpen(0);
    unsigned channels = Demux::instance().openPidChannelCount();
    Sink sink;
    EXPECT_EQ(nullptr, ZAZ_TPDataStart(device, 0x1F9, Sink::callback, &sink));
    EXPECT_EQ(channels, Demux::instance().openPidChannelCount());
    EXPECT_EQ(0xFFFF, ZAZ_GetPidChannel(0x1F9));
    // Its slot is free: twelve more captures still start.
    for (unsigned i = 0; i < ZAZ_TPDATA_SLOTS; ++i) EXPECT_NE(nullptr, ZAZ_TPDataStart(device, 0x200 + i, Sink::callback, &sink)) << i;
}

TEST_F(TPDataTest, TheSubtitlesOfABroadcastAreCapturedAsAnIndependentWalkReadsThem) {
    Bytes expected = walkedSubtitles();
    // Without this an empty result of a failed walk would satisfy the wait below at once and
    // compare equal to an empty capture.
    ASSERT_GT(expected.size(), 10000u);
    Sink sink;
    ZAZ_TPDataHandle capture = ZAZ_TPDataStart(ZAZ_TPDataDeviceOpen(0), 0x1F9, Sink::callback, &sink);
    ASSERT_NE(nullptr, capture);
    Bytes stream = mediatest::readFile(subtitlesFixture());
    // In pieces, as a tuner delivers them.
    for (size_t at = 0; at < stream.size(); at += 188 * 7) {
        Bytes piece(stream.begin() + static_cast<std::ptrdiff_t>(at),
                    stream.begin() + static_cast<std::ptrdiff_t>(std::min(stream.size(), at + 188 * 7)));
        deliver(piece);
    }
    // At least the expected size, so surplus bytes show up as a failed comparison instead of a
    // timeout.
    ASSERT_TRUE(waitFor([&] { return sink.received().size() >= expected.size(); }));
    // Compared inside EXPECT_TRUE so that a mismatch does not print the whole buffers.
    EXPECT_TRUE(expected == sink.received());
}

TEST_F(TPDataTest, APidEncryptedWithOpensslIsCapturedInTheClearOnceTheDescramblerHasItsKeys) {
    Bytes clear = mediatest::readFile(subtitlesFixture());
    Bytes expected = walkedSubtitles();
    ASSERT_GT(expected.size(), 10000u);
    const Bytes key = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
    // The whole blocks of every payload, encrypted by openssl in one run (ECB), put back in place
    // and the packets marked scrambled with the even key.
    Bytes blocks;
    std::vector<std::pair<size_t, size_t>> places;
    for (size_t at = 0; at + 188 <= clear.size(); at += 188) {
        const uint8_t* p = &clear[at];
        unsigned control = (p[3] >> 4) & 3;
        // Bit 0 of the control says the packet has a payload, bit 1 that an adaptation field
        // precedes it.
        if (!(control & 1)) continue;
        // The payload follows the 4-byte header or, with an adaptation field, its length byte and
        // that many bytes: a length of 20 gives offset 25.
        size_t offset = control & 2 ? 5 + p[4] : 4;
        // Only whole 16-byte blocks are encrypted. From offset 4 there are 184 bytes, so 176 are
        // encrypted and the last 8 stay clear.
        size_t whole = (188 - offset) / 16 * 16;
        places.push_back({at + offset, whole});
        blocks.insert(blocks.end(), p + offset, p + offset + whole);
    }
    // ECB encrypts each block independently, so one run over the joined payloads gives the same
    // bytes as a run per packet.
    Bytes encrypted = mediatest::opensslAes("ecb", key, Bytes(), blocks, false);
    ASSERT_EQ(blocks.size(), encrypted.size());
    Bytes scrambled = clear;
    size_t taken = 0;
    for (const auto& place : places) {
        std::copy(encrypted.begin() + static_cast<std::ptrdiff_t>(taken), encrypted.begin() + static_cast<std::ptrdiff_t>(taken + place.second),
                  scrambled.begin() + static_cast<std::ptrdiff_t>(place.first));
        taken += place.second;
        // Back to the start of the packet: a payload at 380 belongs to the packet at 376.
        size_t packet = place.first - place.first % 188;
        // The top two bits become 10, the even key; the mask keeps the adaptation control and
        // continuity counter, so 0x17 becomes 0x97.
        scrambled[packet + 3] = static_cast<uint8_t>((scrambled[packet + 3] & 0x3F) | 0x80);
    }
    Sink sink;
    // Started before the descrambler opens, so the PID already has the capture's channel.
    ZAZ_TPDataHandle capture = ZAZ_TPDataStart(ZAZ_TPDataDeviceOpen(0), 0x1F9, Sink::callback, &sink);
    ASSERT_NE(nullptr, capture);
    ZAZ_DescramblerInitRequest init = {0, ZAZ_DESCRAMBLER_KIND_MHEG_ICS};
    ASSERT_TRUE(ZAZ_DescramblerInit(&init));
    ZAZ_DescramblerOpenRequest request = {0, 0x1F9, 0, ZAZ_DESCRAMBLER_KIND_MHEG_ICS};
    ZAZ_DescramblerHandle channel = ZAZ_DescramblerChannelOpen(&request);
    ASSERT_NE(nullptr, channel);
    ZAZ_DescramblerKey even = {16, key.data()};
    ZAZ_DescramblerKey empty = {0, nullptr};
    // All marked packets use the even key and ECB takes no IV, so the rest stay empty. The keys
    // are set before the first packet is delivered.
    ASSERT_TRUE(ZAZ_DescramblerSetKeysAndIVs(channel, even, empty, empty, empty));
    deliver(scrambled);
    ASSERT_TRUE(waitFor([&] { return sink.received().size() >= expected.size(); }));
    EXPECT_TRUE(expected == sink.received());
    EXPECT_TRUE(ZAZ_DescramblerChannelClose(channel));
}

}  // namespace
