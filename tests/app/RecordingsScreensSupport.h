// What the recordings screens' tests share: the DVR helper's booking questions answered "no",
// and a dialog run modally on the application screen with a list of keys (its screen saved and
// read with PIL first, when a name is given).
#ifndef TESTS_APP_RECORDINGSSCREENSSUPPORT_H
#define TESTS_APP_RECORDINGSSCREENSSUPPORT_H

#include "app/AnyDvrHelper.h"
#include "tests/app/AppModalRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace recordingsscreens {

class BookingsAnsweredNo : public AnyDvrHelper {
public:
    bool isRecordingScheduledForService(int) override { return false; }
    bool isRecordKeyEnabled() const override { return false; }
    bool isEventAlreadyScheduled(const IVRAReminder&, int&) override { return false; }
    bool isEventAlreadyScheduled(int, int, int&) override { return false; }
    bool recordPressedOnEvent(int, const ServiceEvent&, bool) override { return false; }
    UIDvrEventActions* getDvrEventActions() const override { return nullptr; }
};

// The result of the run (-100 when it did not open or end); after runs before the run closes.
template <class Dialog>
int runWithKeys(appscreen::AppScreenRun& run, Dialog& dialog, const std::vector<int>& keys, const std::string& shot = std::string(),
                const std::vector<std::string>& checks = {}, const std::function<void(appscreen::AppModalRun&)>& after = {}) {
    appscreen::AppModalRun modal(run, [&] { return dialog.doModal(); }, [&] { return dialog.isRunning(); });
    EXPECT_TRUE(modal.opened);
    if (!modal.opened) return -100;
    if (!shot.empty()) {
        const std::string path = appscreen::AppScreenRun::shot(shot);
        EXPECT_TRUE(osdplanes::savePng(path));
        EXPECT_TRUE(appscreen::AppScreenRun::check(path, checks)) << path;
    }
    for (int k : keys) modal.key(k);
    const int result = modal.end();
    if (after) after(modal);
    return result;
}

}  // namespace recordingsscreens

#endif
