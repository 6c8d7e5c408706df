// The SDT and BAT hub on sections handed to the simulated demux: publication only when complete,
// new versions, restarts and stale tables, validation, client slots, the service and bouquet
// queries, and the Astra capture's BATs beside libdvbpsi.
#include "slx/acquisition/BATClient.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/acquisition/SDTHub.h"
#include "slx/core/SIText.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/SectionReassembler.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace {

using sihubtest::Bytes;
using sihubtest::sdtSection;
using testsection::operator+;

// One callback as plain numbers. No reference to the SDT is kept, which the test of the descriptor
// loop relies on when it counts the references left.
struct Call {
    char kind;  // 'u' update, 'v' valid
    unsigned tsid;
    unsigned version;
    bool fresh;
};

class SdtRecorder : public SDTClient {
public:
    void update(const CountedPointerOfSDT& sdt, bool fresh) override { add(Call{'u', sdt->transportStreamId(), sdt->version(), fresh}); }
    // The valid callback carries no fresh flag, so true is just a filler here.
    void valid(const CountedPointerOfSDT& sdt) override { add(Call{'v', sdt->transportStreamId(), sdt->version(), true}); }
    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    // Goes through calls() to read under the lock, as waitFor polls it while the hub may be adding
    // calls.
    size_t count() const { return calls().size(); }

private:
    void add(const Call& c) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(c);
    }
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

// Keeps the bouquet id of each update, so the size of the list is the number of publications.
class BatRecorder : public BATClient {
public:
    void update(const CountedPointerOfBAT& bat) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        bouquets.push_back(bat->bouquetId());
    }
    std::vector<unsigned> seen() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return bouquets;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<unsigned> bouquets;
};

using sihubtest::kHere;
// A second multiplex: locking it after kHere is a retune.
const TransportStreamAddress kThere(25);

// Gives each test a new hub on a reset demux. The hub works on the bank by reference, so the bank
// is initialised first and must outlive it.
class SDTHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        Demux::instance().reset();
        ASSERT_TRUE(m_bank.initialise());
        m_hub.reset(new SDTHub(m_bank, nullptr));
        ASSERT_TRUE(m_hub->initialise());
    }
    // Runs after the test body, when the recorders local to it are already destroyed. That is why
    // the tests deregister their clients themselves before they end.
    void TearDown() override { m_hub.reset(); }

    void lock(const TransportStreamAddress& address) { m_hub->lockSucceeded(address, VectorRazidud_uint8(), m_tuner); }
    // 0x11 is the PID that carries SDT and BAT, and the one the hub starts on.
    void feed(const Bytes& section) { m_feeder.feed(0x11, section, m_hub->sectionPool()); }

    FilterBank m_bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    sihubtest::IndexTuner m_tuner;
    sihubtest::Feeder m_feeder;
    std::unique_ptr<SDTHub> m_hub;
};

// A list of one service, for sections whose content matters less than their version and number.
std::vector<testsection::Service> services(unsigned first, const char* name) {
    return {testsection::Service{first, sihubtest::serviceDescriptor(0x01, "P", name)}};
}

}  // namespace

TEST_F(SDTHubTest, AnSdtIsPublishedWhenCompleteAndANewVersionReplacesItWhenComplete) {
    SdtRecorder client;
    m_hub->registerForUpdates(client);
    EXPECT_TRUE(m_hub->isSDTCacheUpdateComplete(true, ZIDAD_Time())) << "true before the first lock";
    lock(kHere);
    EXPECT_FALSE(m_hub->isSDTCacheUpdateComplete(true, ZIDAD_Time()));
    // The numbers are table id, transport stream, network, version, section number and last
    // section number. This is section 0 of 0 to 1 at version 16. Table id 0x42 is the SDT of the
    // actual multiplex, 0x46 that of another.
    feed(sdtSection(0x42, 4, 0x20FA, 16, 0, 1, services(1025, "M6")));
    EXPECT_TRUE(m_hub->getSDT(4, 0x20FA).isNull()) << "one section of two";
    feed(sdtSection(0x42, 4, 0x20FA, 16, 1, 1, services(1026, "W9")));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 1; }));
    // A repeat of a published section. The count reaches exactly 2 with the other SDT that
    // follows, so the repeat is silent.
    feed(sdtSection(0x42, 4, 0x20FA, 16, 0, 1, services(1025, "M6")));
    feed(sdtSection(0x46, 8, 0x20FA, 3, 0, 0, services(2561, "TF1")));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 2; }));

    // A new version of the other SDT: the old stays published until the new one is complete.
    CountedPointerOfSDT old = m_hub->getSDT(8, 0x20FA);
    // Section 0 of version 4 alone must not disturb version 3, which the query below still
    // returns.
    feed(sdtSection(0x46, 8, 0x20FA, 4, 0, 1, services(2561, "TF1")));
    EXPECT_EQ(3u, m_hub->getSDT(8, 0x20FA)->version());
    feed(sdtSection(0x46, 8, 0x20FA, 4, 1, 1, services(2565, "RMC")));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 3; }));
    EXPECT_EQ(4u, m_hub->getSDT(8, 0x20FA)->version());
    EXPECT_EQ(3u, old->version()) << "a client's reference outlives the replaced entry";

    // A validation: the next section of the unchanged table gives valid, once.
    m_hub->forceSDTCacheValidation(SDTHub::ANY_ID, 4);
    feed(sdtSection(0x42, 4, 0x20FA, 16, 1, 1, services(1026, "W9")));
    feed(sdtSection(0x42, 4, 0x20FA, 16, 0, 1, services(1025, "M6")));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 4; }));
    // The four calls are update of 4 at version 16, update of 8 at version 3, update of 8 at
    // version 4, and valid for 4.
    std::vector<Call> calls = client.calls();
    EXPECT_EQ('u', calls[0].kind);
    EXPECT_TRUE(calls[0].fresh);
    EXPECT_EQ(8u, calls[2].tsid);
    EXPECT_EQ(4u, calls[2].version);
    EXPECT_EQ('v', calls[3].kind);
    EXPECT_EQ(4u, calls[3].tsid);
    ArrayOfSDTEntry all;
    m_hub->getSDTs(SDTHub::ANY_ID, all);
    EXPECT_EQ(2u, all.size());
    // No SDT here has the id 1. The array held two entries before, so the query empties it when
    // nothing matches.
    m_hub->getSDTs(1, all);
    EXPECT_EQ(0u, all.size());
    m_hub->deregisterFromUpdates(client);
}

TEST_F(SDTHubTest, AfterARetuneANewClientHearsTheOldSdtsAsStaleAndEachIsAnnouncedAgain) {
    SdtRecorder first;
    m_hub->registerForUpdates(first);
    lock(kHere);
    feed(sdtSection(0x42, 4, 0x20FA, 16, 0, 0, services(1025, "M6")));
    ASSERT_TRUE(hubtest::waitFor([&] { return first.count() == 1; }));

    // The retune keeps the SDTs in the cache but marks them as no longer fresh.
    lock(kThere);
    SdtRecorder late;
    // Registering offers a client what is already held, so it need not wait for the next new
    // version.
    m_hub->registerForUpdates(late);
    ASSERT_TRUE(hubtest::waitFor([&] { return late.count() == 1; }));
    EXPECT_FALSE(late.calls()[0].fresh) << "acquired before the restart";
    SDTEntry entry;
    ASSERT_TRUE(m_hub->getSDT(4, 0x20FA, entry));
    EXPECT_FALSE(entry.isFresh());
    // The entry remembers the multiplex it was acquired on, not the one locked now.
    EXPECT_EQ(kHere, entry.address());

    // Back on the first multiplex, the same version is announced again.
    lock(kHere);
    // Version 16 is already in the cache and would be silent without the restart. Now both clients
    // get it, and each count goes from 1 to 2.
    feed(sdtSection(0x42, 4, 0x20FA, 16, 0, 0, services(1025, "M6")));
    ASSERT_TRUE(hubtest::waitFor([&] { return first.count() == 2 && late.count() == 2; }));
    EXPECT_TRUE(late.calls()[1].fresh);

    // The same client twice: one slot, two offers. Twelve slots in all.
    SdtRecorder again;
    m_hub->registerForUpdates(again);
    m_hub->registerForUpdates(again);
    ASSERT_TRUE(hubtest::waitFor([&] { return again.count() == 2; }));
    std::vector<std::unique_ptr<SdtRecorder>> more;
    // Three slots are taken by first, late and again. The first nine of these ten fill the rest,
    // so more[8] is the twelfth client and more[9] the thirteenth.
    for (unsigned i = 0; i < 10; ++i) {
        more.emplace_back(new SdtRecorder);
        m_hub->registerForUpdates(*more.back());
    }
    ASSERT_TRUE(hubtest::waitFor([&] { return more[8]->count() == 1; }));
    EXPECT_TRUE(hubtest::waitFor([&] { return more[9]->count() == 0; }, 300)) << "a thirteenth client is not registered";
    // A new version goes to every client with a slot: more[8] gets its second call, more[9] still
    // has none.
    feed(sdtSection(0x42, 4, 0x20FA, 17, 0, 0, services(1025, "M6")));
    ASSERT_TRUE(hubtest::waitFor([&] { return more[8]->count() == 2; }));
    EXPECT_EQ(0u, more[9]->count());
    for (auto& c : more) m_hub->deregisterFromUpdates(*c);
    m_hub->deregisterFromUpdates(again);
    m_hub->deregisterFromUpdates(late);
    m_hub->deregisterFromUpdates(first);
}

TEST_F(SDTHubTest, ServiceQueriesAndTheDescriptorLoopKeptAliveByItsHolder) {
    SdtRecorder client;
    m_hub->registerForUpdates(client);
    lock(kHere);
    // Tag 0x5D holds names by language: a three-letter code, then provider and service name, each
    // after its length byte. The lengths 2, 4, 2 and 9 must match the texts.
    Bytes names = testsection::descriptor(0x5D, testsection::text("eng") + Bytes{2} + testsection::text("PE") + Bytes{4} +
                                                    testsection::text("News") + testsection::text("ger") + Bytes{2} +
                                                    testsection::text("PD") + Bytes{9} + testsection::text("Nachricht"));
    Bytes authority = testsection::descriptor(0x73, testsection::text("fp.bbc.co.uk"));
    // After the country code come two regions. The first byte of each gives its depth: 0x01 with
    // primary code 5, then 0x02 with primary 7 and secondary 8.
    Bytes regions = testsection::extension(0x09, testsection::text("GBR") + Bytes{0x01, 5} + Bytes{0x02, 7, 8});
    // Three 16-bit ids, high byte first: network 0x233A, transport stream 0x1044 and service
    // 0x1100, which are 4164 and 4352 in decimal.
    Bytes relocated = testsection::extension(0x0B, Bytes{0x23, 0x3A, 0x10, 0x44, 0x11, 0x00});
    // Service 4352 has all the descriptors; 4353 has just its service descriptor and serves for
    // the queries that find nothing.
    std::vector<testsection::Service> list = {{4352, sihubtest::serviceDescriptor(1, "BBC", "BBC NEWS") + names + authority + regions + relocated},
                                              {4353, sihubtest::serviceDescriptor(1, "BBC", "BBC TWO")}};
    feed(sdtSection(0x42, 4164, 0x233A, 2, 0, 0, list));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 1; }));

    DIRU_DVBService news = {0x3001, 0x233A, 4164, 4352};
    DIRU_DVBService two = {0x3001, 0x233A, 4164, 4353};
    UString text;
    EXPECT_FALSE(m_hub->queryMultilingualServiceName(news, text)) << "no language list";
    // The order of the caller's list decides, not the order in the descriptor: with "deu" first
    // the German name wins although English is sent first. The code "deu" matches the "ger" that
    // is sent. "fra" has no name, so the next language is tried, and alone it finds nothing.
    struct Case {
        std::vector<const char*> languages;
        bool found;
        const char* name;
        const char* provider;
    } cases[] = {{{"deu", "eng"}, true, "Nachricht", "PD"}, {{"fra", "eng"}, true, "News", "PE"}, {{"fra"}, false, "", ""}};
    for (const Case& c : cases) {
        ArrayOfLanguageCode languages;
        for (const char* l : c.languages) languages.push_back(LanguageCode(l));
        // The new list replaces the one before. Otherwise "eng" from the second case would still
        // find a name in the third.
        m_hub->setServiceNameLanguages(languages);
        UString name, provider;
        EXPECT_EQ(c.found, m_hub->queryMultilingualServiceName(news, name));
        EXPECT_EQ(c.found, m_hub->queryMultilingualServiceProvider(news, provider));
        if (c.found) {
            EXPECT_STREQ(c.name, name.charArray());
            EXPECT_STREQ(c.provider, provider.charArray());
        }
    }
    EXPECT_TRUE(m_hub->queryDefaultAuthority(news, text));
    EXPECT_EQ("fp.bbc.co.uk", text);
    // A service without the descriptor gives false here, while the query for regions gives true
    // with an empty list.
    EXPECT_FALSE(m_hub->queryDefaultAuthority(two, text));
    ArrayOfTargetRegion found;
    EXPECT_TRUE(m_hub->queryTargetRegions(news, found));
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(2u, found[1].regionDepth());
    EXPECT_EQ(8u, found[1].secondaryRegionCode());
    EXPECT_TRUE(m_hub->queryTargetRegions(two, found)) << "found, without regions";
    EXPECT_EQ(0u, found.size());
    unsigned onid = 0, tsid = 0, sid = 0;
    EXPECT_TRUE(m_hub->queryServiceRelocated(news, onid, tsid, sid));
    EXPECT_EQ(0x233Au, onid);
    EXPECT_EQ(0x1044u, tsid);
    EXPECT_EQ(0x1100u, sid);
    DIRU_DVBService absent = {0, 1, 2, 3};
    EXPECT_FALSE(m_hub->queryServiceRelocated(absent, onid, tsid, sid));

    // The descriptor loop stays readable while the caller holds the SDT, even once a new
    // version has replaced it in the cache.
    unsigned length = 0;
    CountedPointerOfSDT holder;
    // The result points into the SDT's own bytes, and holder receives the reference that keeps
    // them alive.
    const unsigned char* loop = m_hub->findSDTDescriptors(4352, 4164, 0x233A, length, holder);
    ASSERT_NE(nullptr, loop);
    ASSERT_FALSE(holder.isNull());
    // The bytes are copied while the SDT is still cached, to compare with what the pointer shows
    // after the replacement.
    Bytes copy(loop, loop + length);
    feed(sdtSection(0x42, 4164, 0x233A, 3, 0, 0, {{4352, sihubtest::serviceDescriptor(1, "BBC", "BBC")}}));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 2; }));
    EXPECT_EQ(1, holder.count()) << "the cache let go of it; the holder keeps it";
    EXPECT_EQ(copy, Bytes(loop, loop + length));
    EXPECT_EQ(0x48, loop[0]);
    CountedPointerOfSDT none;
    EXPECT_EQ(nullptr, m_hub->findSDTDescriptors(9999, 4164, 0x233A, length, none));
    // A failed search leaves the holder null as well.
    EXPECT_TRUE(none.isNull());
    m_hub->deregisterFromUpdates(client);
}

// The Astra capture's BAT 0xC01D has 7 sections: published only once all are in, with the name
// libdvbpsi decodes.
TEST_F(SDTHubTest, TheAstraBouquetIsPublishedWithAllItsSectionsAndItsName) {
    BatRecorder client;
    m_hub->registerForUpdates(client);
    lock(kHere);
    std::vector<testsupport::TsSection> all =
        testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/astra19e-canalplus-sections.bin");
    std::vector<Bytes> bouquet;
    dvbpsipeer::SiDecoder decoder;
    std::vector<dvbpsipeer::BatRecord> decoded;
    for (const testsupport::TsSection& s : all) {
        // Keeps table id 0x4A, a BAT, whose bytes 3 and 4 give bouquet 0xC01D. The length is
        // tested first, so that the header bytes can be read.
        if (s.bytes.size() < 8 || s.bytes[0] != 0x4A || ((s.bytes[3] << 8) | s.bytes[4]) != 0xC01D) continue;
        bouquet.push_back(s.bytes);
        dvbpsipeer::SiDecoder::Completed done = decoder.feed(s.bytes);
        decoded.insert(decoded.end(), done.bats.begin(), done.bats.end());
    }
    // Seven sections and one decoded table are the base for the rest: bouquet.back() and
    // decoded[0] need them to exist.
    ASSERT_EQ(7u, bouquet.size());
    ASSERT_EQ(1u, decoded.size());
    // Stops before the last section. Writing i + 1 on the left avoids size() - 1, which would wrap
    // on an empty list.
    for (size_t i = 0; i + 1 < bouquet.size(); ++i) feed(bouquet[i]);
    BATEntry entry;
    EXPECT_FALSE(m_hub->getBAT(0xC01D, entry)) << "six sections of seven";
    feed(bouquet.back());
    ASSERT_TRUE(hubtest::waitFor([&] { return client.seen().size() == 1; }));
    ASSERT_TRUE(m_hub->getBAT(0xC01D, entry));
    EXPECT_EQ(decoded[0].version, entry.bat->version());
    UString name, expected;
    ASSERT_TRUE(m_hub->queryBouquetName(0xC01D, name));
    // The peer gives the name as raw bytes, so it goes through the text decoder before it can
    // equal the hub's name.
    SIText::extractLongName(quolt::String(decoded[0].bouquetName.data(), static_cast<unsigned>(decoded[0].bouquetName.size())), expected);
    EXPECT_EQ(expected, name);
    // Two empty names would be equal too, so the name must have content.
    EXPECT_FALSE(name.empty());
    EXPECT_FALSE(m_hub->queryBouquetName(0xC001, name));
    m_hub->deregisterFromUpdates(client);
}

// In the satellite platform's mode the hub follows the PID announced under linkage type 3 and
// restarts its caches there; with the mode off it returns to 0x11, and back on to the PID
// announced before. Announcements outside the mode are ignored.
TEST_F(SDTHubTest, AnAnnouncedPidMovesAcquisitionOnlyInThePlatformsMode) {
    lock(kHere);
    SdtRecorder client;
    m_hub->registerForUpdates(client);
    feed(sdtSection(0x42, 4, 0x20FA, 16, 0, 0, services(1025, "M6")));
    ASSERT_TRUE(hubtest::waitFor([&] { return client.count() == 1; }));
    const freesat::LinkageType three = static_cast<freesat::LinkageType>(3);
    EXPECT_FALSE(m_hub->hasLinkageType(three));
    m_hub->pidUpdated(0x100, three);
    // The wait is meant to run out: the PID must stay at 0x11 for the whole 200 ms.
    EXPECT_FALSE(hubtest::waitFor([&] { return m_hub->currentPid() != 0x11; }, 200));
    m_hub->setFreeSatelliteModeEnabled(true);
    EXPECT_TRUE(m_hub->hasLinkageType(three));
    EXPECT_FALSE(m_hub->hasLinkageType(static_cast<freesat::LinkageType>(7)));
    // The announcement made with the mode off was not kept, so it has to be made again.
    m_hub->pidUpdated(0x100, three);
    ASSERT_TRUE(hubtest::waitFor([&] { return m_hub->currentPid() == 0x100; }));
    SDTEntry entry;
    // The SDT acquired on 0x11 can still be queried after the move, but as stale.
    ASSERT_TRUE(m_hub->getSDT(4, 0x20FA, entry));
    EXPECT_FALSE(entry.isFresh()) << "the caches restarted";
    m_hub->setFreeSatelliteModeEnabled(false);
    ASSERT_TRUE(hubtest::waitFor([&] { return m_hub->currentPid() == 0x11; }));
    // No announcement follows this time: the hub goes back to 0x100 from memory.
    m_hub->setFreeSatelliteModeEnabled(true);
    ASSERT_TRUE(hubtest::waitFor([&] { return m_hub->currentPid() == 0x100; }));
    m_hub->deregisterFromUpdates(client);
}
