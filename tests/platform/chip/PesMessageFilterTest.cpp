// Message filters of the simulated demux in the stream formats: whole PES packets (bounded, and
// unbounded ones ended by the next start), every payload byte from the first PES start, whole
// transport packets, and a PES longer than the filter's ring reported as a PES length error.
#include "platform/chip/Demux.h"
#include "tests/support/PesPacketizer.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Each test runs the shared Demux through the same path: start() opens a filter with a ring of the
// given size and starts it on PID 0x55 of playback input 1, deliver() feeds that input whole
// transport packets, and drain() empties the ring for a byte-by-byte comparison. The demux reports
// through call-backs that count into the fixture's Events, so deliver() waits for them before a
// test reads a counter. The Demux is one instance for all tests, so TearDown resets it and no
// filter or channel is left for the next one.
typedef std::vector<uint8_t> Bytes;
using testsupport::PesPacketizer;

// The counters are atomic because a call-back may still be pending when deliverPackets() returns,
// and so need not run on the test's own thread.
struct Events {
    std::atomic<int> dataReady{0};
    std::atomic<int> pesLengthErrors{0};
};

// The context is the &m_events that start() registers; the int is the 0 registered beside it and
// is not used.
void onData(void* context, int) { ++static_cast<Events*>(context)->dataReady; }
void onPesLength(void* context, int) { ++static_cast<Events*>(context)->pesLengthErrors; }

class PesMessageFilterTest : public ::testing::Test {
protected:
    void TearDown() override { Demux::instance().reset(); }

    // Only the format and the ring size differ between tests. The start is checked with EXPECT and
    // not ASSERT, because gtest's fatal assertions return without a value and this method has to
    // return the filter.
    SectionFilter* start(int format, unsigned ringBytes) {
        SectionFilter::OpenSettings open;
        SectionFilter::getDefaultOpenSettings(&open);
        open.bufferSize = ringBytes;
        open.dataReady = SectionFilter::Callback{onData, &m_events, 0};
        open.pesLengthError = SectionFilter::Callback{onPesLength, &m_events, 0};
        SectionFilter* filter = Demux::instance().openSectionFilter(open);
        m_channel = Demux::instance().openPidChannel(Demux::instance().playback(1), 0x55);
        SectionFilter::StartSettings settings;
        SectionFilter::getDefaultStartSettings(&settings);
        settings.pidChannel = m_channel;
        settings.format = format;
        EXPECT_EQ(Demux::OK, Demux::instance().startSectionFilter(filter, settings));
        return filter;
    }

    void deliver(const Bytes& packets) {
        // The count is in packets of 188 bytes, so the bytes given must be a whole number of
        // packets; the division would drop a remainder.
        Demux::instance().playback(1)->deliverPackets(packets.data(), static_cast<unsigned>(packets.size() / 188));
        Demux::instance().waitForCallbacks();
    }

    // Everything the filter holds, in order.
    static Bytes drain(SectionFilter* filter) {
        Bytes all;
        // The bytes held may come in several pieces. Each piece is copied and then given back with
        // readComplete(), and the loop ends when getBuffer() fails or reports no bytes.
        for (;;) {
            const void* data = nullptr;
            unsigned size = 0;
            if (filter->getBuffer(&data, &size) != SectionFilter::OK || size == 0) break;
            const uint8_t* bytes = static_cast<const uint8_t*>(data);
            all.insert(all.end(), bytes, bytes + size);
            filter->readComplete(size);
        }
        return all;
    }

    // Open filters hold this address as their call-back context. It stays valid long enough
    // because gtest runs TearDown, which resets the demux, before the fixture's members are
    // destroyed.
    Events m_events;
    PidChannel* m_channel = nullptr;
};

Bytes payload(size_t n, uint8_t seed) {
    Bytes b(n);
    // The bytes step by 7 modulo 256, so neighbours differ and a lost or repeated byte shows up:
    // seed 1 gives 1, 8, 15. Different seeds keep the payloads of one test apart.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

TEST_F(PesMessageFilterTest, WholePesPacketsComeOutAsTheyWereSent) {
    SectionFilter* filter = start(SectionFilter::FORMAT_PES, 0x10000);
    PesPacketizer packetizer(0x55);
    Bytes first = PesPacketizer::pes(0xBD, payload(500, 1), true, 90000);
    Bytes second = PesPacketizer::pes(0xBD, payload(30, 2), true, 93600);
    // A PES joined in the middle of its packets is not given (it waits for the next start).
    Bytes fed = packetizer.packets(first);
    // This drops the packet that carries the PES start. 500 payload bytes need at least three
    // packets of at most 184 bytes each, so continuation packets remain for the filter to skip.
    fed.erase(fed.begin(), fed.begin() + 188);
    Bytes whole = packetizer.packets(first);
    fed.insert(fed.end(), whole.begin(), whole.end());
    Bytes more = packetizer.packets(second);
    fed.insert(fed.end(), more.begin(), more.end());
    deliver(fed);
    Bytes expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(expected, drain(filter));
    // The cut PES at the front is not counted as a message either.
    EXPECT_EQ(2u, filter->status().messagesAccepted);
    EXPECT_GT(m_events.dataReady.load(), 0);
}

TEST_F(PesMessageFilterTest, AnUnboundedPesEndsAtTheNextStart) {
    SectionFilter* filter = start(SectionFilter::FORMAT_PES, 0x10000);
    PesPacketizer packetizer(0x55);
    Bytes video = PesPacketizer::pes(0xE0, payload(400, 3), true, 1000, false);
    Bytes next = PesPacketizer::pes(0xE0, payload(100, 4), true, 4600, false);
    Bytes fed = packetizer.packets(video);
    deliver(fed);
    // All of the first PES has been delivered by now, but without a length the filter can't know
    // that it is complete, so it holds it back.
    EXPECT_TRUE(drain(filter).empty());
    deliver(packetizer.packets(next));
    // The packetizer fills the last packet of a PES with adaptation stuffing, so the PES is whole.
    EXPECT_EQ(video, drain(filter));
}

TEST_F(PesMessageFilterTest, SaveAllGivesEveryPayloadByteFromTheFirstStart) {
    SectionFilter* filter = start(SectionFilter::FORMAT_PES_SAVE_ALL, 0x10000);
    PesPacketizer packetizer(0x55);
    Bytes pes = PesPacketizer::pes(0xBD, payload(700, 5), true, 90000);
    Bytes fed = packetizer.packets(pes);
    deliver(Bytes(fed.begin() + 188, fed.end()));  // no start yet: nothing
    EXPECT_TRUE(drain(filter).empty());
    deliver(packetizer.packets(pes));
    // Equality also shows that the bytes delivered before the start were dropped, not kept and put
    // in front.
    EXPECT_EQ(pes, drain(filter));
}

TEST_F(PesMessageFilterTest, TransportFormatGivesWholePackets) {
    SectionFilter* filter = start(SectionFilter::FORMAT_TS, 0x10000);
    PesPacketizer packetizer(0x55);
    Bytes fed = packetizer.packets(PesPacketizer::pes(0xBD, payload(300, 6), true, 90000));
    deliver(fed);
    // The comparison is with the packets as fed, so their headers and stuffing have to come
    // through as well as the payload.
    EXPECT_EQ(fed, drain(filter));
}

TEST_F(PesMessageFilterTest, APesLongerThanTheRingIsALengthError) {
    SectionFilter* filter = start(SectionFilter::FORMAT_PES, 1024);
    PesPacketizer packetizer(0x55);
    // 2000 payload bytes can't fit in the 1024-byte ring. They take at least 11 packets, yet the
    // error is expected once for the PES, not once per packet.
    deliver(packetizer.packets(PesPacketizer::pes(0xBD, payload(2000, 7), true, 90000)));
    EXPECT_TRUE(drain(filter).empty());
    EXPECT_EQ(1u, filter->status().lengthErrors);
    EXPECT_EQ(1, m_events.pesLengthErrors.load());
}

TEST_F(PesMessageFilterTest, AnUnknownFormatIsRefused) {
    SectionFilter::OpenSettings open;
    SectionFilter::getDefaultOpenSettings(&open);
    SectionFilter* filter = Demux::instance().openSectionFilter(open);
    SectionFilter::StartSettings settings;
    SectionFilter::getDefaultStartSettings(&settings);
    // The channel is a valid one, so the format is left as the reason for the refusal. start()
    // can't be used here because it expects success.
    settings.pidChannel = Demux::instance().openPidChannel(Demux::instance().playback(1), 0x55);
    settings.format = 4;
    EXPECT_EQ(Demux::ERROR_BAD_ARGUMENT, Demux::instance().startSectionFilter(filter, settings));
}

}  // namespace
