// The watchdog of the internet download engine on a test clock: each poll moves the clock on by
// the engine's poll interval, so the stop times are exact whatever the machine's load.
#include "update/DownloadWatchdog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace downloadwatchdogtest {

// What the host reports at a poll.
struct Report {
    bool active;
    int size;
};

// Polls the watchdog for the given time (the clock starts at 0 when the download starts and
// moves on by the poll interval before each poll, as the engine sleeps before it polls); the
// times in ms at which it stopped the download.
std::vector<unsigned> stopTimes(const std::function<Report(unsigned now)>& host, unsigned duration) {
    DownloadWatchdog watchdog;
    std::vector<unsigned> stops;
    for (unsigned now = DownloadWatchdog::POLL_MS; now <= duration; now += DownloadWatchdog::POLL_MS) {
        Report report = host(now);
        if (watchdog.poll(report.active, report.size)) stops.push_back(now);
    }
    return stops;
}

TEST(DownloadWatchdog, StopsADownloadWithoutProgress) {
    struct Case {
        const char* name;
        std::function<Report(unsigned)> host;
        unsigned duration;
        std::vector<unsigned> stops;
    };
    const std::vector<Case> cases = {
        {"no size for 88 s, and again 88 s later", [](unsigned) { return Report{true, -1}; }, 200000, {88000, 176000}},
        {"1,000 bytes from the first poll on: 60 s after it was seen", [](unsigned) { return Report{true, 1000}; }, 130000,
         {64000, 124000}},
        {"growing at every poll", [](unsigned now) { return Report{true, static_cast<int>(now)}; }, 1000000, {}},
        {"growing for 40 s, then 1,000 bytes", [](unsigned now) { return Report{true, now <= 40000 ? static_cast<int>(now) : 1000}; },
         120000, {104000}},
        {"no size for 84 s, then 1,000 bytes", [](unsigned now) { return Report{true, now <= 84000 ? -1 : 1000}; }, 160000,
         {148000}},
        // A poll without a size neither counts towards the stall nor resets it.
        {"1,000 bytes at every other poll, no size between",
         [](unsigned now) { return Report{true, (now / DownloadWatchdog::POLL_MS) % 2 == 1 ? 1000 : -1}; }, 200000, {124000}},
        // No download between: both counts start again.
        {"no size, idle for one poll at 80 s", [](unsigned now) { return Report{now != 80000, -1}; }, 180000, {168000}},
        {"nothing active", [](unsigned) { return Report{false, -1}; }, 1000000, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.stops, stopTimes(c.host, c.duration)) << c.name;
}

}  // namespace downloadwatchdogtest
