// Duplicate removal after a scan: which pairs count as duplicates per country and delivery
// system, which of a pair goes under each strategy, what the survivor inherits, and Norway's
// renumbering.
#include "slx/servicelist/IVRADefaultDuplicateServiceComparer.h"
#include "slx/servicelist/IVRADuplicateServiceRemover.h"
#include "slx/servicelist/IVRALegacyServiceList.h"
#include "slx/servicelist/UniqueID.h"
#include "tests/slx/servicelist/FakeServiceListControl.h"
#include "tests/slx/servicelist/ServiceListTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using servicelisttest::ONID;
// The comparer ignores the transport stream for UK and NORWAY and needs it to match for ITALY and
// GERMANY, so the tests take countries from both groups.
const CountryCode UK = 13, NORWAY = 8, ITALY = 6, GERMANY = 4;

class DuplicateRemoverTest : public ::testing::Test {
protected:
    DuplicateRemoverTest() : list(0x9000), control(list), application(control, userData) {}
    void SetUp() override {
        // A fatal failure here keeps the test body from running on a half-built fixture.
        // ASSERT_TRUE returns from the enclosing function, so it can't stand in the constructor.
        ASSERT_TRUE(list.initialise(1000));
        IVRAServiceUserDataInfo info = {1, 4};
        ASSERT_TRUE(application.initialise(&info));
    }

    // A service in the view at the next position; rsn -1 leaves it unnumbered, score -1 without
    // signal figures.
    int add(const char* name, unsigned id, int tsid, int rsn = -1, int score = -1, NetworkType type = NETWORK_TERRESTRIAL,
            int onid = ONID, ServiceType serviceType = 1) {
        // Analogue is tested first, then any type that shares a bit with NETWORK_SATELLITE; the
        // rest are built from the channel and type alone. With the starting channel 21, a
        // satellite service gets 10700000 + 21 * 20000 = 11120000.
        TransportStreamAddress address = type == NETWORK_ANALOGUE ? TransportStreamAddress(m_channel, ANALOG_TV_SYSTEM_DEFAULT)
                                         : (type & NETWORK_SATELLITE) != 0
                                             ? TransportStreamAddress(10700000u + static_cast<unsigned>(m_channel) * 20000u, true,
                                                                      27500, 1, CODE_RATE_3_4, MODULATION_QPSK,
                                                                      static_cast<ZAZ_Network>(type))
                                             : TransportStreamAddress(m_channel, static_cast<ZAZ_Network>(type));
        // Raised on every call and not reset between the cases of a loop, so services of one type
        // don't share an address even when their ids are equal on purpose.
        ++m_channel;
        Service s(quolt::String(name), quolt::String(), id, -1, -1, -1, -1, onid, tsid, 1, 256, -1, 13, serviceType, type, 7);
        list.addDownloadedService(address, s, UString("N"));
        application.pushBackService(s.handle());
        // The service just pushed is the last one in the view, so its number is set at size - 1.
        int p = application.size() - 1;
        application.setRsn(p, rsn);
        // A score of -1 makes no entry at all, and the fake comparator then reports that it can't
        // compare any pair with this service. A score of 0 is a real figure.
        if (score >= 0) control.quality.scores[s.handle()] = score;
        return s.handle();
    }
    // Copies the names in view order, so comparing against the result checks which services
    // survived and also the order they were left in.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int p = 0; p < application.size(); ++p) out.push_back(application.name(p).charArray());
        return out;
    }

    // The order of these members matters: control holds a reference to list, and application is
    // constructed from control and userData. Members are built top down and destroyed bottom up,
    // so application is created last and goes first.
    CommonServiceList list;
    FakeServiceListControl control;
    FakeUserDataFactory userData;
    IVRALegacyServiceList application;
    int m_channel = 21;
};

TEST(DefaultDuplicateComparer, TransportStreamCountsOutsideTheUkAndNorway) {
    // The reference identity. Each row below repeats it or changes a single field, so a wrong
    // answer points at the field that was handled wrongly.
    UniqueID a = {0x1044, ONID, 0x1004, 1, NETWORK_TERRESTRIAL};
    struct Case {
        CountryCode country;
        UniqueID b;
        bool identical;
    } cases[] = {
        {UK, {0x1044, ONID, 0x2004, 1, NETWORK_TERRESTRIAL}, true},
        {NORWAY, {0x1044, ONID, 0x2004, 1, NETWORK_TERRESTRIAL}, true},
        {ITALY, {0x1044, ONID, 0x2004, 1, NETWORK_TERRESTRIAL}, false},
        {GERMANY, {0x1044, ONID, 0x2004, 1, NETWORK_TERRESTRIAL}, false},
        {GERMANY, {0x1044, ONID, 0x1004, 1, NETWORK_TERRESTRIAL}, true},
        {UK, {0x1045, ONID, 0x1004, 1, NETWORK_TERRESTRIAL}, false},
        {UK, {0x1044, ONID + 1, 0x1004, 1, NETWORK_TERRESTRIAL}, false},
        {UK, {0x1044, ONID, 0x1004, 2, NETWORK_TERRESTRIAL}, false},
        {UK, {0x1044, ONID, 0x1004, 1, NETWORK_DVB_C}, false},
    };
    for (const Case& c : cases) {
        IVRADefaultDuplicateServiceComparer comparer(c.country);
        // The comparer is built from a country alone and has no list to look positions up in; 0
        // and 1 are just two different positions, and the ids decide.
        EXPECT_EQ(c.identical, comparer.areIdentical(a, 0, c.b, 1)) << c.country << " " << c.b.transportStreamId;
    }
}

// Two services with the same ids but for the transport stream: duplicates by country.
TEST_F(DuplicateRemoverTest, ByCountry) {
    for (CountryCode country : {UK, NORWAY, ITALY, GERMANY}) {
        // The fixture lives through all rounds of the loop, so the previous country's survivors
        // have to go before the next pair is added.
        application.clearView();
        add("A", 0x1044, 0x1004, -1, 50);
        add("B", 0x1044, 0x2004, -1, 40);
        IVRADuplicateServiceRemover(application, control, country).removeByCountry(DUPLICATE_STRATEGY_1);
        // Where the pair counts as duplicates, A stays because its score of 50 beats 40. In ITALY
        // and GERMANY 0x1004 against 0x2004 keeps them apart, and both remain.
        bool duplicates = country == UK || country == NORWAY;
        std::vector<std::string> expected = duplicates ? std::vector<std::string>{"A"} : std::vector<std::string>{"A", "B"};
        EXPECT_EQ(expected, names()) << country;
    }
}

TEST_F(DuplicateRemoverTest, SatelliteAndAnaloguePairsAreNeverDuplicates) {
    struct Case {
        const char* what;
        NetworkType a, b;
        bool removed;
    } cases[] = {
        {"two DVB-S", NETWORK_DVB_S, NETWORK_DVB_S, false},
        {"DVB-S and DVB-S2", NETWORK_DVB_S2, NETWORK_DVB_S2, false},
        {"two analogue", NETWORK_ANALOGUE, NETWORK_ANALOGUE, false},
        {"two DVB-C", NETWORK_DVB_C, NETWORK_DVB_C, true},
        {"two terrestrial", NETWORK_TERRESTRIAL, NETWORK_TERRESTRIAL, true},
    };
    for (const Case& c : cases) {
        application.clearView();
        // Both services get the same id, network and transport stream, so the network type is what
        // decides whether one goes, even in the UK.
        add("A", 0x10, 0x1004, -1, -1, c.a);
        add("B", 0x10, 0x1004, -1, -1, c.b);
        IVRADuplicateServiceRemover(application, control, UK).removeByCountry(true);
        // The pair has no numbers or scores, and which of the two went is left open here; the
        // count alone is checked.
        EXPECT_EQ(c.removed ? 1 : 2, application.size()) << c.what;
    }
}

// One pair (A first in the list, B second) under each strategy, numbered or not, with signal
// scores (-1: none).
TEST_F(DuplicateRemoverTest, WhichOfAPairGoes) {
    struct Case {
        const char* what;
        DuplicateStrategy strategy;
        int rsnA, scoreA, rsnB, scoreB;
        const char* survivor;
    } cases[] = {
        {"strategy 0: an unnumbered one goes before a numbered one", DUPLICATE_STRATEGY_0, -1, 90, 5, 10, "B"},
        {"strategy 0: a numbered one is never removed for an unnumbered", DUPLICATE_STRATEGY_0, 5, 10, -1, 90, "A"},
        {"strategy 0: two unnumbered, the better signal stays", DUPLICATE_STRATEGY_0, -1, 90, -1, 10, "A"},
        {"strategy 0: two unnumbered, the better signal stays (second)", DUPLICATE_STRATEGY_0, -1, 10, -1, 90, "B"},
        {"strategy 0: equal signals, the first goes", DUPLICATE_STRATEGY_0, -1, 50, -1, 50, "B"},
        {"strategy 0: no signal figures, the first goes", DUPLICATE_STRATEGY_0, -1, -1, -1, -1, "B"},
        {"strategy 1: numbered ones compete by signal", DUPLICATE_STRATEGY_1, 5, 90, 6, 10, "A"},
        {"strategy 1: a numbered one goes for a better unnumbered", DUPLICATE_STRATEGY_1, 5, 10, -1, 90, "B"},
        {"strategy 2: the first goes whatever the signal", DUPLICATE_STRATEGY_2, -1, 90, -1, 10, "B"},
        {"strategy 2: even when numbered", DUPLICATE_STRATEGY_2, 5, 90, -1, 10, "B"},
    };
    for (const Case& c : cases) {
        application.clearView();
        // add() writes a score only when it is 0 or more, so it wouldn't erase an entry left under
        // the same handle. The case without signal figures depends on the map being empty.
        control.quality.scores.clear();
        add("A", 0x10, 0x1004, c.rsnA, c.scoreA);
        // The transport streams differ, but the UK ignores that, so each row is a true duplicate
        // pair and exactly one service must be left.
        add("B", 0x10, 0x2004, c.rsnB, c.scoreB);
        IVRADuplicateServiceRemover(application, control, UK).removeByCountry(c.strategy);
        ASSERT_EQ(1, application.size()) << c.what;
        // The survivor keeps its own name but for strategies 0 and 1 when it had no number.
        bool inherits = (c.survivor[0] == 'A' ? c.rsnA : c.rsnB) < 0 && (c.survivor[0] == 'A' ? c.rsnB : c.rsnA) >= 0;
        // The expected number is the survivor's own unless it had none and the other did. With A
        // numbered 5 and B at -1, a surviving B must show 5; with 5 against 6 and A surviving, A
        // keeps 5 and the 6 is dropped.
        int rsn = c.survivor[0] == 'A' ? (inherits ? c.rsnB : c.rsnA) : (inherits ? c.rsnA : c.rsnB);
        EXPECT_EQ(rsn, application.rsn(0)) << c.what;
        // Under strategy 1 a survivor that inherits also takes the removed service's name, so B
        // would show as "A" and the name can't tell who won. Strategy 2 leaves the name alone, so
        // there it is still checked.
        if (!inherits || c.strategy == DUPLICATE_STRATEGY_2) {
            EXPECT_EQ(std::string(c.survivor), names()[0]) << c.what;
        }
    }
}

TEST_F(DuplicateRemoverTest, TheSurvivorInheritsNumberUserDataAndName) {
    for (DuplicateStrategy strategy : {DUPLICATE_STRATEGY_0, DUPLICATE_STRATEGY_1, DUPLICATE_STRATEGY_2}) {
        application.clearView();
        add("Numbered", 0x10, 0x1004, 7, 10);
        add("Better", 0x10, 0x2004, -1, 90);
        // Fetched before the removal, because under strategies 1 and 2 position 0 holds the other
        // service afterwards. The pointer lets the user data be compared once its first owner has
        // left the view.
        CountedPointerOfIVRAServiceUserData numbered = application.getUserData(0);
        // With strategy 0 the numbered one stays; with 1 and 2 it goes and hands over.
        IVRADuplicateServiceRemover(application, control, UK).removeByCountry(strategy);
        ASSERT_EQ(1, application.size());
        EXPECT_EQ(7, application.rsn(0)) << strategy;
        EXPECT_TRUE(application.getUserData(0) == numbered) << strategy;
        // Strategies 0 and 1 show the same name by different routes: with 0 the numbered service
        // itself is left, with 1 the better one has taken its name. Under strategy 2 number and
        // user data move, but the name doesn't.
        EXPECT_STREQ(strategy == DUPLICATE_STRATEGY_2 ? "Better" : "Numbered", application.name(0).charArray()) << strategy;
    }
}

// Services whose identity is incomplete are never examined first and always kept second.
TEST_F(DuplicateRemoverTest, IncompleteIdentities) {
    add("No tsid", 0x10, -1, -1, 90);
    add("Complete", 0x10, -1, -1, 10);  // the same ids: identical, but both incomplete
    IVRADuplicateServiceRemover(application, control, UK).removeByCountry(DUPLICATE_STRATEGY_0);
    EXPECT_EQ(2, application.size());

    application.clearView();
    // Whatever their names say, both services have onid 0 here and a valid transport stream. That
    // is enough to make the identity incomplete, so both stay although their ids are equal and
    // their scores differ.
    add("Complete", 0x10, 0x1004, -1, 90, NETWORK_TERRESTRIAL, 0);
    add("No onid", 0x10, 0x1004, -1, 10, NETWORK_TERRESTRIAL, 0);
    IVRADuplicateServiceRemover(application, control, UK).removeByCountry(DUPLICATE_STRATEGY_1);
    EXPECT_EQ(2, application.size());
}

// In Norway the other services of a removed service's transport stream are marked -3, the
// survivor included when it shares that stream.
TEST_F(DuplicateRemoverTest, NorwayMarksTheRemovedServicesStream) {
    add("Kept", 0x10, 0x2004, 3, 90);
    add("Removed", 0x10, 0x1004, -1, 10);
    add("Same stream", 0x11, 0x1004, 4, -1);
    add("Other stream", 0x12, 0x3004, 5, -1);
    // "Removed" loses by 10 to 90 and was on stream 0x1004, so "Same stream" goes from 4 to -3.
    // "Kept" on 0x2004 and "Other stream" on 0x3004 hold on to 3 and 5.
    IVRADuplicateServiceRemover(application, control, NORWAY).removeByCountry(DUPLICATE_STRATEGY_1);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<std::string>{"Kept", "Same stream", "Other stream"}), names());
    EXPECT_EQ(3, application.rsn(0));
    EXPECT_EQ(-3, application.rsn(1));
    EXPECT_EQ(5, application.rsn(2));

    application.clearView();
    // Now both copies are on 0x1004, so the survivor belongs to the removed service's stream and
    // its own number 3 becomes -3.
    add("Kept", 0x10, 0x1004, 3, 90);
    add("Removed", 0x10, 0x1004, -1, 10);
    IVRADuplicateServiceRemover(application, control, NORWAY).removeByCountry(DUPLICATE_STRATEGY_1);
    EXPECT_EQ(1, application.size());
    EXPECT_EQ(-3, application.rsn(0));
}

// Three copies of one service and a comparer of the caller's own.
TEST_F(DuplicateRemoverTest, ManyCopiesAndAComparerOfOnesOwn) {
    add("One", 0x10, 0x1004, -1, 20);
    add("Two", 0x10, 0x2004, -1, 80);
    add("Three", 0x10, 0x3004, -1, 50);
    add("Other", 0x11, 0x1004, -1, 50);
    // All three copies must be reduced to one in a single call: "Two" wins with 80 over 20 and 50,
    // though it is neither first nor last. "Other" shares a stream with "One" but has another id,
    // so it stays.
    IVRADuplicateServiceRemover(application, control, UK).removeByCountry(false);
    EXPECT_EQ((std::vector<std::string>{"Two", "Other"}), names());

    // Ignores the ids and looks at the first letter of the names, which shows that the positions
    // handed to a comparer can be used to read the list. They must be valid for the list as it
    // stands at the time of the call.
    class ByName : public AnyDuplicateServiceComparer {
    public:
        explicit ByName(const AnyServiceList& l) : m_list(l) {}
        bool areIdentical(const UniqueID&, int a, const UniqueID&, int b) const override {
            return m_list.name(a).charArray()[0] == m_list.name(b).charArray()[0];
        }

    private:
        const AnyServiceList& m_list;
    } byName(application);
    application.clearView();
    add("Apple", 0x10, 0x1004, -1, 20);
    add("Avocado", 0x20, 0x2004, -1, 80);
    add("Banana", 0x30, 0x3004, -1, 50);
    // The ids 0x10, 0x20 and 0x30 all differ, so the country rule would remove nothing. By first
    // letter "Apple" and "Avocado" are a pair, and the score of 80 keeps "Avocado".
    IVRADuplicateServiceRemover(application, control, GERMANY).removeByComparer(DUPLICATE_STRATEGY_0, byName);
    EXPECT_EQ((std::vector<std::string>{"Avocado", "Banana"}), names());
    // The names left begin with different letters, so another pass must change nothing.
    IVRADuplicateServiceRemover(application, control, GERMANY).removeByComparer(true, byName);
    EXPECT_EQ(2, application.size());
}

}  // namespace
