// A series of the demo broadcast booked end to end through the booking system: the first
// multiplex's schedule (content identifiers, the plan's authority) taken in by the location data
// source, the series booked with makeBooking (priority 1) over the reminder stand-in and a real
// reminder manager: every episode of the series gets one reminder at a broadcast the plan carries
// with it; a restart keeps the booking and its reminders; an episode that starts late
// (present/following running status) gets the actual start.
#include "booking_system/BookingCollection.h"
#include "booking_system/BookingEitUpdate.h"
#include "booking_system/BookingSystem.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/TxInstanceCollection.h"
#include "freeview_playback/LocationDataSourceEIT.h"
#include "slx/guide/IVRAReminderManager.h"
#include "tests/booking_system/BookingTestSupport.h"
#include "tests/freeview_playback/LocationTestSupport.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/ReminderBookingUIApp.h"
#include "tests/support/ReminderManagerDoubles.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using bookingtest::BACKUP;
using bookingtest::BOOKINGS;

// The service list of the first multiplex: index = position in the plan.
class DemoServiceHost : public bookingtest::RangeServiceHost {
public:
    explicit DemoServiceHost(const demobroadcast::Multiplex& mux, unsigned onid) : m_mux(mux), m_onid(onid) {}
    bool siGetDVBService(int index, DIRU_DVBService& service) override {
        if (index < 0 || index >= static_cast<int>(m_mux.services.size())) return false;
        service = {-1, static_cast<int>(m_onid), static_cast<int>(m_mux.tsid), static_cast<int>(m_mux.services[index].id)};
        return true;
    }
    bool siGetDVBServiceIndex(const DIRU_DVBService* service, int* index) override {
        if (service == nullptr || index == nullptr) return false;
        *index = -1;
        for (size_t i = 0; i < m_mux.services.size(); ++i) {
            if (service->originalNetworkId == static_cast<int>(m_onid) && service->transportStreamId == static_cast<int>(m_mux.tsid) &&
                service->serviceId == static_cast<int>(m_mux.services[i].id)) {
                *index = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }

private:
    const demobroadcast::Multiplex& m_mux;
    unsigned m_onid;
};

// The DVR's side for recordings the test has made: recording n is named "rec-n".
class KnownRecordings : public AnyBookingSystemDvr {
public:
    bool recordingQuery(int, DvrRecordingInfo&, DvrRecordingStats&) override { return false; }
    int getRecordingIdForUniqueName(const char* name) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int id : m_ids) {
            if (std::string(name) == nameOf(id)) return id;
        }
        return 0;
    }
    bool getUniqueNameForRecordingId(int id, char* name) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_ids.count(id) == 0) return false;
        std::snprintf(name, 83, "%s", nameOf(id).c_str());
        return true;
    }
    void made(int id) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ids.insert(id);
    }

private:
    static std::string nameOf(int id) { return "rec-" + std::to_string(id); }
    std::mutex m_mutex;
    std::set<int> m_ids;
};

// A broadcast of the plan: service index, event, programme CRID.
struct DemoBroadcastEvent {
    unsigned serviceIndex;
    eitwriter::Event event;
    std::string programme;
};

class DemoScheduleBooking : public bookingtest::BookingDriveTest {
protected:
    DemoScheduleBooking()
        : plan(demobroadcast::demoPlan()), mux(plan.multiplexes.at(0)), host(mux, plan.originalNetworkId), clock(true, unsigned(plan.clockUtc)),
          ui(manager, [](int) { return true; }, DateTime(unsigned(plan.clockUtc))) {}

    void SetUp() override {
        BookingDriveTest::SetUp();
        DIRU_SetServiceHost(&host);
        for (const demobroadcast::Service& s : mux.services) authorities.set(plan.originalNetworkId, s.id, plan.cridAuthority);
        ASSERT_TRUE(manager.initialise());
        source.reset(new LocationDataSourceEIT(nullptr, &cache, nullptr, &clock));
        // The broadcast's own schedule sections; the events in the cache.
        for (const eitwriter::Bytes& section : demobroadcast::tablesOf(plan, mux).scheduleActual) {
            source->update(RawEITSection(section.data(), static_cast<unsigned>(section.size())), EITEventTimeRange());
        }
        for (const demobroadcast::Service& s : mux.services) {
            for (const eitwriter::Event& e : demobroadcast::scheduleOf(plan, s)) cache.put(plan.originalNetworkId, mux.tsid, s.id, e);
        }
        start();
    }
    void TearDown() override {
        stop();
        source.reset();
        DIRU_SetServiceHost(nullptr);
        BookingDriveTest::TearDown();
    }
    void start() { ASSERT_TRUE(system.start(dvr, *source, &ui)); }
    void stop() { system.stop(); }

    // Every broadcast of the plan on the multiplex that carries the series.
    std::vector<DemoBroadcastEvent> broadcastsOf(const std::string& series) const {
        std::vector<DemoBroadcastEvent> out;
        for (unsigned i = 0; i < mux.services.size(); ++i) {
            std::vector<eitwriter::Event> events = demobroadcast::scheduleOf(plan, mux.services[i]);
            for (unsigned n = 0; n < events.size(); ++n) {
                demobroadcast::EventCrids crids = demobroadcast::cridsOf(mux.services[i], n);
                if (crids.series == series) out.push_back({i, events[n], crids.programme});
            }
        }
        return out;
    }

    std::vector<IVRAReminder> reminders() { return bookingtest::remindersOf(manager); }

    const demobroadcast::Plan& plan;
    const demobroadcast::Multiplex& mux;
    DemoServiceHost host;
    locationtest::AuthoritySource authorities;
    locationtest::RecordCache cache;
    testsupport::FixedTimeKeeper clock;
    reminderdoubles::QuietObserver observer;
    reminderdoubles::NoNowNext none;
    storagetest::MemoryStorage storage;
    IVRAReminderManager manager{observer, none, storage};
    ReminderBookingUIApp ui;
    KnownRecordings dvr;
    std::unique_ptr<LocationDataSourceEIT> source;
    bookingtest::BookingSystemOnDrive system;
};

}  // namespace

TEST_F(DemoScheduleBooking, ASeriesIsBookedKeptAcrossARestartAndFollowsALateStart) {
    // The series of the first service's first programme.
    const demobroadcast::Service& first = mux.services.at(0);
    const std::string series = demobroadcast::cridsOf(first, 0).series;
    ASSERT_EQ(0u, series.find("/series"));
    const std::string seriesCrid = "crid://" + plan.cridAuthority + series;
    std::vector<DemoBroadcastEvent> broadcasts = broadcastsOf(series);
    std::set<std::string> episodes;
    for (const DemoBroadcastEvent& b : broadcasts) episodes.insert(b.programme);
    ASSERT_GT(episodes.size(), 1u);

    BookingResult result = BOOKING_NOT_BOOKED;
    ASSERT_TRUE(system->makeBooking(seriesCrid.c_str(), "Series", "", Guidance(), 1, false, 2, true, 120, "", result, 0, nullptr));
    EXPECT_EQ(BOOKING_BOOKED, result);

    // One reminder per episode, each at a broadcast of that episode.
    std::vector<IVRAReminder> set = reminders();
    ASSERT_EQ(episodes.size(), set.size());
    std::set<std::string> covered;
    for (const IVRAReminder& r : set) {
        const DemoBroadcastEvent* match = nullptr;
        for (const DemoBroadcastEvent& b : broadcasts) {
            if (static_cast<int>(b.serviceIndex) == r.m_serviceHandle && static_cast<int>(b.event.id) == r.m_eventId) match = &b;
        }
        ASSERT_NE(nullptr, match) << "reminder " << r.m_reminderId << " at service " << r.m_serviceHandle << " event " << r.m_eventId;
        EXPECT_EQ(match->event.start, r.m_startTime.cTime32());
        EXPECT_EQ(match->event.start + match->event.duration, r.m_endTime.cTime32());
        EXPECT_TRUE(covered.insert(match->programme).second) << match->programme;
    }

    // A restart keeps the booking and its reminders.
    BookingInfo before;
    ASSERT_TRUE(system->getBookingInfo(seriesCrid.c_str(), before));
    stop();
    start();
    BookingInfo after;
    ASSERT_TRUE(system->getBookingInfo(seriesCrid.c_str(), after));
    EXPECT_EQ(before.reminderIds, after.reminderIds);
    EXPECT_EQ(set.size(), after.reminderIds.size());

    // The earliest booked broadcast starts 2 minutes late by present/following.
    IVRAReminder late = set[0];
    for (const IVRAReminder& r : set) {
        if (r.m_startTime.cTime32() < late.m_startTime.cTime32()) late = r;
    }
    BookingEitUpdate update;
    update.originalNetworkId = static_cast<int>(plan.originalNetworkId);
    update.transportStreamId = static_cast<int>(mux.tsid);
    update.serviceId = static_cast<int>(mux.services.at(static_cast<size_t>(late.m_serviceHandle)).id);
    update.eventId = late.m_eventId;
    update.running = true;
    update.time = DateTime(late.m_startTime.cTime32() + 120);
    system->processEITMessage(update);
    ArrayOfBookingQueryResult results;
    ASSERT_TRUE(system->queryBookingInfoForReminderId(late.m_reminderId, results));
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ(late.m_startTime.cTime32() + 120, results[0].broadcastStart.cTime32());
}

// The broadcaster moves a booked episode a quarter of an hour later (a new schedule section of
// its service): house-keeping asks for a resolution, and the next pass moves that episode's
// reminder and leaves the others where they were.
TEST_F(DemoScheduleBooking, AMovedEpisodeMovesItsReminderAtTheNextPass) {
    const std::string series = demobroadcast::cridsOf(mux.services.at(0), 0).series;
    const std::string seriesCrid = "crid://" + plan.cridAuthority + series;
    std::vector<DemoBroadcastEvent> broadcasts = broadcastsOf(series);
    BookingResult result = BOOKING_NOT_BOOKED;
    ASSERT_TRUE(system->makeBooking(seriesCrid.c_str(), "Series", "", Guidance(), 1, false, 2, true, 120, "", result, 0, nullptr));
    std::vector<IVRAReminder> before = reminders();
    ASSERT_GT(before.size(), 1u);

    // The last reminder's broadcast moves.
    const IVRAReminder moved = before.back();
    const DemoBroadcastEvent* broadcast = nullptr;
    for (const DemoBroadcastEvent& b : broadcasts) {
        if (static_cast<int>(b.serviceIndex) == moved.m_serviceHandle && static_cast<int>(b.event.id) == moved.m_eventId) broadcast = &b;
    }
    ASSERT_NE(nullptr, broadcast);
    eitwriter::Event later = broadcast->event;
    later.start += 900;
    const unsigned sid = mux.services.at(broadcast->serviceIndex).id;
    cache.put(plan.originalNetworkId, mux.tsid, sid, later);
    eitwriter::Bytes section = locationtest::scheduleSection(sid, {later}, mux.tsid, plan.originalNetworkId);
    source->update(RawEITSection(section.data(), static_cast<unsigned>(section.size())), EITEventTimeRange());

    source->houseKeepNow(system.system.get());
    ASSERT_TRUE(system->isLocationResolutionScheduled());
    system->onBookingSystemTimer();

    std::vector<IVRAReminder> after = reminders();
    ASSERT_EQ(before.size(), after.size());
    int movedId = -1;
    for (const IVRAReminder& r : after) {
        bool isMoved = r.m_serviceHandle == moved.m_serviceHandle && r.m_eventId == moved.m_eventId;
        if (isMoved) movedId = r.m_reminderId;
        const IVRAReminder* old = nullptr;
        for (const IVRAReminder& b : before) {
            if (b.m_serviceHandle == r.m_serviceHandle && b.m_eventId == r.m_eventId) old = &b;
        }
        ASSERT_NE(nullptr, old) << "service " << r.m_serviceHandle << " event " << r.m_eventId;
        unsigned shift = isMoved ? 900 : 0;
        EXPECT_EQ(old->m_startTime.cTime32() + shift, r.m_startTime.cTime32()) << r.m_eventId;
        EXPECT_EQ(old->m_endTime.cTime32() + shift, r.m_endTime.cTime32()) << r.m_eventId;
    }
    // The booking knows the new time of its broadcast.
    ArrayOfBookingQueryResult results;
    ASSERT_TRUE(system->queryBookingInfoForReminderId(movedId, results));
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ(later.start, results[0].broadcastStart.cTime32());
}

// Every episode of a booked series recorded (the DVR tells the booking system of each start and
// success): each transmission's file reads, by the python reader, as acquired (3) with its
// recording; a restart keeps the booking, its contents (acquired) and the marks, and a full pass
// after it asks for no reminder again.
TEST_F(DemoScheduleBooking, RecordedEpisodesAreMarkedInTheirFilesAndARestartKeepsTheMarks) {
    const std::string series = demobroadcast::cridsOf(mux.services.at(0), 0).series;
    const std::string seriesCrid = "crid://" + plan.cridAuthority + series;
    BookingResult result = BOOKING_NOT_BOOKED;
    ASSERT_TRUE(system->makeBooking(seriesCrid.c_str(), "Series", "", Guidance(), 1, false, 2, true, 120, "", result, 0, nullptr));
    std::vector<IVRAReminder> set = reminders();
    ASSERT_GT(set.size(), 1u);

    // As in the receiver: the DVR tells of each start and success, and the reminder, over when
    // its broadcast ends, leaves the manager, which tells the booking system.
    std::map<int, int> recordingOfInstance;
    int recordingId = 100;
    manager.setReminderRemovedObserver(system.system.get());
    for (IVRAReminder& r : set) {
        ++recordingId;
        dvr.made(recordingId);
        ASSERT_TRUE(system->dvrNotifiesRecordingStarted(r, recordingId)) << r.m_reminderId;
        ASSERT_TRUE(system->dvrNotifiesSuccessfulRecording(recordingId)) << r.m_reminderId;
        ASSERT_TRUE(manager.remove(manager.queryIndexFromId(r.m_reminderId))) << r.m_reminderId;
    }
    manager.setReminderRemovedObserver(nullptr);
    EXPECT_EQ(0, manager.queryTotal());
    // The recorded broadcasts; the other broadcasts of the episodes stay unrecorded.
    const int instances = system.instances->getNumberOfInstances();
    for (int i = 0; i < instances; ++i) {
        TxInstance* t = system.instances->getTxInstanceByIndex(i);
        ASSERT_EQ(1u, t->events().size());
        if (t->events()[0].recordingId != 0) recordingOfInstance[t->getId()] = t->events()[0].recordingId;
        else EXPECT_FALSE(t->isAcquired()) << t->getId();
    }
    ASSERT_EQ(set.size(), recordingOfInstance.size());

    // The python reader: the file of every recorded broadcast is acquired, with its recording id.
    unsigned files = 0, recorded = 0;
    for (const std::string& name : listFolder(BOOKINGS)) {
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".stxi") != 0) continue;
        ++files;
        bookingtest::PeerOutput out = bookingtest::readWithPeer(platformPath(BOOKINGS) + "/" + name);
        ASSERT_EQ(0, out.status) << name;
        EXPECT_EQ("S", out.kind) << name;
        std::map<int, std::string> record;
        for (const auto& r : out.records) record.insert(r);  // the first of each tag
        ASSERT_EQ(1u, record.count(28)) << name;
        int id = std::stoi(record[28]);
        if (recordingOfInstance.count(id) == 0) {
            EXPECT_NE(std::to_string(AnyTxInstance::ACQUIRED), record[11]) << name;
            continue;
        }
        ++recorded;
        EXPECT_EQ(std::to_string(AnyTxInstance::ACQUIRED), record[11]) << name;
        EXPECT_EQ(std::to_string(recordingOfInstance[id]), record[42].substr(0, record[42].find(' '))) << name;
    }
    EXPECT_EQ(static_cast<unsigned>(instances), files);
    EXPECT_EQ(set.size(), recorded);

    // A restart keeps the booking, its acquired contents and the marks.
    BookingInfo before;
    ASSERT_TRUE(system->getBookingInfo(seriesCrid.c_str(), before));
    const int contents = system.contents->getNumberOfContent();
    stop();
    start();
    BookingInfo after;
    ASSERT_TRUE(system->getBookingInfo(seriesCrid.c_str(), after));
    EXPECT_EQ(before.status, after.status);
    ASSERT_EQ(contents, system.contents->getNumberOfContent());
    for (int i = 0; i < contents; ++i) EXPECT_EQ(Content::STATUS_ACQUIRED, system.contents->getContentByIndex(i)->getStatus()) << i;
    auto marksKept = [&] {
        ASSERT_EQ(instances, system.instances->getNumberOfInstances());
        for (int i = 0; i < instances; ++i) {
            TxInstance* t = system.instances->getTxInstanceByIndex(i);
            bool wasRecorded = recordingOfInstance.count(t->getId()) != 0;
            EXPECT_EQ(wasRecorded, t->isAcquired()) << t->getId();
            EXPECT_EQ(wasRecorded ? recordingOfInstance[t->getId()] : 0, t->events()[0].recordingId) << t->getId();
        }
    };
    marksKept();
    // A full pass after the restart records nothing again.
    const int remindersBefore = manager.queryTotal();
    system->scheduleLocationResolution();
    system->onBookingSystemTimer();
    EXPECT_EQ(remindersBefore, manager.queryTotal());
    marksKept();
}
