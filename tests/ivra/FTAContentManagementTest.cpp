// Free-to-air content management on NIT, SDT and EIT sections made by libdvbpsi with 0x7E
// descriptors: the precedence event, service, transport stream, network; the four states as the
// HDMI layer's HDCP request and the tuner's AACS settings show them; the other tuner's reports;
// and a service the list cannot describe (state 0, not the previous service's protection).
#include "ivra/FTAContentManagementCache.h"
#include "ivra/FreeviewHDContentManagementProcessor.h"
#include "ivra/publishers/NowNextUpdatePublisher.h"
#include "ivra/publishers/ServiceStatusPublisher.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_hdmi_private.h"
#include "porting/system/zaz_settings.h"
#include "slx/acquisition/AnyNITHub.h"
#include "slx/acquisition/AnySDTBATHub.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/selection/ContentProtectorAACS.h"
#include "slx/selection/ContentProtectorHDCP.h"
#include "slx/servicelist/AnyServiceLookupProvider.h"
#include "slx/tables/RawSection.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/EitCacheStub.h"

#include <gtest/gtest.h>

#include <map>

namespace ftacontentmanagementtest {

namespace {

typedef dvbpsipeer::Bytes Bytes;

// The services, tables and events below share these ids, and the cases differ only where a test
// needs another stream or service.
const unsigned NID = 0x3005, ONID = 0x233A, TSID = 0x1001, SID = 0x1041;

// The 0x7E descriptor: user-defined bits, do_not_scramble, two remote-access bits, revocation.
Bytes fta(bool doNotScramble, unsigned remoteAccess, bool doNotApplyRevocation) {
    // The payload byte sets its four upper bits, then takes the flags: fta(false, 2, false) gives
    // 0xF0 | (2 << 1) = 0xF4, and fta(true, 0, true) gives 0xF9.
    return Bytes{0x7E, 1, static_cast<unsigned char>(0xF0 | (doNotScramble ? 0x08 : 0) | ((remoteAccess & 3) << 1) | (doNotApplyRevocation ? 1 : 0))};
}

// One object stands in for both hubs and drops every registration, so tables reach a cache only
// when a test calls update() on it.
class NoHubs : public AnyNITHub, public AnySDTBATHub {
public:
    void registerForUpdates(NITClient&) override {}
    void deregisterFromUpdates(NITClient&) override {}
    void registerForUpdates(SDTClient&) override {}
    void deregisterFromUpdates(SDTClient&) override {}
    void registerForUpdates(BATClient&) override {}
    void deregisterFromUpdates(BATClient&) override {}
};

// Present events by service id, from EIT sections.
class PresentEvents : public testsupport::EitCacheStub {
public:
    // Only the present event (which == 0) is served; a following event or an unset service id
    // returns false and leaves out untouched. Offset 24 is the 14-byte EIT header plus the event's
    // id (2), start time (5) and duration (3), so only the first event of the section is read.
    bool queryPresentFollowing(unsigned, unsigned, unsigned sid, EITEventRecord& out, unsigned which) override {
        auto it = m_sections.find(sid);
        if (which != 0 || it == m_sections.end()) return false;
        // The first event's descriptor loop: its 12-bit length at offset 24 of the section.
        return out.copyDescriptorList(it->second.data() + 24);
    }
    void set(unsigned sid, const Bytes& section) { m_sections[sid] = section; }
    void clear(unsigned sid) { m_sections.erase(sid); }

private:
    std::map<unsigned, Bytes> m_sections;
};

class Services : public AnyServiceLookupProvider {
public:
    // On an unknown handle out keeps whatever the caller had in it, so the caller must go by the
    // return value.
    bool lookupServiceInformation(int handle, DIRU_DVBService& out) const override {
        auto it = known.find(handle);
        if (it == known.end()) return false;
        out = it->second;
        return true;
    }
    std::map<int, DIRU_DVBService> known;
};

class FTAContentManagementTest : public ::testing::Test {
protected:
    // Both hub parameters get the same stub. Cache, AACS protector and processor are all made for
    // tuner 0, which is why watch() reports tuner 0 by default.
    FTAContentManagementTest()
        : aacs(0),
          cache(hubs, hubs, events, nowNext, 0),
          processor(status, hdcp, aacs, cache, services, 0) {}

    void SetUp() override {
        // The HDMI module and the AACS settings live outside the fixture, so they are reset here
        // before a test reads them. Otherwise one test's request could show up in the next.
        ASSERT_EQ(1, ZAZ_HDMIInit());
        zaz_aacs_reset_for_test();
        ASSERT_TRUE(hdcp.initialise());
        ASSERT_TRUE(aacs.initialise());
        ASSERT_TRUE(cache.initialise());
        ASSERT_TRUE(processor.initialise());
        // Handle 1 is the service that sdt() and event() describe. Handle 3 shares its transport
        // stream but has a service id for which no table is made.
        services.known[1] = DIRU_DVBService{NID, ONID, TSID, SID};
        services.known[2] = DIRU_DVBService{NID, ONID, 0x2002, SID};  // the same service id elsewhere
        services.known[3] = DIRU_DVBService{NID, ONID, TSID, SID + 1};
    }

    // Descriptors in network go into the NIT's network loop, those in stream into the loop of
    // TSID. Each call makes a whole new table with the next version number, kept within the
    // field's five bits by & 31, so a later call replaces the earlier descriptors.
    void nit(const std::vector<Bytes>& network, const std::vector<Bytes>& stream, bool fresh = true) {
        dvbpsipeer::GeneratedStream g{TSID, ONID, {}, {}, {}, {}, stream};
        std::vector<Bytes> sections = dvbpsipeer::generateNit(true, NID, m_nitVersion++ & 31, "Network", {g}, network);
        CountedPointerOfNIT table(new NIT(0x10, NID, true));
        // A fatal assertion leaves only this helper: the table is then not given to the cache,
        // while the calling test runs on.
        for (const Bytes& s : sections) ASSERT_TRUE(table->insert(RawSection(0x10, s.data(), static_cast<unsigned>(s.size()))));
        cache.update(table, fresh);
    }
    void sdt(const std::vector<Bytes>& service) {
        std::vector<dvbpsipeer::GeneratedService> list{{SID, 1, 4, false, "Provider", "Service", service}};
        std::vector<Bytes> sections = dvbpsipeer::generateSdt(true, TSID, ONID, m_sdtVersion++ & 31, list);
        CountedPointerOfSDT table(new SDT(0x11, TSID, ONID, true));
        for (const Bytes& s : sections) ASSERT_TRUE(table->insert(RawSection(0x11, s.data(), static_cast<unsigned>(s.size()))));
        cache.update(table, true);
    }
    // The stub keeps one section per service, hence the check that the generator made exactly one.
    // Storing it announces nothing, so nowNextUpdated() is called by hand to make the cache look
    // again.
    void event(const std::vector<Bytes>& descriptors) {
        std::vector<Bytes> sections = dvbpsipeer::generateEit(SID, TSID, ONID, 0, {{7, 0xE4F6120000ull, 0x013000, 4, descriptors}});
        ASSERT_EQ(1u, sections.size());
        events.set(SID, sections[0]);
        cache.nowNextUpdated(1, static_cast<IVRAEventType>(0));
    }
    void watch(int handle, unsigned tuner = 0) { processor.serviceStatus(handle, handle, static_cast<int>(tuner), DECODER_SET_MAIN, IVRA_SERVICE_STARTED); }
    static int hdcpRequested() { return hdmi_module().hdcpRequested; }
    // An empty vector means that no settings are in force, which is a different result from six
    // zero words (kZeros).
    static std::vector<uint32_t> aacsSettings() {
        ZAZ_AACSSettings s;
        if (!zaz_aacs_get_settings(0, &s, nullptr)) return {};
        return std::vector<uint32_t>(s.word, s.word + 6);
    }

    // Members are built in this order and destroyed in reverse, so the cache and the processor
    // come after all they are constructed with and go before it. Keep them below the stubs,
    // publishers and protectors.
    NoHubs hubs;
    PresentEvents events;
    NowNextUpdatePublisher nowNext;
    ServiceStatusPublisher status;
    Services services;
    ContentProtectorHDCP hdcp;
    ContentProtectorAACS aacs;
    FTAContentManagementCache cache;
    FreeviewHDContentManagementProcessor processor;
    unsigned m_nitVersion = 0, m_sdtVersion = 0;
};

const std::vector<uint32_t> kZeros = {0, 0, 0, 0, 0, 0};
const std::vector<uint32_t> kRemote = {2, 1, 0, 0, 0, 0};

// With no descriptor at any level the HDCP request follows the default behaviour, which starts as
// on. Changing the default takes effect at once, without another service status.
TEST_F(FTAContentManagementTest, NothingAnywhereLeavesTheDefault) {
    watch(1);
    EXPECT_EQ(FreeviewHDContentManagementProcessor::NO_DATA, processor.state());
    EXPECT_EQ(1, hdcpRequested());
    EXPECT_TRUE(aacsSettings().empty());
    processor.setHDCPDefaultBehaviour(false);
    EXPECT_EQ(0, hdcpRequested());
}

TEST_F(FTAContentManagementTest, PrecedenceEventServiceTransportStreamNetwork) {
    watch(1);
    nit({fta(true, 0, false)}, {});
    EXPECT_EQ(FreeviewHDContentManagementProcessor::DO_NOT_SCRAMBLE, processor.state());
    // Both descriptors arrive in one NIT, and the one in the stream's loop beats the one in the
    // network loop.
    nit({fta(true, 0, false)}, {fta(false, 0, false)});
    EXPECT_EQ(FreeviewHDContentManagementProcessor::UNRESTRICTED, processor.state());
    EXPECT_EQ(1, hdcpRequested());
    EXPECT_EQ(kZeros, aacsSettings());
    // The service is not watched again: an update of the cache alone moves the processor to the
    // new state.
    sdt({fta(false, 2, false)});
    EXPECT_EQ(FreeviewHDContentManagementProcessor::REMOTE_ACCESS_CONTROLLED, processor.state());
    EXPECT_EQ(kRemote, aacsSettings());
    event({fta(true, 0, true)});
    EXPECT_EQ(FreeviewHDContentManagementProcessor::DO_NOT_SCRAMBLE, processor.state());
    EXPECT_TRUE(aacsSettings().empty());

    // Taking the descriptors away level by level uncovers the next one.
    events.clear(SID);
    cache.nowNextUpdated(1, static_cast<IVRAEventType>(0));
    EXPECT_EQ(FreeviewHDContentManagementProcessor::REMOTE_ACCESS_CONTROLLED, processor.state());
    sdt({});
    EXPECT_EQ(FreeviewHDContentManagementProcessor::UNRESTRICTED, processor.state());
    // An empty NIT takes away the network's and the stream's descriptors together, so nothing is
    // left to fall back on.
    nit({}, {});
    EXPECT_EQ(FreeviewHDContentManagementProcessor::NO_DATA, processor.state());
}

// Remote-access bits that are not zero outweigh do_not_scramble: fta(true, 1, false) is still
// controlled. The last case has two payload bytes; its first, 0xFF, would mean controlled if it
// were read as flags, but the wrong length gives DO_NOT_SCRAMBLE.
TEST_F(FTAContentManagementTest, StatesAndTheirProtection) {
    struct Case {
        Bytes descriptor;
        FreeviewHDContentManagementProcessor::State state;
        int hdcp;
        std::vector<uint32_t> aacs;
    } cases[] = {
        {fta(false, 0, false), FreeviewHDContentManagementProcessor::UNRESTRICTED, 1, kZeros},
        {fta(false, 0, true), FreeviewHDContentManagementProcessor::UNRESTRICTED, 1, kZeros},  // revocation changes nothing
        {fta(true, 0, false), FreeviewHDContentManagementProcessor::DO_NOT_SCRAMBLE, 0, {}},
        {fta(true, 1, false), FreeviewHDContentManagementProcessor::REMOTE_ACCESS_CONTROLLED, 1, kRemote},
        {fta(false, 3, false), FreeviewHDContentManagementProcessor::REMOTE_ACCESS_CONTROLLED, 1, kRemote},
        {Bytes{0x7E, 2, 0xFF, 0x00}, FreeviewHDContentManagementProcessor::DO_NOT_SCRAMBLE, 0, {}},  // payload not one byte
    };
    // With the default off, a request of 1 in the table can come only from the state itself.
    processor.setHDCPDefaultBehaviour(false);
    watch(1);
    for (const Case& c : cases) {
        sdt({c.descriptor});
        // The payload byte differs in every case, so it names the failing one.
        EXPECT_EQ(c.state, processor.state()) << int(c.descriptor[2]);
        EXPECT_EQ(c.hdcp, hdcpRequested()) << int(c.descriptor[2]);
        EXPECT_EQ(c.aacs, aacsSettings()) << int(c.descriptor[2]);
    }
}

// Handle 2 lies on stream 0x2002, yet it gets the descriptor from the SDT of stream 0x1001. Handle
// 3 has service id 0x1042 and finds nothing.
TEST_F(FTAContentManagementTest, ServicesAreKeyedByServiceIdAlone) {
    sdt({fta(false, 2, false)});
    watch(2);  // another transport stream, the same service id
    EXPECT_EQ(FreeviewHDContentManagementProcessor::REMOTE_ACCESS_CONTROLLED, processor.state());
    watch(3);
    EXPECT_EQ(FreeviewHDContentManagementProcessor::NO_DATA, processor.state());
}

// The SDT is in the cache before any status arrives, so NO_DATA shows that neither the report for
// tuner 1 nor the stopped status was acted on. The final watch(1) proves that the data was there.
TEST_F(FTAContentManagementTest, OtherTunersAndOtherStatusesAreIgnored) {
    sdt({fta(false, 2, false)});
    watch(1, 1);
    processor.serviceStatus(1, 1, 0, DECODER_SET_MAIN, IVRA_SERVICE_STOPPED);
    EXPECT_EQ(FreeviewHDContentManagementProcessor::NO_DATA, processor.state());
    watch(1);
    EXPECT_EQ(FreeviewHDContentManagementProcessor::REMOTE_ACCESS_CONTROLLED, processor.state());
}

// A protected service is watched first, so that a state carried over to handle 99 would be seen.
// HDCP stays requested because the default is still on here.
TEST_F(FTAContentManagementTest, AnUnknownServiceGetsStateZero) {
    sdt({fta(false, 2, false)});
    watch(1);
    ASSERT_EQ(FreeviewHDContentManagementProcessor::REMOTE_ACCESS_CONTROLLED, processor.state());
    watch(99);  // the list cannot describe it
    EXPECT_EQ(FreeviewHDContentManagementProcessor::NO_DATA, processor.state());
    EXPECT_EQ(1, hdcpRequested());
    EXPECT_TRUE(aacsSettings().empty());
}

TEST_F(FTAContentManagementTest, ATableWithoutTheFreshMarkIsIgnored) {
    watch(1);
    nit({fta(false, 2, false)}, {}, false);
    EXPECT_EQ(FreeviewHDContentManagementProcessor::NO_DATA, processor.state());
    FTAContentManagementData data;
    // Asking the cache directly shows that the table was not stored, rather than stored without
    // telling the processor.
    EXPECT_FALSE(cache.findNetwork(NID, data));
}

// The second set serves tuner 1 but is built on the same hdcp object. The HDCP request is on as
// long as one processor needs it, so neither may clear it for the other.
TEST_F(FTAContentManagementTest, TwoProcessorsShareTheHdcpProtector) {
    ContentProtectorAACS otherAacs(1);
    FTAContentManagementCache otherCache(hubs, hubs, events, nowNext, 1);
    FreeviewHDContentManagementProcessor other(status, hdcp, otherAacs, otherCache, services, 1);
    ASSERT_TRUE(otherCache.initialise());
    ASSERT_TRUE(other.initialise());
    processor.setHDCPDefaultBehaviour(false);
    other.setHDCPDefaultBehaviour(false);
    EXPECT_EQ(0, hdcpRequested());
    sdt({fta(false, 0, false)});
    // A null table is a valid argument. The other processor has no service either, as watch(1)
    // reports tuner 0, so the request of 1 comes from the first processor alone.
    otherCache.update(CountedPointerOfSDT(), true);
    watch(1);
    EXPECT_EQ(1, hdcpRequested());  // one client wants it
}

}  // namespace

}  // namespace ftacontentmanagementtest
