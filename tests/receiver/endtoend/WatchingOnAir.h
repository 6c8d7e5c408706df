// The receiver started on the demo broadcast, scanned, and watching a channel: "program_up" to
// the next service, its banner left to close by itself, and the broadcast's clock (from 06:00 UTC
// on the 14th of December 2026) the receiver's. The suites of the guide and of the banner's
// screens start from here.
#pragma once

#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <string>

class WatchingOnAirTest : public DemoAppOnAirTest {
protected:
    void startWatching() {
        start();
        ASSERT_FALSE(HasFatalFailure());
        scan();
        ASSERT_FALSE(HasFatalFailure());
        size_t watching = receiver->mark();
        press(pcremote::kProgramUp);
        ASSERT_FALSE(changedFrom(first("rt_gsn")).empty()) << "a service runs";
        ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, watching));
        ASSERT_TRUE(waitUntil("rt_grt", [](const std::string& t) { return !t.empty() && std::stoul(t) >= 1797228000ul; }, 120)) << first("rt_grt");
    }
};
