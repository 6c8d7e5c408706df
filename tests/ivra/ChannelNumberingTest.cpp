// Channel numbering over the application's list: the signal comparison, numbering by logical
// channel number with its conflicts, the HD simulcast pass and the numbering of the rest into a
// free range. The broadcast facts come from a common service list of the test's own; the signal
// figures are set per multiplex.
#include "ivra/AnyServiceNumberingControl.h"
#include "ivra/IVRAServiceComparerByNameAlphabetical.h"
#include "ivra/IVRAServiceComparerByNumber.h"
#include "ivra/IVRAServiceComparerByQuality.h"
#include "ivra/IVRAServiceNumberer.h"
#include "ivra/IVRASignalQualityComparator.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/servicelist/IVRALegacyServiceList.h"
#include "tests/slx/servicelist/FakeServiceListControl.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace channelnumberingtest {

namespace {

const int UK = 9018, FRANCE = 8442, GERMANY = 8468;
const int FIRST = 1, LAST = 999, RANGE_FIRST = 800, RANGE_LAST = 899;

class TestNumberingControl : public AnyServiceNumberingControl {
public:
    explicit TestNumberingControl(CommonServiceList& list) : m_list(list) {}
    CountryCode getCountry() const override { return country; }
    bool queryServiceVisible(int handle, bool& visible) const override {
        Service s;
        if (!m_list.lookupService(handle, s)) return false;
        visible = s.visibleService();
        return true;
    }
    bool queryServiceType(int handle, ServiceType& type) const override {
        Service s;
        if (!m_list.lookupService(handle, s)) return false;
        type = s.type();
        return true;
    }
    bool queryServiceLogicalChannelNumber(int handle, int& lcn) const override {
        Service s;
        if (!m_list.lookupService(handle, s)) return false;
        lcn = s.logicalChannel() > 0 ? s.logicalChannel() : 0;
        return true;
    }
    bool queryServiceOriginalNetworkId(int handle, int& onid) const override {
        Service s;
        if (!m_list.lookupService(handle, s)) return false;
        onid = s.onid();
        return true;
    }
    bool queryServiceTransportStreamAddress(int handle, TransportStreamAddress& address) const override {
        return m_list.lookup(handle, address);
    }
    bool queryCachedSignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal) const override {
        auto at = signals.find(address.channelNumber());
        if (at == signals.end()) return false;
        signal = at->second;
        return true;
    }
    void getHDSimulcastServiceInformation(VectorOfHDSimulcastServiceInformation& info) const override {
        for (const HDSimulcastServiceInformation& entry : simulcast) info.push_back(entry);
    }
    bool getServiceHandleFromDvbService(int onid, int tsid, int sid, int& handle) const override {
        ArrayOfInt handles;
        DIRU_DVBService query = {-1, onid, tsid, sid};
        if (!m_list.lookup(query, handles, false) || handles.size() == 0) return false;
        handle = handles[0];
        return true;
    }

    CountryCode country = 13;
    std::map<int, ZAZ_SignalParams> signals;  // by RF channel
    std::vector<HDSimulcastServiceInformation> simulcast;

private:
    CommonServiceList& m_list;
};

class Numbering : public ::testing::Test {
protected:
    Numbering() : list(0x9000), control(list), view(control, userData), numbering(list), numberer(view, numbering) {}
    void SetUp() override {
        ASSERT_TRUE(list.initialise(1000));
        IVRAServiceUserDataInfo info = {0, 0};
        ASSERT_TRUE(view.initialise(&info));
    }

    // A service on RF channel `channel` (its own multiplex per channel) with the LCN, in the view.
    int add(const char* name, int channel, int onid, int lcn, int type = 1, int hdLcn = -1, unsigned id = 0) {
        TransportStreamAddress address(channel, ZAZ_Network(NETWORK_DVB_T));
        unsigned serviceId = id != 0 ? id : static_cast<unsigned>(100 + view.size());
        Service s(quolt::String(name), quolt::String("P"), serviceId, -1, lcn, hdLcn, -1, onid, channel, 1, 256, -1, 13,
                  static_cast<ServiceType>(type), NETWORK_DVB_T, 7);
        EXPECT_TRUE(list.addDownloadedService(address, s, UString("N")));
        view.pushBackService(s.handle());
        return s.handle();
    }
    void signal(int channel, unsigned level, unsigned quality) { numbering.signals[channel] = ZAZ_SignalParams{quality, level}; }
    int rsnOf(int handle) const { return view.rsn(view.findHandle(handle)); }
    void numberByLcn(bool overrideExisting = false) {
        IVRAServiceComparerByQuality byQuality(view, quality());
        numberer.numberByLcn(FIRST, LAST, overrideExisting, byQuality);
    }
    const IVRASignalQualityComparator& quality() {
        if (!m_quality) m_quality.reset(new IVRASignalQualityComparator(numbering));
        return *m_quality;
    }

    CommonServiceList list;
    FakeServiceListControl control;
    FakeUserDataFactory userData;
    IVRALegacyServiceList view;
    TestNumberingControl numbering;
    IVRAServiceNumberer numberer;

private:
    std::unique_ptr<IVRASignalQualityComparator> m_quality;
};

}  // namespace

// Clearly different levels are compared by level first; levels within the threshold (4 below
// level 89, else 1) by quality first.
TEST(SignalQualityComparator, WeighsLevelOrQualityFirstByHowFarTheLevelsLieApart) {
    struct Case {
        unsigned levelA, qualityA, levelB, qualityB;
        int sign;  // of a's score minus b's
    } cases[] = {
        {95, 50, 93, 90, +1},  // both strong, 2 apart: the stronger wins despite its quality
        {95, 50, 94, 90, -1},  // 1 apart: quality decides
        {80, 90, 83, 50, +1},  // weak, 3 apart: quality decides
        {80, 50, 85, 90, -1},  // weak, 5 apart: level decides
        {88, 90, 92, 50, +1},  // one weak, 4 apart: quality decides
        {70, 60, 70, 60, 0},
    };
    for (const Case& c : cases) {
        int d = IVRASignalQualityComparator::difference(ZAZ_SignalParams{c.qualityA, c.levelA}, ZAZ_SignalParams{c.qualityB, c.levelB});
        int sign = d > 0 ? 1 : (d < 0 ? -1 : 0);
        EXPECT_EQ(c.sign, sign) << c.levelA << "/" << c.qualityA << " against " << c.levelB << "/" << c.qualityB;
    }
}

TEST_F(Numbering, TheSharedNumberGoesToTheBetterSignalAndTheLoserIntoTheRange) {
    int weak = add("Regional West", 30, UK, 7);
    int strong = add("Regional East", 31, UK, 7);
    int other = add("Other", 32, UK, 8);
    signal(30, 70, 60);
    signal(31, 92, 90);
    numberByLcn();
    EXPECT_EQ(7, rsnOf(strong));
    EXPECT_EQ(IVRAServiceNumberer::NUMBER_LATER, rsnOf(weak));
    EXPECT_EQ(8, rsnOf(other));
    IVRAServiceComparerByNameAlphabetical byName(view);
    EXPECT_TRUE(numberer.numberIntoRange(RANGE_FIRST, RANGE_LAST, &byName, nullptr));
    EXPECT_EQ(RANGE_FIRST, rsnOf(weak));

    // Listed the other way round, the strong one still keeps the number.
    view.clearView();
    int strong2 = add("East", 41, UK, 9);
    int weak2 = add("West", 40, UK, 9);
    signal(40, 70, 60);
    signal(41, 92, 90);
    numberByLcn();
    EXPECT_EQ(9, rsnOf(strong2));
    EXPECT_EQ(IVRAServiceNumberer::NUMBER_LATER, rsnOf(weak2));
}

// Of two claimants from different countries the receiver's wins whatever the signal; when
// neither is the receiver's, the signal decides again; without comparable signals the first
// claimant keeps the number.
TEST_F(Numbering, ConflictsBetweenCountries) {
    struct Case {
        const char* name;
        CountryCode receiver;
        int onidFirst, onidSecond;
        bool firstStronger, signals;
        bool firstWins;
    } cases[] = {
        {"the receiver's country wins though weaker", 13, UK, FRANCE, false, true, true},
        {"the receiver's country wins though listed later and weaker", 13, FRANCE, UK, true, true, false},
        {"two foreign countries: the stronger wins", 13, FRANCE, GERMANY, false, true, false},
        {"two foreign countries: the stronger wins, first", 13, GERMANY, FRANCE, true, true, true},
        {"no signals: the first keeps it", 13, UK, UK, false, false, true},
    };
    for (const Case& c : cases) {
        view.clearView();
        numbering.signals.clear();
        numbering.country = c.receiver;
        int first = add("A", 50, c.onidFirst, 5);
        int second = add("B", 51, c.onidSecond, 5);
        if (c.signals) {
            signal(50, c.firstStronger ? 95 : 60, 80);
            signal(51, c.firstStronger ? 60 : 95, 80);
        }
        numberByLcn();
        EXPECT_EQ(c.firstWins ? 5 : -2, rsnOf(first)) << c.name;
        EXPECT_EQ(c.firstWins ? -2 : 5, rsnOf(second)) << c.name;
    }
}

// A re-scan: a service numbered earlier keeps its number against a new, stronger claimant unless
// override is set; reserved-type and numbered services are left alone; numbers outside the
// bounds and missing numbers go to the range.
TEST_F(Numbering, EarlierNumbersReservedTypesAndOutOfBoundsNumbers) {
    for (bool overrideExisting : {false, true}) {
        view.clearView();
        int old = add("Old", 60, UK, 3);
        int fresh = add("New", 61, UK, 3);
        int reserved = add("Reserved", 62, UK, 4, 255);
        int outside = add("Outside", 63, UK, 1200);
        int none = add("None", 64, UK, -1);
        signal(60, 60, 60);
        signal(61, 95, 95);
        view.setRsn(view.findHandle(old), 3);
        numberByLcn(overrideExisting);
        EXPECT_EQ(overrideExisting ? -2 : 3, rsnOf(old));
        EXPECT_EQ(overrideExisting ? 3 : -2, rsnOf(fresh));
        EXPECT_EQ(-1, rsnOf(reserved));
        EXPECT_EQ(-2, rsnOf(outside));
        EXPECT_EQ(-2, rsnOf(none));
    }
}

// The range skips every number held anywhere in the list, goes in name order, and reports the
// range used up; a range starting below 0 or ending before its start numbers nothing.
TEST_F(Numbering, RangeNumberingSkipsHeldNumbersAndStopsWhenUsedUp) {
    int c = add("Charlie", 70, UK, -1);
    int a = add("Alpha", 71, UK, -1);
    int held = add("Held", 72, UK, 801);
    int b = add("Bravo", 73, UK, -1);
    numberByLcn();
    ASSERT_EQ(801, rsnOf(held));
    IVRAServiceComparerByNameAlphabetical byName(view);
    EXPECT_FALSE(numberer.numberIntoRange(-1, 10, &byName, nullptr));
    EXPECT_FALSE(numberer.numberIntoRange(10, 9, &byName, nullptr));
    EXPECT_EQ(-2, rsnOf(a));
    EXPECT_FALSE(numberer.numberIntoRange(800, 802, &byName, nullptr));
    EXPECT_EQ(800, rsnOf(a));
    EXPECT_EQ(802, rsnOf(b));
    EXPECT_EQ(-2, rsnOf(c));
    EXPECT_TRUE(numberer.numberIntoRange(800, 899, &byName, nullptr));
    EXPECT_EQ(803, rsnOf(c));
}

// Sorting by number puts the list in ascending channel-number order, services without a number
// after all the others; services of one number keep their list order.
TEST_F(Numbering, SortingByNumberOrdersByChannelNumberWithTheUnnumberedLast) {
    struct Entry {
        const char* name;
        int rsn;
    };
    const Entry entries[] = {{"Hundred", 101}, {"Unnumbered A", -2}, {"Two", 2}, {"Seven hundred", 700},
                             {"One", 1},       {"Twin first", 8},    {"Unnumbered B", -1}, {"Twin second", 8}};
    for (const Entry& e : entries) {
        add(e.name, 80, UK, -1);
        view.setRsn(view.size() - 1, e.rsn);
    }
    IVRAServiceComparerByNumber byNumber(view);
    view.sort(byNumber);
    const char* expected[] = {"One", "Two", "Twin first", "Twin second", "Hundred", "Seven hundred", "Unnumbered A", "Unnumbered B"};
    ASSERT_EQ(8, view.size());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(std::string(expected[i]), view.name(i).charArray()) << "position " << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(i, view.findHandle(view.handle(i))) << "position " << i;
}

// The HD service moves onto its HD simulcast number; the SD service that held it takes the HD
// service's own number (its LCN is the HD number); a holder with an LCN of its own elsewhere
// goes to the range. Each holder is marked replaced, and the entry's visibility is applied.
TEST_F(Numbering, HDSimulcastServicesTakeTheirHDNumbers) {
    int sd = add("One", 80, UK, 1, 1, -1, 0x1001);
    int hd = add("One HD", 81, UK, 101, 25, -1, 0x1002);
    int holder = add("Two", 80, UK, 2, 1, -1, 0x1003);
    int hd2 = add("Two HD", 81, UK, 102, 25, -1, 0x1004);
    int lone = add("Three HD", 81, UK, -1, 25, -1, 0x1005);
    numbering.simulcast.push_back(HDSimulcastServiceInformation(1, UK, 81, 0x1002, true, 1));
    numbering.simulcast.push_back(HDSimulcastServiceInformation(1, UK, 81, 0x1004, false, 7));
    numbering.simulcast.push_back(HDSimulcastServiceInformation(1, UK, 81, 0x1005, true, 3));
    numberByLcn();
    view.setRsn(view.findHandle(holder), 7);  // a service the user moved onto 7
    numberer.updateServicesForHD(FIRST, LAST);

    EXPECT_EQ(1, rsnOf(hd));
    EXPECT_EQ(101, rsnOf(sd));
    EXPECT_TRUE(view.isHdSimulcastReplacedService(view.findHandle(sd)));
    // Two HD's number 7 was held by Two, whose own LCN is 2: it goes to the range.
    EXPECT_EQ(7, rsnOf(hd2));
    EXPECT_EQ(-2, rsnOf(holder));
    EXPECT_TRUE(view.isHdSimulcastReplacedService(view.findHandle(holder)));
    EXPECT_FALSE(view.visible(view.findHandle(hd2)));
    // A service without a number of its own takes a free HD number.
    EXPECT_EQ(3, rsnOf(lone));
    EXPECT_TRUE(view.visible(view.findHandle(lone)));
}

}  // namespace channelnumberingtest
