// The audio objects as the set-top makes them, over the media porting layer on the simulated chip
// with streams made by ffmpeg: silence until decoding starts, dual-mono MPEG audio layer II made by
// libtwolame (one language gains "und"; the other of two languages switches the decoder's channel
// without a restart), clips taking decoder 0 from broadcast audio, a call-back that finds the
// monitor's queue full, the HE-AAC level 2 flag by country, S/PDIF, and audio start-up failing with
// decoder 1.
#include "porting/media/zaz_spdif.h"
#include "slx/av/AudioArbitrator.h"
#include "slx/av/AudioDrivers.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioPreferences.h"
#include "slx/av/AudioOutputControl.h"
#include "slx/av/AudioStreamPmtParser.h"
#include "slx/av/Mp2AudioPlayer.h"
#include "slx/av/ZazAudioIF.h"
#include "slx/av/ZazSPDIF.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/slx/av/AudioTestSupport.h"
#include "tests/slx/av/PmtTestSupport.h"
#include "tests/support/TempRoot.h"
#include "utilities/CallbackMonitor.h"
#include "utilities/ZidadMutex.h"

#include <gtest/gtest.h>

#include <fstream>

namespace audioonchiptest {

namespace {

using namespace audiotest;

const int32_t kUnity = 8388608;

AudioDecoder::Settings decoderSettings() {
    AudioDecoder::Settings settings;
    get_audio_decode_handle(0)->getSettings(&settings);
    return settings;
}

AudioDecoder::Status decoderStatus() {
    AudioDecoder::Status status;
    get_audio_decode_handle(0)->getStatus(&status);
    return status;
}

// Sounding at full volume: unmuted, both channels at unity.
bool soundsAtFullVolume() {
    AudioDecoder::Settings s = decoderSettings();
    return !s.muted && s.volumeMatrix[0][0] == kUnity && s.volumeMatrix[1][1] == kUnity;
}

// Sounding at full volume on the first channel of a dual-mono stream only.
bool soundsOnTheFirstChannel() {
    AudioDecoder::Settings s = decoderSettings();
    return !s.muted && s.volumeMatrix[0][0] == kUnity && s.volumeMatrix[1][1] == 0;
}

class AudioOnChipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(mediatest::audioStreamsFolder().empty());
        ASSERT_TRUE(drivers.initialise());
        audio = drivers.audioIF();
        ASSERT_TRUE(audio->open());
        audio->attach(observer);
        audio->setPreference(Audio::Preferences(LanguageCode("ger")));
    }
    void TearDown() override {
        if (audio != nullptr) {
            audio->stopAudio(false);
            audio->detach(observer);
            audio->close();
        }
    }

    // The service of an audio test stream: its PMT in the store, its PCR on the clock, the
    // audio on source 0.
    void tuneTo(const std::string& name) {
        std::string path = mediatest::audioStreamsFolder() + "/" + name;
        std::unique_ptr<PMT> pmt = pmtOfFile(path);
        ASSERT_TRUE(pmt);
        {
            ZidadMutexLock lock(audio->getAudioStreamsMutex());
            audio->getAudioStreams().removeStreams();
            AudioStreamPmtParser(audio->getAudioStreams()).parse(*pmt);
        }
        ASSERT_EQ(1, ZAZ_StcSetPcrPid(ZAZ_StcOpen(0), pmt->pcrPid()));
        ASSERT_TRUE(audio->setTransportStreamSource(0));
        packets = mediatest::packetsOf(mediatest::readFile(path));
    }
    std::string offeredLanguages() {
        ZidadMutexLock lock(audio->getAudioStreamsMutex());
        return describe(audio->getAudioStreams().begin()->languages());
    }
    AudioChannelMode channelMode() {
        ZidadMutexLock lock(audio->getAudioStreamsMutex());
        return audio->getAudioChannelMode();
    }
    // Whether the player owns decoder 0; the "AudioMonitor" thread hands it over under the audio mutex.
    bool owns(AnyArbitratedAudioPlayer& player) {
        ZidadMutexLock lock(audio->getAudioStreamsMutex());
        return drivers.arbitrator()->isActive(player);
    }

    mediatest::MediaLayer layer;
    AudioDrivers drivers;
    AudioIF* audio = nullptr;
    CountingObserver observer;
    mediatest::Bytes packets;
};

TEST_F(AudioOnChipTest, AStreamStaysSilentUntilItDecodes) {
    mediatest::ManualClock clock;
    tuneTo("languages.ts");
    ASSERT_TRUE(audio->startSelectedDVBAudio(nullptr));
    EXPECT_EQ(0x101u, audio->getAudioPid());
    EXPECT_TRUE(decoderSettings().muted);
    mediatest::deliver(packets);
    clock.advance(2 * 90000);
    ASSERT_TRUE(mediatest::waitFor([&] { return observer.started > 0; }));
    EXPECT_TRUE(mediatest::waitFor(soundsAtFullVolume));
    // A client's mute survives the next start; its unmute brings the sound back.
    AnyAudioOutputControl& output = audio->getAudioOutputControl();
    int client = output.registerClient();
    output.muteOn(client);
    ASSERT_TRUE(audio->stopAudio(false));
    observer.reset();
    ASSERT_TRUE(audio->startSelectedDVBAudio(nullptr));
    mediatest::deliver(packets);
    clock.advance(2 * 90000);
    ASSERT_TRUE(mediatest::waitFor([&] { return observer.started > 0; }));
    EXPECT_TRUE(decoderSettings().muted);
    ASSERT_TRUE(mediatest::waitFor([] { return g_mainAudioRunning.load(); }));
    output.muteOff(client);
    EXPECT_TRUE(soundsAtFullVolume());
}

TEST_F(AudioOnChipTest, AOneLanguageDualMonoStreamGainsUndOnceDecoding) {
    mediatest::ManualClock clock;
    tuneTo("dual-mono-one.ts");
    EXPECT_EQ("ger/0/2", offeredLanguages());
    ASSERT_TRUE(audio->startSelectedDVBAudio(nullptr));
    mediatest::deliver(packets);
    clock.advance(2 * 90000);
    ASSERT_TRUE(mediatest::waitFor([&] { return offeredLanguages() == "ger/0/0 und/0/1"; }));
    ArrayOfAudioSource sources;
    audio->getAvailableSources(sources);
    EXPECT_EQ("770:ger/0", describe(sources));
    // Switched to the first channel, the one of the announced language, without a restart: the
    // frames delivered before the switch all played.
    EXPECT_EQ(AUDIO_MODE_FIRST_CHANNEL, channelMode());
    EXPECT_TRUE(mediatest::waitFor([] { return decoderSettings().dualMonoMode == 1; }));
    EXPECT_TRUE(mediatest::waitFor([] { return decoderStatus().framesDecoded > 30; }));
    EXPECT_TRUE(mediatest::waitFor(soundsOnTheFirstChannel));
}

TEST_F(AudioOnChipTest, ChoosingTheOtherOfTwoLanguagesSwitchesTheChannelWithoutARestart) {
    mediatest::ManualClock clock;
    tuneTo("dual-mono-two.ts");
    EXPECT_EQ("ger/0/0 eng/0/1", offeredLanguages());
    ASSERT_TRUE(audio->startSelectedDVBAudio(nullptr));
    EXPECT_EQ(AUDIO_MODE_FIRST_CHANNEL, channelMode());
    mediatest::deliver(packets);
    clock.advance(90000 / 2);
    ASSERT_TRUE(mediatest::waitFor([] { return decoderStatus().framesDecoded > 5; }));
    ASSERT_TRUE(mediatest::waitFor(soundsOnTheFirstChannel));
    struct Case {
        const char* language;
        AudioChannelMode mode;
        int dualMonoWord;     // the chip's: 1 plays the first channel, 2 the second
        bool firstChannelOn;  // the left term of the volume matrix
    } cases[] = {{"eng", AUDIO_MODE_SECOND_CHANNEL, 2, false}, {"ger", AUDIO_MODE_FIRST_CHANNEL, 1, true}};
    for (const Case& c : cases) {
        uint64_t before = decoderStatus().framesDecoded;
        ASSERT_TRUE(audio->selectSource(source(0x301, 0, c.language))) << c.language;
        ASSERT_TRUE(audio->startSelectedDVBAudio(nullptr)) << c.language;
        EXPECT_EQ(c.mode, channelMode()) << c.language;
        EXPECT_EQ(c.dualMonoWord, decoderSettings().dualMonoMode) << c.language;
        EXPECT_EQ(c.firstChannelOn, decoderSettings().volumeMatrix[0][0] != 0) << c.language;
        EXPECT_EQ(!c.firstChannelOn, decoderSettings().volumeMatrix[1][1] != 0) << c.language;
        clock.advance(90000 / 5);
        EXPECT_TRUE(mediatest::waitFor([&] { return decoderStatus().framesDecoded > before; })) << c.language;
    }
    AudioChannelInfo info = 0;
    EXPECT_TRUE(audio->getAudioChannelInfo(info));
    EXPECT_EQ(AUDIO_CHANNELS_DUAL_MONO, info);
}

TEST_F(AudioOnChipTest, AClipTakesDecoderZeroAndGivesItBack) {
    ASSERT_FALSE(mediatest::streamsFolder().empty());
    mediatest::Bytes clip = mediatest::readFile(mediatest::streamPath("clip.mp2"));
    ASSERT_FALSE(clip.empty());
    tuneTo("languages.ts");
    ASSERT_TRUE(audio->startSelectedDVBAudio(nullptr));
    CountingObserver clipObserver;
    AnyMp2AudioPlayer& clips = audio->getMp2AudioPlayer();
    clips.attach(clipObserver);
    ASSERT_TRUE(clips.audioFileLoad(clip.data(), static_cast<long>(clip.size())));
    ASSERT_TRUE(clips.audioFilePlay(1));
    EXPECT_TRUE(owns(static_cast<Mp2AudioPlayer&>(clips)));
    EXPECT_EQ(8192u, audio->getAudioPid());
    EXPECT_FALSE(audio->startSelectedDVBAudio(nullptr));
    ASSERT_TRUE(mediatest::waitFor([&] { return clipObserver.completed > 0; }));
    EXPECT_TRUE(owns(*audio));
    EXPECT_TRUE(audio->startSelectedDVBAudio(nullptr));
    EXPECT_EQ(0x101u, audio->getAudioPid());
    clips.detach(clipObserver);
}

// The mend of the full queue on the real monitor: with its thread stopped and 16 call-backs
// waiting, the decoder's decoding-started call-back is kept; once the thread runs again it
// arrives after them and the sound comes back.
TEST_F(AudioOnChipTest, TheSoundComesBackWhenTheMonitorQueueWasFullAtTheStart) {
    mediatest::ManualClock clock;
    CallbackMonitor* monitor = drivers.monitor();
    monitor->stop();
    for (int i = 0; i < 16; ++i) audio->audioStatus(AudioIF::STATUS_ERROR);
    tuneTo("languages.ts");
    ASSERT_TRUE(audio->startSelectedDVBAudio(nullptr));
    mediatest::deliver(packets);
    clock.advance(2 * 90000);
    ASSERT_TRUE(mediatest::waitFor([] { return g_mainAudioRunning.load(); }));
    EXPECT_TRUE(decoderSettings().muted);
    ASSERT_TRUE(monitor->run());
    ASSERT_TRUE(mediatest::waitFor([&] { return observer.started > 0; }));
    EXPECT_EQ(16u, observer.errors.load());
    EXPECT_TRUE(mediatest::waitFor(soundsAtFullVolume));
}

class ZazAudioIFTest : public ::testing::Test {
protected:
    mediatest::MediaLayer layer;
};

class Listener : public AnyAudioStatusListener {
public:
    void audioStatus(ZAZ_AudioStatus) override {}
    void playbackComplete() override {}
};

TEST_F(ZazAudioIFTest, HeAacLevel2ReachesThePortingLayerOnlyInTheNordicCountries) {
    ZazAudioIF decoder;
    ASSERT_TRUE(decoder.initialise(0));
    ASSERT_TRUE(decoder.open());
    EXPECT_FALSE(decoder.open());
    Listener listener;
    struct Case {
        CountryCode country;
        bool level2;
        uint32_t expected;
    } cases[] = {{2, true, 1},  {3, true, 1},  {8, true, 1},     {12, true, 1}, {8, false, 0},
                 {13, true, 0}, {5, true, 0},  {0xFFFF, true, 0}, {1, true, 0}};
    for (const Case& c : cases) {
        ZAZ_SetAudioStreamHeAACL2Status(c.expected ? 0 : 1);
        decoder.setCountry(c.country);
        ASSERT_TRUE(decoder.audioStart(0x100, listener, AudioStreamTypes::HE_AAC_LATM_L2, c.level2)) << c.country;
        EXPECT_EQ(c.expected, zaz_AudioGetHeAACL2Status()) << c.country;
        ASSERT_TRUE(decoder.audioStop());
    }
    decoder.close();
}

TEST(ZazAudioIFMappingTest, StreamTypesAndChannelModes) {
    const ZAZ_AudioStreamType start[] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 5, 7, 0};
    for (unsigned type = 0; type < 12; ++type) EXPECT_EQ(start[type], ZazAudioIF::portingStreamType(type)) << type;
    const AudioStreamType back[] = {0, 1, 2, 3, 4, 9, 0, 10, 0};
    for (unsigned type = 0; type < 9; ++type) EXPECT_EQ(back[type], ZazAudioIF::streamTypeOfPorting(type)) << type;
    const uint32_t modes[] = {0, 2, 3, 1, 0};
    for (unsigned mode = 0; mode < 5; ++mode) EXPECT_EQ(modes[mode], ZazAudioIF::portingChannelMode(mode)) << mode;
}

TEST_F(ZazAudioIFTest, SupportedTypesAndThePauseModeKept) {
    ZazAudioIF decoder;
    EXPECT_FALSE(decoder.isAudioStreamTypeSupported(0));  // not initialised
    ASSERT_TRUE(decoder.initialise(0));
    for (AudioStreamType type = 0; type <= 10; ++type) EXPECT_TRUE(decoder.isAudioStreamTypeSupported(type)) << type;
    EXPECT_FALSE(decoder.isAudioStreamTypeSupported(11));
    ASSERT_TRUE(decoder.open());
    // Only a changed mode reaches the porting layer: with a clip playing it answers each change.
    ASSERT_FALSE(mediatest::streamsFolder().empty());
    mediatest::Bytes clip = mediatest::readFile(mediatest::streamPath("clip.mp2"));
    Listener listener;
    ASSERT_TRUE(decoder.audioFileLoad(clip.data(), static_cast<long>(clip.size())));
    ASSERT_TRUE(decoder.audioPlaySample(0, listener));
    EXPECT_FALSE(decoder.audioPause(ZAZ_PLAY_NORMAL_SPEED));  // the stored mode
    EXPECT_TRUE(decoder.audioPause(ZAZ_FREEZE));
    EXPECT_EQ(0, get_audio_decode_handle(0)->trickRate());
    ZAZ_AudioPause(mediatest::MediaLayer::audio(0), 1);  // resumed behind its back
    EXPECT_FALSE(decoder.audioPause(ZAZ_FREEZE));
    EXPECT_EQ(1000, get_audio_decode_handle(0)->trickRate());
    EXPECT_TRUE(decoder.audioStop());
    decoder.close();
    AudioChannelInfo info = 9;
    EXPECT_FALSE(decoder.getAudioChannelInfo(info));  // closed
    EXPECT_EQ(0u, decoder.getAudioStreamType());
}

TEST_F(ZazAudioIFTest, SpdifWorksOnlyWhileTheMainDecoderIsOpen) {
    ZazAudioIF decoder;
    ZazSPDIF spdif;
    ASSERT_TRUE(decoder.initialise(0));
    decoder.registerExtension(spdif);
    // Every query and setting in turn.
    auto everything = [&spdif] {
        std::string out = std::to_string(spdif.getMaximumAudioDelay());
        out += " " + std::to_string(spdif.getDefaultAudioDelay());
        out += " " + std::to_string(spdif.getAudioDelay());
        out += " " + std::to_string(spdif.enable(true));
        out += " " + std::to_string(spdif.setAudioDelay(100));
        out += " " + std::to_string(spdif.setSCMS(false, true));
        out += " " + std::to_string(spdif.setAudioOutput(1));
        return out;
    };
    EXPECT_EQ("0 0 0 0 0 0 0", everything());
    ASSERT_TRUE(decoder.open());
    // The output type is taken whatever the porting layer answers (it restarts no audio here).
    EXPECT_EQ("400 0 0 1 1 1 1", everything());
    EXPECT_EQ(100, spdif.getAudioDelay());
    uint32_t protection = 9;
    ZAZ_GetSPDIFCopyProtection(&protection);
    EXPECT_EQ(1u, protection);
    EXPECT_FALSE(spdif.setAudioDelay(-1));
    EXPECT_EQ(100, spdif.getAudioDelay());
    EXPECT_TRUE(spdif.setAudioOutput(0));
    decoder.close();
    EXPECT_EQ("0 0 0 0 0 0 0", everything());
}

TEST(AudioDriversTest, AudioStartUpFailsWithEitherDecoder) {
    TempRoot root;
    root.makeFolder("/sys/quolt/refuse");
    for (const char* refused : {"1", "0", ""}) {
        std::ofstream(root.at("/sys/quolt/refuse/ZAZ_AudioInit")) << refused;
        AudioDrivers drivers;
        EXPECT_FALSE(drivers.initialise()) << "refused: " << refused;
        EXPECT_EQ(nullptr, drivers.audioIF()) << "refused: " << refused;
    }
    std::remove(root.at("/sys/quolt/refuse/ZAZ_AudioInit").c_str());
    AudioDrivers drivers;
    ASSERT_TRUE(drivers.initialise());
    ASSERT_NE(nullptr, drivers.audioIF());
    EXPECT_EQ(drivers.spdif(), drivers.audioIF()->getSPDIFOutputControl());
    EXPECT_TRUE(drivers.arbitrator()->isActive(*drivers.audioIF()));
}

}  // namespace

}  // namespace audioonchiptest
