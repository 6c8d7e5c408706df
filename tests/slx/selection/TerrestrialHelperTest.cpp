// The terrestrial helper, its range-search iterator and the range search's NIT rules: channels
// found by frequency, ranges turned into channels, RF channel details and addresses one from the
// other, and the channels an Australian broadcast NIT adds to a scan.
#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/RFScanParameters.h"
#include "slx/selection/TerrestrialHelper.h"
#include "slx/selection/TerrestrialRangeSearchIterator.h"
#include "slx/selection/TerrestrialRangeSearchNITProcessor.h"
#include "slx/tables/NIT.h"
#include "slx/tables/RawSection.h"
#include "tests/support/SectionReassembler.h"
#include "tests/support/TestCountries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testcountry::AUSTRALIA, testcountry::FRANCE, testcountry::UK;

// Drains the iterator into a list of channel numbers. One address is refilled on each turn, and
// the loop ends when the iterator reports that nothing is left, so the iterator cannot be walked
// again afterwards.
std::vector<int> channelsOf(AnyRangeSearchIterator& iterator) {
    std::vector<int> channels;
    TransportStreamAddress address;
    while (iterator.nextTransportStream(address)) channels.push_back(address.channelNumber());
    return channels;
}

// The channels of a range search over [start, end] kHz.
std::vector<int> rangeSearch(TerrestrialHelper& helper, int start, int end, bool frequencySearch = false) {
    RFScanParameters scan;
    scan.startFrequency = start;
    scan.endFrequency = end;
    scan.networkType = NETWORK_TERRESTRIAL;
    scan.frequencySearch = frequencySearch;
    // The helper hands back a new iterator through this pointer and the caller owns it, hence the
    // unique_ptr that takes it over as soon as creation has succeeded.
    AnyRangeSearchIterator* made = nullptr;
    // -99 is in no expected list, so a failed creation cannot be taken for a search that found
    // nothing, which gives an empty list.
    if (!helper.createRangeSearchIterator(scan, made)) return {-99};
    std::unique_ptr<AnyRangeSearchIterator> iterator(made);
    return channelsOf(*iterator);
}

}  // namespace

TEST(TerrestrialHelper, ChannelsFoundByFrequency) {
    TerrestrialHelper helper;
    helper.setConfiguration(UK, true, false, false);
    // Direction 0 asks for the channel around the frequency, 1 for the next centre at or above it,
    // -1 for the one at or below it. The result says whether the frequency lies inside the channel
    // given. Channel 21 is centred on 474000, so 475000 upwards gives 22 and false, while 475000
    // downwards gives 21 and true. The edge 478000 between 21 and 22 is inside neither, though 21
    // is still given; the bottom edge 470000 counts as inside 21.
    struct Case {
        int frequency;
        int direction;
        bool inside;
        int channel;  // -1: no candidate (channel untouched)
    } cases[] = {
        {474000, 0, true, 21},   {470000, 0, true, 21},   {477999, 0, true, 21},  {478000, 0, false, 21},
        {478001, 0, true, 22},   {475000, 1, false, 22},   {475000, -1, true, 21}, {900000, 1, false, -1},
        {900000, -1, false, 68}, {100000, -1, false, -1}, {100000, 1, false, 21}, {850000, 1, true, 68},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a channel left untouched shows as -1 and not as the previous
        // answer.
        int channel = -1;
        EXPECT_EQ(c.inside, helper.findChannelFromFrequency(c.frequency, c.direction, channel)) << c.frequency << " " << c.direction;
        EXPECT_EQ(c.channel, channel) << c.frequency << " " << c.direction;
    }
}

TEST(TerrestrialHelper, RangeSearches) {
    TerrestrialHelper helper;
    helper.setConfiguration(UK, true, false, false);
    // The start is moved up to a channel centre and the end down to one. From 475000 to 500000
    // that gives 22 (482000) to 24 (498000), while 474000 and 506000 are centres themselves and so
    // belong to the walk.
    EXPECT_EQ((std::vector<int>{21, 22, 23, 24, 25}), rangeSearch(helper, 474000, 506000));
    EXPECT_EQ((std::vector<int>{22, 23, 24}), rangeSearch(helper, 475000, 500000));
    EXPECT_EQ((std::vector<int>{21}), rangeSearch(helper, 471000, 473000)) << "inside one channel, below its centre";
    EXPECT_EQ((std::vector<int>{68}), rangeSearch(helper, 849000, 900000));
    EXPECT_EQ(std::vector<int>(), rangeSearch(helper, 860000, 900000)) << "nothing at or above the start";
    // A frequency search gives one step and no plan channels. The middle of the range is 474000;
    // steps are 250 kHz apart and step 200 is at 152250, so (474000 - 152250) / 250 = 1287 steps
    // further on is 1487.
    EXPECT_EQ((std::vector<int>{1487}), rangeSearch(helper, 473000, 475000, true)) << "the step of the middle frequency";

    // Australia: VHF then UHF, one walk.
    helper.setConfiguration(AUSTRALIA, true, false, false);
    // The numbering jumps from 8 to 27 where the walk passes from one band to the next; the jump
    // must not end it.
    std::vector<int> channels = rangeSearch(helper, 220000, 540000);
    EXPECT_EQ((std::vector<int>{8, 27, 28, 29}), channels);
}

// A full-band plan with option2 clear still walks its full band.
TEST(TerrestrialHelper, FullBandSearchWalksTheFullBand) {
    TerrestrialHelper helper;
    helper.setConfiguration(FRANCE, true, false, true);
    // Channel numbers depend on the plan: this one calls the channel at 474000 number 35, where
    // the UK plan calls it 21. A number is therefore meaningful only together with the
    // configuration it came from.
    EXPECT_EQ((std::vector<int>{35, 36, 37}), rangeSearch(helper, 474000, 490000));
    // Built directly from a first and a last channel, both included, instead of from frequencies.
    // The last flag before them selects the full band; the same bounds with that flag clear give
    // an empty walk below.
    TerrestrialRangeSearchIterator iterator(FRANCE, true, false, true, 81, 83, NETWORK_TERRESTRIAL);
    EXPECT_EQ((std::vector<int>{81, 82, 83}), channelsOf(iterator));
    TerrestrialRangeSearchIterator outside(FRANCE, true, false, false, 81, 83, NETWORK_TERRESTRIAL);
    EXPECT_EQ(std::vector<int>(), channelsOf(outside)) << "81 is no channel of France's VHF/UHF";
}

TEST(TerrestrialHelper, DetailsAndAddresses) {
    TerrestrialHelper helper;
    helper.setConfiguration(UK, true, false, false);
    // Hierarchy and priority belong to the address and not to the plan, so they have to be carried
    // over into the details beside the frequency.
    TransportStreamAddress address(22);
    address.setHierarchy(true);
    address.setLowPriority(true);
    RFChannelDetails details;
    ASSERT_TRUE(helper.constructRFChannelDetails(address, details));
    EXPECT_EQ(482000, details.frequency());
    EXPECT_EQ(0x11, details.networkType());
    EXPECT_TRUE(details.isHierarchical());
    EXPECT_TRUE(details.isLowPriority());
    // Numbers above 150 are frequency-search steps and not plan channels. Step 151 is at 140000,
    // so 200 is 140000 + 49 * 250 = 152250.
    ASSERT_TRUE(helper.constructRFChannelDetails(TransportStreamAddress(200), details));
    EXPECT_EQ(152250, details.frequency());

    RFChannelDetails byFrequency;
    // Channel number 0 means that none is given, which leaves the frequency to decide. 490100 is
    // off the centre of channel 23 but within its 486000 to 494000.
    byFrequency.setChannelNumber(0);
    byFrequency.setFrequency(490100);
    byFrequency.setHierarchical(true);
    TransportStreamAddress found;
    ASSERT_TRUE(helper.constructAddress(byFrequency, found));
    EXPECT_EQ(23, found.channelNumber());
    EXPECT_TRUE(found.isHierarchical());
    // Below the lowest UK channel, so there is no channel to build an address from.
    byFrequency.setFrequency(100000);
    EXPECT_FALSE(helper.constructAddress(byFrequency, found));
    // With a channel number present no frequency is needed.
    RFChannelDetails byChannel(40);
    ASSERT_TRUE(helper.constructAddress(byChannel, found));
    EXPECT_EQ(40, found.channelNumber());
    EXPECT_EQ(NETWORK_TERRESTRIAL, found.getNetworkType());

    // The ends of the band are channel centres: 21 at 474000, and 68 at 474000 + 47 * 8000 =
    // 850000.
    ASSERT_TRUE(helper.getFirstTunerFrequency(details));
    EXPECT_EQ(474000, details.frequency());
    ASSERT_TRUE(helper.getLastTunerFrequency(details));
    EXPECT_EQ(850000, details.frequency());
    EXPECT_FALSE(helper.validChannelIndex(0));
    EXPECT_TRUE(helper.validChannelIndex(1));
}

// Turns each section of the recorded stream into a NIT of its own and lets the tests run these
// tables against channel lists made by hand.
class AustralianNit : public ::testing::Test {
protected:
    void SetUp() override {
        sections = testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/au-dvbt-nit-lcn.ts");
        // A fatal failure here keeps the test body from running, so no test works on missing
        // tables.
        ASSERT_EQ(2u, sections.size());
        for (const testsupport::TsSection& s : sections) {
            RawSection raw(s.pid, s.bytes.data(), static_cast<unsigned>(s.bytes.size()));
            // The network id has to be read from the raw section first, because the table is
            // created for one network before the section is inserted into it.
            nits.emplace_back(new NIT(s.pid, NIT::networkId(raw), true));
            ASSERT_TRUE(nits.back()->insert(raw));
        }
        processor.setConfiguration(AUSTRALIA, true, false, false);
    }

    // Passes every NIT over the same list, so the second one meets what the first has added.
    // Returns the list's channel numbers in list order, and gives the sum of the processor's own
    // counts in added for comparison with the real growth.
    std::vector<int> afterAdding(int current, std::vector<int> listed, int& added) {
        LinkedListOfTransportStreamAddress list;
        for (int c : listed) list.push_back(TransportStreamAddress(c));
        added = 0;
        for (const std::unique_ptr<NIT>& nit : nits) added += processor.addChannels(*nit, TransportStreamAddress(current), list);
        std::vector<int> out;
        for (const TransportStreamAddress& a : list) out.push_back(a.channelNumber());
        return out;
    }

    std::vector<testsupport::TsSection> sections;
    std::vector<std::unique_ptr<NIT>> nits;
    TerrestrialRangeSearchNITProcessor processor;
};

// Nine's multiplex at 191.625 MHz lies in VHF channel 3 ("8"), ABC's at 226.5 MHz in channel 8
// ("12"): only those above the channel being scanned join the list, each in its place.
TEST_F(AustralianNit, AddsOnlyHigherChannelsInOrder) {
    // Scanning 1 with {2, 5, 9} listed, channel 3 goes between 2 and 5, and 8 between 5 and 9,
    // which counts 2. Scanning 3 adds only 8, since the current channel is not above itself. From
    // 8 upwards neither qualifies and the list stays as it was.
    struct Case {
        int current;
        std::vector<int> listed;
        std::vector<int> expected;
        int added;
    } cases[] = {
        {1, {2, 5, 9}, {2, 3, 5, 8, 9}, 2},
        {1, {}, {3, 8}, 2},
        {3, {4, 30}, {4, 8, 30}, 1},
        {8, {30}, {30}, 0},
        {40, {}, {}, 0},
    };
    for (const Case& c : cases) {
        int added = -1;
        EXPECT_EQ(c.expected, afterAdding(c.current, c.listed, added)) << "scanning " << c.current;
        EXPECT_EQ(c.added, added) << "scanning " << c.current;
    }
    for (const std::unique_ptr<NIT>& nit : nits) EXPECT_TRUE(processor.isAllowedNIT(*nit, TransportStreamAddress(3)));
    EXPECT_FALSE(processor.isSearchByNetworkIdForFastScan(TransportStreamAddress(3)));

    // The look-up accepts a frequency off the channel's centre but not one on its border, so a
    // border frequency never has two possible owners.
    int channel = -1;
    EXPECT_TRUE(processor.getChannelIndexFromFrequency(191625, channel));
    EXPECT_EQ(3, channel);
    EXPECT_FALSE(processor.getChannelIndexFromFrequency(188000, channel)) << "the edge between two channels";
}
