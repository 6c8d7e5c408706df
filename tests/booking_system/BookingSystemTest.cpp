// The booking system over the reminder stand-in, a real reminder manager and a scripted location
// data source on a simulated fixed disk: series and single bookings resolved into reminders, the
// choice of the broadcast, the full pass every 31 ticks, running status setting actual times,
// a restart keeping the bookings, the files checked at start-up, the title search, and a UI
// thread calling makeBooking while a tick waits for it.
#include "booking_system/AnyBookingSystemDvr.h"
#include "booking_system/BookingCollection.h"
#include "booking_system/BookingSystem.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/TxInstanceCollection.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/guide/IVRAReminderManager.h"
#include "tests/booking_system/BookingTestSupport.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/ReminderBookingUIApp.h"
#include "tests/support/ReminderManagerDoubles.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace bookingsystemtest {

using bookingtest::BACKUP;
using bookingtest::BOOKINGS;
const unsigned SYSTEM_NOW = 1394049600;  // 2014-03-05 20:00:00

std::string systemLocator(int sid, int eventId, unsigned offset, unsigned minutes) {
    DateTime t(SYSTEM_NOW + offset);
    char text[160];
    std::snprintf(text, sizeof text, "dvb://233a.1004.%x;%x@%04u-%02u-%02uT%02u:%02u:%02uZ--PT00H%02uM00S", sid, eventId, t.year(),
                  t.month() + 1, t.day() + 1, t.hour(), t.minutes(), t.seconds(), minutes);
    return text;
}

using bookingtest::ScriptedLocations;

class BookingSystemFixture : public bookingtest::BookingDriveTest {
protected:
    void SetUp() override {
        BookingDriveTest::SetUp();
        ASSERT_TRUE(manager.initialise());
        start();
    }
    void TearDown() override {
        stop();
        BookingDriveTest::TearDown();
    }
    void start() { ASSERT_TRUE(system.start(dvr, source, &ui)); }
    void stop() { system.stop(); }
    bool book(const std::string& crid, int priority, const std::string& locations = "", const char* description = "",
              BookingResult* out = nullptr, int showBooking = 1) {
        BookingResult result = BOOKING_NOT_BOOKED;
        bool made = system->makeBooking(crid.c_str(), "Drama", description, Guidance(), priority, false, showBooking, true, 120,
                                        locations.c_str(), result, 0, nullptr);
        if (out != nullptr) *out = result;
        return made;
    }
    std::vector<IVRAReminder> reminders() { return bookingtest::remindersOf(manager); }

    bookingtest::ServiceHostScope services;
    reminderdoubles::QuietObserver observer;
    reminderdoubles::NoNowNext none;
    storagetest::MemoryStorage storage;
    IVRAReminderManager manager{observer, none, storage};
    ReminderBookingUIApp ui{manager, [](int) { return true; }, DateTime(SYSTEM_NOW)};
    ScriptedLocations source;
    bookingtest::NoRecordings dvr;
    bookingtest::BookingSystemOnDrive system;
};

// A series booked with priority 1 and no locations is resolved at once: each episode a reminder.
TEST_F(BookingSystemFixture, SeriesOfPriorityOneIsResolvedInTheCall) {
    source.series("crid://fp.tv/series", {"crid://fp.tv/ep1", "crid://fp.tv/ep2"});
    source.programme("crid://fp.tv/ep1", {systemLocator(0x1044, 1, 3600, 30)});
    source.programme("crid://fp.tv/ep2", {systemLocator(0x1044, 2, 86400, 30)});
    BookingResult result;
    ASSERT_TRUE(book("crid://fp.tv/series", 1, "", "", &result, 2));
    EXPECT_EQ(BOOKING_BOOKED, result);
    EXPECT_EQ(2u, reminders().size());
    BookingInfo info;
    ASSERT_TRUE(system->getBookingInfo("crid://fp.tv/series", info));
    EXPECT_EQ(2u, info.reminderIds.size());
    EXPECT_TRUE(info.repeating);
    EXPECT_EQ((std::vector<UString>{UString("crid://fp.tv/series")}), system->getParentCridsReference("crid://fp.tv/ep2"));
    // The same CRID again is refused.
    EXPECT_FALSE(book("crid://fp.tv/series", 1, "", "", &result));
    EXPECT_EQ(BOOKING_NOT_BOOKED, result);
    EXPECT_FALSE(book("", 1, "", "", &result));
}

// Another priority waits for the next tick, which the new booking has asked for.
TEST_F(BookingSystemFixture, OtherPrioritiesWaitForTheNextTick) {
    source.programme("crid://fp.tv/film", {systemLocator(0x1044, 7, 3600, 90)});
    ASSERT_TRUE(book("crid://fp.tv/film", 2));
    EXPECT_EQ(0u, reminders().size());
    EXPECT_TRUE(system->isLocationResolutionScheduled());
    system->onBookingSystemTimer();
    EXPECT_EQ(1u, reminders().size());
    EXPECT_EQ(1, source.houseKeepings.load());
}

// The broadcast chosen: on the booked service, on an HD service for "In HD:", else the earliest.
TEST_F(BookingSystemFixture, DescriptionAndServiceOrderTheBroadcasts) {
    ui.setHDServices({0x1046});
    struct Case {
        const char* crid;
        const char* description;
        int expectedService;
    } cases[] = {
        {"crid://fp.tv/a", "Drama", 0x45},
        {"crid://fp.tv/b", "In HD: Drama", 0x46},
    };
    for (const Case& c : cases) {
        while (manager.queryTotal() > 0) manager.remove(0);
        std::string locations = systemLocator(0x1046, 3, 7200, 30) + " " + systemLocator(0x1045, 4, 3600, 30);
        ASSERT_TRUE(book(c.crid, 2, locations, c.description)) << c.crid;
        std::vector<IVRAReminder> set = reminders();
        ASSERT_FALSE(set.empty()) << c.crid;
        EXPECT_EQ(c.expectedService, set.front().serviceHandle()) << c.crid;
    }
}

TEST_F(BookingSystemFixture, AnUnparsableLocatorLeavesNoBooking) {
    BookingResult result;
    EXPECT_FALSE(book("crid://fp.tv/x", 2, "dvb://nonsense", "", &result));
    EXPECT_EQ(BOOKING_NOT_BOOKED, result);
    int status = -1;
    EXPECT_FALSE(system->checkBooking("crid://fp.tv/x", status));
}

TEST_F(BookingSystemFixture, TheThirtyFirstTickForcesAFullPass) {
    source.programme("crid://fp.tv/film", {});
    ASSERT_TRUE(book("crid://fp.tv/film", 2));
    system->onBookingSystemTimer();  // the pass the booking asked for
    int passes = source.resolutions.load();
    source.programme("crid://fp.tv/film", {systemLocator(0x1044, 7, 3600, 90)});
    for (int tick = 2; tick <= 30; ++tick) system->onBookingSystemTimer();
    EXPECT_EQ(passes, source.resolutions.load());
    system->onBookingSystemTimer();
    EXPECT_GT(source.resolutions.load(), passes);
    EXPECT_EQ(1u, reminders().size());
}

// Present/following running status gives the broadcast its actual start and duration.
TEST_F(BookingSystemFixture, RunningStatusSetsTheActualTimes) {
    ASSERT_TRUE(book("crid://fp.tv/late", 2, systemLocator(0x1044, 9, 3600, 30)));
    std::vector<IVRAReminder> set = reminders();
    ASSERT_EQ(1u, set.size());
    int reminderId = set[0].m_reminderId;
    BookingEitUpdate update;
    update.originalNetworkId = 0x233A;
    update.transportStreamId = 0x1004;
    update.serviceId = 0x1044;
    update.eventId = 9;
    update.running = true;
    update.time = DateTime(SYSTEM_NOW + 3600 + 300);
    system->processEITMessage(update);
    update.time = DateTime(SYSTEM_NOW + 3600 + 600);
    system->processEITMessage(update);  // the same running event: no second start
    ArrayOfBookingQueryResult results;
    ASSERT_TRUE(system->queryBookingInfoForReminderId(reminderId, results));
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ(SYSTEM_NOW + 3600 + 300, results[0].broadcastStart.cTime32());
    EXPECT_TRUE(results[0].firm == false);
    // The next event of the service starts: the booked one stopped.
    update.eventId = 10;
    update.time = DateTime(SYSTEM_NOW + 3600 + 300 + 1900);
    system->processEITMessage(update);
    ASSERT_TRUE(system->queryBookingInfoForReminderId(reminderId, results));
    EXPECT_EQ(1900u, results[0].broadcastDuration);
}

TEST_F(BookingSystemFixture, ARestartKeepsBookingsAndReminders) {
    source.series("crid://fp.tv/series", {"crid://fp.tv/ep1"});
    source.programme("crid://fp.tv/ep1", {systemLocator(0x1044, 1, 3600, 30)});
    ASSERT_TRUE(book("crid://fp.tv/series", 1, "", "", nullptr, 2));
    BookingInfo before;
    ASSERT_TRUE(system->getBookingInfo("crid://fp.tv/series", before));
    stop();
    start();
    BookingInfo after;
    ASSERT_TRUE(system->getBookingInfo("crid://fp.tv/series", after));
    EXPECT_EQ(before.reminderIds, after.reminderIds);
    EXPECT_EQ(1u, before.reminderIds.size());
    EXPECT_GE(after.status, static_cast<int>(Booking::STATUS_LOCATED));
    bool scheduled = false;
    EXPECT_TRUE(system->checkContentScheduled("crid://fp.tv/ep1", scheduled));
    EXPECT_TRUE(scheduled);
}

// Killed before its reminders were saved, the receiver starts with none: the stored bookings'
// broadcasts are scheduled again as the booking system starts, not at a later tick (the first
// episode may be due within the first two minutes).
TEST_F(BookingSystemFixture, RemindersLostWithAKilledReceiverAreInForceAgainAtStartUp) {
    source.series("crid://fp.tv/series", {"crid://fp.tv/ep1", "crid://fp.tv/ep2"});
    source.programme("crid://fp.tv/ep1", {systemLocator(0x1044, 1, 60, 30)});
    source.programme("crid://fp.tv/ep2", {systemLocator(0x1044, 2, 7200, 30)});
    ASSERT_TRUE(book("crid://fp.tv/series", 1, "", "", nullptr, 2));
    std::vector<IVRAReminder> booked = reminders();
    ASSERT_EQ(2u, booked.size());
    // They are stored as they are scheduled: a receiver killed now has them at its next start.
    reminderdoubles::QuietObserver nextObserver;
    IVRAReminderManager next(nextObserver, none, storage);
    ASSERT_TRUE(next.initialise());
    EXPECT_EQ(2, next.queryTotal());
    stop();
    // The reminder list as a receiver killed before they were stored finds it: empty.
    while (manager.queryTotal() > 0) ASSERT_TRUE(manager.remove(0));
    int ticks = source.houseKeepings.load();
    start();
    EXPECT_EQ(ticks, source.houseKeepings.load()) << "no tick ran";
    std::vector<IVRAReminder> again = reminders();
    ASSERT_EQ(2u, again.size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(booked[i].m_eventId, again[i].m_eventId);
        EXPECT_EQ(booked[i].m_startTime.cTime32(), again[i].m_startTime.cTime32());
        EXPECT_EQ(booked[i].m_endTime.cTime32(), again[i].m_endTime.cTime32());
    }
    BookingInfo info;
    ASSERT_TRUE(system->getBookingInfo("crid://fp.tv/series", info));
    ASSERT_EQ(2u, info.reminderIds.size());
    for (int id : info.reminderIds) EXPECT_NE(-1, manager.queryIndexFromId(id)) << id;
}

// The UI refuses to update a booking's reminder (in standby): the booking keeps its link to the
// reminder still stored, the update is asked for again at the next pass, and a restart with a UI
// that takes the call updates that reminder instead of setting a second one for the broadcast.
TEST_F(BookingSystemFixture, ARefusedUpdateKeepsTheBookingsReminder) {
    ASSERT_TRUE(book("crid://fp.tv/film", 2, systemLocator(0x1044, 7, 3600, 90)));
    std::vector<IVRAReminder> set = reminders();
    ASSERT_EQ(1u, set.size());
    const int id = set[0].m_reminderId;
    const unsigned end = set[0].m_endTime.cTime32();
    // The reminder no longer matches its broadcast: the booking system wants it updated.
    IVRAReminder stale = set[0];
    stale.m_endTime = DateTime(end - 1800);
    ASSERT_TRUE(manager.edit(id, stale));
    stop();
    bookingtest::RefusingUIApp standby(ui);
    ASSERT_TRUE(system.start(dvr, source, &standby));
    EXPECT_EQ(1, standby.scheduleCalls.load()) << "the update is asked for as the booking system starts";
    BookingInfo info;
    ASSERT_TRUE(system->getBookingInfo("crid://fp.tv/film", info));
    EXPECT_EQ(std::vector<int>{id}, info.reminderIds);
    system->onBookingSystemTimer();
    system->onBookingSystemTimer();
    EXPECT_EQ(2, standby.scheduleCalls.load()) << "and again at the next pass";
    ASSERT_TRUE(system->getBookingInfo("crid://fp.tv/film", info));
    EXPECT_EQ(std::vector<int>{id}, info.reminderIds);
    stop();
    start();
    set = reminders();
    ASSERT_EQ(1u, set.size()) << "booked twice";
    EXPECT_EQ(id, set[0].m_reminderId);
    EXPECT_EQ(end, set[0].m_endTime.cTime32());
    ASSERT_TRUE(system->getBookingInfo("crid://fp.tv/film", info));
    EXPECT_EQ(std::vector<int>{id}, info.reminderIds);
}

TEST_F(BookingSystemFixture, StartUpDeletesStrangeFilesAndRestoresMissingOnes) {
    ASSERT_TRUE(book("crid://fp.tv/film", 2, systemLocator(0x1044, 7, 3600, 90)));
    stop();
    std::vector<std::string> files = listFolder(BOOKINGS);
    ASSERT_FALSE(files.empty());
    std::string kept = std::string(BOOKINGS) + "/" + files[0];
    std::string platform = platformPath(kept.c_str());
    ASSERT_EQ(0, std::remove(platform.c_str()));
    writeBytes(platformPath(BOOKINGS) + "/notes.txt", "x");
    writeBytes(platformPath(BACKUP) + "/README", "x");
    start();
    EXPECT_EQ(files, listFolder(BOOKINGS));
    EXPECT_EQ(files, listFolder(BACKUP));
    int status = 0;
    EXPECT_TRUE(system->checkBooking("crid://fp.tv/film", status));
}

TEST_F(BookingSystemFixture, UnknownReminderCancelsNothing) {
    ASSERT_TRUE(book("crid://fp.tv/film", 2, systemLocator(0x1044, 7, 3600, 90)));
    EXPECT_FALSE(system->deleteBookingByReminderId(12345));
    int status = 0;
    EXPECT_TRUE(system->checkBooking("crid://fp.tv/film", status));
    ASSERT_EQ(1u, reminders().size());
    EXPECT_TRUE(system->deleteBookingByReminderId(reminders()[0].m_reminderId));
    EXPECT_FALSE(system->checkBooking("crid://fp.tv/film", status));
}

TEST_F(BookingSystemFixture, CallsBeforeInitialiseAreRefused) {
    BookingCollection b(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), BookingSystem::getNextBookingSystemId);
    ContentCollection c(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), BookingSystem::getNextBookingSystemId);
    TxInstanceCollection t(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), BookingSystem::getNextBookingSystemId);
    BookingSystem idle(dvr, b, c, t, source, IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP));
    BookingResult result;
    EXPECT_FALSE(idle.makeBooking("crid://fp.tv/a", "", "", Guidance(), 1, false, 1, true, 120, "", result, 0, nullptr));
    int status;
    EXPECT_FALSE(idle.checkBooking("crid://fp.tv/a", status));
    idle.onBookingSystemTimer();
    EXPECT_EQ(0, source.houseKeepings.load());
}

TEST(BookingTitlePattern, MatchesWildcardsLinearly) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*News*", "Evening News", true}, {"*News*", "News", true},         {"?ews", "News", true},
        {"?ews", "Newsnight", false},     {"[NM]ews", "News", true},        {"[NM]ews", "Mews", true},
        {"[NM]ews", "Pews", false},       {"news", "News", false},          {"*", "", true},
        {"a*b*c", "aXXbYYc", true},       {"a*b*c", "aXXbYY", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.match, BookingSystem::matchesTitle(c.pattern, c.name)) << c.pattern << " " << c.name;
    // Many stars against a long name that almost matches: answered at once.
    std::string name(4000, 'a');
    EXPECT_FALSE(BookingSystem::matchesTitle("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", name.c_str()));
}

// A UI application whose reminder calls run on a "UI thread" that the test also uses to make a
// booking: the tick must not hold its mutex while it waits for that thread.
class UiThreadApp : public AnyBookingSystemUIApp {
public:
    explicit UiThreadApp(AnyBookingSystemUIApp& inner) : m_inner(inner), m_thread([this] { run(); }) {}
    ~UiThreadApp() override {
        post([this] { m_stop = true; });
        m_thread.join();
    }
    // Runs the call on the UI thread without waiting.
    void post(std::function<void()> call) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(std::move(call));
        m_wake.notify_all();
    }
    DateTime getCurrentDateTime() override { return m_inner.getCurrentDateTime(); }
    bool doScheduleReminder(int priority, int existing, IVRAReminder& reminder, int& id, bool last) override {
        if (std::this_thread::get_id() == m_thread.get_id()) return m_inner.doScheduleReminder(priority, existing, reminder, id, last);
        return onUiThread([&] { return m_inner.doScheduleReminder(priority, existing, reminder, id, last); });
    }
    bool postScheduleReminder(int priority, int existing, IVRAReminder& reminder, int& id, bool last) override {
        return doScheduleReminder(priority, existing, reminder, id, last);
    }
    bool deleteRecording(int reminderId, int recordingId, bool recording) override { return m_inner.deleteRecording(reminderId, recordingId, recording); }
    bool postDeleteRecording(int reminderId, int recordingId, bool recording) override {
        return m_inner.deleteRecording(reminderId, recordingId, recording);
    }
    int queryIndexFromId(int reminderId) override { return m_inner.queryIndexFromId(reminderId); }
    bool reminderNeedsUpdating(int reminderId, int eventId, const DateTime& start, const DateTime& end, UString& name, UString& description) override {
        return m_inner.reminderNeedsUpdating(reminderId, eventId, start, end, name, description);
    }
    bool isServiceHD(int onid, int tsid, int sid) override { return m_inner.isServiceHD(onid, tsid, sid); }

private:
    bool onUiThread(std::function<bool()> call) {
        std::mutex done;
        std::condition_variable finished;
        bool ready = false, result = false;
        post([&] {
            bool r = call();
            std::lock_guard<std::mutex> lock(done);
            result = r;
            ready = true;
            finished.notify_all();
        });
        std::unique_lock<std::mutex> lock(done);
        finished.wait(lock, [&] { return ready; });
        return result;
    }
    void run() {
        while (!m_stop) {
            std::function<void()> call;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return !m_calls.empty(); });
                call = std::move(m_calls.front());
                m_calls.pop_front();
            }
            call();
        }
    }

    AnyBookingSystemUIApp& m_inner;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_calls;
    bool m_stop = false;
    std::thread m_thread;
};

TEST_F(BookingSystemFixture, AUiThreadBookingDuringATickDoesNotDeadlock) {
    stop();
    UiThreadApp uiThread(ui);
    ASSERT_TRUE(system.start(dvr, source, &uiThread));
    source.programme("crid://fp.tv/first", {systemLocator(0x1044, 1, 3600, 30)});
    source.programme("crid://fp.tv/second", {systemLocator(0x1045, 2, 7200, 30)});
    ASSERT_TRUE(book("crid://fp.tv/first", 2));
    // While the tick resolves (its mutex held), the UI thread starts a booking of its own.
    std::atomic<bool> uiStarted{false}, uiDone{false}, tickDone{false};
    source.hook = [&] {
        if (uiStarted.exchange(true)) return;
        uiThread.post([&] {
            book("crid://fp.tv/second", 2, systemLocator(0x1045, 2, 7200, 30));
            uiDone = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // lets the UI thread reach the mutex
    };
    std::thread tick([&] {
        system->onBookingSystemTimer();
        tickDone = true;
    });
    EXPECT_TRUE(testsupport::waitFor([&] { return uiDone.load() && tickDone.load(); }, 60000));
    tick.join();
    source.hook = nullptr;
    EXPECT_EQ(2u, reminders().size());
    stop();
}

// Queries, notifications and a dropped key on other threads while ticks and bookings run (the
// thread sanitizer checks the shared state).
TEST_F(BookingSystemFixture, QueriesAndInterruptsRaceTicksSafely) {
    source.series("crid://fp.tv/series", {"crid://fp.tv/ep1", "crid://fp.tv/ep2"});
    source.programme("crid://fp.tv/ep1", {systemLocator(0x1044, 1, 3600, 30)});
    source.programme("crid://fp.tv/ep2", {systemLocator(0x1044, 2, 86400, 30)});
    ASSERT_TRUE(book("crid://fp.tv/series", 2, "", "", nullptr, 2));
    std::atomic<bool> stopQueries{false};
    std::thread queries([&] {
        while (!stopQueries) {
            BookingInfo info;
            system->getBookingInfo("crid://fp.tv/series", info);
            system->getParentCridsReference("crid://fp.tv/ep1");
            BookingSystem::remoteKeysBlocked();
            system->cancelLocationResolution();
        }
    });
    for (int i = 0; i < 40; ++i) {
        system->scheduleLocationResolution();
        system->onBookingSystemTimer();
    }
    stopQueries = true;
    queries.join();
    system->scheduleLocationResolution();
    system->onBookingSystemTimer();
    // Priority 2: only the episode within twelve hours has its reminder yet.
    EXPECT_EQ(1u, reminders().size());
}

}  // namespace bookingsystemtest

namespace bookingsystemtest {

// What a released application's calls saw: whether it had been released (the releasing thread
// deletes it as soon as releaseUI returns), outside the application so that it outlives it.
struct ReleaseLog {
    std::mutex mutex;
    std::condition_variable changed;
    bool passWaiting = false;
    bool released = false;
    int callsAfterRelease = 0;
    void call() {
        std::lock_guard<std::mutex> lock(mutex);
        if (released) ++callsAfterRelease;
    }
};

// Its first reminder call stays in the application until the releasing thread has released and
// deleted it, or a moment has passed (a release that waits for the pass never gets that far).
class ReleasedApp : public AnyBookingSystemUIApp {
public:
    ReleasedApp(AnyBookingSystemUIApp& inner, ReleaseLog& log) : m_inner(inner), m_log(log) {}
    DateTime getCurrentDateTime() override {
        m_log.call();
        return m_inner.getCurrentDateTime();
    }
    bool doScheduleReminder(int priority, int existing, IVRAReminder& reminder, int& id, bool last) override {
        m_log.call();
        if (m_first) {
            m_first = false;
            std::unique_lock<std::mutex> lock(m_log.mutex);
            m_log.passWaiting = true;
            m_log.changed.notify_all();
            m_log.changed.wait_for(lock, std::chrono::milliseconds(300), [this] { return m_log.released; });
        }
        return m_inner.doScheduleReminder(priority, existing, reminder, id, last);
    }
    bool postScheduleReminder(int priority, int existing, IVRAReminder& reminder, int& id, bool last) override {
        return doScheduleReminder(priority, existing, reminder, id, last);
    }
    bool deleteRecording(int reminderId, int recordingId, bool recording) override {
        m_log.call();
        return m_inner.deleteRecording(reminderId, recordingId, recording);
    }
    bool postDeleteRecording(int reminderId, int recordingId, bool recording) override { return deleteRecording(reminderId, recordingId, recording); }
    int queryIndexFromId(int reminderId) override {
        m_log.call();
        return m_inner.queryIndexFromId(reminderId);
    }
    bool reminderNeedsUpdating(int reminderId, int eventId, const DateTime& start, const DateTime& end, UString& name, UString& description) override {
        m_log.call();
        return m_inner.reminderNeedsUpdating(reminderId, eventId, start, end, name, description);
    }
    bool isServiceHD(int onid, int tsid, int sid) override {
        m_log.call();
        return m_inner.isServiceHD(onid, tsid, sid);
    }

private:
    AnyBookingSystemUIApp& m_inner;
    ReleaseLog& m_log;
    bool m_first = true;
};

// The application is released (and deleted at once) while a tick, done with its mutexes, is in
// the middle of scheduling its reminders: the release waits for the tick, and no call reaches
// the application after it (the tick's second reminder went to a deleted application).
TEST_F(BookingSystemFixture, ReleasingTheUIWaitsForAPassStillCallingIt) {
    stop();
    ReleaseLog log;
    ReleasedApp* app = new ReleasedApp(ui, log);
    ASSERT_TRUE(system.start(dvr, source, app));
    source.programme("crid://fp.tv/first", {systemLocator(0x1044, 1, 3600, 30)});
    source.programme("crid://fp.tv/second", {systemLocator(0x1045, 2, 7200, 30)});
    ASSERT_TRUE(book("crid://fp.tv/first", 2));
    ASSERT_TRUE(book("crid://fp.tv/second", 2));
    std::thread tick([&] { system->onBookingSystemTimer(); });
    std::thread releaser([&] {
        {
            std::unique_lock<std::mutex> lock(log.mutex);
            log.changed.wait(lock, [&] { return log.passWaiting; });
        }
        system->releaseUI(app);
        {
            std::lock_guard<std::mutex> lock(log.mutex);
            log.released = true;
            log.changed.notify_all();
        }
        delete app;
    });
    tick.join();
    releaser.join();
    EXPECT_EQ(0, log.callsAfterRelease);
    // The first reminder was made before the release; nothing is scheduled through a UI after it.
    EXPECT_GE(reminders().size(), 1u);
    source.programme("crid://fp.tv/third", {systemLocator(0x1046, 3, 9000, 30)});
    ASSERT_TRUE(book("crid://fp.tv/third", 2));
    system->onBookingSystemTimer();
    EXPECT_EQ(0, log.callsAfterRelease);
    stop();
}

}  // namespace bookingsystemtest
