// The programme search and its natives: see OoifSearch.h.
#include "ooif/OoifSearch.h"

#include "hbb_src/HbbDvb.h"
#include "ooif/OoifNatives.h"
#include "utilities/QuoltTracer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

QuoltTracer s_tracer("daved/native_search", false);

std::atomic<OOIF_SearchListener> s_listener{nullptr};
std::atomic<AnyOoifClock*> s_clock{nullptr};

void searchManagerListenerCallback(int event, void* information, void* manager) {
    if (OOIF_SearchListener listener = s_listener.load()) listener(event, information, manager);
}

Daved::CountedPointerOfDaved_Query* queryOf(void* handle) { return static_cast<Daved::CountedPointerOfDaved_Query*>(handle); }

// The simple query of a handle; null for a null handle, an empty reference or a composite query.
Daved::SimpleQuery* simpleOf(void* handle) {
    Daved::CountedPointerOfDaved_Query* q = queryOf(handle);
    if (!q || q->isNull() || !q->get()->isSimple()) return nullptr;
    return static_cast<Daved::SimpleQuery*>(q->get());
}

std::string lowered(const char* text) {
    std::string out(text ? text : "");
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Text order answers of the comparisons (2 greater: compared > 0, ...).
bool compares(int comparison, int order) {
    switch (comparison) {
        case 0: return order == 0;
        case 1: return order != 0;
        case 2: return order > 0;
        case 3: return order >= 0;
        case 4: return order < 0;
        case 5: return order <= 0;
        default: return false;
    }
}

bool now(uint32_t& seconds) {
    AnyOoifClock* clock = s_clock.load();
    return clock && clock->utcSeconds(seconds);
}

}  // namespace

namespace ooif {
void setSearchClock(AnyOoifClock* clock) { s_clock.store(clock); }
}  // namespace ooif

OOIF_SearchListener ooifSearchListener() { return s_listener.load(); }

namespace Daved {

const char* comparisonText(int comparison) {
    static const char* const words[] = {" = ", " != ", " > ", " >= ", " < ", " <= ", " contains ", " exists "};
    return comparison >= 0 && comparison <= 7 ? words[comparison] : "unknown";
}

bool SimpleQuery::isMatch(const OIPFProgrammeInfo& p) {
    if (m_field == "Programme.title") {
        const std::string name(p.name, strnlen(p.name, sizeof p.name));
        if (m_comparison == 6 || m_comparison == 7) return name.find(m_value) != std::string::npos;
        return compares(m_comparison, name.compare(m_value));
    }
    if (m_field == "Programme.startTime") {
        unsigned value = 0;
        if (std::sscanf(m_value.c_str(), "%u", &value) != 1) value = 0;
        const uint32_t start = uint32_t(p.startTime);
        return compares(m_comparison, start == value ? 0 : start > value ? 1 : -1);
    }
    return false;
}

std::string SimpleQuery::toString() const { return m_field + comparisonText(m_comparison) + m_value; }

bool AndQuery::isMatch(const OIPFProgrammeInfo& p) {
    if (m_left.get() == m_right.get()) return m_left.get() && m_left->isMatch(p);
    return m_left.get() && m_right.get() && m_left->isMatch(p) && m_right->isMatch(p);
}

std::string AndQuery::toString() const {
    return (m_left.get() ? m_left->toString() : "") + " AND " + (m_right.get() ? m_right->toString() : "");
}

bool OrQuery::isMatch(const OIPFProgrammeInfo& p) {
    return (m_left.get() && m_left->isMatch(p)) || (m_right.get() && m_right->isMatch(p));
}

std::string OrQuery::toString() const {
    return (m_left.get() ? m_left->toString() : "") + " OR " + (m_right.get() ? m_right->toString() : "");
}

bool NotQuery::isMatch(const OIPFProgrammeInfo& p) { return m_operand.get() && !m_operand->isMatch(p); }

std::string NotQuery::toString() const { return "NOT (" + (m_operand.get() ? m_operand->toString() : "") + ")"; }

namespace QueryFactory {

CountedPointerOfDaved_Query* createSimpleQuery(const std::string& field, int comparison, const std::string& value) {
    return new (std::nothrow) CountedPointerOfDaved_Query(new SimpleQuery(field, comparison, value));
}

CountedPointerOfDaved_Query* createAndQuery(const CountedPointerOfDaved_Query& left, const CountedPointerOfDaved_Query& right) {
    if (left.isNull() || right.isNull()) return nullptr;
    return new (std::nothrow) CountedPointerOfDaved_Query(new AndQuery(left, right));
}

CountedPointerOfDaved_Query* createOrQuery(const CountedPointerOfDaved_Query& left, const CountedPointerOfDaved_Query& right) {
    if (left.isNull() || right.isNull()) return nullptr;
    return new (std::nothrow) CountedPointerOfDaved_Query(new OrQuery(left, right));
}

CountedPointerOfDaved_Query* createNotQuery(const CountedPointerOfDaved_Query& operand) {
    if (operand.isNull()) return nullptr;
    return new (std::nothrow) CountedPointerOfDaved_Query(new NotQuery(operand));
}

}  // namespace QueryFactory

void EITSearcher::threadMain() {
    int found = 0;
    bool limited = false;
    for (size_t c = 0; c < m_channels.size() && !m_quit.load() && !limited; ++c) {
        const int channel = m_channels[c];
        const int count = HBB_DVB_GetNumProgrammes(channel, 0, int(m_start), WINDOW_SECONDS);
        for (int j = 0; j < count && !m_quit.load() && !limited; ++j) {
            const int id = HBB_DVB_GetProgramIDByIndex(j);
            OIPFProgrammeInfo* record = static_cast<OIPFProgrammeInfo*>(std::calloc(1, sizeof(OIPFProgrammeInfo)));
            if (!record) continue;
            if (!HBB_DVB_GetProgramInfo(id, record) || (!m_query.isNull() && !m_query->isMatch(*record)) ||
                !m_consumer.addSearchResult(record)) {
                std::free(record);
                continue;
            }
            limited = m_limit > 0 && ++found >= m_limit;
        }
    }
    m_consumer.statusUpdate(m_quit.load() ? AnySearchResultConsumer::ABORTED : limited ? AnySearchResultConsumer::LIMIT_REACHED : AnySearchResultConsumer::COMPLETE);
}

}  // namespace Daved

// The result set.

DavedSearchResult::~DavedSearchResult() { resetSearch(); }

bool DavedSearchResult::addSearchResult(Daved::OIPFProgrammeInfo* programme) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_results.push_back(Entry{programme, false});
    return true;
}

void DavedSearchResult::statusUpdate(SearchResultStatus status) {
    if (status == COMPLETE || status == LIMIT_REACHED) {
        m_state.store(READY);
        OOIF_SearchStatus information{0, double(m_searchId)};
        searchManagerListenerCallback(0, &information, m_manager);
    } else {
        m_state.store(IDLE);
    }
}

size_t DavedSearchResult::length() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_results.size();
}

Daved::OIPFProgrammeInfo* DavedSearchResult::item(size_t index) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index >= m_results.size()) return nullptr;
    Entry& entry = m_results[index];
    // Each hand-out is the engine's own copy: it frees what it is given.
    Daved::OIPFProgrammeInfo* copy = static_cast<Daved::OIPFProgrammeInfo*>(std::malloc(sizeof(Daved::OIPFProgrammeInfo)));
    if (!copy) return nullptr;
    *copy = *entry.programme;
    entry.handedOut = true;
    return copy;
}

void DavedSearchResult::discardResults() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Entry& entry : m_results) std::free(entry.programme);
    m_results.clear();
}

void DavedSearchResult::resetSearch() {
    if (m_searcher) m_searcher->quitSearch();
    if (m_thread) {
        m_thread->terminate();
        delete m_thread;
        m_thread = nullptr;
    }
    delete m_searcher;
    m_searcher = nullptr;
    discardResults();
    m_channels.clear();
    m_query.reset();
    m_state.store(IDLE);
}

void DavedSearchResult::addChannelConstraint(int channelId) {
    if (state() != IDLE) resetSearch();
    m_channels.push_back(channelId);
}

void DavedSearchResult::setQuery(const Daved::CountedPointerOfDaved_Query& query) {
    if (state() != IDLE) resetSearch();
    m_query = query;
}

Daved::CountedPointerOfDaved_Query* DavedSearchResult::query() {
    if (m_query.isNull()) return nullptr;
    return new (std::nothrow) Daved::CountedPointerOfDaved_Query(m_query);
}

bool DavedSearchResult::getResults(double offset, double count, uint32_t start) {
    if (state() == SEARCHING) resetSearch();
    // A finished searcher's thread has ended: it is let go before the next.
    if (m_thread) {
        m_thread->terminate();
        delete m_thread;
        m_thread = nullptr;
    }
    delete m_searcher;
    m_searcher = nullptr;
    if (m_channels.empty()) {
        const int n = HBB_DVB_GetChannelListSize();
        for (int i = 0; i < n; ++i) m_channels.push_back(HBB_DVB_GetChannelIDByIndex(i));
    }
    const int limit = std::isfinite(count) && count > 0 ? (count >= 2147483647.0 ? 2147483647 : int(count)) : 0;
    m_searcher = new Daved::EITSearcher(m_channels, m_query, limit, start, *this);
    m_thread = new ZidadThread;
    m_state.store(SEARCHING);
    if (!m_thread->initialise(m_searcher, 0x4000, 2, "EIT Searcher")) {
        delete m_thread;
        m_thread = nullptr;
        delete m_searcher;
        m_searcher = nullptr;
        m_state.store(IDLE);
        return false;
    }
    m_offset = offset;
    return true;
}

bool DavedMetadataSearch::findProgrammesFromStream(int channelId, bool hasStart, double start, double count) {
    result->resetSearch();
    result->addChannelConstraint(channelId);
    uint32_t from = 0;
    if (hasStart && std::isfinite(start) && start >= 0 && start < 4294967296.0)
        from = uint32_t(start);
    else if (!hasStart && !now(from))
        from = 0;
    return result->getResults(0, count, from);
}

// The natives.

extern "C" {

void native_VoDInit10() {}

int native_SearchManagerSetListener(OOIF_SearchListener listener) {
    s_listener.store(listener);
    return 0;
}

int native_SearchManagerCreate(void** manager, int value, const char* name) {
    if (!manager) return 4;
    *manager = new (std::nothrow) DavedSearchManager(value, name ? name : "");
    return *manager ? 0 : 4;
}

int native_SearchManagerReleaseHandle(void* manager) {
    delete static_cast<DavedSearchManager*>(manager);
    return 0;
}

int native_SearchManagerOnListenerAccessed(void*) { return 0; }

int native_SearchManagerCreateSearch(void* manager, double target, void** search) {
    if (!manager || !search) return 4;
    *search = new (std::nothrow) DavedMetadataSearch(static_cast<DavedSearchManager*>(manager), target);
    return *search ? 0 : 4;
}

int native_MetadataSearchReleaseHandle(void* search) {
    if (!search) return 4;
    delete static_cast<DavedMetadataSearch*>(search);
    return 0;
}

int native_SearchCreateQuery(const char* field, double comparison, const char* value, void** query) {
    if (!query) return 4;
    *query = nullptr;
    const std::string name = lowered(field);
    if (name != "programme.starttime" && name != "programme.title" && name != "programme.programmeid") return 4;
    if (!(comparison >= 0 && comparison < 7)) return 4;
    *query = Daved::QueryFactory::createSimpleQuery(field, int(comparison), value ? value : "");
    return *query ? 0 : 4;
}

int native_QueryReleaseHandle(void* query) {
    delete queryOf(query);
    return 0;
}

int native_QueryGetField(void* query, const char** field) {
    Daved::SimpleQuery* q = simpleOf(query);
    if (!q || !field) return 4;
    *field = q->getField().c_str();
    return 0;
}

int native_QueryGetComparison(void* query, double* comparison) {
    Daved::SimpleQuery* q = simpleOf(query);
    if (!q || !comparison) return 4;
    *comparison = q->getComparison();
    return 0;
}

int native_QueryGetValue(void* query, const char** value) {
    Daved::SimpleQuery* q = simpleOf(query);
    if (!q || !value) return 4;
    *value = q->getValue().c_str();
    return 0;
}

int native_QueryAnd(void* left, void* right, void** query) {
    if (!left || !right || !query) return 4;
    *query = Daved::QueryFactory::createAndQuery(*queryOf(left), *queryOf(right));
    return *query ? 0 : 4;
}

int native_QueryOr(void* left, void* right, void** query) {
    if (!left || !right || !query) return 4;
    *query = Daved::QueryFactory::createOrQuery(*queryOf(left), *queryOf(right));
    return *query ? 0 : 4;
}

int native_QueryNot(void* operand, void** query) {
    if (!operand || !query) return 4;
    *query = Daved::QueryFactory::createNotQuery(*queryOf(operand));
    return *query ? 0 : 4;
}

int native_SearchGetId(void* search, double* id) {
    if (!search || !id) return 4;
    *id = static_cast<DavedMetadataSearch*>(search)->id;
    return 0;
}

int native_SearchGetSearchTarget(void* search, double* target) {
    if (!search || !target) return 4;
    *target = static_cast<DavedMetadataSearch*>(search)->target;
    return 0;
}

int native_SearchGetQuery(void* search, void** query) {
    if (!search || !query) return 4;
    *query = static_cast<DavedMetadataSearch*>(search)->result->query();
    return 0;
}

int native_SearchSetQuery(void* search, void* query) {
    if (!search || !query) return 4;
    static_cast<DavedMetadataSearch*>(search)->result->setQuery(*queryOf(query));
    return 0;
}

int native_SearchAddChannelConstraint(void* search, void* channel) {
    if (!search) return 4;
    static_cast<DavedMetadataSearch*>(search)->result->addChannelConstraint(int(intptr_t(channel)));
    return 0;
}

int native_SearchFindProgrammesFromStream(void* search, void* channel, int hasStart, double start, double count, int* done) {
    if (done) *done = 0;
    DavedMetadataSearch* s = static_cast<DavedMetadataSearch*>(search);
    if (!s || s->target != 1) return 4;
    return s->findProgrammesFromStream(int(intptr_t(channel)), hasStart != 0, start, count) ? 0 : 4;
}

int native_SearchGetResult(void* search, void** result) {
    if (!search || !result) return 4;
    *result = static_cast<DavedMetadataSearch*>(search)->result;
    return 0;
}

int native_SearchResultsGetLength(void* result, double* length) {
    DavedSearchResult* r = static_cast<DavedSearchResult*>(result);
    if (!r || !length) return 4;
    if (r->state() != DavedSearchResult::READY) return 2;
    *length = double(r->length());
    return 0;
}

int native_SearchResultsGetTotalSize(void* result, double* size) { return native_SearchResultsGetLength(result, size); }

int native_SearchResultsGetOffset(void* result, double* offset) {
    DavedSearchResult* r = static_cast<DavedSearchResult*>(result);
    if (!r || !offset) return 4;
    if (r->state() != DavedSearchResult::READY) return 2;
    *offset = r->offset();
    return 0;
}

int native_SearchResultsGetResults(void* result, double offset, double count, int* done) {
    if (done) *done = 0;
    DavedSearchResult* r = static_cast<DavedSearchResult*>(result);
    uint32_t from = 0;
    if (!r || !now(from)) return 4;
    return r->getResults(offset, count, from >= 86400 ? from - 86400 : 0) ? 0 : 4;
}

int native_SearchResultsAbort(void* result) {
    if (!result) return 4;
    static_cast<DavedSearchResult*>(result)->abort();
    return 0;
}

int native_SearchResultsUpdate(void* result) { return result ? 0 : 4; }

int native_SearchResultsItem(void* result, double index, int* type, void** programme) {
    DavedSearchResult* r = static_cast<DavedSearchResult*>(result);
    if (!r || !programme) return 4;
    if (r->state() != DavedSearchResult::READY) return 2;
    if (!(index >= 0) || index >= double(r->length())) return 4;
    Daved::OIPFProgrammeInfo* p = r->item(size_t(index));
    if (!p) return 4;
    if (type) *type = 0;
    *programme = p;
    return 0;
}

int native_SearchResultsReleaseHandle(void* result) {
    delete static_cast<DavedSearchResult*>(result);
    return 0;
}

}  // extern "C"
