// The small scan helpers: the barker channel finder over NITs built here, the IP helper, the
// null tuner cache and the fixed-list range-search iterator.
#include "slx/acquisition/AnyNITHubAccessor.h"
#include "slx/scan/DoRangeSearchMessage.h"
#include "slx/scan/IPHelper.h"
#include "slx/guide/NordigBarkerChannelFinder.h"
#include "slx/scan/NullTunerCache.h"
#include "slx/scan/TransportStreamListRangeSearchIterator.h"
#include "slx/selection/AnyTunerCacheVisitor.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "tests/slx/scan/ScanTestSupport.h"
#include "tests/support/TestCountries.h"
#include "utilities/AppNotify.h"

namespace scanhelperstest {

namespace {

using scantest::Bytes;
using testsection::operator+;

using testcountry::UK;
using scantest::NETWORK, scantest::ONID;

class HeldNITs : public AnyNITHubAccessor {
public:
    void getNITs(ArrayOfNITEntry& entries) const override {
        entries.clear();
        for (const CountedPointerOfNIT& nit : nits) {
            NITEntry e;
            e.setNIT(TransportStreamAddress(21), nit);
            entries.push_back(e);
        }
    }
    std::vector<CountedPointerOfNIT> nits;
};

// The finder with the terrestrial tuner switched on or off (the hardware profile's setting).
class Finder : public NordigBarkerChannelFinder {
public:
    Finder(const AnyNITHubAccessor& hub, bool terrestrial) : NordigBarkerChannelFinder(hub), m_terrestrial(terrestrial) {}

protected:
    bool terrestrialTunerEnabled() const override { return m_terrestrial; }

private:
    bool m_terrestrial;
};

Bytes linkage(unsigned tsid, unsigned type) {
    return testsection::descriptor(0x4A, {static_cast<unsigned char>(tsid >> 8), static_cast<unsigned char>(tsid), ONID >> 8, ONID & 0xFF,
                                          0x00, 0x01, static_cast<unsigned char>(type)});
}

// 11.778 GHz, 19.2E, horizontal, DVB-S2 8PSK, 27500 ksymbol/s, FEC 2/3.
Bytes satellite() {
    return testsection::descriptor(0x43, {0x01, 0x17, 0x78, 0x00, 0x01, 0x92, 0x80 | 0x00 | 0x04 | 0x02, 0x02, 0x75, 0x00, 0x02});
}

// 346 MHz, 64-QAM, 6900 ksymbol/s.
Bytes cable() { return testsection::descriptor(0x44, {0x03, 0x46, 0x00, 0x00, 0xFF, 0xF0, 0x03, 0x00, 0x69, 0x00, 0x00}); }

TEST(NordigBarkerChannelFinder, FindsTheBarkerOfTheNetworksLinkage) {
    struct Case {
        const char* what;
        Bytes networkLoop;
        std::vector<testsection::TransportStream> streams;
        bool terrestrialTuner;
        bool found;
        NetworkType network;
        int channel;  // terrestrial
    };
    const Case cases[] = {
        {"a linkage of another type is passed over",
         linkage(2, 1) + linkage(3, 4),
         {{2, ONID, scantest::terrestrial(474000)}, {3, ONID, scantest::terrestrial(490000)}},
         true, true, NETWORK_TERRESTRIAL, 23},
        {"the first linkage's stream has no delivery descriptor: the second linkage is used",
         linkage(2, 4) + linkage(3, 4),
         {{2, ONID, {}}, {3, ONID, scantest::terrestrial(498000)}},
         true, true, NETWORK_TERRESTRIAL, 24},
        {"a frequency outside the plan falls through to the entry's satellite descriptor",
         linkage(2, 4),
         {{2, ONID, scantest::terrestrial(100000) + satellite()}},
         true, true, NETWORK_DVB_S2, -1},
        {"and, without one, to the next entry of the stream",
         linkage(2, 4),
         {{2, ONID, scantest::terrestrial(100000)}, {2, ONID, cable()}},
         true, true, NETWORK_DVB_C, -1},
        {"without a terrestrial tuner a terrestrial barker is no barker",
         linkage(2, 4),
         {{2, ONID, scantest::terrestrial(474000)}},
         false, false, NETWORK_NONE, -1},
        {"no linkage", {}, {{2, ONID, scantest::terrestrial(474000)}}, true, false, NETWORK_NONE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeldNITs hub;
        hub.nits.push_back(scantest::rawNit(0x3999, 1, linkage(9, 4), {{9, ONID, scantest::terrestrial(506000)}}));
        hub.nits.push_back(scantest::rawNit(NETWORK, 1, c.networkLoop, c.streams));
        Finder finder(hub, c.terrestrialTuner);
        TransportStreamAddress current(21);
        current.setLNBConfigID(2);
        TransportStreamAddress barker;
        ASSERT_EQ(c.found, finder.barkerChannelForONID(NETWORK, UK, current, barker, false));
        if (!c.found) continue;
        EXPECT_EQ(c.network, barker.getNetworkType());
        if (c.network == NETWORK_TERRESTRIAL) {
            EXPECT_EQ(c.channel, barker.channelNumber());
        }
        if (c.network == NETWORK_DVB_S2) {
            EXPECT_EQ(11778000u, barker.getFrequency());
            EXPECT_TRUE(barker.polarisationIsHorizontal());
            EXPECT_EQ(27500u, barker.getSymbolRate());
            EXPECT_EQ(2, barker.getLNBConfigID());
        }
        if (c.network == NETWORK_DVB_C) {
            EXPECT_EQ(346000u, barker.getFrequency());
            EXPECT_EQ(6900u, barker.getSymbolRate());
        }
    }
    HeldNITs empty;
    Finder finder(empty, true);
    TransportStreamAddress barker;
    EXPECT_FALSE(finder.barkerChannelForONID(NETWORK, UK, TransportStreamAddress(21), barker, false));
}

TEST(NordigBarkerChannelFinder, TheChannelOfAFrequencyHoldsItStrictly) {
    HeldNITs hub;
    Finder finder(hub, true);
    EXPECT_EQ(21, finder.channelIndexForFrequency(UK, 474000, false));
    EXPECT_EQ(21, finder.channelIndexForFrequency(UK, 470001, false));
    EXPECT_EQ(-1, finder.channelIndexForFrequency(UK, 470000, false)) << "the edge between 20 and 21 belongs to neither";
    EXPECT_EQ(-1, finder.channelIndexForFrequency(UK, 100000, false));
    Finder without(hub, false);
    EXPECT_EQ(-1, without.channelIndexForFrequency(UK, 474000, false));
}

TEST(IPHelper, AddressesAndChannelDetailsOfAnIpStream) {
    IPHelper helper;
    RFChannelDetails details;
    TransportStreamAddress address(22);
    EXPECT_FALSE(helper.constructAddress(details, address));
    EXPECT_EQ(22, address.channelNumber()) << "left alone";

    details.setIpAddress(quolt::String("239.1.2.3"));
    details.setIpPort(5004);
    ASSERT_TRUE(helper.constructAddress(details, address));
    EXPECT_EQ(NETWORK_IP, address.getNetworkType());
    EXPECT_STREQ("239.1.2.3", address.getIP().charArray());
    EXPECT_EQ(5004, address.getPortNumber());

    RFChannelDetails back;
    ASSERT_TRUE(helper.constructRFChannelDetails(address, back));
    EXPECT_EQ(64, back.networkType());
    EXPECT_STREQ("239.1.2.3", back.ipAddress().charArray());
    EXPECT_EQ(5004, back.ipPort());

    EXPECT_FALSE(helper.getRFChannelDetails(21, back));
    EXPECT_FALSE(helper.getFirstTunerFrequency(back));
    ArrayOfSymbolRate rates;
    EXPECT_TRUE(helper.getSymbolRateList(rates, NETWORK_IP));
    EXPECT_TRUE(rates.empty());
}

class CountingVisitor : public AnyTunerCacheVisitor {
public:
    bool visitCacheEntry(const AnyTunerCache&, const TransportStreamAddress&, const ZAZ_TuneToParams&, const ZAZ_SignalParams&,
                         const ZAZ_SignalParams&) override {
        ++visits;
        return true;
    }
    int visits = 0;
};

TEST(NullTunerCache, KeepsNothing) {
    NullTunerCache cache;
    ZAZ_TuneToParams tuning = {};
    tuning.frequency = 474000;
    cache.insert(TransportStreamAddress(21), tuning, ZAZ_SignalParams{1, 2});
    EXPECT_FALSE(cache.lookup(TransportStreamAddress(21), tuning));
    ZAZ_SignalParams signal;
    EXPECT_FALSE(cache.lookup(TransportStreamAddress(21), signal));
    CountingVisitor visitor;
    EXPECT_TRUE(cache.accept(visitor));
    EXPECT_EQ(0, visitor.visits);
    EXPECT_EQ(0, cache.size());
    EXPECT_EQ(0, cache.frequencyChannel(200));
}

TEST(TransportStreamListRangeSearchIterator, YieldsTheListInOrderThenNothing) {
    ArrayOfTransportStreamAddress list;
    list.push_back(TransportStreamAddress(25));
    list.push_back(TransportStreamAddress(21));
    TransportStreamListRangeSearchIterator iterator(list);
    TransportStreamAddress a;
    ASSERT_TRUE(iterator.nextTransportStream(a));
    EXPECT_EQ(25, a.channelNumber());
    ASSERT_TRUE(iterator.nextTransportStream(a));
    EXPECT_EQ(21, a.channelNumber());
    EXPECT_FALSE(iterator.nextTransportStream(a));
    EXPECT_EQ(21, a.channelNumber()) << "left alone";
    TransportStreamAddress none;
    EXPECT_FALSE(iterator.nextTransportStream(none));
}

std::vector<std::string> s_notified;
void notified(const char* name) { s_notified.push_back(name); }

TEST(DoRangeSearchMessage, CarriesTheRequestAndReportsEachCall) {
    ArrayOfInt rates;
    rates.push_back(6900);
    rates.push_back(6875);
    s_notified.clear();
    quolt::app_notify.setNotifyFunction(&notified);
    DoRangeSearchMessage message(rates, true, false, true, false);
    rates.clear();
    EXPECT_EQ(3, message.type());
    ASSERT_EQ(2u, message.getSymbolRates().size());
    EXPECT_EQ(6875, message.getSymbolRates()[1]);
    EXPECT_TRUE(message.fullScan());
    EXPECT_FALSE(message.networkScan());
    EXPECT_TRUE(message.multipleNetworks());
    EXPECT_FALSE(message.usePredefinedFrequencyList());
    quolt::app_notify.setNotifyFunction(nullptr);
    EXPECT_EQ((std::vector<std::string>{"DoRangeSearchMessage", "type", "getSymbolRates", "getSymbolRates", "fullScan", "networkScan",
                                        "multipleNetworks", "usePredefinedFrequencyList"}),
              s_notified);
}

}  // namespace

}  // namespace scanhelperstest
