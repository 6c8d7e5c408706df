// Helpers of the SI acquisition tests: synthetic multiplexes (PAT and PMTs written as sections
// into transport packets), a PMT client that records its call-backs, a filter bank that can
// refuse chosen PIDs and counts its filters, and waiting for a condition.
#ifndef TESTS_SLX_HUBTESTSUPPORT_H
#define TESTS_SLX_HUBTESTSUPPORT_H

#include "slx/acquisition/AnyFilterBank.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/PMTClient.h"
#include "slx/acquisition/SectionMatchPattern.h"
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

typedef std::vector<uint8_t> Bytes;
using Clock = std::chrono::steady_clock;

// Waits up to timeoutMs for the condition; true when it held.
inline bool waitFor(const std::function<bool()>& condition, unsigned timeoutMs = 20000) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct Programme {
    unsigned number;
    unsigned pmtPid;
    unsigned version;
    bool broadcast;  // false: listed in the PAT, but its PMT is never sent
};

inline Bytes patSection(unsigned tsid, unsigned version, const std::vector<Programme>& programmes) {
    std::vector<std::pair<unsigned, unsigned>> entries = {{0, 0x10}};
    for (const Programme& p : programmes) entries.push_back({p.number, p.pmtPid});
    testsection::Header h;
    h.tid = 0x00;
    h.tidxt = tsid;
    h.version = version;
    return testsection::make(h, testsection::patBody(entries));
}

// A PMT with a video and an audio stream; the audio stream carries a stream identifier
// descriptor whose component tag is the low byte of the programme number.
inline Bytes pmtSection(const Programme& p) {
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = p.number;
    h.version = p.version;
    std::vector<testsection::Stream> streams = {{0x02, p.pmtPid + 1, {}},
                                                {0x03, p.pmtPid + 2, {0x52, 0x01, static_cast<unsigned char>(p.number)}}};
    return testsection::make(h, testsection::pmtBody(p.pmtPid + 1, {}, streams));
}

// A multiplex of 16 repetitions of: the PAT, the PMT of each programme that is broadcast, and
// null packets; 16 so that the continuity counters run on when the file plays in a loop.
inline Bytes multiplex(unsigned tsid, unsigned patVersion, const std::vector<Programme>& programmes, unsigned nullsPerRound = 20) {
    testsupport::TsPacketizer patPackets(0);
    std::map<unsigned, testsupport::TsPacketizer> pmtPackets;
    Bytes out;
    Bytes pat = patSection(tsid, patVersion, programmes);
    for (unsigned round = 0; round < 16; ++round) {
        Bytes packets = patPackets.packets({pat}, false);
        out.insert(out.end(), packets.begin(), packets.end());
        for (const Programme& p : programmes) {
            if (!p.broadcast) continue;
            auto it = pmtPackets.emplace(p.pmtPid, testsupport::TsPacketizer(p.pmtPid)).first;
            packets = it->second.packets({pmtSection(p)}, false);
            out.insert(out.end(), packets.begin(), packets.end());
        }
        for (unsigned i = 0; i < nullsPerRound; ++i) {
            Bytes n = testsupport::nullPacket();
            out.insert(out.end(), n.begin(), n.end());
        }
    }
    return out;
}

// Programmes first..first+count-1 on PMT PIDs 0x100 upwards (three PIDs apart).
inline std::vector<Programme> programmes(unsigned first, unsigned count, unsigned version = 0) {
    std::vector<Programme> out;
    for (unsigned i = 0; i < count; ++i) out.push_back(Programme{first + i, 0x100 + 3 * i, version, true});
    return out;
}

inline bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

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
