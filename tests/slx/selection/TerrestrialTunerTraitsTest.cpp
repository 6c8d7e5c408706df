// The terrestrial tuner traits: tuning parameters of plan channels and frequency-search steps,
// addresses back from locked parameters, the strict channel check, the antenna supply, the RF
// plan configuration and the cache's storage.
#include "slx/core/AntennaConfiguration.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "slx/selection/TerrestrialTunerTraits.h"

#include <gtest/gtest.h>

namespace {

// The plan that SetUp applies before each test. Being one shared constant, it also serves as the
// equal plan that must leave the cache alone.
const TerrestrialTunerConfiguration UK_PLAN(13, false, false, false, ANALOG_TV_SYSTEM_DEFAULT);

// Counts its calls and answers as told.
class RecordingSerialiser : public AnyTerrestrialTunerCacheSerialiser {
public:
    // Notes the size and the country as they are at the moment of the call, since the cache may
    // change again before the test looks.
    bool write(const AnyTunerCache& cache, const TerrestrialTunerConfiguration& configuration) override {
        ++writes;
        writtenSize = cache.size();
        writtenCountry = configuration.country;
        return answer;
    }
    // Leaves traces that a test can recognise: an emptied cache, and country 4, which differs from
    // the 13 of the fixture's plan. Clearing changes the cache in the middle of the read, so the
    // traits must still end up not dirty afterwards.
    bool read(AnyTunerCache& cache, TerrestrialTunerConfiguration& configuration) override {
        ++reads;
        cache.clear();
        configuration.country = 4;
        return answer;
    }
    int writes = 0, reads = 0, writtenSize = -1;
    CountryCode writtenCountry = 0;
    bool answer = true;
};

class TerrestrialTunerTraitsTest : public ::testing::Test {
protected:
    TerrestrialTunerTraitsTest() : cache(0, 100), traits(cache, serialiser) {}
    void SetUp() override {
        ASSERT_TRUE(cache.initialise());
        ASSERT_TRUE(traits.initialise());
        // True because the plan differs from the one the traits start with. Plan channels cannot
        // be turned into frequencies correctly before this call.
        ASSERT_TRUE(traits.setRFPlanConfiguration(UK_PLAN));
    }
    // Puts one valid entry in the cache, which is enough to give the traits something to write.
    void fillOne() {
        ZAZ_TuneToParams tuning = {};
        tuning.frequency = 474000;
        tuning.networkType = ZAZ_NETWORK_TERRESTRIAL;
        cache.insert(TransportStreamAddress(21), tuning, ZAZ_SignalParams{1, 1});
    }

    // Declared ahead of the traits, which are built on this cache and the serialiser: members are
    // constructed in this order and destroyed in reverse, so the traits never outlive what they
    // refer to.
    TerrestrialTunerCache cache;
    RecordingSerialiser serialiser;
    TerrestrialTunerTraits traits;
};

}  // namespace

TEST_F(TerrestrialTunerTraitsTest, TuningParametersOfAddresses) {
    TransportStreamAddress plp(21, ZAZ_NETWORK_DVBT2);
    plp.setPlpId(4);
    TransportStreamAddress lowPriority(30);
    lowPriority.setHierarchy(true);
    lowPriority.setLowPriority(true);
    // Plan channels take frequency and bandwidth from the plan: 30 lies nine channels above 21, at
    // 474000 + 9 * 8000 = 546000. Asking for the low-priority stream clears both searchFlag and
    // highPriority. A step has no known bandwidth, so it asks for a bandwidth search and leaves
    // highPriority at 0. The PLP changes the network type from 0x11 to 0x10 and sets isDvbT2.
    struct Case {
        const char* what;
        TransportStreamAddress address;
        bool built;
        uint32_t frequency, bandwidth, networkType, searchFlag, highPriority, isDvbT2, plpId;
    } cases[] = {
        {"UK channel 21", TransportStreamAddress(21), true, 474000, ZAZ_BANDWIDTH_8MHZ, 0x11, 1, 1, 0, 0},
        {"T2 with PLP", plp, true, 474000, ZAZ_BANDWIDTH_8MHZ, 0x10, 1, 1, 1, 4},
        {"hierarchical, low priority", lowPriority, true, 546000, ZAZ_BANDWIDTH_8MHZ, 0x11, 0, 0, 0, 0},
        {"frequency-search step", TransportStreamAddress(200), true, 152250, ZAZ_BANDWIDTH_SEARCH, 0x11, 1, 0, 0, 0},
        {"step past the search", TransportStreamAddress(3025), false, 0, 0, 0, 0, 0, 0, 0},
        {"150 is the first step, which has no details", TransportStreamAddress(150), false, 0, 0, 0, 0, 0, 0, 0},
        {"no such UK channel", TransportStreamAddress(69), false, 0, 0, 0, 0, 0, 0, 0},
        {"invalid address", TransportStreamAddress(), false, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ZAZ_TuneToParams tuning = {};
        ASSERT_EQ(c.built, traits.constructTuneToParams(c.address, tuning)) << c.what;
        // A refused address promises nothing about the fields, so only the result is checked.
        if (!c.built) continue;
        EXPECT_EQ(c.frequency, tuning.frequency) << c.what;
        EXPECT_EQ(c.bandwidth, tuning.bandwidth) << c.what;
        EXPECT_EQ(c.networkType, tuning.networkType) << c.what;
        EXPECT_EQ(c.searchFlag, tuning.searchFlag) << c.what;
        EXPECT_EQ(c.highPriority, tuning.highPriority) << c.what;
        EXPECT_EQ(c.isDvbT2, tuning.isDvbT2) << c.what;
        EXPECT_EQ(c.plpId, tuning.plpId) << c.what;
    }
    // A seven-megahertz channel of another plan.
    ASSERT_TRUE(traits.setRFPlanConfiguration(TerrestrialTunerConfiguration(1, false, false, false, ANALOG_TV_SYSTEM_DEFAULT)));
    // Channel 27 is now read under the new plan, and the bandwidth must follow the plan in force
    // rather than the one applied in SetUp.
    ZAZ_TuneToParams tuning = {};
    ASSERT_TRUE(traits.constructTuneToParams(TransportStreamAddress(27), tuning));
    EXPECT_EQ(ZAZ_BANDWIDTH_7MHZ, static_cast<int>(tuning.bandwidth));
}

TEST_F(TerrestrialTunerTraitsTest, AddressesFromLockedParameters) {
    ZAZ_TuneToParams locked = {};
    // 166 kHz off the centre of channel 21, as a real lock may be; any frequency between 470000
    // and 478000 belongs to that channel.
    locked.frequency = 474166;
    locked.networkType = ZAZ_NETWORK_DVBT2;
    locked.cellId = 0x1234;
    locked.isDvbT2 = 1;
    locked.plpId = 1;
    // Starts as another plan channel, which shows that the number is replaced and that the search
    // runs over plan channels and not over steps.
    TransportStreamAddress address(30);
    ASSERT_TRUE(traits.constructAddress(locked, address));
    EXPECT_EQ(21, address.channelNumber());
    EXPECT_EQ(0x1234u, address.cellIdentifier());
    // The address is plain terrestrial although the lock was DVB-T2; the PLP is what marks it as
    // DVB-T2.
    EXPECT_EQ(NETWORK_TERRESTRIAL, address.getNetworkType());
    EXPECT_EQ(1u, address.getPlpId());
    EXPECT_FALSE(address.isHierarchical());

    // plpId still holds 1 here, but without the flag it must be ignored, and the PLP the address
    // had from the call above must be removed.
    locked.isDvbT2 = 0;
    locked.hierarchy = 2;
    // Counts as low priority only together with a non-zero hierarchy; the first lock had 0 here
    // too, and its address was not hierarchical.
    locked.highPriority = 0;
    ASSERT_TRUE(traits.constructAddress(locked, address));
    EXPECT_TRUE(address.isHierarchical());
    EXPECT_TRUE(address.isLowPriority());
    EXPECT_EQ(TransportStreamAddress::NO_PLP, address.getPlpId());

    // The frequency search: the step holding the frequency, when the given address is a step.
    TransportStreamAddress step(160);
    // Step 200 is centred on 152250 and reaches 125 kHz to each side, from 152125 to 152375, so
    // 152300 lies inside it.
    locked.frequency = 152300;
    ASSERT_TRUE(traits.constructAddress(locked, step));
    EXPECT_EQ(200, step.channelNumber());
    locked.frequency = 152375;  // on the edge between two steps: in neither
    EXPECT_FALSE(traits.constructAddress(locked, step));
    EXPECT_EQ(200, step.channelNumber()) << "unchanged";

    locked.frequency = 470000;  // the UK edge of channel 21 and below
    // A refused look-up must leave the caller's address as it was, so it starts with a number that
    // the look-up could not produce from this frequency.
    TransportStreamAddress unchanged(22);
    EXPECT_FALSE(traits.constructAddress(locked, unchanged));
    EXPECT_EQ(22, unchanged.channelNumber());
}

TEST_F(TerrestrialTunerTraitsTest, LockedParametersMustLieStrictlyInTheChannel) {
    // Both edges are outside: channel 21 accepts 470001 to 477999, and step 200 accepts 152126 to
    // 152374. 474000 is a good frequency but belongs to 21, so it fails for 22. Channel 69 is not
    // in the UK plan and fails even at 858000, where its centre would be.
    struct Case {
        int channel;
        uint32_t frequency;
        bool valid;
    } cases[] = {{21, 474000, true}, {21, 470001, true}, {21, 470000, false}, {21, 477999, true}, {21, 478000, false},
                 {22, 474000, false}, {69, 858000, false}, {200, 152250, true}, {200, 152125, false}, {200, 152374, true}};
    for (const Case& c : cases) {
        ZAZ_TuneToParams tuning = {};
        tuning.frequency = c.frequency;
        EXPECT_EQ(c.valid, traits.validateTuneToParams(tuning, TransportStreamAddress(c.channel))) << c.channel << " " << c.frequency;
    }
}

TEST_F(TerrestrialTunerTraitsTest, AntennaSupplyFollowsTheRequest) {
    // The result says whether the supply had to change, with applied remembering the state between
    // calls. No request gives false, a request for 5 gives true and is copied into applied, and
    // the same request again gives false.
    AntennaConfiguration requested, applied;
    EXPECT_FALSE(traits.configureAntenna(TransportStreamAddress(21), requested, applied));
    requested.setVoltage(5);
    EXPECT_TRUE(traits.configureAntenna(TransportStreamAddress(21), requested, applied));
    EXPECT_EQ(5u, applied.voltage());
    EXPECT_FALSE(traits.configureAntenna(TransportStreamAddress(21), requested, applied));

    // Filled with nines so that a field left unwritten would show.
    ZAZ_TunerId id = {9, 9, 9};
    EXPECT_EQ(static_cast<ZAZ_Network>(0x11), traits.constructTunerId(1, id));
    EXPECT_EQ(0u, id.kind);
    EXPECT_EQ(0x11u, id.networks);
    EXPECT_EQ(1u, id.index);
    // The traits have a single cache and return it even when asked for a cable network.
    EXPECT_EQ(&cache, traits.getTunerCache(NETWORK_DVB_C));
    // There is no helper for terrestrial addresses, so callers have to expect null.
    EXPECT_EQ(nullptr, traits.getFullScanHelper(TransportStreamAddress(21)));
}

TEST_F(TerrestrialTunerTraitsTest, NewPlanClearsTheCacheAnEqualOneKeepsIt) {
    fillOne();
    ASSERT_TRUE(serialiser.answer);
    // Writing first clears the dirty state that fillOne caused; what isDirty reports later can
    // then only come from the plan.
    ASSERT_TRUE(traits.writeToPersistentStorage());
    EXPECT_FALSE(traits.isDirty());

    // False means that nothing changed. Entries are kept under the plan's channel numbers, so they
    // stay valid as long as the plan is equal.
    EXPECT_FALSE(traits.setRFPlanConfiguration(UK_PLAN));
    EXPECT_EQ(1, cache.size());
    EXPECT_FALSE(traits.isDirty());

    // A difference in one field is enough. Under another plan the same number may stand for
    // another frequency, so the old entries have to go, and the emptied cache is itself a change
    // to be written.
    TerrestrialTunerConfiguration fullBand = UK_PLAN;
    fullBand.fullBand = true;
    EXPECT_TRUE(traits.setRFPlanConfiguration(fullBand));
    EXPECT_EQ(0, cache.size());
    EXPECT_TRUE(traits.isDirty());
    EXPECT_TRUE(traits.configuration() == fullBand);
}

TEST_F(TerrestrialTunerTraitsTest, StorageIsWrittenOnlyWhenTheCacheChanged) {
    // Taken as the starting point, so writes made during SetUp do not count.
    int before = serialiser.writes;
    fillOne();
    EXPECT_TRUE(traits.writeToPersistentStorage());
    EXPECT_EQ(before + 1, serialiser.writes);
    EXPECT_EQ(1, serialiser.writtenSize);
    EXPECT_EQ(13u, serialiser.writtenCountry);
    EXPECT_TRUE(traits.writeToPersistentStorage()) << "nothing changed";
    EXPECT_EQ(before + 1, serialiser.writes);

    serialiser.answer = false;
    // Makes a new change to write; without it the call below would succeed without asking the
    // serialiser at all.
    cache.clear();
    EXPECT_FALSE(traits.writeToPersistentStorage());
    EXPECT_TRUE(traits.isDirty()) << "a failed write leaves the change to write";
    serialiser.answer = true;
    // A successful read replaces cache and configuration with the stored state, so the change that
    // could not be written is given up and nothing is left to write. The country 4 comes from the
    // serialiser's read.
    EXPECT_TRUE(traits.readFromPersistentStorage());
    EXPECT_FALSE(traits.isDirty());
    EXPECT_EQ(4u, traits.configuration().country);
}

TEST(TerrestrialTunerTraits, WithoutASerialiserNothingIsKept) {
    TerrestrialTunerCache cache(0, 100);
    ASSERT_TRUE(cache.initialise());
    // Built without a serialiser. Writing then succeeds only while there is nothing to write, and
    // reading fails and leaves the cache empty.
    TerrestrialTunerTraits traits(cache);
    ASSERT_TRUE(traits.initialise());
    EXPECT_TRUE(traits.writeToPersistentStorage()) << "nothing to write yet";
    EXPECT_FALSE(traits.readFromPersistentStorage());
    EXPECT_EQ(0, cache.size());
    ZAZ_TuneToParams tuning = {};
    tuning.frequency = 474000;
    // Now there is a change but nowhere to put it, so the same write that succeeded above has to
    // fail.
    cache.insert(TransportStreamAddress(21), tuning, ZAZ_SignalParams{1, 1});
    EXPECT_FALSE(traits.writeToPersistentStorage());
}
