// The radio frequency plans: rows of the channel tables against the text, plan selection and
// options, the ranges and their walk, the frequency search's steps at its edges, and every
// terrestrial frequency of the UK, French, Italian and Australian scan files of dtv-scan-tables
// (tests/fixtures/dtv-scan-tables) inside a channel of that country's plan.
#include "slx/selection/RadioFrequencyPlans.h"
#include "tests/support/TestCountries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using testcountry::ALBANIA, testcountry::AUSTRALIA, testcountry::FRANCE, testcountry::HUNGARY, testcountry::ITALY, testcountry::NORWAY,
    testcountry::UK;

// The two options are the two digits in the labels below: "VHF 10" is option1 true, option2 false.
// This constructor takes fullBand as given, so France with false yields its VHF list, whereas the
// two-argument form gives France its full band even with false.
RadioFrequencyPlans plan(CountryCode country, bool option1, bool option2, bool fullBand = false) {
    return RadioFrequencyPlans(country, option1, option2, fullBand, CABLE_CHANNEL_BANDWIDTH_DEFAULT);
}

// First, last and count for each of three bands, in the order the braced lists below fill them. A
// band the plan lacks is three zeros; otherwise the count is last - first + 1, as in 69 - 21 + 1 =
// 49.
struct Range {
    int vhfFirst, vhfLast, vhfCount, uhfFirst, uhfLast, uhfCount, fullFirst, fullLast, fullCount;
};

Range rangeOf(const RadioFrequencyPlans& p) {
    VhfUhfRange r = p.getVhfUhfRange();
    return Range{r.vhfFirst(), r.vhfLast(), r.vhfCount(), r.uhfFirst(), r.uhfLast(), r.uhfCount(),
                 r.fullBandFirst(), r.fullBandLast(), r.fullBandCount()};
}

// Uses EXPECT, so one wrong number doesn't hide the others, and the label tells which plan failed.
void expectRange(const Range& expected, const RadioFrequencyPlans& p, const char* what) {
    Range r = rangeOf(p);
    EXPECT_EQ(expected.vhfFirst, r.vhfFirst) << what;
    EXPECT_EQ(expected.vhfLast, r.vhfLast) << what;
    EXPECT_EQ(expected.vhfCount, r.vhfCount) << what;
    EXPECT_EQ(expected.uhfFirst, r.uhfFirst) << what;
    EXPECT_EQ(expected.uhfLast, r.uhfLast) << what;
    EXPECT_EQ(expected.uhfCount, r.uhfCount) << what;
    EXPECT_EQ(expected.fullFirst, r.fullFirst) << what;
    EXPECT_EQ(expected.fullLast, r.fullLast) << what;
    EXPECT_EQ(expected.fullCount, r.fullCount) << what;
}

}  // namespace

TEST(RadioFrequencyPlans, ChannelRowsAgreeWithTheTables) {
    struct Row {
        const char* what;
        RadioFrequencyPlans plan;
        // The position in the plan, which need not be the number in the name: France's full band
        // has "UK21" at 35. Nor does position follow frequency: in Italy's 00 list "H1" at 6 is
        // 219500 and "9A" at 11 is 205500.
        int channel;
        const char* name;
        // In kHz, like the bandwidth. The UK's UHF ends can be checked by hand: 68 - 21 = 47
        // channels of 8000 make 376000, and 474000 + 376000 = 850000.
        int frequency;
        int bandwidth;
    } rows[] = {
        {"UK UHF first", plan(UK, true, false), 21, "21", 474000, 8000},
        {"UK UHF last", plan(UK, true, false), 68, "68", 850000, 8000},
        {"UK VHF 11 list", plan(UK, true, true), 1, "ID", 178000, 8000},
        {"UK VHF 11 list end", plan(UK, true, true), 6, "IJ", 218000, 8000},
        {"France full band VK", plan(FRANCE, true, true, true), 1, "VK5", 177500, 7000},
        {"France full band US", plan(FRANCE, true, true, true), 9, "US11", 178750, 8000},
        {"France full band US17", plan(FRANCE, true, true, true), 15, "US17", 311000, 8000},
        {"France full band UK", plan(FRANCE, true, true, true), 35, "UK21", 474000, 8000},
        {"France full band UK69", plan(FRANCE, true, true, true), 83, "UK69", 858000, 8000},
        {"France VHF 11 list", plan(FRANCE, true, true), 9, "A5", 178750, 8000},
        {"France VHF 11 list end", plan(FRANCE, true, true), 14, "A10", 218750, 8000},
        {"France VHF 10 uniform", plan(FRANCE, true, false), 10, "10", 218750, 8000},
        {"Hungary full band VS", plan(HUNGARY, true, true, true), 18, "VS20", 296500, 7000},
        {"Hungary full band VD", plan(HUNGARY, true, true, true), 19, "VD9", 178000, 8000},
        {"Hungary full band US", plan(HUNGARY, true, true, true), 55, "US41", 466000, 8000},
        {"Hungary full band end", plan(HUNGARY, true, true, true), 104, "UK69", 858000, 8000},
        {"Italy VHF 10 narrow", plan(ITALY, true, false), 2, "2", 184500, 1000},
        {"Italy VHF 10 wide", plan(ITALY, true, false), 5, "5", 194500, 5000},
        {"Italy VHF 00 H1", plan(ITALY, false, false), 6, "H1", 219500, 7000},
        {"Italy VHF 00 9A", plan(ITALY, false, false), 11, "9A", 205500, 7000},
        {"Italy VHF 01 uniform", plan(ITALY, false, true), 7, "7", 226000, 8000},
        {"Norway VHF 11 list", plan(NORWAY, true, true), 9, "D9", 178000, 8000},
        {"default VHF 11 D", plan(ALBANIA, true, true), 9, "D", 178000, 8000},
        {"default VHF 11 K", plan(ALBANIA, true, true), 15, "K", 226000, 8000},
        {"default VHF 11 7 MHz", plan(ALBANIA, true, true), 8, "13", 226500, 7000},
        {"Australia UHF", plan(AUSTRALIA, true, false), 27, "27", 522500, 7000},
        {"Australia VHF 9A", plan(AUSTRALIA, true, false), 5, "9A", 205500, 7000},
        {"Australia VHF 12", plan(AUSTRALIA, false, false), 8, "12", 226500, 7000},
    };
    for (const Row& row : rows) {
        // Fresh for each row, so a field the call failed to set can't pass on the value of the row
        // before.
        RFChannelDetails details;
        ASSERT_TRUE(row.plan.getRFChannelDetails(row.channel, details)) << row.what;
        EXPECT_EQ(row.channel, details.channelNumber()) << row.what;
        EXPECT_EQ(0x11, details.networkType()) << row.what;
        EXPECT_EQ(row.name, details.channelNameText()) << row.what;
        EXPECT_EQ(row.frequency, details.frequency()) << row.what;
        EXPECT_EQ(row.bandwidth, details.bandwidth()) << row.what;
    }
}

TEST(RadioFrequencyPlans, RangesByCountryAndOptions) {
    // A country without a plan of its own (Albania) gets the default plan in all four columns.
    expectRange({5, 12, 8, 21, 69, 49, 0, 0, 0}, plan(ALBANIA, true, false), "default, VHF 10");
    // For the default plan only the second option matters: false gives VHF 5 to 12, true gives 1
    // to 15, whatever the first one is.
    expectRange({5, 12, 8, 21, 69, 49, 0, 0, 0}, plan(ALBANIA, false, false), "default, VHF 00");
    expectRange({1, 15, 15, 21, 69, 49, 0, 0, 0}, plan(ALBANIA, false, true), "default, VHF 01");
    expectRange({1, 15, 15, 21, 69, 49, 0, 0, 0}, plan(ALBANIA, true, true), "default, VHF 11");
    // Passing the default code outright must give the same ranges as a country that falls back to
    // it.
    expectRange({5, 12, 8, 21, 69, 49, 0, 0, 0}, plan(0xFFFF, true, false), "the default code itself");
    // The UK has no VHF but in column 11; its UHF stops at 68.
    expectRange({0, 0, 0, 21, 68, 48, 0, 0, 0}, RadioFrequencyPlans(UK, false), "UK");
    // Norway and France always use their full band.
    expectRange({0, 0, 0, 0, 0, 0, 1, 104, 104}, RadioFrequencyPlans(NORWAY, false), "Norway");
    expectRange({0, 0, 0, 0, 0, 0, 1, 83, 83}, RadioFrequencyPlans(FRANCE, false), "France");
    // Reports the band really used, not the argument: false was passed.
    EXPECT_TRUE(RadioFrequencyPlans(FRANCE, false).isFullBand());
    // A country without a full band asked for one has no channels at all.
    expectRange({0, 0, 0, 0, 0, 0, 0, 0, 0}, RadioFrequencyPlans(UK, true), "UK full band");
    // With every band empty there is no channel to start from, and -1 says so; 0 would look like a
    // channel number.
    EXPECT_EQ(-1, RadioFrequencyPlans(UK, true).getVhfUhfRange().firstValidChannel());
    // Australia is apart from the search, not the default.
    expectRange({1, 8, 8, 27, 69, 43, 0, 0, 0}, RadioFrequencyPlans(AUSTRALIA, false), "Australia");
}

TEST(RadioFrequencyPlans, ChannelsOutsideEveryRangeHaveNoDetails) {
    RFChannelDetails details;
    // A marker value: the refused calls below must leave it standing, which the last check
    // confirms.
    details.setFrequency(12345);
    EXPECT_FALSE(RadioFrequencyPlans(UK, false).getRFChannelDetails(150, details));
    EXPECT_FALSE(RadioFrequencyPlans(UK, false).getRFChannelDetails(3, details)) << "below the UK's first channel";
    EXPECT_FALSE(RadioFrequencyPlans(UK, false).getRFChannelDetails(69, details)) << "above its last";
    EXPECT_FALSE(RadioFrequencyPlans(UK, false).getRFChannelDetails(-1, details));
    // Ranges accept 200 as a search step (see isValid in the next test), yet a country plan still
    // gives no channel details for it.
    EXPECT_FALSE(RadioFrequencyPlans(UK, false).getRFChannelDetails(200, details)) << "a frequency-search step";
    EXPECT_EQ(12345, details.frequency()) << "details untouched";
}

TEST(RadioFrequencyPlans, WalkingTheRange) {
    VhfUhfRange range = plan(ALBANIA, true, false).getVhfUhfRange();
    struct Step {
        int channel;
        // The walk runs through VHF, then UHF: 12 leads to 21 across the gap, and 69 ends it with
        // -1. Starting from a number in neither band, such as 13, 4 or 0, also gives -1, so such a
        // walk stops at once and doesn't skip ahead to the next channel.
        int next;
    } steps[] = {{5, 6}, {11, 12}, {12, 21}, {21, 22}, {68, 69}, {69, -1}, {13, -1}, {4, -1}, {0, -1}};
    for (const Step& s : steps) EXPECT_EQ(s.next, range.nextChannel(s.channel)) << s.channel;
    EXPECT_EQ(5, range.firstValidChannel());
    EXPECT_EQ(69, range.lastValidChannel());

    VhfUhfRange full = RadioFrequencyPlans(NORWAY, false).getVhfUhfRange();
    EXPECT_EQ(2, full.nextChannel(1));
    EXPECT_EQ(-1, full.nextChannel(104));
    EXPECT_TRUE(full.isValid(104, BAND_FULL));
    // The full band is a range of its own, so asking for VHF or UHF doesn't cover it, even for a
    // channel that is valid there.
    EXPECT_FALSE(full.isValid(104, BAND_VHF_OR_UHF));
    EXPECT_TRUE(range.isValid(12, BAND_VHF));
    EXPECT_FALSE(range.isValid(12, BAND_UHF));
    EXPECT_TRUE(range.isValid(21, BAND_VHF_OR_UHF));
    // Frequency-search steps are valid in any range, whatever the band asked.
    EXPECT_TRUE(range.isValid(151, BAND_VHF));
    EXPECT_TRUE(full.isValid(3023, BAND_FULL));
    // The valid steps are 151 to 3023, so this and the next line probe one past each end.
    EXPECT_FALSE(range.isValid(3024, BAND_UHF));
    EXPECT_FALSE(range.isValid(150, BAND_UHF));
}

TEST(RadioFrequencyPlans, FrequencySearchSteps) {
    RadioFrequencyPlans search(RadioFrequencyPlans::FREQUENCY_SEARCH, false);
    // One below the first step: step n lies at 140000 + (n - 151) * 250 kHz, so 150 itself stands
    // for no frequency.
    EXPECT_EQ(150, search.getFrequencySearchStartIndex());
    struct Case {
        int frequency;
        bool found;
        // The nearest step, a tie going down: 140125 is halfway and stays at 151, 140126 goes to
        // 152. For 474000, (474000 - 140000) / 250 = 1336, and 151 + 1336 = 1487. A positive
        // frequency outside the limits returns false but still writes the end step: 151 for
        // 139000, 3024 for 858251. Callers must therefore go by the result, not by the index
        // having changed.
        int index;
    } cases[] = {
        {140000, true, 151}, {140125, true, 151}, {140126, true, 152}, {139876, true, 151}, {858000, true, 3023},
        {858250, true, 3024}, {858251, false, 3024}, {139000, false, 151}, {474000, true, 1487},
    };
    for (const Case& c : cases) {
        // No step has this number, so a call that left the index alone would show up.
        int index = -7;
        EXPECT_EQ(c.found, search.getFrequencySearchChannelIndex(c.frequency, index)) << c.frequency;
        EXPECT_EQ(c.index, index) << c.frequency;
    }
    int untouched = -7;
    // Zero and negative frequencies are refused before the index is written, unlike the
    // out-of-range ones above.
    EXPECT_FALSE(search.getFrequencySearchChannelIndex(0, untouched));
    EXPECT_FALSE(search.getFrequencySearchChannelIndex(-5, untouched));
    EXPECT_EQ(-7, untouched);
    EXPECT_FALSE(RadioFrequencyPlans(UK, false).getFrequencySearchChannelIndex(474000, untouched)) << "only the search plan answers";

    RFChannelDetails details;
    // Set beforehand to show that the search details don't touch it, whereas getRFChannelDetails
    // fills in a network type itself.
    details.setNetworkType(0x40);
    // Details exist for 151 to 3024, but isValid stops at 3023. A loop that ended only when the
    // details failed would take one step more than one that asks isValid.
    ASSERT_TRUE(search.getFrequencySearchRFChannelDetails(3024, details)) << "one step past the last valid one";
    EXPECT_EQ(858250, details.frequency());
    EXPECT_EQ(0x40, details.networkType()) << "the network type is left";
    EXPECT_FALSE(search.getVhfUhfRange().isValid(3024, BAND_UHF));
    EXPECT_FALSE(search.getFrequencySearchRFChannelDetails(3025, details));
    EXPECT_FALSE(search.getFrequencySearchRFChannelDetails(150, details));
    EXPECT_FALSE(search.getFrequencySearchRFChannelDetails(0, details));
    // Step 200 exists in the search plan; a country plan refuses it here as well.
    EXPECT_FALSE(RadioFrequencyPlans(UK, false).getFrequencySearchRFChannelDetails(200, details));

    // A step's name is its index in decimal. 205 and 3010 have zeros inside or at the end, which
    // must survive packing, and 3010 fills all four characters. Worked through: 205 - 151 = 54
    // steps of 250 make 13500, and 140000 + 13500 = 153500.
    struct Name {
        int index;
        const char* text;
        int frequency;
    } names[] = {{205, "205", 153500}, {3010, "3010", 854750}, {151, "151", 140000}};
    for (const Name& n : names) {
        // The same details object is reused, so a failed call has to stop the test here; otherwise
        // the checks would read the previous step's values.
        ASSERT_TRUE(search.getFrequencySearchRFChannelDetails(n.index, details));
        EXPECT_EQ(n.text, details.channelNameText());
        EXPECT_EQ(n.frequency, details.frequency());
        // The bandwidth equals the spacing of the steps, so neighbouring steps meet without a gap.
        EXPECT_EQ(250, details.bandwidth());
        EXPECT_EQ(n.index, details.channelNumber());
    }
}

TEST(RadioFrequencyPlans, ChannelNamesPackRightAligned) {
    // One character a byte, the last in the lowest: U is 55, K is 4B, 2 is 32 and 1 is 31 in hex.
    // Four characters fill the word.
    EXPECT_EQ(0x554B3231u, RFChannelDetails::packName("UK21"));
    // Shorter names leave the high bytes zero.
    EXPECT_EQ(0x00003941u, RFChannelDetails::packName("9A"));
    EXPECT_EQ(0x00000044u, RFChannelDetails::packName("D"));
    // The digit 0 packs as 30 hex, not as an empty byte, so 105 becomes 31 30 35.
    EXPECT_EQ(0x00313035u, RFChannelDetails::packNumber(105)) << "a zero inside the number is the character 0";
    // Unpacking must skip the zero high bytes, or the text would start with null characters.
    EXPECT_EQ("9A", RFChannelDetails::nameText(0x3941));
}

// Every DVB-T and DVB-T2 frequency of a country's scan files lies inside a channel of its plan.
class ScanTables : public ::testing::TestWithParam<std::pair<const char*, CountryCode>> {};

TEST_P(ScanTables, EveryFrequencyLiesInAChannel) {
    const std::string path = std::string(QUOLT_FIXTURES_DIR) + "/dtv-scan-tables/" + GetParam().first + ".conf";
    // The two-argument form, so France is checked against its full band although false is passed.
    RadioFrequencyPlans countryPlan(GetParam().second, false);
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::string line, file;
    unsigned files = 0, frequencies = 0;
    while (std::getline(in, line)) {
        // The prefix is 8 characters long, so substr(8) is the file name. It is kept for the
        // failure message and counted for the checks after the loop.
        if (line.compare(0, 8, "# file: ") == 0) {
            file = line.substr(8);
            ++files;
            continue;
        }
        size_t at = line.find("FREQUENCY");
        // Only lines with the key and an equals sign after it carry a value; the rest are passed
        // over.
        if (at == std::string::npos || line.find("=", at) == std::string::npos) continue;
        // stoll skips the blanks after the equals sign and stops at the first character that isn't
        // a digit. It throws if no number follows, which fails the test.
        long long hertz = std::stoll(line.substr(line.find("=", at) + 1));
        int channel = -1;
        // The files give Hz and the plans work in kHz, so 474000000 becomes 474000; the division
        // drops any remainder below 1 kHz.
        EXPECT_TRUE(countryPlan.channelHoldingFrequency(hertz / 1000, channel)) << file << ": " << hertz;
        ++frequencies;
    }
    // Without these two checks a fixture with no recognised lines would pass without testing a
    // frequency. The second asks for more frequencies than files, so that losing most of the
    // entries also shows.
    EXPECT_GT(files, 0u) << path;
    EXPECT_GT(frequencies, files) << path;
}

// Each pair joins the stem of a .conf fixture to the country whose plan must hold its frequencies;
// a new country needs both.
INSTANTIATE_TEST_SUITE_P(RadioFrequencyPlans, ScanTables,
                         ::testing::Values(std::make_pair("uk", UK), std::make_pair("fr", FRANCE), std::make_pair("it", ITALY),
                                           std::make_pair("au", AUSTRALIA)));
