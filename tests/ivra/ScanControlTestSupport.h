// What the scan control tests stand on: a whole set-top root with one terrestrial tuner on the
// simulated broadcast, its facade and a log of its scan events, the UI's list view, and the
// broadcasts they scan (a multiplex without SDT on channel 21, the demo broadcast).
#ifndef TESTS_IVRA_SCANCONTROLTESTSUPPORT_H
#define TESTS_IVRA_SCANCONTROLTESTSUPPORT_H

#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/IVRAServiceList.h"
#include "ivra/SolvaneUser.h"
#include "ivra/StandardSettop.h"
#include "ivra/publishers/AnyServiceStatusListener.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/ivra/ScanEventLog.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/slx/acquisition/HubTestSupport.h"
#include "tests/slx/servicelist/FakeServiceListControl.h"
#include "tests/support/TempRoot.h"
#include "utilities/TimeoutWithHandlerMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <fstream>
#include <thread>

namespace scancontrol {


class QuietUser : public SolvaneUser {
public:
    void startApplication(IVRAControlInterface*, bool, PeskaSystemInitialiser*) override {}
    void exitApplication() override {}
    AnyStandbyClient* standbyClient() override { return nullptr; }
};

class UIList : public IVRAServiceList {
public:
    IVRAServiceUserData* newUserData(int handle) override { return new FakeUserData(handle); }
    void getTargetRegionPreference(const ArrayOfTargetRegion&, TargetRegion&) override {}
};

class StatusLog : public AnyServiceStatusListener {
public:
    void serviceStatus(int handle, int, int tuner, DecoderSet, IVRAServiceStatus status) override {
        std::lock_guard<std::mutex> guard(lock);
        heard.push_back({handle, tuner, static_cast<int>(status)});
    }
    bool has(int handle, int tuner, int status) {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto& h : heard) {
            if (h[0] == handle && h[1] == tuner && h[2] == status) return true;
        }
        return false;
    }
    std::mutex lock;
    std::vector<std::array<int, 3>> heard;
};

// A root with one terrestrial tuner on the broadcast of the headend, its facade and an event log.
class Box {
public:
    Box() {
        setTop.reset(new StandardSettop);
        started = setTop->initialise(new QuietUser);
        if (!started) return;
        api = setTop->controlInterface();
        task = setTop->uiControlTask();
        api->getScanPublisher()->registerListener(&log);
        api->getTuningUpdatePublisher()->registerListener(&log);
    }
    ~Box() {
        if (api != nullptr) {
            api->getScanPublisher()->deregisterListener(&log);
            api->getTuningUpdatePublisher()->deregisterListener(&log);
        }
        setTop.reset();
    }
    bool waitFor(const std::string& line, int seconds = 60) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!log.has(line)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Waits until the control task has handled everything posted to it so far. A scan's listeners
    // are told one after another on the task's thread, and the log may hear of the end before the
    // application's list has taken it: a test settles before it asks the list.
    bool settled() {
        struct Flag : AnyTimeoutHandler {
            void timeout(int) override { reached = true; }
            std::atomic<bool> reached{false};
        } flag;
        TimeoutWithHandlerMessage* marker = new TimeoutWithHandlerMessage(-1, &flag);
        if (task == nullptr || !task->postMessage(marker)) {
            delete marker;
            return false;
        }
        return eventually([&] { return flag.reached.load(); }, std::chrono::seconds(60));
    }
    std::unique_ptr<StandardSettop> setTop;
    IVRAControlInterface* api = nullptr;
    IVRAControlTask* task = nullptr;
    ScanEventLog log;
    bool started = false;
};

class ScanControl : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileImageBuilder hardware("hwprofile");
        hardware.setText("Tuner", "TunerName", "DVBT2_SonyMaxlinear");
        hardware.setNumber("Tuner/DVBT2_SonyMaxlinear", "NumberOfTuners", 1);
        ASSERT_TRUE(profiles.attach(hardware.build()));
        root.makeFolder("/broadcast");
    }
    void TearDown() override { SimulatedBroadcast::instance().reset(); }

    // A multiplex with programmes but no SDT on channel 21 (474 MHz): the scan waits there for
    // its services until stopped.
    void silentMultiplexOnAir() {
        ASSERT_TRUE(hubtest::writeFile(root.at("/broadcast/a.ts"), hubtest::multiplex(0x1001, 0, hubtest::programmes(1, 2))));
        std::ofstream(root.at("/broadcast/headend.txt")) << "lock-delay-ms 0\nT 474000 bandwidth=8 bitrate=1000000 file=a.ts\n";
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(root.at("/broadcast/headend.txt")))
            << SimulatedBroadcast::instance().lastError();
    }

    AttachedProfiles profiles;
    TempRoot root;
};

}  // namespace scancontrol

#endif
