// The audio interface over recording decoders and a callback monitor driven by hand: the
// decoder call-backs and what they set off, audio description, stopping, clips taking the decoder
// from broadcast audio, the observer list (three observers; a fourth is ignored), and call-backs
// that find the monitor's queue full.
#include "slx/av/AudioArbitrator.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioOutputControl.h"
#include "slx/av/AudioProxy.h"
#include "slx/av/AudioResourceManager.h"
#include "slx/av/DvbAudioPlayer.h"
#include "slx/av/Mp2AudioPlayer.h"
#include "slx/av/ResourceArbitrator.h"
#include "tests/slx/av/AudioStack.h"
#include "tests/slx/av/AudioTestSupport.h"
#include "tests/slx/av/ResourceTestClients.h"
#include "utilities/ZidadMutex.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace audioiftest {

namespace {

using namespace audiotest;
using Audio::Iso639::VectorOfLanguage;

// The audio objects in the order the set-top makes them, over two recording decoders.
class AudioIFTest : public ::testing::Test, protected AudioStack {
protected:
    void SetUp() override { ASSERT_TRUE(wire(adLanguageChosen)); }

    void addStreams(bool withAD) {
        audio.addStream(0x100, langs({lang("eng")}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
        if (withAD) audio.addStream(0x101, langs({lang("eng", 3)}), VectorOfLanguage(), 0, AC3ComponentType(), AACType());
    }
    // The decoder's call-back as the porting layer makes it, then the monitor's delivery.
    void decoderReports(ZAZ_AudioStatus status) {
        audio.audioStatus(status);
        monitor.deliverAll();
    }
    static bool has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // Whether the description language has been chosen (setADPreference) before the test.
    bool adLanguageChosen = true;
};

// A box whose viewer never chose a description language.
class AudioIFWithoutADLanguageTest : public AudioIFTest {
protected:
    AudioIFWithoutADLanguageTest() { adLanguageChosen = false; }
};

TEST_F(AudioIFTest, EachStreamStaysSilentUntilItDecodes) {
    addStreams(false);
    ASSERT_TRUE(audio.startSelectedDVBAudio(nullptr));
    std::vector<std::string> calls = main.take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ("volume 0 mute", calls[calls.size() - 2]);
    EXPECT_EQ("start 256 0", calls.back());
    decoderReports(AudioIF::STATUS_STARTED);
    EXPECT_TRUE(has(main.take(), "volume 100"));
    EXPECT_TRUE(has(ad.take(), "volume 100"));
}

TEST_F(AudioIFTest, DecoderStatusesReachPlayersAndObservers) {
    CountingObserver observer;
    audio.attach(observer);
    addStreams(false);
    ASSERT_TRUE(audio.startSelectedDVBAudio(nullptr));
    main.take();
    struct Case {
        ZAZ_AudioStatus status;
        unsigned started, errors;
        bool volumeRestored;
    } cases[] = {
        {AudioIF::STATUS_STARTED, 1, 0, true}, {AudioIF::STATUS_ERROR, 0, 1, false},
        {AudioIF::STATUS_RESTARTED, 0, 0, true}, {7, 0, 0, false},
    };
    for (const Case& c : cases) {
        observer.reset();
        decoderReports(c.status);
        EXPECT_EQ(c.started, observer.started) << c.status;
        EXPECT_EQ(c.errors, observer.errors) << c.status;
        EXPECT_EQ(c.volumeRestored, has(main.take(), "volume 100")) << c.status;
    }
}

TEST_F(AudioIFTest, StartedWithADEnabledButNoADStreamOnlyChecksTheMainPlayer) {
    CountingObserver observer;
    audio.attach(observer);
    addStreams(false);
    EXPECT_FALSE(audio.startAudioDescription());  // nothing to start, AD stays enabled
    EXPECT_TRUE(audio.isAudioDescriptionEnabled());
    ASSERT_TRUE(audio.startSelectedDVBAudio(nullptr));
    ad.take();
    main.reportedLayout = AUDIO_CHANNELS_DUAL_MONO;
    decoderReports(AudioIF::STATUS_STARTED);
    EXPECT_EQ(1u, observer.started);
    EXPECT_EQ(0u, ad.count("start"));
    // The main player saw the layout and offers the second channel.
    EXPECT_EQ("eng/0/0 und/0/1", describe(audio.getAudioStreams().begin()->languages()));
}

TEST_F(AudioIFTest, AudioDescriptionStartsWithTheMainSoundOnceEnabled) {
    addStreams(true);
    EXPECT_TRUE(audio.isADAvailable());
    ASSERT_TRUE(audio.startSelectedDVBAudio(nullptr));
    EXPECT_EQ(0u, ad.count("start"));
    // Enabled while the main sound plays: the AD preferences pick the AD stream.
    ASSERT_TRUE(audio.startAudioDescription());
    EXPECT_EQ(1u, ad.count("start 257 0"));
    EXPECT_EQ(257u, audio.getADAudioPid());
    ArrayOfAudioSource sources;
    audio.getAvailableADSources(sources);
    EXPECT_EQ("257:eng/3", describe(sources));
    ASSERT_TRUE(audio.stopAudioDescription());
    EXPECT_FALSE(audio.isAudioDescriptionEnabled());
    // Enabled without anything playing, it waits for the next start of the main sound.
    ad.take();
    EXPECT_TRUE(audio.stopAudio(false));
    EXPECT_FALSE(audio.startAudioDescription());
    ASSERT_TRUE(audio.startSelectedDVBAudio(nullptr));
    EXPECT_EQ(1u, ad.count("start 257 0"));
}

// Turned on before any description language was chosen, the description player still plays the
// commentary track, not the main sound a second time.
TEST_F(AudioIFWithoutADLanguageTest, AudioDescriptionPlaysTheCommentaryNotTheMainSound) {
    addStreams(true);
    ASSERT_TRUE(audio.startSelectedDVBAudio(nullptr));
    ASSERT_TRUE(audio.startAudioDescription());
    EXPECT_EQ(256u, audio.getAudioPid());
    EXPECT_EQ(257u, audio.getADAudioPid());
    EXPECT_EQ(1u, ad.count("start 257 0"));
}

TEST_F(AudioIFTest, AnExplicitADPidIsForgottenOnlyWithTheStreamsOrTheSelection) {
    struct Case {
        const char* what;
        void (*act)(AudioIF&);
        bool stillAvailable;
    } cases[] = {
        {"removeStreams", [](AudioIF& a) { a.removeStreams(); }, false},
        {"clearSelectedSource", [](AudioIF& a) { a.clearSelectedSource(); }, false},
        {"stopAudio", [](AudioIF& a) { a.stopAudio(false); }, true},
        {"stopAudioDescription", [](AudioIF& a) { a.stopAudioDescription(); }, true},
    };
    for (const Case& c : cases) {
        audio.removeStreams();
        EXPECT_FALSE(audio.isADAvailable()) << c.what;
        audio.startDVBAudioDescriptionPid(0x200, 0);
        EXPECT_TRUE(audio.isADAvailable()) << c.what;
        c.act(audio);
        EXPECT_EQ(c.stillAvailable, audio.isADAvailable()) << c.what;
    }
}

TEST_F(AudioIFTest, ADSourceSelectionNeedsADEnabled) {
    addStreams(true);
    Audio::Source wanted = source(0x101, 0, "eng", 3);
    EXPECT_FALSE(audio.selectADSource(wanted));
    EXPECT_EQ(8192u, audio.getSelectedADSource().pid());
    EXPECT_FALSE(audio.startAudioDescription());  // the main sound does not play
    EXPECT_TRUE(audio.selectADSource(wanted));
    EXPECT_TRUE(audio.getSelectedADSource() == wanted);
    EXPECT_EQ(1u, ad.count("start 257 0"));
}

TEST_F(AudioIFTest, ADBeepDependsOnlyOnAnADStreamInTheStore) {
    output.setVolume(40);
    audio.playADBeep();
    EXPECT_EQ(1u, main.count("beep 1000 1000 40"));
    addStreams(true);
    audio.playADBeep();
    EXPECT_EQ(1u, main.count("beep 2000 1000 40"));
    audio.startAudioDescription();
    audio.stopAudioDescription();
    audio.removeStreams();
    audio.playADBeep();
    EXPECT_EQ(2u, main.count("beep 1000 1000 40"));
}

TEST_F(AudioIFTest, StopSilencesFirstAndGivesTheDecoderBack) {
    addStreams(true);
    ASSERT_TRUE(audio.startSelectedDVBAudio(nullptr));
    ASSERT_TRUE(audio.startAudioDescription());
    main.take();
    ad.take();
    ASSERT_TRUE(audio.stopAudio(true));
    std::vector<std::string> calls = main.take();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("volume 0 mute", calls[0]);
    EXPECT_EQ("stop", calls[1]);
    EXPECT_EQ(1u, ad.count("stop"));
    EXPECT_TRUE(audio.isAudioDescriptionEnabled());
    EXPECT_TRUE(arbitrator.isActive(audio));
    // A failed stop keeps the decoding state.
    ASSERT_TRUE(audio.startSelectedDVBAudio(nullptr));
    main.stops = false;
    EXPECT_FALSE(audio.stopAudio(false));
    EXPECT_EQ(256u, audio.getAudioPid());
}

TEST_F(AudioIFTest, AClipTakesTheDecoderAndGivesItBack) {
    CountingObserver first, second, third;
    for (CountingObserver* o : {&first, &second, &third}) clipPlayer.attach(*o);
    addStreams(false);
    ASSERT_TRUE(audio.startSelectedDVBAudio(nullptr));
    const unsigned char clip[] = {0xFF, 0xFD, 0x00, 0x00};
    ASSERT_TRUE(clipPlayer.audioFileLoad(clip, sizeof clip));
    ASSERT_TRUE(clipPlayer.audioFilePlay(2));
    EXPECT_TRUE(arbitrator.isActive(clipPlayer));
    EXPECT_FALSE(mainPlayer.isDecoding());  // the broadcast player forgot its stream
    EXPECT_EQ(1u, main.count("play 2"));
    // Broadcast audio cannot start while the clip plays.
    main.take();
    EXPECT_FALSE(audio.startSelectedDVBAudio(nullptr));
    EXPECT_FALSE(audio.startDVBAudio(0x100, 0, nullptr));
    EXPECT_EQ(0u, main.count("start"));
    // The porting layer reports the end: the decoder goes back, every observer hears it.
    audio.playbackComplete();
    monitor.deliverAll();
    EXPECT_TRUE(arbitrator.isActive(audio));
    for (CountingObserver* o : {&first, &second, &third}) EXPECT_EQ(1u, o->completed);
    EXPECT_TRUE(audio.startSelectedDVBAudio(nullptr));
}

TEST_F(AudioIFTest, ClipsStopFreezeAndReplace) {
    CountingObserver observer;
    clipPlayer.attach(observer);
    const unsigned char clip[] = {1, 2, 3};
    EXPECT_FALSE(clipPlayer.audioFilePlay(1));  // no clip loaded
    EXPECT_FALSE(clipPlayer.audioFileLoad(nullptr, 3));
    EXPECT_FALSE(clipPlayer.audioFileLoad(clip, 0));
    ASSERT_TRUE(clipPlayer.audioFileLoad(clip, sizeof clip));
    EXPECT_FALSE(clipPlayer.audioFileLoad(clip, -1));  // keeps the loaded one
    EXPECT_FALSE(clipPlayer.audioFileStop(false));     // not playing
    EXPECT_FALSE(clipPlayer.freezeAudio(ZAZ_FREEZE));
    EXPECT_FALSE(clipPlayer.audioFilePlay(-1));  // no number of plays
    EXPECT_EQ(0u, main.count("load 3"));
    EXPECT_TRUE(arbitrator.isActive(audio));
    ASSERT_TRUE(clipPlayer.audioFilePlay(0));
    EXPECT_EQ(1u, main.count("load 3"));
    EXPECT_TRUE(clipPlayer.freezeAudio(ZAZ_FREEZE));
    // A second clip replaces the first: its end is reported first.
    ASSERT_TRUE(clipPlayer.audioFilePlay(1));
    EXPECT_EQ(1u, observer.completed);
    EXPECT_TRUE(arbitrator.isActive(clipPlayer));
    ASSERT_TRUE(clipPlayer.audioFileStop(false));
    EXPECT_EQ(1u, observer.completed);
    EXPECT_TRUE(arbitrator.isActive(audio));
    // A decoder that refuses the clip leaves broadcast audio active.
    main.playsClips = false;
    EXPECT_FALSE(clipPlayer.audioFilePlay(1));
    EXPECT_TRUE(arbitrator.isActive(audio));
}

TEST_F(AudioIFTest, NotifierHasRoomForThreeObservers) {
    CountingObserver o[4];
    struct Step {
        const char* what;
        void (*act)(AudioIF&, CountingObserver*);
        unsigned heard[4];
    } steps[] = {
        {"three attached, a fourth ignored", [](AudioIF& a, CountingObserver* o) { for (int i = 0; i < 4; ++i) a.attach(o[i]); },
         {1, 1, 1, 0}},
        {"second detached, fourth now fits", [](AudioIF& a, CountingObserver* o) {
             a.detach(o[1]);
             a.attach(o[3]);
         },
         {1, 0, 1, 1}},
        {"attached twice hears twice", [](AudioIF& a, CountingObserver* o) {
             a.detach(o[2]);
             a.attach(o[0]);
         },
         {2, 0, 0, 1}},
        {"detach empties the first slot only", [](AudioIF& a, CountingObserver* o) { a.detach(o[0]); }, {1, 0, 0, 1}},
    };
    for (const Step& s : steps) {
        s.act(audio, o);
        for (CountingObserver& each : o) each.reset();
        decoderReports(AudioIF::STATUS_STARTED);
        decoderReports(AudioIF::STATUS_ERROR);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s.heard[i], o[i].started) << s.what << " observer " << i;
            EXPECT_EQ(s.heard[i], o[i].errors) << s.what << " observer " << i;
        }
    }
}

// The mend of the full queue: a decoding-started call-back that finds the monitor's 16 messages
// taken is kept and delivered after them, so the sound comes back.
TEST_F(AudioIFTest, ACallBackThatFindsTheQueueFullStillArrivesAfterTheQueuedOnes) {
    CountingObserver observer;
    audio.attach(observer);
    addStreams(false);
    for (int i = 0; i < 16; ++i) audio.audioStatus(AudioIF::STATUS_ERROR);
    ASSERT_EQ(16u, monitor.queued());
    ASSERT_TRUE(audio.startSelectedDVBAudio(nullptr));
    main.take();
    audio.audioStatus(7);  // replaced by the newer status below
    audio.audioStatus(AudioIF::STATUS_STARTED);
    EXPECT_EQ(16u, monitor.queued());
    monitor.deliverAll();
    EXPECT_EQ(16u, observer.errors);
    EXPECT_EQ(1u, observer.started);
    EXPECT_TRUE(has(main.take(), "volume 100"));
}

TEST_F(AudioIFTest, KeptCallBacksKeepTheirOrderBehindTheQueue) {
    for (int i = 0; i < 16; ++i) audio.audioStatus(7);
    audio.playbackComplete();                  // kept: clip complete
    audio.audioStatus(AudioIF::STATUS_ERROR);  // kept after it: it must not overtake
    EXPECT_EQ(std::vector<uintptr_t>(16, 7), monitor.kinds());
    // Each message the monitor handles makes room for one kept message, oldest first.
    ASSERT_TRUE(monitor.deliverOne());
    std::vector<uintptr_t> expected(15, 7);
    expected.push_back(100);
    EXPECT_EQ(expected, monitor.kinds());
    ASSERT_TRUE(monitor.deliverOne());
    expected.erase(expected.begin());
    expected.push_back(1);
    EXPECT_EQ(expected, monitor.kinds());
    monitor.deliverAll();
    // Once nothing is kept, call-backs go straight to the queue.
    audio.audioStatus(AudioIF::STATUS_ERROR);
    EXPECT_EQ(std::vector<uintptr_t>(1, 1), monitor.kinds());
}

// The audio decoder as a resource: a UI audio request takes it; when it is given back and nobody
// takes it, the clip player is stopped and the main service's audio is selected again (the
// decoder stopped when that fails); while the media player feeds the decoder only the clip player
// is stopped.
TEST_F(AudioIFTest, UiAudioRequestTakesTheDecoderAndItsReleaseRestoresBroadcastAudio) {
    ResourceArbitrator resources;
    AudioResourceManager manager(resources);
    ASSERT_TRUE(manager.initialise(1));
    manager.setPrimaryAudioIF(&audio);
    resourcetest::Presentation service;
    manager.setUIControlTask(&service);
    resourcetest::Client ui(0, "UI");
    auto takeAndGiveBack = [&] {
        std::unique_ptr<AudioProxy> proxy(AudioProxy::makeProxy(ui, manager));
        resources.processRequests(ui);
        EXPECT_TRUE(proxy->hasDevice());
        proxy.reset();
        resources.processRequests(ui);
    };
    takeAndGiveBack();
    EXPECT_EQ((std::vector<std::string>{"audio4161/256"}), service.selections);

    service.selects = false;
    main.calls.clear();
    takeAndGiveBack();
    EXPECT_TRUE(has(main.calls, "stop")) << "the broadcast audio could not be selected";

    audio.setTransportStreamSource(ZAZ_SOURCE_MEDIA_PLAYER);
    service.selections.clear();
    takeAndGiveBack();
    EXPECT_TRUE(service.selections.empty());

    service.active = false;
    takeAndGiveBack();
    EXPECT_TRUE(service.selections.empty()) << "no active service: nothing";
}

}  // namespace

}  // namespace audioiftest
