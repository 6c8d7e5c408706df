// The RCT hub on synthetic related content tables handed to the simulated demux (no capture
// carries one), and the related content client's items: CRIDs repaired or refused, versions.
#include "slx/acquisition/AnyChannelLookup.h"
#include "slx/acquisition/AnyControlTaskPoster.h"
#include "slx/acquisition/AnyRCTClient.h"
#include "slx/acquisition/CridAuthority.h"
#include "slx/acquisition/DummyRCTHub.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/RCTClient.h"
#include "slx/acquisition/RCTHub.h"
#include "slx/acquisition/RelatedContentMessage.h"
#include "slx/tables/RawSection.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/support/RctSectionBuilder.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace {

using sihubtest::Bytes;
using testrct::Link;
using testrct::rctSection;

// The first test announces this PID to the hub and feeds its sections on it, and table() builds
// its RCTs with the same number.
const unsigned kPid = 0x1F0;
const TransportStreamAddress kKnown(21);
const TransportStreamAddress kUnknown(30);

// A service list of a single multiplex. Address 21 gives channel 4096, and channel 4096 gives ONID
// 0x233A, which is 9018 in decimal and appears as "o9018" in the recorded calls. On failure the
// output arguments stay untouched.
class Channels : public AnyChannelLookup {
public:
    bool lookupChannel(const TransportStreamAddress& address, int& channel) const override {
        if (address != kKnown) return false;
        channel = 4096;
        return true;
    }
    bool lookupChannel(int channel, unsigned& nid, unsigned& onid, unsigned& tsid) const override {
        if (channel != 4096) return false;
        nid = 0x3001;
        onid = 0x233A;
        tsid = 4164;
        return true;
    }
};

// Writes each callback as a short string in order of arrival, so a test can compare a whole
// history at once: "u5v2" is an update for service 5 at version 2, "s5" a service id, "bad" a lost
// or unknown ONID. The mutex lets a test poll while calls still come in.
class RctRecorder : public AnyRCTClient {
public:
    void update(const CountedPointerOfRCT& rct, unsigned version) override { add("u" + std::to_string(rct->serviceId()) + "v" + std::to_string(version)); }
    void updateServiceId(unsigned id) override { add("s" + std::to_string(id)); }
    void updateOnid(unsigned onid) override { add("o" + std::to_string(onid)); }
    void updateBadOnid() override { add("bad"); }
    void valid(const CountedPointerOfRCT& rct) override { add("valid" + std::to_string(rct->serviceId())); }
    // Returns a copy made under the lock, so the comparison afterwards needs no lock.
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

private:
    void add(const std::string& c) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(c);
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

typedef std::vector<std::string> Calls;

}  // namespace

TEST(RCTHub, TablesReachTheClientsWhenCompleteAndOncePerVersion) {
    ASSERT_TRUE(QuoltTimerInitialise());
    // The demux is one shared instance, so it is reset before the bank and the hub are set up.
    Demux::instance().reset();
    FilterBank bank(ZAZ_SOURCE_TS_FILE_PLAYER);
    ASSERT_TRUE(bank.initialise());
    Channels channels;
    // The 0 is the tuner index the hub answers to: tuner0 below matches it, tuner1 does not.
    RCTHub hub(0, bank);
    ASSERT_TRUE(hub.initialise(channels));
    RctRecorder client;
    hub.registerForUpdates(client);
    sihubtest::IndexTuner tuner0(0), tuner1(1);
    sihubtest::Feeder feeder;
    auto feed = [&](const Bytes& s) { feeder.feed(kPid, s, hub.sectionPool()); };

    hub.lockSucceeded(kUnknown, VectorRazidud_uint8(), tuner0);
    hub.lockSucceeded(kKnown, VectorRazidud_uint8(), tuner1);
    EXPECT_EQ(Calls{"bad"}, client.calls()) << "a multiplex the service list does not know; another tuner's lock is not ours";
    // The lock leads from address 21 through channel 4096 to ONID 9018. The calls are compared
    // without waiting, so the hub must have made them before these two methods return.
    hub.lockSucceeded(kKnown, VectorRazidud_uint8(), tuner0);
    hub.serviceIdUpdated(5);
    EXPECT_EQ((Calls{"bad", "o9018", "s5"}), client.calls());
    EXPECT_EQ(unsigned(RCTHub::NO_PID), hub.currentPid());

    hub.pidUpdated(kPid, freesat::LINKAGE_TYPE_NONE);
    // The new PID need not be in use when pidUpdated returns. Feeding starts once the hub reports
    // it and the pool has its one entry.
    ASSERT_TRUE(hubtest::waitFor([&] { return hub.currentPid() == kPid && hub.sectionPool().entryCount() == 1; }));
    client.clear();
    // The last three arguments are section number, last section number and version: 0, 1, 2 is the
    // first of two sections of version 2. The flag before them marks a table for any service.
    feed(rctSection(5, {Link()}, Bytes(), false, 0, 1, 2));
    EXPECT_TRUE(client.calls().empty()) << "one section of two";
    feed(rctSection(5, {Link()}, Bytes(), false, 1, 1, 2));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.calls() == Calls{"u5v2"}; }));
    // A repeat of a section already held. The exact list compared after version 3 shows that it
    // gave no call.
    feed(rctSection(5, {Link()}, Bytes(), false, 1, 1, 2));
    // Version 3 arrives while version 4 is incomplete: the pending table is replaced, the old
    // sections dropped; version 3 completes and replaces version 2.
    feed(rctSection(5, {Link()}, Bytes(), false, 0, 1, 4));
    feed(rctSection(5, {Link()}, Bytes(), false, 0, 1, 3));
    feed(rctSection(5, {Link()}, Bytes(), false, 1, 1, 3));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.calls().size() == 2; }));
    EXPECT_EQ((Calls{"u5v2", "u5v3"}), client.calls());

    // Section 0 with last section 0 makes a complete table, so these two feeds add one call each
    // and the count goes from 2 to 4.
    feed(rctSection(7, {Link()}, Bytes(), false, 0, 0, 1));
    feed(rctSection(9, {Link()}, Bytes(), true, 0, 0, 1));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.calls().size() == 4; }));
    ArrayOfRCTEntry entries;
    EXPECT_TRUE(hub.getRCTs(5, entries));
    ASSERT_EQ(2u, entries.size()) << "service 5's table and the one for any service";
    EXPECT_EQ(5u, entries[0].rct->serviceId());
    EXPECT_TRUE(entries[1].rct->ignoreServiceId());
    // The array is used again: it held two entries and now holds one, so getRCTs replaces its
    // contents instead of appending. Service 8 has no table of its own and gets just the one for
    // any service.
    EXPECT_TRUE(hub.getRCTs(8, entries));
    EXPECT_EQ(1u, entries.size());

    // A repeated section of an unchanged table is normally silent. After this request it is
    // answered with valid instead of update.
    hub.forceRCTCacheValidation(7);
    feed(rctSection(7, {Link()}, Bytes(), false, 0, 0, 1));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.calls().size() == 5; }));
    EXPECT_EQ("valid7", client.calls().back());

    // Registered again: one slot, the tables offered again.
    client.clear();
    hub.registerForUpdates(client);
    // Three tables are held by now: service 5 at version 3, service 7, and the one for any
    // service.
    ASSERT_TRUE(hubtest::waitFor([&] { return client.calls().size() == 3; }));
    hub.lostLock(kKnown, tuner0);
    EXPECT_EQ("bad", client.calls().back());
    // The client is declared after the hub and so destroyed before it. The hub must let go of it
    // first.
    hub.deregisterFromUpdates(client);

    // The dummy initialises like the real hub but has no tables and follows no linkage type.
    DummyRCTHub dummy;
    EXPECT_TRUE(dummy.initialise(channels));
    EXPECT_FALSE(dummy.getRCTs(5, entries));
    EXPECT_FALSE(dummy.hasLinkageType(freesat::LINKAGE_TYPE_NONE));
}

namespace {

// Turns posted messages into text: "series " if the item is one, then the CRID, "@" and the
// service id. A message of another type becomes "none".
class ControlTask : public AnyControlTaskPoster {
public:
    bool postMessage(AnyMessage* message) override {
        if (message->type() == RelatedContentMessage::TYPE) {
            // The cast is valid because the type was compared first. The item is a reference into
            // the message, so its text is built before the delete below.
            const RelatedContent& item = static_cast<RelatedContentMessage*>(message)->relatedContent();
            posted.push_back(std::string(item.series() ? "series " : "") + item.uri().charArray() + "@" + std::to_string(item.serviceId()));
        } else {
            posted.push_back("none");
        }
        // The poster owns the message it is given and must delete it on both paths.
        delete message;
        return true;
    }
    std::vector<std::string> posted;
};

// Knows an authority for one pair of ids, ONID 0x233A with service 4352. Service 4353 is thus the
// case without one.
class Authorities : public AnyCridAuthoritySource {
public:
    bool getAuthority(UString& authority, unsigned onid, unsigned serviceId) override {
        if (onid != 0x233A || serviceId != 4352) return false;
        authority = "fp.bbc.co.uk";
        return true;
    }
};

// Builds a complete RCT from a single section, so it can go straight to a client without a hub.
CountedPointerOfRCT table(unsigned service, const std::vector<Link>& links, unsigned version, bool anyService = false) {
    // Static, and nothing is erased from it, so the bytes outlive the RCT that is returned.
    static std::vector<Bytes> kept;  // the table's sections point into their bytes
    kept.push_back(rctSection(service, links, Bytes(), anyService, 0, 0, version));
    const Bytes& s = kept.back();
    RawSection raw(kPid, s.data(), static_cast<unsigned>(s.size()));
    CountedPointerOfRCT rct(new RCT(kPid, service, RCT::ignoreServiceId(raw)));
    EXPECT_TRUE(rct->insert(raw));
    return rct;
}

// The term decides the kind of item: 5 gives a "series" item in the test of versions below, the
// default 2 a plain one.
Link link(const char* uri, unsigned term = 2) {
    Link l;
    l.uri = uri;
    l.term = term;
    return l;
}

}  // namespace

TEST(RCTClient, LinksBecomeItemsWithRepairedCridsOrAreSkipped) {
    Authorities authorities;
    // The source is installed for the whole process and is a local object here, so the test must
    // take it out again before it returns.
    CridAuthority::install(&authorities);
    // A leading slash needs an authority and a scheme, a bare authority with a path just the
    // scheme, and an existing scheme keeps its letter case. A port, a user part, a missing path or
    // another scheme gets the link refused.
    struct Case {
        const char* uri;
        unsigned service;
        const char* posted;  // null: skipped
    } cases[] = {
        {"/series/1", 4352, "crid://fp.bbc.co.uk/series/1@4352"},
        {"/series/1", 4353, nullptr},  // no authority for the service: no scheme, no CRID
        {"bbc.co.uk/abc", 4353, "crid://bbc.co.uk/abc@4353"},
        {"crid://bbc.co.uk/abc?x=1#f", 4353, "crid://bbc.co.uk/abc?x=1#f@4353"},
        {"CRID://bbc.co.uk/abc", 4353, "CRID://bbc.co.uk/abc@4353"},
        {"crid://bbc.co.uk:80/abc", 4353, nullptr},
        {"crid://me@bbc.co.uk/abc", 4353, nullptr},
        {"crid://bbc.co.uk", 4353, nullptr},
        {"http://bbc.co.uk/abc", 4353, nullptr},
    };
    // A new client for each case makes version 1 new every time, so "none" comes first even when
    // the link is skipped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        ControlTask task;
        RCTClient client;
        ASSERT_TRUE(client.Initialise(task));
        client.updateOnid(0x233A);
        client.updateServiceId(c.service);
        client.update(table(c.service, {link(c.uri)}, 1), 1);
        std::vector<std::string> expected = {"none"};
        if (c.posted != nullptr) expected.push_back(c.posted);
        EXPECT_EQ(expected, task.posted);
    }
    CridAuthority::install(nullptr);
}

TEST(RCTClient, VersionsAndKnownIds) {
    ControlTask task;
    RCTClient client;
    ASSERT_TRUE(client.Initialise(task));
    CountedPointerOfRCT v3 = table(7, {link("a.b/1", 5), link("a.b/2")}, 3);
    client.update(v3, 3);
    EXPECT_EQ(std::vector<std::string>{"none"}, task.posted) << "without the ids only the version is told";
    unsigned value = 0;
    EXPECT_FALSE(client.getOnid(value));
    client.updateOnid(0x233A);
    // The client's own service is 99, but the table is for service 7 and its items keep 7.
    client.updateServiceId(99);
    task.posted.clear();
    // Version 3 was remembered from the first update although the ids were missing then, so "none"
    // is not posted again.
    client.update(v3, 3);
    EXPECT_EQ((std::vector<std::string>{"series crid://a.b/1@7", "crid://a.b/2@7"}), task.posted) << "the same version: items only";
    task.posted.clear();
    // No authority source is installed in this test, so "/x" cannot become a CRID.
    client.update(table(7, {link("/x")}, 16), 16);
    EXPECT_EQ(std::vector<std::string>{"none"}, task.posted) << "16 is no new version; no item: drop what is held";
    task.posted.clear();
    // The table says service 1 but is marked for any service, so the item gets 99. Version 4 is
    // new, hence the "none" before it.
    client.update(table(1, {link("a.b/3")}, 4, true), 4);
    EXPECT_EQ((std::vector<std::string>{"none", "crid://a.b/3@99"}), task.posted) << "a table for any service takes the client's service";
    // A bad ONID clears the ONID alone; the service id stays known.
    client.updateBadOnid();
    EXPECT_FALSE(client.getOnid(value));
    EXPECT_TRUE(client.getServiceId(value));
    EXPECT_EQ(99u, value);
}
