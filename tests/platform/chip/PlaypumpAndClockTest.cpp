// The pause of a transport-stream playpump (what is written waits until it is resumed) and the
// rate of a system time clock (the trick modes of a playback), with the chip's clock stopped.
#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipResult.h"
#include "platform/chip/Demux.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// These tests write packets into playpump 2 by hand, with getBuffer() and writeComplete(), and
// check what reaches the demux input or the capture file; the last one sets a clock channel and
// follows it while the chip's clock is moved. Playpumps belong to the shared ChipPlatform, so each
// use stops the pump and sets its transport type before starting it. ManualTime stops the chip's
// clock for a scope, and its destructor lets it run again even when an assertion leaves the test
// early.
class ManualTime {
public:
    ManualTime() { ChipClock::instance().setManual(true); }
    ~ManualTime() { ChipClock::instance().setManual(false); }
};

TEST(PlaypumpPause, WrittenPacketsWaitWhilePausedAndGoOnResume) {
    Playpump* playpump = ChipPlatform::instance().openPlaypump(2);
    playpump->stop();
    Playpump::Settings settings;
    playpump->getSettings(&settings);
    settings.transportType = Playpump::TRANSPORT_TS;
    ASSERT_EQ(CHIP_OK, playpump->setSettings(settings));
    ASSERT_EQ(CHIP_OK, playpump->start());
    DemuxInput* input = Demux::instance().playback(2);
    // The input is shared and may have counted packets before, so the counts checked below start
    // from zero.
    input->resetCounters();
    ASSERT_EQ(CHIP_OK, playpump->setPause(true));
    void* buffer = nullptr;
    unsigned room = 0;
    ASSERT_EQ(CHIP_OK, playpump->getBuffer(&buffer, &room));
    ASSERT_GE(room, 188u * 3);
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    // Three null packets are built: sync byte 0x47, PID 0x1FFF from the 0x1F and 0xFF, and 0x10
    // for payload without an adaptation field. They total 564 bytes.
    std::memset(bytes, 0xFF, 188 * 3);
    for (unsigned i = 0; i < 3; ++i) {
        bytes[i * 188] = 0x47;
        bytes[i * 188 + 1] = 0x1F;
        bytes[i * 188 + 2] = 0xFF;
        bytes[i * 188 + 3] = 0x10;
    }
    ASSERT_EQ(CHIP_OK, playpump->writeComplete(188 * 3));
    // The write is accepted during the pause, but its packets stay in the FIFO and the demux sees
    // none.
    EXPECT_EQ(0u, input->counters().packets);
    Playpump::Status status = playpump->status();
    EXPECT_TRUE(status.paused);
    EXPECT_EQ(188u * 3, status.fifoDepth);
    ASSERT_EQ(CHIP_OK, playpump->setPause(false));
    // Resuming hands over the waiting packets itself; no further write is needed and the FIFO is
    // empty afterwards.
    EXPECT_EQ(3u, input->counters().packets);
    EXPECT_EQ(0u, playpump->status().fifoDepth);
    playpump->stop();
    // A pause needs a started playpump.
    EXPECT_EQ(CHIP_ERROR_NOT_STARTED, playpump->setPause(true));
}

// The capture hook keeps what transport-stream playpumps are handed, in order, paused or not, and
// where the flushes came; elementary-stream data and what comes after the capture ends are not kept.
TEST(PlaypumpCapture, KeepsWhatTransportStreamPlaypumpsAreHanded) {
    // A relative file stays where it is named (an absolute one would be in the root folder).
    const std::string name = "playpump-capture-" + std::to_string(getpid()) + ".ts";
    const char* file = name.c_str();
    std::remove(file);
    // Gone at the end, also when an assertion ends the test early.
    struct Remove {
        std::string name;
        ~Remove() {
            std::remove(name.c_str());
            std::remove((name + ".flushes").c_str());
        }
    } remove{name};
    ASSERT_TRUE(Playpump::captureTo(file));
    // Each call is a full cycle of stop, set up, start, write and stop. A failed ASSERT in here
    // leaves the lambda but not the test around it.
    auto write = [](Playpump* playpump, int type, const std::string& bytes, bool paused) {
        playpump->stop();
        Playpump::Settings settings;
        playpump->getSettings(&settings);
        settings.transportType = type;
        ASSERT_EQ(CHIP_OK, playpump->setSettings(settings));
        ASSERT_EQ(CHIP_OK, playpump->start());
        ASSERT_EQ(CHIP_OK, playpump->setPause(paused));
        void* buffer = nullptr;
        unsigned room = 0;
        ASSERT_EQ(CHIP_OK, playpump->getBuffer(&buffer, &room));
        ASSERT_GE(room, bytes.size());
        std::memcpy(buffer, bytes.data(), bytes.size());
        ASSERT_EQ(CHIP_OK, playpump->writeComplete(unsigned(bytes.size())));
        // With paused true no resume comes before this stop, and the bytes are still expected in
        // the capture.
        playpump->stop();
    };
    // The fill bytes differ, 0xFF for the two packets of first and 0x11 for the one of second, so
    // the kept data shows which write came when.
    std::string first(188 * 2, '\xFF'), second(188, '\x11');
    first[0] = first[188] = second[0] = 0x47;
    Playpump* playpump = ChipPlatform::instance().openPlaypump(2);
    ASSERT_NE(nullptr, playpump);
    write(playpump, Playpump::TRANSPORT_TS, second + second, false);
    {
        Playpump::Settings settings;
        playpump->getSettings(&settings);
        settings.transportType = Playpump::TRANSPORT_TS;
        ASSERT_EQ(CHIP_OK, playpump->setSettings(settings));
        // Two packets have been captured by now, so the flush is noted at byte 2 * 188 = 376.
        ASSERT_EQ(CHIP_OK, playpump->flush());
    }
    write(playpump, Playpump::TRANSPORT_TS, first, true);
    write(playpump, Playpump::TRANSPORT_ES, std::string(100, 'e'), false);
    write(playpump, Playpump::TRANSPORT_TS, second, false);
    // The capture ends before the file is read; the write after this must leave no trace in it.
    ASSERT_TRUE(Playpump::captureTo(nullptr));
    write(playpump, Playpump::TRANSPORT_TS, first, false);
    std::ifstream in(file, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream notes(name + ".flushes");
    std::string flushes((std::istreambuf_iterator<char>(notes)), std::istreambuf_iterator<char>());
    EXPECT_EQ(second + second + first + second, kept);
    // One line for one flush: the stops and starts inside write() are not noted.
    EXPECT_EQ("376\n", flushes);
}

TEST(StcChannelRate, TheClockRunsAtItsRateAndKeepsItsTimeWhenTheRateChanges) {
    ManualTime manual;
    StcChannel::Settings settings;
    StcChannel::getDefaultSettings(11, &settings);
    StcChannel* stc = ChipPlatform::instance().openStcChannel(11, settings);
    ASSERT_NE(nullptr, stc);
    stc->setValue(90000);
    ChipClock::instance().advance(90000);
    uint64_t value = 0;
    ASSERT_TRUE(stc->value(&value));
    EXPECT_EQ(180000u, value);
    ASSERT_EQ(CHIP_OK, stc->setRate(2000));
    // At rate 2000 the clock runs at double speed: 90000 ticks add 180000 to the 180000 it already
    // showed. Had the change of rate lost or rescaled the earlier time, the sum would not be
    // 360000.
    ChipClock::instance().advance(90000);
    ASSERT_TRUE(stc->value(&value));
    EXPECT_EQ(360000u, value);
    // Rate 0 makes the clock stand still, so the same advance adds nothing. A negative rate is
    // refused.
    ASSERT_EQ(CHIP_OK, stc->setRate(0));
    ChipClock::instance().advance(90000);
    ASSERT_TRUE(stc->value(&value));
    EXPECT_EQ(360000u, value);
    EXPECT_EQ(CHIP_ERROR_BAD_ARGUMENT, stc->setRate(-1000));
    ChipPlatform::instance().closeStcChannel(stc);
}

}  // namespace
