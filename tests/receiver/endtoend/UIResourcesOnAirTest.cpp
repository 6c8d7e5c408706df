// The UI's resource client in the running receiver, on the demo broadcast: the receiver program
// with the test UI (tests/receiver/testui/TestUIApp.h), whose console command "ui" makes the UI's
// requests and releases and whose key listener writes every key that reaches it. A key pressed on
// the simulated remote goes through the remote control thread and the key stack to the UI, which
// holds the top OSD plane; the UI's box drawn through the renderer "ui" is on the screen, scaled
// to the whole output; an I-frame of the UI takes the video decoder from the broadcast, whose
// picture runs again when the UI gives the decoder back; the UI's audio request takes the audio
// decoder, and its release restores the broadcast's audio. The screens of the states checked are
// kept in the build tree (QUOLT_UI_ON_AIR_SCREENS) and read with PIL.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/DemoServices.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace uiresourcesonairtest {

class UIResourcesOnAir : public ::testing::Test {
protected:
    // The broadcast's and the still picture's first bar are the decoders' test pattern's.
    VideoTestPattern testPattern;
    void SetUp() override {
        root = receiverroot::demoBroadcastRoot();
        ASSERT_FALSE(root.empty());
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
        service = demoservices::firstMpeg2TelevisionService();
        ASSERT_NE(0u, service.id);
    }

    // Types "ui <what>" and waits for its end; true when the test UI reports it done.
    static bool ui(ReceiverProcess& receiver, const std::string& what) {
        size_t from = receiver.mark();
        receiver.type("ui " + what + "\n");
        // The answer's line ends either in "done" or in "failed".
        if (!receiver.waitFor("test ui: " + what + ": ", 60, from)) return false;
        return receiver.waitFor("test ui: " + what + ": done\n", 60, from);
    }

    // Asks a test query until its number is value (true) or two minutes pass.
    static bool waitForNumber(ReceiverProcess& receiver, const std::string& query, long value) {
        for (int round = 0; round < 240; ++round) {
            ReceiverProcess::Reply reply;
            if (!receiver.query(query, reply)) return false;
            if (reply.number(0) == value) return true;
            usleep(500 * 1000);
        }
        return false;
    }

    // Saves what display 1 (the standard-definition output) shows into the root folder and keeps a
    // copy among the test's screens; the copy's path, or "" when the receiver could not save it.
    // Display 1, as the HDMI output of a box without HDCP keys shows the blue background of
    // failed authentication in place of video.
    std::string screen(ReceiverProcess& receiver, const std::string& name) {
        size_t from = receiver.mark();
        receiver.type("screen_png /" + name + " 1\n");
        if (!receiver.waitFor(" saved as ", 60, from)) return std::string();
        std::string kept = std::string(QUOLT_UI_ON_AIR_SCREENS) + "/" + name;
        if (system(("cp '" + root + "/" + name + "' '" + kept + "'").c_str()) != 0) return std::string();
        return kept;
    }

    // Saves the screen until the check holds for it (true) or a minute passes: live pictures
    // appear once the decoder's first pictures are due.
    bool screenUntil(ReceiverProcess& receiver, const std::string& name, const std::string& what, std::string& shot) {
        for (int round = 0; round < 60; ++round) {
            shot = screen(receiver, name);
            if (shot.empty()) return false;
            if (check(what + " " + shot + " bfbfbf")) return true;
            sleep(1);
        }
        return false;
    }

    static bool check(const std::string& arguments) {
        return runPythonPeer(std::string(QUOLT_AV_PEERS) + "/osd_check.py", arguments);
    }

    std::string root;
    demobroadcast::Service service;
};

TEST_F(UIResourcesOnAir, KeysReachTheUiAndItsDecodersReturnToTheBroadcast) {
    ReceiverProcess receiver(root, QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0));
    ASSERT_TRUE(receiver.waitFor("test ui: started, with its client, listening to keys\n", 60, 0));
    receiver.type("SCAN\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300));
    receiver.type("SERVICE " + std::to_string(service.lcn) + "\n");
    ASSERT_TRUE(waitForNumber(receiver, "rt_gvidpid", service.videoPid));
    ASSERT_TRUE(waitForNumber(receiver, "rt_gaudpid", service.audioPid));

    // The UI takes its plane; a key of the simulated remote ("1", RC-5 command 1) reaches it.
    ASSERT_TRUE(ui(receiver, "osd"));
    size_t from = receiver.mark();
    receiver.type("ir_press 1\n");
    EXPECT_TRUE(receiver.waitFor("test ui: key 513\n", 60, from)) << receiver.seen().substr(from);
    std::string shot;
    EXPECT_TRUE(screenUntil(receiver, "ui_on_air_broadcast.png", "first-bar", shot)) << "the broadcast picture";
    EXPECT_TRUE(check("quarter " + shot + " ff0000")) << "the UI's box, scaled to the whole output";

    // The UI's I-frame takes the video decoder: the broadcast's video stops, the still shows.
    ASSERT_TRUE(ui(receiver, "iframe"));
    EXPECT_TRUE(waitForNumber(receiver, "rt_gvidpid", 8192));
    shot = screen(receiver, "ui_on_air_iframe.png");
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(check("first-bar " + shot + " bfbfbf")) << "the still picture";
    EXPECT_TRUE(check("quarter " + shot + " ff0000"));

    // Given back, the decoder runs the broadcast's video again.
    ASSERT_TRUE(ui(receiver, "video_release"));
    EXPECT_TRUE(waitForNumber(receiver, "rt_gvidpid", service.videoPid));
    EXPECT_TRUE(screenUntil(receiver, "ui_on_air_video_back.png", "first-bar", shot)) << "the broadcast picture again";

    // The UI's audio request takes the audio decoder (the UI stops the broadcast's audio on it);
    // its release restores the broadcast's audio.
    ASSERT_TRUE(ui(receiver, "audio"));
    EXPECT_TRUE(waitForNumber(receiver, "rt_gaudpid", 8192));
    ASSERT_TRUE(ui(receiver, "audio_release"));
    EXPECT_TRUE(waitForNumber(receiver, "rt_gaudpid", service.audioPid));

    // A key still reaches the UI while it holds the plane, and the plane goes back.
    from = receiver.mark();
    receiver.type("ir_press 2\n");
    EXPECT_TRUE(receiver.waitFor("test ui: key 514\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(ui(receiver, "osd_release"));
}

}  // namespace uiresourcesonairtest
