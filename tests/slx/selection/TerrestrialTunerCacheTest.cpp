// The terrestrial tuner cache: its slots for plan channels and frequency-search steps, when the
// client hears of a change, the PLP and priority of what a look-up gives, the visit, and every
// frequency-search entry surviving a write and read through a serialiser that translates the
// numbers above 150.
#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/AnyTunerCacheClient.h"
#include "slx/selection/AnyTunerCacheVisitor.h"
#include "slx/selection/TerrestrialTunerCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace terrestrialtunercachetest {

namespace {

// Zeroes everything it does not set, so hierarchy, PLP and the DVB-T2 flag are off unless a test
// turns them on, and two calls with equal arguments give entries that compare as identical. A
// frequency of 0 makes an entry that the cache treats as invalid.
ZAZ_TuneToParams entry(uint32_t frequency, uint32_t networkType = ZAZ_NETWORK_TERRESTRIAL, uint32_t constellation = 5) {
    ZAZ_TuneToParams tuning = {};
    tuning.frequency = frequency;
    tuning.networkType = networkType;
    tuning.bandwidth = ZAZ_BANDWIDTH_8MHZ;
    tuning.constellation = constellation;
    return tuning;
}

ZAZ_SignalParams signalOf(uint32_t quality, uint32_t strength) { return ZAZ_SignalParams{quality, strength}; }

// Counts the notices alone; what has changed must be read from the cache itself.
class CountingClient : public AnyTunerCacheClient {
public:
    void tunerCacheChanged(AnyTunerCache&) override { ++changes; }
    int changes = 0;
};

// Holds copies of what a visit passes by reference, so a test can examine the entries after accept
// has returned.
struct Visited {
    TransportStreamAddress address;
    uint32_t frequency;
    ZAZ_SignalParams high;
    ZAZ_SignalParams low;
};

// Records an entry before deciding whether to go on. With stopAfter at 1 the first entry is kept
// and 1 < 1 gives false, which ends the visit; the default is the largest size_t, so such a
// recorder sees everything.
class Recorder : public AnyTunerCacheVisitor {
public:
    bool visitCacheEntry(const AnyTunerCache&, const TransportStreamAddress& address, const ZAZ_TuneToParams& tuning,
                         const ZAZ_SignalParams& high, const ZAZ_SignalParams& low) override {
        visited.push_back(Visited{address, tuning.frequency, high, low});
        return visited.size() < stopAfter;
    }
    std::vector<Visited> visited;
    size_t stopAfter = ~size_t(0);
};

class TerrestrialTunerCacheTest : public ::testing::Test {
protected:
    // The first and last plan channel, both included, which makes 101 plan slots. The positions
    // for frequency-search steps come on top of these.
    TerrestrialTunerCacheTest() : cache(0, 100) {}
    void SetUp() override {
        ASSERT_TRUE(cache.initialise());
        // Attached only after initialise, so the count starts at zero whatever initialise itself
        // does to the cache.
        cache.attach(client);
    }
    // Tells whether a look-up finds a valid entry. The tuning it fills is thrown away, and only
    // the result counts.
    bool cached(int channel) const {
        ZAZ_TuneToParams tuning;
        return cache.lookup(TransportStreamAddress(channel), tuning);
    }

    TerrestrialTunerCache cache;
    CountingClient client;
};

}  // namespace

TEST_F(TerrestrialTunerCacheTest, SlotsOfPlanChannelsAndFrequencySearchSteps) {
    // Plan channels 0 to 100 and the steps from 151 up to 3023 can be stored; 101 and 150 lie in
    // the gap between them and have no slot. An insert without a slot is dropped silently, so only
    // a later look-up or the size reveals it: five of the eight are kept.
    struct Case {
        int channel;
        bool cached;
    } cases[] = {{0, true}, {21, true}, {100, true}, {101, false}, {150, false}, {-1, false}, {151, true}, {3023, true}};
    for (const Case& c : cases) {
        cache.insert(TransportStreamAddress(c.channel), entry(474000), signalOf(50, 60));
        EXPECT_EQ(c.cached, cached(c.channel)) << "channel " << c.channel;
    }
    EXPECT_EQ(5, cache.size());
}

TEST_F(TerrestrialTunerCacheTest, AHundredAndSecondFrequencySearchStepFindsNoPosition) {
    // Steps 200 to 300 are 101 different numbers and fill every position. Positions are handed out
    // as steps arrive, since there are far more step numbers than places.
    for (int step = 200; step < 301; ++step) cache.insert(TransportStreamAddress(step), entry(474000), signalOf(1, 1));
    EXPECT_EQ(101, cache.size());
    // A full cache drops the newcomer and pushes nothing out, so the size stays at 101.
    cache.insert(TransportStreamAddress(301), entry(474000), signalOf(1, 1));
    EXPECT_FALSE(cached(301));
    EXPECT_EQ(101, cache.size());
}

TEST_F(TerrestrialTunerCacheTest, LookingUpAStepWithoutEntryTakesNoPosition) {
    // One fewer than the cache can hold: steps 200 to 299 leave exactly one position free.
    for (int step = 200; step < 300; ++step) cache.insert(TransportStreamAddress(step), entry(474000), signalOf(1, 1));
    ZAZ_SignalParams figures;
    // Both forms of look-up must only search. If either reserved a position for a missing step,
    // the insert of step 500 below would find the cache full.
    for (int step = 400; step < 420; ++step) {
        EXPECT_FALSE(cached(step));
        EXPECT_FALSE(cache.lookup(TransportStreamAddress(step), figures));
    }
    cache.insert(TransportStreamAddress(500), entry(474000), signalOf(1, 1));
    EXPECT_TRUE(cached(500)) << "the last free position is still free";
}

TEST_F(TerrestrialTunerCacheTest, ClientHearsOfChangesOnly) {
    TransportStreamAddress c21(21);
    // The steps build on each other: each one is compared with the entry the previous one left,
    // and changes is the running total. Going from 474000 to 474166 with equal parameters leaves
    // it at 1; changing the constellation from 5 to 3 then makes it 2. 900000 is as invalid as 0,
    // so moving between them is no change.
    struct Step {
        const char* what;
        ZAZ_TuneToParams tuning;
        int changes;
    } steps[] = {
        {"becomes valid", entry(474000), 1},
        {"identical", entry(474000), 1},
        {"other frequency, same parameters", entry(474166), 1},
        {"other constellation", entry(474166, ZAZ_NETWORK_TERRESTRIAL, 3), 2},
        {"other network type", entry(474166, ZAZ_NETWORK_DVBT2, 3), 3},
        {"becomes invalid", entry(0), 4},
        {"stays invalid", entry(900000), 4},
    };
    for (const Step& s : steps) {
        cache.insert(c21, s.tuning, signalOf(1, 1));
        EXPECT_EQ(s.changes, client.changes) << s.what;
    }
    EXPECT_EQ(0, cache.size());
    // The cache is already empty here, yet clearing still tells the client.
    cache.clear();
    EXPECT_EQ(5, client.changes) << "clearing";
}

TEST_F(TerrestrialTunerCacheTest, LookupsGiveThePlpOfTheAddressAndTheSignalOfItsStream) {
    TransportStreamAddress high(30);
    high.setHierarchy(true);
    // Same channel, hence the same slot; the priority flag only chooses which of the slot's two
    // signals is written or read. Storing 30/40 for the low stream therefore leaves the 70/80 of
    // the high one alone.
    TransportStreamAddress low = high;
    low.setLowPriority(true);
    ZAZ_TuneToParams hierarchical = entry(538000);
    hierarchical.hierarchy = 1;
    cache.insert(high, hierarchical, signalOf(70, 80));
    cache.insert(low, hierarchical, signalOf(30, 40));

    ZAZ_SignalParams figures;
    ASSERT_TRUE(cache.lookup(high, figures));
    EXPECT_EQ(70u, figures.quality);
    ASSERT_TRUE(cache.lookup(low, figures));
    EXPECT_EQ(30u, figures.quality);

    ZAZ_TuneToParams tuning;
    // The entry was stored without DVB-T2. The PLP and the flag in the result come from the
    // address asked for, so one entry serves every PLP of the channel.
    TransportStreamAddress withPlp(30, ZAZ_NETWORK_DVBT2);
    withPlp.setPlpId(3);
    ASSERT_TRUE(cache.lookup(withPlp, tuning));
    EXPECT_EQ(1u, tuning.isDvbT2);
    EXPECT_EQ(3u, tuning.plpId);
    // Asking with a PLP must not have changed the stored entry: the same tuning variable comes
    // back with the flag at 0.
    ASSERT_TRUE(cache.lookup(high, tuning));
    EXPECT_EQ(0u, tuning.isDvbT2) << "an address without PLP";

    Recorder recorder;
    EXPECT_TRUE(cache.accept(recorder));
    // The two inserts share a slot, so there is one visit, which carries both signals.
    ASSERT_EQ(1u, recorder.visited.size());
    EXPECT_EQ(30u, recorder.visited[0].low.quality) << "a hierarchical entry keeps its low-priority signal";
}

TEST_F(TerrestrialTunerCacheTest, VisitInSlotOrderStopsAtFalse) {
    TransportStreamAddress low(40);
    low.setLowPriority(true);
    // Inserted as 40, 21, 200 but visited as 21, 40, 200: plan channels by number first, then the
    // steps.
    cache.insert(TransportStreamAddress(40), entry(626000), signalOf(9, 9));
    cache.insert(low, entry(626000), signalOf(5, 5));
    // Stored under a plain address. The visit rebuilds the address from the entry, which is where
    // its network type and PLP 2 come from.
    ZAZ_TuneToParams t2 = entry(474000, ZAZ_NETWORK_DVBT2);
    t2.isDvbT2 = 1;
    t2.plpId = 2;
    cache.insert(TransportStreamAddress(21), t2, signalOf(8, 8));
    cache.insert(TransportStreamAddress(200), entry(152250), signalOf(7, 7));

    Recorder recorder;
    EXPECT_TRUE(cache.accept(recorder));
    ASSERT_EQ(3u, recorder.visited.size());
    EXPECT_EQ(21, recorder.visited[0].address.channelNumber());
    EXPECT_EQ(NETWORK_DVB_T2, recorder.visited[0].address.getNetworkType());
    EXPECT_EQ(2u, recorder.visited[0].address.getPlpId());
    EXPECT_EQ(40, recorder.visited[1].address.channelNumber());
    EXPECT_EQ(0u, recorder.visited[1].low.quality) << "not hierarchical: its low-priority signal is cleared";
    EXPECT_EQ(200, recorder.visited[2].address.channelNumber()) << "a step is reported under its own number";

    Recorder stopping;
    stopping.stopAfter = 1;
    // The visitor's false is passed on, so the caller can tell a stopped visit from a complete
    // one.
    EXPECT_FALSE(cache.accept(stopping));
    EXPECT_EQ(1u, stopping.visited.size());
}

// A serialiser writes each entry under its number, translating those above 150 through
// frequencyChannel, and reads them back into a new cache: every one of a full cache survives.
TEST_F(TerrestrialTunerCacheTest, EveryEntrySurvivesAWriteAndReadThroughFrequencyChannel) {
    // Each channel gets a frequency of its own, such as 474021 for channel 21, so the entries can
    // be told apart.
    for (int channel = 0; channel <= 100; ++channel) {
        cache.insert(TransportStreamAddress(channel), entry(474000 + channel), signalOf(1, 1));
    }
    // Fills all 101 step positions with every seventh step, each at its own frequency. For k = 7
    // that is step 200 at 140000 + 12250 = 152250.
    for (int k = 0; k < 101; ++k) cache.insert(TransportStreamAddress(151 + 7 * k), entry(140000 + 7 * 250 * k), signalOf(2, 2));
    ASSERT_EQ(202, cache.size());

    struct Record {
        int number;
        uint32_t frequency;
    };
    class Writer : public AnyTunerCacheVisitor {
    public:
        bool visitCacheEntry(const AnyTunerCache& source, const TransportStreamAddress& address, const ZAZ_TuneToParams& tuning,
                             const ZAZ_SignalParams&, const ZAZ_SignalParams&) override {
            int number = address.channelNumber();
            // The translated number is what the new cache will be given, so it must lead insert to
            // the same step again; otherwise the look-ups by original number below would fail.
            if (number > 150) number = source.frequencyChannel(number);
            records.push_back(Record{number, tuning.frequency});
            return true;
        }
        std::vector<Record> records;
    } writer;
    ASSERT_TRUE(cache.accept(writer));
    ASSERT_EQ(202u, writer.records.size());

    TerrestrialTunerCache restored(0, 100);
    ASSERT_TRUE(restored.initialise());
    // Signals are not part of a record, so they come back as zero; only the number and the
    // frequency make the round trip.
    for (const Record& r : writer.records) restored.insert(TransportStreamAddress(r.number), entry(r.frequency), signalOf(0, 0));
    EXPECT_EQ(202, restored.size());
    for (int k = 0; k < 101; ++k) {
        ZAZ_TuneToParams tuning;
        ASSERT_TRUE(restored.lookup(TransportStreamAddress(151 + 7 * k), tuning)) << "step " << 151 + 7 * k;
        EXPECT_EQ(140000u + 7 * 250 * k, tuning.frequency);
    }
    // Plan channels and the number 150 have no translation. A serialiser must translate only
    // numbers above 150, or it would store -1 as the channel.
    EXPECT_EQ(-1, cache.frequencyChannel(100));
    EXPECT_EQ(-1, cache.frequencyChannel(150));
}

}  // namespace terrestrialtunercachetest
