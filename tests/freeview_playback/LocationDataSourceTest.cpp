/*
 * Feeds schedule sections built in memory to a LocationDataSourceEIT and checks what the CRIDs in
 * them then resolve to. A section goes in through update, is sorted into programmes, series and
 * pending events, and comes out again as locator strings through resolveCrid, which answers only
 * between startResolutionPhase and endResolutionPhase. The tests share one cache, one set of
 * service authorities and a clock that stands still until a test moves it. Intake has to happen
 * outside a phase, since update waits while one is open. House-keeping is run by hand, after the
 * clock or the tables have changed.
 */
#include "freeview_playback/LocationDataSourceEIT.h"
#include "tests/freeview_playback/LocationTestSupport.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <thread>

using namespace locationtest;

namespace {

const char AUTHORITY[] = "fp.bbc.co.uk";
// Both services get the same authority, so one path delivered on either of them names the same
// programme.
const unsigned SID = 0x1044, SID2 = 0x1045;
const unsigned T0 = DAY + 18 * 3600;

// The source is given pointers to the cache and the clock, so it is declared after them: members
// are destroyed in reverse order, and the source must go first.
class LocationDataSource : public ::testing::Test {
protected:
    // Only SID and SID2 are registered here. A test that needs a service without a known authority
    // simply uses another id.
    LocationDataSource() : clock(true, T0), source(nullptr, &cache, nullptr, &clock) {
        authorities.set(ONID, SID, AUTHORITY);
        authorities.set(ONID, SID2, AUTHORITY);
    }

    // The raw section is built over the vector's own bytes, which live until update has returned
    // because the caller holds them for the whole call.
    void deliver(const Bytes& section) { source.update(RawEITSection(section.data(), static_cast<unsigned>(section.size())), EITEventTimeRange()); }
    void deliver(unsigned sid, const std::vector<eitwriter::Event>& events) { deliver(scheduleSection(sid, events)); }

    // What one resolveCrid call gave back. The defaults of -1 differ from the 0 and 1 the tests
    // expect, so an output left unwritten shows up as a failure.
    struct Resolution {
        bool found = false;
        AnyLocationDataSource::ResolutionType type = AnyLocationDataSource::RESOLUTION_UNKNOWN;
        LocationStatus status = -1;
        bool located = false;
        LocationAcquire acquire = -1;
        std::vector<std::string> results;
        bool resultsSet = false;
    };
    Resolution resolve(const std::string& crid) { return resolveIn(source, crid); }
    // Runs a whole phase around one CRID. The texts are copied into the result before the phase
    // ends, so the tests compare strings of their own and not the source's array. It takes the
    // source as an argument so that tests with a fresh source per case can use it too.
    static Resolution resolveIn(LocationDataSourceEIT& in, const std::string& crid) {
        Resolution r;
        in.startResolutionPhase();
        ArrayOfUString* out = reinterpret_cast<ArrayOfUString*>(&r);  // a marker: must be replaced
        r.found = in.resolveCrid(crid.c_str(), r.type, r.status, r.located, r.acquire, &out);
        r.resultsSet = out != reinterpret_cast<ArrayOfUString*>(&r);
        if (r.found) r.results = texts(out);
        in.endResolutionPhase();
        return r;
    }

    // Builds the expected text with the same locator class and the fixed network and stream ids.
    // Start and duration are in seconds and are part of the text, so a wrong time fails the
    // comparison just as a wrong event id does.
    static std::string url(unsigned sid, unsigned eventId, unsigned start, unsigned duration) {
        return TvaDvbLocator(ONID, TSID, sid, eventId, -1, DateTime(start), duration).asURL().charArray();
    }
    // The descriptors of one event, with the specifier put first because the CRIDs after it are
    // ignored without it. A programme may end in an instance, as in "/split#i1"; with no series
    // given, no series descriptor is added.
    static Bytes ids(const std::string& programme, const std::string& series = "") {
        Bytes b = ukSpecifier() + programmeCrid(programme);
        if (!series.empty()) b = b + seriesCrid(series);
        return b;
    }

    AuthoritySource authorities;
    RecordCache cache;
    testsupport::FixedTimeKeeper clock;
    LocationDataSourceEIT source;
};

}  // namespace

// The plain case: the authority is known, so nothing is left pending, and a programme answers with
// status 0, located true and acquire 1. The single result has no "#" prefix because the CRID names
// no instance.
TEST_F(LocationDataSource, SectionOfAServiceWithAnAuthorityIsTakenAtOnce) {
    deliver(SID, {event(1, T0, 3600, ids("/ep1"))});
    EXPECT_EQ(0u, source.pendingLocatorCount());
    Resolution r = resolve("crid://fp.bbc.co.uk/ep1");
    ASSERT_TRUE(r.found);
    EXPECT_EQ(AnyLocationDataSource::RESOLUTION_PROGRAMME, r.type);
    EXPECT_EQ(0, r.status);
    EXPECT_TRUE(r.located);
    EXPECT_EQ(1, r.acquire);
    EXPECT_EQ(std::vector<std::string>{url(SID, 1, T0, 3600)}, r.results);
}

// Parts of one programme with one IMI gather when they lie within three hours of each other.
TEST_F(LocationDataSource, GroupsPartsOfOneInstanceByTime) {
    // The gap runs from start to start. With parts of 1800 seconds, a gap of 7200 leaves 5400
    // between the end of one and the start of the next, and 16200 leaves 14400, more than the
    // 10800 of three hours. Each expected string is one location: its instance, then its locators,
    // separated by commas.
    struct Case {
        unsigned gap;
        std::vector<std::string> expected;
    } cases[] = {
        {2 * 3600, {"#i1," + url(SID, 1, T0, 1800) + "," + url(SID, 2, T0 + 2 * 3600, 1800)}},
        // Two locations, in the order first seen.
        {4 * 3600 + 1800, {"#i1," + url(SID, 2, T0 + 4 * 3600 + 1800, 1800), "#i1," + url(SID, 1, T0, 1800)}},
    };
    for (const Case& c : cases) {
        // Both cases use event ids 1 and 2 and the same CRID. In a shared source the second case
        // would count as a schedule change of the first one's event 2.
        LocationDataSourceEIT fresh(nullptr, &cache, nullptr, &clock);
        // The later part first: the location keeps its locators in start order.
        Bytes section = scheduleSection(SID, {event(2, T0 + c.gap, 1800, ids("/split#i1")), event(1, T0, 1800, ids("/split#i1"))});
        fresh.update(RawEITSection(section.data(), static_cast<unsigned>(section.size())), EITEventTimeRange());
        Resolution r = resolveIn(fresh, "crid://fp.bbc.co.uk/split");
        ASSERT_TRUE(r.found) << c.gap;
        EXPECT_EQ(c.expected, r.results) << c.gap;
    }
}

TEST_F(LocationDataSource, APartBridgingTwoLocationsJoinsThem) {
    deliver(SID, {event(1, T0, 3600, ids("/film#a")), event(3, T0 + 6 * 3600, 3600, ids("/film#a"))});
    EXPECT_EQ(2u, resolve("crid://fp.bbc.co.uk/film").results.size());
    // Events 1 and 3 lie five hours apart, from T0 + 1 h to T0 + 6 h, hence two locations. Event 2
    // runs from T0 + 3 h to T0 + 4 h, two hours from either, so it belongs to both and they have
    // to become one.
    deliver(SID, {event(2, T0 + 3 * 3600, 3600, ids("/film#a"))});
    EXPECT_EQ(std::vector<std::string>{"#a," + url(SID, 1, T0, 3600) + "," + url(SID, 2, T0 + 3 * 3600, 3600) + "," +
                                       url(SID, 3, T0 + 6 * 3600, 3600)},
              resolve("crid://fp.bbc.co.uk/film").results);
}

// Same programme and same start on two services: without an instance nothing says that the
// broadcasts belong together, so each stays a result of its own.
TEST_F(LocationDataSource, BroadcastsWithoutInstanceAreLocationsOfTheirOwn) {
    deliver(SID, {event(1, T0, 3600, ids("/news"))});
    deliver(SID2, {event(7, T0, 3600, ids("/news"))});
    EXPECT_EQ((std::vector<std::string>{url(SID, 1, T0, 3600), url(SID2, 7, T0, 3600)}), resolve("crid://fp.bbc.co.uk/news").results);
}

TEST_F(LocationDataSource, RequestedInstanceSelectsItsLocation) {
    deliver(SID, {event(1, T0, 3600, ids("/ep#x")), event(2, T0 + 12 * 3600, 3600, ids("/ep#y"))});
    EXPECT_EQ(std::vector<std::string>{"#y," + url(SID, 2, T0 + 12 * 3600, 3600)}, resolve("crid://fp.bbc.co.uk/ep#y").results);
    // A known programme with an unknown instance is still found, only with an empty list. That
    // differs from an unknown programme, for which found is false.
    Resolution none = resolve("crid://fp.bbc.co.uk/ep#z");
    EXPECT_TRUE(none.found);
    EXPECT_TRUE(none.results.empty());
}

TEST_F(LocationDataSource, SeriesListsItsProgrammesAndMadeUpOnes) {
    Bytes withoutProgramme = ukSpecifier() + seriesCrid("/series");
    // A new programme whose event names its series twice, spelt two ways: listed once.
    Bytes seriesTwice = ukSpecifier() + programmeCrid("/ep4") + seriesCrid("/series") + seriesCrid("crid://fp.bbc.co.uk/SERIES");
    // Events 1 and 3 are both ep1, so the series lists it once, at its first place. Event 2 names
    // only the series and needs a made-up programme to be listed at all.
    deliver(SID, {event(1, T0, 3600, ids("/ep1", "/series")), event(2, T0 + 86400, 3600, withoutProgramme),
                  event(3, T0 + 2 * 86400, 3600, ids("/ep1", "crid://fp.bbc.co.uk/SERIES")), event(4, T0 + 3 * 86400, 3600, seriesTwice)});
    Resolution r = resolve("crid://FP.bbc.co.uk/Series");
    ASSERT_TRUE(r.found);
    EXPECT_EQ(AnyLocationDataSource::RESOLUTION_GROUP, r.type);
    EXPECT_EQ(0, r.acquire);
    // The made-up CRID is the authority followed by the event's whole locator, which makes it
    // unique to the broadcast and lets it be resolved like any other programme.
    std::string madeUp = "crid://fp.bbc.co.uk/" + url(SID, 2, T0 + 86400, 3600);
    EXPECT_EQ((std::vector<std::string>{"crid://fp.bbc.co.uk/ep1", madeUp, "crid://fp.bbc.co.uk/ep4"}), r.results);
    EXPECT_EQ(std::vector<std::string>{url(SID, 2, T0 + 86400, 3600)}, resolve(madeUp).results);
}

TEST_F(LocationDataSource, EventsWithoutTheUkSpecifierAreIgnored) {
    // One event has no specifier, the other a different one. Neither may leave anything in the
    // tables, even though both carry a well-formed programme CRID.
    deliver(SID, {event(1, T0, 3600, programmeCrid("/ep1")), event(2, T0, 3600, testsection::specifier(0x28) + programmeCrid("/ep2"))});
    EXPECT_FALSE(resolve("crid://fp.bbc.co.uk/ep1").found);
    EXPECT_FALSE(resolve("crid://fp.bbc.co.uk/ep2").found);
    EXPECT_EQ("", source.describeTables());
}

// The descriptors' CRIDs arrive in lower case; an authority from the SDT keeps its spelling.
TEST_F(LocationDataSource, LetterCaseFindsTheStoredSpelling) {
    const unsigned SID3 = 0x1046;
    authorities.set(ONID, SID3, "FP.bbc.CO.uk");
    // This delivery comes first, so its authority spelling is the one the series result shows. The
    // second delivery spells the authority in lower case and must add a broadcast to the same
    // programme, not start another.
    deliver(SID3, {event(1, T0, 3600, ids("/Drama/Ep1", "/Drama"))});
    deliver(SID, {event(2, T0 + 7200, 3600, ids("/drama/ep1"))});
    EXPECT_EQ(2u, resolve("CRID://fp.BBC.CO.UK/DRAMA/EP1").results.size());
    EXPECT_EQ(std::vector<std::string>{"crid://FP.bbc.CO.uk/drama/ep1"}, resolve("crid://fp.bbc.co.uk/DRAMA").results);
}

TEST_F(LocationDataSource, UnknownOrMalformedCridsAreNotFound) {
    deliver(SID, {event(1, T0, 3600, ids("/ep1"))});
    // In turn: an unknown path, no path at all, an unknown authority, and text that is no CRID. In
    // each case the type must read as unknown.
    for (const char* crid : {"crid://fp.bbc.co.uk/ep2", "crid://fp.bbc.co.uk", "crid://other.tv/ep1", "crid"}) {
        Resolution r = resolve(crid);
        EXPECT_FALSE(r.found) << crid;
        EXPECT_EQ(AnyLocationDataSource::RESOLUTION_UNKNOWN, r.type) << crid;
    }
    // Outside a phase nothing is resolved.
    Resolution outside;
    // The CRID asked for is one the tables hold, so only the missing phase can be the reason for
    // the refusal.
    ArrayOfUString* out = nullptr;
    EXPECT_FALSE(source.resolveCrid("crid://fp.bbc.co.uk/ep1", outside.type, outside.status, outside.located, outside.acquire, &out));
}

TEST_F(LocationDataSource, OwnCridsResolveToTheirLocatorWithoutTheTables) {
    // Nothing has been delivered, so the answer can come only from the locator inside the CRID
    // itself.
    std::string locator = url(SID, 9, T0, 600);
    Resolution r = resolve(LocationDataSourceEIT::ownProgrammePrefix() + locator);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(AnyLocationDataSource::RESOLUTION_PROGRAMME, r.type);
    EXPECT_EQ(std::vector<std::string>{locator}, r.results);
}

// Among tens of thousands of CRIDs two share a hash: they stay two programmes.
TEST_F(LocationDataSource, ProgrammesOfCollidingHashesStayApart) {
    int authorityHash = cridHash(AUTHORITY, 0);
    // Guards the test data: the path hash is seeded with the authority's hash, and if the hash
    // function changed these two paths might no longer collide, and the test would pass without
    // proving anything.
    ASSERT_EQ(cridHash("/ep9143", authorityHash), cridHash("/ep10073000", authorityHash));
    deliver(SID, {event(1, T0, 3600, ids("/ep9143")), event(2, T0 + 7200, 3600, ids("/ep10073000"))});
    EXPECT_EQ(std::vector<std::string>{url(SID, 1, T0, 3600)}, resolve("crid://fp.bbc.co.uk/ep9143").results);
    EXPECT_EQ(std::vector<std::string>{url(SID, 2, T0 + 7200, 3600)}, resolve("crid://fp.bbc.co.uk/ep10073000").results);
}

TEST_F(LocationDataSource, UnknownServicesWaitForTheirSdtOrTheCache) {
    const unsigned LOST = 0x2000;
    // In the cache already: taken at once with the receiver's own authority.
    eitwriter::Event cached = event(5, T0, 3600, programmeCrid("/own"));
    // Event 5 is in the cache before its section arrives, event 6 is not, so exactly one locator
    // is left pending. Event 5 has no specifier among its descriptors and is still expected to
    // resolve.
    cache.put(ONID, TSID, LOST, cached);
    deliver(LOST, {cached, event(6, T0 + 3600, 3600, ids("/later"))});
    EXPECT_EQ(1u, source.pendingLocatorCount());
    UString fallback = CridAuthority::fallbackAuthority();
    EXPECT_EQ(1u, resolve(std::string("crid://") + fallback.charArray() + "/own").results.size());
}

TEST_F(LocationDataSource, AnSdtTakesThePendingEventsOfItsTransportStream) {
    ASSERT_TRUE(source.initialise());
    const unsigned LOST = 0x2000;
    deliver(LOST, {event(6, T0, 3600, ids("/later")), event(7, T0 + 3600, 3600, ids("/gone"))});
    deliver(scheduleSection(LOST, {event(8, T0, 3600, ids("/elsewhere"))}, TSID + 1));
    ASSERT_EQ(3u, source.pendingLocatorCount());
    // Put into the cache only after delivery, otherwise these events would have been taken at once
    // and not counted as pending. Event 7 is left out on purpose.
    cache.put(ONID, TSID, LOST, event(6, T0, 3600, ids("/later")));
    cache.put(ONID, TSID + 1, LOST, event(8, T0, 3600, ids("/elsewhere")));
    testsection::Service service;
    service.id = LOST;
    service.descriptors = testsection::descriptor(0x73, testsection::text("sdt.example.tv"));
    testsection::Header h;
    h.tid = 0x42;
    h.tidxt = TSID;
    Bytes section = testsection::make(h, testsection::sdtBody(ONID, {service}));
    CountedPointerOfSDT sdt(new SDT(0x11, TSID, ONID, true));
    ASSERT_TRUE(sdt->insert(RawSection(0x11, section.data(), static_cast<unsigned>(section.size()))));
    // Event 6 is taken under the authority the SDT gives its service, and event 7 is dropped.
    // Event 8 is cached too but belongs to TSID + 1, so it remains as the one pending locator. The
    // count is polled because the work may finish after update returns.
    source.update(sdt, true);
    // Both events of the SDT's stream leave (one taken, one the cache lacks); the other stream's stays.
    ASSERT_TRUE(testsupport::waitFor([&] { return source.pendingLocatorCount() == 1u; }));
    EXPECT_EQ(std::vector<std::string>{url(LOST, 6, T0, 3600)}, resolve("crid://sdt.example.tv/later").results);
    EXPECT_FALSE(resolve("crid://sdt.example.tv/gone").found);
    EXPECT_FALSE(resolve("crid://sdt.example.tv/elsewhere").found);
}

// House-keeping asks for one resolution per run, for an entry that gained something since.
TEST_F(LocationDataSource, HouseKeepingAsksOnceForEachChange) {
    HouseKeepingBookings bookings;
    bookings.book("crid://fp.bbc.co.uk/series", true);
    bookings.book("crid://fp.bbc.co.uk/single", false);
    deliver(SID, {event(1, T0, 3600, ids("/ep1", "/series")), event(2, T0, 3600, ids("/single"))});
    // Both booked entries have news, but a run asks for one resolution only; the other entry's
    // turn comes in the third run, once the first request is no longer scheduled.
    source.houseKeepNow(&bookings);
    EXPECT_EQ(1, bookings.requests.load());
    source.houseKeepNow(&bookings);  // still scheduled: nothing asked
    EXPECT_EQ(1, bookings.requests.load());
    bookings.scheduled = false;  // the booking system has run its pass
    source.houseKeepNow(&bookings);
    EXPECT_EQ(2, bookings.requests.load());
    bookings.scheduled = false;
    source.houseKeepNow(&bookings);
    EXPECT_EQ(2, bookings.requests.load());
    // The same broadcast again teaches nothing; a new one does.
    deliver(SID, {event(2, T0, 3600, ids("/single"))});
    source.houseKeepNow(&bookings);
    EXPECT_EQ(2, bookings.requests.load());
    // A different service and event id make this a new broadcast of the same programme, hence one
    // more request.
    deliver(SID2, {event(4, T0, 3600, ids("/single"))});
    source.houseKeepNow(&bookings);
    EXPECT_EQ(3, bookings.requests.load());
}

// A schedule change of a known event (same event id, new start or duration) replaces its times,
// keeps the locations' start order and counts as news for house-keeping; the same times again
// teach nothing. A move past the grouping window leaves no stale broadcast behind.
TEST_F(LocationDataSource, AMovedBroadcastTakesItsNewTimesAndAsksForAResolution) {
    // Each case moves event 2, first set at T0 + 3600 for 1800 seconds. The requests are those
    // beyond the first one: 0 when nothing changed, otherwise 1.
    struct Case {
        const char* what;
        unsigned start, duration;
        std::vector<std::string> expected;
        int requests;
    } cases[] = {
        {"unchanged", T0 + 3600, 1800, {"#p," + url(SID, 1, T0, 1800) + "," + url(SID, 2, T0 + 3600, 1800)}, 0},
        {"later", T0 + 3600 + 900, 1800, {"#p," + url(SID, 1, T0, 1800) + "," + url(SID, 2, T0 + 3600 + 900, 1800)}, 1},
        {"longer", T0 + 3600, 2700, {"#p," + url(SID, 1, T0, 1800) + "," + url(SID, 2, T0 + 3600, 2700)}, 1},
        {"before its first part", T0 - 3600, 1800, {"#p," + url(SID, 2, T0 - 3600, 1800) + "," + url(SID, 1, T0, 1800)}, 1},
        {"next day", T0 + 86400, 1800, {"#p," + url(SID, 1, T0, 1800), "#p," + url(SID, 2, T0 + 86400, 1800)}, 1},
    };
    for (const Case& c : cases) {
        LocationDataSourceEIT fresh(nullptr, &cache, nullptr, &clock);
        auto deliverTo = [&](const Bytes& section) {
            fresh.update(RawEITSection(section.data(), static_cast<unsigned>(section.size())), EITEventTimeRange());
        };
        deliverTo(scheduleSection(SID, {event(1, T0, 1800, ids("/split#p", "/serial")), event(2, T0 + 3600, 1800, ids("/split#p", "/serial"))}));
        HouseKeepingBookings bookings;
        bookings.book("crid://fp.bbc.co.uk/split", false);
        // Uses up the news of the first delivery, so that a later request can only come from the
        // moved event. The flag is then cleared, because a request still scheduled would hold back
        // the next one.
        fresh.houseKeepNow(&bookings);
        ASSERT_EQ(1, bookings.requests.load()) << c.what;
        bookings.scheduled = false;

        deliverTo(scheduleSection(SID, {event(2, c.start, c.duration, ids("/split#p", "/serial"))}));
        EXPECT_EQ(c.expected, resolveIn(fresh, "crid://fp.bbc.co.uk/split").results) << c.what;
        // The series must still list the programme once: a move changes times and must not enter
        // the programme again.
        EXPECT_EQ(std::vector<std::string>{"crid://fp.bbc.co.uk/split"}, resolveIn(fresh, "crid://fp.bbc.co.uk/serial").results) << c.what;
        fresh.houseKeepNow(&bookings);
        EXPECT_EQ(1 + c.requests, bookings.requests.load()) << c.what;
    }
}

// A broadcast moved later keeps its programme until two hours after its new end.
TEST_F(LocationDataSource, AMovedBroadcastKeepsItsProgrammeUntilTwoHoursAfterItsNewEnd) {
    deliver(SID, {event(1, T0, 3600, ids("/late"))});
    deliver(SID, {event(1, T0 + 1800, 3600, ids("/late"))});
    // The first end was T0 + 3600, so the old expiry was T0 + 10800 and the clock is one second
    // past it. The new end, T0 + 5400, moves the expiry to T0 + 12600, and the second check stands
    // one second after that.
    clock.now = T0 + 3600 + 7200 + 1;  // past the first expiry
    source.houseKeepNow(nullptr);
    EXPECT_EQ(std::vector<std::string>{url(SID, 1, T0 + 1800, 3600)}, resolve("crid://fp.bbc.co.uk/late").results);
    clock.now = T0 + 1800 + 3600 + 7200 + 1;
    source.houseKeepNow(nullptr);
    EXPECT_FALSE(resolve("crid://fp.bbc.co.uk/late").found);
}

TEST_F(LocationDataSource, HouseKeepingForgetsProgrammesTwoHoursAfterTheirEnd) {
    deliver(SID, {event(1, T0, 3600, ids("/ep1", "/series")), event(2, T0 + 86400, 3600, ids("/ep2", "/series")),
                  event(3, T0 + 2 * 86400, 3600, ids("/ep3", "/series"))});
    clock.now = T0 + 3600 + 7200;  // expiry of ep1 exactly: kept
    // Without bookings there is nobody to ask for a resolution, but old programmes are still
    // forgotten.
    source.houseKeepNow(nullptr);
    EXPECT_TRUE(resolve("crid://fp.bbc.co.uk/ep1").found);
    clock.now += 1;
    source.houseKeepNow(nullptr);
    EXPECT_FALSE(resolve("crid://fp.bbc.co.uk/ep1").found);
    EXPECT_EQ((std::vector<std::string>{"crid://fp.bbc.co.uk/ep2", "crid://fp.bbc.co.uk/ep3"}),
              resolve("crid://fp.bbc.co.uk/series").results);
    // The series, shortened, still knows what it holds: repeats of ep2 and ep3 add nothing, ep4
    // comes last.
    deliver(SID, {event(2, T0 + 86400, 3600, ids("/ep2", "/series")), event(3, T0 + 2 * 86400, 3600, ids("/ep3", "/series")),
                  event(4, T0 + 3 * 86400, 3600, ids("/ep4", "/series"))});
    EXPECT_EQ((std::vector<std::string>{"crid://fp.bbc.co.uk/ep2", "crid://fp.bbc.co.uk/ep3", "crid://fp.bbc.co.uk/ep4"}),
              resolve("crid://fp.bbc.co.uk/series").results);
    // One second past the expiry of ep4, the last to end. With no programme left the series itself
    // has to go, not stay behind as an empty group.
    clock.now = T0 + 3 * 86400 + 3600 + 7201;
    source.houseKeepNow(nullptr);
    EXPECT_FALSE(resolve("crid://fp.bbc.co.uk/series").found);
}

// Schedule data arriving during a phase asks the phase to end and waits for the tables.
TEST_F(LocationDataSource, IntakeDuringAPhaseRaisesTheAbortRequest) {
    ASSERT_TRUE(source.startResolutionPhase());
    EXPECT_FALSE(source.abortResolutionPhase());
    std::atomic<bool> delivered{false};
    // Delivery needs a thread of its own, since update does not return while the phase is open.
    // The flag is atomic because both threads use it.
    std::thread hub([&] {
        deliver(SID, {event(1, T0, 3600, ids("/ep1"))});
        delivered = true;
    });
    // Polled, because the thread may not have reached update yet. Once the request is seen,
    // delivered must still be false: the intake has asked but not got in.
    ASSERT_TRUE(testsupport::waitFor([&] { return source.abortResolutionPhase(); }));
    EXPECT_FALSE(delivered.load());
    // Has to come before the join: the thread is waiting for the phase to end, and joining first
    // would block for good.
    source.endResolutionPhase();
    hub.join();
    EXPECT_TRUE(delivered.load());
    EXPECT_TRUE(resolve("crid://fp.bbc.co.uk/ep1").found);
    // The request must not outlast the phase it was meant for, or later phases would be told to
    // stop with no intake waiting.
    EXPECT_FALSE(source.abortResolutionPhase());
}
