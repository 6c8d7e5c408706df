// The DVB audio player over a recording decoder: when a start restarts the decoder and when it
// keeps it, the dual-mono channel that goes with the chosen language, the layout the decoder
// reports, the arbitrator's veto while a clip plays, PID remapping, unsupported types, and the
// descrambler channel of an encrypted interaction-channel stream.
#include "slx/acquisition/AnyMediaPidRemapper.h"
#include "slx/av/AudioArbitrator.h"
#include "slx/av/AudioOutputControl.h"
#include "slx/av/DvbAudioPlayer.h"
#include "slx/av/NullDvbAudioPlayer.h"
#include "slx/av/NullZazAudioIF.h"
#include "tests/slx/av/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace dvbaudioplayertest {

namespace {

using namespace audiotest;
using Audio::Iso639::VectorOfLanguage;
typedef std::vector<std::string> Calls;

// What the audio interface is to a player: the listener of its decoder and the player whose
// activity the arbitrator is asked about.
class Owner : public AnyAudioStatusListener, public AnyArbitratedAudioPlayer {
public:
    void audioStatus(ZAZ_AudioStatus) override {}
    void playbackComplete() override {}
    void notifyDeactivate(bool) override {}
};

// Wires a player to real arbitration, volume control and stream store, with only the decoder
// replaced. Tests drive the player, play the decoder's part by calling audioDecodeStarted
// themselves, and then compare the recorded calls.
class DvbAudioPlayerTest : public ::testing::Test {
protected:
    DvbAudioPlayerTest() : output(decoder), player(decoder, arbitrator, output) {}
    void SetUp() override {
        ASSERT_TRUE(output.initialise());
        arbitrator.initialise(owner);
        // One object fills both roles, status listener and arbitrated player. The arbitrator was
        // given the same object just before, which is how it tells this player from a clip's.
        player.initialise(owner, owner, store);
        // With "ger" preferred, a computed start picks the German language of a stream unless a
        // source has been selected.
        player.setPreference(Audio::Preferences(LanguageCode("ger")));
    }
    // The second language list is always empty here, so two entries in languages make the stream
    // dual mono and one entry does not. The default profile does not count as HE-AAC level 2.
    void add(unsigned pid, AudioStreamType type, VectorOfLanguage languages, unsigned char profileAndLevel = 0x0F) {
        AACType aac;
        aac.setProfileAndLevel(profileAndLevel);
        store.addStream(pid, languages, VectorOfLanguage(), type, AC3ComponentType(), aac);
    }
    // The decoder's calls other than volume changes since the last look.
    Calls decoderCalls() {
        Calls out;
        // take() empties the whole record, so the volume calls filtered out here are gone too. A
        // test that wants to see them has to call decoder.take() itself, before this.
        for (const std::string& c : decoder.take()) {
            if (c.compare(0, 6, "volume") != 0) out.push_back(c);
        }
        return out;
    }

    RecordingDecoder decoder;
    AudioArbitrator arbitrator;
    AudioOutputControl output;
    Owner owner;
    AudioStreamStore store;
    // Declared last so that the decoder, arbitrator and output handed to its constructor already
    // exist, and so that it is destroyed before them.
    DvbAudioPlayer player;
};

TEST_F(DvbAudioPlayerTest, ARepeatedExplicitStartRestartsNothing) {
    ASSERT_TRUE(player.startDVBAudio(0x100, 0, nullptr));
    // The decoder logs PIDs in decimal, so 0x100 appears as 256 and 0x101 as 257.
    EXPECT_EQ((Calls{"start 256 0"}), decoderCalls());
    EXPECT_TRUE(player.startDVBAudio(0x100, 0, nullptr));
    EXPECT_TRUE(player.startDVBAudio(0x100, 1, nullptr));  // whatever type it names
    EXPECT_EQ(Calls(), decoderCalls());
    EXPECT_TRUE(player.startDVBAudio(0x101, 0, nullptr));
    // A new PID does restart: the running stream is stopped before the next one starts, in that
    // order.
    EXPECT_EQ((Calls{"stop", "start 257 0"}), decoderCalls());
    EXPECT_EQ(0x101u, player.getAudioPid());
}

// Unlike an explicit start, one computed from the store compares the type too, since a PMT update
// can put another codec on a PID that is already playing.
TEST_F(DvbAudioPlayerTest, AStartComputedFromPreferencesRestartsOnAChangedType) {
    add(0x100, 0, langs({lang("ger")}));
    ASSERT_TRUE(player.startSelectedDVBAudio(nullptr));
    EXPECT_EQ((Calls{"start 256 0"}), decoderCalls());
    struct Case {
        const char* what;
        AudioStreamType type;  // the stream on PID 0x100 after a PMT update
        // What this row adds to the ones before. The player keeps running through the whole table,
        // so the rows depend on their order: "same again" expects nothing only because AC-3 was
        // started just before.
        Calls expected;
    } cases[] = {
        {"same stream", 0, {}},
        {"AC-3 on the same PID", 1, {"stop", "start 256 1"}},
        {"same again", 1, {}},
        {"back to MPEG", 0, {"stop", "start 256 0"}},
    };
    for (const Case& c : cases) {
        // Replacing the records does not touch the player, which still holds the PID and type of
        // its last start and compares the new record with them.
        store.removeStreams();
        add(0x100, c.type, langs({lang("ger")}));
        EXPECT_TRUE(player.startSelectedDVBAudio(nullptr)) << c.what;
        EXPECT_EQ(c.expected, decoderCalls()) << c.what;
        EXPECT_EQ(c.type, player.getAudioType()) << c.what;
    }
    store.removeStreams();
    EXPECT_FALSE(player.startSelectedDVBAudio(nullptr));  // nothing to choose from
}

TEST_F(DvbAudioPlayerTest, EveryStartMutesUntilTheDecoderDecodes) {
    add(0x100, 0, langs({lang("ger")}));
    ASSERT_TRUE(player.startSelectedDVBAudio(nullptr));
    // Taken unfiltered to see the volume calls. The mute has to come before the start, or the
    // first output of the new stream could be heard.
    EXPECT_EQ((Calls{"volume 0 mute", "start 256 0"}), decoder.take());
    // Stands for the decoder's report that decoding has begun; only this lifts the mute.
    player.audioDecodeStarted();
    EXPECT_EQ((Calls{"volume 100"}), decoder.take());
}

TEST_F(DvbAudioPlayerTest, ASingleLanguageStreamFoundDualMonoGainsUndAndItsChannel) {
    add(0x100, 0, langs({lang("ger")}));
    ASSERT_TRUE(player.startSelectedDVBAudio(nullptr));
    decoderCalls();
    // Set after the start, so the stream begins as an ordinary one-language stream and the player
    // learns of the second channel only from the report.
    decoder.reportedLayout = AUDIO_CHANNELS_DUAL_MONO;
    player.audioDecodeStarted();
    // Not restarted: switched to the channel of the announced language.
    EXPECT_EQ((Calls{"mode 1"}), decoderCalls());
    EXPECT_EQ(AUDIO_MODE_FIRST_CHANNEL, player.getAudioChannelMode());
    // The player writes its finding into the store's own record, so the languages offered from now
    // on carry their channels.
    EXPECT_EQ("ger/0/0 und/0/1", describe(store.begin()->languages()));
    AudioChannelInfo info = AUDIO_CHANNELS_OTHER;
    EXPECT_TRUE(player.getSelectedAudioChannelInfo(info));
    EXPECT_EQ(AUDIO_CHANNELS_DUAL_MONO, info);
    // A second report changes nothing more.
    player.audioDecodeStarted();
    EXPECT_EQ(Calls(), decoderCalls());
    // Repeated reports must not append another "und" to the second list.
    EXPECT_EQ("ger/0/0 und/0/1", describe(store.begin()->languages()));
}

TEST_F(DvbAudioPlayerTest, ChoosingTheOtherLanguageOfADualMonoStreamSwitchesTheChannel) {
    add(0x100, 0, langs({lang("ger"), lang("eng")}));
    ASSERT_TRUE(player.startSelectedDVBAudio(nullptr));
    // Two announced languages already make the record dual mono, so the channel is set before the
    // start and the wrong language is not heard first.
    EXPECT_EQ((Calls{"mode 1", "start 256 0"}), decoderCalls());
    decoder.reportedLayout = AUDIO_CHANNELS_DUAL_MONO;
    player.audioDecodeStarted();
    decoderCalls();
    // Each row continues from the channel the one before left. The last asks for "eng" again while
    // the second channel is already playing, so nothing is expected.
    struct Case {
        const char* language;
        Calls expected;
        AudioChannelMode mode;
    } cases[] = {
        {"eng", {"mode 2"}, AUDIO_MODE_SECOND_CHANNEL},
        {"ger", {"mode 1"}, AUDIO_MODE_FIRST_CHANNEL},
        {"eng", {"mode 2"}, AUDIO_MODE_SECOND_CHANNEL},
        {"eng", {}, AUDIO_MODE_SECOND_CHANNEL},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(player.selectSource(source(0x100, 0, c.language))) << c.language;
        ASSERT_TRUE(player.startSelectedDVBAudio(nullptr)) << c.language;
        // Covers the calls of both the selection and the start. The absence of "stop" and "start"
        // shows that a change of language within one PID leaves the decoder running.
        EXPECT_EQ(c.expected, decoderCalls()) << c.language;
        EXPECT_EQ(c.mode, player.getAudioChannelMode()) << c.language;
    }
}

TEST_F(DvbAudioPlayerTest, SelectionOfSources) {
    add(0x100, 0, langs({lang("ger")}));
    add(0x101, 1, langs({lang("eng")}));
    Audio::Source picked;
    EXPECT_FALSE(player.getSelectedSource(picked));
    EXPECT_FALSE(player.selectSource(source(0x102, 0, "eng")));  // no such stream, none selected
    EXPECT_TRUE(player.selectSource(source(0x101, 1, "eng")));
    // The result tells whether a source is selected afterwards, not whether this one was taken.
    // The type 0 does not match the stream's type 1, so the earlier choice stays and the answer is
    // true, whereas the unmatched call above had nothing to fall back on.
    EXPECT_TRUE(player.selectSource(source(0x101, 0, "eng")));   // no match: the selection stays
    EXPECT_TRUE(player.getSelectedSource(picked));
    EXPECT_TRUE(picked == source(0x101, 1, "eng"));
    ASSERT_TRUE(player.startSelectedDVBAudio(nullptr));
    // The selected "eng" on 0x101 (257) wins over the preferred "ger" on 0x100.
    EXPECT_EQ(1u, decoder.count("start 257 1"));
    player.clearSelectedSource();
    EXPECT_FALSE(player.getSelectedSource(picked));
    // Even when it answers false, the call writes its argument: the earlier source is replaced by
    // a default one with PID 8192.
    EXPECT_EQ(8192u, picked.pid());
    // No stream has PID 0x300, so selectSource would not have accepted this.
    player.preselectSource(source(0x300, 2, "fre"));  // taken unchecked
    EXPECT_TRUE(player.getSelectedSource(picked));
    EXPECT_EQ(0x300u, picked.pid());
}

TEST_F(DvbAudioPlayerTest, TheSourceCannotChangeWhileDecoding) {
    EXPECT_TRUE(player.setTransportStreamSource(1));
    EXPECT_EQ(1u, player.getTransportStreamSource());
    ASSERT_TRUE(player.startDVBAudio(0x100, 0, nullptr));
    // Naming the current source again succeeds even while decoding; only a real change is refused,
    // and the refusal leaves the old source in place.
    EXPECT_TRUE(player.setTransportStreamSource(1));
    EXPECT_FALSE(player.setTransportStreamSource(8));
    EXPECT_EQ(1u, player.getTransportStreamSource());
    ASSERT_TRUE(player.stopAudio());
    EXPECT_TRUE(player.setTransportStreamSource(8));
    EXPECT_EQ(8u, player.getTransportStreamSource());
}

TEST_F(DvbAudioPlayerTest, StartsThatTouchNothing) {
    // A second player object, distinct from the fixture's owner, so the arbitrator sees the
    // decoder as taken by someone else.
    Owner clip;
    add(0x100, 0, langs({lang("ger")}));
    // The PID is changed in place and the result tells whether it was. 0x100 becomes 0x1FF0
    // (8176), still a usable PID, while 0x101 becomes 0x2000 (8192), which is no PID.
    struct Remap : AnyMediaPidRemapper {
        bool remapPid(unsigned& pid) override {
            if (pid == 0x100) pid = 0x1FF0;
            else if (pid == 0x101) pid = 0x2000;
            else return false;
            return true;
        }
    } remap;
    player.setPidRemapper(&remap);
    arbitrator.activatePlayer(clip);
    EXPECT_FALSE(player.startSelectedDVBAudio(nullptr));  // a clip owns the decoder
    EXPECT_FALSE(player.startDVBAudio(0x100, 0, nullptr));
    // The veto has to be lifted first, or the next two failures would come from the clip and not
    // from the PIDs.
    arbitrator.deactivateActivePlayer(false);
    EXPECT_FALSE(player.startDVBAudio(0x101, 0, nullptr));  // remapped to no PID
    EXPECT_FALSE(player.startDVBAudio(8192, 0, nullptr));
    // Looks at the unfiltered record: a refused start does not even mute.
    EXPECT_EQ(Calls(), decoder.take());
    ASSERT_TRUE(player.startDVBAudio(0x100, 0, nullptr));
    EXPECT_EQ(1u, decoder.count("start 8176 0"));
    // The player reports the PID after remapping, the one the decoder was given, not the one
    // requested.
    EXPECT_EQ(0x1FF0u, player.getAudioPid());
}

TEST_F(DvbAudioPlayerTest, AnUnsupportedTypeStopsTheRunningStreamAndFails) {
    // Bit n stands for stream type n, so with only bit 0 set the request for type 2 below is
    // refused.
    decoder.supported = 0x001;  // MPEG only
    ASSERT_TRUE(player.startDVBAudio(0x100, 0, nullptr));
    decoderCalls();
    EXPECT_FALSE(player.startDVBAudio(0x101, 2, nullptr));
    // The old stream is stopped although the new one cannot play, and no start is attempted. After
    // the failure the player is idle and not still on 0x100.
    EXPECT_EQ((Calls{"stop"}), decoderCalls());
    EXPECT_FALSE(player.isDecoding());
}

TEST_F(DvbAudioPlayerTest, AComputedStartTakesTheStreamsOwnTypeAndLevel2) {
    add(0x100, 5, langs({lang("ger")}), 0x58);  // HE-AAC level 2 in LATM
    ASSERT_TRUE(player.startSelectedDVBAudio(nullptr));
    EXPECT_EQ(1u, decoder.count("start 256 5 l2"));
    // Without this stop the explicit start below would find its PID already running and start
    // nothing.
    EXPECT_TRUE(player.stopAudio());
    decoder.take();
    EXPECT_TRUE(player.startDVBAudio(0x100, 5, nullptr));  // explicit: no level 2 flag
    EXPECT_EQ(1u, decoder.count("start 256 5"));
}

TEST_F(DvbAudioPlayerTest, StopAndDeactivation) {
    ASSERT_TRUE(player.startDVBAudio(0x100, 0, nullptr));
    decoder.stops = false;
    // When the decoder refuses to stop, the player goes on reporting itself as decoding, with its
    // PID, so its state matches the decoder's.
    EXPECT_FALSE(player.stopAudio());
    EXPECT_TRUE(player.isDecoding());
    EXPECT_EQ(0x100u, player.getAudioPid());
    decoder.take();
    // Gives up the player's state without asking the decoder, which may by then serve another
    // player.
    player.notifyDeactivate(false);
    EXPECT_EQ(Calls(), decoder.take());  // the decoder is left alone
    EXPECT_FALSE(player.isDecoding());
    EXPECT_EQ(8192u, player.getAudioPid());
    // The next start starts the decoder again.
    decoder.stops = true;
    ASSERT_TRUE(player.startDVBAudio(0x100, 0, nullptr));
    // No "stop" comes first, because after the deactivation the player no longer counts a stream
    // as running.
    EXPECT_EQ((Calls{"start 256 0"}), decoderCalls());
}

TEST_F(DvbAudioPlayerTest, ChannelInformationNeedsTheRequestedStream) {
    AudioChannelInfo info = 9;
    EXPECT_FALSE(player.getAudioChannelInfo(info));
    EXPECT_FALSE(player.getSelectedAudioChannelInfo(info));
    add(0x100, 1, langs({lang("ger")}));
    ASSERT_TRUE(player.startDVBAudio(0x100, 1, nullptr));
    decoder.reportedLayout = AUDIO_CHANNELS_MONO;
    // Answered by the decoder itself, hence mono, while getSelectedAudioChannelInfo below answers
    // from the stream's record, where a single language gave AUDIO_CHANNELS_OTHER.
    EXPECT_TRUE(player.getAudioChannelInfo(info));
    EXPECT_EQ(AUDIO_CHANNELS_MONO, info);
    // An explicit start does not follow the layout.
    EXPECT_TRUE(player.getSelectedAudioChannelInfo(info));
    EXPECT_EQ(AUDIO_CHANNELS_OTHER, info);
}

TEST_F(DvbAudioPlayerTest, AC3DualMonoComesFromTheComponentType) {
    struct Case {
        AudioStreamType type;
        unsigned char componentType;
        bool answered, dualMono;
    } cases[] = {{1, 0x81, true, true}, {2, 0x81, true, true}, {1, 0x82, true, false}, {0, 0x81, false, false}};
    for (const Case& c : cases) {
        store.removeStreams();
        store.addStream(0x100, langs({lang("ger")}), VectorOfLanguage(), c.type, AC3ComponentType(c.componentType), AACType());
        // Choosing the source is enough: the question is answered from its record in the store,
        // with nothing started.
        player.preselectSource(source(0x100, c.type, "ger"));
        bool dualMono = false;
        EXPECT_EQ(c.answered, player.isAC3DualMono(dualMono)) << c.type << " " << int(c.componentType);
        EXPECT_EQ(c.dualMono, dualMono) << c.type << " " << int(c.componentType);
    }
}

// A descrambler that records what it is asked.
class RecordingDescrambler : public AnyAudioDescrambler {
public:
    Channel channelOpen(const uint32_t p[4]) override {
        calls.push_back("open " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + " " +
                        std::to_string(p[3]));
        // The address serves only as a non-null handle; null tells the player that no channel
        // could be opened.
        return opens ? &m_channel : nullptr;
    }
    bool setKeysAndIVs(Channel, const SolvaneIcsDecryptionData::KeyBlock* const blocks[4]) override {
        std::string keys = "keys";
        // The first byte is enough to identify a block, because the test fills each key with a
        // single repeated value.
        for (int i = 0; i < 4; ++i) keys += " " + std::to_string((*blocks[i])[0]);
        calls.push_back(keys);
        return true;
    }
    bool setPid(Channel, unsigned pid) override {
        calls.push_back("pid " + std::to_string(pid));
        return true;
    }
    bool channelClose(Channel) override {
        calls.push_back("close");
        return true;
    }
    Calls calls;
    bool opens = true;

private:
    int m_channel = 0;
};

TEST_F(DvbAudioPlayerTest, AnEncryptedInteractionChannelStreamIsDescrambled) {
    RecordingDescrambler descrambler;
    player.setDescrambler(descrambler);
    SolvaneIcsDecryptionData decryption;
    decryption.encryptedPids = {0x100};
    // Fills keys[0] with 1, keys[1] with 2 and keys[2] with 3, so "keys 3 2 1 1" shows keys[2],
    // keys[1] and then keys[0] twice.
    for (unsigned char i = 0; i < 3; ++i) decryption.keys[i] = SolvaneIcsDecryptionData::KeyBlock(16, static_cast<unsigned char>(i + 1));
    ASSERT_TRUE(player.startDVBAudio(0x101, 0, &decryption));  // not listed: clear
    EXPECT_EQ(Calls(), descrambler.calls);
    ASSERT_TRUE(player.startDVBAudio(0x100, 0, &decryption));
    // The even key (3), the odd key (2), the IV (1) for each of them.
    EXPECT_EQ((Calls{"open 0 256 14 6", "keys 3 2 1 1", "pid 256"}), descrambler.calls);
    descrambler.calls.clear();
    ASSERT_TRUE(player.stopAudio());
    EXPECT_EQ((Calls{"close"}), descrambler.calls);
    // A channel that does not open leaves the audio playing.
    descrambler.calls.clear();
    descrambler.opens = false;
    EXPECT_TRUE(player.startDVBAudio(0x100, 0, &decryption));
    EXPECT_TRUE(player.isDecoding());
    // After the failed open, neither keys nor a PID are sent.
    EXPECT_EQ((Calls{"open 0 256 14 6"}), descrambler.calls);
    // Without a descrambler (the null one) likewise.
    player.setDescrambler(AnyAudioDescrambler::nullInstance());
    // Stopping first makes the next call a real start; a repeated one on the same PID would not
    // get as far as the descrambler.
    ASSERT_TRUE(player.stopAudio());
    EXPECT_TRUE(player.startDVBAudio(0x100, 0, &decryption));
}

TEST(NullAudioObjectsTest, AnswerSuccessAndDoNothing) {
    AnyZazAudioIF& decoder = AnyZazAudioIF::nullInstance();
    EXPECT_EQ(&decoder, &AnyZazAudioIF::nullInstance());
    Owner owner;
    EXPECT_TRUE(decoder.initialise(1) && decoder.open() && decoder.audioPause(ZAZ_FREEZE) && decoder.audioStop());
    EXPECT_TRUE(decoder.audioStart(0x100, owner, 3, true) && decoder.setAudioChannelMode(1));
    AudioChannelInfo info = 7;
    EXPECT_TRUE(decoder.getAudioChannelInfo(info));
    // The call answers true but leaves its argument alone, so a caller must set a sensible value
    // beforehand.
    EXPECT_EQ(7u, info);
    EXPECT_TRUE(decoder.isAudioStreamTypeSupported(10) && decoder.audioFileLoad(nullptr, 0) && decoder.audioPlaySample(1, owner));
    EXPECT_EQ(50u, decoder.getDeviceSource());
    EXPECT_EQ(0u, decoder.getAudioStreamType());

    AnyDvbAudioPlayer& player = AnyDvbAudioPlayer::nullInstance();
    EXPECT_EQ(&player, &NullDvbAudioPlayer::instance());
    EXPECT_TRUE(player.setTransportStreamSource(3) && player.startDVBAudio(1, 0, nullptr) && player.startSelectedDVBAudio(nullptr));
    // Reports decoding even right after a stop, since the null player keeps no state.
    EXPECT_TRUE(player.stopAudio() && player.isDecoding() && player.selectSource(source(1, 0, "eng")));
    EXPECT_TRUE(player.getSelectedAudioChannelInfo(info) && player.getAudioChannelInfo(info));
    EXPECT_EQ(7u, info);
    // The source 3 accepted above was not stored: the answer is the same 50 the null decoder
    // gives.
    EXPECT_EQ(50u, player.getTransportStreamSource());
    EXPECT_EQ(3u, player.getAudioChannelMode());
    EXPECT_EQ(8192u, player.getAudioPid());
    EXPECT_EQ(0u, player.getAudioType());
    bool dualMono = true;
    EXPECT_FALSE(player.isAC3DualMono(dualMono));
    Audio::Source s = source(5, 1, "fre");
    EXPECT_TRUE(player.getSelectedSource(s));
    // Unlike the channel information, a source passed in is overwritten, here with the default one
    // whose PID is 8192.
    EXPECT_EQ(8192u, s.pid());
    EXPECT_EQ(8192u, player.getSelectedSource().pid());
}

}  // namespace

}  // namespace dvbaudioplayertest
