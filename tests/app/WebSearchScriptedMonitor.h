// The internet update monitor as the control task drives it, for the upgrade dialogs' tests: a
// search starts unless the monitor is stuck in a search that no stop ends (then every start is
// refused).
#ifndef TESTS_APP_WEBSEARCHSCRIPTEDMONITOR_H
#define TESTS_APP_WEBSEARCHSCRIPTEDMONITOR_H

#include "ivra/AnyWebUpdateMonitor.h"

#include <atomic>

class WebSearchScriptedMonitor : public AnyWebUpdateMonitor {
public:
    bool startWebScan(WebUpdateTriggerType trigger, WebSearchType type) override {
        lastTrigger = int(trigger);
        lastType = int(type);
        ++starts;
        running = true;
        return true;
    }
    void stopWebScan() override {
        ++stops;
        if (!stuck) running = false;
    }
    bool isWebScanInProgress() const override { return stuck || running; }
    bool isAnyWebUpdateServerAvailable() const override { return serverAvailable; }
    bool isWebAutoUpdateSuccess() const override { return false; }
    void clearWebAutoUpdateSuccessFlag() override {}

    std::atomic<bool> stuck{false};
    std::atomic<bool> running{false};
    std::atomic<bool> serverAvailable{true};
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
    std::atomic<int> lastTrigger{-1};
    std::atomic<int> lastType{-1};
};

#endif
