/*
 * Answers questions about terrestrial channels from constant tables: which numbers a country has,
 * which frequency, bandwidth and name belong to a number, and which step of the frequency search a
 * frequency falls on. Each plan row points at shared channel tables, either uniform, where the
 * details are computed from the number, or lists stored as runs, which listEntry walks. A
 * constructor picks the row once through select, and the look-ups change nothing afterwards.
 * getVhfUhfRange and getRFChannelDetails must choose the VHF column in the same way, or a number
 * valid in the range would be read from another table.
 */
#include "slx/selection/RadioFrequencyPlans.h"

namespace {

const int NETWORK_TERRESTRIAL = 0x11;

// A run of list entries: count channels from frequency on, step apart, each of bandwidth. The
// names are prefix followed by the decimal number, counting from number; a number of -1 makes
// the prefix alone the name (of a run of one).
struct Run {
    int count;
    int frequency;
    // Used only in runs longer than one; a run of one leaves it at 0.
    int step;
    int bandwidth;
    const char* prefix;
    int number;
};

// A channel table, uniform or a list. Uniform: count channels from first, the first at
// frequency, step apart, each step wide and named by its number. List: count channels first to
// last, entry k describing channel first + k, given as runs.
struct ChannelTable {
    bool uniform;
    int count;
    // A list numbers its entries on from here whatever their names say: in VAU, channel 5 is named
    // 9A and channel 6 is named 10.
    int first;
    int last;       // list only
    int frequency;  // uniform only
    int step;       // uniform only
    const Run* runs;
    int runCount;
};

constexpr ChannelTable uniform(int count, int first, int frequency, int step) {
    return ChannelTable{true, count, first, 0, frequency, step, nullptr, 0};
}

// N is deduced from the array, so the run count cannot disagree with it, but count and last are
// given by hand. They must equal the sum of the run counts (VAU: 4 + 1 + 3 = 8); a larger count
// would announce channels for which listEntry returns false.
template <int N>
constexpr ChannelTable list(int count, int first, int last, const Run (&runs)[N]) {
    return ChannelTable{false, count, first, last, 0, 0, runs, N};
}

// With no runs, the loop in listEntry ends at once and the null pointer is never read.
constexpr ChannelTable emptyList() { return ChannelTable{false, 0, 0, 0, 0, 0, nullptr, 0}; }

// Channels 21 to 69; the last lies at 474000 + 8000 * 48 = 858000 kHz.
const ChannelTable U49 = uniform(49, 21, 474000, 8000);
const ChannelTable U48 = uniform(48, 21, 474000, 8000);
const ChannelTable U43 = uniform(43, 27, 522500, 7000);
// Steps 151 to 3023, the last at 140000 + 250 * 2872 = 858000 kHz. These numbers lie above the
// limit in getRFChannelDetails, so only the frequency-search methods read them.
const ChannelTable USEARCH = uniform(2873, 151, 140000, 250);
// Stands for a plan without VHF channels; the count of 0 is what marks it empty.
const ChannelTable V0 = uniform(0, 0, 0, 0);
const ChannelTable V7 = uniform(8, 5, 177500, 7000);
const ChannelTable V8FR = uniform(6, 5, 178750, 8000);
const ChannelTable V8IT = uniform(7, 1, 178000, 8000);

const Run VAU_RUNS[] = {{4, 177500, 7000, 7000, "", 6}, {1, 205500, 0, 7000, "9A", -1}, {3, 212500, 7000, 7000, "", 10}};
const ChannelTable VAU = list(8, 1, 8, VAU_RUNS);

const Run VFR_RUNS[] = {{8, 177500, 7000, 7000, "", 5}, {6, 178750, 8000, 8000, "A", 5}};
const ChannelTable VFR = list(14, 1, 14, VFR_RUNS);

const Run VNO_RUNS[] = {{8, 177500, 7000, 7000, "", 5}, {7, 178000, 8000, 8000, "D", 9}};
const ChannelTable VNO = list(15, 1, 15, VNO_RUNS);

// The lettered channels are runs of one because a run can only count decimal numbers upwards; -1
// makes the letter the whole name.
const Run VDK_RUNS[] = {{8, 177500, 7000, 7000, "", 6},        {1, 178000, 0, 8000, "D", -1}, {1, 186000, 0, 8000, "E", -1},
                        {1, 194000, 0, 8000, "F", -1},         {1, 202000, 0, 8000, "G", -1}, {1, 210000, 0, 8000, "H", -1},
                        {1, 218000, 0, 8000, "J", -1},         {1, 226000, 0, 8000, "K", -1}};
const ChannelTable VDK = list(15, 1, 15, VDK_RUNS);

// The bandwidths differ so that no two of these bands overlap: entry 2 covers 184000 to 185000 kHz
// and entry 3 covers 185000 to 187000.
const Run VITA_RUNS[] = {{1, 177500, 0, 7000, "", 1}, {1, 184500, 0, 1000, "", 2}, {1, 186000, 0, 2000, "", 3},
                         {1, 191500, 0, 1000, "", 4}, {1, 194500, 0, 5000, "", 5}, {1, 198500, 0, 3000, "", 6},
                         {1, 203500, 0, 1000, "", 7}, {1, 205500, 0, 3000, "", 8}, {1, 212500, 0, 7000, "", 9},
                         {1, 219500, 0, 7000, "", 10}, {1, 226500, 0, 7000, "", 11}};
const ChannelTable VITA = list(11, 1, 11, VITA_RUNS);

// The entries are not in frequency order and some bands overlap. E covers 182500 to 189500 kHz and
// 7 covers 181000 to 188000, so 185000 lies in both, and the order in which channels are searched
// decides which one is found.
const Run VITB_RUNS[] = {{1, 177500, 0, 7000, "D", -1},  {1, 186000, 0, 7000, "E", -1},  {1, 194500, 0, 7000, "F", -1},
                         {1, 203500, 0, 7000, "G", -1},  {1, 212500, 0, 7000, "H", -1},  {1, 219500, 0, 7000, "H1", -1},
                         {1, 226500, 0, 7000, "H2", -1}, {1, 184500, 0, 7000, "7", -1},  {1, 191500, 0, 7000, "8", -1},
                         {1, 198500, 0, 7000, "9", -1},  {1, 205500, 0, 7000, "9A", -1}};
const ChannelTable VITB = list(11, 1, 11, VITB_RUNS);

const Run VGB_RUNS[] = {{1, 178000, 0, 8000, "ID", -1}, {1, 186000, 0, 8000, "IE", -1}, {1, 194000, 0, 8000, "IF", -1},
                        {1, 202000, 0, 8000, "IG", -1}, {1, 210000, 0, 8000, "IH", -1}, {1, 218000, 0, 8000, "IJ", -1}};
const ChannelTable VGB = list(6, 1, 6, VGB_RUNS);

const ChannelTable F0 = emptyList();

// The prefixes keep names from different runs apart while the channel numbers run on: the first
// three runs take 8 + 6 + 20 = 34 numbers, so channel 35 is UK21 at 474000 kHz.
const Run FFR_RUNS[] = {{8, 177500, 7000, 7000, "VK", 5},
                        {6, 178750, 8000, 8000, "US", 11},
                        {20, 311000, 8000, 8000, "US", 17},
                        {49, 474000, 8000, 8000, "UK", 21}};
const ChannelTable FFR = list(83, 1, 83, FFR_RUNS);

// Here channel 56 is UK21, after 8 + 10 + 16 + 21 = 55 others. The 7 and 8 MHz runs cover the same
// spectrum: 177000 kHz lies in both channel 1 (VK5) and channel 19 (VD9).
const Run FHU_RUNS[] = {{8, 177500, 7000, 7000, "VK", 5},
                        {10, 233500, 7000, 7000, "VS", 11},
                        {16, 178000, 8000, 8000, "VD", 9},
                        {21, 306000, 8000, 8000, "US", 21},
                        {49, 474000, 8000, 8000, "UK", 21}};
const ChannelTable FHU = list(104, 1, 104, FHU_RUNS);

}  // namespace

// One country's plan: the full-band list, the UHF table and the four VHF tables in the order
// of the option pairs (option1, option2) = (true, false), (false, false), (false, true),
// (true, true).
struct RadioFrequencyPlans::Plan {
    CountryCode country;
    const ChannelTable* fullBand;
    const ChannelTable* uhf;
    const ChannelTable* vhf[4];
};

namespace {

// Searched in order; the last entry is the default plan.
const RadioFrequencyPlans::Plan PLANS[] = {
    {16, &F0, &U49, {&V0, &V0, &V0, &V0}},            // Belgium
    {19, &F0, &U49, {&V7, &V7, &V7, &V7}},            // Czech Republic
    {2, &F0, &U49, {&V7, &V7, &V7, &V7}},             // Denmark
    {3, &F0, &U49, {&V7, &V7, &V7, &V7}},             // Finland
    {4, &FFR, &U49, {&V8FR, &V8FR, &V8FR, &VFR}},     // France
    {5, &F0, &U49, {&V7, &V7, &V7, &V7}},             // Germany
    {15, &F0, &U49, {&V0, &V0, &V0, &V0}},            // Austria
    {22, &FHU, &U49, {&V7, &V7, &VDK, &VDK}},         // Hungary
    {6, &F0, &U49, {&VITA, &VITB, &V8IT, &VDK}},      // Italy
    {37, &F0, &U49, {&V7, &V7, &V7, &V7}},            // Ireland
    {7, &F0, &U49, {&V7, &V7, &V7, &V7}},             // Netherlands
    {8, &FHU, &U49, {&V7, &V7, &V7, &VNO}},           // Norway
    {9, &F0, &U49, {&V7, &V7, &V7, &V7}},             // Poland
    {10, &F0, &U49, {&V0, &V0, &V0, &V0}},            // Portugal
    {11, &F0, &U49, {&V7, &V0, &V7, &V0}},            // Spain
    {12, &F0, &U49, {&V7, &V7, &V7, &V7}},            // Sweden
    {32, &F0, &U49, {&V7, &V7, &V7, &V7}},            // Switzerland
    {13, &F0, &U48, {&V0, &V0, &V0, &VGB}},           // United Kingdom
    {52, &F0, &USEARCH, {&V0, &V0, &V0, &V0}},        // frequency search
    {0xFFFF, &F0, &U49, {&V7, &V7, &VDK, &VDK}},      // default
};
// Kept outside PLANS, so select has to test for Australia before its search; the search alone
// would end at the default plan.
const RadioFrequencyPlans::Plan AUSTRALIAN_PLAN = {1, &F0, &U43, {&VAU, &VAU, &VAU, &VAU}};

// Lets the static isFrequencySearchStep reach the search table without a plan object.
const RadioFrequencyPlans::Plan& frequencySearchPlan() {
    for (const RadioFrequencyPlans::Plan& plan : PLANS) {
        if (plan.country == RadioFrequencyPlans::FREQUENCY_SEARCH) return plan;
    }
    return PLANS[0];  // not reached: the table holds the frequency-search plan
}

// The last channel number of either kind of table: U49 gives 21 + 49 - 1 = 69. An empty uniform
// table gives 0, where the plain formula would give -1 for V0.
int lastOf(const ChannelTable& table) {
    if (!table.uniform) return table.last;
    return table.count > 0 ? table.first + table.count - 1 : 0;
}

// Fills the channel number, frequency, bandwidth and name of entry k of a list table; false
// when the list has no such entry.
bool listEntry(const ChannelTable& table, int k, RFChannelDetails& details) {
    if (k < 0) return false;
    // What remains of k after the runs passed over, and so the position inside the run that holds
    // the entry. In VAU, k = 6 becomes 2 after the first run and 1 after the second; the third run
    // then gives channel 7, 212500 + 7000 = 219500 kHz, named 11.
    int left = k;
    for (int r = 0; r < table.runCount; ++r) {
        const Run& run = table.runs[r];
        if (left >= run.count) {
            left -= run.count;
            continue;
        }
        details.setChannelNumber(table.first + k);
        details.setFrequency(run.frequency + run.step * left);
        details.setBandwidth(run.bandwidth);
        uint32_t name = RFChannelDetails::packName(run.prefix);
        if (run.number >= 0) {
            // The name is built by moving the prefix up by as many whole bytes as the packed
            // number fills and putting the number below it. When 17 fills two bytes, shift ends at
            // 16 and US becomes US17. A number that fills all four bytes leaves no room for the
            // prefix and is used alone, which also avoids shifting a 32-bit value by 32, undefined
            // in C++.
            uint32_t digits = RFChannelDetails::packNumber(static_cast<unsigned>(run.number + left));
            unsigned shift = 8;
            while (shift < 32 && (digits >> shift) != 0) shift += 8;
            name = shift >= 32 ? digits : (name << shift) | digits;
        }
        details.setChannelName(name);
        return true;
    }
    // k lies past the last run; details has not been written.
    return false;
}

}  // namespace

// The full-band argument holds for other countries only: France and Norway override it below, as
// their rows have a full-band list. Hungary has one too, but uses it only when the caller asks.
RadioFrequencyPlans::RadioFrequencyPlans(CountryCode country, bool fullBand)
    : m_plan(nullptr), m_option1(true), m_option2(false), m_fullBand(fullBand), m_cableBandwidth(CABLE_CHANNEL_BANDWIDTH_DEFAULT) {
    select(country);
    if (country == FRANCE || country == NORWAY) {
        m_option2 = true;
        m_fullBand = true;
    } else if (country == IRELAND) {
        m_option2 = true;
    }
}

RadioFrequencyPlans::RadioFrequencyPlans(CountryCode country, bool option1, bool option2, bool fullBand,
                                         CableChannelBandwidth cableBandwidth)
    : m_plan(nullptr), m_option1(option1), m_option2(option2), m_fullBand(fullBand), m_cableBandwidth(cableBandwidth) {
    select(country);
}

void RadioFrequencyPlans::select(CountryCode country) {
    if (country == AUSTRALIA) {
        m_plan = &AUSTRALIAN_PLAN;
        return;
    }
    // m_plan is set before the test and the last row accepts any country, so the search always
    // ends with a plan. A row added after the default one would never be reached.
    for (const Plan& plan : PLANS) {
        m_plan = &plan;
        if (plan.country == country || plan.country == DEFAULT_PLAN) return;
    }
}

VhfUhfRange RadioFrequencyPlans::getVhfUhfRange() const {
    // The options play no part in this case. A plan whose full band is F0 hands over a count of 0
    // here; there is no fall-back to its VHF and UHF tables.
    if (m_fullBand) {
        const ChannelTable& full = *m_plan->fullBand;
        return VhfUhfRange(full.first, full.last, full.count);
    }
    // (true, false), (false, false), (false, true), (true, true)
    int column = m_option2 ? (m_option1 ? 3 : 2) : (m_option1 ? 0 : 1);
    const ChannelTable& vhf = *m_plan->vhf[column];
    const ChannelTable& uhf = *m_plan->uhf;
    return VhfUhfRange(vhf.first, lastOf(vhf), vhf.count, uhf.first, lastOf(uhf), uhf.count);
}

bool RadioFrequencyPlans::getRFChannelDetails(int channel, RFChannelDetails& details) const {
    // Numbers from 150 up belong to the frequency search. Without this test the search plan's UHF
    // range would let its steps through as terrestrial channels.
    if (channel >= FREQUENCY_SEARCH_START_INDEX) return false;
    VhfUhfRange range = getVhfUhfRange();
    int column = m_option2 ? (m_option1 ? 3 : 2) : (m_option1 ? 0 : 1);
    const ChannelTable* table;
    if (range.isValid(channel, BAND_VHF)) {
        table = m_plan->vhf[column];
    } else if (range.isValid(channel, BAND_UHF)) {
        table = m_plan->uhf;
    } else if (range.isValid(channel, BAND_FULL)) {
        table = m_plan->fullBand;
    } else {
        return false;
    }
    // A uniform table gives the details by arithmetic: channel 25 of U49 lies at 474000 + 8000 * 4
    // = 506000 kHz. The step doubles as the bandwidth, so neighbouring channels touch without
    // overlapping.
    if (table->uniform) {
        details.setChannelNumber(channel);
        details.setChannelName(RFChannelDetails::packNumber(static_cast<unsigned>(channel)));
        details.setFrequency(table->frequency + table->step * (channel - table->first));
        details.setBandwidth(table->step);
    } else if (!listEntry(*table, channel - table->first, details)) {
        return false;
    }
    details.setNetworkType(NETWORK_TERRESTRIAL);
    return details.frequency() != -1;
}

bool RadioFrequencyPlans::getFrequencySearchChannelIndex(int frequency, int& index) const {
    // In this case index keeps its old value; the two range failures below do write it.
    if (m_plan->country != FREQUENCY_SEARCH || frequency <= 0) return false;
    const ChannelTable& table = *m_plan->uhf;
    if (!table.uniform) return false;
    // Adding 124 before the division rounds to the nearest step, with the halfway point going to
    // the lower one: 140125 gives 140249 and step 151, while 140126 gives 140250 and step 152. The
    // lowest frequency accepted is 139876.
    int e = frequency + table.step / 2 - 1;
    if (e < table.frequency) {
        index = table.first;
        return false;
    }
    // The limit is 140000 + 2873 * 250 = 858250 kHz and is itself accepted, so 858126 to 858250
    // return true with index 3024, one more than the highest number isFrequencySearchStep accepts.
    if (frequency > table.frequency + table.count * table.step) {
        index = table.first + table.count;
        return false;
    }
    index = table.first + (e - table.frequency) / table.step;
    return true;
}

bool RadioFrequencyPlans::getFrequencySearchRFChannelDetails(int index, RFChannelDetails& details) const {
    if (m_plan->country != FREQUENCY_SEARCH || index < 1) return false;
    const ChannelTable& table = *m_plan->uhf;
    if (table.uniform) {
        // The upper bound takes in first + count, 3024, so that each index
        // getFrequencySearchChannelIndex returns with true can be looked up here.
        if (index < table.first || index > table.first + table.count) return false;
        details.setChannelNumber(index);
        details.setChannelName(RFChannelDetails::packNumber(static_cast<unsigned>(index)));
        details.setFrequency(table.frequency + table.step * (index - table.first));
        details.setBandwidth(table.step);
        return true;
    }
    if (index > table.first + table.count || table.count < 1) return false;
    RFChannelDetails found;
    for (int k = 0; k < table.count; ++k) {
        if (listEntry(table, k, found) && found.channelNumber() == index) {
            // Copying the whole record would also replace the caller's network type, so it is kept
            // aside and put back.
            int networkType = details.networkType();
            details = found;
            details.setNetworkType(networkType);
            return true;
        }
    }
    return false;
}

// Tries the range's channels one by one, so with overlapping bands the earlier channel wins.
// Search steps are refused by getRFChannelDetails and are never found here. When nothing matches,
// channel is left as it was.
bool RadioFrequencyPlans::channelHoldingFrequency(long long frequency, int& channel) const {
    VhfUhfRange range = getVhfUhfRange();
    for (int c = range.firstValidChannel(); c != -1; c = range.nextChannel(c)) {
        RFChannelDetails details;
        if (getRFChannelDetails(c, details) && holdsStrictly(details, frequency)) {
            channel = c;
            return true;
        }
    }
    return false;
}

bool RadioFrequencyPlans::holdsStrictly(const RFChannelDetails& details, long long frequency) {
    long long centre = details.frequency(), bandwidth = details.bandwidth();
    // Both sides are doubled so that half an odd bandwidth is not rounded. The edges are excluded:
    // 478000 kHz, the border between channels 21 and 22 of U49, lies in neither.
    return 2 * centre - bandwidth < 2 * frequency && 2 * frequency < 2 * centre + bandwidth;
}

bool RadioFrequencyPlans::isFrequencySearchStep(int channel) {
    const ChannelTable& table = *frequencySearchPlan().uhf;
    return channel >= table.first && channel < table.first + table.count;
}
