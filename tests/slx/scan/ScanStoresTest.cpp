// The scan stores in the data store: alternative frequencies (table 15), the terrestrial tuner
// cache (table 2) and NIT versions (table 14), each written through the real data store on block
// files and read back by a python reader of its own (read_scan_stores.py, struct), and read back
// by the stores themselves after a restart of the data store.
#include "slx/acquisition/SDTVersionKeeper.h"
#include "slx/scan/AlternativeFrequencyStorage.h"
#include "slx/scan/NITVersionKeeper.h"
#include "slx/scan/TerrestrialTunerCacheSerialiser.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "tests/slx/acquisition/StorageTestSupport.h"
#include "tests/slx/scan/ScanTestSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using scantest::Bytes;
using testsection::operator+;

// The lines the python reader prints for the table's values in the storage.
std::vector<std::string> readWithPython(const AnyPersistentStorage& storage, uint16_t table, const std::string& folder) {
    return storagetest::readWithPython(storage, table, folder, "slx/scan/read_scan_stores.py", std::to_string(table));
}

// Each (frequency, alternatives) entry, in kHz, becomes one transport stream of network 0x3001,
// version 1. The entry's own frequency goes in the terrestrial descriptor and the alternatives in
// a frequency list descriptor. Both builders multiply by 100, so 474000 travels as 47400000.
CountedPointerOfNIT nitWith(const std::vector<std::pair<unsigned, std::vector<unsigned>>>& entries) {
    std::vector<testsection::TransportStream> streams;
    // Ids count up from 1 in the order of the entries, so no two streams of one NIT share an id.
    unsigned tsid = 1;
    for (const auto& e : entries) {
        Bytes descriptors = scantest::terrestrial(e.first);
        // An empty list leaves the descriptor out altogether instead of sending one without
        // frequencies. The {530000, {}} entry below covers a stream that names no alternatives at
        // all.
        if (!e.second.empty()) descriptors = descriptors + scantest::frequencyList(e.second);
        streams.push_back(testsection::TransportStream{tsid++, 0x233A, descriptors});
    }
    return scantest::rawNit(0x3001, 1, {}, streams);
}

// The framework builds a new fixture, and with it a new DataStore, for each test. Within a test,
// store.restart() is followed by new store objects, so what they return has to come from storage
// and not from the memory of the earlier objects.
class ScanStores : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a store
    // that did not start.
    void SetUp() override { ASSERT_TRUE(store.started()); }
    // QUOLT_ROOT has to be set before the tests run. Each dump in this suite uses a folder name of
    // its own, so a reader never picks up the values left by an earlier dump.
    std::string dumpFolder(const char* name) { return std::string(std::getenv("QUOLT_ROOT")) + "/" + name; }

    storagetest::DataStore store;
};

TEST_F(ScanStores, AlternativeFrequenciesFromANitReadBackByPythonAndAfterARestart) {
    AlternativeFrequencyStorage alternatives(store.storage());
    // 474 MHz on 498 and 522; 482 MHz only on itself; 490 MHz on 506.
    alternatives.findAlternativeFrequencies(
        *nitWith({{474000, {474000, 498000, 522000}}, {482000, {482000}}, {490000, {506000}}, {530000, {}}}));
    // The four entries give three pairs: 474000 drops itself from its list and keeps two, 482000
    // is left with none, 490000 keeps one and 530000 has no list. After the count, each line is
    // index, frequency, alternative, in plain kHz.
    EXPECT_EQ((std::vector<std::string>{"count 3", "0 474000 498000", "1 474000 522000", "2 490000 506000"}),
              readWithPython(store.storage(), AlternativeFrequencyStorage::TABLE, dumpFolder("t15")));
    ArrayOfInt found;
    int frequency = 474999;  // within 999 kHz
    EXPECT_TRUE(alternatives.getAlternativesForFrequency(found, frequency));
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(498000, found[0]);
    EXPECT_EQ(522000, found[1]);
    // 1000 kHz away from 474000, one more than the 999 just accepted. The two look-ups together
    // pin the tolerance on both sides.
    frequency = 475000;
    ArrayOfInt none;
    EXPECT_FALSE(alternatives.getAlternativesForFrequency(none, frequency));

    ASSERT_TRUE(store.restart());
    // The new object has to be filled by readFromNVStorage(). The pairs checked below therefore
    // show that the earlier find wrote them out without a separate save call.
    AlternativeFrequencyStorage again(store.storage());
    EXPECT_TRUE(again.readFromNVStorage());
    ASSERT_EQ(3u, again.pairs().size());
    EXPECT_EQ(490000, again.pairs()[2].frequency);
    EXPECT_EQ(506000, again.pairs()[2].alternative);

    EXPECT_TRUE(again.deleteAlternativeFrequencyList());
    // Deleting leaves a readable table with a count of 0, which is a different state from a table
    // that was never written.
    EXPECT_EQ((std::vector<std::string>{"count 0"}), readWithPython(store.storage(), AlternativeFrequencyStorage::TABLE, dumpFolder("t15e")));
}

TEST_F(ScanStores, AlternativeFrequencyEdgeCases) {
    {
        // Entries less than 1 MHz apart: the second one's pass removes the pairs of the first.
        storagetest::MemoryStorage memory;
        AlternativeFrequencyStorage alternatives(memory);
        // The first entry yields 474000 to 498000. The second lies 500 kHz away, inside the
        // tolerance, so its pass clears that pair, and having no list it puts nothing in its
        // place.
        alternatives.findAlternativeFrequencies(*nitWith({{474000, {498000}}, {474500, {}}}));
        EXPECT_TRUE(alternatives.pairs().empty());
    }
    {
        // With nothing stored, a list of only the entry's own frequency adds nothing and saves nothing.
        storagetest::MemoryStorage memory;
        AlternativeFrequencyStorage alternatives(memory);
        alternatives.findAlternativeFrequencies(*nitWith({{474000, {474000}}}));
        EXPECT_TRUE(alternatives.pairs().empty());
        EXPECT_EQ(0, memory.writes);
    }
    {
        // 101 pairs (two entries, a descriptor holds at most 63 frequencies): the oldest is not
        // stored, the count is 100.
        AlternativeFrequencyStorage alternatives(store.storage());
        // The limit of 63 follows from the descriptor's one-byte length: 255 bytes, less one for
        // the coding type, hold 63 words of four bytes. The first list has 51 entries, 500000 to
        // 550000, and the second 50, 551000 to 600000.
        std::vector<unsigned> first, second;
        for (unsigned i = 0; i < 51; ++i) first.push_back(500000 + 1000 * i);
        for (unsigned i = 51; i < 101; ++i) second.push_back(500000 + 1000 * i);
        alternatives.findAlternativeFrequencies(*nitWith({{474000, first}, {482000, second}}));
        // The list in memory keeps all 101 pairs; the limit of 100 applies to what is written.
        ASSERT_EQ(101u, alternatives.pairs().size());
        std::vector<std::string> lines = readWithPython(store.storage(), AlternativeFrequencyStorage::TABLE, dumpFolder("t15m"));
        // 101 again, but for another reason: one count line and 100 records. The missing pair is
        // 474000 to 500000, so record 0 starts at 501000 and record 99 is the last pair found.
        ASSERT_EQ(101u, lines.size());
        EXPECT_EQ("count 100", lines[0]);
        EXPECT_EQ("0 474000 501000", lines[1]);
        EXPECT_EQ("99 482000 600000", lines[100]);
    }
}

TEST_F(ScanStores, TheCodeTablesOfTheTunerCacheRecord) {
    typedef TerrestrialTunerCacheSerialiser S;
    struct Case {
        const char* table;
        const S::CodeTable& codes;
        std::vector<std::pair<uint32_t, uint8_t>> pairs;  // value -> code, every value of the table
        uint32_t unknownValue;                            // written as the first pair's code
        uint8_t unknownCode;                              // read as the first pair's value
    };
    // The order matters only for the first pair of each row, as it is also the fallback. For
    // bandwidth, the unknown value 4 gives code 8 and the unknown code 5 gives value 3. The
    // unknown value and code must therefore stay absent from the row's pairs.
    const Case cases[] = {
        {"bandwidth", S::BANDWIDTH, {{3, 8}, {1, 6}, {2, 7}}, 4, 5},
        {"constellation", S::CONSTELLATION, {{ZAZ_CONSTELLATION_QAM256, 3}, {1, 0}, {3, 1}, {5, 2}}, 2, 9},
        {"network", S::NETWORK, {{0, 255}, {17, 17}, {1, 1}, {16, 16}}, 2, 42},
        {"hierarchy", S::HIERARCHY, {{0, 0}, {1, 2}, {2, 3}, {3, 4}}, 7, 1},
        {"code rate", S::CODE_RATE, {{0, 0}, {8, 1}, {32, 2}, {64, 3}, {256, 5}, {512, 7}, {1024, 8}}, 128, 4},
        {"guard interval", S::GUARD_INTERVAL, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, 5, 0},
        {"transmission mode", S::TRANSMISSION_MODE, {{0, 1}, {1, 2}}, 2, 3},
    };
    for (const Case& c : cases) {
        // All rows run through the same checks, so the name is what tells in a failure which table
        // was wrong.
        SCOPED_TRACE(c.table);
        for (const auto& p : c.pairs) {
            EXPECT_EQ(p.second, c.codes.code(p.first)) << "value " << p.first;
            EXPECT_EQ(p.first, c.codes.value(p.second)) << "code " << int(p.second);
        }
        EXPECT_EQ(c.pairs[0].second, c.codes.code(c.unknownValue));
        EXPECT_EQ(c.pairs[0].first, c.codes.value(c.unknownCode));
    }
}

TEST_F(ScanStores, TheTunerCacheReadBackByPythonAndAfterARestart) {
    TerrestrialTunerCache cache(0, 100);
    ASSERT_TRUE(cache.initialise());
    // The empty braces zero the fields not set below. Hierarchy and the low priority code rate
    // stay 0, which their tables turn into code 0.
    ZAZ_TuneToParams t2 = {};
    t2.frequency = 474000;
    t2.networkType = ZAZ_NETWORK_DVBT2;
    t2.bandwidth = ZAZ_BANDWIDTH_8MHZ;
    t2.constellation = ZAZ_CONSTELLATION_QAM256;
    t2.codeRateHp = ZAZ_CODE_RATE_2_3;
    t2.guardInterval = ZAZ_GUARD_1_128;  // not in the table: stored as the first code
    t2.transmissionMode = ZAZ_TRANSMISSION_32K;
    t2.isDvbT2 = 1;
    t2.plpId = 3;
    TransportStreamAddress channel21(21);
    channel21.setPlpId(3);
    cache.insert(channel21, t2, ZAZ_SignalParams{92, 84});
    ZAZ_TuneToParams t = {};
    t.frequency = 482000;
    t.networkType = ZAZ_NETWORK_DVBT;
    t.bandwidth = ZAZ_BANDWIDTH_7MHZ;
    t.constellation = ZAZ_CONSTELLATION_QAM16;
    t.hierarchy = ZAZ_HIERARCHY_ALPHA_2;
    t.highPriority = 1;
    t.codeRateHp = ZAZ_CODE_RATE_1_2;
    t.codeRateLp = ZAZ_CODE_RATE_7_8;
    t.guardInterval = ZAZ_GUARD_1_4;
    t.transmissionMode = ZAZ_TRANSMISSION_8K;
    TransportStreamAddress channel22(22);
    channel22.setHierarchy(true);
    cache.insert(channel22, t, ZAZ_SignalParams{70, 60});
    // The same address, now marked low priority. The insert adds its signal to channel 22's
    // existing record instead of making a third one, so that line ends up with 70 60 for high and
    // 50 40 for low priority.
    channel22.setLowPriority(true);
    cache.insert(channel22, t, ZAZ_SignalParams{50, 40});

    TerrestrialTunerCacheSerialiser serialiser(store.storage());
    TerrestrialTunerConfiguration configuration(13, true, false, false, ANALOG_TV_SYSTEM_DEFAULT);
    // In the first record the guard interval becomes 1, the fallback code, and the transmission
    // mode is 1 as well. The configuration goes into the header line: country 13, then the two
    // options as 1 and 0.
    ASSERT_TRUE(serialiser.write(cache, configuration));
    // zero, channel, frequency x 100, bandwidth, constellation, network, hierarchy, code rates HP
    // and LP, guard, mode, signal HP and LP, PLP valid, PLP id, reserved.
    EXPECT_EQ((std::vector<std::string>{"zero 0 version 9 country 13 bands 1 0 count 2",
                                        "0 0 21 47400000 8 3 16 0 2 0 1 1 92 84 0 0 1 3 0",
                                        "1 0 22 48200000 7 1 1 3 1 7 4 2 70 60 50 40 0 0 0"}),
              readWithPython(store.storage(), TerrestrialTunerCacheSerialiser::TABLE, dumpFolder("t2")));

    ASSERT_TRUE(store.restart());
    TerrestrialTunerCache restored(0, 100);
    ASSERT_TRUE(restored.initialise());
    TerrestrialTunerConfiguration read;
    TerrestrialTunerCacheSerialiser again(store.storage());
    ASSERT_TRUE(again.read(restored, read));
    EXPECT_EQ(13u, read.country);
    EXPECT_TRUE(read.option1);
    EXPECT_FALSE(read.option2);
    ASSERT_EQ(2, restored.size());
    ZAZ_TuneToParams back = {};
    ASSERT_TRUE(restored.lookup(channel21, back));
    EXPECT_EQ(474000u, back.frequency);
    EXPECT_EQ(ZAZ_CONSTELLATION_QAM256, back.constellation);
    EXPECT_EQ(ZAZ_GUARD_1_32, back.guardInterval);
    EXPECT_EQ(3u, back.plpId);
    ZAZ_SignalParams low = {};
    // channel22 still has its low priority flag set from the second insert, so the look-up returns
    // 50 and 40, not the high priority 70 and 60.
    ASSERT_TRUE(restored.lookup(channel22, low));
    EXPECT_EQ(50u, low.quality);
    EXPECT_EQ(40u, low.strength);
}

TEST_F(ScanStores, ATunerCacheOfAnotherVersionIsRefusedWhole) {
    TerrestrialTunerCache cache(0, 100);
    ASSERT_TRUE(cache.initialise());
    ZAZ_TuneToParams t = {};
    t.frequency = 474000;
    t.networkType = ZAZ_NETWORK_DVBT;
    t.bandwidth = ZAZ_BANDWIDTH_8MHZ;
    // One entry is put in before the read, so that a read which clears or overwrites the cache
    // before refusing would show in the size.
    cache.insert(TransportStreamAddress(21), t, ZAZ_SignalParams{1, 2});
    // Both header words, at offsets 0 and 4, are set to 8, whereas the serialiser's own tables
    // carry version 9.
    uint32_t eight = 8;
    ASSERT_TRUE(store.storage().write(TerrestrialTunerCacheSerialiser::TABLE, 0xFFFFFFFFu, 0, 4, &eight));
    ASSERT_TRUE(store.storage().write(TerrestrialTunerCacheSerialiser::TABLE, 0xFFFFFFFFu, 4, 4, &eight));
    TerrestrialTunerConfiguration configuration(4, false, true, true, ANALOG_TV_SYSTEM_DEFAULT);
    TerrestrialTunerCacheSerialiser serialiser(store.storage());
    EXPECT_FALSE(serialiser.read(cache, configuration));
    // Neither output changes on refusal: the cache keeps its one entry and the configuration its
    // country 4. A caller can go on with what it held before.
    EXPECT_EQ(1, cache.size());
    EXPECT_EQ(4u, configuration.country);
}

TEST_F(ScanStores, NitVersionsReadBackByPythonAndAfterARestart) {
    NITVersionKeeper keeper(store.storage());
    // A network seen for the first time counts as a changed version, but not as a change to one
    // already stored; that second flag is still false after the repeat below.
    EXPECT_TRUE(keeper.processNitVersion(0x3001, 1, NETWORK_TERRESTRIAL));
    EXPECT_TRUE(keeper.isNitVersionChanged());
    keeper.processNitVersion(0x3001, 1, NETWORK_TERRESTRIAL);
    EXPECT_FALSE(keeper.isNitVersionChanged());
    EXPECT_FALSE(keeper.isNITVersionStoredForExistingChannel());
    keeper.processNitVersion(0x3001, 1, NETWORK_DVB_C);  // the same network on another type: a record of its own
    // The new version replaces the old one in the terrestrial record, which keeps its place: 12289
    // (0x3001), version 2, type 17 stays first, and the DVB-C record with type 4 stays second at
    // version 1.
    keeper.processNitVersion(0x3001, 2, NETWORK_TERRESTRIAL);
    EXPECT_TRUE(keeper.isNitVersionChanged());
    EXPECT_TRUE(keeper.isNITVersionStoredForExistingChannel());
    EXPECT_EQ((std::vector<std::string>{"zero 0 format 4 count 2", "0 12289 2 17", "1 12289 1 4"}),
              readWithPython(store.storage(), NITVersionKeeper::TABLE, dumpFolder("t14")));

    ASSERT_TRUE(store.restart());
    NITVersionKeeper again(store.storage());
    ASSERT_TRUE(again.readFromNVStorage());
    ASSERT_EQ(2u, again.records().size());
    EXPECT_EQ(2u, again.records()[0].version);
    // Clearing goes by network type. The terrestrial record of the same network id survives, and
    // the shorter list is already in storage when the reader runs.
    EXPECT_TRUE(again.clearNitVersionList(NETWORK_DVB_C));
    EXPECT_EQ((std::vector<std::string>{"zero 0 format 4 count 1", "0 12289 2 17"}),
              readWithPython(store.storage(), NITVersionKeeper::TABLE, dumpFolder("t14c")));

    // Overwrites the format word, 4 in the tables above, with 3. The table still contains a
    // record, but the keeper refuses the read and ends up with no records.
    uint32_t three = 3;
    ASSERT_TRUE(store.storage().write(NITVersionKeeper::TABLE, 0xFFFFFFFFu, 4, 4, &three));
    NITVersionKeeper foreign(store.storage());
    EXPECT_FALSE(foreign.readFromNVStorage());
    EXPECT_TRUE(foreign.records().empty());
}


// The service finder's thread records versions and learns alternative frequencies while the
// control API clears and records on its caller's thread: each store keeps its list and its table
// whole, and what it holds at the end is what the next start reads back.
TEST_F(ScanStores, StoresUsedFromTwoThreadsAtOnceStayWhole) {
    NITVersionKeeper nits(store.storage());
    SDTVersionKeeper sdts(store.storage());
    AlternativeFrequencyStorage alternatives(store.storage());
    // Built once before the thread starts and passed to each find call as the same table. It
    // yields three pairs: two for 474000 and one for 490000.
    CountedPointerOfNIT nit = nitWith({{474000, {498000, 522000}}, {490000, {506000}}});
    const unsigned rounds = 60;
    std::thread finder([&] {
        for (unsigned i = 0; i < rounds; ++i) {
            nits.processNitVersion(0x3001, i % 4, NETWORK_TERRESTRIAL);
            // The finder uses transport stream 0x1001 and the caller's thread 0x1002. Nothing
            // clears this keeper, so both records must exist at the end, however the threads
            // interleave.
            sdts.processSdtVersion(0x1001, 0x233A, i % 4, NETWORK_TERRESTRIAL);
            alternatives.findAlternativeFrequencies(*nit);
            ArrayOfInt found;
            int frequency = 474000;
            alternatives.getAlternativesForFrequency(found, frequency);
        }
    });
    for (unsigned i = 0; i < rounds; ++i) {
        nits.clearNitVersionList(NETWORK_TERRESTRIAL);
        sdts.processSdtVersion(0x1002, 0x233A, i % 4, NETWORK_TERRESTRIAL);
        alternatives.deleteAlternativeFrequencyList();
    }
    // The closing calls must come after the join. Only then is the last writer of each store
    // known, whatever order the rounds ran in.
    finder.join();
    // Version 9 lies outside the 0 to 3 used in the rounds, so finding it later proves that this
    // last call was stored and is not a leftover.
    nits.processNitVersion(0x3001, 9, NETWORK_TERRESTRIAL);
    sdts.processSdtVersion(0x1001, 0x233A, 9, NETWORK_TERRESTRIAL);
    alternatives.findAlternativeFrequencies(*nit);

    ASSERT_EQ(1u, nits.records().size());
    EXPECT_EQ(9u, nits.records()[0].version);
    ASSERT_EQ(2u, sdts.records().size());
    ASSERT_EQ(3u, alternatives.pairs().size());
    ASSERT_TRUE(store.restart());
    NITVersionKeeper nitsAgain(store.storage());
    SDTVersionKeeper sdtsAgain(store.storage());
    AlternativeFrequencyStorage alternativesAgain(store.storage());
    ASSERT_TRUE(nitsAgain.readFromNVStorage());
    ASSERT_TRUE(sdtsAgain.readFromNVStorage());
    ASSERT_TRUE(alternativesAgain.readFromNVStorage());
    ASSERT_EQ(1u, nitsAgain.records().size());
    EXPECT_EQ(9u, nitsAgain.records()[0].version);
    EXPECT_EQ(2u, sdtsAgain.records().size());
    EXPECT_EQ(3u, alternativesAgain.pairs().size());
}

}  // namespace
