// Routing by network type: the service finder proxy's registration (the narrowing example and
// the edge cases), what it routes, forwards and combines; the network helper, tuner traits and
// NIT processor multiplexers; and the per-channel scan result.
#include "slx/scan/MultiNetworkHelper.h"
#include "slx/scan/MultiNetworkTunerTraits.h"
#include "slx/scan/MultiRangeSearchNITProcessor.h"
#include "slx/scan/ServiceFinderProxy.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "slx/selection/RFScanParameters.h"
#include "slx/servicelist/ChannelServices.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/slx/scan/ScanTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scantest::RecordingFinder;
using scantest::StillTuner;


typedef std::vector<std::pair<int, AnyServiceFinder*>> Table;

Table tableOf(const ServiceFinderProxy& proxy) {
    Table t;
    for (const ServiceFinderProxy::ServiceFinderEntry& e : proxy.entries()) t.push_back({e.mask, e.finder});
    return t;
}

class Routing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(proxy.initialise()); }
    ServiceFinderProxy proxy;
    RecordingFinder finder{"finder"}, fastScan{"fast scan"};
    StillTuner tuner;
};

TEST_F(Routing, TheFastScanFinderNarrowsTheAllNetworksEntryAndIsReplacedAgain) {
    ASSERT_TRUE(proxy.registerServiceFinder(127, finder));
    ASSERT_TRUE(proxy.registerServiceFinder(34, fastScan));
    EXPECT_EQ((Table{{93, &finder}, {34, &fastScan}}), tableOf(proxy));
    ASSERT_TRUE(proxy.registerServiceFinder(34, finder));
    EXPECT_EQ((Table{{93, &finder}, {34, &finder}}), tableOf(proxy));
}

TEST_F(Routing, RegistrationCases) {
    struct Case {
        const char* what;
        int firstMask;
        int mask;
        Table expected;
    } cases[] = {
        {"mask 0 is refused", 1, 0, {{1, nullptr}}},
        {"a wider mask takes the entry", 1, 3, {{3, nullptr}}},
        {"a narrower mask narrows the entry and is appended", 3, 1, {{2, nullptr}, {1, nullptr}}},
        {"a disjoint mask is appended", 1, 4, {{1, nullptr}, {4, nullptr}}},
    };
    for (const Case& c : cases) {
        ServiceFinderProxy p;
        ASSERT_TRUE(p.initialise());
        RecordingFinder first("first"), second("second");
        ASSERT_TRUE(p.registerServiceFinder(c.firstMask, first));
        EXPECT_EQ(c.mask != 0, p.registerServiceFinder(c.mask, second)) << c.what;
        Table got = tableOf(p);
        ASSERT_EQ(c.expected.size(), got.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(c.expected[i].first, got[i].first) << c.what;
            // The entry that took or was given the new mask holds the new finder.
            bool newFinder = c.mask != 0 && (got[i].first & c.mask) != 0;
            EXPECT_EQ(newFinder ? static_cast<AnyServiceFinder*>(&second) : static_cast<AnyServiceFinder*>(&first), got[i].second)
                << c.what;
        }
    }
}

TEST_F(Routing, TunerEventsGoToTheFirstMatchingFinderOnly) {
    ASSERT_TRUE(proxy.registerServiceFinder(17, finder));
    VectorRazidud_uint8 plps;
    proxy.lockSucceeded(TransportStreamAddress(quolt::String("239.0.0.1"), 1234), plps, tuner);  // IP: nobody
    EXPECT_TRUE(finder.calls.empty());
    proxy.lockSucceeded(TransportStreamAddress(30), plps, tuner);
    proxy.lostLock(TransportStreamAddress(30), tuner);
    EXPECT_EQ((std::vector<std::string>{"lockSucceeded", "lostLock"}), finder.calls);

    ASSERT_TRUE(proxy.registerServiceFinder(64, fastScan));
    proxy.tuneStarted(TransportStreamAddress(quolt::String("239.0.0.1"), 1234), tuner);
    EXPECT_EQ(std::vector<std::string>{"tuneStarted"}, fastScan.calls);
}

TEST_F(Routing, SettingsGoToEveryEntryAndQueriesCombine) {
    EXPECT_FALSE(proxy.isServiceListUpdateFromNITRequired());
    EXPECT_EQ(NETWORK_NONE, proxy.getServiceListUpdateNetworkType());
    ASSERT_TRUE(proxy.registerServiceFinder(127, finder));
    ASSERT_TRUE(proxy.registerServiceFinder(34, fastScan));
    proxy.setCountry(13);
    proxy.setInScanning(true);
    EXPECT_TRUE(proxy.setInstallationType(2));
    EXPECT_EQ((std::vector<std::string>{"setCountry", "setInScanning", "setInstallationType"}), finder.calls);
    EXPECT_EQ(finder.calls, fastScan.calls);

    EXPECT_FALSE(proxy.isServiceListUpdateFromNITRequired());
    fastScan.updateRequired = true;
    EXPECT_TRUE(proxy.isServiceListUpdateFromNITRequired());
    EXPECT_TRUE(proxy.isServiceListUpdateWrittenToNVRAMRequired());
    finder.updateType = NETWORK_TERRESTRIAL;
    fastScan.updateType = NETWORK_SATELLITE;
    EXPECT_EQ(NETWORK_SATELLITE, proxy.getServiceListUpdateNetworkType());  // the last entry's

    // Not forwarded: answered by the proxy itself.
    finder.calls.clear();
    proxy.setParsingServiceDetailsEnabled(false);
    EXPECT_TRUE(proxy.setSDTVersion(1, 2, 3));
    EXPECT_FALSE(proxy.clearNitVersionList(NETWORK_TERRESTRIAL));
    EXPECT_FALSE(proxy.isServiceListUpdateFromSDTRequired());
    EXPECT_FALSE(proxy.isServiceListFindCompleteMessageSent());
    EXPECT_TRUE(finder.calls.empty());
}

// A network helper that records the channels it is asked for.
class RecordingHelper : public AnyNetworkHelper {
public:
    bool createRangeSearchIterator(const RFScanParameters&, AnyRangeSearchIterator*&) override { return true; }
    bool constructRFChannelDetails(const TransportStreamAddress&, RFChannelDetails&) const override { return true; }
    bool constructAddress(const RFChannelDetails&, TransportStreamAddress&) const override { return true; }
    bool getFirstTunerFrequency(RFChannelDetails&) const override { return true; }
    bool getLastTunerFrequency(RFChannelDetails&) const override { return true; }
    bool getRFChannelDetails(int channel, RFChannelDetails& details) const override {
        asked.push_back(channel);
        details.setChannelNumber(channel);
        return true;
    }
    bool getSymbolRateList(ArrayOfSymbolRate&, NetworkType) const override { return true; }
    void setConfiguration(CountryCode country, bool, bool, bool) override { configured = country; }
    void setTvSystem(AnalogTVSystem) override {}
    mutable std::vector<int> asked;
    CountryCode configured = 0;
};

TEST(MultiNetworkHelper, ChannelsTheListKnowsAreAskedForByTheirAddress) {
    CommonServiceList list(0x9000);
    ASSERT_TRUE(list.initialise(10));
    CountedPointerOfSolvaneServices found(new ArrayOfService);
    found->push_back(::Service(quolt::String("S"), quolt::String("P"), 1, -1, -1, 0, -1, 1, 1, 0, 256, 0, 0, 1, NETWORK_TERRESTRIAL, 7));
    list.foundServices(0, TransportStreamAddress(33), found, UString("N"));
    int channelHandle = (*found)[0].channelHandle();
    ASSERT_TRUE(list.channelValid(channelHandle));

    MultiNetworkHelper helper(list);
    RecordingHelper terrestrial;
    RFChannelDetails details;
    EXPECT_FALSE(helper.getRFChannelDetails(21, details));  // no helper yet
    helper.addHelper(17, terrestrial);
    helper.setConfiguration(13, false, false, false);
    EXPECT_EQ(13u, terrestrial.configured);
    ASSERT_TRUE(helper.getRFChannelDetails(21, details));            // not a known channel handle
    ASSERT_TRUE(helper.getRFChannelDetails(channelHandle, details));  // the list's channel 33
    EXPECT_EQ((std::vector<int>{21, 33}), terrestrial.asked);
    RFScanParameters satellite;
    satellite.networkType = NETWORK_SATELLITE;
    AnyRangeSearchIterator* iterator = nullptr;
    EXPECT_FALSE(helper.createRangeSearchIterator(satellite, iterator));
}

class FixedTraits : public AnyTunerTraits {
public:
    explicit FixedTraits(ZAZ_Network networks) : m_networks(networks) {}
    ZAZ_Network constructTunerId(unsigned tuner, ZAZ_TunerId& id) const override {
        id.kind = 1;
        id.index = tuner;
        id.networks = m_networks;
        return m_networks;
    }
    bool constructTuneToParams(const TransportStreamAddress&, ZAZ_TuneToParams&) const override { return true; }
    bool constructAddress(const ZAZ_TuneToParams&, TransportStreamAddress&) const override { return true; }
    void getDefaultTuneToParams(ZAZ_TuneToParams&) const override {}
    bool validateTuneToParams(const ZAZ_TuneToParams&, const TransportStreamAddress&) const override { return true; }
    bool configureAntenna(const TransportStreamAddress&, const AntennaConfiguration&, AntennaConfiguration&) const override { return false; }
    bool writeToPersistentStorage() const override { return writes; }
    bool readFromPersistentStorage() override { return reads; }
    AnyFullScanHelper* getFullScanHelper(const TransportStreamAddress&) const override { return nullptr; }
    AnyTunerCache* getTunerCache(NetworkType) const override { return &cache; }
    bool writes = true, reads = false;
    mutable NullTunerCache cache;

private:
    ZAZ_Network m_networks;
};

TEST(MultiNetworkTunerTraits, TraitsAreChosenByTheirTunersNetworks) {
    MultiNetworkTunerTraits traits;
    FixedTraits terrestrial(0x11), cable(0x04);
    traits.addTraits(terrestrial);
    traits.addTraits(cable);
    EXPECT_EQ(&terrestrial, traits.selectTraits(0x10));
    EXPECT_EQ(&cable, traits.selectTraits(0x04));
    EXPECT_EQ(nullptr, traits.selectTraits(0x02));
    ZAZ_TunerId id{};
    EXPECT_EQ(0x15u, traits.constructTunerId(1, id));
    EXPECT_EQ(2u, id.kind);
    EXPECT_EQ(1u, id.index);
    EXPECT_EQ(&terrestrial.cache, traits.getTunerCache(NETWORK_TERRESTRIAL));
    // A network with no traits: an empty cache whose look-ups fail.
    AnyTunerCache* none = traits.getTunerCache(NETWORK_SATELLITE);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->size());
    ZAZ_TuneToParams tuning{};
    EXPECT_FALSE(none->lookup(TransportStreamAddress(30), tuning));
    ZAZ_TuneToParams satellite{};
    satellite.networkType = 0x02;
    EXPECT_FALSE(traits.validateTuneToParams(satellite, TransportStreamAddress(30)));
    // Storage: read succeeds when one does; write stops at the first failure.
    EXPECT_FALSE(traits.readFromPersistentStorage());
    cable.reads = true;
    EXPECT_TRUE(traits.readFromPersistentStorage());
    EXPECT_TRUE(traits.writeToPersistentStorage());
    terrestrial.writes = false;
    EXPECT_FALSE(traits.writeToPersistentStorage());
}

class AllowingProcessor : public AnyRangeSearchNITProcessor {
public:
    bool isAllowedNIT(const NIT&, const TransportStreamAddress&) const override { return false; }
    bool isSearchByNetworkIdForFastScan(const TransportStreamAddress&) const override { return false; }
    int addChannels(const NIT&, const TransportStreamAddress&, LinkedListOfTransportStreamAddress&) const override { return 3; }
    bool getChannelIndexFromFrequency(unsigned, int& channel) const override {
        channel = 21;
        return true;
    }
};

TEST(MultiRangeSearchNITProcessor, TheTerrestrialProcessorServesTerrestrialAddressesOnly) {
    MultiRangeSearchNITProcessor multi;
    CountedPointerOfNIT nit = scantest::rawNit(1, 1, {}, {});
    LinkedListOfTransportStreamAddress list;
    int channel = 0;
    EXPECT_TRUE(multi.isAllowedNIT(*nit, TransportStreamAddress(30)));
    EXPECT_FALSE(multi.getChannelIndexFromFrequency(474000, channel));
    AllowingProcessor terrestrial;
    multi.addProcessor(17, terrestrial);
    EXPECT_FALSE(multi.isAllowedNIT(*nit, TransportStreamAddress(30)));
    EXPECT_EQ(3, multi.addChannels(*nit, TransportStreamAddress(30), list));
    EXPECT_TRUE(multi.isAllowedNIT(*nit, TransportStreamAddress(quolt::String("239.0.0.1"), 1)));
    EXPECT_EQ(0, multi.addChannels(*nit, TransportStreamAddress(quolt::String("239.0.0.1"), 1), list));
    EXPECT_TRUE(multi.getChannelIndexFromFrequency(474000, channel));
    EXPECT_EQ(21, channel);
}

TEST(ChannelServices, TheChannelIsTheDetailsChannelNumber) {
    VectorOfint handles;
    handles.push_back(0x10000001);
    ::RFChannelDetails details(42);
    ChannelServices services(handles, details);
    EXPECT_EQ(42, services.channel());
    EXPECT_EQ(1, services.numberOfServices());
    EXPECT_EQ(0x10000001, services.handle(0));
    EXPECT_EQ(-1, services.handle(1));
}

}  // namespace
