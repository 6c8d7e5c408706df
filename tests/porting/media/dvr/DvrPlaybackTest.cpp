// Playback in the DVR module over recordings of the DVR test stream, the chip's clock stopped and
// moved by hand: the started event and one end event near the end, speeds forwards and backwards,
// seeks, rewinding into the first second, a recording without its information file, a clear
// recording played clear, and time-shift: seeks relative to the kept interval, the return to normal
// speed far behind live, and chase play outliving its recording.
#include "tests/porting/media/dvr/DvrTestSupport.h"

#include "platform/chip/RecordingPlayback.h"
#include "porting/media/zaz_global_handles.h"
#include "tests/support/PacketCollector.h"

#include <fstream>
#include <mutex>

namespace {

using namespace dvrtest;

// The packets reaching the decoders' channels of the recording playback.
class Collector : public testsupport::PacketCollector {
public:
    Collector() {
        for (unsigned pid : {kVideoPid, kAudioPid}) {
            PidChannel* channel = get_playback_handle()->openPidChannel(pid);
            Demux::instance().attachConsumer(channel, this);
            m_channels.push_back(channel);
        }
    }
    ~Collector() {
        for (PidChannel* channel : m_channels) {
            Demux::instance().detachConsumer(channel, this);
            get_playback_handle()->closePidChannel(channel);
        }
    }

private:
    std::vector<PidChannel*> m_channels;
};

class DvrPlaybackTest : public DvrTest {
protected:
    void SetUp() override {
        DvrTest::SetUp();
        ASSERT_FALSE(stream().empty()) << "the DVR test streams could not be made";
    }

    // Moves the chip's clock on in display refreshes, asking the time every 100 ms as a banner does.
    void play(unsigned ms, DOREVO_RecordingHandle h = nullptr) {
        for (unsigned done = 0; done < ms; done += 20) {
            ChipClock::instance().advance(20 * 90);
            if (h != nullptr && done % 100 == 0) DOREVO_PlaybackGetTime(h);
        }
        ChipNotifier::instance().waitIdle();
    }

    // Whether the decoders' channels got more than 100 packets, the service's as it was broadcast
    // from its start on.
    ::testing::AssertionResult receivedAsBroadcast(Collector& collector) {
        Bytes got = collector.packets();
        Bytes broadcast = packetsOfPids(stream(), {kVideoPid, kAudioPid});
        if (got.size() <= 188u * 100) return ::testing::AssertionFailure() << "only " << got.size() / 188 << " packets";
        if (got.size() > broadcast.size() || !std::equal(got.begin(), got.end(), broadcast.begin())) {
            return ::testing::AssertionFailure() << "the packets are not the broadcast's";
        }
        return ::testing::AssertionSuccess();
    }

    static int64_t positionMs(DOREVO_RecordingHandle h) { return static_cast<int64_t>(h->playback->status().positionMs); }

    // Records the stream's packets before `to` (time-shift as asked) until the index reaches
    // recordedMs, then plays the recording as it is being made.
    DOREVO_RecordingHandle chase(const char* name, uint32_t timeshift, size_t to, uint32_t recordedMs) {
        DOREVO_RecordParams params = serviceParams();
        DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor(name), 0, &params, Events::record, nullptr, timeshift, 1);
        EXPECT_NE(nullptr, h);
        if (h == nullptr) return nullptr;
        feed(stream(), 0, to);
        EXPECT_TRUE(waitFor([&] { return h->record->status().lastPictureTimeMs > recordedMs; }));
        ChipClock::instance().setManual(true);
        EXPECT_TRUE(DOREVO_RecordingPlaybackStart(h, &params, Events::playback, nullptr, 1000, 0, 0));
        return h;
    }

    DOREVO_RecordingHandle startPlayback(const char* name) {
        ChipClock::instance().setManual(true);
        DOREVO_RecordParams params = serviceParams();
        DOREVO_RecordingHandle h = DOREVO_PlaybackStart(0, descriptor(name), &params, Events::playback, nullptr, 0);
        EXPECT_NE(nullptr, h);
        EXPECT_TRUE(waitFor([&] { return Events::instance().count(true, DOREVO_PLAYBACK_STARTED) == 1; }));
        return h;
    }
};

TEST_F(DvrPlaybackTest, APlaybackStartsAndEndsOnceNearTheEnd) {
    recordWhole("p1", stream());
    DOREVO_RecordingHandle h = startPlayback("p1");
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(DOREVO_MODE_PLAYING, field(h->mode));
    EXPECT_TRUE(dorevo_is_playaback_active());
    EXPECT_EQ(1, in_active_playback);
    ASSERT_TRUE(DOREVO_PlaybackSetTime(h, 15));
    EXPECT_EQ(15, DOREVO_PlaybackGetTime(h));
    play(6000, h);
    ASSERT_TRUE(waitFor([&] { return Events::instance().count(true, DOREVO_PLAYBACK_END) >= 1; }));
    ZIDAD_Sleep(300);
    EXPECT_EQ(1u, Events::instance().count(true, DOREVO_PLAYBACK_END));
    EXPECT_EQ(0, DOREVO_PlaybackGetSpeed(h));
    // The end came within 2 s of the recorded duration.
    EXPECT_GE(DOREVO_PlaybackGetPosition(h), 17);
    EXPECT_TRUE(DOREVO_PlaybackStop(h));
    ASSERT_TRUE(waitFor([&] { return Events::instance().count(true, DOREVO_PLAYBACK_STOPPED) == 1; }));
    EXPECT_FALSE(dorevo_is_playaback_active());
    // The module thread frees the context only after the stopped event's call-back has run; until
    // then the context is still paused and a second stop would be taken.
    ASSERT_TRUE(waitFor([&] { return field(h->state) == DOREVO_STATE_FREE; }));
    EXPECT_FALSE(DOREVO_PlaybackStop(h));
}

TEST_F(DvrPlaybackTest, SpeedsMoveThePositionAboutThatFastAndSeeksLandWithinASecond) {
    recordWhole("p2", stream());
    DOREVO_RecordingHandle h = startPlayback("p2");
    ASSERT_NE(nullptr, h);
    for (int32_t seconds : {3, 11, 16, 7}) {
        ASSERT_TRUE(DOREVO_PlaybackSetTime(h, seconds));
        EXPECT_NEAR(seconds * 1000.0, static_cast<double>(positionMs(h)), 1000.0) << seconds;
    }
    ASSERT_TRUE(DOREVO_PlaybackSetTime(h, 5));
    int64_t before = positionMs(h);
    ASSERT_TRUE(DOREVO_PlaybackSetSpeed(h, 2000));
    EXPECT_EQ(2000, DOREVO_PlaybackGetSpeed(h));
    play(2000);
    EXPECT_NEAR(static_cast<double>(before + 4000), static_cast<double>(positionMs(h)), 500.0);
    before = positionMs(h);
    ASSERT_TRUE(DOREVO_PlaybackSetSpeed(h, -2000));
    play(2000);
    EXPECT_NEAR(static_cast<double>(before - 4000), static_cast<double>(positionMs(h)), 500.0);
    ASSERT_TRUE(DOREVO_PlaybackSetSpeed(h, 0));
    EXPECT_EQ(DOREVO_STATE_PAUSED, field(h->state));
    before = positionMs(h);
    play(1000);
    EXPECT_EQ(before, positionMs(h));
    ASSERT_TRUE(DOREVO_PlaybackSetSpeed(h, 1000));
    EXPECT_EQ(DOREVO_STATE_PLAYING, field(h->state));
    play(1000);
    EXPECT_NEAR(static_cast<double>(before + 1000), static_cast<double>(positionMs(h)), 100.0);
    // Beyond the end: a second before it.
    ASSERT_TRUE(DOREVO_PlaybackSetTime(h, 100));
    EXPECT_NEAR(18000.0, static_cast<double>(positionMs(h)), 1000.0);
}

// A playback asked to start part-way in is stopped and started again around each decoder start:
// the video decoder's (where the start's seek is made) and then the audio decoder's. Each restart
// begins where the playback was, so the start's position, a later seek's, and the pause hold.
TEST_F(DvrPlaybackTest, ARestartAroundADecoderStartKeepsThePosition) {
    recordWhole("p8", stream());
    ChipClock::instance().setManual(true);
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_PlaybackStart(12, descriptor("p8"), &params, Events::playback, nullptr, 0);
    ASSERT_NE(nullptr, h);
    dorevo_stop_playback();  // the video decoder's start
    dorevo_start_playback();
    EXPECT_NEAR(12000.0, static_cast<double>(positionMs(h)), 1000.0) << "the start's seek";
    dorevo_stop_playback();  // the audio decoder's start
    dorevo_start_playback();
    EXPECT_NEAR(12000.0, static_cast<double>(positionMs(h)), 1000.0) << "after the second restart";
    EXPECT_EQ(12, DOREVO_PlaybackGetTime(h));
    play(1000, h);
    EXPECT_NEAR(13000.0, static_cast<double>(positionMs(h)), 500.0) << "plays on from there";
    // Sought back and paused, then restarted (a change of sound track): still there, still paused.
    ASSERT_TRUE(DOREVO_PlaybackSetTime(h, 4));
    ASSERT_TRUE(DOREVO_PlaybackSetSpeed(h, 0));
    const int64_t paused = positionMs(h);
    dorevo_stop_playback();
    dorevo_start_playback();
    EXPECT_NEAR(static_cast<double>(paused), static_cast<double>(positionMs(h)), 50.0);
    EXPECT_EQ(DOREVO_STATE_PAUSED, field(h->state));
    play(1000, h);
    EXPECT_NEAR(static_cast<double>(paused), static_cast<double>(positionMs(h)), 50.0) << "paused";
    EXPECT_TRUE(DOREVO_PlaybackStop(h));
    ASSERT_TRUE(waitFor([&] { return field(h->state) == DOREVO_STATE_FREE; }));
    // The next playback of the same context starts from its own start, not from where this one was.
    h = startPlayback("p8");
    ASSERT_NE(nullptr, h);
    dorevo_stop_playback();
    dorevo_start_playback();
    EXPECT_LT(positionMs(h), 1000);
    EXPECT_TRUE(DOREVO_PlaybackStop(h));
}

// A playback started at its end jumps there once: after a seek back, the next restart around a
// decoder start goes on from the sought place, not from the end again.
TEST_F(DvrPlaybackTest, AStartAtTheEndJumpsThereOnce) {
    recordWhole("p9", stream());
    ChipClock::instance().setManual(true);
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_PlaybackStart(-1, descriptor("p9"), &params, Events::playback, nullptr, 0);
    ASSERT_NE(nullptr, h);
    dorevo_stop_playback();
    dorevo_start_playback();
    EXPECT_GT(positionMs(h), 15000) << "at the end";
    ASSERT_TRUE(DOREVO_PlaybackSetTime(h, 4));
    ASSERT_TRUE(DOREVO_PlaybackSetSpeed(h, 0));
    const int64_t sought = positionMs(h);
    dorevo_stop_playback();
    dorevo_start_playback();
    EXPECT_NEAR(static_cast<double>(sought), static_cast<double>(positionMs(h)), 50.0);
    EXPECT_TRUE(DOREVO_PlaybackStop(h));
    ASSERT_TRUE(waitFor([&] { return field(h->state) == DOREVO_STATE_FREE; }));
}

TEST_F(DvrPlaybackTest, RewindingIntoTheFirstSecondIsRefusedAndReportsTheBeginning) {
    recordWhole("p3", stream());
    DOREVO_RecordingHandle h = startPlayback("p3");
    ASSERT_NE(nullptr, h);
    play(500);
    EXPECT_FALSE(DOREVO_PlaybackSetSpeed(h, -2000));
    ASSERT_TRUE(waitFor([&] { return Events::instance().count(true, DOREVO_PLAYBACK_BEGINNING) == 1; }));
    EXPECT_FALSE(DOREVO_IsRewindFeasible());
    // Rewinding from further on reaches the beginning through the chip: event 2 again, and the
    // next normal play is marked for a reposition.
    DOREVO_SetRewindFeasible();
    ASSERT_TRUE(DOREVO_PlaybackSetTime(h, 3));
    ASSERT_TRUE(DOREVO_PlaybackSetSpeed(h, -4000));
    play(1500);
    ASSERT_TRUE(waitFor([&] { return Events::instance().count(true, DOREVO_PLAYBACK_BEGINNING) == 2; }));
    EXPECT_FALSE(DOREVO_IsRewindFeasible());
    EXPECT_TRUE(field(h->repositionAtNextPlay));
}

TEST_F(DvrPlaybackTest, WithoutItsInformationFileARecordingPlaysWithTheCallersPids) {
    recordWhole("p4", stream());
    ASSERT_EQ(0, std::remove(recordings("p4.ifo").c_str()));
    Collector collector;
    DOREVO_RecordingHandle h = startPlayback("p4");
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(kVideoPid, field(h->videoPid));
    EXPECT_EQ(kAudioPid, field(h->audioPid));
    EXPECT_EQ(2, field(h->videoCodec));
    play(2000);
    // Decrypted on the way: the decoders get the stream as it was broadcast.
    EXPECT_TRUE(receivedAsBroadcast(collector));
}

TEST_F(DvrPlaybackTest, AClearRecordingPlaysWithoutDecryption) {
    DOREVO_RecordingHandle r = recordClear("p5", SIZE_MAX);
    ASSERT_NE(nullptr, r);
    ASSERT_TRUE(DOREVO_RecordStop(r));
    Collector collector;
    DOREVO_RecordingHandle h = startPlayback("p5");
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(0, field(h->encrypt));
    EXPECT_EQ(nullptr, field(h->playbackKeySlot));
    play(2000);
    EXPECT_TRUE(receivedAsBroadcast(collector));
}

TEST_F(DvrPlaybackTest, ChasePlayOfAClearRecordingIsNotDecrypted) {
    DOREVO_RecordingHandle h = recordClear("p7", stream().size() / 188 / 2);
    ASSERT_NE(nullptr, h);
    DOREVO_RecordParams params = serviceParams();
    Collector collector;
    ChipClock::instance().setManual(true);
    ASSERT_TRUE(DOREVO_RecordingPlaybackStart(h, &params, Events::playback, nullptr, 1000, 0, 0));
    EXPECT_EQ(nullptr, field(h->playbackKeySlot));
    play(2000);
    EXPECT_TRUE(receivedAsBroadcast(collector));
    EXPECT_TRUE(DOREVO_PlaybackStop(h));
    EXPECT_TRUE(DOREVO_RecordStop(h));
}

TEST_F(DvrPlaybackTest, SpeedOnAContextThatOnlyRecordsIsRefusedAndMarksAReposition) {
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("p6"), 0, &params, Events::record, nullptr, 0, 1);
    ASSERT_NE(nullptr, h);
    {
        // A context that only records has no playback; with one, the speed is still refused.
        DorevoLock hold;
        h->playback = get_playback_handle();
    }
    EXPECT_FALSE(DOREVO_PlaybackSetSpeed(h, 2000));
    EXPECT_TRUE(field(h->repositionAtNextPlay));
    EXPECT_TRUE(DOREVO_RecordStop(h));
}

TEST_F(DvrPlaybackTest, TimeShiftSeeksAreRelativeToTheKeptInterval) {
    // Asked for 1 s: 11 s kept; 19.6 s recorded, so the buffer is full.
    DOREVO_RecordingHandle h = chase("t1", 1, SIZE_MAX, 19000);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(DOREVO_MODE_RECORDING_PLAYING, field(h->mode));
    EXPECT_EQ(1, dorevo_is_recording_playback_active());
    EXPECT_TRUE(dorevo_is_chase_play_active());
    int64_t live = h->record->status().lastPictureTimeMs;
    ASSERT_TRUE(DOREVO_PlaybackSetTime(h, 0));
    EXPECT_NEAR(static_cast<double>(live - 11000 + 3000), static_cast<double>(positionMs(h)), 50.0);
    ASSERT_TRUE(DOREVO_PlaybackSetTime(h, -100));
    EXPECT_NEAR(static_cast<double>(live - 11000 + 10000), static_cast<double>(positionMs(h)), 50.0);
    ASSERT_TRUE(DOREVO_PlaybackSetTime(h, -5));
    EXPECT_NEAR(static_cast<double>(live - 5000), static_cast<double>(positionMs(h)), 50.0);
    EXPECT_EQ(-5, DOREVO_PlaybackGetTime(h));
    // No rewinding within 3 s of the oldest kept point; further from it, rewinding goes.
    ASSERT_EQ(0, h->playback->seek(static_cast<uint64_t>(live - 11000 + 2000)));
    EXPECT_FALSE(DOREVO_PlaybackSetSpeed(h, -2000));
    ASSERT_EQ(0, h->playback->seek(static_cast<uint64_t>(live - 11000 + 5000)));
    EXPECT_TRUE(DOREVO_PlaybackSetSpeed(h, -2000));
    // Far behind live, normal speed resumes 10 s after the oldest kept point.
    ASSERT_TRUE(DOREVO_PlaybackSetTime(h, 0));
    ASSERT_TRUE(DOREVO_PlaybackSetSpeed(h, 0));
    ASSERT_TRUE(DOREVO_PlaybackSetSpeed(h, 1000));
    EXPECT_NEAR(10000.0, static_cast<double>(positionMs(h)), 50.0);
    EXPECT_TRUE(DOREVO_PlaybackStop(h));
    EXPECT_EQ(DOREVO_MODE_RECORDING, field(h->mode));
    EXPECT_EQ(DOREVO_STATE_RECORDING, field(h->state));
    EXPECT_TRUE(DOREVO_RecordStop(h));
}

TEST_F(DvrPlaybackTest, AShortTimeShiftSeeksToHalfASecondWhenAskedForMoreThanItHolds) {
    DOREVO_RecordingHandle h = chase("t2", 30, stream().size() / 188 / 4, 3000);
    ASSERT_NE(nullptr, h);
    ASSERT_TRUE(DOREVO_PlaybackSetTime(h, -100));
    EXPECT_EQ(500, positionMs(h));
    // Rewinding within the first second is refused.
    EXPECT_FALSE(DOREVO_PlaybackSetSpeed(h, -2000));
    EXPECT_TRUE(DOREVO_PlaybackStop(h));
    EXPECT_TRUE(DOREVO_RecordStop(h));
}

TEST_F(DvrPlaybackTest, ChasePlayOutlivesItsRecordingAndWritesTheInformationFileAtItsEnd) {
    DOREVO_RecordingHandle h = chase("c1", 0, stream().size() / 188 / 2, 8000);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(DOREVO_STATE_RECORDING_PLAYING, field(h->state));
    play(1000);
    feed(stream(), stream().size() / 188 / 2);
    ASSERT_TRUE(waitFor([&] { return h->record->status().lastPictureTimeMs > 19000; }));
    ASSERT_TRUE(DOREVO_RecordStop(h));
    // From here on nothing writes the information file until the playback ends: emptied here, it
    // stays empty until then. (The running recording's own rewrites may already have written its
    // final figures, so the end's write shows in the file coming back, not in new content.)
    Bytes before = information("c1");
    ASSERT_FALSE(before.empty());
    { std::ofstream emptied(recordings("c1.ifo"), std::ios::binary | std::ios::trunc); }
    EXPECT_EQ(DOREVO_MODE_PLAYING, field(h->mode));
    EXPECT_EQ(DOREVO_STATE_PLAYING, field(h->state));
    EXPECT_TRUE(field(h->infoPending));
    // The playback goes on into what was recorded after it started.
    play(1000);
    EXPECT_NEAR(2000.0, static_cast<double>(positionMs(h)), 100.0);
    EXPECT_TRUE(information("c1").empty());
    ASSERT_TRUE(DOREVO_PlaybackStop(h));
    EXPECT_EQ(before.size(), information("c1").size());
    DOREVO_RecordingInfo info;
    ASSERT_TRUE(waitFor([&] { return field(h->state) == DOREVO_STATE_FREE; }));
    ASSERT_TRUE(DOREVO_GetRecordingInfo(descriptor("c1"), &info));
    EXPECT_EQ(19u, info.durationSeconds);
}

}  // namespace
