// The programme guide search behind the pages' search manager: query trees the page builds
// (simple queries on a programme's title or start time, And, Or, Not), one search per request
// of the page with its result set, and the searcher thread ("EIT Searcher") that walks the
// eight-day schedule of each channel asked for (every channel when none is) through the HBB_DVB
// programme functions, handing each programme the query matches to the result set, up to the
// limit asked for. The result set tells the engine's search listener when its results are ready,
// on the searcher's thread.
//
// Fields compared exactly: "Programme.title" (text order; 6 contains) and "Programme.startTime"
// (UTC seconds); any other field matches nothing. Comparisons 0 =, 1 !=, 2 >, 3 >=, 4 <, 5 <=,
// 6 contains.
#ifndef OOIF_OOIFSEARCH_H
#define OOIF_OOIFSEARCH_H

#include "hbb_src/HbbDvbTypes.h"
#include "platform/browser/media/OipfNatives.h"
#include "utilities/CountedPointer.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Daved {

typedef HBB_DVB_Program OIPFProgrammeInfo;

class Query {
public:
    virtual ~Query() {}
    virtual bool isMatch(const OIPFProgrammeInfo& programme) = 0;
    virtual std::string toString() const = 0;
    // Only a simple query has fields of its own.
    virtual bool isSimple() const { return false; }
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfDaved_Query, Query);

class SimpleQuery : public Query {
public:
    SimpleQuery(const std::string& field, int comparison, const std::string& value)
        : m_field(field), m_comparison(comparison), m_value(value) {}
    bool isMatch(const OIPFProgrammeInfo& programme) override;
    std::string toString() const override;
    bool isSimple() const override { return true; }
    const std::string& getField() const { return m_field; }
    int getComparison() const { return m_comparison; }
    const std::string& getValue() const { return m_value; }

private:
    std::string m_field;
    int m_comparison;
    std::string m_value;
};

class BinaryQuery : public Query {
public:
    BinaryQuery(const CountedPointerOfDaved_Query& left, const CountedPointerOfDaved_Query& right) : m_left(left), m_right(right) {}

protected:
    CountedPointerOfDaved_Query m_left;
    CountedPointerOfDaved_Query m_right;
};

class AndQuery : public BinaryQuery {
public:
    using BinaryQuery::BinaryQuery;
    bool isMatch(const OIPFProgrammeInfo& programme) override;
    std::string toString() const override;
};

class OrQuery : public BinaryQuery {
public:
    using BinaryQuery::BinaryQuery;
    bool isMatch(const OIPFProgrammeInfo& programme) override;
    std::string toString() const override;
};

class NotQuery : public Query {
public:
    explicit NotQuery(const CountedPointerOfDaved_Query& operand) : m_operand(operand) {}
    bool isMatch(const OIPFProgrammeInfo& programme) override;
    std::string toString() const override;

private:
    CountedPointerOfDaved_Query m_operand;
};

// Each answers a new heap counted pointer holding the one reference to a new query (null when an
// operand is empty).
namespace QueryFactory {
CountedPointerOfDaved_Query* createSimpleQuery(const std::string& field, int comparison, const std::string& value);
CountedPointerOfDaved_Query* createAndQuery(const CountedPointerOfDaved_Query& left, const CountedPointerOfDaved_Query& right);
CountedPointerOfDaved_Query* createOrQuery(const CountedPointerOfDaved_Query& left, const CountedPointerOfDaved_Query& right);
CountedPointerOfDaved_Query* createNotQuery(const CountedPointerOfDaved_Query& operand);
}  // namespace QueryFactory

// The comparison's words in a query's text (" = ", " contains ", ...; "unknown").
const char* comparisonText(int comparison);

class AnySearchResultConsumer {
public:
    enum SearchResultStatus { ABORTED = 1, COMPLETE = 2, LIMIT_REACHED = 3 };
    // Takes the record (malloc'd) when it answers true.
    virtual bool addSearchResult(OIPFProgrammeInfo* programme) = 0;
    virtual void statusUpdate(SearchResultStatus status) = 0;
    virtual ~AnySearchResultConsumer() {}
};

class EITSearcher : public ZidadThreadTarget {
public:
    enum { WINDOW_SECONDS = 691200 };
    // limit <= 0: no limit.
    EITSearcher(const std::vector<int>& channels, const CountedPointerOfDaved_Query& query, int limit, uint32_t start,
                AnySearchResultConsumer& consumer)
        : m_channels(channels), m_query(query), m_limit(limit), m_start(start), m_consumer(consumer) {}
    virtual ~EITSearcher() {}
    void threadMain() override;
    void quitSearch() { m_quit.store(true); }

private:
    const std::vector<int>& m_channels;
    CountedPointerOfDaved_Query m_query;
    int m_limit;
    uint32_t m_start;
    AnySearchResultConsumer& m_consumer;
    std::atomic<bool> m_quit{false};
};

}  // namespace Daved

class DavedSearchManager {
public:
    DavedSearchManager(int value, const std::string& name) : value(value), name(name) {}
    virtual ~DavedSearchManager() {}
    int value;
    std::string name;
};

class DavedSearchResult : public Daved::AnySearchResultConsumer {
public:
    enum State { IDLE = 0, SEARCHING = 1, READY = 2 };
    DavedSearchResult(DavedSearchManager* manager, uint32_t searchId) : m_manager(manager), m_searchId(searchId) {}
    // Resets first (a running searcher stopped).
    ~DavedSearchResult() override;

    bool addSearchResult(Daved::OIPFProgrammeInfo* programme) override;
    void statusUpdate(SearchResultStatus status) override;

    // Starts a search from `start` (UTC seconds) for at most count matches; false when the
    // searcher's thread cannot start. The matches come later.
    bool getResults(double offset, double count, uint32_t start);
    void addChannelConstraint(int channelId);
    void setQuery(const Daved::CountedPointerOfDaved_Query& query);
    // A new reference to the query (null when none).
    Daved::CountedPointerOfDaved_Query* query();
    void abort() { resetSearch(); }
    void resetSearch();

    State state() const { return State(m_state.load()); }
    double offset() const { return m_offset; }
    size_t length();
    // The index-th record, handed to the caller (freed with native_ProgrammeReleaseHandle); null
    // beyond the end.
    Daved::OIPFProgrammeInfo* item(size_t index);

private:
    struct Entry {
        Daved::OIPFProgrammeInfo* programme;
        bool handedOut;
    };
    void discardResults();

    double m_offset = 0;
    std::vector<Entry> m_results;
    std::mutex m_mutex;  // the results
    DavedSearchManager* m_manager;
    std::vector<int> m_channels;
    Daved::CountedPointerOfDaved_Query m_query;
    std::atomic<int> m_state{IDLE};
    uint32_t m_searchId;
    Daved::EITSearcher* m_searcher = nullptr;
    ZidadThread* m_thread = nullptr;
};

class DavedMetadataSearch {
public:
    DavedMetadataSearch(DavedSearchManager* manager, double target)
        : target(target), id(double(uintptr_t(this) & 0x7fffffff)), result(new DavedSearchResult(manager, uint32_t(id))), manager(manager) {}
    virtual ~DavedMetadataSearch() {}
    // The channel alone, from `start` (or now), for at most count programmes.
    bool findProgrammesFromStream(int channelId, bool hasStart, double start, double count);

    double target;
    double id;
    DavedSearchResult* result;  // the engine gives it back on its own
    DavedSearchManager* manager;
};

// The engine's listener as set (tests).
OOIF_SearchListener ooifSearchListener();

// The receiver's clock for searches from now (the menu application installs it at the browser's
// start; without one a search from now cannot start).
class AnyOoifClock {
public:
    virtual ~AnyOoifClock() {}
    // UTC seconds; false while the time is not known (any thread).
    virtual bool utcSeconds(uint32_t& seconds) = 0;
};

namespace ooif {
void setSearchClock(AnyOoifClock* clock);
}  // namespace ooif

#endif
