// Bookings, contents, transmission instances and their collections: the status rules, the
// recording notifications, creation and merging, the orderings, and the recorded marks reaching
// the files.
#include "booking_system/AnyTxInstanceComparer.h"
#include "booking_system/Booking.h"
#include "booking_system/BookingCollection.h"
#include "booking_system/Content.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/DeletionHelper.h"
#include "booking_system/SchedulingHelper.h"
#include "booking_system/TxInstanceCollection.h"
#include "slx/guide/IVRAReminder.h"
#include "tests/booking_system/BookingTestSupport.h"

#include <gtest/gtest.h>

namespace bookingobjectstest {

using bookingtest::BACKUP;
using bookingtest::BOOKINGS;

const unsigned OBJECTS_NOW = 1394049600;  // 2014-03-05 20:00:00

// A locator text on service 0x10xx at a time after OBJECTS_NOW.
std::string objectsLocator(int service, int eventId, unsigned offsetSeconds, unsigned minutes = 30) {
    DateTime t(OBJECTS_NOW + offsetSeconds);
    char text[160];
    std::snprintf(text, sizeof text, "dvb://233a.1004.%x;%x@%04u-%02u-%02uT%02u:%02u:%02uZ--PT00H%02uM00S", service, eventId, t.year(),
                  t.month() + 1, t.day() + 1, t.hour(), t.minutes(), t.seconds(), minutes);
    return text;
}

class BookingObjects : public bookingtest::BookingDriveTest {
protected:
    BookingObjects()
        : bookings(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return ++lastId; }),
          contents(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return ++lastId; }),
          instances(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return ++lastId; }) {}
    Booking* book(const char* crid, Booking::ShowBooking show = Booking::SHOWN, bool replace = false) {
        return bookings.createBooking(crid, true, "Name", "Desc", Guidance(), 2, replace, show, true, 120, 0, nullptr);
    }
    TxInstance* instanceAt(const std::string& location, Content* c) {
        EXPECT_EQ(TxInstanceCollection::DONE, instances.createTxInstance(UString(location.c_str()), DateTime(OBJECTS_NOW), "P", "D", c));
        CarouselDvbLocator l;
        std::string first = location[0] == '#' ? location.substr(location.find(',') + 1) : location;
        first = first.substr(0, first.find(','));
        EXPECT_TRUE(l.initialise(first.c_str()));
        return instances.getTxInstanceByLocation(l);
    }
    // Records every event of the instance.
    void record(TxInstance* t, int recordingId) {
        for (const TxInstance::Event& e : t->events()) t->setRecordingId(recordingId, e.locator);
        t->dvrNotifiesSuccessfulRecording(recordingId);
    }

    int lastId = 0;
    BookingCollection bookings;
    ContentCollection contents;
    TxInstanceCollection instances;
    DeletionHelper deletion;
};

TEST_F(BookingObjects, DuplicateCridsAndUnknownIdsGiveNothing) {
    Booking* b = book("crid://a/1");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(nullptr, book("crid://a/1"));
    EXPECT_EQ(nullptr, book("no-slash"));
    EXPECT_EQ(nullptr, book(""));
    ASSERT_NE(nullptr, contents.createContent("crid://a/ep", Content::SINGLE_INSTANCE, b));
    EXPECT_EQ(nullptr, contents.createContent("crid://a/ep", Content::SINGLE_INSTANCE, b));
    EXPECT_EQ(1, bookings.getNumberOfBookings());
    EXPECT_EQ(1, contents.getNumberOfContent());
    EXPECT_EQ(nullptr, bookings.getBookingById(9999));
    EXPECT_EQ(-1, bookings.getBookingIndexById(9999));
    // Two files each (main and backup) and nothing else.
    EXPECT_EQ(2u, listFolder(BOOKINGS).size());
    EXPECT_EQ(listFolder(BOOKINGS), listFolder(BACKUP));
}

TEST(BookingRules, InitialiseWithoutSlashChangesNothingAndCridsCompareExactly) {
    Booking b(1, nullptr);
    EXPECT_FALSE(b.initialise("crid-without-slash", false, "n", "d", Guidance(), 5, nullptr, 3, true, Booking::SHOWN_REPEATING, false, 9));
    EXPECT_TRUE(b.getBookingNameReference().isEmpty());
    EXPECT_EQ(Booking::STATUS_NONE, b.getStatus());
    EXPECT_FALSE(b.isChanged());
    TvaCrid crid("crid://BBC.co.uk/x");
    EXPECT_FALSE(crid.isCrid("crid://bbc.co.uk/x"));
    EXPECT_TRUE(crid.isCrid("crid://BBC.co.uk/x"));
    // Unchanged: save writes nothing (and needs no storage).
    EXPECT_TRUE(b.save());
    b.setStatus(Booking::STATUS_LOCATED);
    EXPECT_FALSE(b.save());
}

TEST(BookingRules, SeriesAndReplaceContentFollowTheRecordings) {
    // A series booking with replace content: the second recording keeps only the newest.
    Booking series(1, nullptr);
    ASSERT_TRUE(series.initialise("crid://a/s", true, "", "", Guidance(), 120, nullptr, 1, true, Booking::SHOWN_REPEATING, true, 0));
    Content first(10, nullptr), second(11, nullptr);
    first.initialise("crid://a/1", Content::SINGLE_INSTANCE);
    second.initialise("crid://a/2", Content::SINGLE_INSTANCE);
    ASSERT_TRUE(first.associateBooking(series));
    ASSERT_TRUE(second.associateBooking(series));
    first.setStatus(Content::STATUS_ACQUIRED);
    series.dvrNotifiesSuccessfulRecording(&first);
    EXPECT_EQ(Booking::STATUS_BOOKED, series.getStatus());
    second.setStatus(Content::STATUS_ACQUIRED);
    series.dvrNotifiesSuccessfulRecording(&second);
    EXPECT_EQ(Booking::STATUS_BOOKED, series.getStatus());
    EXPECT_EQ(1, series.getRecordedCount());
    ASSERT_EQ(1, series.getNumberOfAssociatedContent());
    EXPECT_EQ(&second, series.getContentPtrArrayReference()[0]);
    EXPECT_EQ(0, first.getBookingRefcount());
    series.setStatus(Booking::STATUS_COMPLETE);
    EXPECT_EQ(Booking::STATUS_BOOKED, series.getStatus());

    // A single booking of two contents without replace content: complete after the second.
    Booking single(2, nullptr);
    ASSERT_TRUE(single.initialise("crid://a/p", true, "", "", Guidance(), 120, nullptr, 1, false, Booking::SHOWN, true, 0));
    Content a(20, nullptr), b(21, nullptr);
    a.associateBooking(single);
    b.associateBooking(single);
    single.setStatus(Booking::STATUS_SCHEDULED);
    single.dvrNotifiesSuccessfulRecording(&a);
    EXPECT_EQ(Booking::STATUS_SCHEDULED, single.getStatus());
    single.dvrNotifiesSuccessfulRecording(&b);
    EXPECT_EQ(Booking::STATUS_COMPLETE, single.getStatus());
    single.dvrNotifiesRecordingDeleted(&a);
    EXPECT_EQ(Booking::STATUS_REMOVED, single.getStatus());
}

TEST(BookingRules, ValidationRecomputesTheStatus) {
    struct Case {
        Booking::BookingStatus before;
        Booking::ShowBooking show;
        std::vector<Content::ContentStatus> contents;
        Booking::BookingStatus after;
    } cases[] = {
        {Booking::STATUS_SCHEDULED, Booking::SHOWN, {}, Booking::STATUS_BOOKED},
        {Booking::STATUS_REMOVED, Booking::SHOWN, {}, Booking::STATUS_REMOVED},
        {Booking::STATUS_BOOKED, Booking::SHOWN, {Content::STATUS_FAILED, Content::STATUS_FAILED}, Booking::STATUS_FAILED},
        {Booking::STATUS_BOOKED, Booking::SHOWN, {Content::STATUS_ACQUIRED}, Booking::STATUS_COMPLETE},
        {Booking::STATUS_BOOKED, Booking::SHOWN_REPEATING, {Content::STATUS_ACQUIRED}, Booking::STATUS_BOOKED},
        {Booking::STATUS_REMOVED, Booking::SHOWN, {Content::STATUS_ACQUIRED, Content::STATUS_NEW}, Booking::STATUS_REMOVED},
        {Booking::STATUS_BOOKED, Booking::SHOWN, {Content::STATUS_ACQUIRED, Content::STATUS_NEW}, Booking::STATUS_LOCATED},
    };
    for (const Case& c : cases) {
        Booking b(1, nullptr);
        b.initialise("crid://a/b", true, "", "", Guidance(), 120, nullptr, 1, false, c.show, true, 0);
        std::vector<std::unique_ptr<Content>> held;
        for (Content::ContentStatus s : c.contents) {
            held.emplace_back(new Content(static_cast<int>(held.size()) + 10, nullptr));
            held.back()->setStatus(s);
            b.associateContent(held.back().get(), false);
        }
        b.setStatus(c.before);
        b.validateData();
        EXPECT_EQ(c.after, b.getStatus()) << "from " << c.before << " with " << c.contents.size() << " contents";
    }
}

TEST_F(BookingObjects, InstanceCreationReusesAnInstanceAndDropsUnusableLocators) {
    bookingtest::ServiceHostScope services;
    // Ended, without event ids: nothing made, done.
    std::string ended = "#1,dvb://233a.1004.1044@2014-03-05T10:00:00Z--PT00H30M,dvb://233a.1004.1044@2014-03-05T11:00:00Z--PT00H30M";
    EXPECT_EQ(TxInstanceCollection::DONE, instances.createTxInstance(UString(ended.c_str()), DateTime(OBJECTS_NOW), nullptr, nullptr, nullptr));
    EXPECT_EQ(0, instances.getNumberOfInstances());
    // A group of two locators: one instance of two events.
    std::string group = "#7," + objectsLocator(0x1044, 0xD3F, 3600) + "," + objectsLocator(0x1044, 0xD40, 7200);
    TxInstance* t = instanceAt(group, nullptr);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(2u, t->events().size());
    EXPECT_EQ(0, t->getEitEventId());
    // The same first locator in another text ends up in the same instance.
    EXPECT_EQ(t, instanceAt(objectsLocator(0x1044, 0xD3F, 3600 + 60), nullptr));
    EXPECT_EQ(1, instances.getNumberOfInstances());
    EXPECT_EQ(1u, t->events().size());
    EXPECT_EQ(0xD3F, t->getEitEventId());
    // A group without a comma gives no locator; a part that does not parse fails the text.
    std::vector<UString> parts;
    TxInstanceCollection::splitLocationString(UString("#7"), parts);
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(TxInstanceCollection::FAILED,
              instances.createTxInstance(UString(("#1," + objectsLocator(0x1050, 1, 0) + ",dvb://bad").c_str()), DateTime(OBJECTS_NOW),
                                         nullptr, nullptr, nullptr));
    EXPECT_EQ(TxInstanceCollection::FAILED, instances.createTxInstance(UString(""), DateTime(OBJECTS_NOW), nullptr, nullptr, nullptr));
    EXPECT_EQ(1, instances.getNumberOfInstances());
    // Recording id 0 finds nothing even though every event has it.
    EXPECT_EQ(nullptr, instances.getTxInstanceForRecordingId(0));
}

TEST_F(BookingObjects, TakingLocatorsKeepsMatchingPartsAddsNewOnesAndSortsThem) {
    TxInstance t(1, nullptr);
    ArrayOfCarouselDvbLocatorPtr first;
    for (const std::string& text : {objectsLocator(0x1044, 1, 0), objectsLocator(0x1044, 2, 1800)}) {
        first.push_back(TxInstanceCollection::createDvbLocator(text.c_str()));
    }
    t.takeDvbLocator(first);
    ASSERT_EQ(2u, t.events().size());
    ArrayOfCarouselDvbLocatorPtr second;
    for (const std::string& text : {objectsLocator(0x1044, 5, 7200), objectsLocator(0x1044, 2, 1860, 40), objectsLocator(0x1044, 4, 3600)}) {
        second.push_back(TxInstanceCollection::createDvbLocator(text.c_str()));
    }
    t.takeDvbLocator(second);
    EXPECT_TRUE(second.empty());
    ASSERT_EQ(3u, t.events().size());
    EXPECT_EQ(2, t.events()[0].locator.eventId());
    EXPECT_EQ(2400u, t.events()[0].scheduledDuration);
    EXPECT_EQ(OBJECTS_NOW + 1860, t.events()[0].broadcastStart.cTime32());
    EXPECT_EQ(4, t.events()[1].locator.eventId());
    EXPECT_EQ(5, t.events()[2].locator.eventId());
    // Genre: taken while the low byte is 0.
    EXPECT_TRUE(t.setGenre(0x1200));
    EXPECT_TRUE(t.setGenre(0x1234));
    EXPECT_FALSE(t.setGenre(0x5600));
}

TEST_F(BookingObjects, ThePreferredServiceAndHdComparersRankInstances) {
    TxInstance early(1, nullptr), late(2, nullptr), none(3, nullptr);
    early.takeDvbLocator(TxInstanceCollection::createDvbLocator(objectsLocator(4170, 1, 0).c_str()));
    late.takeDvbLocator(TxInstanceCollection::createDvbLocator(objectsLocator(4168, 2, 3600).c_str()));
    Content c(1, nullptr);
    c.associateTxInstance(&none);
    c.associateTxInstance(&early);
    c.associateTxInstance(&late);
    c.sortTxInstances();
    EXPECT_EQ((ArrayOfAnyTxInstancePtr{&early, &late, &none}), c.getTxInstancePtrReference());
    UString preferred("4168");
    c.sortTxInstances(BestTxInstanceComparer(preferred));
    EXPECT_EQ((ArrayOfAnyTxInstancePtr{&late, &early, &none}), c.getTxInstancePtrReference());
    UString nothing;
    c.sortTxInstances(BestTxInstanceComparer(nothing));
    EXPECT_EQ((ArrayOfAnyTxInstancePtr{&early, &late, &none}), c.getTxInstancePtrReference());
}

TEST_F(BookingObjects, RemovingTheOnlyContentOfACompleteBookingRemovesOrDeletesIt) {
    for (bool deleteEmpty : {false, true}) {
        SCOPED_TRACE(deleteEmpty ? "delete empty bookings" : "keep empty bookings");
        std::string crid = std::string("crid://a/") + (deleteEmpty ? "d" : "k");
        Booking* b = book(crid.c_str());
        Content* c = contents.createContent((crid + "/ep").c_str(), Content::SINGLE_INSTANCE, b);
        ASSERT_NE(nullptr, c);
        b->setStatus(Booking::STATUS_COMPLETE);
        int before = bookings.getNumberOfBookings();
        bookings.disassociateContent(c, deleteEmpty);
        if (deleteEmpty) {
            EXPECT_EQ(before - 1, bookings.getNumberOfBookings());
            EXPECT_EQ(nullptr, bookings.getBookingByCrid(crid.c_str()));
        } else {
            EXPECT_EQ(Booking::STATUS_REMOVED, b->getStatus());
        }
    }
}

TEST_F(BookingObjects, ARecordedInstanceMergesTheContentsThatShareIt) {
    bookingtest::ServiceHostScope services;
    Booking* one = book("crid://a/one");
    Booking* two = book("crid://a/two");
    Content* first = contents.createContent("crid://a/first", Content::SINGLE_INSTANCE, one);
    Content* second = contents.createContent("crid://a/second", Content::SINGLE_INSTANCE, two);
    TxInstance* shared = instanceAt(objectsLocator(0x1044, 9, 600), first);
    ASSERT_NE(nullptr, shared);
    shared->associateContent(*second);
    TxInstance* other = instanceAt(objectsLocator(0x1045, 10, 900), first);
    ASSERT_EQ(2, shared->getContentRefcount());
    record(shared, 44);
    contents.dvrNotifiesSuccessfulRecording(*shared, bookings, instances, deletion);
    EXPECT_EQ(Content::STATUS_ACQUIRED, first->getStatus());
    EXPECT_EQ((ArrayOfAnyTxInstancePtr{shared}), first->getTxInstancePtrReference());
    EXPECT_EQ(nullptr, contents.getContentByCrid("crid://a/second"));
    ASSERT_EQ(1, two->getNumberOfAssociatedContent());
    EXPECT_EQ(first, two->getContentPtrArrayReference()[0]);
    EXPECT_EQ(2, first->getBookingRefcount());
    EXPECT_EQ(1, shared->getContentRefcount());
    EXPECT_EQ(Booking::STATUS_COMPLETE, one->getStatus());
    // The instance the winner dropped is held by no content any more.
    EXPECT_EQ(0, other->getContentRefcount());
}

TEST_F(BookingObjects, RecordedMarksReachTheFileSoARestartDoesNotRecordAgain) {
    bookingtest::ServiceHostScope services;
    Booking* b = book("crid://a/r");
    Content* c = contents.createContent("crid://a/r/ep", Content::SINGLE_INSTANCE, b);
    TxInstance* t = instanceAt("#1," + objectsLocator(0x1044, 1, 600) + "," + objectsLocator(0x1044, 2, 2400), c);
    ASSERT_NE(nullptr, t);
    ASSERT_TRUE(instances.save());
    record(t, 55);
    ASSERT_TRUE(t->isAcquired());
    ASSERT_TRUE(instances.save());
    TxInstanceCollection fresh(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return ++lastId; });
    int highest = 0;
    fresh.read(highest);
    TxInstance* back = fresh.getTxInstanceById(t->getId());
    ASSERT_NE(nullptr, back);
    EXPECT_TRUE(back->isAcquired());
    for (const TxInstance::Event& e : back->events()) EXPECT_TRUE(e.recorded);
    // An acquired instance asks for no reminder.
    SchedulingHelper scheduling(nullptr);
    DateTime now(OBJECTS_NOW);
    EXPECT_TRUE(back->scheduleReminder(scheduling, now, UString("n"), UString("d"), 1, Booking::SHOWN, true, Guidance()));
    EXPECT_EQ(0, scheduling.getNumberToSchedule());
}

TEST_F(BookingObjects, DeletingABookingDeletesItsContentsInstancesAndFiles) {
    bookingtest::ServiceHostScope services;
    Booking* b = book("crid://a/del");
    Content* c = contents.createContent("crid://a/del/ep", Content::SINGLE_INSTANCE, b);
    TxInstance* t = instanceAt(objectsLocator(0x1044, 1, 600), c);
    t->setReminderId(300, t->events()[0].locator);
    t->save();
    ASSERT_EQ(6u, listFolder(BOOKINGS).size() + listFolder(BACKUP).size());
    EXPECT_FALSE(bookings.deleteBooking(contents, instances, deletion, "crid://a/none"));
    ASSERT_TRUE(bookings.deleteBooking(contents, instances, deletion, "crid://a/del"));
    EXPECT_EQ(0, bookings.getNumberOfBookings());
    EXPECT_EQ(0, contents.getNumberOfContent());
    EXPECT_EQ(0, instances.getNumberOfInstances());
    EXPECT_TRUE(listFolder(BOOKINGS).empty());
    EXPECT_TRUE(listFolder(BACKUP).empty());
    ASSERT_EQ(1, deletion.getNumberToDelete());
    EXPECT_EQ(300, deletion.getDeletionParamsAtIndex(0)->reminderId);
}

}  // namespace bookingobjectstest
