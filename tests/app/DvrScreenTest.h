// A test over the application screen of the scanned test broadcast with the recording build's
// tuner manager (its control API a fake) and DVR helper, live on BBC ONE, and a reminder manager
// of the test's (`stored`, which outlives the screen's task). A fixture deriving from it calls
// startDvr in its SetUp and stopDvr in its TearDown.
#ifndef TESTS_APP_DVRSCREENTEST_H
#define TESTS_APP_DVRSCREENTEST_H

#include "app/DemoApp.h"
#include "app/DvrHelper.h"
#include "app/DvrHelperAppAdapter.h"
#include "app/DvrTunerAppAdapter.h"
#include "app/TunerManager.h"
#include "app/servicelistviews/AppTuner.h"
#include "tests/app/ScannedScreenRun.h"
#include "tests/app/servicelistviews/DvrTunerFakes.h"
#include "tests/support/ReminderManagerDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace appscreen {

class DvrScreenTest : public ::testing::Test {
protected:
    // On the UI thread: the tuner manager started on BBC ONE, the helper over it. False when the
    // tuner manager did not start.
    bool startDvr() {
        bool started = false;
        s.run.run([&] {
            tunerApp.reset(new DvrTunerAppAdapter(s.run.ui(), *s.run.context, app));
            tuners.reset(new TunerManager(*tunerApp, s.box->services, viewPreferences, selection, control, 1));
            tunerApp->setManager(tuners.get());
            tuners->getTuner()->initialiseViews();
            started = tuners->initialise(s.box->indexOf("BBC ONE"), -1);
            helperApp.reset(new DvrHelperAppAdapter(s.run.ui(), *s.run.context, app));
            helper.reset(new DvrHelper(*helperApp, *s.preferences, s.box->services));
            helperApp->setHelper(helper.get());
            tuners->installHandlesToExternalObjects(helper.get());
        });
        return started;
    }
    // On the UI thread: what the fixture still holds (`before`), then the helper and the tuner
    // manager.
    void stopDvr(const std::function<void()>& before = nullptr) {
        s.run.run([&] {
            if (before) before();
            if (helperApp) helperApp->setHelper(nullptr);
            if (tunerApp) tunerApp->setManager(nullptr);
            helper.reset();
            helperApp.reset();
            tuners.reset();
            tunerApp.reset();
        });
    }

    reminderdoubles::StoredReminders stored;
    ScannedScreenRun s;
    DemoApp app;
    servicelistviewstest::DvrEvents log;
    servicelistviewstest::DvrFakeControl control{log};
    servicelistviewstest::SelectedHandles selection;
    servicelistviewstest::FakeViewPreferences viewPreferences;
    std::unique_ptr<DvrTunerAppAdapter> tunerApp;
    std::unique_ptr<TunerManager> tuners;
    std::unique_ptr<DvrHelperAppAdapter> helperApp;
    std::unique_ptr<DvrHelper> helper;
};

}  // namespace appscreen

#endif
