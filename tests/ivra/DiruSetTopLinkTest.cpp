// The MHEG host functions over the set-top's link to the middleware: the interaction channel's
// status follows the wired device's settings that the networking glue's publisher reports, and the
// application state reaches the control task (its interruption status publisher hears a launched
// application as interruptible).
#include "ivra/DiruSetTopLink.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/diru/AnyDiruSetTop.h"
#include "ivra/diru/DiruApplications.h"
#include "ivra/diru/DiruInteractionChannel.h"
#include "ivra/publishers/AnyMHEGInterruptionStatusListener.h"
#include "ivra/publishers/AnyMHEGInterruptionStatusPublisher.h"
#include "network/IPSettingsPublisher.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace dirusettoplinktest {

IPParams wired(uint32_t configuration, uint8_t link, uint32_t address) {
    IPParams params;
    params.device = 0;
    params.configuration = configuration;
    params.status = link;
    params.ipAddress = address;
    return params;
}

TEST(DiruSetTopLink, InteractionChannelStatusFollowsThePublishedWiredSettings) {
    NullSetTop root;
    IPSettingsPublisher publisher;
    ASSERT_TRUE(publisher.initialize());
    {
        DiruSetTopLink link(root, nullptr, &publisher);
        link.install();
        ASSERT_EQ(&link, DIRU_SetTop());
        // Nothing published yet: not connected.
        EXPECT_EQ(DIRU_IC_NOT_CONNECTED, DIRU_ICGetStatus());
        publisher.ipSettingsUpdated(wired(IP_DYNAMIC, 1, 0x0200A8C0));
        EXPECT_EQ(DIRU_IC_USABLE, DIRU_ICGetStatus());
        // The WiFi device's settings leave the wired device's alone.
        IPParams wifi = wired(IP_DISABLED, 0, 0);
        wifi.device = 1;
        publisher.ipSettingsUpdated(wifi);
        EXPECT_EQ(DIRU_IC_USABLE, DIRU_ICGetStatus());
        publisher.ipSettingsUpdated(wired(IP_DYNAMIC, 0, 0x0200A8C0));
        EXPECT_EQ(DIRU_IC_NOT_CONNECTED, DIRU_ICGetStatus());
        publisher.ipSettingsUpdated(wired(IP_DISABLED, 1, 0x0200A8C0));
        EXPECT_EQ(DIRU_IC_DISABLED, DIRU_ICGetStatus());
        publisher.ipSettingsUpdated(wired(IP_STATIC, 1, 0x0A01A8C0));
        EXPECT_EQ(DIRU_IC_USABLE, DIRU_ICGetStatus());
    }
    // The link removed itself: without the middleware the status is 2.
    EXPECT_EQ(nullptr, DIRU_SetTop());
    EXPECT_EQ(DIRU_IC_DISABLED, DIRU_ICGetStatus());
    // A link made after the settings were published is given them at once.
    DiruSetTopLink later(root, nullptr, &publisher);
    later.install();
    EXPECT_EQ(DIRU_IC_USABLE, DIRU_ICGetStatus());
    later.remove();
    EXPECT_EQ(DIRU_IC_DISABLED, DIRU_ICGetStatus());
}

class InterruptionHeard : public AnyMHEGInterruptionStatusListener {
public:
    void mhegIsInterruptible(bool interruptible) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_heard.push_back(interruptible);
    }
    std::vector<bool> heard() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_heard;
    }

private:
    std::mutex m_lock;
    std::vector<bool> m_heard;
};

TEST(DiruSetTopLink, ApplicationStateReachesTheControlTask) {
    ASSERT_TRUE(QuoltTimerInitialise());
    {
        TestTuner tuner0{0};
        TestTimeKeeper timeKeeper;
        TestEITCacheController eitController;
        MhegSetTop setTop({&tuner0}, nullptr);
        ControlTaskCollaborators collaborators;
        collaborators.timeKeeper = &timeKeeper;
        collaborators.eitCacheController = &eitController;
        IVRAControlTask task(setTop, collaborators);
        ASSERT_TRUE(task.initialise());
        InterruptionHeard heard;
        task.getMHEGInterruptionStatusPublisher()->registerListener(&heard);
        DiruSetTopLink link(setTop, &task, nullptr);
        link.install();
        ASSERT_TRUE(DIRU_ApplicationIsInterruptible(0));
        ASSERT_TRUE(eventually([&] { return heard.heard().size() == 1; }));
        // A launched application may be interrupted.
        ASSERT_TRUE(DIRU_ApplicationLaunched());
        ASSERT_TRUE(eventually([&] { return heard.heard().size() == 2; }));
        EXPECT_EQ((std::vector<bool>{false, true}), heard.heard());
        // Whether the application survives a service change is the task's flag.
        ASSERT_TRUE(DIRU_ApplicationIsInterruptibleAfterServiceChange(0));
        EXPECT_TRUE(eventually([&] { return !task.isMhegApplicationInterruptible(); }));
        ASSERT_TRUE(DIRU_ApplicationIsInterruptibleAfterServiceChange(1));
        EXPECT_TRUE(eventually([&] { return task.isMhegApplicationInterruptible(); }));
        EXPECT_EQ(2u, heard.heard().size());
        // No web browser listener: the launch is refused at once.
        EXPECT_FALSE(DIRU_WebBrowserLaunch("http://www.example.com/"));
        link.remove();
        task.getMHEGInterruptionStatusPublisher()->deregisterListener(&heard);
    }
    QuoltTimerTerminate();
}

}  // namespace dirusettoplinktest
