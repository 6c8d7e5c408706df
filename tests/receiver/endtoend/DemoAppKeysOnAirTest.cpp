// The menu application in the running receiver, driven by keys of the simulated remote: on a fresh
// root folder with the demo broadcast and its list from one "SCAN", digits choose a channel number
// once the number entry's time-out has passed, "program_up" steps through every service of the
// view and wraps back to the first, "program_down" walks the same way back; each change ends in
// the service running (status 0, or 2 for the service that cannot be descrambled) with "rt_gsn"
// giving its name. A restart brings back the service watched last.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/TestRootFolder.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Reply = ReceiverProcess::Reply;

const int kKeysRcProgramUp = 32, kKeysRcProgramDown = 33;

class DemoAppKeysOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
        ASSERT_TRUE(receiverroot::installDemoBroadcast(root));
    }
    void TearDown() override {
        if (HasFailure() && receiver != nullptr) {
            const std::string& seen = receiver->seen();
            std::ofstream(root + "/receiver-output.txt") << seen;
            ADD_FAILURE() << "the receiver's output (whole in " << root << "/receiver-output.txt), its end:\n"
                          << seen.substr(seen.size() > 8000 ? seen.size() - 8000 : 0);
        }
        receiver.reset();
    }

    void start() {
        receiver.reset(new ReceiverProcess(root));
        ASSERT_TRUE(receiver->started());
        ASSERT_TRUE(receiver->waitFor("slx/startup: start-up complete\n", 90, 0)) << receiver->seen();
        ASSERT_TRUE(receiver->waitFor("the menu application runs", 30, 0)) << receiver->seen();
    }
    Reply query(const std::string& command) {
        Reply reply;
        receiver->query(command, reply);
        return reply;
    }
    // The reply's first item; empty when the query fails (as "rt_gsn" does while a selection starts).
    std::string first(const std::string& command) {
        Reply reply = query(command);
        return reply.failed() || reply.items.empty() ? std::string() : reply.items[0];
    }
    // Asks until the reply's first item satisfies the check or the seconds pass.
    template <typename Check>
    bool waitUntil(const std::string& command, Check check, int seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            if (check(first(command))) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }
    // The name the current service changes to from `from`, once it runs (status 0, or 2 for the
    // scrambled service); empty when it does not change.
    std::string changedFrom(const std::string& from) {
        std::string name;
        if (!waitUntil("rt_gsn", [&](const std::string& n) { return !n.empty() && n != from && (name = n, true); }, 30)) return "";
        bool scrambled = name == "Quolt Pay";
        if (!waitUntil("rt_gss", [&](const std::string& s) { return s == (scrambled ? "2" : "0"); }, 30)) return "";
        return name;
    }
    void press(int rc) { receiver->type("ir_press " + std::to_string(rc) + "\n"); }

    std::string root;
    std::unique_ptr<ReceiverProcess> receiver;
};

}  // namespace

TEST_F(DemoAppKeysOnAir, DigitsAndProgrammeKeysChangeTheServiceAndTheLastOneComesBackAfterARestart) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    receiver->type("SCAN\n");
    // The application's views follow the merged scan.
    ASSERT_TRUE(receiver->waitFor("app/demoapp: the service views follow the list (", 400, from)) << receiver->seen().substr(from);
    unsigned services = 0;
    for (const demobroadcast::Multiplex& mux : demobroadcast::demoPlan().multiplexes) services += unsigned(mux.services.size());

    // ---- A digit: the number is chosen when the entry's time-out has passed. ----
    std::string before = first("rt_gsn");
    press(2);
    std::string current = changedFrom(before);
    ASSERT_EQ("Quolt Two", current);

    // ---- "program_up" visits every service once and wraps back; "program_down" walks back. ----
    std::vector<std::string> up{current};
    for (unsigned step = 0; step < services; ++step) {
        press(kKeysRcProgramUp);
        std::string next = changedFrom(up.back());
        ASSERT_FALSE(next.empty()) << "step " << step;
        up.push_back(next);
    }
    EXPECT_EQ("Quolt Two", up.back());
    EXPECT_EQ(services, std::set<std::string>(up.begin(), up.end()).size());
    std::vector<std::string> down{up.back()};
    for (unsigned step = 0; step < 3; ++step) {
        press(kKeysRcProgramDown);
        std::string next = changedFrom(down.back());
        ASSERT_FALSE(next.empty()) << "step " << step;
        down.push_back(next);
        EXPECT_EQ(up[up.size() - 2 - step], next) << "step " << step;
    }

    // ---- The service watched last comes back after a deep standby and a new start. ----
    std::string last = down.back();
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitUntil("rt_gsn", [&](const std::string& n) { return n == last; }, 30)) << first("rt_gsn");
    EXPECT_TRUE(waitUntil("rt_gss", [&](const std::string& s) { return s == (last == "Quolt Pay" ? "2" : "0"); }, 30));
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}
