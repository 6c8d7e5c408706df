// The broadband checker over the control task's internet-monitor events publisher: it listens
// once it has both the control interface and a call-back, hears the last report at once, tells
// the call-back each change and keeps the state HBB_DVB_IsBroadbandOperational answers.
#include "hbb_solvane_src/HbbBroadbandConnectionChecker.h"

#include "hbb_src/HbbDvb.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "ivra/InternetParams.h"
#include "ivra/publishers/InternetMonitorEventsPublisher.h"
#include "tests/app/PreferencesControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace hbbbroadbandtest {

void heard(void* userData, bool connected) { static_cast<std::vector<bool>*>(userData)->push_back(connected); }

TEST(HbbBroadbandConnectionCheckerTest, TheCallBackHearsTheLastReportAtOnceAndEveryChangeUntilDeregistered) {
    apptest::PreferencesControl control;
    InternetMonitorEventsPublisher* publisher = control.facade.getInternetMonitorEventsPublisher();
    ASSERT_NE(nullptr, publisher);
    const unsigned before = publisher->listenerCount();
    std::vector<bool> calls;
    // The call-back comes first, as the browser core may register before the provider starts.
    EXPECT_TRUE(HBB_DVB_RegisterInternetStatus(&heard, &calls));
    HbbBroadbandConnectionChecker* checker = HbbBroadbandConnectionChecker::create(&control.facade);
    ASSERT_TRUE(hbb::InitialiseBroadbandConnectionInterface(checker));
    ASSERT_TRUE(hbb::InitialiseInternetStatusRegistrar(checker));
    ASSERT_EQ(1u, calls.size());
    EXPECT_FALSE(calls[0]);
    EXPECT_FALSE(HBB_DVB_IsBroadbandOperational());
    EXPECT_EQ(before + 1, publisher->listenerCount());

    InternetParams up;
    up.flags[InternetParams::CONNECTED] = 1;
    publisher->internetStatusUpdatedEvent(up);
    ASSERT_EQ(2u, calls.size());
    EXPECT_TRUE(calls[1]);
    EXPECT_TRUE(HBB_DVB_IsBroadbandOperational());
    publisher->internetStatusUpdatedEvent(InternetParams());
    EXPECT_FALSE(HBB_DVB_IsBroadbandOperational());
    EXPECT_EQ(3u, calls.size());

    HBB_DVB_DeregisterInternetStatus();
    EXPECT_EQ(before, publisher->listenerCount());
    publisher->internetStatusUpdatedEvent(up);
    EXPECT_EQ(3u, calls.size());
    hbb::DeinitialiseAll();
    HbbBroadbandConnectionChecker::destroy();
    EXPECT_EQ(nullptr, HbbBroadbandConnectionChecker::instance());
}

}  // namespace hbbbroadbandtest
