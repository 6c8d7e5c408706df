// The small adapters of the recording profile: present/following sections turned into running
// status updates, and the UI's CRID look-up through the location data source.
#include "booking_system/AnyBookingSystemController.h"
#include "booking_system/BookingEitUpdate.h"
#include "booking_system/CridLocationProvider.h"
#include "booking_system/EitPfClient.h"
#include "freeview_playback/LocationDataSourceEIT.h"
#include "tests/freeview_playback/LocationTestSupport.h"
#include "tests/support/FixedTimeKeeper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace locationtest;

namespace {

// Keeps the updates in order of arrival so that tests can read them by index.
class AdapterController : public AnyBookingSystemController {
public:
    bool onEitUpdate(BookingEitUpdate* update) override {
        // The raw pointer is owned from here on and deleted with the controller, so the sender
        // must not delete it after the call.
        updates.emplace_back(update);
        return true;
    }
    void registerWithDvrModule(AnyBookingSystem*) override {}
    std::vector<std::unique_ptr<BookingEitUpdate>> updates;
};

// The same network, stream and service numbers as scheduleSection gives for 0x1044, so the
// sections delivered below differ in table and events, not in service.
eitwriter::Service adapterService() {
    eitwriter::Service s;
    s.onid = ONID;
    s.tsid = TSID;
    s.sid = 0x1044;
    return s;
}

void adapterDeliver(EitPfClient& client, const Bytes& section) {
    client.update(RawEITSection(section.data(), static_cast<unsigned>(section.size())), EITEventTimeRange());
}

}  // namespace

TEST(EitPfClient, TheFirstEventOfPresentAndFollowingSectionsBecomesAnUpdate) {
    // The clock is 100 seconds past the start of the present event, so the time check below can
    // tell the clock's time from the event's start.
    testsupport::FixedTimeKeeper clock(true, DAY + 100);
    AdapterController controller;
    EitPfClient client(nullptr, &clock, &controller);
    eitwriter::Event present = event(0x101, DAY, 3600, eitwriter::shortEvent("eng", "Film", "A film") + eitwriter::content(0x14));
    eitwriter::Event following = event(0x102, DAY + 3600, 1800, eitwriter::shortEvent("eng", "News", ""));
    // Running status 1 means "not running" in DVB. The present event keeps the writer's default,
    // which the test expects to be reported as running.
    following.runningStatus = 1;
    std::vector<Bytes> pf = eitwriter::presentFollowing(true, adapterService(), 1, present, following);
    for (const Bytes& section : pf) adapterDeliver(client, section);
    // Stops the test unless both updates exist, since they are indexed below: 0 is the present
    // event, 1 the following one.
    ASSERT_EQ(2u, controller.updates.size());
    const BookingEitUpdate& first = *controller.updates[0];
    EXPECT_EQ(static_cast<int>(ONID), first.originalNetworkId);
    EXPECT_EQ(static_cast<int>(TSID), first.transportStreamId);
    EXPECT_EQ(0x1044, first.serviceId);
    EXPECT_EQ(0x101, first.eventId);
    EXPECT_TRUE(first.running);
    EXPECT_STREQ("Film", first.name.charArray());
    EXPECT_EQ(DAY + 100, first.time.cTime32());
    EXPECT_FALSE(controller.updates[1]->running);
    // An empty following section and schedule sections make none.
    std::vector<Bytes> empty = eitwriter::presentFollowing(false, adapterService(), 2, present, eitwriter::Event());
    // Only the following section is delivered; the first one still carries the present event and
    // would add an update.
    adapterDeliver(client, empty[1]);
    // This section does hold a valid event, so the unchanged count shows that its table, not a
    // lack of events, keeps it out.
    adapterDeliver(client, scheduleSection(0x1044, {present}));
    EXPECT_EQ(2u, controller.updates.size());
}

TEST(CridLocationProvider, LooksUpLocatorsInLowerCaseAndCridsAsTheyAre) {
    AuthoritySource authorities;
    authorities.set(ONID, 0x1044, "fp.bbc.co.uk");
    RecordCache cache;
    testsupport::FixedTimeKeeper clock(true, DAY);
    LocationDataSourceEIT source(nullptr, &cache, nullptr, &clock);
    // The broadcast carries only "/ep1"; the look-up below uses the full CRID, so it succeeds only
    // if the service's authority was joined to it on intake.
    Bytes section = scheduleSection(0x1044, {event(1, DAY + 3600, 3600, ukSpecifier() + programmeCrid("/ep1"))});
    source.update(RawEITSection(section.data(), static_cast<unsigned>(section.size())), EITEventTimeRange());
    FreeviewPlayback::CridLocationProvider provider(source);
    ArrayOfUString found;
    ASSERT_TRUE(provider.getLocations("crid://fp.bbc.co.uk/ep1", found));
    ASSERT_EQ(1u, found.size());
    std::string locator = found[0].charArray();
    ArrayOfUString none;
    // An unknown CRID is not a failure: the call returns true with an empty list, so callers must
    // look at the list and not just at the result.
    EXPECT_TRUE(provider.getLocations("crid://fp.bbc.co.uk/ep2", none));
    EXPECT_TRUE(none.empty());
}

namespace {

// Remembers the text it was asked to resolve.
class AskedLocations : public AnyLocationDataSource {
public:
    bool repopulateData() override { return true; }
    bool startResolutionPhase() override { return true; }
    bool resolveCrid(const char* crid, ResolutionType&, LocationStatus&, bool&, LocationAcquire&, ArrayOfUString** results) override {
        // Holds only the latest text, so each expectation has to follow its own call.
        asked = crid;
        *results = nullptr;
        // Reports failure with no results, which lets the test below see that the provider still
        // returns true and adds nothing.
        return false;
    }
    bool endResolutionPhase() override { return true; }
    void performHouseKeeping(AnyBookingSystem*) override {}
    bool abortResolutionPhase() override { return false; }
    std::string asked;
};

}  // namespace

TEST(CridLocationProvider, LocatorTextsAreLowerCasedCridsAreNot) {
    AskedLocations source;
    FreeviewPlayback::CridLocationProvider provider(source);
    ArrayOfUString out;
    EXPECT_TRUE(provider.getLocations("dvb://233A.1004.1044;01AF@2027-01-01T18:00:00Z--PT01H00M00S", out));
    // The whole locator is lowered, not just its hex digits: 233A becomes 233a, and the T, Z and
    // PT of the time part change as well.
    EXPECT_EQ("dvb://233a.1004.1044;01af@2027-01-01t18:00:00z--pt01h00m00s", source.asked);
    EXPECT_TRUE(provider.getLocations("crid://FP.tv/Ep1", out));
    EXPECT_EQ("crid://FP.tv/Ep1", source.asked);
    // Both calls were given the same list, so this covers the locator and the CRID.
    EXPECT_TRUE(out.empty());
}
