// The recording profile's event actions over a real booking system and reminder manager on a
// simulated fixed disk (the booking system's location data source scripted): a programme booked
// once by its CRID without the instance part, then its series; the action bits and check codes
// along the way; a booking in conflict with one tuner and not with two; a cancel; the other
// broadcasts of a programme from its locations ("#" locations, the event itself and unknown
// services left out) and the conflict filter by the tuner count; time bookings by a CRID made of
// their locator (beside python's formatting of the same locator); the actions of a receiver
// without recording; the record key on a guide event that books and cancels through them; the
// profile's glue closed and released on the UI thread while a booking tick waits there.
#include "app/AnyDvrHelper.h"
#include "app/AppRecordingData.h"
#include "app/freeviewplayback/FreeviewPlaybackBookingSystemUIGlue.h"
#include "app/freeviewplayback/FreeviewPlaybackDvrEventActions.h"
#include "app/freeviewplayback/FreeviewPlaybackRecordKey.h"
#include "booking_system/CridLocationProvider.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceIdentifier.h"
#include "slx/tables/Guidance.h"
#include "tests/booking_system/BookingTestSupport.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/AttachedSoftwareProfile.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ConflictCheckingDvrHelper.h"
#include "tests/support/CridLocationTable.h"
#include "tests/support/IdleTunerManager.h"
#include "tests/support/ReminderBookingUIApp.h"
#include "tests/support/ReminderManagerDoubles.h"
#include "tests/support/ReminderOnlyGlueControl.h"
#include "tests/support/TestServiceEvent.h"
#include "utilities/CommandThread.h"
#include "utilities/FunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fpeventactionstest {

namespace {

using FreeviewPlayback::DvrEventActions;
using testsection::operator+;
const unsigned NOW = 1394049600;  // 2014-03-05 20:00:00 UTC

std::string text(const UString& s) { return s.charArray() != nullptr ? std::string(s.charArray()) : std::string(); }

// The locator of a broadcast of a service (by its id) as the booking system reads it.
std::string locatorOf(int serviceId, int eventId, unsigned offset, unsigned minutes) {
    DateTime t(NOW + offset);
    char out[160];
    std::snprintf(out, sizeof out, "dvb://233a.1004.%x;%x@%04u-%02u-%02uT%02u:%02u:%02uZ--PT00H%02uM00S", serviceId, eventId, t.year(),
                  t.month() + 1, t.day() + 1, t.hour(), t.minutes(), t.seconds(), minutes);
    return out;
}

class Host : public AnyEventActionsHost {
public:
    DateTime now() const override { return DateTime(NOW); }
    bool dvrReady() const override { return ready; }
    int serviceHandleOf(const ServiceEvent&) const override { return 0x44; }
    bool hasHdAlternatives(const ServiceEvent&) const override { return hd; }
    bool hd = false;
    bool ready = true;
};

typedef IdleTunerManager Tuners;

typedef ConflictCheckingDvrHelper Helper;

// The UI's CRID look-up: locations by CRID.
typedef CridLocationTable Locations;

// The control API: services 0x1000 to 0x10FF of network 0x233A as handles 0 to 0xFF, and the
// schedule's events by handle and id.
class Control : public FreeviewPlayback::AnyEventActionsControl {
public:
    bool guidanceOf(const ServiceEvent&, Guidance&) override { return false; }
    bool dvbTriple(int handle, int& onid, int& tsid, int& sid) override {
        onid = 0x233A;
        tsid = 0x1004;
        sid = 0x1000 + handle;
        return handle >= 0 && handle <= 0xFF;
    }
    bool serviceOf(unsigned onid, unsigned, unsigned sid, int& handle) override {
        handle = int(sid) - 0x1000;
        return onid == 0x233A && sid >= 0x1000 && sid <= 0x10FF;
    }
    bool scheduledEvent(int handle, int eventId, ServiceEvent& event) override {
        auto at = schedule.find(std::make_pair(handle, eventId));
        if (at == schedule.end()) return false;
        event = at->second;
        return true;
    }
    std::map<std::pair<int, int>, ServiceEvent> schedule;
};

// An episode of the series "crid://guide.invalid/series" on service 0x1044 (handle 0x44), with
// an instance part in its programme CRID.
ServiceEvent episode(unsigned id, unsigned offset, const std::string& programme, int serviceId = 0x1044) {
    return testevent::withDescriptors(id, NOW + offset, 1800, "Episode " + std::to_string(id), ServiceIdentifier(0x233A, 0x1004, serviceId, 0),
                                      eitwriter::contentIdentifier(0x31, programme) + eitwriter::contentIdentifier(0x32, "/series"));
}

}  // namespace

class FreeviewPlaybackEventActions : public bookingtest::BookingDriveTest {
protected:
    void SetUp() override {
        BookingDriveTest::SetUp();
        // A recording build: bookings double up only on the same service.
        ProfileImageBuilder software("swprofile");
        software.setNumber("Config/Pvr", "PVRFeatures", 1);
        profile.reset(new AttachedSoftwareProfile(software));
        ASSERT_TRUE(profile->attached);
        ASSERT_TRUE(manager.initialise());
        ASSERT_TRUE(system.start(dvr, source, &ui));
        actions.reset(new DvrEventActions(host, manager, tuners, control, *system.system, locations, helper));
        source.programme(ep1, {locatorOf(0x1044, 1, 3600, 30)});
        source.programme(ep2, {locatorOf(0x1044, 2, 86400, 30)});
        source.series(series, {ep1, ep2});
    }
    void TearDown() override {
        actions.reset();
        system.stop();
        profile.reset();
        BookingDriveTest::TearDown();
    }
    // A time-based booking of another service overlapping the first episode.
    int bookBeside(int handle) {
        IVRAReminder r(handle, DateTime(NOW + 3000), DateTime(NOW + 6000), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
        r.m_ignoreEventTracking = true;
        return manager.add(r) ? r.m_reminderId : -1;
    }

    std::unique_ptr<AttachedSoftwareProfile> profile;
    const std::string ep1 = "crid://guide.invalid/ep1", ep2 = "crid://guide.invalid/ep2", series = "crid://guide.invalid/series";
    bookingtest::ServiceHostScope services;
    reminderdoubles::QuietObserver observer;
    reminderdoubles::NoNowNext none;
    storagetest::MemoryStorage storage;
    IVRAReminderManager manager{observer, none, storage};
    ReminderBookingUIApp ui{manager, [](int) { return true; }, DateTime(NOW)};
    bookingtest::ScriptedLocations source;
    bookingtest::NoRecordings dvr;
    bookingtest::BookingSystemOnDrive system;
    Host host;
    Tuners tuners;
    Helper helper;
    Locations locations;
    Control control;
    std::unique_ptr<DvrEventActions> actions;
};

// Once: the programme CRID without "#2" is booked, its reminder checked for conflicts; then the
// series by its CRID; the bits and codes before, between and after.
TEST_F(FreeviewPlaybackEventActions, TheProgrammeByItsCridThenTheSeries) {
    const ServiceEvent e = episode(1, 3600, "/ep1#2");
    ASSERT_EQ(ep1, actions->programmeCridWithoutImi(e));
    EXPECT_EQ(DvrEventActions::ACTION_BOOK | DvrEventActions::ACTION_BOOK_SERIES, actions->availableActions(0x44, e));
    EXPECT_EQ(DvrEventActions::CHECK_OK, actions->checkBookOnce(0x44, e));
    EXPECT_EQ(DvrEventActions::CHECK_OK, actions->checkBookSeries(0x44, e));

    ASSERT_TRUE(actions->bookOnce(0x44, e, false, true));
    BookingInfo info;
    ASSERT_TRUE(system->getBookingInfo(ep1.c_str(), info));
    EXPECT_FALSE(system->getBookingInfo((ep1 + "#2").c_str(), info));
    ASSERT_EQ(1, manager.queryTotal());
    IVRAReminder booked;
    ASSERT_TRUE(manager.getReminderByIndex(0, booked));
    EXPECT_EQ(1, booked.m_eventId);
    EXPECT_EQ(NOW + 3600, booked.m_startTime.cTime32());
    EXPECT_EQ(std::vector<int>{booked.m_reminderId}, helper.checked);
    EXPECT_EQ(DvrEventActions::ACTION_BOOKED | DvrEventActions::ACTION_BOOK_SERIES, actions->availableActions(0x44, e));
    EXPECT_EQ(DvrEventActions::CHECK_BOOKED, actions->checkBookOnce(0x44, e));

    ASSERT_TRUE(actions->bookSeries(0x44, e, false));
    ASSERT_TRUE(system->getBookingInfo(series.c_str(), info));
    EXPECT_TRUE(actions->isSeriesScheduled(0x44, e));
    EXPECT_EQ(DvrEventActions::ACTION_BOOKED | DvrEventActions::ACTION_SERIES_BOOKED, actions->availableActions(0x44, e));
    EXPECT_EQ(DvrEventActions::CHECK_BOOKED, actions->checkBookSeries(0x44, e));
    // The second episode is booked by the series: its own check says so.
    EXPECT_EQ(2, manager.queryTotal());
    const ServiceEvent second = episode(2, 86400, "/ep2");
    EXPECT_EQ(DvrEventActions::CHECK_BOOKED, actions->checkBookOnce(0x44, second));
}

// Booked beside another booking at the same time: in conflict with one tuner, not with two.
TEST_F(FreeviewPlaybackEventActions, ABookingInConflictByTheTunerCount) {
    const ServiceEvent e = episode(1, 3600, "/ep1");
    ASSERT_NE(-1, bookBeside(0x45));
    ASSERT_TRUE(actions->bookOnce(0x44, e, false, true));
    for (auto c : {std::make_pair(1, DvrEventActions::ACTION_BOOKED | DvrEventActions::ACTION_CONFLICT | DvrEventActions::ACTION_BOOK_SERIES),
                   std::make_pair(2, DvrEventActions::ACTION_BOOKED | DvrEventActions::ACTION_BOOK_SERIES)}) {
        tuners.count = c.first;
        EXPECT_EQ(c.second, actions->availableActions(0x44, e)) << c.first << " tuners";
    }
    host.hd = true;
    EXPECT_EQ(DvrEventActions::ACTION_BOOKED | DvrEventActions::ACTION_BOOK_SERIES | DvrEventActions::ACTION_HD, actions->availableActions(0x44, e));
    // Without a recording drive only the HD simulcasts stay.
    host.ready = false;
    EXPECT_EQ(DvrEventActions::ACTION_HD, actions->availableActions(0x44, e));
    EXPECT_EQ(DvrEventActions::CHECK_NO_DVR, actions->checkBookOnce(0x44, e));
}

// The conflict check refuses the booking: left in conflict (the viewer left the conflict dialog
// without making room) the booking made for it goes again with its reminder; once room was made
// (here a second tuner) it stands.
TEST_F(FreeviewPlaybackEventActions, ABookingTheConflictCheckRefusesGoesUnlessRoomWasMade) {
    const ServiceEvent e = episode(1, 3600, "/ep1");
    ASSERT_NE(-1, bookBeside(0x45));
    helper.answer = 0;
    BookingInfo info;
    EXPECT_FALSE(actions->bookOnce(0x44, e, false, true));
    EXPECT_EQ(1u, helper.checked.size());
    EXPECT_FALSE(system->getBookingInfo(ep1.c_str(), info));
    EXPECT_EQ(1, manager.queryTotal()) << "the booking beside it stays";
    EXPECT_EQ(DvrEventActions::CHECK_OK, actions->checkBookOnce(0x44, e));

    tuners.count = 2;
    EXPECT_TRUE(actions->bookOnce(0x44, e, false, true));
    EXPECT_TRUE(system->getBookingInfo(ep1.c_str(), info));
    EXPECT_EQ(2, manager.queryTotal());
}

// A cancel takes the booking and its reminder away; the programme may be booked again.
TEST_F(FreeviewPlaybackEventActions, CancelOnceRemovesTheBooking) {
    const ServiceEvent e = episode(1, 3600, "/ep1#2");
    EXPECT_FALSE(actions->cancelOnce(0x44, e)) << "nothing booked";
    ASSERT_TRUE(actions->bookOnce(0x44, e, false, true));
    ASSERT_TRUE(actions->cancelOnce(0x44, e));
    EXPECT_EQ(0, manager.queryTotal());
    EXPECT_FALSE(actions->isScheduled(0x44, e));
    EXPECT_EQ(DvrEventActions::CHECK_OK, actions->checkBookOnce(0x44, e));
}

// The other broadcasts of the programme: a "#" location gives the locator between its first two
// commas, one without them nothing; the event itself and a service outside the list are left
// out. The conflict filter leaves out a broadcast beside a booking when there is one tuner only.
TEST_F(FreeviewPlaybackEventActions, AlternativesFromTheLocationsAndTheConflictFilter) {
    const ServiceEvent e = episode(1, 3600, "/ep1#2");
    const ServiceEvent onOther = episode(2, 3600, "/ep1#2", 0x1045), later = episode(3, 7200, "/ep1#2", 0x1046);
    control.schedule[std::make_pair(0x44, 1)] = e;
    control.schedule[std::make_pair(0x45, 2)] = onOther;
    control.schedule[std::make_pair(0x46, 3)] = later;
    locations.table[ep1 + "#2"] = {"#1," + locatorOf(0x1045, 2, 3600, 30) + ",x", locatorOf(0x1046, 3, 7200, 30), "#no commas",
                                   locatorOf(0x1044, 1, 3600, 30), "dvb://2000.1004.1047;4@2014-03-05T21:00:00Z--PT00H30M00S"};
    UIDvrEventActions::AlternativesFilter all;
    UIDvrEventActions::ArrayOfAlternative list;
    actions->getFilteredAlternatives(e, all, list);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(std::make_pair(0x45, 2u), std::make_pair(list[0].serviceHandle, list[0].eventId));
    EXPECT_EQ(std::make_pair(0x46, 3u), std::make_pair(list[1].serviceHandle, list[1].eventId));

    ASSERT_NE(-1, bookBeside(0x47));
    for (auto c : {std::make_pair(1, std::vector<int>{0x46}), std::make_pair(2, std::vector<int>{0x45, 0x46})}) {
        tuners.count = c.first;
        list.clear();
        actions->getAlternatives(e, list);
        std::vector<int> handles;
        for (const auto& a : list) handles.push_back(a.serviceHandle);
        EXPECT_EQ(c.second, handles) << c.first << " tuners";
    }
}

TEST(FreeviewPlaybackLocations, TheLocatorOfALocation) {
    struct Case {
        const char* location;
        const char* locator;
    } cases[] = {
        {"dvb://233a.1004.1044;1@x", "dvb://233a.1004.1044;1@x"},
        {"#a,dvb://1.2.3;4@t,b", "dvb://1.2.3;4@t"},
        {"#a,dvb://1.2.3;4@t", ""},
        {"#", ""},
        {"#,,", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.locator, DvrEventActions::locatorOfLocation(c.location)) << c.location;
}

// The time booking's locator beside python's formatting of the same pattern.
TEST(FreeviewPlaybackLocations, TimeBookingLocatorsAsPythonWritesThem) {
    struct Case {
        int onid, tsid, sid, eventId;
        unsigned start, duration;
    } cases[] = {
        {0x233A, 0x1044, 0x4000, 0x1F2B, 1394049600u, 3600},  // 2014-03-05 20:00:00, an hour
        {0x233A, 0x1044, 0x4000, 0, 1420103107u, 5400},       // 2015-01-01 09:05:07, 90 minutes
        {0x1, 0xFFFF, 0x10, 0x1, 1394049600u, 86399},
    };
    for (const Case& c : cases) {
        char command[512];
        std::snprintf(command, sizeof command,
                      "/usr/bin/python3 -c \"import datetime as d; t=d.datetime.fromtimestamp(%u, d.timezone.utc); s=%u; "
                      "e=';%%04X' %% %d if %d else ''; print('dvb://%%04X.%%04X.%%04X%%s@%%s--PT%%02dH%%02dM' %% (%d, %d, %d, e, "
                      "t.strftime('%%Y-%%m-%%dT%%H:%%M:%%SZ'), s // 3600 %% 24, s // 60 %% 60), end='')\"",
                      c.start, c.duration, c.eventId, c.eventId, c.onid, c.tsid, c.sid);
        FILE* pipe = popen(command, "r");
        ASSERT_NE(nullptr, pipe);
        char buffer[256] = "";
        size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
        EXPECT_EQ(0, pclose(pipe));
        EXPECT_EQ(std::string(buffer, n), DvrEventActions::timeBookingLocator(c.onid, c.tsid, c.sid, c.eventId, DateTime(c.start), c.duration));
    }
    EXPECT_EQ("dvb://233A.1044.4000;1F2B@2014-03-05T20:00:00Z--PT01H00M",
              DvrEventActions::timeBookingLocator(0x233A, 0x1044, 0x4000, 0x1F2B, DateTime(1394049600u), 3600));
}

// A time period is booked by the CRID of its locator; the booking's reminder takes the repeat and
// flags asked for, and the cancel of the reminder cancels that booking.
TEST_F(FreeviewPlaybackEventActions, ATimeBookingByTheCridOfItsLocator) {
    IVRAReminder wanted(0x44, DateTime(NOW + 7200), DateTime(NOW + 10800), IVRAReminder::DAILY, IVRAReminder::STYLE_FOLLOW, Guidance());
    wanted.m_eventId = 0;
    wanted.m_bookingFlags = 0x5;
    wanted.m_eventName = UString("Evening");
    const std::string locator = DvrEventActions::timeBookingLocator(0x233A, 0x1004, 0x1044, 0, DateTime(NOW + 7200), 3600);
    const std::string crid = std::string(DvrEventActions::OWN_CRID_AUTHORITY) + locator;
    source.programme(crid, {locator});
    ASSERT_TRUE(actions->bookTimeBased(wanted));
    BookingInfo info;
    ASSERT_TRUE(system->getBookingInfo(crid.c_str(), info));
    ASSERT_EQ(1u, info.reminderIds.size());
    IVRAReminder made;
    ASSERT_TRUE(manager.getReminderByUniqueId(info.reminderIds[0], made));
    EXPECT_EQ(IVRAReminder::DAILY, made.m_repeatFrequency);
    EXPECT_EQ(0x5u, made.m_bookingFlags);
    EXPECT_EQ(made.m_reminderId, wanted.m_reminderId) << "the caller learns the reminder the booking made";
    // The conflicts checked are those of the reminder the booking made.
    EXPECT_EQ(std::vector<int>{made.m_reminderId}, helper.checked);
    EXPECT_TRUE(actions->cancelTimeBased(made));
    EXPECT_EQ(0, manager.queryTotal());
    EXPECT_FALSE(actions->cancelTimeBased(made)) << "no booking holds it any more";
}

// Event actions whose booking system refuses the first cancel it is asked for.
class RefusingFirstCancel : public DvrEventActions {
public:
    using DvrEventActions::DvrEventActions;
    bool cancelBooking(const std::string& crid) const override {
        asked.push_back(crid);
        return asked.size() > 1 && DvrEventActions::cancelBooking(crid);
    }
    mutable std::vector<std::string> asked;
};

// A reminder held by two bookings (the programme and its series): when one of them refuses the
// cancel, the cancel of the reminder fails although the other went.
TEST_F(FreeviewPlaybackEventActions, ACancelOfAReminderFailsWhenOneOfItsBookingsStays) {
    const ServiceEvent e = episode(1, 3600, "/ep1");
    ASSERT_TRUE(actions->bookOnce(0x44, e, false, true));
    ASSERT_TRUE(actions->bookSeries(0x44, e, false));
    int id = -1;
    ASSERT_TRUE(actions->getScheduledReminderId(0x44, e, id));
    IVRAReminder r;
    ASSERT_TRUE(manager.getReminderByUniqueId(id, r));
    RefusingFirstCancel refusing(host, manager, tuners, control, *system.system, locations, helper);
    EXPECT_FALSE(refusing.cancelTimeBased(r));
    ASSERT_EQ(2u, refusing.asked.size()) << "both bookings hold the reminder";
    BookingInfo info;
    EXPECT_TRUE(system->getBookingInfo(refusing.asked[0].c_str(), info)) << "the refused booking stays";
}

// The recording's record of an event of seven series (one of them longer than its slot) under a
// series booking, read back by python's struct from the stored bytes: the count 7, the first five
// CRIDs (the long one cut on a character), the programme CRID at 736, bytes 864 and 865.
TEST_F(FreeviewPlaybackEventActions, TheRecordingDataOfAnEventOfSevenSeries) {
    ASSERT_TRUE(actions->bookSeries(0x44, episode(1, 3600, "/ep1#2"), false));
    std::string longSeries = "/";
    for (int i = 0; i < 70; ++i) longSeries += "\xC3\xA9";  // é, two bytes each
    testsection::Bytes descriptors = eitwriter::contentIdentifier(0x31, "/ep1#2") + eitwriter::contentIdentifier(0x32, "/series") +
                        eitwriter::contentIdentifier(0x32, longSeries);
    for (int i = 3; i <= 7; ++i) descriptors = descriptors + eitwriter::contentIdentifier(0x32, "/s" + std::to_string(i));
    const ServiceEvent e = testevent::withDescriptors(1, NOW + 3600, 1800, "Episode 1", ServiceIdentifier(0x233A, 0x1004, 0x1044, 0), descriptors);
    ASSERT_EQ(7u, e.numberOfSeriesCrids());
    AppRecordingData data;
    actions->populateRecordingData(e, data);

    char path[] = "/tmp/fp-recording-data-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ssize_t(AppRecordingData::SIZE), write(fd, data.bytes(), AppRecordingData::SIZE));
    close(fd);
    const std::string command = std::string("/usr/bin/python3 -c \"import struct,sys; b=open(sys.argv[1],'rb').read(); "
                                            "z=lambda o: b[o:o+128].split(bytes(1))[0].decode(); "
                                            "print(struct.unpack_from('<I',b,92)[0], *[z(96+128*i) for i in range(5)], z(736), b[864], b[865], "
                                            "sep='|', end='')\" ") + path;
    const std::string read = testsupport::commandOutput(command);
    unlink(path);
    // "crid://guide.invalid/" is 21 bytes: 53 characters of two bytes fit in the 127 after it.
    std::string cut = "crid://guide.invalid/";
    for (int i = 0; i < 53; ++i) cut += "\xC3\xA9";
    EXPECT_EQ("7|crid://guide.invalid/series|" + cut + "|crid://guide.invalid/s3|crid://guide.invalid/s4|crid://guide.invalid/s5|"
              "crid://guide.invalid/ep1#2|1|1",
              read);
}

TEST(DummyDvrEventActions, NothingCanBeDone) {
    DummyDvrEventActions dummy;
    const ServiceEvent e = testevent::make(1, NOW + 3600, 1800, "Film");
    EXPECT_EQ(0, dummy.availableActions(1, e));
    EXPECT_EQ(UIDvrEventActions::CHECK_NO_DVR, dummy.checkBookOnce(1, e));
    EXPECT_EQ(UIDvrEventActions::CHECK_NO_DVR, dummy.checkBookSeries(1, e));
    EXPECT_FALSE(dummy.bookOnce(1, e, false, true));
    IVRAReminder r;
    EXPECT_FALSE(dummy.bookTimeBased(r));
    UIDvrEventActions::ArrayOfAlternative list(1);
    dummy.getAlternatives(e, list);
    EXPECT_TRUE(list.empty());
}

// The record key's prompts, what it asked to stop and the lights it set.
class RecordKeyHost : public FreeviewPlayback::AnyRecordKeyHost {
public:
    int messagePrompt(int stringId, int) override {
        messages.push_back(stringId);
        return 0;
    }
    int questionPrompt(const UString& text) override {
        questions.push_back(fpeventactionstest::text(text));
        return answer;
    }
    UString uiString(int stringId) override { return UString(stringId == 410 ? "Stop recording " : stringId == 411 ? "?" : "??"); }
    bool conflictCheck(int, const ServiceEvent&) override {
        ++conflictChecks;
        return mayBook;
    }
    void stopReviewBufferRecording() override { ++reviewBufferStops; }
    void updateTimersLed() override { ++leds; }
    std::vector<int> messages;
    std::vector<std::string> questions;
    int answer = 1;
    bool mayBook = true;
    int conflictChecks = 0;
    int reviewBufferStops = 0;
    int leds = 0;
};

// Event actions that tell how bookOnce was asked.
class TellingBookOnce : public DvrEventActions {
public:
    using DvrEventActions::DvrEventActions;
    bool bookOnce(int service, const ServiceEvent& event, bool userFlag, bool exactInstance) const override {
        exact.push_back(exactInstance);
        return DvrEventActions::bookOnce(service, event, userFlag, exactInstance);
    }
    mutable std::vector<bool> exact;
};

class FreeviewPlaybackRecordKey : public FreeviewPlaybackEventActions {
protected:
    void SetUp() override {
        FreeviewPlaybackEventActions::SetUp();
        booking.reset(new TellingBookOnce(host, manager, tuners, control, *system.system, locations, helper));
    }
    void TearDown() override {
        booking.reset();
        FreeviewPlaybackEventActions::TearDown();
    }
    bool press(const ServiceEvent& e, bool hdChosen = false) {
        FreeviewPlayback::RecordKey key(*booking, keyHost);
        bool hd = hdChosen;
        const bool changed = key.recordPressedOnEvent(0x44, e, false, hd);
        EXPECT_FALSE(hd) << "the HD choice is cleared";
        return changed;
    }
    std::unique_ptr<TellingBookOnce> booking;
    RecordKeyHost keyHost;
};

// An ordinary event is booked as this broadcast, a split one by its CRID, a chosen HD simulcast
// as this broadcast; each stops the time-shift recording first. A second press cancels at once.
TEST_F(FreeviewPlaybackRecordKey, BooksByTheProgrammeCridThenCancels) {
    const ServiceEvent split = episode(1, 3600, "/ep1#2");
    ASSERT_TRUE(press(split));
    EXPECT_EQ(std::vector<bool>{false}, booking->exact);
    BookingInfo info;
    EXPECT_TRUE(system->getBookingInfo(ep1.c_str(), info)) << "booked as the CRID without its instance";
    EXPECT_EQ(1, keyHost.reviewBufferStops);
    EXPECT_TRUE(keyHost.messages.empty());
    EXPECT_TRUE(booking->isScheduled(0x44, split));

    ASSERT_TRUE(press(split));
    EXPECT_FALSE(booking->isScheduled(0x44, split)) << "the second press cancels";
    EXPECT_EQ(0, manager.queryTotal());
    EXPECT_TRUE(keyHost.questions.empty()) << "no question for a booking not recording";
    EXPECT_EQ(1u, booking->exact.size());

    const ServiceEvent ordinary = episode(2, 86400, "/ep2");
    ASSERT_TRUE(press(ordinary));
    ASSERT_TRUE(press(episode(1, 3600, "/ep1#2"), true));
    EXPECT_EQ((std::vector<bool>{false, true, true}), booking->exact);
    EXPECT_GE(keyHost.leds, 5);
    EXPECT_EQ(3, keyHost.conflictChecks) << "each booking checked first";
}

// The conflict check before the booking refuses it (the viewer left the conflict dialog): nothing
// is booked and the time-shift recording runs on.
TEST_F(FreeviewPlaybackRecordKey, NothingBookedWhenTheConflictCheckRefuses) {
    keyHost.mayBook = false;
    EXPECT_FALSE(press(episode(1, 3600, "/ep1")));
    EXPECT_TRUE(booking->exact.empty());
    EXPECT_EQ(0, manager.queryTotal());
    EXPECT_EQ(0, keyHost.reviewBufferStops);
    EXPECT_TRUE(keyHost.messages.empty());
}

// Refusals by the booking check, each with its message and nothing booked.
TEST_F(FreeviewPlaybackRecordKey, RefusalsWithTheirMessages) {
    struct Case {
        const char* what;
        ServiceEvent event;
        bool dvr;
        int message;
    } cases[] = {
        {"ended", episode(1, 0u - 7200u, "/ep1"), true, 418},
        {"24 hours", testevent::withDescriptors(5, NOW + 3600, 86400, "Day", ServiceIdentifier(0x233A, 0x1004, 0x1044, 0),
                                                eitwriter::contentIdentifier(0x31, "/day")),
         true, 558},
        {"no drive", episode(1, 3600, "/ep1"), false, 296},
        {"invalid", ServiceEvent(), true, 154},
    };
    for (const Case& c : cases) {
        keyHost.messages.clear();
        host.ready = c.dvr;
        EXPECT_FALSE(press(c.event)) << c.what;
        EXPECT_EQ(std::vector<int>{c.message}, keyHost.messages) << c.what;
    }
    EXPECT_TRUE(booking->exact.empty());
    EXPECT_EQ(0, manager.queryTotal());
    EXPECT_EQ(0, keyHost.reviewBufferStops);
}

// The programme booked on one broadcast: the record key on another tells 230 and books nothing.
TEST_F(FreeviewPlaybackRecordKey, AProgrammeBookedElsewhereTells230) {
    ASSERT_TRUE(press(episode(1, 3600, "/ep1")));
    FreeviewPlayback::RecordKey key(*booking, keyHost);
    bool hd = false;
    EXPECT_FALSE(key.recordPressedOnEvent(0x45, episode(7, 7200, "/ep1", 0x1045), false, hd));
    EXPECT_EQ(std::vector<int>{230}, keyHost.messages);
    EXPECT_EQ(1, manager.queryTotal());
}

// A booking being recorded: "Stop recording <name>?"; "No" keeps it, "Yes" cancels it.
TEST_F(FreeviewPlaybackRecordKey, ARecordingAsksBeforeItsBookingIsCancelled) {
    const ServiceEvent e = episode(1, 3600, "/ep1");
    ASSERT_TRUE(press(e));
    int id = -1;
    ASSERT_TRUE(booking->getScheduledReminderId(0x44, e, id));
    tuners.recordingReminder = id;
    keyHost.answer = 2;
    EXPECT_FALSE(press(e));
    EXPECT_EQ(std::vector<std::string>{"Stop recording Episode 1?"}, keyHost.questions);
    EXPECT_EQ(1, manager.queryTotal());
    keyHost.answer = 1;
    EXPECT_TRUE(press(e));
    EXPECT_EQ(0, manager.queryTotal());
}


namespace {

// The recording profile's helper as the glue reaches it: each reminder added to the manager.
class CountingBookingHelper : public FreeviewPlayback::AnyBookingUIHelper {
public:
    explicit CountingBookingHelper(IVRAReminderManager& manager) : m_manager(manager) {}
    int scheduleBookingReminder(int, int, IVRAReminder& reminder, int& id, bool) override {
        ++calls;
        if (!m_manager.add(reminder)) return 0;
        id = reminder.m_reminderId;
        return 1;
    }
    bool deleteRecording(int, int, bool) override { return ++calls, true; }
    std::atomic<int> calls{0};

private:
    IVRAReminderManager& m_manager;
};

}  // namespace

// The helper goes on the UI thread while a booking tick, done with the booking system's mutexes,
// waits there for its posted reminder call: the glue closed first, the release of the booking
// system returns (the tick gives its calls up and ends) instead of each waiting for the other,
// and nothing reaches the helper after. A release that waited for ever is ended by closing the
// glue from the test, so that the test fails instead of hanging.
TEST_F(FreeviewPlaybackEventActions, TheGlueClosedOnTheUIThreadLetsAWaitingTickEndAndReleases) {
    actions.reset();
    system.stop();
    CommandThread uiThread;
    ASSERT_TRUE(uiThread.initialise("UIFrameworkTask", 4, 65536, 16));
    std::promise<std::thread::id> idOf;
    ASSERT_TRUE(uiThread.enqueueCommand(new FunctionCommand([&idOf] { idOf.set_value(std::this_thread::get_id()); })));
    const std::thread::id uiId = idOf.get_future().get();
    std::mutex mutex;
    std::condition_variable changed;
    bool watching = false, asked = false;
    CountingBookingHelper bookingHelper(manager);
    ReminderOnlyGlueControl glueControl(manager, DateTime(NOW));
    FreeviewPlayback::BookingSystemUIGlue glue(
        [&]() -> AnyCommandThread* {
            std::lock_guard<std::mutex> lock(mutex);
            if (watching) asked = true;
            changed.notify_all();
            return &uiThread;
        },
        [uiId] { return std::this_thread::get_id() == uiId; }, bookingHelper, glueControl);
    ASSERT_TRUE(system.start(dvr, source, &glue));
    for (const std::string& crid : {ep1, ep2}) {
        BookingResult result = BOOKING_NOT_BOOKED;
        ASSERT_TRUE(system->makeBooking(crid.c_str(), "Drama", "", Guidance(), 2, false, 1, true, 120, "", result, 0, nullptr)) << crid;
    }
    const int before = bookingHelper.calls.load();
    {
        std::lock_guard<std::mutex> lock(mutex);
        watching = true;
    }
    // The UI thread busy until the tick has asked for it; then the helper goes there.
    std::atomic<bool> released{false};
    std::atomic<int> atClose{-1};
    ASSERT_TRUE(uiThread.enqueueCommand(new FunctionCommand([&] {
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return asked; });
        }
        glue.close();
        atClose.store(bookingHelper.calls.load());
        system->releaseUI(&glue);
        released.store(true);
    })));
    std::future<void> tick = std::async(std::launch::async, [&] { system->onBookingSystemTimer(); });
    const bool ended = tick.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!ended) glue.close();
    tick.wait();
    uiThread.terminateAndWaitForExit();
    EXPECT_TRUE(ended) << "the tick waited for the UI thread, the UI thread for the tick";
    EXPECT_TRUE(released.load());
    EXPECT_EQ(before, atClose.load()) << "the tick's reminder call never reached the helper";
    EXPECT_EQ(before, bookingHelper.calls.load()) << "nothing reached the helper after it went";
    // Without an application nothing more is scheduled.
    system->onBookingSystemTimer();
    EXPECT_EQ(before, bookingHelper.calls.load());
}

}  // namespace fpeventactionstest
