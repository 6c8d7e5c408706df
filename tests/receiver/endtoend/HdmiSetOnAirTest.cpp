// The box beside its TV, as tools/run-receiver.sh starts it: an HD set on the HDMI cable from the
// start (QUOLT_HDMI_SET=1080p) and the HDCP keys of a factory-made box (quolt-box prepare
// --hdcp-keys). Display 0 shows the picture from the first service on, with no "hdmi_sink"; without
// the set it shows none.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

class HdmiSetOnAir : public DemoAppOnAirTest {
protected:
    // The window is found by the decoders' test pattern.
    VideoTestPattern testPattern;
    void TearDown() override {
        DemoAppOnAirTest::TearDown();
        unsetenv("QUOLT_HDMI_SET");
    }
    bool giveHdcpKeys() { return system(("QUOLT_ROOT='" + root + "' quolt-box prepare --hdcp-keys > /dev/null").c_str()) == 0; }
};

TEST_F(HdmiSetOnAir, TheLaunchersBoxShowsThePictureOnHdmiFromTheStart) {
    ASSERT_TRUE(giveHdcpKeys());
    struct stat keys;
    ASSERT_EQ(0, stat((root + "/root/rootfs_rarely_rw/hdcp_keys.bin").c_str(), &keys));
    EXPECT_EQ(5u + 3u + 40u * 28u, static_cast<unsigned>(keys.st_size));
    EXPECT_EQ(0600u, keys.st_mode & 0777u) << "the keys are the owner's only";
    setenv("QUOLT_HDMI_SET", "1080p", 1);
    watchNumberAfterScan(2, "Quolt Two");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(videoWindowShows("hdmi_set_picture.png", 0, "107,90,1707,900")) << "the picture on the set, with no hdmi_sink";
    EXPECT_EQ(std::string::npos, receiver->seen().find("hdmi: a set is plugged in"));
}

TEST_F(HdmiSetOnAir, WithoutTheSetDisplayZeroShowsNoPictureUntilOneIsPlugged) {
    watchNumberAfterScan(2, "Quolt Two");
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    receiver->type("screen_png /no_set.png\n");
    ASSERT_TRUE(receiver->waitFor(" saved as ", 60, from));
    EXPECT_FALSE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/video_window.py", root + "/no_set.png"));
    from = receiver->mark();
    receiver->type("hdmi_sink\n");
    ASSERT_EQ("1", lineAfter("hdmi: a set is plugged in, connected ", from, 60));
    EXPECT_TRUE(videoWindowShows("hdmi_sink_picture.png", 0, "107,90,1707,900"));
}

}  // namespace
