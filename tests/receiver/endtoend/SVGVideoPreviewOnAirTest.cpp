// The SVG video preview in the running receiver over the demo broadcast: after a scan the first
// television service is selected, the SVG test UI shows its video preview ("svgui preview", the
// widgets' fixture layout at (800, 200)-(1000, 330) of the 1280 x 720 UI), whose one-second poll
// asks the control API for the service status and arms the next poll; the service is not
// scrambled, so the scrambled-service icon stays hidden. The broadcast's test card shows inside
// the preview's video place only. The screen is kept (QUOLT_UI_ON_AIR_SCREENS) and read with PIL.
// Over the broadcast's scrambled service, which the receiver cannot descramble, the poll finds
// status 2, shows the icon and goes on polling.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/DemoServices.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace svgvideopreviewonairtest {

class SVGVideoPreviewOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        root = receiverroot::demoBroadcastRoot();
        ASSERT_FALSE(root.empty());
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
        service = demoservices::firstMpeg2TelevisionService();
        ASSERT_NE(0u, service.id);
    }
    // The standard-definition output (display 1) saved and checked until the checks hold or a
    // minute passes: live pictures appear once the decoder's first pictures are due.
    bool screenUntil(ReceiverProcess& receiver, const std::string& name, const std::string& checks) {
        for (int round = 0; round < 60; ++round) {
            if (round > 0) sleep(1);
            size_t from = receiver.mark();
            receiver.type("screen_png /" + name + " 1\n");
            if (!receiver.waitFor(" saved as ", 60, from)) return false;
            std::string kept = std::string(QUOLT_UI_ON_AIR_SCREENS) + "/" + name;
            if (system(("cp '" + root + "/" + name + "' '" + kept + "'").c_str()) != 0) return false;
            if (runPythonPeer(std::string(QUOLT_UI_PEERS) + "/check_screen.py", kept + " " + checks)) return true;
        }
        return false;
    }
    // Waits for start-up and the test UI, then scans the demo broadcast.
    void startAndScan(ReceiverProcess& receiver) {
        ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0));
        ASSERT_TRUE(receiver.waitFor("svg test ui: started\n", 60, 0));
        receiver.type("SCAN\n");
        ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300));
    }
    void closePreview(ReceiverProcess& receiver) {
        size_t from = receiver.mark();
        receiver.type("svgui preview_end\n");
        EXPECT_TRUE(receiver.waitFor("svg test ui: preview closed\n", 60, from));
    }
    std::string root;
    demobroadcast::Service service;
};

TEST_F(SVGVideoPreviewOnAir, ThePollRunsAndTheTestCardShowsInsideThePreview) {
    ReceiverProcess receiver(root, QUOLT_SVG_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    startAndScan(receiver);
    if (HasFatalFailure()) return;
    receiver.type("SERVICE " + std::to_string(service.lcn) + "\n");
    size_t from = receiver.mark();
    receiver.type("svgui preview\n");
    ASSERT_TRUE(receiver.waitFor("svg test ui: preview open\n", 60, from));
    // Two polls: the first armed by the drawing, the next by the first; a running service.
    ASSERT_TRUE(receiver.waitFor("svg test ui: preview poll status 0 icon 0\n", 60, from)) << receiver.seen().substr(from);
    size_t second = receiver.mark();
    EXPECT_TRUE(receiver.waitFor("svg test ui: preview poll status 0 icon 0\n", 60, second));
    // The preview's video place, (810, 200)-(990, 300) of the UI, is (456, 160)-(557, 240) of the
    // 720 x 576 output: the test card's grey first bar shows there and nowhere else.
    EXPECT_TRUE(screenUntil(receiver, "svg_video_preview.png", "456,160,557,240~bfbfbf 0,0,440,576!bfbfbf 575,0,720,576!bfbfbf 0,0,720,150!bfbfbf"))
        << "the test card inside the preview only";
    closePreview(receiver);
}

TEST_F(SVGVideoPreviewOnAir, AServiceThatCannotBeDescrambledShowsTheIconAndThePollGoesOn) {
    demobroadcast::Service pay;
    for (const demobroadcast::Multiplex& mux : demobroadcast::demoPlan().multiplexes)
        for (const demobroadcast::Service& s : mux.services)
            if (s.scrambled) pay = s;
    ASSERT_TRUE(pay.scrambled) << "the demo broadcast has no scrambled service";
    ReceiverProcess receiver(root, QUOLT_SVG_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    startAndScan(receiver);
    if (HasFatalFailure()) return;
    receiver.type("SERVICE " + std::to_string(pay.lcn) + "\n");
    // The receiver finds it cannot descramble the service: status 2.
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gss", "0", 60));
    ReceiverProcess::Reply status;
    ASSERT_TRUE(receiver.query("rt_gss", status));
    ASSERT_FALSE(status.items.empty());
    EXPECT_EQ("2", status.items[0]);
    size_t from = receiver.mark();
    receiver.type("svgui preview\n");
    ASSERT_TRUE(receiver.waitFor("svg test ui: preview open\n", 60, from));
    // The drawing hides the icon and arms the first poll, which shows it; that poll arms the next.
    ASSERT_TRUE(receiver.waitFor("svg test ui: preview poll status 2 icon 1\n", 60, from)) << receiver.seen().substr(from);
    size_t second = receiver.mark();
    EXPECT_TRUE(receiver.waitFor("svg test ui: preview poll status 2 icon 1\n", 60, second));
    closePreview(receiver);
}

}  // namespace svgvideopreviewonairtest
