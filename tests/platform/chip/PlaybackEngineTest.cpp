// The playback engine of the simulated chip on recordings a Record made of the DVR test stream:
// the chip's clock stopped and moved by hand, so that what is handed to the demux depends only on
// the time advanced. Pace and position, trick rates forwards and backwards, seeks to random-access
// points, the end and beginning call-backs with their actions, decryption on the way from the
// file, the system time clock it sets, a file without index, and a time-shift playback that
// follows a record still running.
#include "platform/chip/ChipClock.h"
#include "platform/chip/FifoFileRecord.h"
#include "platform/chip/NavigationIndex.h"
#include "platform/chip/PlaybackFile.h"
#include "platform/chip/RecordingPlayback.h"
#include "platform/chip/StcChannel.h"
#include "tests/platform/chip/RecordingTestSupport.h"

#include <atomic>

namespace playbackenginetest {

namespace {

using namespace recordingtest;

// The suite records the DVR test stream twice, once in clear and once through an encrypting key
// slot, and each test plays one of these recordings, a plain file or a running record through the
// one shared RecordingPlayback. SetUp stops the chip's clock and attaches a collector to the video
// and audio channels; a test then starts a file, moves time with advanceMs() and checks position,
// call-back counts and collected packets. The playback, the demux and the clock outlive a test, so
// TearDown has to undo what was set on them. This key serves both the encrypting and the
// decrypting slot.
const Bytes kKey = {0x51, 0x75, 0x6f, 0x6c, 0x74, 0x20, 0x44, 0x56, 0x52, 0x20, 0x6b, 0x65, 0x79, 0x20, 0x31, 0x36};

// Call-backs arrive through the ChipNotifier, possibly on another thread, hence the atomics.
// advanceMs() waits until the notifier is idle, so the counts are settled when it returns.
struct Calls {
    std::atomic<int> end{0};
    std::atomic<int> beginning{0};
    std::atomic<int> error{0};
};
void onEnd(void* c, int) { ++static_cast<Calls*>(c)->end; }
void onBeginning(void* c, int) { ++static_cast<Calls*>(c)->beginning; }
void onError(void* c, int) { ++static_cast<Calls*>(c)->error; }

// Makes a slot that encrypts or decrypts with kKey, so that a recording made with one can be
// played with the other. The caller has to free it with freeKeySlot().
KeySlot* memorySlot(int operation) {
    KeySlot::Settings settings;
    KeySlot::getDefaultSettings(&settings);
    settings.engine = KeySlot::ENGINE_MEMORY;
    KeySlot* slot = ChipPlatform::instance().allocateKeySlot(settings);
    KeySlot::AlgorithmSettings algorithm;
    KeySlot::getDefaultAlgorithmSettings(&algorithm);
    algorithm.operation = operation;
    slot->configAlgorithm(algorithm);
    slot->loadClearKey(KeySlot::ENTRY_EVEN, KeySlot::FORM_KEY, kKey.data(), 16);
    return slot;
}

class PlaybackEngineTest : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share the two recordings and must only read them. The
    // demux is reset at the end because recording uses it too.
    static void SetUpTestSuite() {
        s_folder = new Folder();
        s_stream = new Bytes(mediatest::packetsOf(mediatest::readFile(mediatest::dvrStreamPath("dvr-mpeg2.ts"))));
        // With no stream there is nothing to record; the assertion in SetUp then fails each test
        // with a message that says why.
        if (s_stream->empty()) return;
        record("clear", nullptr);
        KeySlot* slot = memorySlot(KeySlot::OPERATION_ENCRYPT);
        record("encrypted", slot);
        ChipPlatform::instance().freeKeySlot(slot);
        Demux::instance().reset();
    }
    static void TearDownTestSuite() {
        delete s_folder;
        delete s_stream;
    }

    // A null slot records in clear; with a slot, a DMA is opened as well to go with it. The slot
    // stays the caller's to free.
    static void record(const std::string& name, KeySlot* slot) {
        Record record;
        Record::Settings settings;
        Record::getDefaultSettings(&settings);
        settings.recpump = bigRecpump(0);
        settings.dma = slot != nullptr ? ChipPlatform::instance().openDma() : nullptr;
        settings.keySlot = slot;
        record.setSettings(settings);
        // 752 is four packets of 188 bytes, so 752 * 100 = 75200 bytes is exactly 400 packets.
        std::unique_ptr<ChunkedFileRecord> file(ChunkedFileRecord::open(folder(name), index(name), 752 * 100));
        recordStream(record, file.get(), *s_stream);
        ChipPlatform::instance().closeRecpump(settings.recpump);
    }
    static std::string folder(const std::string& name) { return s_folder->path() + "/" + name; }
    static std::string index(const std::string& name) { return s_folder->path() + "/" + name + ".rec.nav"; }

    void SetUp() override {
        ASSERT_FALSE(s_stream->empty()) << "the DVR test streams could not be made";
        // The clock is stopped before anything is opened or started, so from here on time passes
        // only by what a test advances.
        ChipClock::instance().setManual(true);
        m_playback = ChipPlatform::instance().recordingPlayback();
        StcChannel::Settings stc;
        StcChannel::getDefaultSettings(10, &stc);
        m_stc = ChipPlatform::instance().openStcChannel(10, stc);
        RecordingPlayback::Settings settings;
        RecordingPlayback::getDefaultSettings(&settings);
        settings.playpump = ChipPlatform::instance().openPlaypump(1);
        settings.stcChannel = m_stc;
        settings.stcTrick = true;
        // The three call-backs point into this fixture, which is why TearDown has to replace these
        // settings before the fixture goes.
        settings.endOfStream = ChipCallback{onEnd, &m_calls, 0};
        settings.beginningOfStream = ChipCallback{onBeginning, &m_calls, 0};
        settings.error = ChipCallback{onError, &m_calls, 0};
        m_playback->setSettings(settings);
        // The collector sees just these two PIDs. Tests that compare its packets with a recording
        // therefore filter the recording with packetsOfPids() first.
        for (unsigned pid : {kVideoPid, kAudioPid}) {
            PidChannel* channel = m_playback->openPidChannel(pid);
            Demux::instance().attachConsumer(channel, &m_collector);
            m_channels.push_back(channel);
        }
    }
    void TearDown() override {
        // The stop comes first because the playback may still be reading m_file, which is
        // destroyed with the fixture.
        m_playback->stop();
        m_playback->detachRecord();
        RecordingPlayback::Settings settings;
        RecordingPlayback::getDefaultSettings(&settings);
        // Setting the defaults removes the call-backs that point at m_calls, and the waitIdle()
        // after it lets those already queued finish while m_calls still exists. It also takes the
        // STC channel and any key slot out of use before they are closed and freed below.
        m_playback->setSettings(settings);
        ChipNotifier::instance().waitIdle();
        for (PidChannel* channel : m_channels) {
            Demux::instance().detachConsumer(channel, &m_collector);
            m_playback->closePidChannel(channel);
        }
        ChipPlatform::instance().closeStcChannel(m_stc);
        for (KeySlot* slot : m_slots) ChipPlatform::instance().freeKeySlot(slot);
        ChipClock::instance().setManual(false);
        // The hold is static and not tied to one playback, so it is lifted here in case a test
        // ended early with it still on.
        RecordingPlayback::setClocksHeld(false);
        Demux::instance().reset();
    }

    // Moves the chip's clock on in steps of one display refresh.
    void advanceMs(unsigned ms) {
        // 20 * 90 is 1800 ticks of the 90 kHz clock, or 20 ms. The time is rounded up to whole
        // steps: 1000 ms takes 50 steps, while 50 ms would take three and move the clock by 60 ms.
        for (unsigned done = 0; done < ms; done += 20) ChipClock::instance().advance(20 * 90);
        ChipNotifier::instance().waitIdle();
    }

    // The fixture owns the file and returns a borrowed pointer, null when opening failed. Opening
    // another one destroys the previous file, so the playback must not be running on it.
    PlaybackFile* open(const std::string& name) {
        m_file.reset(PlaybackFile::openChunked(folder(name), index(name)));
        return m_file.get();
    }

    static Folder* s_folder;
    static Bytes* s_stream;
    RecordingPlayback* m_playback = nullptr;
    StcChannel* m_stc = nullptr;
    std::unique_ptr<PlaybackFile> m_file;
    testsupport::PacketCollector m_collector;
    std::vector<PidChannel*> m_channels;
    // Slots a test puts here are freed in TearDown, also when an assertion ends the test early.
    std::vector<KeySlot*> m_slots;
    Calls m_calls;
};

Folder* PlaybackEngineTest::s_folder = nullptr;
Bytes* PlaybackEngineTest::s_stream = nullptr;

TEST_F(PlaybackEngineTest, PlaysAtTheChipClocksPaceAndHandsOverTheRecordedPackets) {
    ASSERT_NE(nullptr, open("clear"));
    ASSERT_EQ(0, m_playback->start(m_file.get()));
    RecordingPlayback::Status status = m_playback->status();
    EXPECT_EQ(RecordingPlayback::STATE_PLAYING, status.state);
    EXPECT_EQ(0u, status.positionMs);
    EXPECT_EQ(0u, status.firstPositionMs);
    EXPECT_NEAR(19560, status.lastPositionMs, 100);
    advanceMs(1000);
    status = m_playback->status();
    EXPECT_EQ(1000u, status.positionMs);
    uint64_t after1s = status.readOffset;
    advanceMs(1000);
    EXPECT_EQ(2000u, m_playback->status().positionMs);
    EXPECT_GT(m_playback->status().readOffset, after1s);
    // What reached the decoders' channels is the recording's own packets, in order.
    Bytes got = m_collector.packets();
    Bytes recorded = packetsOfPids(joinChunks(folder("clear")), {kVideoPid, kAudioPid});
    ASSERT_FALSE(got.empty());
    // Two seconds of a recording of about 19.5 are roughly a tenth of it, so more than a quarter
    // would mean that packets were handed over far ahead of the clock. The bound also keeps the
    // std::equal below within the recording.
    ASSERT_LE(got.size(), recorded.size() / 4);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), recorded.begin()));
    // The clock the decoders present by stands at the position.
    NavigationIndex nav(index("clear"));
    uint64_t stc = 0;
    ASSERT_TRUE(m_stc->value(&stc));
    // 2000 ms is 180000 ticks after the first picture's time stamp. The tolerance of 90 * 40 ticks
    // is 40 ms, two steps of advanceMs().
    EXPECT_NEAR(static_cast<double>(nav.entries().front().timestamp + 2000 * 90), static_cast<double>(stc), 90 * 40);
}

// The rate is in thousandths of normal speed, so moved is rate * advance / 1000: -2000 for 2000 ms
// gives -4000 ms, and 500 for 2000 ms gives 1000 ms.
struct RateCase {
    int rate;
    uint64_t fromMs;
    unsigned advance;
    int64_t moved;
};

TEST_F(PlaybackEngineTest, TrickRatesMoveThePositionAtThatSpeed) {
    // The starting points leave room for each move: the rewind goes from 10000 to 6000 and the
    // fastest case from 2000 to 10000, so neither end of the recording of about 19.5 s changes the
    // rate.
    const RateCase cases[] = {{2000, 0, 2000, 4000}, {-2000, 10000, 2000, -4000}, {500, 4000, 2000, 1000}, {8000, 2000, 1000, 8000}};
    ASSERT_NE(nullptr, open("clear"));
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.rate);
        // The playback is stopped and started again for each case, so a case doesn't begin at the
        // rate the one before it left.
        m_playback->stop();
        ASSERT_EQ(0, m_playback->start(m_file.get()));
        ASSERT_EQ(0, m_playback->seek(c.fromMs));
        ASSERT_EQ(0, m_playback->setTrickRate(c.rate));
        EXPECT_EQ(RecordingPlayback::STATE_TRICK, m_playback->status().state);
        advanceMs(c.advance);
        int64_t position = static_cast<int64_t>(m_playback->status().positionMs);
        EXPECT_NEAR(static_cast<double>(c.fromMs) + c.moved, static_cast<double>(position), 50);
        EXPECT_EQ(c.rate, m_playback->status().trickRate);
    }
    // Stepping back hands the decoders one random-access point at a time after a flush.
    EXPECT_GT(m_collector.discontinuities(), 4);
}

TEST_F(PlaybackEngineTest, ASeekPlaysFromTheRandomAccessPointBeforeThePosition) {
    ASSERT_NE(nullptr, open("clear"));
    ASSERT_EQ(0, m_playback->start(m_file.get()));
    // The test reads the index file itself, so the expected offset doesn't come from the playback
    // it checks.
    NavigationIndex nav(index("clear"));
    ASSERT_EQ(0, m_playback->seek(12345));
    RecordingPlayback::Status status = m_playback->status();
    EXPECT_EQ(12345u, status.positionMs);
    const NavigationEntry* point = nav.randomAccessAtOrBefore(12345, 0);
    ASSERT_NE(nullptr, point);
    // The position is the time asked for, but reading begins earlier, at the random-access point,
    // since decoding can't begin in between.
    EXPECT_EQ(point->offset, status.readOffset);
    EXPECT_GT(point->timeMs + 1000, 12345u);
    uint64_t stc = 0;
    ASSERT_TRUE(m_stc->value(&stc));
    // The clock is set to the requested position, not to the random-access point's time: 12345 *
    // 90 = 1111050 ticks after the first time stamp.
    EXPECT_EQ(nav.entries().front().timestamp + 12345 * 90, stc);
    // What was handed over before this is dropped, so the first packet collected belongs to the
    // new position.
    m_collector.clear();
    advanceMs(100);
    // The first packet handed over after the seek starts the random-access point's picture.
    Bytes got = m_collector.packets();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(kVideoPid, mediatest::pidOf(got.data()));
    // Bit 0x40 of the second header byte is the payload unit start indicator, which marks the
    // packet that begins a PES.
    EXPECT_TRUE(got[1] & 0x40);
    // Beyond the end a seek lands on the end.
    ASSERT_EQ(0, m_playback->seek(60000));
    EXPECT_EQ(m_playback->status().lastPositionMs, m_playback->status().positionMs);
}

TEST_F(PlaybackEngineTest, TheEndCallsBackOnceAndPauses) {
    ASSERT_NE(nullptr, open("clear"));
    ASSERT_EQ(0, m_playback->start(m_file.get()));
    ASSERT_EQ(0, m_playback->seek(18000));
    // 18000 + 3000 would be 21000, past the last position near 19560, so the end falls within this
    // advance. No end action was set, so the pause is what the default settings give.
    advanceMs(3000);
    EXPECT_EQ(1, m_calls.end.load());
    RecordingPlayback::Status status = m_playback->status();
    EXPECT_EQ(RecordingPlayback::STATE_PAUSED, status.state);
    EXPECT_EQ(status.lastPositionMs, status.positionMs);
    // More time at the end must not bring a second call-back.
    advanceMs(500);
    EXPECT_EQ(1, m_calls.end.load());
    EXPECT_EQ(0, m_calls.error.load());
}

// Held, the playback stands where it is while the chip's clock goes on: a seek still moves it
// (and hands over the packets due there), it does not reach its end; let go, it plays on from there.
TEST_F(PlaybackEngineTest, AHeldClockStandsWhileSeeksStillMoveIt) {
    ASSERT_NE(nullptr, open("clear"));
    ASSERT_EQ(0, m_playback->start(m_file.get()));
    advanceMs(1000);
    RecordingPlayback::setClocksHeld(true);
    // Unheld, this would take the position from 1000 to 3000.
    advanceMs(2000);
    EXPECT_EQ(1000u, m_playback->status().positionMs);
    ASSERT_EQ(0, m_playback->seek(19000));
    m_collector.clear();
    // 19000 + 3000 would lie well beyond the end, so both the unchanged position and the missing
    // end call-back depend on the hold.
    advanceMs(3000);
    EXPECT_EQ(19000u, m_playback->status().positionMs);
    EXPECT_FALSE(m_collector.packets().empty()) << "what is due at the position is handed over";
    EXPECT_EQ(0, m_calls.end.load()) << "no end while held";
    RecordingPlayback::setClocksHeld(false);
    advanceMs(200);
    // Exactly 200 ms on from 19000: the time that passed while held is not made up afterwards.
    EXPECT_EQ(19200u, m_playback->status().positionMs);
    // 19200 + 1000 is past the last position, so the end is now reached and reported.
    advanceMs(1000);
    EXPECT_EQ(1, m_calls.end.load());
}

TEST_F(PlaybackEngineTest, RewindingToTheStartCallsBackAndPlaysOnFromTheFirstPosition) {
    ASSERT_NE(nullptr, open("clear"));
    ASSERT_EQ(0, m_playback->start(m_file.get()));
    ASSERT_EQ(0, m_playback->seek(3000));
    ASSERT_EQ(0, m_playback->setTrickRate(-4000));
    // At four times speed backwards the 3000 ms are used up after 750 ms. The remaining 250 ms
    // play forwards at normal speed, which is why the position ends below 500.
    advanceMs(1000);
    EXPECT_EQ(1, m_calls.beginning.load());
    RecordingPlayback::Status status = m_playback->status();
    EXPECT_EQ(RecordingPlayback::STATE_PLAYING, status.state);
    EXPECT_EQ(1000, status.trickRate);
    EXPECT_LT(status.positionMs, 500u);
}

TEST_F(PlaybackEngineTest, AnEncryptedRecordingIsDecryptedOnItsWayFromTheFile) {
    KeySlot* slot = memorySlot(KeySlot::OPERATION_DECRYPT);
    m_slots.push_back(slot);
    RecordingPlayback::Settings settings;
    // The current settings are read first, so that the playpump, clock channel and call-backs from
    // SetUp are kept and only the DMA and the key slot are added.
    m_playback->getSettings(&settings);
    settings.dma = ChipPlatform::instance().openDma();
    settings.keySlot = slot;
    m_playback->setSettings(settings);
    ASSERT_NE(nullptr, open("encrypted"));
    ASSERT_EQ(0, m_playback->start(m_file.get()));
    // Starting in the middle checks that decryption also works from an offset inside the file, not
    // just from its beginning.
    ASSERT_EQ(0, m_playback->seek(5000));
    m_collector.clear();
    advanceMs(2000);
    Bytes got = m_collector.packets();
    // Both recordings were made from the same stream, so the clear one holds what the decrypted
    // packets must look like.
    Bytes recorded = packetsOfPids(joinChunks(folder("clear")), {kVideoPid, kAudioPid});
    ASSERT_FALSE(got.empty());
    // The first eight packets, 1504 bytes, find the place in the clear recording where playing
    // began; the comparison after it runs on from there over everything collected.
    auto at = std::search(recorded.begin(), recorded.end(), got.begin(), got.begin() + 188 * 8);
    ASSERT_NE(recorded.end(), at);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), at));
}

TEST_F(PlaybackEngineTest, AFileWithoutIndexPlaysByItsPcrButNeitherSeeksNorRewinds) {
    Folder folderOfFile;
    std::string path = folderOfFile.path() + "/plain.ts";
    mediatest::writeFile(path, *s_stream);
    m_file.reset(PlaybackFile::openPosix(path, ""));
    ASSERT_TRUE(m_file != nullptr);
    ASSERT_EQ(0, m_playback->start(m_file.get()));
    EXPECT_NE(0, m_playback->setTrickRate(-2000));
    EXPECT_NE(0, m_playback->seek(5000));
    advanceMs(1000);
    // The two refused calls leave the playback running: it has moved by exactly the time advanced.
    EXPECT_EQ(1000u, m_playback->status().positionMs);
    EXPECT_GT(m_collector.packets().size(), 0u);
}

TEST_F(PlaybackEngineTest, ATimeShiftPlaybackFollowsTheRunningRecordAndCatchesUpAtNormalSpeed) {
    Folder fifoFolder;
    std::string data = fifoFolder.path() + "/ts";
    std::string nav = fifoFolder.path() + "/ts.rec.nav";
    FifoFileRecord::Settings fifo = {60, 752 * 100, 752 * 100};
    std::unique_ptr<FifoFileRecord> file(FifoFileRecord::open(data, nav, fifo));
    ASSERT_TRUE(file != nullptr);
    Record record;
    Record::Settings settings;
    Record::getDefaultSettings(&settings);
    settings.recpump = bigRecpump(0);
    record.setSettings(settings);
    DemuxInput* input = Demux::instance().parserBand(kBand);
    std::vector<PidChannel*> channels;
    for (unsigned pid : recordedPids()) {
        PidChannel* channel = Demux::instance().openPidChannel(input, pid);
        Record::PidSettings pidSettings;
        Record::getDefaultPidSettings(&pidSettings);
        // Just the video PID is indexed. That index gives the picture times which
        // lastPictureTimeMs reports and the playback goes by.
        pidSettings.pidType = pid == kVideoPid ? Record::PID_TYPE_VIDEO : Record::PID_TYPE_OTHER;
        pidSettings.index = pid == kVideoPid;
        pidSettings.codec = VIDEO_CODEC_MPEG2;
        record.addPidChannel(channel, pidSettings);
        channels.push_back(channel);
    }
    ASSERT_EQ(0, record.start(file.get()));
    // The first half of the stream is recorded, then played with time-shifting on.
    unsigned half = static_cast<unsigned>(s_stream->size() / 188 / 2);
    input->deliverPackets(s_stream->data(), half);
    // The record takes in packets on its own time, so the test waits until enough pictures are
    // indexed instead of assuming it after the delivery.
    ASSERT_TRUE(waitFor([&] { return record.status().lastPictureTimeMs > 8000; }));
    RecordingPlayback::Settings playbackSettings;
    m_playback->getSettings(&playbackSettings);
    playbackSettings.timeshifting = true;
    playbackSettings.endOfStreamAction = RecordingPlayback::ACTION_PLAY;
    m_playback->setSettings(playbackSettings);
    m_file.reset(PlaybackFile::openFifo(data, nav, file.get()));
    ASSERT_TRUE(m_file != nullptr);
    // The playback is tied to the running record before it starts, as it has to know where the
    // live point is.
    m_playback->attachRecord(&record);
    ASSERT_EQ(0, m_playback->start(m_file.get()));
    // At eight times speed 2000 ms would cover 16000 ms, but only about half of the stream is
    // recorded, so the playback must run into the live point.
    ASSERT_EQ(0, m_playback->setTrickRate(8000));
    advanceMs(2000);
    // Caught up: at the live point, back to normal speed, the end called back once.
    RecordingPlayback::Status status = m_playback->status();
    uint32_t live = record.status().lastPictureTimeMs;
    EXPECT_LE(status.positionMs, live);
    // Less than a second behind the last recorded picture counts as caught up, and the check
    // before it makes sure the playback hasn't passed that picture.
    EXPECT_GT(status.positionMs + 1000, live);
    EXPECT_EQ(1000, status.trickRate);
    EXPECT_EQ(1, m_calls.end.load());
    // More recorded: the playback goes on into it.
    input->deliverPackets(s_stream->data() + static_cast<size_t>(half) * 188, static_cast<unsigned>(s_stream->size() / 188) - half);
    // The rest has to be indexed before the clock moves on, or the playback would meet the old
    // live point again.
    ASSERT_TRUE(waitFor([&] { return record.status().lastPictureTimeMs > 19000; }));
    advanceMs(2000);
    // 2000 ms at normal speed should move it by about as much; 100 ms are allowed for the steps at
    // the live point.
    EXPECT_GT(m_playback->status().positionMs, status.positionMs + 1900);
    // The record and its file are locals, gone before TearDown runs, so the playback has to let go
    // of them here. The record then drops its channels before they are closed.
    m_playback->stop();
    m_playback->detachRecord();
    record.stop();
    record.removeAllPidChannels();
    for (PidChannel* channel : channels) Demux::instance().closePidChannel(channel);
    ChipPlatform::instance().closeRecpump(settings.recpump);
}

}  // namespace

}  // namespace playbackenginetest
