// What the end-to-end tests of the SVG test UI share: a fresh root folder with the PC profiles and
// the stand-in tools, the RC-5 commands of the PC remote (profile/pc/hwprofile.txt), the wait for
// the receiver program with the SVG test UI to have started, and keys pressed at the simulated
// remote with the line of the test UI that tells what each did.
#ifndef TESTS_RECEIVER_ENDTOEND_SVGTESTUIONAIR_H
#define TESTS_RECEIVER_ENDTOEND_SVGTESTUIONAIR_H

#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace svgtestuionair {

const int kRcUp = 80, kRcDown = 81, kRcMenu = 82, kRcExit = 83, kRcLeft = 85, kRcRight = 86, kRcSelect = 87, kRcProgramUp = 32, kRcProgramDown = 33;

class SVGTestUIOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
    }
    // The receiver's start-up complete and the SVG test UI started.
    static bool started(ReceiverProcess& receiver) {
        return receiver.started() && receiver.waitFor("slx/startup: start-up complete\n", 60, 0) && receiver.waitFor("svg test ui: started\n", 60, 0);
    }
    // Presses the key and waits for the line that tells what it did.
    static bool press(ReceiverProcess& receiver, int rc, const std::string& line) {
        size_t from = receiver.mark();
        type(receiver, rc);
        return receiver.waitFor("svg test ui: " + line + "\n", 60, from);
    }
    // Presses the key without waiting: keys reach the UI in the order pressed.
    static void type(ReceiverProcess& receiver, int rc) { receiver.type("ir_press " + std::to_string(rc) + "\n"); }
    std::string root;
};

}  // namespace svgtestuionair

#endif
