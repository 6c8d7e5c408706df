// The recording profile's UI glue over a real command thread standing for the UI framework's (its
// thread is "the UI thread") and a real reminder manager: a posted or direct call from another
// thread runs on that thread and answers as the direct call; a posted call made on that thread itself runs at
// once instead of waiting for itself; once the thread has ended a posted call answers -1 / false
// and leaves the caller's reminder and id alone; whether a reminder needs updating, and which
// services are HD.
#include "app/freeviewplayback/FreeviewPlaybackBookingSystemUIGlue.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "tests/support/ReminderManagerDoubles.h"
#include "tests/support/TestServiceEvent.h"
#include "slx/guide/EITEventKey.h"
#include "slx/guide/EITEventRecord.h"
#include "tests/support/WaitFor.h"
#include "utilities/CommandThread.h"
#include "utilities/FunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fpgluetest {

namespace {

using FreeviewPlayback::BookingSystemUIGlue;
const unsigned NOW = 1394049600;  // 2014-03-05 20:00:00 UTC

// The DVR helper: the thread each call ran on, and scripted answers.
class Helper : public FreeviewPlayback::AnyBookingUIHelper {
public:
    int scheduleBookingReminder(int priority, int reminderId, IVRAReminder& reminder, int& id, bool) override {
        note("schedule");
        reminder.m_bookingPriority = priority;
        id = reminderId == -1 ? 42 : reminderId;
        return scheduleAnswer;
    }
    bool deleteRecording(int, int recordingId, bool) override {
        note("delete " + std::to_string(recordingId));
        return true;
    }
    void note(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(what);
        threads.push_back(std::this_thread::get_id());
    }
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    int scheduleAnswer = 1;
};

// The control API: services by their DVB triple (network 0x233A), their types, the schedule.
class Control : public FreeviewPlayback::AnyBookingGlueControl {
public:
    DateTime now() override { return DateTime(NOW); }
    IVRAReminderManager* reminders() override { return manager; }
    bool serviceOf(unsigned onid, unsigned, unsigned sid, int& handle) override {
        if (onid != 0x233A || types.count(int(sid)) == 0) return false;
        handle = int(sid);
        return true;
    }
    bool serviceType(int handle, int& type) override {
        auto at = types.find(handle);
        if (at == types.end()) return false;
        type = at->second;
        return true;
    }
    bool scheduledEvent(int handle, int eventId, ServiceEvent& event) override {
        auto at = schedule.find(std::make_pair(handle, eventId));
        if (at == schedule.end()) return false;
        event = at->second;
        return true;
    }
    IVRAReminderManager* manager = nullptr;
    std::map<int, int> types;
    std::map<std::pair<int, int>, ServiceEvent> schedule;
};

class FreeviewPlaybackUIGlue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(stored.ready);
        control.manager = &stored.manager;
        ASSERT_TRUE(ui.initialise("UIFrameworkTask", 4, 65536, 16));
        // The command thread's own id: the UI thread of the test.
        std::atomic<bool> seen{false};
        ASSERT_TRUE(ui.enqueueCommand(new FunctionCommand([this, &seen] {
            uiThread = std::this_thread::get_id();
            seen.store(true);
        })));
        ASSERT_TRUE(testsupport::waitFor([&seen] { return seen.load(); }));
    }
    void TearDown() override { ui.terminateAndWaitForExit(); }

    reminderdoubles::StoredReminders stored;
    Helper helper;
    Control control;
    CommandThread ui;
    std::thread::id uiThread;
    BookingSystemUIGlue glue{[this]() -> AnyCommandThread* { return &ui; }, [this] { return std::this_thread::get_id() == uiThread; }, helper,
                             control};
};

}  // namespace

// Posted from another thread (as the booking system's passes do), or called directly there: the
// helper runs on the UI thread, and its answer and writes reach the caller.
TEST_F(FreeviewPlaybackUIGlue, APostedCallRunsOnTheUIThreadAndAnswersTheCaller) {
    IVRAReminder reminder;
    int id = -1;
    bool scheduled = false, deleted = false;
    bool direct = false, directDelete = false;
    int directId = -1;
    std::thread booking([&] {
        scheduled = glue.postScheduleReminder(2, -1, reminder, id, true);
        deleted = glue.postDeleteRecording(-1, 7, false);
        // The direct forms from another thread go the posted way too.
        IVRAReminder other;
        direct = glue.doScheduleReminder(1, 5, other, directId, true);
        directDelete = glue.deleteRecording(-1, 8, true);
    });
    booking.join();
    EXPECT_TRUE(scheduled);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(direct);
    EXPECT_TRUE(directDelete);
    EXPECT_EQ(42, id);
    EXPECT_EQ(5, directId);
    EXPECT_EQ(2, reminder.m_bookingPriority);
    ASSERT_EQ((std::vector<std::string>{"schedule", "delete 7", "schedule", "delete 8"}), helper.calls);
    for (std::thread::id t : helper.threads) EXPECT_EQ(uiThread, t);

    // A refusal (0) and a failure (-1) of the helper both answer false.
    for (int answer : {0, -1}) {
        helper.scheduleAnswer = answer;
        std::thread again([&] { scheduled = glue.postScheduleReminder(1, -1, reminder, id, true); });
        again.join();
        EXPECT_FALSE(scheduled) << answer;
    }
}

// A posted call made on the UI thread itself (a booking system call reached from a UI call) runs
// the direct form at once: waiting for the UI thread there would wait for ever.
TEST_F(FreeviewPlaybackUIGlue, APostedCallFromTheUIThreadRunsAtOnce) {
    std::atomic<bool> done{false};
    bool scheduled = false, deleted = false;
    int id = -1;
    IVRAReminder reminder;
    ASSERT_TRUE(ui.enqueueCommand(new FunctionCommand([&] {
        scheduled = glue.postScheduleReminder(1, 5, reminder, id, false);
        deleted = glue.postDeleteRecording(3, 9, true);
        done.store(true);
    })));
    ASSERT_TRUE(testsupport::waitFor([&done] { return done.load(); }, 120000)) << "the posted call waited for itself";
    EXPECT_TRUE(scheduled);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(5, id);
    EXPECT_EQ((std::vector<std::string>{"schedule", "delete 9"}), helper.calls);
}

// The command thread has ended (the UI has gone): nothing runs, -1 and false, and the caller's
// reminder and id are as they were.
TEST_F(FreeviewPlaybackUIGlue, APostedCallAfterTheCommandThreadEndedLeavesTheCallersValues) {
    ASSERT_TRUE(ui.terminateAndWaitForExit());
    IVRAReminder reminder;
    reminder.m_bookingPriority = 3;
    int id = 17;
    EXPECT_EQ(-1, FreeviewPlayback::doScheduleReminderSync(ui, helper, 1, -1, reminder, id, true));
    EXPECT_FALSE(glue.postScheduleReminder(1, -1, reminder, id, true));
    EXPECT_FALSE(glue.postDeleteRecording(-1, 7, true));
    EXPECT_EQ(17, id);
    EXPECT_EQ(3, reminder.m_bookingPriority);
    EXPECT_TRUE(helper.calls.empty());
    // A glue whose command thread is gone altogether answers the same.
    BookingSystemUIGlue orphan([]() -> AnyCommandThread* { return nullptr; }, [] { return false; }, helper, control);
    EXPECT_FALSE(orphan.postScheduleReminder(1, -1, reminder, id, true));
    EXPECT_EQ(17, id);
}

// The helper goes while the UI thread is busy (a booking pass waits there for a posted call):
// closing the glue releases the waiting caller with -1 / false and its values untouched, the
// command it queued does nothing when the UI thread reaches it, and the helper's forms called
// afterwards answer false without reaching it; the control API's queries still answer.
TEST_F(FreeviewPlaybackUIGlue, ClosingReleasesAWaitingPostedCallAndTheHelperIsNotCalledAgain) {
    std::mutex mutex;
    std::condition_variable changed;
    bool uiBusy = false, uiFree = false, asked = false, posted = false;
    // This glue tells when a posted call asks for the command thread (it queues and waits next).
    BookingSystemUIGlue closing([&]() -> AnyCommandThread* {
        std::lock_guard<std::mutex> lock(mutex);
        asked = true;
        changed.notify_all();
        return &ui;
    }, [this] { return std::this_thread::get_id() == uiThread; }, helper, control);
    ASSERT_TRUE(ui.enqueueCommand(new FunctionCommand([&] {
        std::unique_lock<std::mutex> lock(mutex);
        uiBusy = true;
        changed.notify_all();
        changed.wait(lock, [&] { return uiFree; });
    })));
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return uiBusy; });
    }
    IVRAReminder reminder;
    reminder.m_bookingPriority = 3;
    int id = 17;
    bool scheduled = true, deleted = true;
    std::thread pass([&] {
        scheduled = closing.postScheduleReminder(1, -1, reminder, id, true);
        deleted = closing.postDeleteRecording(-1, 7, true);
        std::lock_guard<std::mutex> lock(mutex);
        posted = true;
        changed.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return asked; });
    }
    // Both calls give up once the glue closes, the UI thread still busy.
    closing.close();
    {
        std::unique_lock<std::mutex> lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return posted; })) << "the posted call waited on";
        uiFree = true;
        changed.notify_all();
    }
    pass.join();
    EXPECT_FALSE(scheduled);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(17, id);
    EXPECT_EQ(3, reminder.m_bookingPriority);
    // The UI thread reaches the queued command after its caller has gone; on the UI thread too
    // the closed glue calls nothing.
    std::atomic<bool> drained{false};
    ASSERT_TRUE(ui.enqueueCommand(new FunctionCommand([&] {
        EXPECT_FALSE(closing.postScheduleReminder(1, 5, reminder, id, false));
        EXPECT_FALSE(closing.deleteRecording(3, 9, true));
        drained.store(true);
    })));
    ASSERT_TRUE(testsupport::waitFor([&drained] { return drained.load(); }));
    EXPECT_FALSE(closing.doScheduleReminder(1, 5, reminder, id, false));
    EXPECT_TRUE(helper.calls.empty());
    EXPECT_EQ(DateTime(NOW), closing.getCurrentDateTime());
    // The fixture's glue, not closed, still reaches the helper.
    std::thread other([&] { EXPECT_TRUE(glue.postDeleteRecording(-1, 8, false)); });
    other.join();
    EXPECT_EQ((std::vector<std::string>{"delete 8"}), helper.calls);
}

// Whether the booking system must write a reminder again: the reminder's times against the
// broadcast's, and its texts against the schedule's event.
TEST_F(FreeviewPlaybackUIGlue, ReminderNeedsUpdatingCases) {
    const int service = 0x1044, event = 7;
    auto add = [&](bool timeBased, const char* name, const char* description) {
        IVRAReminder r(service, DateTime(NOW + 600), DateTime(NOW + 2400), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
        r.m_ignoreEventTracking = timeBased;
        r.m_eventId = event;
        r.m_eventName = UString(name);
        r.m_eventDescription = UString(description);
        EXPECT_TRUE(stored.manager.add(r));
        return r.m_reminderId;
    };
    // The schedule's event with its short event's name and text.
    auto scheduleAs = [&](const char* name, const char* text) {
        EITEventKey key(static_cast<unsigned short>(event), EITEventTimeRange(DateTime(NOW + 600), 1800), 1, true);
        key.setState(EVENT_FULL);
        EITEventRecord record(key);
        eitwriter::Bytes loop = testsection::loop(eitwriter::shortEvent("eng", name, text));
        ASSERT_TRUE(record.copyDescriptorList(loop.data()));
        control.schedule[std::make_pair(service, event)] = ServiceEvent(ServiceIdentifier(0x233A, 0x1004, service, 0), record, 13, nullptr,
                                                                         ArrayOfLanguageCode());
    };
    struct Case {
        const char* what;
        bool timeBased;
        const char* storedName;
        const char* storedDescription;
        int eventId;
        unsigned start, end;
        bool inSchedule;
        const char* eventName;
        const char* eventText;
        bool expected;
        // The texts handed back (only once the schedule was read).
        const char* toldName;
    };
    const Case cases[] = {
        {"time-based", true, "News", "Today's news", event, NOW + 600, NOW + 2400, true, "Late News", "Later", false, "untouched"},
        {"another event", false, "News", "Today's news", event + 1, NOW, NOW + 60, true, "Late News", "Later", false, "untouched"},
        {"moved start", false, "News", "Today's news", event, NOW + 660, NOW + 2400, true, "News", "Today's news", true, "untouched"},
        {"moved end", false, "News", "Today's news", event, NOW + 600, NOW + 2460, true, "News", "Today's news", true, "untouched"},
        {"stored description empty", false, "News", "", event, NOW + 600, NOW + 2400, true, "News", "", true, "untouched"},
        {"not in the schedule", false, "News", "Today's news", event, NOW + 600, NOW + 2400, false, "", "", false, "untouched"},
        {"renamed", false, "News", "Today's news", event, NOW + 600, NOW + 2400, true, "Late News", "Today's news", true, "Late News"},
        {"new name empty, text changed", false, "News", "Today's news", event, NOW + 600, NOW + 2400, true, "", "Later", true, ""},
        {"new name and text empty", false, "News", "Today's news", event, NOW + 600, NOW + 2400, true, "", "", false, ""},
        {"unchanged", false, "News", "Today's news", event, NOW + 600, NOW + 2400, true, "News", "Today's news", false, "News"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = add(c.timeBased, c.storedName, c.storedDescription);
        control.schedule.clear();
        if (c.inSchedule) scheduleAs(c.eventName, c.eventText);
        UString name("untouched"), description("untouched");
        EXPECT_EQ(c.expected, glue.reminderNeedsUpdating(id, c.eventId, DateTime(c.start), DateTime(c.end), name, description));
        EXPECT_STREQ(c.toldName, name.charArray() != nullptr ? name.charArray() : "");
        stored.manager.remove(stored.manager.queryIndexFromId(id));
    }
    // A reminder the manager does not hold must be written; without a manager nothing is.
    UString name, description;
    EXPECT_TRUE(glue.reminderNeedsUpdating(9999, event, DateTime(NOW), DateTime(NOW + 60), name, description));
    control.manager = nullptr;
    EXPECT_FALSE(glue.reminderNeedsUpdating(9999, event, DateTime(NOW), DateTime(NOW + 60), name, description));
    EXPECT_EQ(-1, glue.queryIndexFromId(1));
}

TEST_F(FreeviewPlaybackUIGlue, OnlyAnAdvancedCodecHDServiceIsHD) {
    control.types = {{0x1044, 0x19}, {0x1045, 0x01}, {0x1046, 0x16}};
    EXPECT_TRUE(glue.isServiceHD(0x233A, 0x1004, 0x1044));
    EXPECT_FALSE(glue.isServiceHD(0x233A, 0x1004, 0x1045));
    EXPECT_FALSE(glue.isServiceHD(0x233A, 0x1004, 0x1046));
    EXPECT_FALSE(glue.isServiceHD(0x233A, 0x1004, 0x2000));
    EXPECT_FALSE(glue.isServiceHD(0x1111, 0x1004, 0x1044));
}

}  // namespace fpgluetest
