// The recording build's DVR helper over the real service list, tuner manager, reminder manager
// and preferences, with a DVR module, the application and the tuner manager's requests of the
// test's own: the start-up status table (with the marker, "No" and the 60 s bound), the reboot
// question, the speed ladder, booking refusals (24 h, doubled up, more at once than tuners),
// guard periods of back-to-back bookings, repeat series across the October clock change against
// python's zoneinfo, the recording-started and -ended notifications, disk space (the review
// buffer's reserve, the discard table, the full-disk stop, the 60 s check once the drive is
// ready) and the format from the menus. The recording profile's helper over the same box with its
// booking side scripted: the start with its glue (orphans removed before polling), the scheduling
// table of booking reminders, priorities, the late-start queue, speculative reminders started too
// late, retries, and the recordings erased as they end.
#include "tests/app/servicelistviews/DvrTunerFakes.h"
#include "tests/app/servicelistviews/FakeDvrModule.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"

#include "app/AnyDvrHelperApp.h"
#include "app/AnyDvrModule.h"
#include "app/AnyDvrTunerApp.h"
#include "app/AnyDvrTunerRequests.h"
#include "app/AnyInstantRecordDialog.h"
#include "app/UIDvrEventActions.h"
#include "app/AppRecordings.h"
#include "app/DvrHelper.h"
#include "app/DvrPresentationHelper.h"
#include "app/InstantRecordDialog.h"
#include "app/freeviewplayback/FreeviewPlaybackDvrHelper.h"
#include "booking_system/BookingQueryResult.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AppTuner.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/profile/ProfileTestSupport.h"
#include "dvr/DvrStatus.h"
#include "slx/guide/AnyNowNextDataProvider.h"
#include "slx/guide/AnyReminderObserver.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/LondonZoneinfo.h"
#include "tests/support/TestServiceEvent.h"
#include "ui_framework_src/UIDvrMessage.h"
#include "ui_framework_src/UIReminderMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace servicelistviewstest {

namespace {

// The application: every prompt, icon, light, navigation and timer as an event; scripted answers.
class HelperApp : public AnyDvrHelperApp {
public:
    int runPrompt(const DvrPrompt& p) override {
        std::string e = p.stringId >= 0 ? "prompt " + std::to_string(p.stringId) : "prompt '" + std::string(p.text.charArray()) + "'";
        if (p.firstButton != 0) e += " buttons " + std::to_string(p.firstButton) + "/" + std::to_string(p.secondButton);
        if (p.timeoutSeconds != 0) e += " " + std::to_string(p.timeoutSeconds) + "s";
        if (p.minimumWidth != 0) e += " width " + std::to_string(p.minimumWidth);
        events.push_back(e);
        if (answers.empty()) return 0;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    void showWaitPrompt(int id) override { events.push_back("wait " + std::to_string(id)); }
    void hideWaitPrompt() override { events.push_back("wait gone"); }
    UString uiString(int id) override {
        static const std::map<int, const char*> strings = {
            {608, "Disk full. Stopping record of '"}, {214, "'."}, {586, "Repeating event."}, {916, "Stop recording on "}, {186, "?"},
            {410, "Stop recording "}, {411, "?"},
            {531, "This programme is available in HD on channel %s.\n\rWould you like to record the HD version?"},
            {156, "This programme is available in HD at %s on channel '%s'. Would you like to record the HD version?"}};
        auto at = strings.find(id);
        return UString(at != strings.end() ? at->second : "");
    }
    void showStatusIcon(int image, bool) override { events.push_back("icon " + std::to_string(image)); }
    void hideStatusIcon() override {}
    void showPanelString(int id) override { events.push_back("panel " + std::to_string(id)); }
    void showPanelText(const UString& t) override { events.push_back(std::string("panel ") + t.charArray()); }
    void setLed(Led led, bool on) override { leds[led] = on; }
    void setTrickmodeLeds(int) override {}
    void setTrickmodeLedsOff() override {}
    void setTrickPlayMute(bool) override {}
    bool isUserMuted() const override { return false; }
    void pushFrontNavigation(int code) override { events.push_back("nav " + std::to_string(code)); }
    void pushFrontKeyPress(int key) override { events.push_back("key " + std::to_string(key)); }
    void startHelperTimer(int id, unsigned ms) override { timers[id] = ms; }
    void cancelHelperTimer(int id) override { timers.erase(id); }
    bool isHelperTimerRunning(int id) const override { return timers.count(id) != 0; }
    bool isDvrRunning() const override { return true; }
    bool isReviewBufferRequired() const override { return true; }
    bool isGuardTimeOptionEnabled() const override { return guard; }
    bool isInStandby() const override { return false; }
    bool isStandbyRequested() const override { return false; }
    bool isScanningServices() const override { return scanning; }
    bool isRecordingInStandby() const override { return false; }
    void setRecordingInStandby(bool) override {}
    void returnToStandby() override {}
    void restartAutoStandbyTimer() override {}
    bool isPIPShowing() const override { return false; }
    void hidePIP() override {}
    void setPlaybackVFDUpdateTimer(int) override {}
    void changeAVForDialogExit() override {}
    void notifyExitedGuide() override {}
    void hideTrailerBookingIcon() override {}
    void setScartOn(bool on) override { events.push_back(on ? "scart on" : "scart off"); }
    bool askUserPin() override { return pin; }
    void reinitialiseSystem() override { events.push_back("reinitialise"); }
    void systemReset() override { events.push_back("reset"); }
    bool isBroadcastTimeKnown() const override { return true; }
    DateTime now() const override { return clock; }
    // Local time under the TZ of the process (the tests set Europe/London).
    DateTime localTime(const DateTime& utc) const override {
        time_t t = static_cast<time_t>(utc.cTime32());
        struct tm local;
        localtime_r(&t, &local);
        return DateTime(static_cast<unsigned>(static_cast<long>(utc.cTime32()) + local.tm_gmtoff));
    }
    int serviceStatus(int) const override { return 1; }
    bool presentEventId(int, int&) const override { return false; }
    void clearBookingSystem() override { events.push_back("bookings cleared"); }
    int serviceHandleOfEvent(const ServiceEvent& e) const override {
        auto at = eventHandles.find(e.id());
        return at != eventHandles.end() ? at->second : -1;
    }
    bool hdSimulcastAlternatives(const ServiceEvent& e, ServiceEventList& list) override {
        auto at = hd.find(e.id());
        if (at == hd.end() || at->second.empty()) return false;
        ServiceEvent* copy = new ServiceEvent[at->second.size()];
        for (size_t i = 0; i < at->second.size(); ++i) copy[i] = at->second[i];
        list.setEventList(copy, unsigned(at->second.size()));
        return true;
    }
    bool nowNext(int handle, ServiceEvent& present, ServiceEvent& following) const override {
        auto at = nowNextOf.find(handle);
        if (at == nowNextOf.end()) return false;
        present = at->second.first;
        following = at->second.second;
        return true;
    }
    AnyInstantRecordDialog* makeInstantRecordDialog(DvrHelper&, TunerManager&, int serviceIndex) override;

    bool has(const std::string& e) const {
        for (const std::string& x : events)
            if (x == e) return true;
        return false;
    }
    std::string joined() const {
        std::string s;
        for (const std::string& e : events) s += (s.empty() ? "" : ", ") + e;
        return s;
    }

    std::vector<std::string> events;
    std::deque<int> answers;
    std::map<int, unsigned> timers;
    std::map<int, bool> leds;
    DateTime clock{1792000000u};
    std::map<unsigned, int> eventHandles;
    std::map<unsigned, std::vector<ServiceEvent>> hd;
    std::map<int, std::pair<ServiceEvent, ServiceEvent>> nowNextOf;
    // The instant record dialogs made: their service indexes; whether the first booking works.
    std::vector<int> instantDialogs;
    bool instantBooks = true;
    int instantMessage = -1;
    bool guard = true;
    bool pin = true;
    bool scanning = false;
};

// The instant record dialog as the helper sees it: the first booking as scripted, a modal run
// that ends at once.
class FakeInstantDialog : public AnyInstantRecordDialog {
public:
    explicit FakeInstantDialog(HelperApp& app) : m_app(app) {}
    bool startInitialRecording(int& messageId) override {
        messageId = m_app.instantMessage;
        m_app.events.push_back(m_app.instantBooks ? "instant booked" : "instant not booked");
        return m_app.instantBooks;
    }
    int runModal() override {
        m_app.events.push_back("instant runs");
        return 0;
    }
    void onReminderChanged(int, const IVRAReminder&) override {}
    bool matchesCurrentRecording(const IVRAReminder&) const override { return false; }
    void onRecordingFailed() override {}

private:
    HelperApp& m_app;
};

AnyInstantRecordDialog* HelperApp::makeInstantRecordDialog(DvrHelper&, TunerManager&, int serviceIndex) {
    instantDialogs.push_back(serviceIndex);
    return new FakeInstantDialog(*this);
}

using Module = FakeDvrModule;

// The tuner manager's requests, as events.
class Requests : public AnyDvrTunerRequests {
public:
    bool requestServiceRecord(int service, int reminder, const IVRAReminder*) override {
        events.push_back("record " + std::to_string(service) + " for " + std::to_string(reminder));
        return true;
    }
    bool requestRecordStop(int id, bool) override {
        events.push_back("stop " + std::to_string(id));
        return stopTaken;
    }
    bool requestPlaybackStart(int id, int position) override {
        events.push_back("play " + std::to_string(id) + " at " + std::to_string(position));
        return true;
    }
    bool requestPlaybackStop(CompletionAction) override { return true; }
    bool requestPlaybackSpeedChange(int speed) override {
        events.push_back("speed " + std::to_string(speed));
        return true;
    }
    bool requestReviewBufferRecordStart() override {
        events.push_back("review buffer");
        return reviewBufferTaken;
    }
    bool requestReviewBufferPlaybackStart(int) override { return true; }
    bool requestReviewBufferPlaybackStop(CompletionAction, int) override { return true; }
    void onDvrMessage(const UIDvrMessage&) override {}
    void onReminderChanged(const IVRAReminder&) override {}
    bool isPlaybackOfRadio() const override { return false; }
    std::vector<std::string> events;
    bool reviewBufferTaken = true;
    bool stopTaken = true;
};

class NoObserver : public AnyReminderObserver, public AnyNowNextDataProvider {
public:
    void reminderEventStarting(const IVRAReminder*) override {}
    void reminderEventFinishing(const IVRAReminder*) override {}
    int getGenreForEvent(int, int) override { return 0; }
    bool queryNowNext(int, ServiceEvent&, ServiceEvent&) override { return false; }
};

// The records of recordings in memory.
class RecordStore : public AnyAppRecordingStore {
public:
    ReadResult readAssociatedData(int id, unsigned char* buffer, unsigned length) override {
        auto at = records.find(id);
        if (at == records.end()) return READ_NO_DATA;
        std::copy(at->second.begin(), at->second.begin() + length, buffer);
        return READ_OK;
    }
    bool writeAssociatedData(int id, const unsigned char* data, unsigned length) override {
        records[id].assign(data, data + length);
        return true;
    }
    std::map<int, std::vector<unsigned char>> records;
};

class DvrHelperFixture : public ScannedBoxFixture {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/London", 1);
        tzset();
        // A recording build: bookings double up only on the same service.
        ProfileImageBuilder software("swprofile");
        software.setNumber("Config/Pvr", "PVRFeatures", 1);
        ASSERT_TRUE(profiles.attach(software.build()));
        ScannedBoxFixture::SetUp();
        if (HasFatalFailure()) return;
        preferences.reset(new UserPreferences(*box->box.api));
        preferences->initialise();
        reminders.reset(new IVRAReminderManager(none, none, reminderStorage));
        ASSERT_TRUE(reminders->initialise());
        recordings.reset(new AppRecordings(recordStore, nullptr));
        make(1, true);
    }
    void TearDown() override {
        helper.reset();
        presentation.reset();
        manager.reset();
        recordings.reset();
        reminders.reset();
        preferences.reset();
        ScannedBoxFixture::TearDown();
    }
    void make(int tuners, bool withModule) {
        helper.reset();
        manager.reset(new TunerManager(tunerApp, box->services, viewPreferences, selection, tunerControl, tuners));
        manager->getTuner()->initialiseViews();
        ASSERT_TRUE(manager->initialise(box->indexOf("BBC ONE"), -1));
        presentation.reset(new DvrPresentationHelper(manager.get(), reminders.get()));
        helper.reset(new DvrHelper(app, *preferences, box->services));
        helper->installHandlesToExternalObjects(manager.get(), &requests, presentation.get(), withModule ? &module : nullptr, reminders.get(),
                                                recordings.get());
        manager->installHandlesToExternalObjects(helper.get());
    }
    int handle(const char* name) { return box->services.handle(box->indexOf(name)); }
    // The service selected for the main picture and playing.
    void watch(const char* name) {
        ServiceListView* all = manager->getTuner()->getAllServicesView();
        ASSERT_TRUE(manager->selectServiceForDisplay(all->getViewIndex(box->indexOf(name)), true, false, all, nullptr));
        manager->onServiceStatus(UIServiceStatusMessage(handle(name), 0, DECODER_SET_MAIN, 1));
    }
    // A time-based booking of the service from start to end (seconds from the test's clock).
    IVRAReminder booking(const char* service, int from, int to) {
        const unsigned now = app.clock.cTime32();
        IVRAReminder r(handle(service), DateTime(now + from), DateTime(now + to), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
        r.m_ignoreEventTracking = true;
        r.m_bookingFlags = 0x5;
        r.m_eventName = UString(service);
        return r;
    }
    void recordOn(int tuner, const char* name, int reminder, int recording) {
        TunerStatus& status = *manager->tunerStatus(tuner);
        status.notifyServiceSelectionInvoked(box->indexOf(name), DECODER_SET_NONE);
        status.notifyServiceIndex(box->indexOf(name));
        status.notifyTunerAwaitingRecord(reminder);
        status.notifyTunerRecording(recording, reminder);
    }

    AttachedProfiles profiles;
    HelperApp app;
    Module module;
    Requests requests;
    // The tuner manager's application and control API: what the manager does there is not looked
    // at here, only the helper's own doings.
    DvrEvents tunerLog;
    DvrFakeApp tunerApp{tunerLog};
    DvrFakeControl tunerControl{tunerLog};
    SelectedHandles selection;
    FakeViewPreferences viewPreferences;
    NoObserver none;
    storagetest::MemoryStorage reminderStorage;
    RecordStore recordStore;
    std::unique_ptr<UserPreferences> preferences;
    std::unique_ptr<IVRAReminderManager> reminders;
    std::unique_ptr<AppRecordings> recordings;
    std::unique_ptr<TunerManager> manager;
    std::unique_ptr<DvrPresentationHelper> presentation;
    std::unique_ptr<DvrHelper> helper;
    // The looks at the module that the check waits on (timer 5), each fired in turn: their count.
    int lookWhileWaiting() {
        int looks = 0;
        while (app.timers.count(DvrHelper::MODULE_WAIT_TIMER) != 0 && looks < 1000) {
            EXPECT_EQ(250u, app.timers[DvrHelper::MODULE_WAIT_TIMER]);
            app.timers.erase(DvrHelper::MODULE_WAIT_TIMER);
            helper->onTimer(DvrHelper::MODULE_WAIT_TIMER);
            ++looks;
        }
        return looks;
    }
};

}  // namespace

// The start-up table: the module's statuses in turn, the marker, the drive's format state, the
// answer to the format question and the quiet start of a box that woke to record.
TEST_F(DvrHelperFixture, StartUpStatusTable) {
    struct Case {
        const char* what;
        bool module;
        std::vector<int> statuses;
        bool marker, formatted, formatWorks;
        int answer;
        bool quiet;
        const char* events;
        int formats;
    } cases[] = {
        {"no DVR interface", false, {0}, false, true, true, 0, false, "prompt 296 10s", 0},
        {"failed", true, {2}, false, true, true, 0, false, "prompt 296 10s", 0},
        {"ready", true, {0}, false, true, true, 0, false, "", 0},
        {"marker alone asks, No keeps the drive", true, {0}, true, true, true, 1, false,
         "scart off, prompt 844 buttons 1060/641, scart on", 0},
        {"marker alone asks, Yes formats", true, {0}, true, true, true, 2, false,
         "scart off, prompt 844 buttons 1060/641, scart off, panel 1156, wait 117, wait gone, scart on", 1},
        {"not formatted, Yes", true, {3}, false, false, true, 2, false,
         "scart off, prompt 844 buttons 1060/641, scart off, panel 1156, wait 117, wait gone, scart on", 1},
        {"not formatted but the drive is: no question", true, {3}, false, true, true, 2, false, "prompt 296 10s", 0},
        {"must format, No: nothing wiped", true, {4}, false, true, true, 1, false, "scart off, prompt 844 buttons 1060/641, scart on, prompt 296 10s", 0},
        {"must format, Yes: a new system", true, {4}, false, true, true, 2, false,
         "scart off, prompt 844 buttons 1060/641, scart off, panel 1156, wait 117, wait gone, scart on, reinitialise", 1},
        {"must format, Yes, the format fails", true, {4}, false, true, false, 2, false,
         "scart off, prompt 844 buttons 1060/641, scart off, panel 1156, wait 117, wait gone, scart on, prompt 616 10s, prompt 296 10s", 1},
        {"starting up, then ready", true, {1, 1, 1, 0}, false, true, true, 0, false, "wait 505, wait gone", 0},
        {"starting up, then ready with the marker", true, {1, 1, 0}, true, true, true, 1, false,
         "wait 505, wait gone, scart off, prompt 844 buttons 1060/641, scart on", 0},
        {"starting up, then must format", true, {1, 1, 4}, false, true, true, 1, false,
         "wait 505, wait gone, scart off, prompt 844 buttons 1060/641, scart on, prompt 296 10s", 0},
        {"starting up for ever: failed after 60 s", true, {1}, false, true, true, 0, false, "wait 505, wait gone, prompt 296 10s", 0},
        {"starting up for ever, quiet", true, {1}, false, true, true, 0, true, "", 0},
        {"second validation, then ready", true, {5, 5, 0}, false, true, true, 0, false, "", 0},
        {"second validation for ever", true, {5}, false, true, true, 0, false, "prompt 296 10s", 0},
        {"second validation, then ready with the marker", true, {5, 5, 0}, true, true, true, 1, false,
         "scart off, prompt 844 buttons 1060/641, scart on", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(1, c.module);
        app.events.clear();
        app.answers.assign(1, c.answer);
        module.statuses.assign(c.statuses.begin(), c.statuses.end());
        module.marker = c.marker;
        module.formatted = c.formatted;
        module.formatWorks = c.formatWorks;
        module.formats = 0;
        preferences->setStandbyRecording(c.quiet ? 1 : 0);
        helper->checkDvrStatus();
        const int looks = lookWhileWaiting();
        EXPECT_FALSE(helper->isCheckWaiting());
        EXPECT_EQ(c.events, app.joined());
        EXPECT_EQ(c.formats, module.formats);
        if (std::string(c.what).find("for ever") != std::string::npos) {
            EXPECT_EQ(240, looks) << "bounded at 60 s of 250 ms looks";
        }
    }
}

// The check does not hold the UI thread while the module starts: it returns with the wait prompt
// up and a look due in 250 ms on timer 5; a second check asked meanwhile is the same check; the
// module ready at a later look ends it (the prompt gone, the disk-space watch started).
TEST_F(DvrHelperFixture, TheCheckWaitsForTheModuleOnATimer) {
    module.statuses.assign({AnyDvrModule::STATUS_STARTING, AnyDvrModule::STATUS_STARTING, AnyDvrModule::STATUS_STARTING,
                            AnyDvrModule::STATUS_VALIDATING});
    app.timers.clear();
    helper->checkDvrStatus();
    EXPECT_TRUE(helper->isCheckWaiting());
    EXPECT_EQ("wait 505", app.joined());
    EXPECT_EQ(250u, app.timers[DvrHelper::MODULE_WAIT_TIMER]);
    helper->checkDvrStatus();
    EXPECT_EQ("wait 505", app.joined()) << "one check";
    app.timers.erase(DvrHelper::MODULE_WAIT_TIMER);
    helper->onTimer(DvrHelper::MODULE_WAIT_TIMER);
    EXPECT_TRUE(helper->isCheckWaiting()) << "validating";
    EXPECT_EQ(0u, app.timers.count(DvrHelper::DISK_SPACE_TIMER));
    module.statuses.assign(1, AnyDvrModule::STATUS_READY);
    EXPECT_EQ(1, lookWhileWaiting());
    EXPECT_FALSE(helper->isCheckWaiting());
    EXPECT_EQ("wait 505, wait gone", app.joined());
    EXPECT_EQ(1u, app.timers.count(DvrHelper::DISK_SPACE_TIMER));
}

// At start-up without a drive: prompt 296 at once, then 15 s of looks every 500 ms (timer 4);
// a drive that comes up in that time is checked as at start-up (here one to be formatted).
TEST_F(DvrHelperFixture, ADriveThatComesUpAfterTheStartIsChecked) {
    module.statuses.assign(1, AnyDvrModule::STATUS_FAILED);
    helper->startUpCheck();
    EXPECT_EQ("prompt 296 10s", app.joined());
    ASSERT_EQ(500u, app.timers[DvrHelper::DRIVE_SETTLE_TIMER]);
    app.events.clear();
    app.timers.clear();
    helper->onTimer(DvrHelper::DRIVE_SETTLE_TIMER);
    EXPECT_EQ("", app.joined()) << "still no drive";
    app.timers.clear();
    module.statuses.assign(1, AnyDvrModule::STATUS_NOT_FORMATTED);
    module.formatted = false;
    app.answers.assign(1, 1);
    helper->onTimer(DvrHelper::DRIVE_SETTLE_TIMER);
    EXPECT_EQ(0u, app.joined().find("scart off, prompt 844 buttons 1060/641")) << app.joined();
    EXPECT_EQ(0u, app.timers.count(DvrHelper::DRIVE_SETTLE_TIMER));
    // No drive for the whole time: the looks end.
    make(1, true);
    app.events.clear();
    module.statuses.assign(1, AnyDvrModule::STATUS_FAILED);
    helper->startUpCheck();
    int ticks = 0;
    while (app.timers.count(DvrHelper::DRIVE_SETTLE_TIMER) != 0 && ticks < 100) {
        app.timers.erase(DvrHelper::DRIVE_SETTLE_TIMER);
        helper->onTimer(DvrHelper::DRIVE_SETTLE_TIMER);
        ++ticks;
    }
    EXPECT_EQ(30, ticks);
    EXPECT_EQ("prompt 296 10s", app.joined());
}

TEST_F(DvrHelperFixture, RebootQuestionLaterAsksAgainAfterAnHour) {
    const IVRAReminder none;
    app.answers.assign(1, 2);
    helper->onDvrMessage(UIDvrMessage(&none, 0, 0, DOREVO_RecordingsMode(0), DVR_INODES_LOW));
    EXPECT_TRUE(app.has("prompt 508 buttons 1111/274 20s width 420")) << app.joined();
    ASSERT_EQ(1u, app.timers.count(DvrHelper::REBOOT_TIMER));
    EXPECT_EQ(3600000u, app.timers[DvrHelper::REBOOT_TIMER]);
    EXPECT_FALSE(app.has("reset"));
    // While a timer recording runs the question waits.
    recordOn(0, "BBC ONE", 120, 7);
    app.events.clear();
    app.timers.clear();
    helper->onTimer(DvrHelper::REBOOT_TIMER);
    EXPECT_EQ("", app.joined());
    EXPECT_TRUE(helper->isRebootRequested());
    manager->tunerStatus(0)->notifyRecordingStopped(7);
    app.answers.assign(1, 1);
    helper->onTunerManagerIdle();
    EXPECT_TRUE(app.has("reset")) << app.joined();
    EXPECT_FALSE(helper->isRebootRequested());
}

TEST(DvrHelperSpeeds, FastForwardAndRewindLadders) {
    auto walk = [](int start, int presses, bool forward) {
        std::string s;
        int speed = start;
        for (int i = 0; i < presses; ++i) {
            speed = forward ? DvrHelper::nextFastForwardSpeed(speed) : DvrHelper::nextRewindSpeed(speed);
            s += (s.empty() ? "" : " ") + std::to_string(speed);
        }
        return s;
    };
    EXPECT_EQ("2000 4000 8000 16000 32000 32000", walk(1000, 6, true));
    EXPECT_EQ("-2000 -4000 -8000 -16000 -32000 -32000", walk(1000, 6, false));
    EXPECT_EQ("250 0 -2000", walk(500, 3, false));
    EXPECT_EQ("-500 -250 0 2000", walk(-1000, 4, true));
    EXPECT_EQ("-4000 -2000 1000", walk(-8000, 3, true));
    EXPECT_EQ("16000 8000 4000 2000 1000 -2000", walk(32000, 6, false));
    EXPECT_EQ(-2000, DvrHelper::nextRewindSpeed(0));
    EXPECT_EQ(2000, DvrHelper::nextFastForwardSpeed(0));
}

TEST_F(DvrHelperFixture, BookingRefusals) {
    int id = 0;
    IVRAReminder day = booking("BBC ONE", 600, 600 + 86400);
    EXPECT_EQ(0, helper->scheduleReminder(day, id, true));
    EXPECT_TRUE(app.has("prompt 558")) << app.joined();
    IVRAReminder almost = booking("BBC ONE", 600, 600 + 86399);
    EXPECT_EQ(1, helper->scheduleReminder(almost, id, true));
    EXPECT_EQ(1, reminders->queryTotal());
    app.events.clear();
    IVRAReminder same = booking("BBC ONE", 600, 600 + 86399);
    EXPECT_EQ(0, helper->scheduleReminder(same, id, true));
    EXPECT_TRUE(app.has("prompt 191")) << app.joined();
    // One tuner: a second recording at the same time on another service is refused...
    IVRAReminder other = booking("Radio X", 1200, 4800);
    EXPECT_EQ(0, helper->scheduleReminder(other, id, true));
    EXPECT_EQ(1, reminders->queryTotal());
    // ... two tuners take it, a third at once is refused.
    make(2, true);
    EXPECT_EQ(1, helper->scheduleReminder(other, id, true));
    IVRAReminder third = booking("HD One", 1500, 4000);
    EXPECT_EQ(0, helper->scheduleReminder(third, id, true));
    EXPECT_EQ(2, reminders->queryTotal());
}

// A timer booked by its times through the plain event actions is stored by the helper with its
// checks; whatever the helper refuses is reported as not booked, and event actions with no owner
// book nothing.
TEST_F(DvrHelperFixture, TimeBasedBookingOfThePlainEventActionsIsStoredOrRefused) {
    UIDvrEventActions* actions = helper->getDvrEventActions();
    ASSERT_NE(nullptr, actions);
    IVRAReminder timer = booking("BBC ONE", 600, 4200);
    ASSERT_TRUE(actions->bookTimeBased(timer));
    ASSERT_EQ(1, reminders->queryTotal());
    IVRAReminder stored;
    ASSERT_TRUE(reminders->getReminderByIndex(0, stored));
    EXPECT_EQ(timer.m_serviceHandle, stored.m_serviceHandle);
    EXPECT_LE(app.clock.cTime32() + 4200, stored.m_endTime.cTime32()) << "the booked end, or later with the guard period";
    struct Case {
        const char* what;
        const char* service;
        int from, to;
        const char* prompt;
    } refused[] = {
        {"doubles up", "BBC ONE", 600, 4200, "prompt 191"},
        {"24 hours", "Radio X", 6000, 6000 + 86400, "prompt 558"},
        {"one tuner taken", "Radio X", 1200, 3000, nullptr},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        app.events.clear();
        IVRAReminder r = booking(c.service, c.from, c.to);
        EXPECT_FALSE(actions->bookTimeBased(r));
        EXPECT_EQ(1, reminders->queryTotal());
        if (c.prompt != nullptr) {
            EXPECT_TRUE(app.has(c.prompt)) << app.joined();
        }
    }
    UIDvrEventActions ownerless;
    IVRAReminder r = booking("Radio X", 9000, 9600);
    EXPECT_FALSE(ownerless.bookTimeBased(r));
    EXPECT_EQ(1, reminders->queryTotal());
}

// The instant recording's placeholder past the last programme known goes through the event
// actions: one they book is stored once, one they refuse is not stored at all, and without event
// actions the dialog stores it itself.
TEST_F(DvrHelperFixture, TheInstantRecordingsPlaceholderIsStoredOnlyWhenBooked) {
    UIDvrEventActions* actions = helper->getDvrEventActions();
    ASSERT_NE(nullptr, actions);
    IVRAReminder placeholder = booking("BBC ONE", 600, 601);
    const int id = InstantRecordDialog::bookPlaceholder(actions, *reminders, placeholder, app.clock);
    ASSERT_GT(id, 0);
    EXPECT_EQ(1, reminders->queryTotal()) << "booked once, not added again beside the booking";
    IVRAReminder stored;
    ASSERT_TRUE(reminders->getReminderByUniqueId(id, stored));
    EXPECT_EQ(placeholder.m_serviceHandle, stored.m_serviceHandle);
    // Refused by the helper after its prompt: one tuner is taken, or the timer is too long.
    const std::pair<int, int> refused[] = {{300, 900}, {700, 700 + 86400}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.second);
        IVRAReminder other = booking("Radio X", c.first, c.second);
        EXPECT_EQ(-1, InstantRecordDialog::bookPlaceholder(actions, *reminders, other, app.clock));
        EXPECT_EQ(1, reminders->queryTotal());
    }
    IVRAReminder own = booking("Radio X", 300, 900);
    const int ownId = InstantRecordDialog::bookPlaceholder(nullptr, *reminders, own, app.clock);
    EXPECT_GT(ownId, 0);
    EXPECT_EQ(2, reminders->queryTotal()) << "no event actions: the dialog stores it";
}

// Guard periods of 2 minutes: bookings back to back keep the seam; a gap larger than both
// guards pads both; a booking already started keeps its start at now.
TEST_F(DvrHelperFixture, GuardPeriodsOfBackToBackBookings) {
    preferences->setStartEarly(2);
    preferences->setEndLate(2);
    make(2, true);
    struct Case {
        const char* what;
        int firstFrom, firstTo, secondFrom, secondTo;
        int firstStart, firstEnd, secondStart, secondEnd;  // padded, seconds from now
    } cases[] = {
        {"back to back", 3600, 7200, 7200, 10800, 3480, 7200, 7200, 10920},
        {"ten minutes apart", 3600, 7200, 7800, 10800, 3480, 7320, 7680, 10920},
        {"three minutes apart: the later start wins the gap", 3600, 7200, 7380, 10800, 3480, 7320, 7320, 10920},
        {"the first already started", -600, 7200, 7200, 9000, 0, 7200, 7200, 9120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        helper->removeAllReminders();
        int first = 0;
        int second = 0;
        IVRAReminder a = booking("BBC ONE", c.firstFrom, c.firstTo);
        IVRAReminder b = booking("BBC ONE", c.secondFrom, c.secondTo);
        ASSERT_EQ(1, helper->scheduleReminder(a, first, true));
        ASSERT_EQ(1, helper->scheduleReminder(b, second, true));
        IVRAReminder ra;
        IVRAReminder rb;
        ASSERT_TRUE(reminders->getReminderByUniqueId(first, ra));
        ASSERT_TRUE(reminders->getReminderByUniqueId(second, rb));
        const int now = static_cast<int>(app.clock.cTime32());
        EXPECT_EQ(c.firstStart, static_cast<int>(ra.m_startTime.cTime32()) - now);
        EXPECT_EQ(c.firstEnd, static_cast<int>(ra.m_endTime.cTime32()) - now);
        EXPECT_EQ(c.secondStart, static_cast<int>(rb.m_startTime.cTime32()) - now);
        EXPECT_EQ(c.secondEnd, static_cast<int>(rb.m_endTime.cTime32()) - now);
    }
}

namespace {

// The UTC times of local 19:00 on the given days of October 2026 in Europe/London, by zoneinfo.
std::vector<unsigned> londonSevenPm(const std::vector<int>& days) {
    std::vector<std::array<int, 5>> locals;
    for (int d : days) locals.push_back({2026, 10, d, 19, 0});
    return testsupport::londonUtc(locals);
}

}  // namespace

// A daily and a weekly series at 19:00 local from today, Tuesday 20 October 2026 (the clocks go
// back on Sunday 25th): instances up to the horizon (midnight today + 9 days: today and the 8
// following days; today and in 7 days), each at 19:00 local as python's zoneinfo gives it; the
// templates move beyond the horizon (the ninth day; 14 days on); the first occurrence marked.
TEST_F(DvrHelperFixture, RepeatSeriesFillTheHorizonAcrossTheClockChange) {
    preferences->setStartEarly(0);
    preferences->setEndLate(0);
    const std::vector<unsigned> daily = londonSevenPm({20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
    std::vector<unsigned> weekly = londonSevenPm({20, 27});
    ASSERT_EQ(2u, weekly.size());
    weekly.push_back(weekly[1] + 7 * 86400);  // 3 November, no change of offset after the 27th
    ASSERT_EQ(10u, daily.size()) << "python3 zoneinfo";
    app.clock = DateTime(daily[0] - 7 * 3600);  // 12:00 local on the 20th
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "daily" : "weekly");
        helper->removeAllReminders();
        const std::vector<unsigned>& at = kind == 0 ? daily : weekly;
        IVRAReminder t(handle("BBC ONE"), DateTime(at[0]), DateTime(at[0] + 3600), kind == 0 ? IVRAReminder::DAILY : IVRAReminder::WEEKLY,
                       IVRAReminder::STYLE_FOLLOW, Guidance());
        t.m_ignoreEventTracking = true;
        ASSERT_TRUE(reminders->add(t));
        EXPECT_TRUE(helper->synchroniseRepeatReminders());
        std::vector<unsigned> instances;
        IVRAReminder moved;
        for (int i = 0; i < reminders->queryTotal(); ++i) {
            IVRAReminder r;
            ASSERT_TRUE(reminders->getReminderByIndex(i, r));
            if (r.m_repeatFrequency != IVRAReminder::ONCE) {
                moved = r;
                continue;
            }
            instances.push_back(r.m_scheduledStart.cTime32());
            EXPECT_EQ(t.m_reminderId, r.m_bookingValue);
            EXPECT_EQ(3600u, r.m_scheduledEnd.cTime32() - r.m_scheduledStart.cTime32());
            EXPECT_EQ(kind == 0 ? 0x10u : 0x20u, r.m_bookingFlags & 0x30u);
            EXPECT_EQ(i == 0, (r.m_bookingFlags & 0x40u) != 0) << "first occurrence " << i;
            if (i > 0) {
                EXPECT_EQ(UString("Repeating event."), r.m_eventDescription);
            }
        }
        const std::vector<unsigned> expected(at.begin(), at.end() - 1);
        EXPECT_EQ(expected, instances);
        EXPECT_EQ(at.back(), moved.m_scheduledStart.cTime32()) << "the template stands for the first occurrence after the horizon";
        EXPECT_FALSE(helper->synchroniseRepeatReminders()) << "nothing more to do";
    }
}

TEST_F(DvrHelperFixture, RecordingStartedStoresItsRecordAndShowsTheIcon) {
    int id = 0;
    IVRAReminder b = booking("BBC ONE", 60, 3600);
    b.m_bookingFlags = 0x2 | 0x4;  // always PIN-protected, deletable
    ASSERT_EQ(1, helper->scheduleReminder(b, id, true));
    IVRAReminder stored;
    ASSERT_TRUE(reminders->getReminderByUniqueId(id, stored));
    helper->onReminderMessage(UIReminderMessage(stored, UIReminderMessage::STARTED, stored.reminderStyle(), stored.serviceHandle()));
    ASSERT_EQ(1u, requests.events.size());
    EXPECT_EQ("record " + std::to_string(box->indexOf("BBC ONE")) + " for " + std::to_string(id), requests.events[0]);
    EXPECT_EQ(id, helper->recordingStartInProgress());
    recordOn(0, "BBC ONE", id, 41);
    helper->onDvrMessage(UIDvrMessage(&stored, 41, 0, DOREVO_RecordingsMode(0), DVR_RECORDING_STARTED));
    EXPECT_EQ(-1, helper->recordingStartInProgress());
    EXPECT_TRUE(app.has("icon 223")) << app.joined();
    EXPECT_TRUE(app.leds[AnyDvrHelperApp::LED_RECORD]);
    ASSERT_EQ(1u, recordStore.records.count(41));
    AppRecordingData data = recordings->getRecordingData(41);
    EXPECT_FALSE(data.isFreeToView());
    EXPECT_TRUE(data.isDeletable());
    // The end: the reminder goes, the stop icon shows.
    manager->tunerStatus(0)->notifyRecordingStopped(41);
    helper->onDvrMessage(UIDvrMessage(&stored, 41, 0, DOREVO_RecordingsMode(0), DVR_RECORDING_ENDED));
    EXPECT_TRUE(app.has("icon 143"));
    EXPECT_EQ(0, reminders->queryTotal());
    EXPECT_FALSE(app.leds[AnyDvrHelperApp::LED_RECORD]);
}

// The 60 s disk-space check runs once the start-up check finds the drive ready (not while it has
// failed), and a recording's start runs it again when it was stopped.
TEST_F(DvrHelperFixture, TheDiskSpaceCheckRunsOnceTheDriveIsReady) {
    module.statuses.assign(1, AnyDvrModule::STATUS_FAILED);
    helper->checkDvrStatus();
    EXPECT_EQ(0u, app.timers.count(DvrHelper::DISK_SPACE_TIMER)) << "no drive, no check";
    module.statuses.assign(1, AnyDvrModule::STATUS_READY);
    helper->checkDvrStatus();
    EXPECT_EQ(60000u, app.timers[DvrHelper::DISK_SPACE_TIMER]);
    helper->killDiskSpaceCheckTimer();
    EXPECT_EQ(0u, app.timers.count(DvrHelper::DISK_SPACE_TIMER));
    IVRAReminder review = booking("BBC ONE", 0, 1800);
    recordOn(0, "BBC ONE", TunerStatus::REVIEW_BUFFER_REMINDER, 5);
    helper->onDvrMessage(UIDvrMessage(&review, 5, 0, DOREVO_RecordingsMode(0), DVR_RECORDING_STARTED));
    EXPECT_EQ(60000u, app.timers[DvrHelper::DISK_SPACE_TIMER]);
}

TEST_F(DvrHelperFixture, ReminderStartingWhileAReviewBufferStartIsPendingIsQueued) {
    int id = 0;
    IVRAReminder b = booking("BBC ONE", 60, 3600);
    ASSERT_EQ(1, helper->scheduleReminder(b, id, true));
    // BBC ONE on the main picture, as the middleware reports it.
    ServiceListView* all = manager->getTuner()->getAllServicesView();
    ASSERT_TRUE(manager->selectServiceForDisplay(all->getViewIndex(box->indexOf("BBC ONE")), true, false, all, nullptr));
    manager->onServiceStatus(UIServiceStatusMessage(handle("BBC ONE"), 0, DECODER_SET_MAIN, 1));
    ASSERT_FALSE(manager->isBusy());
    IVRAReminder stored;
    ASSERT_TRUE(reminders->getReminderByUniqueId(id, stored));
    helper->onTimer(DvrHelper::REVIEW_BUFFER_TIMER);
    ASSERT_EQ(TunerStatus::REVIEW_BUFFER_REMINDER, helper->recordingStartInProgress());
    EXPECT_EQ(std::vector<std::string>{"review buffer"}, requests.events);
    helper->onReminderMessage(UIReminderMessage(stored, UIReminderMessage::STARTED, stored.reminderStyle(), stored.serviceHandle()));
    EXPECT_EQ(1, helper->lateStartQueueSize());
    const IVRAReminder review;
    helper->onDvrMessage(UIDvrMessage(&review, 5, 0, DOREVO_RecordingsMode(0), DVR_RECORDING_STARTED));
    EXPECT_EQ(0, helper->lateStartQueueSize()) << "re-armed for the reminder manager to start again";
}

// The review buffer is asked for on a television service, not on a radio one.
TEST_F(DvrHelperFixture, ReviewBufferOnTelevisionOnly) {
    ServiceListView* all = manager->getTuner()->getAllServicesView();
    for (const char* name : {"Radio 4", "BBC ONE"}) {
        SCOPED_TRACE(name);
        requests.events.clear();
        ASSERT_TRUE(manager->selectServiceForDisplay(all->getViewIndex(box->indexOf(name)), true, false, all, nullptr));
        manager->onServiceStatus(UIServiceStatusMessage(handle(name), 0, DECODER_SET_MAIN, 1));
        helper->onTimer(DvrHelper::REVIEW_BUFFER_TIMER);
        EXPECT_EQ(std::string(name) == "BBC ONE" ? 1u : 0u, requests.events.size());
    }
    // A request the manager refuses leaves no start in progress (reminders would wait for it).
    requests.reviewBufferTaken = false;
    helper->notifyRecordingFailed(TunerStatus::REVIEW_BUFFER_REMINDER);
    helper->onTimer(DvrHelper::REVIEW_BUFFER_TIMER);
    EXPECT_EQ(-1, helper->recordingStartInProgress());
}

TEST_F(DvrHelperFixture, ReviewBufferReserveAndDiscardTable) {
    EXPECT_EQ(900000u, helper->estimateTimeshiftSpace());
    module.freeKb = 1000000;
    unsigned free = 0;
    ASSERT_TRUE(helper->getFreeDiskSpaceForRecordings(free));
    EXPECT_EQ(100000u, free);
    // Recordings: id, made at, seconds, kB, watched, deletable.
    struct R {
        int id;
        unsigned made;
        int seconds, kb;
        bool watched, deletable;
    } rs[] = {{1, 1000, 600, 300000, true, true}, {2, 900, 3600, 1800000, true, true}, {3, 800, 60, 30000, false, true},
              {4, 700, 1200, 600000, true, false}, {5, 1100, 300, 150000, true, true}};
    for (const R& r : rs) {
        module.add(r.id, r.made, r.seconds, r.kb);
        AppRecordingData d;
        d.setWatched(r.watched);
        d.setDeletable(r.deletable);
        recordings->saveRecordingData(r.id, d);
    }
    struct Case {
        int type;
        bool unplayed;
        unsigned need;
        std::vector<int> discarded;
    } cases[] = {
        {0, false, 2000000, {}},
        {1, false, 400000, {2}},                 // oldest watched and deletable first: 2 (900); 4 is protected, 3 unwatched
        {1, true, 400000, {3, 2}},               // unwatched may go: 3 (800) first, then 2
        {1, false, 2300000, {2, 1, 5}},
        {2, false, 400000, {2}},                 // longest first
        {3, false, 400000, {5, 1}},              // shortest first: 5 (300 s), 1 (600 s)
        {3, false, 50000, {}},                   // already enough
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.unplayed ? " unplayed" : "") + " " + std::to_string(c.need));
        preferences->setDiscardType(c.type);
        preferences->setDiscardUnplayed(c.unplayed);
        std::vector<RecordingInfo> list;
        helper->getRecordingsToDiscard(c.need, list);
        std::vector<int> ids;
        for (const RecordingInfo& r : list) ids.push_back(r.recordingId);
        EXPECT_EQ(c.discarded, ids);
    }
}

// The maximum time-shift raised to 2 hours (a reserve of 3,600,000 kB) against the drive's free
// space: room beside it, room just for it, and what is short freed by discarding (only as much as
// is short: 700,000 kB freed for 600,000 short is enough), or nothing discarded when the
// recordings that may go are too little.
TEST_F(DvrHelperFixture, RaisingTheTimeshiftMaximumAgainstTheFreeSpace) {
    struct Case {
        const char* what;
        unsigned freeKb;
        int discardType;
        std::vector<int> recordingsKb;  // watched and deletable, the oldest first
        bool made;
        std::vector<int> discarded;
    } cases[] = {
        {"room beside the reserve", 5000000, 0, {}, true, {}},
        {"room for the reserve only", 3600000, 0, {}, true, {}},
        {"short, nothing may be discarded", 3000000, 0, {700000}, false, {}},
        {"short, the oldest recording frees enough", 3000000, 1, {700000, 500000}, true, {1}},
        {"short, two recordings needed", 3000000, 1, {400000, 300000, 900000}, true, {1, 2}},
        // Nothing goes for a reserve that would not fit anyway.
        {"short, every recording together too little", 2000000, 1, {400000, 300000}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module.recordings.clear();
        module.erased.clear();
        module.freeKb = c.freeKb;
        for (size_t i = 0; i < c.recordingsKb.size(); ++i) {
            const int id = int(i) + 1;
            module.add(id, 1000 + unsigned(i), 600, c.recordingsKb[i]);
            AppRecordingData d;
            d.setWatched(true);
            d.setDeletable(true);
            recordings->saveRecordingData(id, d);
        }
        preferences->setDiscardType(c.discardType);
        preferences->setDiscardUnplayed(false);
        preferences->setMaxTimeshift(120);
        EXPECT_EQ(c.made, helper->makeSpaceForTimeshift());
        EXPECT_EQ(c.discarded, module.erased);
    }
    // Lowered again, the reserve of half an hour fits what is left.
    preferences->setMaxTimeshift(30);
    EXPECT_TRUE(helper->makeSpaceForTimeshift());
}

// A full drive: the recording that ends first stops with "Disk full", its reminder goes.
TEST_F(DvrHelperFixture, FullDiskStopsTheRecordingThatEndsFirst) {
    make(2, true);
    preferences->setStartEarly(0);
    preferences->setEndLate(0);
    preferences->setDiscardType(0);
    int early = 0;
    int late = 0;
    IVRAReminder a = booking("BBC ONE", -60, 1800);
    IVRAReminder b = booking("Radio X", -60, 30);
    ASSERT_EQ(1, helper->scheduleReminder(a, early, false));
    ASSERT_EQ(1, helper->scheduleReminder(b, late, false));
    recordOn(0, "BBC ONE", early, 51);
    recordOn(1, "Radio X", late, 52);
    module.freeKb = 900000 + 40000;  // the reserve and 40000 kB: less than (60 + 30) * 1.1 * 500
    helper->onTimer(DvrHelper::DISK_SPACE_TIMER);
    EXPECT_EQ(std::vector<std::string>{"stop 52"}, requests.events);
    EXPECT_TRUE(app.has("prompt 'Disk full. Stopping record of 'Radio X'.' 8s")) << app.joined();
    IVRAReminder gone;
    EXPECT_FALSE(reminders->getReminderByUniqueId(late, gone));
    EXPECT_EQ(60000u, app.timers[DvrHelper::DISK_SPACE_TIMER]) << "the check runs again";
    // With room enough nothing stops.
    requests.events.clear();
    module.freeKb = 100000000;
    helper->onTimer(DvrHelper::DISK_SPACE_TIMER);
    EXPECT_TRUE(requests.events.empty());
}

TEST_F(DvrHelperFixture, FormatFromTheMenus) {
    int id = 0;
    IVRAReminder b = booking("BBC ONE", 600, 1200);
    ASSERT_EQ(1, helper->scheduleReminder(b, id, true));
    EXPECT_FALSE(helper->doFormatDisk());
    EXPECT_TRUE(app.has("prompt 720 8s"));
    EXPECT_EQ(0, module.formats);
    helper->removeAllReminders();
    app.events.clear();
    app.answers.assign(1, 1);  // "No"
    EXPECT_FALSE(helper->doFormatDisk());
    EXPECT_EQ("prompt 1067 buttons 1060/641 width 400, nav 15", app.joined());
    app.events.clear();
    module.formatWorks = false;
    app.answers.assign(1, 2);
    EXPECT_FALSE(helper->doFormatDisk());
    EXPECT_EQ("prompt 1067 buttons 1060/641 width 400, wait 117, wait gone, prompt 616 10s", app.joined()) << "no booking cleared after a failure";
    app.events.clear();
    module.formatWorks = true;
    app.answers.assign(1, 2);
    EXPECT_TRUE(helper->doFormatDisk());
    EXPECT_EQ("prompt 1067 buttons 1060/641 width 400, wait 117, bookings cleared, wait gone, prompt 791", app.joined());
}

TEST_F(DvrHelperFixture, PresentationHelperCases) {
    recordOn(0, "BBC ONE", TunerStatus::REVIEW_BUFFER_REMINDER, 9);
    EXPECT_FALSE(presentation->isRecordingVisible(0));
    EXPECT_FALSE(presentation->isRecordingVisible(9)) << "the review buffer's recording";
    EXPECT_TRUE(presentation->isRecordingVisible(10));
    EXPECT_FALSE(presentation->shouldRecordingIndicatorBeDisplayed(nullptr, 9));
    EXPECT_TRUE(presentation->isReminderVisible(-1));
    EXPECT_FALSE(presentation->isReminderVisible(4711));
    int id = 0;
    IVRAReminder b = booking("Radio X", 600, 1200);
    ASSERT_EQ(1, helper->scheduleReminder(b, id, true));
    EXPECT_TRUE(presentation->isReminderVisible(id));
}

TEST_F(DvrHelperFixture, LastPlayedRecordingIsKeptInThePreferences) {
    module.add(7, 1234567, 600, 300000);
    helper->initiatePlayback(7, 0, AnyDvrHelper::STOP_ACTION_LIVE);
    EXPECT_EQ(std::vector<std::string>{"play 7 at 0"}, requests.events);
    int number = 0;
    unsigned time = 0;
    preferences->getLastPlayedRecording(number, time);
    EXPECT_EQ(0x1007, number);
    EXPECT_EQ(1234567u, time);
    // A new helper finds it again among the recordings.
    make(1, true);
    EXPECT_EQ(7, helper->getLastPlaybackId());
    helper->setLastPlaybackId(3, true);
    EXPECT_EQ(3, helper->getLastPlaybackId());
    helper->restoreLastPlaybackId();
    EXPECT_EQ(7, helper->getLastPlaybackId());
}

// A playback of a recording (the tuner manager told it started): "left" while paused plays again
// and skips back 120 s in the same press; "right" while fast-forwarding does nothing; "up" at
// normal play skips 30 s on. A skip back before the start goes to the start.
TEST_F(DvrHelperFixture, SkipKeysDuringAPlayback) {
    module.add(7, 1234567, 600, 300000);
    helper->initiatePlayback(7, 0, AnyDvrHelper::STOP_ACTION_LIVE);
    IVRAReminder none;
    manager->onDvrMessage(UIDvrMessage(&none, 7, 0, DOREVO_RecordingsMode(0), DvrStatus(DVR_PLAYBACK_STARTED)));
    ASSERT_TRUE(manager->isInPlayback());
    module.position = 300;
    ASSERT_TRUE(helper->onPauseKey());
    requests.events.clear();
    app.events.clear();
    ASSERT_TRUE(helper->onLeftKey());
    EXPECT_EQ(std::vector<std::string>{"speed 1000"}, requests.events);
    EXPECT_EQ(180, module.position);
    EXPECT_TRUE(app.has("icon 42")) << app.joined();
    EXPECT_TRUE(app.has("icon 141")) << app.joined();
    ASSERT_TRUE(helper->onUpDownKey(522));
    EXPECT_EQ(210, module.position);
    ASSERT_TRUE(helper->onFastForwardKey());
    ASSERT_TRUE(helper->onRightKey());
    EXPECT_EQ(210, module.position) << "no skip while fast-forwarding";
    ASSERT_TRUE(helper->onPlayKey());
    module.position = 100;
    ASSERT_TRUE(helper->onLeftKey());
    EXPECT_EQ(0, module.position);
}

// Ending a playback keeps where it stood for the next play; one ended at its very end (fromStart)
// resumes from the start, yet counts as watched.
TEST_F(DvrHelperFixture, APlaybackEndedAtItsEndResumesFromTheStartAndIsWatched) {
    module.add(7, 1234567, 600, 300000);
    helper->initiatePlayback(7, 0, AnyDvrHelper::STOP_ACTION_LIVE);
    module.position = 250;
    ASSERT_TRUE(helper->endPlayback(false, -1, false));
    EXPECT_EQ(250, recordings->getRecordingData(7).resumePosition());
    module.add(8, 1234600, 600, 300000);
    helper->initiatePlayback(8, 0, AnyDvrHelper::STOP_ACTION_LIVE);
    EXPECT_FALSE(recordings->getRecordingData(8).isWatched());
    module.position = 600;
    ASSERT_TRUE(helper->endPlayback(false, -1, true));
    AppRecordingData ended = recordings->getRecordingData(8);
    EXPECT_EQ(0, ended.resumePosition());
    EXPECT_TRUE(ended.isWatched());
}

// Live viewing (no playback): play with no last recording opens the play list; a PIN-protected
// last recording asks for the PIN first and plays from its resume position only once given.
TEST_F(DvrHelperFixture, PlayKeyAtLive) {
    EXPECT_TRUE(helper->onPlayKey());
    EXPECT_TRUE(app.has("nav 41")) << app.joined();
    module.add(9, 5000, 600, 300000);
    AppRecordingData protectedRecord;
    protectedRecord.setFreeToView(false);
    protectedRecord.setResumePosition(77);
    recordings->saveRecordingData(9, protectedRecord);
    helper->setLastPlaybackId(9, false);
    app.pin = false;
    requests.events.clear();
    helper->onPlayKey();
    EXPECT_TRUE(requests.events.empty()) << "no PIN, no playback";
    app.pin = true;
    helper->onPlayKey();
    EXPECT_EQ(std::vector<std::string>{"play 9 at 77"}, requests.events);
}

// The stop key at live: with every tuner in use and none of tuner 0's recordings visible, nothing
// is stopped and tuner 1 is not tried; with a visible recording on tuner 0 the question names its
// service and "Yes" stops it.
TEST_F(DvrHelperFixture, StopKeyChoosesTheRecordingToStop) {
    make(2, true);
    recordOn(0, "BBC ONE", 4711, 61);  // a reminder the reminder manager does not hold
    recordOn(0, "BBC ONE", 4712, 62);
    recordOn(1, "Radio X", 4713, 63);
    recordOn(1, "Radio X", 4714, 64);
    ASSERT_FALSE(manager->isATunerFree());
    EXPECT_EQ(-1, helper->lookupTunerToStop());
    EXPECT_TRUE(helper->onStopKey());
    EXPECT_EQ("", app.joined());
    make(2, true);
    int id = 0;
    IVRAReminder b = booking("BBC ONE", 60, 3600);
    ASSERT_EQ(1, helper->scheduleReminder(b, id, true));
    recordOn(0, "BBC ONE", id, 65);
    manager->tunerStatus(0)->notifyServiceSelectionInvoked(box->indexOf("BBC ONE"), DECODER_SET_NONE);
    EXPECT_EQ(0, helper->lookupTunerToStop());
    app.answers.assign(1, 1);
    requests.events.clear();
    EXPECT_TRUE(helper->onStopKey());
    EXPECT_TRUE(app.has("prompt 'Stop recording on BBC ONE?'")) << app.joined();
    EXPECT_EQ(std::vector<std::string>{"stop 65"}, requests.events);
}

// A 30-minute review buffer reserves 900000 kB; its recording of 400000 kB leaves 500000 reserved.
TEST_F(DvrHelperFixture, ReviewBufferRecordingReducesTheReserve) {
    preferences->setMaxTimeshift(30);
    module.freeKb = 2000000;
    module.add(70, 1000, 800, 400000);
    module.recordings[70].stats.timeslipSizeSecs = 1800;
    recordOn(0, "BBC ONE", TunerStatus::REVIEW_BUFFER_REMINDER, 70);
    // The manager knows the review buffer's tuner from the DVR's word that it started.
    IVRAReminder review;
    review.m_reminderId = TunerStatus::REVIEW_BUFFER_REMINDER;
    manager->onDvrMessage(UIDvrMessage(&review, 70, 0, DOREVO_RecordingsMode(0), DvrStatus(TunerManager::DVR_STARTED)));
    ASSERT_EQ(70, helper->getTimeshiftRecordingId());
    unsigned free = 0;
    ASSERT_TRUE(helper->getFreeDiskSpaceForRecordings(free));
    EXPECT_EQ(2000000u - 500000u, free);
}

// A reminder that starts during a service scan: a time-based one is moved a minute on, one that
// follows its event is removed; nothing is recorded.
TEST_F(DvrHelperFixture, AReminderStartingDuringAScanIsRetried) {
    preferences->setStartEarly(0);
    preferences->setEndLate(0);
    int timed = 0;
    int followed = 0;
    IVRAReminder a = booking("BBC ONE", 60, 3600);
    IVRAReminder b = booking("Radio X", 60, 3600);
    ASSERT_EQ(1, helper->scheduleReminder(a, timed, false));
    ASSERT_EQ(1, helper->scheduleReminder(b, followed, false));
    IVRAReminder ra;
    IVRAReminder rb;
    ASSERT_TRUE(reminders->getReminderByUniqueId(timed, ra));
    ASSERT_TRUE(reminders->getReminderByUniqueId(followed, rb));
    rb.m_ignoreEventTracking = false;
    rb.m_eventId = 77;
    ASSERT_TRUE(reminders->edit(followed, rb));
    app.scanning = true;
    helper->onReminderMessage(UIReminderMessage(ra, UIReminderMessage::STARTED, ra.reminderStyle(), ra.serviceHandle()));
    helper->onReminderMessage(UIReminderMessage(rb, UIReminderMessage::STARTED, rb.reminderStyle(), rb.serviceHandle()));
    EXPECT_TRUE(requests.events.empty());
    IVRAReminder moved;
    ASSERT_TRUE(reminders->getReminderByUniqueId(timed, moved));
    EXPECT_EQ(ra.m_startTime.cTime32() + 60, moved.m_startTime.cTime32());
    EXPECT_FALSE(reminders->getReminderByUniqueId(followed, moved));
}

}  // namespace servicelistviewstest

namespace servicelistviewstest {

namespace {

// An event of the test's clock: id, start and length in seconds from now; its service known to
// the application.
ServiceEvent eventOn(HelperApp& app, int handle, unsigned id, int from, unsigned length, const std::string& name) {
    ServiceEvent e = testevent::make(id, static_cast<unsigned>(static_cast<int>(app.clock.cTime32()) + from), length, name);
    app.eventHandles[id] = handle;
    return e;
}

}  // namespace

// The booking check codes, first rule first, and the action masks: no ready module gives 1 and
// no actions; 24 hours exactly gives 4, one second less 8; an ended event 3 even when booked;
// a booked one 5 and "booked" in the mask.
TEST_F(DvrHelperFixture, EventActionsBookingCheckTable) {
    const int one = handle("BBC ONE");
    struct Case {
        const char* what;
        int status;
        int from;
        unsigned length;
        bool bookFirst;
        int code;
        int actions;
    } cases[] = {
        {"module failed", 2, 600, 1800, false, 1, 0},
        {"can be booked", 0, 600, 1800, false, 8, 1},
        {"24 hours", 0, 600, 86400, false, 4, 1},
        {"one second less", 0, 600, 86399, false, 8, 1},
        {"running now", 0, -600, 1800, false, 8, 1},
        {"ended", 0, -4000, 1800, false, 3, 1},
        {"booked", 0, 600, 1800, true, 5, 4},
    };
    unsigned id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module.statuses.assign(1, c.status);
        UIDvrEventActions* actions = helper->getDvrEventActions();
        ASSERT_NE(nullptr, actions);
        ServiceEvent e = eventOn(app, one, id++, c.from, c.length, c.what);
        if (c.bookFirst) {
            IVRAReminder r(one, e, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
            ASSERT_TRUE(reminders->add(r));
        }
        EXPECT_EQ(c.code, actions->checkBookOnce(one, e));
        EXPECT_EQ(c.actions, actions->availableActions(one, e));
    }
    // The ended event, booked, is still "ended".
    module.statuses.assign(1, 0);
    ServiceEvent ended = eventOn(app, one, 90, -4000, 1800, "ended and booked");
    IVRAReminder r(one, ended, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    ASSERT_TRUE(reminders->add(r));
    EXPECT_EQ(3, helper->getDvrEventActions()->checkBookOnce(one, ended));
    // Without a DVR interface there are no event actions at all.
    make(1, false);
    EXPECT_EQ(nullptr, helper->getDvrEventActions());
}

// hasConflicts compares the tuners with m - d: with two tuners three bookings at once are a
// conflict, two are not, and a probe doubling up a booking on its own service counts once.
TEST_F(DvrHelperFixture, EventActionsConflictsCountTheTuners) {
    make(2, true);
    const char* services[] = {"BBC ONE", "HD One", "Radio 4"};
    ServiceEvent e[3];
    for (unsigned i = 0; i < 3; ++i) e[i] = eventOn(app, handle(services[i]), 10 + i, 600, 3600, services[i]);
    UIDvrEventActions* actions = helper->getDvrEventActions();
    ASSERT_NE(nullptr, actions);
    auto add = [&](unsigned i) {
        IVRAReminder r(handle(services[i]), e[i], IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
        ASSERT_TRUE(reminders->add(r));
    };
    add(0);
    EXPECT_FALSE(actions->hasConflicts(handle("Radio 4"), e[2])) << "m - d = 2";
    add(1);
    EXPECT_TRUE(actions->hasConflicts(handle("Radio 4"), e[2])) << "m - d = 3";
    EXPECT_FALSE(actions->hasConflicts(handle("BBC ONE"), e[0])) << "doubles up: 3 - 1";
    add(2);
    EXPECT_EQ(0x44, actions->availableActions(handle("Radio 4"), e[2]));
}

// The event actions' codes against a python model of the bookings' times
// (tests/app/peers/event_actions.py), over a table drawn with a fixed seed: bookings at random on
// three services, then probes of random starts and lengths (24 hours and a second less among
// them, some ended, some running, some on the booked events) with one tuner and with two.
TEST_F(DvrHelperFixture, EventActionCodesAgreeWithThePythonModel) {
    const char* services[] = {"BBC ONE", "HD One", "Radio 4"};
    std::mt19937 draw(117);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw); };
    const unsigned now = app.clock.cTime32();
    std::string table = "now " + std::to_string(now) + "\n";
    std::vector<std::pair<ServiceEvent, int>> events;
    for (unsigned i = 0; i < 14; ++i) {
        const int service = handle(services[between(0, 2)]);
        ServiceEvent e = eventOn(app, service, 1 + i, between(-2, 10) * 1800, unsigned(between(1, 4)) * 1800, "booked");
        IVRAReminder r(service, e, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
        r.m_eventId = int(e.id());
        ASSERT_TRUE(reminders->add(r));
        table += "booking " + std::to_string(service) + " " + std::to_string(e.startTime().cTime32()) + " " + std::to_string(e.endTime().cTime32()) +
                 " " + std::to_string(e.id()) + "\n";
        events.push_back({e, service});
    }
    // The edges first: ending now, a second ago, a day long and a second less.
    const int edges[][2] = {{-600, 600}, {-601, 600}, {1200, 86400}, {1200, 86399}};
    for (unsigned i = 0; i < 4; ++i) events.push_back({eventOn(app, handle("BBC ONE"), 90 + i, edges[i][0], unsigned(edges[i][1]), "edge"), handle("BBC ONE")});
    const unsigned lengths[] = {600, 1800, 3600, 5400, 86399, 86400};
    for (unsigned i = 0; i < 80; ++i) {
        if (i % 5 == 4) {
            // One of the booked events itself.
            events.push_back(events[size_t(between(0, 13))]);
            continue;
        }
        const int service = handle(services[between(0, 2)]);
        const unsigned length = lengths[between(0, 5)];
        events.push_back({eventOn(app, service, 100 + i, between(-12, 16) * 900 + between(0, 1) * 300, length, "probe"), service});
    }
    std::string probes;
    for (size_t i = 14; i < events.size(); ++i) {
        const ServiceEvent& e = events[i].first;
        probes += "probe " + std::to_string(events[i].second) + " " + std::to_string(e.startTime().cTime32()) + " " + std::to_string(e.endTime().cTime32()) +
                  " " + std::to_string(e.id()) + "\n";
    }
    const std::string file = std::string(getenv("QUOLT_ROOT") != nullptr ? getenv("QUOLT_ROOT") : ".") + "/event_actions.txt";
    for (int tuners = 1; tuners <= 2; ++tuners) {
        SCOPED_TRACE(std::to_string(tuners) + " tuners");
        make(tuners, true);
        UIDvrEventActions* actions = helper->getDvrEventActions();
        ASSERT_NE(nullptr, actions);
        FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(nullptr, out);
        std::fputs((table + "tuners " + std::to_string(tuners) + "\nready 1\n" + probes).c_str(), out);
        std::fclose(out);
        std::istringstream model(testsupport::commandOutput("/usr/bin/python3 '" + std::string(QUOLT_APP_PEERS) + "/event_actions.py' < '" + file + "'"));
        int conflicts = 0;
        for (size_t i = 14; i < events.size(); ++i) {
            int check = -1, mask = -1, conflict = -1;
            ASSERT_TRUE(model >> check >> mask >> conflict) << "the model's line of probe " << i;
            const ServiceEvent& e = events[i].first;
            const int service = events[i].second;
            SCOPED_TRACE("probe " + std::to_string(i) + " from " + std::to_string(int(e.startTime().cTime32()) - int(now)) + " for " +
                         std::to_string(e.endTime().cTime32() - e.startTime().cTime32()));
            EXPECT_EQ(check, actions->checkBookOnce(service, e));
            EXPECT_EQ(mask, actions->availableActions(service, e));
            EXPECT_EQ(conflict == 1, actions->hasConflicts(service, e));
            conflicts += conflict;
        }
        // The table reaches both sides of the tuners' limit.
        EXPECT_GT(conflicts, 0);
        EXPECT_LT(conflicts, int(events.size()) - 14);
    }
}

// The guide's record key: an event not booked is booked; a booked one not recording is removed
// at once; one recording asks "Stop recording <name>?" and only "Yes" stops and removes it; a
// repeat series asks 702 and "No" keeps it.
TEST_F(DvrHelperFixture, RecordKeyOnAGuideEvent) {
    preferences->setStartEarly(0);
    preferences->setEndLate(0);
    const int one = handle("BBC ONE");
    ServiceEvent e = eventOn(app, one, 30, 600, 1800, "Quiz");
    EXPECT_TRUE(helper->recordPressedOnEvent(one, e, false));
    ASSERT_EQ(1, reminders->queryTotal());
    EXPECT_TRUE(helper->recordPressedOnEvent(one, e, false));
    EXPECT_EQ(0, reminders->queryTotal());
    EXPECT_EQ(std::string::npos, app.joined().find("prompt")) << app.joined();

    // Booked and recording: the question, No keeps it, Yes stops the recording and removes it.
    ServiceEvent now = eventOn(app, one, 31, -60, 1800, "News");
    ASSERT_TRUE(helper->recordPressedOnEvent(one, now, false));
    IVRAReminder booked;
    ASSERT_TRUE(reminders->getReminderByIndex(0, booked));
    recordOn(0, "BBC ONE", booked.m_reminderId, 77);
    app.events.clear();
    app.answers = {2};
    EXPECT_FALSE(helper->recordPressedOnEvent(one, now, false));
    EXPECT_EQ("prompt 'Stop recording News?'", app.joined());
    EXPECT_EQ(1, reminders->queryTotal());
    EXPECT_TRUE(requests.events.empty());
    app.answers = {1};
    EXPECT_TRUE(helper->recordPressedOnEvent(one, now, false));
    EXPECT_EQ(std::vector<std::string>{"stop 77"}, requests.events);
    EXPECT_EQ(0, reminders->queryTotal());

    // A repeat series: 702, No keeps it.
    IVRAReminder series = booking("BBC ONE", 7200, 9000);
    series.m_repeatFrequency = IVRAReminder::DAILY;
    ASSERT_TRUE(reminders->add(series));
    ServiceEvent daily = testevent::make(32, app.clock.cTime32() + 7200, 1800, "Daily");
    app.events.clear();
    app.answers = {2};
    EXPECT_FALSE(helper->recordPressedOnEvent(one, daily, false));
    EXPECT_TRUE(app.has("prompt 702")) << app.joined();
    EXPECT_GE(reminders->queryTotal(), 1);

    // No DVR interface: 296 for 2 s, nothing booked.
    make(1, false);
    app.events.clear();
    EXPECT_FALSE(helper->recordPressedOnEvent(one, e, false));
    EXPECT_EQ("prompt 296 2s", app.joined());
}

// HD simulcasts: the first that has not ended and starts with the event or later; in mode 2 the
// question names the HD channel, with the local start (Europe/London, day and month from 1)
// when the start differs; "Yes" takes the HD copy and its service.
TEST_F(DvrHelperFixture, HDAlternativeIsOfferedAndTaken) {
    const int one = handle("BBC ONE");
    const int hdOne = handle("HD One");
    ServiceEvent sd = eventOn(app, one, 40, 600, 1800, "Film");
    struct Case {
        const char* what;
        int from;
        unsigned length;
        bool offered;
    } cases[] = {
        {"same start", 600, 1800, true}, {"later", 2400, 1800, true}, {"earlier", 300, 1800, false}, {"ended", -7200, 1800, false},
    };
    unsigned id = 41;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.hd[40] = {eventOn(app, hdOne, id++, c.from, c.length, "Film HD")};
        ServiceEvent hd;
        bool same = false;
        EXPECT_EQ(c.offered, helper->getHDAlternative(sd, hd, same));
    }
    preferences->setHdRecording(2);
    app.hd[40] = {eventOn(app, hdOne, 50, 2400, 1800, "Film HD")};
    ServiceEvent chosen = sd;
    int service = -1;
    app.events.clear();
    app.answers = {1};
    ASSERT_TRUE(helper->getHDAlternativeEvent(chosen, &service));
    EXPECT_EQ(hdOne, service);
    EXPECT_EQ(50u, chosen.id());
    // 1792000000 + 2400 is 18:26:40 UTC on 14 October 2026: 19:26 in London.
    EXPECT_EQ("prompt 'This programme is available in HD at 19:26 14/10/2026 on channel 'HD One'. Would you like to record the HD version?'",
              app.joined());
    // Same start: 531; "No" keeps the SD event.
    app.hd[40] = {eventOn(app, hdOne, 51, 600, 1800, "Film HD")};
    chosen = sd;
    app.events.clear();
    app.answers = {2};
    EXPECT_FALSE(helper->getHDAlternativeEvent(chosen, &service));
    EXPECT_EQ(40u, chosen.id());
    EXPECT_NE(std::string::npos, app.joined().find("available in HD on channel HD One.")) << app.joined();
    // Mode 0: never offered.
    preferences->setHdRecording(0);
    app.events.clear();
    EXPECT_FALSE(helper->getHDAlternativeEvent(chosen, &service));
    EXPECT_TRUE(app.events.empty());
}

// The record key at live: the refusals in order, then the dialog on television and radio, and
// nothing on a data service.
TEST_F(DvrHelperFixture, InstantRecordingRefusalsAndServiceKinds) {
    struct Case {
        const char* what;
        const char* service;
        bool module;
        int status;
        bool books;
        int message;
        const char* events;
        bool dialog;
    } cases[] = {
        {"no DVR interface", "BBC ONE", false, 0, true, -1, "prompt 296", false},
        {"module failed", "BBC ONE", true, 2, true, -1, "prompt 296", false},
        {"television", "BBC ONE", true, 0, true, -1, "instant booked, instant runs", true},
        {"radio", "Radio 4", true, 0, true, -1, "instant booked, instant runs", true},
        {"data", "Text Data", true, 0, true, -1, "", false},
        {"first booking fails with a message", "BBC ONE", true, 0, false, 588, "instant not booked, prompt 588", true},
        {"first booking fails quietly", "BBC ONE", true, 0, false, -1, "instant not booked", true},
        {"no primary video tuner", nullptr, true, 0, true, -1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(1, c.module);
        module.statuses.assign(1, c.status);
        app.events.clear();
        app.instantDialogs.clear();
        app.instantBooks = c.books;
        app.instantMessage = c.message;
        if (c.service != nullptr) watch(c.service);
        helper->startInstantRecording(c.service != nullptr ? box->indexOf(c.service) : box->indexOf("BBC ONE"));
        EXPECT_EQ(c.events, app.joined());
        EXPECT_EQ(c.dialog ? 1u : 0u, app.instantDialogs.size());
        EXPECT_EQ(nullptr, helper->runningInstantRecordDialog());
    }
    // A service already recorded (on the second tuner): 68; with one tuner busy no slot is free: 38.
    make(2, true);
    module.statuses.assign(1, 0);
    watch("BBC ONE");
    recordOn(1, "BBC ONE", 500, 9);
    app.events.clear();
    helper->startInstantRecording(box->indexOf("BBC ONE"));
    EXPECT_EQ("prompt 68", app.joined());
    make(1, true);
    watch("BBC ONE");
    recordOn(0, "Radio 4", 501, 10);
    app.events.clear();
    helper->startInstantRecording(box->indexOf("BBC ONE"));
    EXPECT_EQ("prompt 38", app.joined());
}

// A period booking at 20:10 while the present programme runs from 20:00 to 21:00 takes its name
// and sets bit 3; without now/next it takes the service's name and clears bit 3. Its end is
// minutes after now, the period flag set.
TEST_F(DvrHelperFixture, PeriodBookingTakesThePresentProgrammesName) {
    const int one = handle("BBC ONE");
    IVRAReminder r;
    app.nowNextOf[one] = {eventOn(app, one, 60, -600, 3600, "Evening Show"), eventOn(app, one, 61, 3000, 1800, "Late Show")};
    helper->setupPeriodReminder(r, one, 30);
    EXPECT_STREQ("Evening Show", r.m_eventName.charArray());
    EXPECT_EQ(0xDu, r.m_bookingFlags);
    EXPECT_EQ(app.clock.cTime32() + 1800, r.m_endTime.cTime32());
    EXPECT_TRUE(r.m_bookingByte2);
    app.nowNextOf.clear();
    helper->setupPeriodReminder(r, one, 30);
    EXPECT_STREQ("BBC ONE", r.m_eventName.charArray());
    EXPECT_EQ(0x5u, r.m_bookingFlags);
    EXPECT_EQ(1, helper->schedulePeriodReminder(one, 30, r));
    EXPECT_EQ(1, reminders->queryTotal());
}

// ---------------------------------------------------------------------------------------------
// The recording profile's helper (FreeviewPlayback::FPDvrHelper) over the same box, with the
// booking side scripted: the booking system's answers of the bookings behind each reminder and
// recording, and what the helper tells it.

namespace {

class ScriptedBookingSide : public FreeviewPlayback::AnyBookingSide {
public:
    explicit ScriptedBookingSide(HelperApp& app) : m_app(app) {}
    DateTime now() override { return m_app.clock; }
    IVRAReminderManager* reminders() override { return manager; }
    bool serviceOf(unsigned, unsigned, unsigned, int&) override { return false; }
    bool serviceType(int, int&) override { return false; }
    bool scheduledEvent(int handle, int eventId, ServiceEvent& event) override {
        auto at = schedule.find(std::make_pair(handle, eventId));
        if (at == schedule.end()) return false;
        event = at->second;
        return true;
    }
    bool hasProfile() override { return true; }
    bool startBookingSystem(AnyBookingSystemUIApp& glue) override {
        log.push_back(std::string("start: polling ") + (manager->isPollingActive() ? "on" : "off") + ", " +
                      std::to_string(manager->queryTotal()) + " reminders");
        started = &glue;
        return runs;
    }
    void releaseGlue(AnyBookingSystemUIApp& glue) override {
        if (started == &glue) log.push_back("released");
    }
    bool bookingsOfReminder(int id, ArrayOfBookingQueryResult& results) override {
        auto at = ofReminder.find(id);
        if (at == ofReminder.end()) return false;
        results = at->second;
        return true;
    }
    bool bookingsOfRecording(int id, ArrayOfBookingQueryResult& results) override {
        auto at = ofRecording.find(id);
        if (at == ofRecording.end()) return false;
        results = at->second;
        return true;
    }
    void recordingDeleted(int id) override { log.push_back("deleted " + std::to_string(id)); }
    void setServiceProvider(const UString& provider, int id) override {
        log.push_back("provider " + std::string(provider.charArray()) + " of " + std::to_string(id));
    }
    AnyCommandThread* commandThread() override { return nullptr; }
    bool onUIThread() override { return true; }
    bool serviceProvider(int, UString& provider) override {
        provider = UString("Quolt");
        return true;
    }
    bool nowNext(int, ServiceEvent&, ServiceEvent&) override { return false; }

    IVRAReminderManager* manager = nullptr;
    std::map<std::pair<int, int>, ServiceEvent> schedule;
    std::map<int, ArrayOfBookingQueryResult> ofReminder, ofRecording;
    std::vector<std::string> log;
    AnyBookingSystemUIApp* started = nullptr;
    bool runs = true;

private:
    HelperApp& m_app;
};

// A booking's answer: firm or not, its broadcast's start and length, the miss it allows and what
// was recorded of it.
BookingQueryResult booked(bool firm, unsigned start, unsigned duration, int maxMissed, int recorded = 0) {
    return BookingQueryResult(1, firm, firm ? 1 : 2, true, DateTime(start), duration, maxMissed, recorded, 0);
}

// The helper with its late-start queue in view.
class ProfileHelper : public FreeviewPlayback::FPDvrHelper {
public:
    using FreeviewPlayback::FPDvrHelper::FPDvrHelper;
    std::vector<int> queued() {
        std::vector<int> ids;
        for (const IVRAReminder& r : lateStartQueue()) ids.push_back(r.m_reminderId);
        return ids;
    }
};

}  // namespace

class FPDvrHelperFixture : public DvrHelperFixture {
protected:
    void SetUp() override {
        DvrHelperFixture::SetUp();
        if (HasFatalFailure()) return;
        side.manager = reminders.get();
        makeProfile(1);
    }
    void TearDown() override {
        helper.reset();
        DvrHelperFixture::TearDown();
    }
    void makeProfile(int tuners) {
        make(tuners, true);
        helper.reset();
        fp = new ProfileHelper(app, *preferences, box->services, side);
        helper.reset(fp);
        helper->installHandlesToExternalObjects(manager.get(), &requests, presentation.get(), &module, reminders.get(), recordings.get());
        manager->installHandlesToExternalObjects(helper.get());
    }
    // An event reminder of a service from start to end (seconds from the test's clock).
    IVRAReminder eventBooking(const char* service, int eventId, int from, int to) {
        IVRAReminder r = booking(service, from, to);
        r.m_ignoreEventTracking = false;
        r.m_eventId = eventId;
        return r;
    }
    unsigned now() const { return app.clock.cTime32(); }

    ScriptedBookingSide side{app};
    ProfileHelper* fp = nullptr;
};

// Start-up with the drive ready: the glue goes to the booking system, then the reminders whose
// booking is gone are removed (the event reminders; a time period has no booking to lose), and
// only then polling is switched on. A drive not ready yet is looked at every second.
TEST_F(FPDvrHelperFixture, TheBookingSystemStartsWithTheGlueThenOrphansGoThenPolling) {
    IVRAReminder orphan = eventBooking("BBC ONE", 11, 600, 1800), kept = eventBooking("HD One", 12, 600, 1800),
                 period = booking("Radio 4", 600, 1800);
    ASSERT_TRUE(reminders->add(orphan) && reminders->add(kept) && reminders->add(period));
    side.ofReminder[kept.m_reminderId] = {booked(true, now() + 600, 1200, 0)};
    module.statuses.assign(1, AnyDvrModule::STATUS_FAILED);
    helper->checkDvrStatus();
    EXPECT_FALSE(fp->bookingSystemStarted());
    EXPECT_EQ(1000u, app.timers[DvrHelper::BOOKING_START_TIMER]);
    EXPECT_TRUE(side.log.empty());
    module.statuses.assign(1, AnyDvrModule::STATUS_READY);
    app.timers.erase(DvrHelper::BOOKING_START_TIMER);
    EXPECT_TRUE(helper->onTimer(DvrHelper::BOOKING_START_TIMER));
    EXPECT_TRUE(fp->bookingSystemStarted());
    EXPECT_EQ(0u, app.timers.count(DvrHelper::BOOKING_START_TIMER));
    EXPECT_EQ(fp->glue(), side.started);
    EXPECT_EQ((std::vector<std::string>{"start: polling off, 3 reminders"}), side.log);
    EXPECT_TRUE(reminders->isPollingActive());
    IVRAReminder r;
    EXPECT_FALSE(reminders->getReminderByUniqueId(orphan.m_reminderId, r));
    EXPECT_TRUE(reminders->getReminderByUniqueId(kept.m_reminderId, r));
    EXPECT_TRUE(reminders->getReminderByUniqueId(period.m_reminderId, r));
    // The helper's end lets go of the glue first.
    helper.reset();
    EXPECT_EQ("released", side.log.back());
}

// The scheduling rules of a booking reminder: the day limit (no message), a period already
// begun, a double-up, a period that ended while no tuner is free.
TEST_F(FPDvrHelperFixture, SchedulingTable) {
    struct Case {
        const char* what;
        int from, to;
        bool busy;
        int expected;
        const char* prompt;
    };
    const Case cases[] = {
        {"86,400 s", 600, 600 + 86400, false, 0, ""},
        {"86,399 s", 600, 600 + 86399, false, 1, ""},
        {"begun an hour ago", -3600, 1800, false, 1, ""},
        {"ended, no tuner free", -7200, -3600, true, -1, ""},
        {"doubles up", 600, 1800, false, 0, "prompt 191"},
    };
    IVRAReminder first = booking("Radio 4", 600, 1800);
    int firstId = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.events.clear();
        if (c.busy) recordOn(0, "HD One", 500, 50);
        IVRAReminder r = booking(c.prompt[0] != 0 ? "Radio 4" : "BBC ONE", c.from, c.to);
        int id = -1;
        EXPECT_EQ(c.expected, fp->scheduleBookingReminder(1, -1, r, id, true));
        EXPECT_EQ(c.prompt, app.joined());
        if (c.expected == 1) {
            EXPECT_EQ(id, r.m_reminderId);
            EXPECT_GE(r.m_startTime.cTime32(), now()) << "a booking starts no earlier than now";
            reminders->remove(reminders->queryIndexFromId(id));
        }
        if (c.busy) make(1, true), makeProfile(1);
        if (firstId == -1) ASSERT_EQ(1, fp->scheduleBookingReminder(1, -1, first, firstId, false));
    }
}

// A booking reminder of the same broadcast is replaced in place by a call of the same or a better
// priority and added anew for a worse one; flags: deletable, access 2 for a provisional booking.
TEST_F(FPDvrHelperFixture, BookingReminderPrioritiesAndFlags) {
    IVRAReminder existing = booking("BBC ONE", 600, 1800);
    int id = -1;
    ASSERT_EQ(1, fp->scheduleBookingReminder(2, -1, existing, id, true));
    EXPECT_EQ(0x5u, existing.m_bookingFlags & 0x7);
    for (int priority : {2, 1}) {
        IVRAReminder again = booking("BBC ONE", 660, 1800);
        again.m_bookingByte2 = priority == 1;
        int edited = -1;
        EXPECT_EQ(1, fp->scheduleBookingReminder(priority, id, again, edited, true)) << priority;
        EXPECT_EQ(id, edited) << priority;
        EXPECT_EQ(1, reminders->queryTotal()) << priority;
        IVRAReminder stored;
        ASSERT_TRUE(reminders->getReminderByUniqueId(id, stored));
        EXPECT_EQ(priority, stored.m_bookingPriority);
        EXPECT_EQ(priority == 1 ? 0x6u : 0x5u, stored.m_bookingFlags & 0x7) << priority;
        // Priority 1 is better than 2: a later call of 2 may replace it again.
        if (priority == 1) {
            stored.m_bookingPriority = 2;
            ASSERT_TRUE(reminders->edit(id, stored));
        }
    }
    IVRAReminder worse = booking("HD One", 600, 1800);
    int added = -1;
    EXPECT_EQ(1, fp->scheduleBookingReminder(3, id, worse, added, true));
    EXPECT_NE(id, added);
    EXPECT_EQ(2, reminders->queryTotal());
}

// An event reminder takes its event's texts and times from the schedule; without the event it is
// refused and nothing is added.
TEST_F(FPDvrHelperFixture, AnEventReminderTakesItsEventOrIsRefused) {
    const int one = handle("BBC ONE");
    IVRAReminder r = eventBooking("BBC ONE", 77, 60, 120);
    int id = -1;
    EXPECT_EQ(-1, fp->scheduleBookingReminder(1, -1, r, id, true));
    EXPECT_EQ(0, reminders->queryTotal());
    side.schedule[std::make_pair(one, 77)] = eventOn(app, one, 77, 900, 2700, "Film Night");
    EXPECT_EQ(1, fp->scheduleBookingReminder(1, -1, r, id, true));
    IVRAReminder stored;
    ASSERT_TRUE(reminders->getReminderByUniqueId(id, stored));
    EXPECT_STREQ("Film Night", stored.m_eventName.charArray());
    EXPECT_EQ(now() + 900, stored.m_scheduledStart.cTime32());
    EXPECT_EQ(now() + 3600, stored.m_scheduledEnd.cTime32());
}

// The late-start queue holding priorities 3, 1, 1 submits the first of the two of priority 1.
TEST_F(FPDvrHelperFixture, TheLateStartQueueSubmitsTheBestPriorityFirst) {
    std::vector<int> ids;
    const char* services[] = {"BBC ONE", "HD One", "Radio 4"};
    for (int n = 0; n < 3; ++n) {
        IVRAReminder r = booking(services[n], 600, 1800);
        int id = -1;
        ASSERT_EQ(1, fp->scheduleBookingReminder(n == 0 ? 3 : 1, -1, r, id, true)) << services[n] << ": " << app.joined();
        ids.push_back(id);
        IVRAReminder stored;
        ASSERT_TRUE(reminders->getReminderByUniqueId(id, stored));
        ASSERT_TRUE(helper->queueReminderForLateStart(stored));
    }
    // The recording that held the tuner ends: the queue gives one reminder its start.
    IVRAReminder ended = booking("Pay TV", -600, 0);
    ASSERT_EQ(ids, fp->queued());
    helper->onDvrMessage(UIDvrMessage(&ended, 9, 0, DOREVO_RecordingsMode(0), DVR_RECORDING_ENDED));
    EXPECT_EQ((std::vector<int>{ids[0], ids[2]}), fp->queued());
    // The one left of priority 1 goes next, the priority 3 one last.
    helper->onDvrMessage(UIDvrMessage(&ended, 10, 0, DOREVO_RecordingsMode(0), DVR_RECORDING_ENDED));
    EXPECT_EQ((std::vector<int>{ids[0]}), fp->queued());
    helper->onDvrMessage(UIDvrMessage(&ended, 11, 0, DOREVO_RecordingsMode(0), DVR_RECORDING_ENDED));
    EXPECT_TRUE(fp->queued().empty());
}

// A reminder of priority 2 whose bookings are all speculative starts only while one of its
// broadcasts can still be caught (its start plus the greatest allowed miss); past that it is
// removed and not recorded. A firm booking always records.
TEST_F(FPDvrHelperFixture, AStartedSpeculativeReminderPastItsLatestStartIsRemoved) {
    struct Case {
        const char* what;
        ArrayOfBookingQueryResult bookings;
        bool recorded;
    };
    const Case cases[] = {
        {"missed", {booked(false, now() - 900, 1800, 300), booked(false, now() - 1200, 1800, 600)}, false},
        {"still in time", {booked(false, now() - 900, 1800, 300), booked(false, now() - 600, 1800, 1200)}, true},
        {"a firm booking", {booked(false, now() - 900, 1800, 0), booked(true, now() - 900, 1800, 0)}, true},
        {"no miss allowed, not begun", {booked(false, now() + 60, 1800, 0)}, true},
        {"no miss allowed, begun", {booked(false, now() - 60, 1800, 0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        requests.events.clear();
        side.log.clear();
        IVRAReminder r = booking("BBC ONE", -60, 1800);
        int id = -1;
        ASSERT_EQ(1, fp->scheduleBookingReminder(2, -1, r, id, true));
        side.ofReminder[id] = c.bookings;
        IVRAReminder stored;
        ASSERT_TRUE(reminders->getReminderByUniqueId(id, stored));
        helper->onReminderMessage(UIReminderMessage(stored, UIReminderMessage::STARTED, stored.m_reminderStyle, stored.m_serviceHandle));
        EXPECT_EQ(c.recorded, reminders->getReminderByUniqueId(id, stored));
        EXPECT_EQ(c.recorded ? 1u : 0u, requests.events.size()) << (requests.events.empty() ? "" : requests.events[0]);
        if (c.recorded) EXPECT_EQ("provider Quolt of " + std::to_string(id), side.log.front());
        reminders->remove(reminders->queryIndexFromId(id));
        make(1, true), makeProfile(1);
    }
}

// A recording that could not start is tried a minute later until its end; a retry that reaches
// the end gives a time period up.
TEST_F(FPDvrHelperFixture, ARetryReachingItsEndGivesUp) {
    app.guard = false;
    IVRAReminder r = booking("BBC ONE", 0, 90);
    int id = -1;
    ASSERT_EQ(1, fp->scheduleBookingReminder(1, -1, r, id, true));
    IVRAReminder stored;
    ASSERT_TRUE(reminders->getReminderByUniqueId(id, stored));
    EXPECT_TRUE(helper->retryRecording(stored));
    ASSERT_TRUE(reminders->getReminderByUniqueId(id, stored));
    EXPECT_EQ(now() + 60, stored.m_startTime.cTime32());
    EXPECT_TRUE(helper->retryRecording(stored));
    EXPECT_FALSE(reminders->getReminderByUniqueId(id, stored)) << "60 s more reach the end";
    EXPECT_FALSE(app.leds[AnyDvrHelperApp::LED_TIMERS]);
}

// As a recording ends: a provisional one that missed more than its bookings allow is erased (the
// booking system told), a complete one kept; a recording the booking system deleted while it ran
// is stopped and erased once it ends, provisional or not.
TEST_F(FPDvrHelperFixture, RecordingsErasedAsTheyEnd) {
    struct Case {
        const char* what;
        bool provisional;
        int recorded;
        bool deletedWhileRecording;
        bool erased;
    };
    const Case cases[] = {
        {"provisional, complete", true, 1800, false, false},
        {"provisional, missed too much", true, 1000, false, true},
        {"provisional, missed what it may", true, 1500, false, false},
        {"firm, deleted while recording", false, 1800, true, true},
        {"firm, not deleted", false, 1000, false, false},
    };
    int recording = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++recording;
        module.add(recording, now(), c.recorded, 1000);
        side.ofRecording[recording] = {booked(false, now() - 1800, 1800, 300, c.recorded)};
        IVRAReminder r = booking("BBC ONE", -1800, 0);
        r.m_bookingByte2 = c.provisional;
        ASSERT_TRUE(reminders->add(r));
        recordOn(0, "BBC ONE", r.m_reminderId, recording);
        requests.events.clear();
        if (c.deletedWhileRecording) {
            EXPECT_TRUE(fp->deleteRecording(r.m_reminderId, recording, true));
            EXPECT_EQ((std::vector<std::string>{"stop " + std::to_string(recording)}), requests.events);
            EXPECT_TRUE(module.erased.empty() || module.erased.back() != recording) << "not erased while it records";
        }
        helper->onDvrMessage(UIDvrMessage(&r, recording, 0, DOREVO_RecordingsMode(0), DVR_RECORDING_ENDED));
        const bool erased = !module.erased.empty() && module.erased.back() == recording;
        EXPECT_EQ(c.erased, erased);
        if (c.erased) EXPECT_EQ("deleted " + std::to_string(recording), side.log.back());
        make(1, true), makeProfile(1);
    }
    // A deletion of a recording that no longer records erases it at once.
    module.add(99, now(), 60, 100);
    EXPECT_TRUE(fp->deleteRecording(-1, 99, false));
    EXPECT_EQ(99, module.erased.back());
    EXPECT_FALSE(fp->deleteRecording(-1, 98, false)) << "a recording the drive does not have";
}

// The record key at live on a service a booking records: a hidden booking's recording (one the
// viewer's list does not hold) is stopped and the instant recording starts once it has ended; a
// visible one's gives 68 and nothing stops.
TEST_F(FPDvrHelperFixture, InstantRecordingOfAServiceABookingRecords) {
    ASSERT_NO_FATAL_FAILURE(watch("BBC ONE"));
    recordOn(0, "BBC ONE", 4711, 61);  // a booking the viewer's list does not show
    helper->onRecordKey();
    EXPECT_EQ((std::vector<std::string>{"stop 61"}), requests.events);
    EXPECT_TRUE(app.instantDialogs.empty());
    EXPECT_EQ("", app.joined());
    // Its end starts the instant recording of the service watched.
    make(1, true), makeProfile(1);
    ASSERT_NO_FATAL_FAILURE(watch("BBC ONE"));
    recordOn(0, "BBC ONE", 4711, 61);
    helper->onRecordKey();
    manager->tunerStatus(0)->notifyRecordingStopped(61);
    IVRAReminder hidden = booking("BBC ONE", -600, 0);
    hidden.m_reminderId = 4711;
    helper->onDvrMessage(UIDvrMessage(&hidden, 61, 0, DOREVO_RecordingsMode(0), DVR_RECORDING_ENDED));
    EXPECT_EQ((std::vector<int>{box->indexOf("BBC ONE")}), app.instantDialogs) << app.joined();

    // Only the end of the recording stopped for it starts the instant recording: another
    // recording's end does not, and a stop the tuner manager refused starts nothing later.
    for (bool taken : {true, false}) {
        make(1, true), makeProfile(1);
        ASSERT_NO_FATAL_FAILURE(watch("BBC ONE"));
        recordOn(0, "BBC ONE", 4711, 61);
        app.instantDialogs.clear();
        app.events.clear();
        requests.events.clear();
        requests.stopTaken = taken;
        helper->onRecordKey();
        requests.stopTaken = true;
        IVRAReminder other = booking("Radio 4", -600, 0);
        other.m_reminderId = 4712;
        helper->onDvrMessage(UIDvrMessage(&other, 75, 0, DOREVO_RecordingsMode(0), DVR_RECORDING_ENDED));
        EXPECT_TRUE(app.instantDialogs.empty()) << "stop taken " << taken << ": " << app.joined();
        EXPECT_EQ((std::vector<std::string>{"stop 61"}), requests.events) << "stop taken " << taken;
        if (taken) continue;
        manager->tunerStatus(0)->notifyRecordingStopped(61);
        helper->onDvrMessage(UIDvrMessage(&hidden, 61, 0, DOREVO_RecordingsMode(0), DVR_RECORDING_ENDED));
        EXPECT_TRUE(app.instantDialogs.empty()) << "a refused stop: " << app.joined();
    }

    // A booking in the viewer's list: 68 for two seconds, nothing stopped.
    make(1, true), makeProfile(1);
    ASSERT_NO_FATAL_FAILURE(watch("BBC ONE"));
    IVRAReminder visible = booking("BBC ONE", -60, 1800);
    ASSERT_TRUE(reminders->add(visible));
    recordOn(0, "BBC ONE", visible.m_reminderId, 62);
    requests.events.clear();
    app.events.clear();
    helper->onRecordKey();
    EXPECT_EQ("prompt 68 2s", app.joined());
    EXPECT_TRUE(requests.events.empty());
}

// The stop key outside a playback offers the recordings in progress in turn, the one on the
// service watched first; a "No" passes to the next; during a playback the playback's stop comes
// first.
TEST_F(FPDvrHelperFixture, TheStopKeyOffersTheWatchedServicesRecordingFirst) {
    makeProfile(2);
    ASSERT_NO_FATAL_FAILURE(watch("HD One"));
    IVRAReminder other = booking("BBC ONE", -60, 1800), watched = booking("HD One", -60, 1800);
    ASSERT_TRUE(reminders->add(other) && reminders->add(watched));
    recordOn(0, "BBC ONE", other.m_reminderId, 71);
    recordOn(1, "HD One", watched.m_reminderId, 72);
    std::vector<int> inProgress;
    helper->getRecordingsInProgress(inProgress);
    EXPECT_EQ((std::vector<int>{watched.m_reminderId, other.m_reminderId}), inProgress);
    app.answers.assign({0, 0});
    EXPECT_FALSE(helper->onStopKey()) << "both declined";
    EXPECT_EQ("prompt 'Stop recording on HD One?', prompt 'Stop recording on BBC ONE?'", app.joined());
    // A recording the list hides is not offered.
    app.events.clear();
    recordOn(0, "BBC ONE", 4711, 73);
    helper->getRecordingsInProgress(inProgress);
    EXPECT_EQ((std::vector<int>{watched.m_reminderId, other.m_reminderId}), inProgress);
}

// Recordings discarded to make space leave the booking system's records too (else it would go on
// counting an episode as recorded and never book it again): each is told as it is erased, and
// only those erased.
TEST_F(FPDvrHelperFixture, RecordingsDiscardedForSpaceAreToldToTheBookingSystem) {
    module.freeKb = 3000000;
    const int sizes[] = {400000, 300000, 900000};
    for (int id = 1; id <= 3; ++id) {
        module.add(id, 1000 + unsigned(id), 600, sizes[id - 1]);
        AppRecordingData d;
        d.setWatched(true);
        d.setDeletable(true);
        recordings->saveRecordingData(id, d);
    }
    preferences->setDiscardType(1);
    preferences->setDiscardUnplayed(false);
    preferences->setMaxTimeshift(120);
    EXPECT_TRUE(helper->makeSpaceForTimeshift());
    EXPECT_EQ((std::vector<int>{1, 2}), module.erased);
    EXPECT_EQ((std::vector<std::string>{"deleted 1", "deleted 2"}), side.log);
}

// A provisional booking reserves no space.
TEST_F(FPDvrHelperFixture, AProvisionalReminderReservesNoSpace) {
    IVRAReminder r = booking("BBC ONE", 600, 2400);
    EXPECT_GT(helper->estimateSpaceRequiredToComplete(r), 0u);
    r.m_bookingByte2 = true;
    EXPECT_EQ(0u, helper->estimateSpaceRequiredToComplete(r));
}

}  // namespace servicelistviewstest

// The instant record dialog's lengths: minutes below an hour as "%dm", from an hour "%dh%02dm".
TEST(InstantRecordDialogLengths, MinutesAndHours) {
    const std::pair<unsigned, const char*> cases[] = {{0, "0m"}, {59, "59m"}, {60, "1h00m"}, {125, "2h05m"}, {1440, "24h00m"}};
    for (const auto& c : cases) EXPECT_STREQ(c.second, InstantRecordDialog::lengthText(c.first).charArray()) << c.first;
}
