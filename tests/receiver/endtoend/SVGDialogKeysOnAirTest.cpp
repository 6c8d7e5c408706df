// An SVG dialog in the running receiver: the receiver program with the SVG test UI
// (tests/receiver/testui/SVGTestUIApp.h) runs a fixture dialog modally on its UI thread; a key
// pressed at the simulated remote goes through the remote control thread, the key stack and the UI
// framework's bridge to the dialog, the top modal target, which consumes it and ends its run with
// it. The screens of the open and the closed dialog are kept in the build tree
// (QUOLT_UI_ON_AIR_SCREENS).
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace svgdialogkeysonairtest {

class SVGDialogKeysOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
    }

    // Saves the screen into the root folder, keeps a copy among the test's screens and checks it
    // with PIL (tests/ui_framework_src/peers/check_screen.py over the whole 1920 x 1080 output).
    bool keepScreen(ReceiverProcess& receiver, const std::string& name, const std::string& checks) {
        size_t from = receiver.mark();
        receiver.type("screen_png /" + name + "\n");
        if (!receiver.waitFor(" saved as ", 60, from)) return false;
        std::string kept = std::string(QUOLT_UI_ON_AIR_SCREENS) + "/" + name;
        if (system(("cp '" + root + "/" + name + "' '" + kept + "'").c_str()) != 0) return false;
        return runPythonPeer(std::string(QUOLT_UI_PEERS) + "/check_screen.py", kept + " " + checks);
    }
    // The screen saved until it passes the checks: what the UI draws reaches the OSD with the
    // render after it, a moment after the UI reports it.
    bool waitForScreen(ReceiverProcess& receiver, const std::string& name, const std::string& checks) {
        for (int round = 0; round < 60; ++round) {
            if (round > 0) sleep(1);
            if (keepScreen(receiver, name, checks)) return true;
        }
        return false;
    }

    std::string root;
};

TEST_F(SVGDialogKeysOnAir, ADialogInItsModalRunConsumesAKeyOfTheSimulatedRemote) {
    ReceiverProcess receiver(root, QUOLT_SVG_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0));
    ASSERT_TRUE(receiver.waitFor("svg test ui: started\n", 60, 0));
    size_t from = receiver.mark();
    receiver.type("svgui dialog\n");
    ASSERT_TRUE(receiver.waitFor("svg test ui: dialog open\n", 60, from));
    EXPECT_TRUE(waitForScreen(receiver, "svg_dialog_open.png", "0,0,1920,1080~202060 0,0,1920,1080~ff0000 0,0,1920,1080~3050a0"))
        << "the dialog shows";
    // "1" on the remote (RC-5 command 1) is the key 513.
    from = receiver.mark();
    receiver.type("ir_press 1\n");
    EXPECT_TRUE(receiver.waitFor("svg test ui: dialog consumed key 513\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor("svg test ui: dialog result 513\n", 60, from)) << receiver.seen().substr(from);
    // The run ends by destroying the dialog; the next render takes it off the screen.
    EXPECT_TRUE(waitForScreen(receiver, "svg_dialog_closed.png", "0,0,1920,1080!202060")) << "the dialog is gone";
}

}  // namespace svgdialogkeysonairtest
