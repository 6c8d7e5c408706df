// Loudness: one volume, a mute per client, the audio-description volume beside the main one; the
// arbitrator that lets one player at a time drive the main decoder.
#include "slx/av/AudioArbitrator.h"
#include "slx/av/AudioOutputControl.h"
#include "tests/slx/av/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace audiooutputcontroltest {

namespace {

using namespace audiotest;

// Checks what reaches the decoders as volumes, mutes and the audio-description offset change, and
// which player holds the main decoder. The fixture hands AudioOutputControl one recording decoder
// in its constructor; SetUp initialises it and attaches the second. Tests act on output and read
// the outcome back from the decoders through levels(). The arbitrator test needs no fixture, as
// its players record their own notices.
class AudioOutputControlTest : public ::testing::Test {
protected:
    AudioOutputControlTest() : output(main) {}
    void SetUp() override {
        ASSERT_TRUE(output.initialise());
        output.attachADSupport(ad);
    }
    // The (volume, muted) pair each decoder was given last.
    std::string levels() const {
        // Both at 60 reads "60/60"; a mute flag adds "m" to its own side, so "0/0m" means that
        // only ad was told to mute.
        return std::to_string(main.lastVolume) + (main.lastMute ? "m" : "") + "/" + std::to_string(ad.lastVolume) + (ad.lastMute ? "m" : "");
    }

    // Members are constructed in declaration order and output is handed main in its constructor,
    // so main has to stand before it.
    RecordingDecoder main;
    RecordingDecoder ad;
    AudioOutputControl output;
};

TEST_F(AudioOutputControlTest, ClientsAndTheirMutes) {
    int ids[5];
    for (int& id : ids) id = output.registerClient();
    EXPECT_EQ(0, ids[0]);
    EXPECT_EQ(3, ids[3]);
    EXPECT_EQ(-1, ids[4]);
    output.setVolume(60);
    struct Step {
        const char* what;
        void (*act)(AudioOutputControl&);
        bool muted;
        const char* levels;
    } steps[] = {
        {"mute of -1 ignored", [](AudioOutputControl& o) { o.muteOn(-1); }, false, "60/60"},
        {"mute of 4 ignored", [](AudioOutputControl& o) { o.muteOn(4); }, false, "60/60"},
        {"client 0 mutes", [](AudioOutputControl& o) { o.muteOn(0); }, true, "0/0"},
        {"client 2 mutes", [](AudioOutputControl& o) { o.muteOn(2); }, true, "0/0"},
        {"client 0 unmutes: still silent", [](AudioOutputControl& o) { o.muteOff(0); }, true, "0/0"},
        {"a volume while muted is only stored", [](AudioOutputControl& o) { o.setVolume(30); }, true, "0/0"},
        {"refresh while muted", [](AudioOutputControl& o) { o.refreshVolume(); }, true, "0m/0m"},
        {"client 2 unmutes: the stored volume", [](AudioOutputControl& o) { o.muteOff(2); }, false, "30/30"},
        {"unmute of an unknown id restores", [](AudioOutputControl& o) {
             // The offset takes the AD volume to 30 - 5 = 25; id 9 was never handed out, and
             // releasing it changes no mute.
             o.setADRelativeVolume(-5);
             o.muteOff(9);
         },
         false, "30/25"},
        {"volume 150 ignored", [](AudioOutputControl& o) { o.setVolume(150); }, false, "30/25"},
        {"volume 0 is not a mute", [](AudioOutputControl& o) { o.setVolume(0); }, false, "0/0"},
    };
    // The steps share one output, so each row builds on those before it. Muting sends volume 0
    // with the flag clear ("0/0"), while refreshVolume during a mute sets the flag too ("0m/0m").
    for (const Step& s : steps) {
        s.act(output);
        EXPECT_EQ(s.muted, output.isMuted()) << s.what;
        EXPECT_EQ(s.levels, levels()) << s.what;
    }
    EXPECT_EQ(0u, output.getVolume());
}

TEST_F(AudioOutputControlTest, ADVolumeIsTheVolumePlusItsOffsetWithinTheRange) {
    struct Case {
        unsigned volume;
        int offset;
        unsigned adVolume;
    } cases[] = {{90, 20, 100}, {10, -20, 0}, {50, 0, 50}, {50, -10, 40}, {100, 100, 100}, {0, 5, 5}};
    for (const Case& c : cases) {
        // The offset of the row before still applies here, so the checks wait until both values
        // are set. Sums are held to 0..100: 90 + 20 gives 100, 10 - 20 gives 0.
        output.setVolume(c.volume);
        output.setADRelativeVolume(c.offset);
        EXPECT_EQ(c.adVolume, output.calculateADVolume()) << c.volume << " " << c.offset;
        EXPECT_EQ(c.adVolume, ad.lastVolume) << c.volume << " " << c.offset;
        EXPECT_EQ(c.volume, main.lastVolume) << c.volume << " " << c.offset;
        EXPECT_EQ(c.offset, output.getADRelativeVolume());
    }
    // While muted an offset goes to decoder 1 with the mute set.
    output.muteOn(output.registerClient());
    // This call addresses ad alone, so main keeps its 0 without the flag.
    output.setADRelativeVolume(-30);
    EXPECT_TRUE(ad.lastMute);
    EXPECT_EQ("0/0m", levels());
}

class Player : public AnyArbitratedAudioPlayer {
public:
    void notifyDeactivate(bool ended) override { notices.push_back(ended); }
    std::vector<bool> notices;
};

TEST(AudioArbitratorTest, OnePlayerAtATime) {
    AudioArbitrator arbitrator;
    Player defaultPlayer, clip;
    arbitrator.initialise(defaultPlayer);
    EXPECT_TRUE(arbitrator.isActive(defaultPlayer));
    arbitrator.activatePlayer(defaultPlayer);  // already active: no notice
    EXPECT_TRUE(defaultPlayer.notices.empty());
    arbitrator.activatePlayer(clip);
    EXPECT_EQ(std::vector<bool>{false}, defaultPlayer.notices);
    EXPECT_TRUE(arbitrator.isActive(clip));
    arbitrator.activatePlayer(clip);
    EXPECT_EQ(1u, defaultPlayer.notices.size());
    // The argument is passed on to the active player, and the default player takes over without a
    // notice of its own.
    arbitrator.deactivateActivePlayer(true);
    EXPECT_EQ(std::vector<bool>{true}, clip.notices);
    EXPECT_TRUE(arbitrator.isActive(defaultPlayer));
    arbitrator.deactivateActivePlayer(false);  // the default player hears it too and stays
    EXPECT_EQ((std::vector<bool>{false, false}), defaultPlayer.notices);
    EXPECT_TRUE(arbitrator.isActive(defaultPlayer));
}

}  // namespace

}  // namespace audiooutputcontroltest
