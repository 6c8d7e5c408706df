// Helpers of the SI acquisition tests: synthetic multiplexes (PAT and PMTs written as sections
// into transport packets), a PMT client that records its call-backs, a filter bank that can
// refuse chosen PIDs and counts its filters, and waiting for a condition.
#ifndef TESTS_SLX_HUBTESTSUPPORT_H
#define TESTS_SLX_HUBTESTSUPPORT_H

#include "slx/acquisition/AnyFilterBank.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/PMTClient.h"
#include "slx/acquisition/SectionMatchPattern.h"
#include "tests/slx/acquisition/HubSections.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/TsPacketizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace hubtest {

// A PMT client that records every call-back, in order.
class RecordingClient : public PMTClient {
public:
    struct Call {
        char kind;  // 'u' update, 'r' remove, 'm' missing, 'v' valid
        unsigned programme;
        unsigned version;
        int count;
        Clock::time_point at;
    };

    void update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int numPmtsInPat) override {
        record(Call{'u', pmt->programNo(), pmt->version(), numPmtsInPat, Clock::now()}, address);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pmts[pmt->programNo()] = pmt;
    }
    void remove(const TransportStreamAddress& address, unsigned programme) override { record(Call{'r', programme, 0, 0, Clock::now()}, address); }
    void missing(const TransportStreamAddress& address, unsigned programme) override { record(Call{'m', programme, 0, 0, Clock::now()}, address); }
    void valid(const TransportStreamAddress& address, unsigned programme) override { record(Call{'v', programme, 0, 0, Clock::now()}, address); }

    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    // Programmes with at least one call of the kind.
    std::set<unsigned> programmesWith(char kind) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::set<unsigned> out;
        for (const Call& c : m_calls) {
            if (c.kind == kind) out.insert(c.programme);
        }
        return out;
    }
    size_t countOf(char kind, unsigned programme) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const Call& c : m_calls) n += c.kind == kind && c.programme == programme;
        return n;
    }
    CountedPointerOfPMT pmt(unsigned programme) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_pmts.find(programme);
        return it == m_pmts.end() ? CountedPointerOfPMT() : it->second;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
        m_pmts.clear();
    }
    TransportStreamAddress lastAddress() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_address;
    }

private:
    void record(const Call& call, const TransportStreamAddress& address) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
        m_address = address;
    }

    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::map<unsigned, CountedPointerOfPMT> m_pmts;
    TransportStreamAddress m_address;
};

// A filter bank over a real one that refuses the PIDs it is told to and counts the filters it
// has handed out and not yet had back.
class RefusingFilterBank : public AnyFilterBank {
public:
    explicit RefusingFilterBank(AnyFilterBank& real) : m_real(real) {}

    FilterHandle* requestFilter(const AnySectionMatchPattern& pattern, AnySectionConsumer* consumer) override {
        const SectionMatchPattern& p = static_cast<const SectionMatchPattern&>(pattern);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_requests;
            if (m_refused.count(p.pid())) return nullptr;
        }
        FilterHandle* handle = m_real.requestFilter(pattern, consumer);
        if (handle != nullptr) ++m_open;
        return handle;
    }
    void cancelFilter(FilterHandle* handle) override {
        if (handle != nullptr) --m_open;
        m_real.cancelFilter(handle);
    }
    ZAZ_FilterBankHandle filterBankHandle() const override { return m_real.filterBankHandle(); }

    void refuse(unsigned pid) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refused.insert(pid);
    }
    int openFilters() const { return m_open.load(); }
    int requests() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    AnyFilterBank& m_real;
    mutable std::mutex m_mutex;
    std::set<unsigned> m_refused;
    int m_requests = 0;
    std::atomic<int> m_open{0};
};

}  // namespace hubtest

#endif
