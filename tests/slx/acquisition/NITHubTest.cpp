// The NIT hub on sections handed to the simulated demux: the Astra NIT of three sections and the
// Australian capture's two networks beside libdvbpsi, custom NITs (a cut-short container ends the
// walk), validation, and the network name, target region and region name queries.
#include "slx/acquisition/CustomNITContainer.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/NITClient.h"
#include "slx/acquisition/NITHub.h"
#include "slx/core/SIText.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/SectionReassembler.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace {

using sihubtest::Bytes;
using sihubtest::nitSection;
using testsection::operator+;

// The network whose NITs only mark how far the hub has got (NitRecorder counts them apart).
const unsigned kMarkNetwork = 0x3FFF;

class NitRecorder : public NITClient {
public:
    void update(const CountedPointerOfNIT& nit, bool fresh) override { add('u', nit->networkId(), fresh); }
    void valid(const CountedPointerOfNIT& nit) override { add('v', nit->networkId(), true); }
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    size_t count() const { return calls().size(); }
    unsigned marks() const { return m_marks.load(); }

private:
    void add(char kind, unsigned networkId, bool fresh) {
        if (networkId == kMarkNetwork) {
            if (kind == 'u' && fresh) ++m_marks;
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(std::string(1, kind) + std::to_string(networkId) + (fresh ? "" : "-stale"));
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::atomic<unsigned> m_marks{0};
};

using sihubtest::kAnalogue;
using sihubtest::kHere;

class NITHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        Demux::instance().reset();
        ASSERT_TRUE(m_bank.initialise());
        m_hub.reset(new NITHub(m_bank));
        ASSERT_TRUE(m_hub->initialise());
    }
    void TearDown() override { m_hub.reset(); }

    void lock(const TransportStreamAddress& address) { m_hub->lockSucceeded(address, VectorRazidud_uint8(), m_tuner); }
    void feed(const Bytes& section) { m_feeder.feed(0x10, section, m_hub->sectionPool()); }
    // Returns once the hub has handled every section fed before: a NIT of the mark network, in a
    // version of its own, reaches the client (sections of a PID reach the hub in order).
    void settle(const NitRecorder& client, unsigned pid = 0x10) {
        unsigned before = client.marks();
        m_feeder.feed(pid, nitSection(0x40, kMarkNetwork, m_markVersion++ % 32, 0, 0, Bytes()), m_hub->sectionPool());
        ASSERT_TRUE(hubtest::waitFor([&] { return client.marks() > before; }, 30000));
    }

    FilterBank m_bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    sihubtest::IndexTuner m_tuner;
    sihubtest::Feeder m_feeder;
    std::unique_ptr<NITHub> m_hub;
    unsigned m_markVersion = 0;
};

Bytes name(const char* text) { return testsection::descriptor(0x40, testsection::text(text)); }

// The completion of a custom NIT: the entries it was given.
struct Completion {
    static void done(ArrayOfNITEntry& entries, void* user) {
        Completion* self = static_cast<Completion*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->networks.clear();
        for (const NITEntry& e : entries) self->networks.push_back(e.nit()->networkId());
        ++self->calls;
    }
    std::mutex mutex;
    std::vector<unsigned> networks;
    int calls = 0;
    int callCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
};

}  // namespace

TEST_F(NITHubTest, CapturedNitsArePublishedWhenCompleteWithTheNamesLibdvbpsiDecodes) {
    struct Case {
        const char* file;
        std::vector<unsigned> networks;
    } cases[] = {{"astra19e-canalplus-sections.bin", {1}}, {"au-dvbt-nit-lcn.ts", {0x321D, 0x321B}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_hub.reset(new NITHub(m_bank));
        ASSERT_TRUE(m_hub->initialise());
        NitRecorder client;
        m_hub->registerForUpdates(client);
        lock(kHere);
        dvbpsipeer::SiDecoder decoder;
        std::vector<dvbpsipeer::NitRecord> decoded;
        std::vector<Bytes> sections;
        for (const testsupport::TsSection& s : testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + c.file)) {
            if (s.bytes.empty() || s.bytes[0] != 0x40) continue;
            sections.push_back(s.bytes);
            dvbpsipeer::SiDecoder::Completed done = decoder.feed(s.bytes);
            decoded.insert(decoded.end(), done.nits.begin(), done.nits.end());
        }
        ASSERT_EQ(c.networks.size(), decoded.size());
        for (size_t i = 0; i < sections.size(); ++i) {
            if (i + 1 == sections.size() && c.networks.size() == 1) {
                ArrayOfNITEntry before;
                m_hub->getNITs(before);
                EXPECT_EQ(0u, before.size()) << "not before the last of its " << sections.size() << " sections";
            }
            feed(sections[i]);
        }
        ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == c.networks.size(); }));
        ArrayOfNITEntry entries;
        m_hub->getNITs(entries);
        ASSERT_EQ(c.networks.size(), entries.size());
        for (size_t i = 0; i < c.networks.size(); ++i) {
            EXPECT_EQ(c.networks[i], entries[i].nit()->networkId());
            const dvbpsipeer::NitRecord* peer = nullptr;
            for (const dvbpsipeer::NitRecord& r : decoded) peer = r.networkId == c.networks[i] ? &r : peer;
            ASSERT_NE(nullptr, peer);
            EXPECT_EQ(peer->version, entries[i].nit()->version());
            UString ours, theirs;
            ASSERT_TRUE(m_hub->networkName(ours, c.networks[i]));
            SIText::extractLongName(quolt::String(peer->networkName.data(), static_cast<unsigned>(peer->networkName.size())), theirs);
            EXPECT_EQ(theirs, ours);
            EXPECT_FALSE(ours.empty());
        }
        m_hub->deregisterFromUpdates(client);
    }
}

// Custom NIT sections replace the broadcast ones until the hub reverts; a container whose last
// section is cut short ends the walk there.
TEST_F(NITHubTest, CustomNitsReplaceTheBroadcastOnesUntilReverted) {
    NitRecorder client;
    m_hub->registerForUpdates(client);
    lock(kHere);
    Bytes a0 = nitSection(0x40, 0x3001, 5, 0, 1, name("Custom"));
    Bytes a1 = nitSection(0x40, 0x3001, 5, 1, 1, Bytes());
    Bytes both = a0 + a1;
    Completion completion;
    std::unique_ptr<CustomNITContainer> container(CustomNITContainer::builder(static_cast<unsigned>(both.size()), both.data()));
    ASSERT_TRUE(container->useCustomNIT());
    m_hub->receiveNITSections(*container, &Completion::done, &completion);
    ASSERT_TRUE(hubtest::waitFor([&] { return completion.callCount() == 1; }));
    EXPECT_EQ(std::vector<unsigned>{0x3001}, completion.networks);
    EXPECT_EQ(std::vector<std::string>{"u12289"}, client.calls()) << "one update for the custom network";

    feed(nitSection(0x40, 0x4002, 1, 0, 0, name("Broadcast")));
    NITEntry entry;
    EXPECT_FALSE(m_hub->getNIT(0x4002, entry)) << "broadcast sections are dropped";
    m_hub->revertToBroadcastNITables();
    EXPECT_FALSE(m_hub->getNIT(0x3001, entry));
    feed(nitSection(0x40, 0x4002, 1, 0, 0, name("Broadcast")));
    ASSERT_TRUE(hubtest::waitFor([&] { return m_hub->getNIT(0x4002, entry); }));

    // Network 0x5005 whole, then a section of 0x6006 missing its last ten bytes.
    Bytes whole = nitSection(0x40, 0x5005, 0, 0, 0, name("Whole"));
    Bytes cut = nitSection(0x40, 0x6006, 0, 0, 0, name("Cut short"));
    cut.resize(cut.size() - 10);
    Bytes bytes = whole + cut;
    std::unique_ptr<CustomNITContainer> shortOne(CustomNITContainer::builder(static_cast<unsigned>(bytes.size()), bytes.data()));
    m_hub->receiveNITSections(*shortOne, &Completion::done, &completion);
    ASSERT_TRUE(hubtest::waitFor([&] { return completion.callCount() == 2; }));
    EXPECT_EQ(std::vector<unsigned>{0x5005}, completion.networks);

    // A container that asks for nothing: the completion runs with no entry, nothing changes.
    std::unique_ptr<CustomNITContainer> empty(CustomNITContainer::builder(0, nullptr));
    EXPECT_FALSE(empty->useCustomNIT());
    m_hub->receiveNITSections(*empty, &Completion::done, &completion);
    ASSERT_TRUE(hubtest::waitFor([&] { return completion.callCount() == 3; }));
    EXPECT_TRUE(completion.networks.empty());
    EXPECT_TRUE(m_hub->getNIT(0x5005, entry));
    m_hub->deregisterFromUpdates(client);
}

TEST_F(NITHubTest, ValidationOfANetworkGivesValidOnItsNextSection) {
    NitRecorder client;
    m_hub->registerForUpdates(client);
    lock(kHere);
    feed(nitSection(0x40, 0x20FA, 30, 0, 0, name("F")));
    feed(nitSection(0x41, 0x20FB, 2, 0, 0, name("G")));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 2; }));
    m_hub->forceCacheValidation(0x20FA);
    feed(nitSection(0x41, 0x20FB, 2, 0, 0, name("G")));
    feed(nitSection(0x40, 0x20FA, 30, 0, 0, name("F")));
    feed(nitSection(0x40, 0x20FA, 30, 0, 0, name("F")));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 3; }));
    EXPECT_TRUE(hubtest::waitFor([&] { return client.count() > 3; }, 300) == false);
    EXPECT_EQ((std::vector<std::string>{"u8442", "u8443", "v8442"}), client.calls());
    EXPECT_TRUE(m_hub->activeNITfilter());
    EXPECT_TRUE(m_hub->isCacheUpdateComplete(ZIDAD_Time() + 20001));
    EXPECT_FALSE(m_hub->isCacheUpdateComplete(ZIDAD_Time()));
    m_hub->deregisterFromUpdates(client);
}

TEST_F(NITHubTest, NetworkNameTargetRegionAndRegionNameQueries) {
    NitRecorder client;
    m_hub->registerForUpdates(client);
    lock(kHere);
    Bytes multilingual = testsection::descriptor(0x5B, testsection::text("eng") + Bytes{7} + testsection::text("Network") +
                                                           testsection::text("swe") + Bytes{7} + testsection::text("Natverk"));
    Bytes networkRegions = testsection::extension(0x09, testsection::text("GBR") + Bytes{0x01, 1} + Bytes{0x01, 1});
    Bytes regionNames = testsection::extension(
        0x0A, testsection::text("GBRENG") + Bytes{0x40 | 5} + testsection::text("North") + Bytes{1} + Bytes{0x80 | 4} +
                  testsection::text("Leed") + Bytes{1, 2} + Bytes{0x80 | 4} + testsection::text("York") + Bytes{1, 3} + Bytes{0xC0 | 3} +
                  testsection::text("Bay") + Bytes{1, 2, 0, 9});
    Bytes twice = testsection::extension(0x09, testsection::text("GBR") + Bytes{0x02, 1, 2} + Bytes{0x02, 1, 2});
    std::vector<testsection::TransportStream> streams = {{10, 0x233A, twice}, {11, 0x233A, Bytes()}};
    feed(nitSection(0x40, 0x3005, 1, 0, 0, name("Plain") + multilingual + networkRegions + regionNames, streams));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 1; }));

    UString text;
    EXPECT_TRUE(m_hub->networkName(text, 0x3005));
    EXPECT_EQ("Plain", text);
    EXPECT_FALSE(m_hub->multilingualNetworkName(text, 0x3005)) << "no language list";
    struct Case {
        std::vector<const char*> languages;
        const char* name;
    } cases[] = {{{"swe", "eng"}, "Natverk"}, {{"fra", "eng"}, "Network"}, {{"fra"}, nullptr}};
    for (const Case& c : cases) {
        ArrayOfLanguageCode languages;
        for (const char* l : c.languages) languages.push_back(LanguageCode(l));
        m_hub->setNetworkNameLanguages(languages);
        UString found;
        EXPECT_EQ(c.name != nullptr, m_hub->multilingualNetworkName(found, 0x3005));
        if (c.name != nullptr) {
            EXPECT_STREQ(c.name, found.charArray());
        }
    }

    ArrayOfTargetRegion regions;
    DIRU_DVBService onTen = {0x3005, 0x233A, 10, 1}, onEleven = {0x3005, 0x233A, 11, 1}, elsewhere = {0x9999, 0x233A, 10, 1};
    EXPECT_TRUE(m_hub->queryTargetRegions(onTen, regions));
    EXPECT_EQ(1u, regions.size()) << "the same region twice is returned once";
    EXPECT_TRUE(m_hub->queryTargetRegions(onEleven, regions));
    EXPECT_EQ(2u, regions.size()) << "the network's regions, duplicates included";
    EXPECT_FALSE(m_hub->queryTargetRegions(elsewhere, regions));

    struct NameCase {
        TargetRegion region;
        std::vector<const char*> names;
    } nameCases[] = {
        {TargetRegion(0, 13, 1, 255, 0xFFFF), {}},
        {TargetRegion(1, 13, 1, 255, 0xFFFF), {"North"}},
        {TargetRegion(2, 13, 1, 2, 0xFFFF), {"Leed"}},
        {TargetRegion(2, 13, 1, 9, 0xFFFF), {}},
        {TargetRegion(3, 13, 1, 2, 9), {"Bay"}},
        {TargetRegion(2, 4, 1, 2, 0xFFFF), {}},
    };
    for (const NameCase& c : nameCases) {
        ArrayOfRegionName names;
        m_hub->queryRegionNames(c.region, names);
        ASSERT_EQ(c.names.size(), names.size()) << c.region.regionDepth();
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_STREQ(c.names[i], names[i].text().charArray());
    }
    m_hub->deregisterFromUpdates(client);
}

namespace {

const TransportStreamAddress kElsewhere(22);

// Network 0x3001 ("u12289" in a recorder) in one section of the version.
Bytes network(unsigned version) { return nitSection(0x40, 0x3001, version, 0, 0, name("Net")); }

}  // namespace

// A new version is assembled beside the published one, which stays until every section of the
// new one is in; then clients hear of it once. Repeats change nothing.
TEST_F(NITHubTest, ANewVersionReplacesThePublishedOneOnlyWhenWhole) {
    NitRecorder client;
    m_hub->registerForUpdates(client);
    lock(kHere);
    struct Step {
        const char* what;
        Bytes section;
        unsigned published;  // version of the published NIT afterwards, 0 for none
        size_t updates;      // calls the client has had
    } steps[] = {
        {"version 1, section 0 of 2", nitSection(0x40, 0x3001, 1, 0, 1, name("Net")), 0, 0},
        {"version 1, section 1 of 2", nitSection(0x40, 0x3001, 1, 1, 1, Bytes()), 1, 1},
        {"version 1 repeated", nitSection(0x40, 0x3001, 1, 0, 1, name("Net")), 1, 1},
        {"version 2, section 0 of 2", nitSection(0x40, 0x3001, 2, 0, 1, name("New")), 1, 1},
        {"version 2, section 0 again", nitSection(0x40, 0x3001, 2, 0, 1, name("New")), 1, 1},
        {"version 2, section 1 of 2", nitSection(0x40, 0x3001, 2, 1, 1, Bytes()), 2, 2},
        {"version 2 repeated", nitSection(0x40, 0x3001, 2, 1, 1, Bytes()), 2, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        feed(s.section);
        ASSERT_NO_FATAL_FAILURE(settle(client));
        NITEntry entry;
        EXPECT_EQ(s.published != 0, m_hub->getNIT(0x3001, entry));
        if (s.published != 0) {
            EXPECT_EQ(s.published, entry.nit()->version());
        }
        EXPECT_EQ(s.updates, client.count());
    }
    UString text;
    EXPECT_TRUE(m_hub->networkName(text, 0x3001));
    EXPECT_EQ("New", text);
    EXPECT_EQ((std::vector<std::string>{"u12289", "u12289"}), client.calls());
    m_hub->deregisterFromUpdates(client);
}

// A lock on another multiplex expires the cache: the NITs stay published, no longer fresh (a
// client registering now is offered them stale), and the new multiplex's NIT is announced as
// fresh even though its version did not change.
TEST_F(NITHubTest, AReTuneLeavesTheNitsStaleUntilTheNewMultiplexRepublishesThem) {
    NitRecorder before;
    m_hub->registerForUpdates(before);
    lock(kHere);
    feed(network(5));
    ASSERT_TRUE(hubtest::waitFor([&] { return before.count() == 1; }, 30000));

    lock(kElsewhere);
    NitRecorder after;
    m_hub->registerForUpdates(after);
    ASSERT_TRUE(hubtest::waitFor([&] { return after.count() == 1; }, 30000));
    EXPECT_EQ(std::vector<std::string>{"u12289-stale"}, after.calls()) << "acquired before the re-tune";
    NITEntry entry;
    ASSERT_TRUE(m_hub->getNIT(0x3001, entry)) << "still there for the getters";
    EXPECT_FALSE(entry.isFresh());

    feed(network(5));
    ASSERT_TRUE(hubtest::waitFor([&] { return before.count() == 2 && after.count() == 2; }, 30000));
    EXPECT_EQ((std::vector<std::string>{"u12289", "u12289"}), before.calls());
    EXPECT_EQ((std::vector<std::string>{"u12289-stale", "u12289"}), after.calls());
    ASSERT_TRUE(m_hub->getNIT(0x3001, entry));
    EXPECT_TRUE(entry.isFresh());
    m_hub->deregisterFromUpdates(before);
    m_hub->deregisterFromUpdates(after);
}

// A lost lock forgets the multiplex: regained on the same one, acquisition restarts and the same
// NIT is announced again. A second lock on the multiplex without a loss keeps what runs.
TEST_F(NITHubTest, ALockLostAndRegainedOnTheSameMultiplexRestartsAcquisition) {
    NitRecorder client;
    m_hub->registerForUpdates(client);
    lock(kHere);
    feed(network(5));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 1; }, 30000));

    m_hub->lostLock(kHere, m_tuner);
    EXPECT_FALSE(m_hub->activeNITfilter());
    lock(kHere);
    EXPECT_TRUE(m_hub->activeNITfilter()) << "the filter is asked for again at once";
    feed(network(5));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 2; }, 30000));
    EXPECT_EQ((std::vector<std::string>{"u12289", "u12289"}), client.calls());

    lock(kHere);
    feed(network(5));
    ASSERT_NO_FATAL_FAILURE(settle(client));
    EXPECT_EQ(2u, client.count()) << "the same multiplex again: the cache and the filter stay";
    m_hub->deregisterFromUpdates(client);
}

// Eight clients at most: a ninth is not taken and hears nothing, until a slot is freed.
TEST_F(NITHubTest, ANinthClientIsNotTakenUntilASlotIsFree) {
    std::vector<NitRecorder> clients(9);
    for (NitRecorder& c : clients) m_hub->registerForUpdates(c);
    lock(kHere);
    feed(network(5));
    feed(nitSection(0x41, 0x3002, 1, 0, 0, name("Other")));
    // Each NIT reaches the clients in one pass of the slots: once the last slot has the mark, every
    // slot has had every NIT before it.
    ASSERT_NO_FATAL_FAILURE(settle(clients[7]));
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ((std::vector<std::string>{"u12289", "u12290"}), clients[i].calls()) << i;
    EXPECT_TRUE(clients[8].calls().empty());

    m_hub->deregisterFromUpdates(clients[0]);
    m_hub->registerForUpdates(clients[8]);
    ASSERT_TRUE(hubtest::waitFor([&] { return clients[8].count() == 2; }, 30000));
    EXPECT_EQ((std::vector<std::string>{"u12289", "u12290"}), clients[8].calls()) << "offered the cache once taken";
    for (size_t i = 1; i < clients.size(); ++i) m_hub->deregisterFromUpdates(clients[i]);
}

// The satellite platform's PID (announced under linkage type 7) counts only in its mode; moving
// there expires the cache; the mode off returns to 0x10 and on again to the PID announced; a lock
// on another multiplex returns to 0x10 in any case.
TEST_F(NITHubTest, ThePlatformsAnnouncedPidMovesAcquisitionWhileItsModeIsOn) {
    const unsigned announced = 0x0BB8;
    NitRecorder client;
    m_hub->registerForUpdates(client);
    lock(kHere);
    feed(network(5));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 1; }, 30000));

    m_hub->pidUpdated(announced, static_cast<freesat::LinkageType>(7));
    EXPECT_EQ(0x10u, m_hub->currentPid()) << "outside the mode an announcement is ignored";
    EXPECT_FALSE(m_hub->hasLinkageType(static_cast<freesat::LinkageType>(7)));
    m_hub->setFreeSatelliteModeEnabled(true);
    EXPECT_TRUE(m_hub->hasLinkageType(static_cast<freesat::LinkageType>(7)));
    EXPECT_FALSE(m_hub->hasLinkageType(static_cast<freesat::LinkageType>(5)));
    m_hub->pidUpdated(announced, static_cast<freesat::LinkageType>(7));
    ASSERT_TRUE(hubtest::waitFor([&] { return m_hub->currentPid() == announced; }, 30000));
    NITEntry entry;
    ASSERT_TRUE(m_hub->getNIT(0x3001, entry));
    EXPECT_FALSE(entry.isFresh()) << "the move expires the cache";
    m_feeder.feed(announced, network(5), m_hub->sectionPool());
    EXPECT_TRUE(hubtest::waitFor([&] { return client.count() == 2; }, 30000)) << "taken from the new PID";
    EXPECT_EQ((std::vector<std::string>{"u12289", "u12289"}), client.calls());

    struct Step {
        const char* what;
        std::function<void()> act;
        unsigned pid;
    } steps[] = {
        {"mode off", [&] { m_hub->setFreeSatelliteModeEnabled(false); }, 0x10},
        {"mode on again", [&] { m_hub->setFreeSatelliteModeEnabled(true); }, announced},
        {"a lock elsewhere", [&] { lock(kElsewhere); }, 0x10},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_TRUE(hubtest::waitFor([&] { return m_hub->currentPid() == s.pid; }, 30000)) << s.what;
    }
    m_hub->setFreeSatelliteModeEnabled(false);
    m_hub->deregisterFromUpdates(client);
}

// Tuning an analogue channel removes the filter. A digital lock on another multiplex, or one
// after a lost lock, restarts acquisition at once; a lock on the multiplex the tuner had before
// leaves the hub without a filter (until its silence restart).
TEST_F(NITHubTest, AnAnalogueTuneRemovesTheFilterUntilADigitalLockRestartsIt) {
    struct Case {
        const char* what;
        bool loseLockFirst;
        TransportStreamAddress lockOn;
        bool filtered;
    } cases[] = {
        {"another multiplex", false, kElsewhere, true},
        {"the same multiplex after a lost lock", true, kHere, true},
        {"the same multiplex", false, kHere, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_hub.reset(new NITHub(m_bank));
        ASSERT_TRUE(m_hub->initialise());
        NitRecorder client;
        m_hub->registerForUpdates(client);
        lock(kHere);
        ASSERT_TRUE(m_hub->activeNITfilter());
        m_hub->tuneStarted(kAnalogue, m_tuner);
        EXPECT_FALSE(m_hub->activeNITfilter());
        EXPECT_TRUE(m_hub->sectionPool().isSuspended());
        if (c.loseLockFirst) m_hub->lostLock(kAnalogue, m_tuner);
        lock(c.lockOn);
        EXPECT_EQ(c.filtered, m_hub->activeNITfilter());
        EXPECT_FALSE(m_hub->sectionPool().isSuspended());
        if (c.filtered) {
            feed(network(5));
            EXPECT_TRUE(hubtest::waitFor([&] { return client.count() == 1; }, 30000));
            EXPECT_EQ(std::vector<std::string>{"u12289"}, client.calls());
        }
        m_hub->deregisterFromUpdates(client);
    }
}
