// The audio module over the simulated chip: volume and its mapping, repeated and failed starts,
// output routing, the audio description mix, restarts, and MPEG audio clips.
#include "tests/porting/media/MediaTestSupport.h"

#include "porting/media/zaz_section_filter.h"
#include "tests/support/TestRootFolder.h"
#include "utilities/os/zidad_debug.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace mediaaudiotest {

namespace {

using namespace mediatest;

// Full volume as a fixed-point factor: 8388608 is 2 to the power 23. Half of it, 4194304, is what
// volume 50 must give.
const int32_t kUnity = 8388608;

// The tests reach the module through its handles and then read the simulated chip directly, so
// they check what arrived at the decoders and outputs and not only the return values.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing streams folder
        // shows up here and not as a failed playback later.
        ASSERT_FALSE(streamsFolder().empty());
        ChipPlatform::Configuration configuration;
        ChipPlatform::instance().getConfiguration(&configuration);
        m_dac = configuration.audioDac;
        m_spdif = configuration.spdifOutput;
        m_hdmi = configuration.hdmiOutput;
    }

    static ZAZ_AudioHandle main() { return MediaLayer::audio(0); }
    static ZAZ_AudioHandle description() { return MediaLayer::audio(1); }
    // Decoder numbers differ from handle numbers: handle 1 is the audio description, but its audio
    // runs on decoder 2. Decoder 1 appears in the routing test as a source of compressed output.
    static AudioDecoder* decoder(unsigned i) { return get_audio_decode_handle(i); }

    // Starts the stream's audio against the PCR of its video PID and plays it all.
    void startAndPlay(const TestStream& stream, void* user = reinterpret_cast<void*>(1)) {
        // The ASSERTs in this helper end only the helper, not the calling test. Callers that need
        // playback therefore wait for a running flag or a playable event themselves.
        ASSERT_EQ(1, ZAZ_StcSetPcrPid(ZAZ_StcOpen(0), stream.videoPid));
        // The user value is also the key under which the event log is asked later: a start with
        // user 1 is checked with count(1, ...) and of(1).
        ASSERT_EQ(1, ZAZ_AudioStart(main(), stream.audioPid, user, EventLog::audio, stream.audioType()));
        deliver(stream.packets);
        // In the 90 kHz units of MPEG time stamps this is two seconds. The packets must be
        // delivered first, so that there is something to play when time moves on.
        m_clock.advance(2 * 90000);
    }
    // A muted output reads as -1, which no volume maps to. A comparison with an expected volume
    // thus also proves that the output is not muted.
    static int32_t left(AudioOutput* output) {
        AudioOutput::Settings settings;
        output->getSettings(&settings);
        return settings.muted ? -1 : settings.leftVolume;
    }
    // Reads the settings afresh on each call, so two calls around a volume change see the old and
    // the new values.
    static AudioDecoder::Settings settingsOf(unsigned i) {
        AudioDecoder::Settings settings;
        decoder(i)->getSettings(&settings);
        return settings;
    }

    // Members are built in this order before SetUp runs and destroyed in reverse, so the clock
    // goes away before the layer.
    MediaLayer m_layer;
    ManualClock m_clock;
    // These point at outputs obtained from the chip platform. The fixture only borrows them and
    // deletes none.
    AudioOutput* m_dac = nullptr;
    AudioOutput* m_spdif = nullptr;
    HdmiOutput* m_hdmi = nullptr;
};

TEST_F(AudioTest, VolumeMapsLinearlyAndNeedsTheDecodersFirstNotification) {
    EXPECT_EQ(kUnity, zaz_AudioCalculateVolume(100));
    EXPECT_EQ(4194304, zaz_AudioCalculateVolume(50));
    // One hundredth of 8388608 is 83886.08, and the result is the whole number below it.
    EXPECT_EQ(83886, zaz_AudioCalculateVolume(1));
    // Values outside 0 to 100 are clamped: 130 counts as 100 and -5 as 0.
    EXPECT_EQ(kUnity, zaz_AudioCalculateVolume(130));
    EXPECT_EQ(0, zaz_AudioCalculateVolume(-5));

    TestStream stream("mpeg2-4x3-mp2-stereo");
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(ZAZ_StcOpen(0), stream.videoPid));
    // Started by hand and not with startAndPlay, because the test needs the moment between the
    // start and the first packets.
    ASSERT_EQ(1, ZAZ_AudioStart(main(), stream.audioPid, reinterpret_cast<void*>(1), EventLog::audio, ZAZ_AUDIO_MPEG));
    // Before the decoder's first notification a non-zero volume is refused; 0 is always taken.
    EXPECT_EQ(0, ZAZ_AudioVolume(main(), 50));
    EXPECT_EQ(1, ZAZ_AudioVolume(main(), 0));
    EXPECT_TRUE(settingsOf(0).muted);
    deliver(stream.packets);
    m_clock.advance(2 * 90000);
    // The flag is waited for, as the decoder's notification need not have been handled when
    // advance returns. Only after it is a volume such as 50 accepted.
    ASSERT_TRUE(waitFor([] { return g_mainAudioRunning.load(); }));
    EXPECT_EQ(1, ZAZ_AudioVolume(main(), 50));
    // The volume sits on the diagonal of the matrix, one term per channel. The zero off the
    // diagonal shows that the channels are not mixed into each other.
    EXPECT_EQ(4194304, settingsOf(0).volumeMatrix[0][0]);
    EXPECT_EQ(4194304, settingsOf(0).volumeMatrix[1][1]);
    EXPECT_EQ(0, settingsOf(0).volumeMatrix[0][1]);
    EXPECT_EQ(4194304, left(m_spdif));
    EXPECT_EQ(4194304, left(m_dac));
    EXPECT_EQ(4194304, left(&m_hdmi->audio()));
    // Leaves the outputs at full volume, which the mute below needs: an unchanged output can then
    // be told from one set to 0.
    EXPECT_EQ(1, ZAZ_AudioVolume(main(), 100));
    EXPECT_EQ(kUnity, settingsOf(0).volumeMatrix[0][0]);
    EXPECT_EQ(kUnity, left(m_dac));
    // Muting PCM outputs mutes the decoder only.
    EXPECT_EQ(1, ZAZ_AudioVolume(main(), 0));
    EXPECT_TRUE(settingsOf(0).muted);
    // Still the value of the call with 100. Had the 0 reached the DAC, this would read 0 or, if
    // muted, -1.
    EXPECT_EQ(kUnity, left(m_dac));
}

// AC-3 plays at 0.7 of the volume on each output, the decoder at the whole.
TEST_F(AudioTest, Ac3OutputsPlayAtSevenTenths) {
    TestStream stream("mpeg2-4x3-ac3-mono");
    startAndPlay(stream);
    ASSERT_TRUE(waitFor([] { return g_mainAudioRunning.load(); }));
    ASSERT_EQ(1, ZAZ_AudioVolume(main(), 100));
    EXPECT_EQ(kUnity, settingsOf(0).volumeMatrix[0][0]);
    // 0.7 times 8388608 is 5872025.6, and the fraction is dropped.
    EXPECT_EQ(5872025, left(m_spdif));
    EXPECT_EQ(5872025, left(m_dac));
    EXPECT_EQ(5872025, left(&m_hdmi->audio()));
}

// The dual-mono mode word picks the channel a dual-mono stream plays.
TEST_F(AudioTest, ChannelModeSetsTheDualMonoWordAndTheVolumeTerms) {
    TestStream stream("mpeg2-4x3-mp2-stereo");
    startAndPlay(stream);
    ASSERT_TRUE(waitFor([] { return g_mainAudioRunning.load(); }));
    // Volume 50 makes a term that carries the volume, 4194304, distinct from both a silenced term,
    // 0, and full volume.
    ASSERT_EQ(1, ZAZ_AudioVolume(main(), 50));
    struct Case {
        // The mode is the module's argument and the word is what the decoder gets. They are
        // numbered differently: modes 1, 2, 3 and 0 give words 0, 1, 2 and 3.
        uint32_t mode;
        int word;
        int32_t first, second;
    };
    // Word 1 gives only the first direct term the volume, word 2 only the second.
    const Case cases[] = {{1, 0, 4194304, 4194304}, {2, 1, 4194304, 0}, {3, 2, 0, 4194304}, {0, 3, 4194304, 4194304}};
    // The cases build on each other without a reset. Mode 2 silences the second term and mode 3
    // must bring it back while silencing the first; mode 0 at the end must restore both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(1, ZAZ_SetAudioChannelMode(main(), c.mode));
        EXPECT_EQ(c.word, settingsOf(0).dualMonoMode);
        EXPECT_EQ(c.first, settingsOf(0).volumeMatrix[0][0]);
        EXPECT_EQ(c.second, settingsOf(0).volumeMatrix[1][1]);
    }
}

TEST_F(AudioTest, StartingTheSameStreamTwiceSendsNoSecondEvent) {
    TestStream stream("h264-sar64x45-aac-stereo");
    startAndPlay(stream);
    ASSERT_TRUE(waitFor([] { return EventLog::instance().count(1, ZAZ_AUDIO_PLAYABLE) > 0; }));
    // Lets pending notifications finish before the events are counted. A late event of the first
    // start would otherwise be taken for one sent by the second.
    ChipNotifier::instance().waitIdle();
    unsigned events = static_cast<unsigned>(EventLog::instance().of(1).size());
    EXPECT_EQ(0u, EventLog::instance().count(1, ZAZ_AUDIO_ERROR));
    // The repeated start reports success although it changes nothing: the handle stays in the
    // decoding state and the log does not grow.
    EXPECT_EQ(1, ZAZ_AudioStart(main(), stream.audioPid, reinterpret_cast<void*>(1), EventLog::audio, stream.audioType()));
    m_clock.advance(90000);
    EXPECT_EQ(events, EventLog::instance().of(1).size());
    EXPECT_EQ(ZAZ_AUDIO_STATE_DECODING, main()->state);
}

// A start that found no PID channel is tried again when repeated (not taken as the stream already
// decoding), and plays once a channel can be opened.
TEST_F(AudioTest, AStartThatFoundNoPidChannelIsTriedAgain) {
    TestStream stream("mpeg2-4x3-mp2-stereo");
    std::vector<PidChannel*> taken;
    // Uses up the demux's channels by asking as many times as it has any. An open may return null
    // once none is left, so only real channels are kept for release.
    for (unsigned pid = 0x1000; pid < 0x1000 + Demux::PID_CHANNELS; ++pid) {
        PidChannel* channel = Demux::instance().openPidChannel(Demux::instance().parserBand(2), pid);
        if (channel != nullptr) taken.push_back(channel);
    }
    ASSERT_EQ(0, ZAZ_AudioStart(main(), stream.audioPid, reinterpret_cast<void*>(1), EventLog::audio, ZAZ_AUDIO_MPEG));
    EXPECT_EQ(0, ZAZ_AudioStart(main(), stream.audioPid, reinterpret_cast<void*>(1), EventLog::audio, ZAZ_AUDIO_MPEG));
    // One error for each of the two calls. A second call taken for an already running stream would
    // have returned 1 and added no error.
    EXPECT_EQ(2u, EventLog::instance().count(1, ZAZ_AUDIO_ERROR));
    EXPECT_FALSE(decoder(0)->isStarted());
    // The demux is a single shared instance, so the channels must be handed back before the next
    // start can get one.
    for (PidChannel* channel : taken) Demux::instance().closePidChannel(channel);
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(ZAZ_StcOpen(0), stream.videoPid));
    EXPECT_EQ(1, ZAZ_AudioStart(main(), stream.audioPid, reinterpret_cast<void*>(1), EventLog::audio, ZAZ_AUDIO_MPEG));
    EXPECT_TRUE(decoder(0)->isStarted());
    deliver(stream.packets);
    m_clock.advance(2 * 90000);
    EXPECT_TRUE(waitFor([] { return EventLog::instance().count(1, ZAZ_AUDIO_PLAYABLE) > 0; }));
}

// A new SPDIF delay while decoding restarts audio; the volume in force is kept.
TEST_F(AudioTest, ARestartKeepsTheVolumeInForce) {
    TestStream stream("mpeg2-4x3-mp2-stereo");
    startAndPlay(stream);
    ASSERT_TRUE(waitFor([] { return g_mainAudioRunning.load(); }));
    ASSERT_EQ(1, ZAZ_AudioVolume(main(), 60));
    // Filled in a scope of its own, so that the name status is free for the reading after the
    // restart.
    uint64_t framesBefore = 0;
    {
        AudioDecoder::Status status;
        decoder(0)->getStatus(&status);
        framesBefore = status.framesReceived;
    }
    // 120 is in milliseconds and must arrive unchanged as the SPDIF output's additional delay.
    EXPECT_EQ(1, ZAZ_AudioDelay(main(), 120));
    AudioOutput::Settings spdif;
    m_spdif->getSettings(&spdif);
    EXPECT_EQ(120u, spdif.additionalDelayMs);
    AudioDecoder::Status status;
    decoder(0)->getStatus(&status);
    EXPECT_TRUE(status.started);
    // The received frame count is lower than before only if the decoder began counting again. No
    // packets are delivered in between, so it cannot have caught up.
    EXPECT_LT(status.framesReceived, framesBefore);  // a new start
    // The restart has to put the volume back on the decoder and on the outputs, and the handle
    // must still hold the 60 that was asked for.
    EXPECT_EQ(zaz_AudioCalculateVolume(60), settingsOf(0).volumeMatrix[0][0]);
    EXPECT_EQ(zaz_AudioCalculateVolume(60), left(m_dac));
    EXPECT_EQ(60, main()->volume);
    ZAZ_AudioStop(main());
    // With the audio stopped there is nothing to restart, and 3 is the result that says so.
    EXPECT_EQ(3, zaz_AudioRestart());  // not decoding
}

// Output routing by codec, digital output choice and what the HDMI sink accepts.
TEST_F(AudioTest, OutputsAreRoutedByCodecChoiceAndSink) {
    const AudioConnector d0 = AudioConnector::decoder(0, AudioConnector::STEREO);
    const AudioConnector d0m = AudioConnector::decoder(0, AudioConnector::MULTICHANNEL);
    const AudioConnector d0c = AudioConnector::decoder(0, AudioConnector::COMPRESSED);
    const AudioConnector d1c = AudioConnector::decoder(1, AudioConnector::COMPRESSED);
    const AudioConnector none = AudioConnector::none();
    // UNREADABLE attaches no sink at all. The two NEITHER values take no compressed format and
    // differ in their PCM channels, 2 or 6, which decides between stereo and multichannel output.
    enum Sink { UNREADABLE, NEITHER_2CH, NEITHER_6CH, AC3_ONLY, EAC3_ONLY, BOTH };
    struct Case {
        const char* what;
        unsigned codec;
        uint32_t choice;
        Sink sink;
        // An hdmi of none stands for an empty input list, not for a connector that is really
        // attached.
        AudioConnector spdif, hdmi;
        bool digitalCompressed;
    };
    // In these rows the compressed flag follows SPDIF, even where HDMI carries PCM. Compressed
    // AC-3 and DTS come from decoder 1. For E-AC-3, SPDIF takes decoder 0, and HDMI takes decoder
    // 1 if the sink accepts E-AC-3, else the same decoder 0 output as SPDIF.
    const Case cases[] = {
        {"MPEG to PCM", AUDIO_CODEC_MPEG, 0, BOTH, d0, d0, false},
        {"MPEG with compressed choice stays PCM", AUDIO_CODEC_MPEG, 1, BOTH, d0, d0, false},
        {"HDMI status unreadable: no HDMI input", AUDIO_CODEC_AC3, 1, UNREADABLE, d1c, none, true},
        {"AC-3, PCM choice", AUDIO_CODEC_AC3, 0, BOTH, d0, d0, false},
        {"AC-3 compressed to a sink taking AC-3", AUDIO_CODEC_AC3, 1, AC3_ONLY, d1c, d1c, true},
        {"AC-3 compressed to a sink taking E-AC-3 only", AUDIO_CODEC_AC3, 1, EAC3_ONLY, d1c, d1c, true},
        {"AC-3 compressed, sink takes neither, 6 PCM channels", AUDIO_CODEC_AC3, 1, NEITHER_6CH, d1c, d0m, true},
        {"AC-3 compressed, sink takes neither, 2 PCM channels", AUDIO_CODEC_AC3, 1, NEITHER_2CH, d1c, d0, true},
        {"E-AC-3 compressed to a sink taking E-AC-3", AUDIO_CODEC_EAC3, 1, BOTH, d0c, d1c, true},
        {"E-AC-3 compressed to a sink taking AC-3 only", AUDIO_CODEC_EAC3, 1, AC3_ONLY, d0c, d0c, true},
        {"E-AC-3, PCM choice", AUDIO_CODEC_EAC3, 0, BOTH, d0, d0, false},
        {"DTS always compressed on SPDIF", AUDIO_CODEC_DTS, 0, BOTH, d1c, d0, true},
        {"DTS compressed", AUDIO_CODEC_DTS, 1, BOTH, d1c, d1c, true},
        {"DTS-HD compressed: HDMI PCM", AUDIO_CODEC_DTS_HD, 1, BOTH, d1c, d0, true},
        {"AAC compressed choice stays PCM", AUDIO_CODEC_AAC_ADTS, 1, BOTH, d0, d0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the sink of the previous case. The UNREADABLE case relies on this, since it
        // attaches nothing afterwards.
        m_hdmi->detachSink();
        if (c.sink != UNREADABLE) {
            // The fields are set by position: the second is AC-3, the third E-AC-3 and the fifth
            // the number of PCM channels. EAC3_ONLY, for example, gives false, true and 2 there.
            HdmiOutput::Status sink = {true, c.sink == AC3_ONLY || c.sink == BOTH, c.sink == EAC3_ONLY || c.sink == BOTH, true,
                                       c.sink == NEITHER_6CH ? 6u : 2u, true, {}, 0};
            m_hdmi->attachSink(sink);
        }
        // Clears what the previous case left, so that the compressed flag read below comes from
        // this connect alone.
        zaz_audio_clear_output_flags();
        zaz_AudioOutputConnect(c.codec, c.choice);
        // The DAC gets decoder 0 in stereo in every case, whatever the codec, the choice or the
        // sink.
        EXPECT_EQ(std::vector<AudioConnector>({d0}), m_dac->inputs());
        EXPECT_EQ(std::vector<AudioConnector>({c.spdif}), m_spdif->inputs());
        std::vector<AudioConnector> hdmi = m_hdmi->audio().inputs();
        EXPECT_EQ(c.hdmi.isNone() ? std::vector<AudioConnector>() : std::vector<AudioConnector>({c.hdmi}), hdmi);
        EXPECT_EQ(c.digitalCompressed, zaz_audio_digital_compressed());
    }
    // A board without SPDIF: the DAC is routed all the same.
    ChipPlatform::instance().setSpdifPresent(false);
    unsigned index = 0;
    ZAZ_AudioOpenParams params = {index, 0};
    // The module is opened again after the board has changed, here without SPDIF and below with
    // it, so that it works with the outputs now present.
    ZAZ_AudioOpen(&params);
    zaz_AudioOutputConnect(AUDIO_CODEC_MPEG, 0);
    EXPECT_EQ(std::vector<AudioConnector>({d0}), m_dac->inputs());
    // The platform is a shared instance, so SPDIF is put back before the last open.
    ChipPlatform::instance().setSpdifPresent(true);
    ZAZ_AudioOpen(&params);
}

// The audio description mix: every output takes the mixer of the main and the description
// decoder (HDMI only when a sink is connected); stopping it routes the main audio back.
TEST_F(AudioTest, AudioDescriptionIsMixedIntoEveryOutput) {
    const AudioConnector d0 = AudioConnector::decoder(0, AudioConnector::STEREO);
    const AudioConnector d2 = AudioConnector::decoder(2, AudioConnector::STEREO);
    const AudioConnector mixer = get_audio_mixer_handle(0)->connector();
    TestStream stream("mpeg2-4x3-mp2-stereo");
    // Both passes run the same steps; only the expected HDMI input differs. The reset gives the
    // second pass a fresh start, and the sink is attached before audio starts so that routing
    // finds it.
    for (bool hdmiConnected : {false, true}) {
        SCOPED_TRACE(hdmiConnected ? "HDMI connected" : "no HDMI sink");
        MediaLayer::reset();
        if (hdmiConnected) m_hdmi->attachSink(HdmiOutput::Status{true, true, true, false, 2, true, {}, 0});
        startAndPlay(stream);
        // No packets are delivered after this start, so the description need not play. The test
        // checks only the routing and that the decoder was started.
        ASSERT_EQ(1, ZAZ_AudioStart(description(), 0x1234, reinterpret_cast<void*>(2), EventLog::audio, ZAZ_AUDIO_MPEG));
        EXPECT_TRUE(description()->adActive);
        EXPECT_EQ(std::vector<AudioConnector>({d0, d2}), get_audio_mixer_handle(0)->inputs());
        AudioMixer::Settings mixerSettings;
        get_audio_mixer_handle(0)->getSettings(&mixerSettings);
        // The main decoder is the master of the mix, not the description.
        EXPECT_EQ(d0, mixerSettings.master);
        EXPECT_EQ(std::vector<AudioConnector>({mixer}), m_dac->inputs());
        EXPECT_EQ(std::vector<AudioConnector>({mixer}), m_spdif->inputs());
        EXPECT_EQ(hdmiConnected ? std::vector<AudioConnector>({mixer}) : std::vector<AudioConnector>(), m_hdmi->audio().inputs());
        EXPECT_EQ(decoder(2), settingsOf(0).descriptionDecoder);
        EXPECT_TRUE(decoder(0)->isStarted());
        EXPECT_TRUE(decoder(2)->isStarted());
        SyncChannel::Settings sync;
        zaz_StcGetSyncChannelHandle()->getSettings(&sync);
        // Synchronisation must follow the mixer as well, since that is now what the outputs play.
        EXPECT_EQ(mixer, sync.audioInput[0]);

        // Stopping the description takes the mix apart but leaves the main decoder running: the
        // mixer loses its inputs, decoder 0 forgets its description decoder, and the DAC and SPDIF
        // go back to decoder 0.
        ASSERT_EQ(1, ZAZ_AudioStop(description()));
        EXPECT_FALSE(description()->adActive);
        EXPECT_EQ(ZAZ_AUDIO_STATE_STOPPED, description()->state);
        EXPECT_TRUE(get_audio_mixer_handle(0)->inputs().empty());
        EXPECT_EQ(nullptr, settingsOf(0).descriptionDecoder);
        EXPECT_EQ(std::vector<AudioConnector>({d0}), m_dac->inputs());
        EXPECT_EQ(std::vector<AudioConnector>({d0}), m_spdif->inputs());
        EXPECT_TRUE(decoder(0)->isStarted());
        EXPECT_FALSE(decoder(2)->isStarted());
    }
}

// A full stop clears the routing and the shared PID record and forgets the call-back.
TEST_F(AudioTest, AStopClearsTheOutputsAndThePidRecord) {
    TestStream stream("mpeg2-4x3-mp2-stereo");
    startAndPlay(stream);
    EXPECT_EQ(stream.audioPid, ZAZ_Audio_GetPidChannel()->pid);
    ASSERT_NE(nullptr, ZAZ_Audio_GetPidChannel()->channel);
    // The lookup by PID gives the channel's index for the PID in the shared record, and 0xFFFF for
    // a PID it does not know, such as 0x777.
    EXPECT_EQ(ZAZ_Audio_GetPidChannel()->channel->index(), ZAZ_GetPidChannel(static_cast<uint16_t>(stream.audioPid)));
    EXPECT_EQ(0xFFFF, ZAZ_GetPidChannel(0x777));
    ASSERT_EQ(1, ZAZ_AudioStop(main()));
    EXPECT_FALSE(g_mainAudioRunning);
    EXPECT_EQ(ZAZ_AUDIO_STATE_STOPPED, main()->state);
    EXPECT_EQ(nullptr, ZAZ_Audio_GetPidChannel()->channel);
    EXPECT_EQ(unsigned(ZAZ_NO_PID), ZAZ_Audio_GetPidChannel()->pid);
    EXPECT_TRUE(m_spdif->inputs().empty());
    EXPECT_EQ(nullptr, main()->callback);
    // Decoders 1 and 2 are checked too, as compressed output and the description use them beside
    // decoder 0.
    for (unsigned i = 0; i < 3; ++i) EXPECT_FALSE(decoder(i)->isStarted());
    // The same PID that was found before the stop now counts as unknown, which shows that the
    // lookup uses the cleared record.
    EXPECT_EQ(0xFFFF, ZAZ_GetPidChannel(static_cast<uint16_t>(stream.audioPid)));
}

// The console's WAV file stays inside the root folder, whatever path is typed: a relative one
// counts from the root, and a path that climbs out of it by ".." makes no file.
TEST_F(AudioTest, TheConsolesWavFileStaysInsideTheRootFolder) {
    // The root and the working folder lie side by side in this outer folder. A path that climbs
    // one level out of the root would land in a folder that exists, where the test can look for
    // the file.
    const std::string outer = testRootFolder();
    const std::string root = outer + "/root";
    ASSERT_EQ(0, mkdir(root.c_str(), 0755));
    const std::string workingFolder = outer + "/cwd";
    ASSERT_EQ(0, mkdir(workingFolder.c_str(), 0755));
    // The working folder belongs to the whole process, so it is saved here and restored at the end
    // for the tests that follow.
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    // Makes the working folder differ from the root. Otherwise a relative path would give the same
    // file whichever of the two it counted from.
    ASSERT_EQ(0, chdir(workingFolder.c_str()));
    RootVariable variable;
    variable.set(root);
    auto run = [](const char* argument) {
        // The command list gets a writable buffer, so the line is built in a string of its own and
        // not passed as a literal.
        std::string line = std::string("audio_wav ") + argument;
        ASSERT_TRUE(DebugCommandList::instance().call(&line[0]));
    };
    auto exists = [](const std::string& path) { return access(path.c_str(), F_OK) == 0; };
    struct Case {
        const char* typed;
        std::string madeAt;     // empty: no file at all
        std::string notMadeAt;  // where a climbing or relative path would have landed
    };
    const Case cases[] = {
        {"/inside.wav", root + "/inside.wav", ""},
        {"relative.wav", root + "/relative.wav", workingFolder + "/relative.wav"},
        {"/../climbed.wav", "", outer + "/climbed.wav"},
        {"../climbed2.wav", "", outer + "/climbed2.wav"},
        {"/a/../../climbed3.wav", "", outer + "/climbed3.wav"},
    };
    // The case "/a/../../climbed3.wav" needs this folder. Without it the path could fail merely
    // because "a" is missing, and the case would pass without testing the climb.
    ASSERT_EQ(0, mkdir((root + "/a").c_str(), 0755));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        run(c.typed);
        if (!c.madeAt.empty()) {
            EXPECT_TRUE(exists(c.madeAt));
        }
        if (!c.notMadeAt.empty()) {
            EXPECT_FALSE(exists(c.notMadeAt));
        }
        // Ends the recording before the next path is typed. The checks come first, so the file
        // must exist as soon as the command has returned.
        run("off");
    }
    EXPECT_EQ(0, chdir(previous));
}

TEST(AudioStreamTypeTest, NamesAndSupport) {
    // The index is the stream type, so the order matters. Types 0 to 5 are contiguous, 6 is not
    // supported, and 7 is checked on its own below.
    const char* const names[] = {"mpeg", "ac3", "eac3", "aac", "he_aac", "he_aac_adts"};
    for (uint32_t type = 0; type < 6; ++type) {
        EXPECT_STREQ(names[type], AudioStreamTypeString(type));
        EXPECT_TRUE(ZAZ_IsAudioStreamTypeSupported(type));
    }
    EXPECT_FALSE(ZAZ_IsAudioStreamTypeSupported(6));
    EXPECT_TRUE(ZAZ_IsAudioStreamTypeSupported(7));
    EXPECT_STREQ("aac_adts", AudioStreamTypeString(7));
    EXPECT_FALSE(ZAZ_IsAudioStreamTypeSupported(8));
    // An unknown type gives a text and not a null pointer, so the result can be printed as it is.
    EXPECT_STREQ("ERROR audio_stream_type unknown", AudioStreamTypeString(8));
}

// --- clips --------------------------------------------------------------------------------------

class ClipCounter {
public:
    // Static, so that it fits a plain function pointer. The user argument carries the counter back
    // in.
    static void done(void* user) { ++static_cast<ClipCounter*>(user)->calls; }
    // Atomic, because the call-back may come on another thread while the test polls the count.
    std::atomic<int> calls{0};
};

// Loads the same ten-frame clip before each test, so the tests can express how much was played in
// whole passes of ten frames.
class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(streamsFolder().empty());
        m_clip = readFile(streamPath("clip.mp2"));
        ASSERT_EQ(1920u, m_clip.size());  // ten frames of 192 bytes
        ASSERT_EQ(1, ZAZ_AudioFileLoad(MediaLayer::audio(0), m_clip.data(), static_cast<unsigned>(m_clip.size())));
    }
    static uint64_t framesPlayed() {
        AudioDecoder::Status status;
        get_audio_decode_handle(0)->getStatus(&status);
        return status.framesDecoded;
    }

    // Unlike the stream tests, this fixture holds no manual clock. Clips play on by themselves,
    // and the tests wait for frame counts or call-backs.
    MediaLayer m_layer;
    // Held as a member so that the loaded bytes exist for the whole test body.
    Bytes m_clip;
};

TEST_F(AudioClipTest, AClipRepeatedTwicePlaysTwiceThenReportsOnce) {
    ClipCounter counter;
    ASSERT_EQ(1, ZAZ_AudioPlaySample(MediaLayer::audio(0), 2, &counter, ClipCounter::done));
    EXPECT_TRUE(MediaLayer::audio(0)->clipPlaying);
    ASSERT_TRUE(waitFor([&] { return counter.calls.load() > 0; }));
    // Two passes of ten frames. The call-back comes only after the last one, so the count is
    // already complete here.
    EXPECT_EQ(20u, framesPlayed());
    // A wrong second call cannot be waited for, so the test gives it some real time to arrive
    // before checking that the count is still 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(1, counter.calls.load());
    // A volume is taken while a clip plays.
    EXPECT_EQ(1, ZAZ_AudioVolume(MediaLayer::audio(0), 40));
    // Stops the audio while the counter still exists. The counter is local to the test, and the
    // layer, a fixture member, outlives it.
    ZAZ_AudioStop(MediaLayer::audio(0));
    EXPECT_FALSE(MediaLayer::audio(0)->clipPlaying);
}

TEST_F(AudioClipTest, AClipWithoutRepeatCountPlaysUntilStopped) {
    ClipCounter counter;
    // A count of 0 means endless repeats, so the call-back is never due.
    ASSERT_EQ(1, ZAZ_AudioPlaySample(MediaLayer::audio(0), 0, &counter, ClipCounter::done));
    // More than 35 frames means at least the fourth pass of the ten-frame clip, which a clip
    // played once could not reach.
    ASSERT_TRUE(waitFor([] { return framesPlayed() > 35; }));
    // Paused, nothing more plays; resumed, it goes on.
    EXPECT_EQ(1, ZAZ_AudioPause(MediaLayer::audio(0), 0));
    // The second argument of the pause call is 0 to pause and 1 to resume. On the decoder this
    // shows as trick rate 0 and 1000.
    EXPECT_EQ(0, get_audio_decode_handle(0)->trickRate());
    EXPECT_EQ(1, ZAZ_AudioPause(MediaLayer::audio(0), 1));
    EXPECT_EQ(1000, get_audio_decode_handle(0)->trickRate());
    // Taken after the resume, so that the frames awaited next, more than a whole pass, can only
    // come from resumed play.
    uint64_t played = framesPlayed();
    ASSERT_TRUE(waitFor([&] { return framesPlayed() > played + 10; }));
    ASSERT_EQ(1, ZAZ_AudioStop(MediaLayer::audio(0)));
    EXPECT_FALSE(MediaLayer::audio(0)->clipPlaying);
    EXPECT_FALSE(get_audio_decode_handle(0)->isStarted());
    // A clip ended by a stop does not report completion; the call-back is for clips that play out
    // their count.
    EXPECT_EQ(0, counter.calls.load());
    EXPECT_EQ(0, ZAZ_AudioPause(MediaLayer::audio(0), 1));  // no clip plays
}

TEST_F(AudioClipTest, AStartForgetsTheClip) {
    // The clip was loaded in SetUp. Starting a stream on the same handle drops it, so the later
    // play call is refused even though the stream has been stopped again.
    ZAZ_AudioStart(MediaLayer::audio(0), 0x100, nullptr, nullptr, ZAZ_AUDIO_MPEG);
    ZAZ_AudioStop(MediaLayer::audio(0));
    EXPECT_EQ(0, ZAZ_AudioPlaySample(MediaLayer::audio(0), 1, nullptr, nullptr));
    // A null handle is refused with 0, although the data itself is valid.
    EXPECT_EQ(0, ZAZ_AudioFileLoad(nullptr, m_clip.data(), 10));
}

}  // namespace

}  // namespace mediaaudiotest
