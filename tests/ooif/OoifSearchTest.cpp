// The programme search natives over a programme guide double: query validation and matching, the
// composite queries and their references, searches over every channel in list order or one,
// limits, the result set's states, appending a second request's matches, aborting a running
// search, and the items handed out. The searcher runs on its own thread: the tests wait for its
// status event, or hold it in the guide until they let it go.
#include "tests/hbb_src/FakeHbbObjects.h"
#include "tests/support/WaitFor.h"

#include "hbb_src/HbbDvbGlobals.h"
#include "ooif/OoifSearch.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ooifsearchtest {

// Channels 11, 12 and 13 in list order (13 first: the list is not in id order), each with its
// day's programmes; a programme's id is channel * 100 + index. Programme 1202 cannot be read.
class Guide : public hbbfake::FakeBroadcastClient {
public:
    std::vector<int> order{13, 11, 12};
    // The same day for each channel. The last two digits of a programme's id are the index here,
    // so 1102 is "Late News" on channel 11.
    std::vector<std::string> titles{"News", "Film", "Late News", "Sport"};
    std::vector<int> asked;  // channels asked for, in order (searcher thread)
    uint32_t windowStart = 0;
    // While held, the searcher waits in its first question.
    bool held = false;
    std::mutex mutex;
    std::condition_variable changed;

    int getChannelListSize() override { return int(order.size()); }
    int getChannelIdByIndex(int index) override { return index >= 0 && size_t(index) < order.size() ? order[size_t(index)] : -1; }
    // The searcher's question for a channel, and the point where a test can hold it. It also
    // remembers the channel, because getProgramIdByIndex is given an index alone, so this call has
    // to come first.
    int getNumProgrammes(int channelId, int, int start, int window) override {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return !held; });
        asked.push_back(channelId);
        m_channel = channelId;
        windowStart = uint32_t(start);
        // 691200 is 8 times 86400, eight days in seconds. Any other window finds no programmes, so
        // a search asking for the wrong span shows up as an empty result.
        return window == 691200 ? int(titles.size()) : 0;
    }
    int getProgramIdByIndex(int index) override { return m_channel * 100 + index; }
    bool getProgramInfo(int id, HBB_DVB_Program* p) override {
        // A programme that is counted but cannot be read: the searcher has to skip it and carry
        // on.
        if (id == 1202) return false;
        std::memset(p, 0, sizeof *p);
        std::snprintf(p->name, sizeof p->name, "%s", titles[size_t(id % 100)].c_str());
        // Programmes start an hour apart: index 3 starts at 1797228000 + 10800 = 1797238800.
        p->startTime = 1797228000 + (id % 100) * 3600;
        p->channelId = id / 100;
        p->programmeId = id;
        return true;
    }
    // The lock is given up before the notification, so the woken searcher does not run straight
    // into a mutex still held here. Calling it with true just closes the gate for the next
    // question.
    void hold(bool on) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            held = on;
        }
        changed.notify_all();
    }
    // Returns a copy made under the lock, since the searcher may still be adding to the list.
    std::vector<int> channelsAsked() {
        std::lock_guard<std::mutex> lock(mutex);
        return asked;
    }

private:
    int m_channel = 0;
};

class Clock : public AnyOoifClock {
public:
    // A fixed time, so the start of the search window can be checked exactly.
    bool utcSeconds(uint32_t& seconds) override { return seconds = 1797300000u, true; }
};

// The status events the engine's listener heard (searcher thread).
struct Heard {
    std::mutex mutex;
    std::vector<std::pair<double, double>> events;  // (state, search id)
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return events.size();
    }
};
// Points at the running test's record. The listener is a plain function set for all managers, so
// it finds the test through this pointer.
Heard* g_heard = nullptr;
void listener(int event, void* information, void*) {
    // Other events are ignored, as is one that comes when no test is listening.
    if (event != 0 || !g_heard) return;
    const OOIF_SearchStatus* s = static_cast<const OOIF_SearchStatus*>(information);
    std::lock_guard<std::mutex> lock(g_heard->mutex);
    g_heard->events.emplace_back(s->state, s->searchId);
}

HBB_DVB_Program programme(const char* name, int32_t start) {
    HBB_DVB_Program p;
    std::memset(&p, 0, sizeof p);
    std::snprintf(p.name, sizeof p.name, "%s", name);
    p.startTime = start;
    return p;
}

class OoifSearchTest : public ::testing::Test {
protected:
    // The guide, clock and listener are in place before the manager and search exist, so no search
    // can start without them. The result set is fetched once and used by the whole test.
    void SetUp() override {
        ASSERT_TRUE(hbb::InitialiseChannelInfo(&guide));
        ASSERT_TRUE(hbb::InitialiseEitInfo(&guide));
        ooif::setSearchClock(&clock);
        g_heard = &heard;
        ASSERT_EQ(0, native_SearchManagerSetListener(listener));
        ASSERT_EQ(0, native_SearchManagerCreate(&manager, 1, "page"));
        ASSERT_EQ(0, native_SearchManagerCreateSearch(manager, 1, &search));
        ASSERT_EQ(0, native_SearchGetResult(search, &result));
    }
    void TearDown() override {
        // Comes first: a test that failed while holding the guide would otherwise leave the
        // searcher waiting while its search is being released.
        guide.hold(false);
        for (void* q : queries) native_QueryReleaseHandle(q);
        native_SearchResultsReleaseHandle(result);
        native_MetadataSearchReleaseHandle(search);
        native_SearchManagerReleaseHandle(manager);
        native_SearchManagerSetListener(nullptr);
        g_heard = nullptr;
        ooif::setSearchClock(nullptr);
        hbb::DeinitialiseAll();
    }
    // Keeps the handle for release in TearDown, so a test can pass the query on directly. A test
    // that releases one itself has to take it out of queries first.
    void* query(const char* field, double comparison, const char* value) {
        void* q = nullptr;
        EXPECT_EQ(0, native_SearchCreateQuery(field, comparison, value, &q)) << field;
        queries.push_back(q);
        return q;
    }
    void* kept(void* q) {
        queries.push_back(q);
        return q;
    }
    // A query handle points to a counted pointer, not to the query, hence the two dereferences.
    // This is how a query can outlive its handle.
    bool matches(void* q, const HBB_DVB_Program& p) { return (*static_cast<Daved::CountedPointerOfDaved_Query*>(q))->isMatch(p); }
    // The titles of the results, once the search reported ready.
    std::vector<std::string> results(size_t events) {
        // Takes the total number of events since SetUp, not the number of new ones, so a test's
        // second request waits for 2.
        EXPECT_TRUE(testsupport::waitFor([&] { return heard.count() >= events; }));
        double length = -1;
        EXPECT_EQ(0, native_SearchResultsGetLength(result, &length));
        std::vector<std::string> titles;
        for (int i = 0; i < int(length); ++i) {
            int type = -1;
            void* p = nullptr;
            EXPECT_EQ(0, native_SearchResultsItem(result, i, &type, &p));
            EXPECT_EQ(0, type);
            titles.push_back(std::to_string(static_cast<HBB_DVB_Program*>(p)->channelId) + " " + static_cast<HBB_DVB_Program*>(p)->name);
            // Each item is a copy that belongs to the caller, so it is released once its channel
            // and title have been noted.
            native_ProgrammeReleaseHandle(p);
        }
        return titles;
    }

    Guide guide;
    Clock clock;
    Heard heard;
    void* manager = nullptr;
    void* search = nullptr;
    void* result = nullptr;
    std::vector<void*> queries;
};

TEST_F(OoifSearchTest, QueriesAreValidatedByFieldAndComparison) {
    // Field names are accepted in any case, and comparisons run from 0 to 6. 6.5 is still
    // accepted, while 7 and -1 are refused with 4, as are a field the search does not know and an
    // empty one.
    const struct {
        const char* field;
        double comparison;
        int answer;
    } cases[] = {{"Programme.title", 0, 0},      {"programme.title", 6, 0}, {"PROGRAMME.STARTTIME", 3, 0},
                 {"Programme.programmeID", 0, 0}, {"Programme.title", 7, 4}, {"Programme.title", -1, 4},
                 {"Programme.title", 6.5, 0},     {"Programme.genre", 0, 4}, {"", 0, 4}};
    for (const auto& c : cases) {
        void* q = nullptr;
        EXPECT_EQ(c.answer, native_SearchCreateQuery(c.field, c.comparison, "x", &q)) << c.field << " " << c.comparison;
        // A handle is given exactly when the answer is 0, so a refused query leaves the pointer
        // null.
        EXPECT_EQ(c.answer == 0, q != nullptr);
        native_QueryReleaseHandle(q);
    }
    void* q = nullptr;
    EXPECT_EQ(4, native_SearchCreateQuery(nullptr, 0, "x", &q));
    EXPECT_EQ(nullptr, q);
}

TEST_F(OoifSearchTest, TitlesAndStartTimesMatchByTheirComparisonsAndOtherFieldsMatchNothing) {
    const HBB_DVB_Program late = programme("Late News", 5000);
    // 0 is equal, 1 not equal, 2 greater, 3 greater or equal, 4 less, 5 less or equal and 6
    // contains. Titles compare as text, so "Late News" is greater than "Film", and case counts.
    // Accepting a field is not the same as matching on it: "programme.title" in lower case and
    // Programme.programmeID both make queries, but match nothing.
    const struct {
        const char* field;
        int comparison;
        const char* value;
        bool match;
    } cases[] = {{"Programme.title", 0, "Late News", true}, {"Programme.title", 1, "Late News", false},
                 {"Programme.title", 2, "Film", true},      {"Programme.title", 4, "Film", false},
                 {"Programme.title", 5, "Late News", true}, {"Programme.title", 6, "News", true},
                 {"Programme.title", 6, "news", false},     {"programme.title", 6, "News", false},
                 {"Programme.startTime", 0, "5000", true},  {"Programme.startTime", 2, "4999", true},
                 {"Programme.startTime", 3, "5001", false}, {"Programme.startTime", 5, "5000", true},
                 {"Programme.startTime", 4, "x", false},    {"Programme.programmeID", 0, "0", false}};
    for (const auto& c : cases) EXPECT_EQ(c.match, matches(query(c.field, c.comparison, c.value), late)) << c.field << c.comparison << c.value;
}

TEST_F(OoifSearchTest, CompositeQueriesCombineTheirOperandsAndKeepThemPastTheirHandles) {
    const HBB_DVB_Program late = programme("Late News", 5000);
    void* news = query("Programme.title", 6, "News");
    void* early = query("Programme.startTime", 4, "4000");
    void* both = nullptr;
    void* either = nullptr;
    void* self = nullptr;
    ASSERT_EQ(0, native_QueryAnd(news, early, &both));
    ASSERT_EQ(0, native_QueryOr(news, early, &either));
    ASSERT_EQ(0, native_QueryAnd(news, news, &self));
    kept(both), kept(either), kept(self);
    // The title contains "News" but 5000 is not below 4000, so AND fails where OR holds.
    EXPECT_FALSE(matches(both, late));
    EXPECT_TRUE(matches(either, late));
    EXPECT_TRUE(matches(self, late));
    void* negation = nullptr;
    void* operand = query("Programme.title", 0, "Film");
    ASSERT_EQ(0, native_QueryNot(operand, &negation));
    kept(negation);
    // The handles of the operand and then of the negation were added last, so the operand is
    // second from the end. It is taken out because it is released on the next line, and TearDown
    // would release it a second time.
    queries.erase(queries.end() - 2);  // the operand's handle goes first
    ASSERT_EQ(0, native_QueryReleaseHandle(operand));
    // The negation still works after its operand's handle is gone, so it holds a reference of its
    // own.
    EXPECT_TRUE(matches(negation, late));
    EXPECT_EQ("NOT (Programme.title = Film)", (*static_cast<Daved::CountedPointerOfDaved_Query*>(negation))->toString());
    EXPECT_EQ("Programme.title contains News AND Programme.startTime < 4000",
              (*static_cast<Daved::CountedPointerOfDaved_Query*>(both))->toString());
    // A composite query has no fields of its own.
    const char* field = nullptr;
    double comparison = -1;
    EXPECT_EQ(4, native_QueryGetField(both, &field));
    EXPECT_EQ(4, native_QueryGetComparison(negation, &comparison));
    EXPECT_EQ(0, native_QueryGetField(news, &field));
    EXPECT_STREQ("Programme.title", field);
    EXPECT_EQ(0, native_QueryGetComparison(news, &comparison));
    EXPECT_EQ(6, comparison);
    void* none = nullptr;
    // A missing operand is refused when the composite is made, not when it is matched.
    EXPECT_EQ(4, native_QueryAnd(news, nullptr, &none));
    EXPECT_EQ(4, native_QueryNot(nullptr, &none));
}

TEST_F(OoifSearchTest, ASearchWithoutConstraintsWalksEveryChannelInListOrderFromADayAgo) {
    ASSERT_EQ(0, native_SearchSetQuery(search, query("Programme.title", 6, "News")));
    double length = 0;
    int done = 1;
    // The limit of 100 is far above the number of matches, so the walk runs to the end of the
    // channel list.
    ASSERT_EQ(0, native_SearchResultsGetResults(result, 0, 100, &done));
    EXPECT_EQ(0, done) << "results come later";
    EXPECT_EQ((std::vector<std::string>{"13 News", "13 Late News", "11 News", "11 Late News", "12 News"}), results(1))
        << "12's second News cannot be read";
    EXPECT_EQ((std::vector<int>{13, 11, 12}), guide.channelsAsked());
    // 1797300000 less one day of 86400 seconds is 1797213600, so programmes that began earlier
    // today are found too.
    EXPECT_EQ(1797300000u - 86400u, guide.windowStart);
    double id = 0;
    ASSERT_EQ(0, native_SearchGetId(search, &id));
    // The event carries state 0 for ready and the id the search itself reports, which is how a
    // listener tells searches apart.
    EXPECT_EQ(std::make_pair(0.0, id), heard.events[0]);
    EXPECT_EQ(0, native_SearchResultsGetLength(result, &length));
}

TEST_F(OoifSearchTest, ALimitStopsTheWalkAtItsMatchAndLengthWaitsForTheEnd) {
    // Held before the request, so the search cannot finish before the checks that expect it to be
    // running.
    guide.hold(true);
    int done = 0;
    ASSERT_EQ(0, native_SearchResultsGetResults(result, 0, 5, &done));
    double length = 0;
    // 2 means the results are not there yet, in contrast to 4 for an index that does not exist.
    EXPECT_EQ(2, native_SearchResultsGetLength(result, &length));
    int type = 0;
    void* p = nullptr;
    EXPECT_EQ(2, native_SearchResultsItem(result, 0, &type, &p));
    guide.hold(false);
    // With no query set each programme matches. Channel 13 gives four and channel 11 the fifth, so
    // the walk ends there and channel 12 is never asked.
    EXPECT_EQ((std::vector<std::string>{"13 News", "13 Film", "13 Late News", "13 Sport", "11 News"}), results(1));
    EXPECT_EQ((std::vector<int>{13, 11}), guide.channelsAsked());
    // Five results have indexes 0 to 4, so 5 is the first one out of range.
    EXPECT_EQ(4, native_SearchResultsItem(result, 5, &type, &p));
}

TEST_F(OoifSearchTest, ASecondRequestAfterTheFirstEndedAppendsItsMatches) {
    ASSERT_EQ(0, native_SearchAddChannelConstraint(search, reinterpret_cast<void*>(intptr_t(11))));
    ASSERT_EQ(0, native_SearchSetQuery(search, query("Programme.title", 0, "Sport")));
    int done = 0;
    ASSERT_EQ(0, native_SearchResultsGetResults(result, 0, 10, &done));
    EXPECT_EQ((std::vector<std::string>{"11 Sport"}), results(1));
    // The same request again does not replace the earlier match. The result set grows, and the
    // second ready event brings the count to 2.
    ASSERT_EQ(0, native_SearchResultsGetResults(result, 0, 10, &done));
    EXPECT_EQ((std::vector<std::string>{"11 Sport", "11 Sport"}), results(2));
    // An item read twice is two copies, each the engine's to free.
    int type = 0;
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(0, native_SearchResultsItem(result, 0, &type, &a));
    ASSERT_EQ(0, native_SearchResultsItem(result, 0, &type, &b));
    EXPECT_NE(a, b);
    native_ProgrammeReleaseHandle(a);
    native_ProgrammeReleaseHandle(b);
}

// A consumer that keeps what a searcher gives it.
class Consumer : public Daved::AnySearchResultConsumer {
public:
    // The consumer owns what it is given and frees it when it is destroyed.
    std::vector<HBB_DVB_Program*> results;
    std::vector<int> statuses;
    ~Consumer() override {
        for (HBB_DVB_Program* p : results) std::free(p);
    }
    bool addSearchResult(HBB_DVB_Program* p) override { return results.push_back(p), true; }
    void statusUpdate(SearchResultStatus status) override { statuses.push_back(status); }
};

TEST_F(OoifSearchTest, ASearcherToldToQuitStopsWithoutResultsAndReportsAborted) {
    const std::vector<int> channels{11, 12};
    Consumer consumer;
    // Drives the searcher directly, with no manager or result set between, and with an empty query
    // pointer.
    Daved::EITSearcher searcher(channels, Daved::CountedPointerOfDaved_Query(), 0, 0, consumer);
    guide.hold(true);
    ZidadThread thread;
    ASSERT_TRUE(thread.initialise(&searcher, 0x4000, 2, "EIT Searcher"));
    // Told to quit while the guide is still held, so the request is in place before the searcher
    // can get past its first question.
    searcher.quitSearch();
    guide.hold(false);
    // The consumer has no lock of its own, so it is read after the thread has been ended.
    thread.terminate();
    EXPECT_TRUE(consumer.results.empty());
    EXPECT_EQ((std::vector<int>{Daved::AnySearchResultConsumer::ABORTED}), consumer.statuses);
    // Either count is right: the searcher may see the request before its first question, or
    // already be waiting in it when the request comes.
    EXPECT_LE(guide.channelsAsked().size(), 1u);
}

TEST_F(OoifSearchTest, AbortingASearchEmptiesTheResultSetAndNewConstraintsStartAfresh) {
    guide.hold(true);
    int done = 0;
    ASSERT_EQ(0, native_SearchResultsGetResults(result, 0, 0, &done));
    // The abort waits for the searcher's thread, which the guide holds until it is let go.
    std::thread release([this] { guide.hold(false); });
    ASSERT_EQ(0, native_SearchResultsAbort(result));
    release.join();
    double length = 0;
    EXPECT_EQ(2, native_SearchResultsGetLength(result, &length)) << "idle";
    // Counted after the abort, as the aborted search may have reported an event too. The next wait
    // is then for one more than this.
    const size_t events = heard.count();

    // A constraint after the abort: only that channel, from the start given.
    ASSERT_EQ(0, native_SearchFindProgrammesFromStream(search, reinterpret_cast<void*>(intptr_t(12)), 1, 1797228000, 2, &done));
    // The limit of 2 ends the search after the first two programmes of channel 12, before the one
    // that cannot be read.
    EXPECT_EQ((std::vector<std::string>{"12 News", "12 Film"}), results(events + 1));
    EXPECT_EQ(1797228000u, guide.windowStart);
    void* other = nullptr;
    // A search made for target 2 is a valid object, but finding programmes through it is refused
    // with 4.
    ASSERT_EQ(0, native_SearchManagerCreateSearch(manager, 2, &other));
    EXPECT_EQ(4, native_SearchFindProgrammesFromStream(other, nullptr, 0, 0, 1, &done)) << "only target 1";
    void* otherResult = nullptr;
    native_SearchGetResult(other, &otherResult);
    native_SearchResultsReleaseHandle(otherResult);
    native_MetadataSearchReleaseHandle(other);
}

TEST_F(OoifSearchTest, NullHandlesAnswer4) {
    double d = 0;
    int flag = 0;
    void* handle = nullptr;
    EXPECT_EQ(4, native_SearchManagerCreateSearch(nullptr, 1, &handle));
    EXPECT_EQ(4, native_MetadataSearchReleaseHandle(nullptr));
    EXPECT_EQ(4, native_SearchGetId(nullptr, &d));
    EXPECT_EQ(4, native_SearchSetQuery(nullptr, nullptr));
    EXPECT_EQ(4, native_SearchResultsGetLength(nullptr, &d));
    EXPECT_EQ(4, native_SearchResultsGetResults(nullptr, 0, 1, &flag));
    EXPECT_EQ(4, native_SearchResultsAbort(nullptr));
    // Releasing a null query or result set is a success, while releasing a null search above
    // answers 4.
    EXPECT_EQ(0, native_QueryReleaseHandle(nullptr));
    EXPECT_EQ(0, native_SearchResultsReleaseHandle(nullptr));
}

}  // namespace ooifsearchtest
