// An audio clip of the carousel played by a crafted MHEG scene in the running receiver.
// tests/mheg/engine/onair_clip_apps.py encodes a boot application "/a" that goes to "/s/clip.mhg",
// whose stream holds an MPEG-1 layer II clip made by ffmpeg ("/c/clip.mp2", half a second of a
// 440 Hz tone) in memory and plays it twice (looping 2); tests/support/mheg_carousel.py writes them
// as an object carousel on a multiplex of our own (whose audio PID carries nothing). With MHEG on,
// the clip goes to the receiver's clip player (the porting layer's, on the main audio decoder) with
// its looping count: the DAC's sound (a WAV file) holds the clip twice over, and the end the player
// reports raises StreamStopped once.
#include "tests/receiver/endtoend/MhegOnAir.h"

#include <algorithm>
#include <cstdint>

namespace mhegcliponairtest {

// The sample frames of a 16-bit PCM WAV file's data chunk (0 when there is none).
uint64_t wavFrames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) return 0;
    auto le = [&](size_t at, int n) {
        uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    unsigned channels = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint64_t size = le(at + 4, 4);
        if (bytes.compare(at, 4, "fmt ") == 0 && at + 12 <= bytes.size()) channels = unsigned(le(at + 10, 2));
        if (bytes.compare(at, 4, "data") == 0) return channels > 0 ? std::min<uint64_t>(size, bytes.size() - at - 8) / (2 * channels) : 0;
        at += 8 + size + (size & 1);
    }
    return 0;
}

class MhegClipOnAir : public mhegonair::MhegOnAirTest {
protected:
    void SetUp() override {
        MhegOnAirTest::SetUp();
        clip = root + "/clip.mp2";
        ASSERT_EQ(0, system(("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=0.5 -ar 48000 -ac 2 -c:a mp2 -b:a 128k '" +
                             clip + "'")
                                .c_str()));
        ASSERT_NO_FATAL_FAILURE(putACraftedCarouselOnAir("onair_clip_apps.py", clip));
        setenv("QUOLT_AUDIO_WAV", "/sound.wav", 1);
    }
    void TearDown() override { unsetenv("QUOLT_AUDIO_WAV"); }

    // The clip's MPEG audio frames, as ffprobe counts them.
    unsigned clipFrames() {
        const std::string out = root + "/clip-frames.txt";
        if (system(("ffprobe -v error -count_packets -select_streams a:0 -show_entries stream=nb_read_packets -of csv=p=0 '" + clip +
                    "' > '" + out + "'")
                       .c_str()) != 0)
            return 0;
        unsigned frames = 0;
        std::ifstream(out) >> frames;
        return frames;
    }

    std::string clip;
};

TEST_F(MhegClipOnAir, TheClipPlaysWithItsLoopingCountAndItsEndStopsTheStreamOnce) {
    receiverroot::TraceLevels levels("mheg_scene=3,mheg_link=3,mheg_action=4,mheg_audio=3");
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_NO_FATAL_FAILURE(bootInTheCraftedScene(receiver, "DSM://s/clip.mhg", " scene DSM://s/clip.mhg register 4 "));
    std::ifstream in(clip, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(receiver.waitFor("mheg_audio: audio 2: clip of " + std::to_string(bytes.size()) + " bytes playing, 2 loops\n", 60, 0))
        << receiver.seen();
    EXPECT_TRUE(receiver.waitFor("mheg_link: link DSM://s/clip.mhg 21 fires: event StreamPlaying source 1 data - (1 actions)\n", 60, 0));
    EXPECT_TRUE(receiver.waitFor("mheg_audio: audio 2: clip ended\n", 60, 0)) << receiver.seen();
    EXPECT_TRUE(receiver.waitFor("mheg_link: link DSM://s/clip.mhg 22 fires: event StreamStopped source 1 data - (1 actions)\n", 60, 0));
    // Once: no second StreamStopped comes up to the end.
    const std::string stopped = "mheg_link: link DSM://s/clip.mhg 22 fires";
    const size_t first = receiver.seen().find(stopped);
    receiver.type("STANDBY\n");
    EXPECT_EQ(0, receiver.waitForExit());
    EXPECT_EQ(std::string::npos, receiver.seen().find(stopped, first + 1));
    // The DAC's sound (the file whole once the receiver has ended): the clip's frames of 1152
    // samples, twice.
    const unsigned frames = clipFrames();
    EXPECT_LT(0u, frames);
    EXPECT_EQ(uint64_t(2) * frames * 1152, wavFrames(root + "/sound.wav"));
}

}  // namespace mhegcliponairtest
