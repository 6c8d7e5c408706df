// The order of services by target region and signal quality, against a receiver region of depth
// 2 (United Kingdom, primary 1, secondary 2).
#include "ivra/IVRAServiceComparerByTargetRegionAndQuality.h"
#include "slx/servicelist/IVRALegacyServiceList.h"
#include "tests/slx/servicelist/FakeServiceListControl.h"
#include "tests/support/TestCountries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testcountry::NORWAY, testcountry::UK;

TargetRegion region(RegionDepth depth, CountryCode country, unsigned char p = 0, unsigned char s = 0, unsigned short t = 0) {
    return TargetRegion(depth, country, p, s, t);
}

TEST(TargetRegionCommonDepth, LeadingLevelsThatAgree) {
    struct Case {
        TargetRegion a, b;
        bool sameCountry;
        RegionDepth depth;
    } cases[] = {
        {region(2, UK, 1, 2), region(2, UK, 1, 2), true, 2},
        {region(2, UK, 1, 2), region(3, UK, 1, 2, 9), true, 2},
        {region(3, UK, 1, 2, 9), region(3, UK, 1, 2, 9), true, 3},
        {region(3, UK, 1, 2, 9), region(3, UK, 1, 2, 8), true, 2},
        {region(2, UK, 1, 2), region(2, UK, 1, 3), true, 1},
        {region(2, UK, 1, 2), region(2, UK, 4, 2), true, 0},  // the secondary code alone does not count
        {region(0, UK), region(3, UK, 1, 2, 3), true, 0},
        {region(2, UK, 1, 2), region(2, NORWAY, 1, 2), false, 0},
    };
    for (const Case& c : cases) {
        RegionDepth depth = 99;
        EXPECT_EQ(c.sameCountry, IVRAServiceComparerByTargetRegionAndQuality::commonDepth(c.a, c.b, depth));
        EXPECT_EQ(c.depth, depth);
    }
}

class TargetRegionComparerTest : public ::testing::Test {
protected:
    TargetRegionComparerTest()
        : list(0x9000), control(list), application(control, userData), receiver(region(2, UK, 1, 2)) {}
    void SetUp() override {
        ASSERT_TRUE(list.initialise(1000));
        ASSERT_TRUE(application.initialise(nullptr));
        for (unsigned id = 1; id <= 2; ++id) {
            Service s(quolt::String("S"), quolt::String(), id, -1, -1, -1, -1, 1, 1, 1, 256, -1, UK, 1, NETWORK_TERRESTRIAL, 7);
            list.addDownloadedService(TransportStreamAddress(20 + static_cast<int>(id)), s, UString("N"));
            application.pushBackService(s.handle());
        }
    }
    // less(a, b) with a's and b's regions and signal scores (-1: none).
    bool less(std::vector<TargetRegion> a, std::vector<TargetRegion> b, int scoreA = -1, int scoreB = -1,
              const TargetRegion* receiverRegion = nullptr, bool useReceiver = true) {
        control.regions[application.handle(0)] = a;
        control.regions[application.handle(1)] = b;
        control.quality.scores.clear();
        if (scoreA >= 0) control.quality.scores[application.handle(0)] = scoreA;
        if (scoreB >= 0) control.quality.scores[application.handle(1)] = scoreB;
        IVRAServiceComparerByTargetRegionAndQuality comparer(application, control,
                                                             useReceiver ? (receiverRegion != nullptr ? receiverRegion : &receiver) : nullptr);
        return comparer.less(0, 1);
    }

    CommonServiceList list;
    FakeServiceListControl control;
    FakeUserDataFactory userData;
    IVRALegacyServiceList application;
    TargetRegion receiver;
};

TEST_F(TargetRegionComparerTest, Rules) {
    struct Case {
        const char* what;
        std::vector<TargetRegion> a, b;
        bool less;
    } cases[] = {
        {"only b has a region of the country", {region(2, NORWAY, 1, 2)}, {region(1, UK, 7)}, true},
        {"only a has one", {region(1, UK, 7)}, {region(2, NORWAY, 1, 2)}, false},
        {"cA < cB, DB = R, cB = R", {region(1, UK, 5)}, {region(2, UK, 1, 2)}, true},
        {"cA < cB, DB = R, cB < R", {region(1, UK, 5)}, {region(2, UK, 1, 3)}, false},
        {"cA < cB, DA = DB", {region(3, UK, 9, 9, 9)}, {region(3, UK, 1, 2, 7)}, true},
        {"cA < cB, cB < DB", {region(1, UK, 9)}, {region(3, UK, 1, 2, 7)}, true},
        {"cA < cB, cB = DB", {region(3, UK, 9, 9, 9)}, {region(1, UK, 1)}, false},
        {"cA > cB, DA = R, cA = R", {region(2, UK, 1, 2)}, {region(1, UK, 9)}, false},
        {"cA > cB, DA = R, cA < R", {region(2, UK, 1, 5)}, {region(1, UK, 9)}, true},
        {"cA > cB, DA = DB", {region(1, UK, 1)}, {region(1, UK, 9)}, false},
        {"cA > cB, cA = DA", {region(1, UK, 1)}, {region(3, UK, 9, 9, 9)}, true},
        {"cA > cB, cA < DA", {region(3, UK, 1, 2, 1)}, {region(1, UK, 9)}, false},
        {"cA = cB = R, DB < DA", {region(3, UK, 1, 2, 5)}, {region(2, UK, 1, 2)}, true},
        {"cA = cB = R, DB > DA", {region(2, UK, 1, 2)}, {region(3, UK, 1, 2, 5)}, false},
        {"cA = cB < R, only a deeper", {region(2, UK, 1, 9)}, {region(1, UK, 1)}, true},
        {"cA = cB < R, only b deeper", {region(1, UK, 1)}, {region(2, UK, 1, 9)}, false},
        {"the best of several regions counts", {region(1, UK, 9), region(2, UK, 1, 2), region(2, NORWAY, 1, 2)}, {region(1, UK, 5)}, false},
    };
    for (const Case& c : cases) {
        // Signal scores that would give the opposite answer where the regions decide.
        EXPECT_EQ(c.less, less(c.a, c.b, c.less ? 90 : 10, c.less ? 10 : 90)) << c.what;
    }
}

// Where the regions do not decide, the weaker signal goes first; without signal figures neither
// goes before the other.
TEST_F(TargetRegionComparerTest, SignalQualityDecidesTheRest) {
    struct Case {
        const char* what;
        std::vector<TargetRegion> a, b;
        bool useReceiver;
    } cases[] = {
        {"no receiver region", {region(2, UK, 1, 2)}, {region(1, UK, 9)}, false},
        {"neither has a region of the country", {region(2, NORWAY, 1, 2)}, {}, true},
        {"cA = cB = R, DA = DB", {region(2, UK, 1, 2)}, {region(2, UK, 1, 2)}, true},
        {"cA = cB < R, DA = DB", {region(2, UK, 1, 7)}, {region(2, UK, 1, 8)}, true},
        {"cA = cB < R, both deeper", {region(2, UK, 1, 9)}, {region(3, UK, 1, 8, 1)}, true},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(less(c.a, c.b, 10, 90, nullptr, c.useReceiver)) << c.what;
        EXPECT_FALSE(less(c.a, c.b, 90, 10, nullptr, c.useReceiver)) << c.what;
        EXPECT_FALSE(less(c.a, c.b, -1, 90, nullptr, c.useReceiver)) << c.what;
        EXPECT_FALSE(less(c.b, c.a, -1, 90, nullptr, c.useReceiver)) << c.what;
    }
    // Regions that cannot be queried leave the signal to decide.
    control.regions.clear();
    control.quality.scores[application.handle(0)] = 10;
    control.quality.scores[application.handle(1)] = 90;
    IVRAServiceComparerByTargetRegionAndQuality comparer(application, control, &receiver);
    EXPECT_TRUE(comparer.less(0, 1));
    EXPECT_FALSE(comparer.less(1, 0));
}

}  // namespace
