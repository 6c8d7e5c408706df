// The scheduling and deletion helpers with the reminder stand-in over a real reminder manager:
// split events never get overlapping reminders, a second request for the same event updates the
// first's reminder, refused requests keep the event's reminder id, carousel requests, the
// contents' choice of instances, and deletions erasing the recordings named.
#include "booking_system/Booking.h"
#include "booking_system/BookingCollection.h"
#include "booking_system/Content.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/DeletionHelper.h"
#include "booking_system/SchedulingHelper.h"
#include "booking_system/TxInstanceCollection.h"
#include "slx/guide/IVRAReminderManager.h"
#include "tests/booking_system/BookingTestSupport.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/ReminderBookingUIApp.h"
#include "tests/support/ReminderManagerDoubles.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace bookingschedulingtest {

using bookingtest::BACKUP;
using bookingtest::BOOKINGS;

const unsigned SCHEDULING_NOW = 1394049600;  // 2014-03-05 20:00:00

std::string schedulingLocator(int eventId, unsigned offset, unsigned minutes) {
    DateTime t(SCHEDULING_NOW + offset);
    char text[160];
    std::snprintf(text, sizeof text, "dvb://233a.1004.1044;%x@%04u-%02u-%02uT%02u:%02u:%02uZ--PT00H%02uM00S", eventId, t.year(), t.month() + 1,
                  t.day() + 1, t.hour(), t.minutes(), t.seconds(), minutes);
    return text;
}

class BookingScheduling : public bookingtest::BookingDriveTest {
protected:
    void SetUp() override {
        BookingDriveTest::SetUp();
        ASSERT_TRUE(manager.initialise());
    }
    IVRAReminder* reminder(const char* name, unsigned start, unsigned end, int eventId) {
        IVRAReminder* r = new IVRAReminder(0x44, DateTime(SCHEDULING_NOW + start), DateTime(SCHEDULING_NOW + end), IVRAReminder::ONCE,
                                           IVRAReminder::STYLE_FOLLOW, Guidance());
        r->m_eventName = name;
        r->m_eventId = eventId;
        return r;
    }
    TvaDvbLocator locatorOf(int eventId, unsigned start) {
        return TvaDvbLocator(0x233A, 0x1004, 0x1044, eventId, -1, DateTime(SCHEDULING_NOW + start), 1800);
    }
    // No two reminders in the manager overlap.
    void expectNoOverlap() {
        std::vector<IVRAReminder> all;
        for (int i = 0; i < manager.queryTotal(); ++i) {
            IVRAReminder r;
            ASSERT_TRUE(manager.getReminderByIndex(i, r));
            all.push_back(r);
        }
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(all[i].m_startTime < all[j].m_endTime && all[j].m_startTime < all[i].m_endTime)
                    << all[i].m_reminderId << " overlaps " << all[j].m_reminderId;
    }

    reminderdoubles::QuietObserver observer;
    reminderdoubles::NoNowNext none;
    storagetest::MemoryStorage storage;
    IVRAReminderManager manager{observer, none, storage};
    std::set<int> erased;
    ReminderBookingUIApp ui{manager, [this](int id) { return erased.insert(id).second; }, DateTime(SCHEDULING_NOW)};
};

TEST_F(BookingScheduling, SplitEventPartsGetNoOverlappingReminders) {
    for (bool now : {true, false}) {
        SCOPED_TRACE(now ? "now" : "posted");
        while (manager.queryTotal() > 0) manager.remove(0);
        SchedulingHelper helper(&ui);
        helper.takeReminder(1, 2, reminder("Film", 0, 3600, 1), -1, locatorOf(1, 0));
        helper.takeReminder(2, 2, reminder("Film", 3600, 7200, 2), -1, locatorOf(2, 3600));
        helper.takeReminder(3, 2, reminder("Film", 1800, 5400, 3), -1, locatorOf(3, 1800));
        helper.takeReminder(4, 2, reminder("News", 1800, 2400, 4), -1, locatorOf(4, 1800));
        EXPECT_EQ(nullptr, helper.getSchedulingParamsAtIndex(helper.getNumberToSchedule()));
        helper.doScheduling(now);
        EXPECT_EQ(SchedulingParams::SCHEDULED, helper.getSchedulingParamsAtIndex(0)->state);
        EXPECT_EQ(SchedulingParams::SCHEDULED, helper.getSchedulingParamsAtIndex(1)->state);
        EXPECT_EQ(SchedulingParams::NOT_TRIED, helper.getSchedulingParamsAtIndex(2)->state);
        EXPECT_EQ(-1, helper.getSchedulingParamsAtIndex(2)->reminderId);
        EXPECT_EQ(SchedulingParams::SCHEDULED, helper.getSchedulingParamsAtIndex(3)->state);
        EXPECT_EQ(3, manager.queryTotal());
    }
}

TEST_F(BookingScheduling, ASecondRequestForTheSameEventUpdatesTheFirstsReminder) {
    SchedulingHelper helper(&ui);
    helper.takeReminder(1, 2, reminder("Film", 0, 3600, 1), -1, locatorOf(1, 0));
    helper.takeReminder(1, 2, reminder("Other", 0, 3700, 1), -1, locatorOf(1, 0));
    helper.doScheduling(true);
    int id = helper.getSchedulingParamsAtIndex(0)->reminderId;
    ASSERT_NE(-1, id);
    EXPECT_EQ(id, helper.getSchedulingParamsAtIndex(1)->existingReminderId);
    EXPECT_EQ(id, helper.getSchedulingParamsAtIndex(1)->reminderId);
    EXPECT_EQ(1, manager.queryTotal());
    IVRAReminder r;
    ASSERT_TRUE(manager.getReminderByUniqueId(id, r));
    EXPECT_EQ(SCHEDULING_NOW + 3700, r.m_endTime.cTime32());
    // Without a UI application every request is refused.
    SchedulingHelper alone(nullptr);
    alone.takeReminder(1, 2, reminder("Film", 0, 3600, 1), -1, locatorOf(1, 0));
    alone.doScheduling(true);
    EXPECT_EQ(SchedulingParams::REFUSED, alone.getSchedulingParamsAtIndex(0)->state);
}

// A refused request leaves the event's reminder id as it was: the reminder an update was for stays
// linked, and a new reminder that was refused stays unset, without a UI or with one refusing.
TEST_F(BookingScheduling, ARefusedRequestLeavesTheEventsReminderIdAsItWas) {
    bookingtest::ServiceHostScope services;
    int lastId = 0;
    ContentCollection contents(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [&] { return ++lastId; });
    TxInstanceCollection instances(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [&] { return ++lastId; });
    Content* content = contents.createContent("crid://a/refused", Content::ALL_INSTANCES, nullptr);
    DateTime now(SCHEDULING_NOW);
    std::string text = schedulingLocator(1, 3600, 30);
    ASSERT_EQ(TxInstanceCollection::DONE, instances.createTxInstance(UString(text.c_str()), now, "Film", "", content));
    TxInstance* instance = instances.getTxInstanceByIndex(0);
    ASSERT_NE(nullptr, instance);
    TvaDvbLocator at;
    ASSERT_TRUE(at.initialise(text.c_str()));
    bookingtest::RefusingUIApp standby(ui);
    for (AnyBookingSystemUIApp* app : {static_cast<AnyBookingSystemUIApp*>(nullptr), static_cast<AnyBookingSystemUIApp*>(&standby)}) {
        for (int existing : {-1, 17}) {
            SCOPED_TRACE(std::string(app == nullptr ? "no UI" : "refusing UI") + ", existing " + std::to_string(existing));
            ASSERT_TRUE(instance->setReminderId(existing, at));
            SchedulingHelper helper(app);
            helper.takeReminder(instance->getId(), 2, reminder("Film", 3600, 5400, 1), existing, at);
            helper.doScheduling(true);
            EXPECT_EQ(SchedulingParams::REFUSED, helper.getSchedulingParamsAtIndex(0)->state);
            helper.notifyResults(instances);
            std::vector<int> ids;
            instance->getReminderIds(ids);
            EXPECT_EQ(existing == -1 ? std::vector<int>{} : std::vector<int>{existing}, ids);
            EXPECT_EQ(existing == -1 ? AnyTxInstance::AWAITING : AnyTxInstance::SCHEDULED, instance->getStatus());
        }
    }
    EXPECT_EQ(2, standby.scheduleCalls.load());
    EXPECT_EQ(0, manager.queryTotal());
}

TEST_F(BookingScheduling, BookingsOverSplitEventsLeaveNoOverlappingRemindersInTheManager) {
    bookingtest::ServiceHostScope services;
    int lastId = 0;
    BookingCollection bookings(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [&] { return ++lastId; });
    ContentCollection contents(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [&] { return ++lastId; });
    TxInstanceCollection instances(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [&] { return ++lastId; });
    Booking* b = bookings.createBooking("crid://a/split", true, "Film", "", Guidance(), 2, false, Booking::SHOWN, true, 120, 0, nullptr);
    Content* all = contents.createContent("crid://a/split/ep", Content::ALL_INSTANCES, b);
    // Two broadcasts, each split in two parts around the news, and a second listing of the first
    // part under another event id that overlaps it (as a guide update may leave for a while).
    DateTime now(SCHEDULING_NOW);
    ASSERT_EQ(TxInstanceCollection::DONE,
              instances.createTxInstance(UString(("#1," + schedulingLocator(1, 600, 30) + "," + schedulingLocator(2, 3000, 60)).c_str()),
                                         now, "Film", "", all));
    ASSERT_EQ(TxInstanceCollection::DONE,
              instances.createTxInstance(UString(("#2," + schedulingLocator(3, 7200, 30) + "," + schedulingLocator(4, 9600, 60)).c_str()),
                                         now, "Film", "", all));
    ASSERT_EQ(TxInstanceCollection::DONE, instances.createTxInstance(UString(schedulingLocator(5, 1200, 30).c_str()), now, "Film", "", all));
    all->sortTxInstances();
    SchedulingHelper helper(&ui);
    EXPECT_TRUE(b->scheduleReminders(helper, now));
    EXPECT_GE(helper.getNumberToSchedule(), 4);
    helper.doScheduling(true);
    helper.notifyResults(instances);
    EXPECT_EQ(5, helper.getNumberToSchedule());
    EXPECT_EQ(4, manager.queryTotal());
    expectNoOverlap();
    // Every scheduled reminder id reached its instance's event.
    for (int i = 0; i < helper.getNumberToSchedule(); ++i) {
        SchedulingParams* p = helper.getSchedulingParamsAtIndex(i);
        if (p->state != SchedulingParams::SCHEDULED) continue;
        EXPECT_TRUE(instances.getTxInstanceById(p->txInstanceId)->matchReminderId(p->reminderId));
    }
}

// A split programme whose second part is still beyond the scheduling window has a reminder for
// its first part only; when the guide moves the first part, that part's reminder is updated, not
// joined by a second one.
TEST_F(BookingScheduling, AMovedPartOfASplitProgrammeUpdatesItsReminderWhileAnotherPartHasNone) {
    bookingtest::ServiceHostScope services;
    int lastId = 0;
    ContentCollection contents(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [&] { return ++lastId; });
    TxInstanceCollection instances(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [&] { return ++lastId; });
    Content* film = contents.createContent("crid://a/film", Content::SINGLE_INSTANCE, nullptr);
    DateTime now(SCHEDULING_NOW);
    const unsigned later = 13 * 3600;
    ASSERT_EQ(TxInstanceCollection::DONE,
              instances.createTxInstance(UString(("#1," + schedulingLocator(1, 600, 30) + "," + schedulingLocator(2, later, 30)).c_str()), now,
                                         "Film", "", film));
    CarouselDvbLocator first;
    ASSERT_TRUE(first.initialise(schedulingLocator(1, 600, 30).c_str()));
    TxInstance* split = instances.getTxInstanceByLocation(first);
    ASSERT_NE(nullptr, split);
    auto schedule = [&] {
        SchedulingHelper helper(&ui);
        split->scheduleReminder(helper, now, UString("Film"), UString(""), 2, Booking::SHOWN, true, Guidance());
        helper.doScheduling(true);
        helper.notifyResults(instances);
    };
    schedule();
    ASSERT_EQ(1, manager.queryTotal());
    const int reminderId = split->events()[0].reminderId;
    ASSERT_NE(-1, reminderId);
    ASSERT_EQ(-1, split->events()[1].reminderId) << "beyond the window";

    ArrayOfCarouselDvbLocatorPtr moved;
    for (const std::string& text : {schedulingLocator(1, 900, 30), schedulingLocator(2, later, 30)}) {
        moved.push_back(new CarouselDvbLocator);
        ASSERT_TRUE(moved.back()->initialise(text.c_str()));
    }
    ASSERT_TRUE(split->takeDvbLocator(moved));
    schedule();
    EXPECT_EQ(1, manager.queryTotal()) << "the first part's reminder updated, not booked twice";
    EXPECT_EQ(reminderId, split->events()[0].reminderId);
    IVRAReminder stored;
    ASSERT_TRUE(manager.getReminderByUniqueId(reminderId, stored));
    EXPECT_EQ(SCHEDULING_NOW + 900, stored.m_startTime.cTime32());
}

TEST_F(BookingScheduling, ASingleInstanceContentSchedulesOnlyItsFirstQualifyingInstance) {
    bookingtest::ServiceHostScope services;
    int lastId = 0;
    ContentCollection contents(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [&] { return ++lastId; });
    TxInstanceCollection instances(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [&] { return ++lastId; });
    Content* single = contents.createContent("crid://a/single", Content::SINGLE_INSTANCE, nullptr);
    Content* every = contents.createContent("crid://a/every", Content::ALL_INSTANCES, nullptr);
    DateTime now(SCHEDULING_NOW);
    // 13 hours ahead first (beyond the window for priority 2), then two within it.
    for (unsigned offset : {13u * 3600, 3600u, 7200u}) {
        std::string text = schedulingLocator(static_cast<int>(offset / 60), offset, 30);
        ASSERT_EQ(TxInstanceCollection::DONE, instances.createTxInstance(UString(text.c_str()), now, "P", "", single));
        CarouselDvbLocator at;
        ASSERT_TRUE(at.initialise(text.c_str()));
        instances.getTxInstanceByLocation(at)->associateContent(*every);
    }
    single->sortTxInstances();
    SchedulingHelper one(&ui);
    EXPECT_TRUE(single->scheduleReminders(one, now, UString("P"), UString(""), 2, Booking::SHOWN, true, Guidance()));
    ASSERT_EQ(1, one.getNumberToSchedule());
    EXPECT_EQ(SCHEDULING_NOW + 3600, one.getSchedulingParamsAtIndex(0)->reminder->m_startTime.cTime32());
    SchedulingHelper many(&ui);
    EXPECT_TRUE(every->scheduleReminders(many, now, UString("P"), UString(""), 2, Booking::SHOWN, true, Guidance()));
    EXPECT_EQ(2, many.getNumberToSchedule());
    SchedulingHelper priority(&ui);
    EXPECT_TRUE(every->scheduleReminders(priority, now, UString("P"), UString(""), 1, Booking::SHOWN, true, Guidance()));
    EXPECT_EQ(3, priority.getNumberToSchedule());
    // A deleted instance: every instance of the content is deleted at the next scheduling.
    single->getTxInstancePtrReference()[1]->setStatus(AnyTxInstance::DELETED);
    SchedulingHelper cancelled(&ui);
    EXPECT_TRUE(single->scheduleReminders(cancelled, now, UString("P"), UString(""), 2, Booking::SHOWN, true, Guidance()));
    EXPECT_EQ(0, cancelled.getNumberToSchedule());
    for (const AnyTxInstance* t : single->getTxInstancePtrReference()) EXPECT_EQ(AnyTxInstance::DELETED, t->getStatus());
}

TEST_F(BookingScheduling, DeletionErasesTheRecordingsNamedAndReportsCarouselRequests) {
    IVRAReminder* r = reminder("Film", 0, 3600, 1);
    int id = -1;
    ASSERT_TRUE(ui.doScheduleReminder(2, -1, *r, id, true));
    delete r;
    DeletionHelper helper;
    helper.addDeletion(id, 71, false, UString("rec71"), false);
    helper.addDeletion(-1, 72, true, UString("rec72"), false);
    EXPECT_TRUE(helper.doDeletion(&ui, false));
    EXPECT_EQ((std::set<int>{71, 72}), erased);
    EXPECT_EQ(0, manager.queryTotal());
    DeletionHelper withCarousel;
    withCarousel.addDeletion(-1, 73, false, UString(""), false);
    withCarousel.addDeletion(-1, 74, false, UString(""), true);
    EXPECT_FALSE(withCarousel.doDeletion(&ui, true));
    EXPECT_TRUE(withCarousel.getDeletionParamsAtIndex(0)->result);
    EXPECT_FALSE(withCarousel.getDeletionParamsAtIndex(1)->result);
    EXPECT_EQ(0u, erased.count(74));
    EXPECT_EQ(nullptr, withCarousel.getDeletionParamsAtIndex(2));
}

}  // namespace bookingschedulingtest
