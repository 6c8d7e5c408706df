// Helpers of the service supervisor tests: stand-ins for the tuner (it locks on request), the PMT
// and SDT hubs (they hold tables the test gives them and call their clients as the real hubs
// do), the video client (it records its calls), a selector over the service list, an observer
// that records every status report, and PMT and SDT objects made from sections.
#ifndef TESTS_SLX_SELECTION_SUPERVISORTESTSUPPORT_H
#define TESTS_SLX_SELECTION_SUPERVISORTESTSUPPORT_H

#include "slx/acquisition/AnyPMTCache.h"
#include "slx/acquisition/AnySDTCache.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/AnyTunerObserver.h"
#include "slx/acquisition/PMTClient.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/av/AnySolvaneClient.h"
#include "slx/av/AnyVideoIFEventsObserver.h"
#include "slx/selection/AnyServiceStatusObserver.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "slx/tables/SDT.h"
#include "tests/slx/acquisition/HubTestSupport.h"
#include "tests/slx/selection/ListSelector.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/SectionBuilder.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace supervisortest {

using hubtest::waitFor;
using testsection::Bytes;

inline CountedPointerOfPMT makePmt(unsigned programme, unsigned version, unsigned pcrPid, const std::vector<testsection::Stream>& streams,
                                   const Bytes& programmeDescriptors = {}) {
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = programme;
    h.version = version;
    Bytes section = testsection::make(h, testsection::pmtBody(pcrPid, programmeDescriptors, streams));
    CountedPointerOfPMT pmt(new PMT(0x100, programme));
    EXPECT_TRUE(pmt->insert(RawSection(0x100, section.data(), static_cast<unsigned>(section.size()))));
    return pmt;
}

// An SDT actual made by libdvbpsi: each service with a service descriptor, then its own
// descriptors (linkage, content protection) one by one.
inline CountedPointerOfSDT makeSdt(unsigned tsid, unsigned onid, unsigned version, const std::vector<testsection::Service>& services) {
    std::vector<dvbpsipeer::GeneratedService> generated;
    for (const testsection::Service& s : services) {
        dvbpsipeer::GeneratedService g{s.id, 1, s.runningStatus, s.scrambled, "Provider", "Service"};
        for (size_t i = 0; i + 2 <= s.descriptors.size(); i += 2 + s.descriptors[i + 1]) {
            g.descriptors.push_back(Bytes(s.descriptors.begin() + i, s.descriptors.begin() + std::min(s.descriptors.size(), i + 2 + s.descriptors[i + 1])));
        }
        generated.push_back(g);
    }
    std::vector<dvbpsipeer::Bytes> sections = dvbpsipeer::generateSdt(true, tsid, onid, version, generated);
    CountedPointerOfSDT sdt(new SDT(0x11, tsid, onid, true));
    for (const dvbpsipeer::Bytes& section : sections) {
        EXPECT_TRUE(sdt->insert(RawSection(0x11, section.data(), static_cast<unsigned>(section.size()))));
    }
    return sdt;
}

inline Bytes ca() { return testsection::descriptor(0x09, {0x0B, 0x00, 0xE1, 0x00}); }

class FakeTuner : public AnyTuner {
public:
    void attach(AnyTunerObserver& o) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (std::find(m_observers.begin(), m_observers.end(), &o) == m_observers.end()) m_observers.push_back(&o);
    }
    void detach(AnyTunerObserver& o) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), &o), m_observers.end());
    }
    unsigned tunerId() const override { return 0; }
    void currentTransportStreamAddress(TransportStreamAddress& a) const override { a = TransportStreamAddress(); }
    bool getSignalInfo(const TransportStreamAddress&, ZAZ_SignalParams&, ZAZ_TuneToParams&) const override { return false; }
    bool setCurrentTunerChannel(const TransportStreamAddress& address, bool) override {
        std::vector<AnyTunerObserver*> observers;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tunes.push_back(address);
            observers = m_observers;
        }
        if (locks) {
            VectorRazidud_uint8 plps;
            for (AnyTunerObserver* o : observers) o->lockSucceeded(address, plps, *this);
        }
        return true;
    }
    bool setTrickMode(TrickMode) override { return true; }
    size_t tunes() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tunes.size();
    }
    size_t observers() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_observers.size();
    }
    std::atomic<bool> locks{true};

private:
    mutable std::mutex m_mutex;
    std::vector<AnyTunerObserver*> m_observers;
    std::vector<TransportStreamAddress> m_tunes;
};

class FakePMTHub : public AnyPMTCache {
public:
    void registerForPMTUpdates(PMTClient& client, unsigned, bool refresh) override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (std::find(m_clients.begin(), m_clients.end(), &client) == m_clients.end()) m_clients.push_back(&client);
        if (!refresh) return;
        for (auto& p : m_pmts) client.update(m_address, p.second, static_cast<int>(m_pmts.size()));
    }
    void deregisterFromPMTUpdates(PMTClient& client) override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), &client), m_clients.end());
    }
    unsigned getTransportStreamId() const override { return 0x1FFFF; }
    CountedPointerOfPMT getPMT(unsigned programme) const override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_pmts.find(programme);
        return it == m_pmts.end() ? CountedPointerOfPMT() : it->second;
    }
    void getPMT(const TransportStreamAddress&, unsigned programme, PMTEntry& entry) const override {
        entry.pmt = getPMT(programme);
        entry.programme = programme;
        entry.state = entry.pmt.isNull() ? PMTEntry::UNKNOWN : PMTEntry::CURRENT;
    }
    void getPMTs(const TransportStreamAddress&, ArrayOfPMTEntry& entries) const override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        for (auto& p : m_pmts) {
            PMTEntry e;
            e.pmt = p.second;
            e.programme = p.first;
            e.state = PMTEntry::CURRENT;
            entries.push_back(e);
        }
    }
    bool updatePMTforService(PMTClient& client, unsigned programme) override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        ++m_serviceUpdates;
        auto it = m_pmts.find(programme);
        if (it == m_pmts.end()) return false;
        client.update(m_address, it->second, 1);
        return true;
    }
    // A new PMT on air: cached and told to every client, as the hub's thread does.
    void deliver(const CountedPointerOfPMT& pmt) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_pmts[pmt->programNo()] = pmt;
        for (PMTClient* c : m_clients) c->update(m_address, pmt, static_cast<int>(m_pmts.size()));
    }
    // Cached without telling anybody.
    void hold(const CountedPointerOfPMT& pmt) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_pmts[pmt->programNo()] = pmt;
    }
    void removeProgramme(unsigned programme) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_pmts.erase(programme);
        for (PMTClient* c : m_clients) c->remove(m_address, programme);
    }
    void clear() {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_pmts.clear();
    }
    size_t clients() const {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_clients.size();
    }
    int serviceUpdates() const {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_serviceUpdates;
    }

private:
    mutable std::recursive_mutex m_mutex;
    std::vector<PMTClient*> m_clients;
    std::map<unsigned, CountedPointerOfPMT> m_pmts;
    TransportStreamAddress m_address;
    int m_serviceUpdates = 0;
};

class FakeSDTHub : public AnySDTCache {
public:
    void registerForUpdates(SDTClient& client) override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (std::find(m_clients.begin(), m_clients.end(), &client) == m_clients.end()) m_clients.push_back(&client);
        for (auto& s : m_sdts) client.update(s.second, true);
    }
    void deregisterFromUpdates(SDTClient& client) override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), &client), m_clients.end());
    }
    void registerForUpdates(BATClient&) override {}
    void deregisterFromUpdates(BATClient&) override {}
    CountedPointerOfSDT getSDT(unsigned tsid, unsigned onid) const override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_sdts.find(tsid * 65536 + onid);
        return it == m_sdts.end() ? CountedPointerOfSDT() : it->second;
    }
    void deliver(const CountedPointerOfSDT& sdt) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_sdts[sdt->transportStreamId() * 65536 + sdt->originalNetworkId()] = sdt;
        for (SDTClient* c : m_clients) c->update(sdt, true);
    }

private:
    mutable std::recursive_mutex m_mutex;
    std::vector<SDTClient*> m_clients;
    std::map<unsigned, CountedPointerOfSDT> m_sdts;
};

// Records the video calls as text ("start 256 2", "hide", "iframe 18106 2") per decoder set.
class RecordingVideoClient : public AnySolvaneClient {
public:
    void attachVideoObserver(DecoderSet, AnyVideoIFEventsObserver& o) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (std::find(m_observers.begin(), m_observers.end(), &o) == m_observers.end()) m_observers.push_back(&o);
    }
    void detachVideoObserver(DecoderSet, AnyVideoIFEventsObserver& o) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), &o), m_observers.end());
    }
    bool setTransportStreamSource(DecoderSet, ZAZ_DeviceSource) override { return true; }
    bool startDVBVideo(DecoderSet, unsigned pid, unsigned type) override {
        log("start " + std::to_string(pid) + " " + std::to_string(type));
        if (failStarts) return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pid = pid;
        m_type = type;
        return true;
    }
    bool stopVideo(DecoderSet) override {
        log("stop");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pid = 8192;
        m_type = 0;
        return true;
    }
    bool showVideo(DecoderSet) override { return true; }
    bool hideVideo(DecoderSet) override {
        log("hide");
        return true;
    }
    void resetAFD(DecoderSet) override {}
    unsigned getVideoPid(DecoderSet) const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pid;
    }
    unsigned getVideoStreamType(DecoderSet) const override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_type;
    }
    bool isVideoShown(DecoderSet) const override { return true; }
    bool loadIframe(DecoderSet, const unsigned char*, unsigned size, int type) override {
        log("iframe " + std::to_string(size) + " " + std::to_string(type));
        return true;
    }
    bool showIframe(DecoderSet) override {
        log("show iframe");
        return true;
    }
    bool hideIframe(DecoderSet) override {
        log("hidden iframe");
        return true;
    }
    bool startNonDVBVideo(DecoderSet) override { return false; }
    bool videoToBack(DecoderSet) override { return true; }
    bool videoToFront(DecoderSet) override { return true; }
    ZAZ_DeviceSource getTransportStreamSource(DecoderSet) const override { return 0; }
    VideoPrimerManager* getVideoPrimerManager() const override { return nullptr; }
    // Tells every attached observer, as the video interface's notification thread does.
    template <typename F>
    void tell(F f) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (AnyVideoIFEventsObserver* o : m_observers) f(*o);
    }
    size_t observers() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_observers.size();
    }
    std::atomic<bool> failStarts{false};
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    size_t count(const std::string& prefix) const {
        size_t n = 0;
        for (const std::string& c : calls()) n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

private:
    void log(const std::string& c) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(c);
    }
    mutable std::mutex m_mutex;
    std::vector<AnyVideoIFEventsObserver*> m_observers;
    std::vector<std::string> m_calls;
    unsigned m_pid = 8192, m_type = 0;
};

struct Report {
    int status;
    int logical;
    int actual;
    std::vector<ServiceComponent> components;
    AnyOpaqueDeletableData* callerData;
};

// Records every report; can hold the supervisor's thread inside the report of one status.
class RecordingObserver : public AnyServiceStatusObserver {
public:
    void update(Status status, int logical, int actual, int, DecoderSet, const ArrayOfServiceComponent& components,
                AnyOpaqueDeletableData* callerData) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_reports.push_back(Report{status, logical, actual, std::vector<ServiceComponent>(components.begin(), components.end()), callerData});
        m_changed.notify_all();
        if (status == m_holdOn) {
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_holdOn == 0; });
        }
    }
    std::vector<Report> reports() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    std::vector<int> statuses() const {
        std::vector<int> out;
        for (const Report& r : reports()) out.push_back(r.status);
        return out;
    }
    size_t count(int status) const {
        size_t n = 0;
        for (int s : statuses()) n += s == status;
        return n;
    }
    bool waitForCount(int status, size_t n, unsigned ms = 60000) const { return waitFor([&] { return count(status) >= n; }, ms); }
    Report last() const { return reports().back(); }
    void holdOn(int status) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdOn = status;
        m_held = false;
    }
    bool waitUntilHeld() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_held; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdOn = 0;
        m_changed.notify_all();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Report> m_reports;
    int m_holdOn = 0;
    bool m_held = false;
};

}  // namespace supervisortest

#endif
