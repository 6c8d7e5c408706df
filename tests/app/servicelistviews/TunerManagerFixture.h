// The recording build's tuner manager over the real service list of the service view tests, with
// the application, the control API's calls and the DVR helper as fakes (DvrTunerFakes.h): BBC ONE,
// HD One and Radio 4 on channel 1, the other services on channel 2; one tuner unless the test
// makes the manager again with two.
#ifndef TESTS_APP_SERVICELISTVIEWS_TUNERMANAGERFIXTURE_H
#define TESTS_APP_SERVICELISTVIEWS_TUNERMANAGERFIXTURE_H

#include "app/TunerManager.h"
#include "app/servicelistviews/AppTuner.h"
#include "tests/app/servicelistviews/DvrTunerFakes.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "ui_framework_src/UIDvrMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace servicelistviewstest {

class TunerManagerFixture : public ScannedBoxFixture {
protected:
    void SetUp() override {
        ScannedBoxFixture::SetUp();
        if (HasFatalFailure()) return;
        // BBC ONE, HD One and Radio 4 on channel 1; the others on channel 2.
        for (const char* name : {"BBC ONE", "HD One", "Radio 4"}) tunerControl.channels[handle(name)] = 1;
        for (const char* name : {"Radio X", "Text Data", "Pay TV"}) tunerControl.channels[handle(name)] = 2;
        makeManager(1);
    }
    void TearDown() override {
        manager.reset();
        ScannedBoxFixture::TearDown();
    }
    void makeManager(int tuners) {
        manager.reset(new TunerManager(app, box->services, preferences, selection, tunerControl, tuners));
        manager->getTuner()->initialiseViews();
        ASSERT_TRUE(manager->initialise(box->indexOf("BBC ONE"), -1));
        if (withHelper) manager->installHandlesToExternalObjects(&helper);
    }
    int handle(const char* name) { return box->services.handle(box->indexOf(name)); }
    int index(const char* name) { return box->indexOf(name); }
    int position(const char* name) { return manager->getTuner()->getAllServicesView()->getViewIndex(index(name)); }
    bool select(const char* name) {
        return manager->selectServiceForDisplay(position(name), true, false, manager->getTuner()->getAllServicesView(), nullptr);
    }
    void report(const char* name, int status, int tuner = 0, DecoderSet set = DECODER_SET_MAIN) {
        manager->onServiceStatus(UIServiceStatusMessage(handle(name), tuner, set, status));
    }
    // A DVR message of a reminder (its id only) and a recording.
    void dvr(int status, int reminderId, int recordingId, unsigned timeslip = 0) {
        IVRAReminder event;
        event.m_reminderId = reminderId;
        auto found = tunerControl.reminders.find(reminderId);
        if (found != tunerControl.reminders.end()) event = found->second;
        manager->onDvrMessage(UIDvrMessage(&event, recordingId, timeslip, 0, DvrStatus(status)));
    }
    // The tuner shows the service (reported) and records a reminder on it.
    void recordOn(int tuner, const char* name, int reminder, int recording) {
        TunerStatus& status = *manager->tunerStatus(tuner);
        status.notifyServiceSelectionInvoked(index(name), DECODER_SET_NONE);
        status.notifyServiceIndex(index(name));
        status.notifyTunerAwaitingRecord(reminder);
        status.notifyTunerRecording(recording, reminder);
    }

    DvrEvents log;
    DvrFakeApp app{log};
    DvrFakeControl tunerControl{log};
    DvrFakeHelper helper{log};
    bool withHelper = false;
    SelectedHandles selection;
    FakeViewPreferences preferences;
    std::unique_ptr<TunerManager> manager;
};

}  // namespace servicelistviewstest

#endif
