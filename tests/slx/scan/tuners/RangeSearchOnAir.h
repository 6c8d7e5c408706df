// The range search job on tuner 0 of the PC product over the simulated broadcast, with the real
// SDT, PMT and NIT hubs and the service finder behind its proxy: small multiplexes of PAT, PMTs,
// SDT and (optionally) a NIT actual made here, a headend the test writes, and a collector of the
// job's reports to the control task's queue. Shared by the job's tests, the finder's tests on
// air and the job's benchmark.
#ifndef TESTS_SLX_SCAN_TUNERS_RANGESEARCHONAIR_H
#define TESTS_SLX_SCAN_TUNERS_RANGESEARCHONAIR_H

#include "platform/chip/Demux.h"
#include "slx/acquisition/NITHub.h"
#include "slx/scan/RangeSearchJob.h"
#include "slx/scan/ServiceFinder.h"
#include "slx/scan/ServiceFinderProxy.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/ServiceListMessage.h"
#include "tests/slx/acquisition/HubSections.h"
#include "tests/slx/scan/ScanSections.h"
#include "tests/slx/selection/tuners/TunerWithHubs.h"
#include "tests/support/TsPacketizer.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rangesearchtest {

typedef std::vector<unsigned char> Bytes;

const unsigned ONID = 0x233A;

// One entry of a multiplex's NIT: a transport stream, its frequency and the other frequencies
// that carry it.
struct NitEntry {
    unsigned tsid;
    unsigned kHz;
    std::vector<unsigned> alternatives = {};
};

// A multiplex of 16 rounds of PAT, the PMTs (unless pmtsOnAir is false: then the PAT lists PMTs
// that never come), the SDT actual with one named service per programme and, when nit is
// non-empty, a NIT actual of network id nid listing the entries.
inline Bytes scanMultiplex(unsigned tsid, unsigned firstService, unsigned services, unsigned nid,
                           const std::vector<NitEntry>& nit, bool pmtsOnAir = true) {
    std::vector<hubtest::Programme> programmes = hubtest::programmes(firstService, services);
    for (hubtest::Programme& p : programmes) p.broadcast = pmtsOnAir;
    Bytes pat = hubtest::patSection(tsid, 0, programmes);
    std::vector<testsection::Service> described;
    for (const hubtest::Programme& p : programmes) {
        described.push_back(testsection::Service{p.number, scantest::serviceDescriptor(1, "Quolt", "Service " + std::to_string(p.number))});
    }
    testsection::Header sdtHeader;
    sdtHeader.tid = 0x42;
    sdtHeader.tidxt = tsid;
    Bytes sdt = testsection::make(sdtHeader, testsection::sdtBody(ONID, described));
    Bytes nitSection;
    if (!nit.empty()) {
        std::vector<testsection::TransportStream> streams;
        for (const NitEntry& e : nit) {
            Bytes descriptors = scantest::terrestrial(e.kHz);
            if (!e.alternatives.empty()) {
                Bytes list = scantest::frequencyList(e.alternatives);
                descriptors.insert(descriptors.end(), list.begin(), list.end());
            }
            streams.push_back(testsection::TransportStream{e.tsid, ONID, descriptors});
        }
        testsection::Header nitHeader;
        nitHeader.tid = 0x40;
        nitHeader.tidxt = nid;
        nitSection = testsection::make(nitHeader, testsection::networkBody(testsection::descriptor(0x40, testsection::text("Quolt")), streams));
    }
    testsupport::TsPacketizer patPackets(0), sdtPackets(0x11), nitPackets(0x10);
    std::vector<testsupport::TsPacketizer> pmtPackets;
    for (const hubtest::Programme& p : programmes) pmtPackets.emplace_back(p.pmtPid);
    Bytes out;
    auto add = [&out](const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); };
    for (unsigned round = 0; round < 16; ++round) {
        add(patPackets.packets({pat}, false));
        for (size_t i = 0; i < programmes.size(); ++i) {
            if (programmes[i].broadcast) add(pmtPackets[i].packets({hubtest::pmtSection(programmes[i])}, false));
        }
        add(sdtPackets.packets({sdt}, false));
        if (!nitSection.empty()) add(nitPackets.packets({nitSection}, false));
        for (unsigned i = 0; i < 20; ++i) add(testsupport::nullPacket());
    }
    return out;
}

// One report of the job, as the control task would receive it.
struct Report {
    int status;
    TransportStreamAddress address;
    size_t services;
    bool networkScan;
    bool nitInUse;
    std::chrono::steady_clock::time_point at;  // when the collector took it
};

// Takes the job's reports off the control task's queue on a thread of its own, as the control
// task would, until the final one (status 2 or 3).
class ReportCollector {
public:
    ReportCollector() {
        m_queue.initialise(256);
        m_thread = std::thread([this] { run(); });
    }
    ~ReportCollector() {
        m_stop.store(true);
        m_thread.join();
    }
    MessageQueue& queue() { return m_queue; }
    std::vector<Report> reports() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    bool finished() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !m_reports.empty() && m_reports.back().status >= ServiceListMessage::FINISHED;
    }
    bool waitForFinish(unsigned timeoutMs = 60000) const {
        return hubtest::waitFor([this] { return finished(); }, timeoutMs);
    }
    size_t count(int status) const {
        size_t n = 0;
        for (const Report& r : reports()) n += r.status == status;
        return n;
    }
    // The channel numbers of the reports of the status, in order.
    std::vector<int> channels(int status) const {
        std::vector<int> out;
        for (const Report& r : reports()) {
            if (r.status == status) out.push_back(r.address.channelNumber());
        }
        return out;
    }
    // The statuses in order, as digits ("0101" ...).
    std::string statuses() const {
        std::string out;
        for (const Report& r : reports()) out += static_cast<char>('0' + r.status);
        return out;
    }

private:
    void run() {
        while (!m_stop.load()) {
            AnyMessage* m = m_queue.receive(20);
            if (m == nullptr) continue;
            if (m->type() == ServiceListMessage::TYPE) {
                ServiceListMessage* s = static_cast<ServiceListMessage*>(m);
                Report r{s->status(), s->channelAddress(), s->services().isNull() ? 0 : s->services()->size(), s->networkScan(),
                         s->nitInUse(), std::chrono::steady_clock::now()};
                std::lock_guard<std::mutex> lock(m_mutex);
                m_reports.push_back(r);
            }
            delete m;
        }
    }

    MessageQueue m_queue;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<Report> m_reports;
    std::thread m_thread;
};

// Tuner 0 with its hubs, the NIT hub and the finder behind its proxy, on the broadcast the
// caller has loaded.
class ScanChain {
public:
    // False when a part does not start. The finder keeps alternative frequencies in the store
    // when one is given.
    bool start(const AnyTunerTraits& traits, CountryCode country, AnyAlternativeFrequencyStorage* alternatives = nullptr,
               unsigned listSize = 1000) {
        if (!list.initialise(listSize) || !air.start(traits)) return false;
        nitHub.reset(new NITHub(*air.bank));
        if (!nitHub->initialise()) return false;
        air.tuner->attach(*nitHub);
        finder.reset(new ServiceFinder(list, *air.sdtHub, *air.pmtHub, air.pmtHub->getTunerId(), *nitHub, country, nullptr, alternatives,
                                       nullptr));
        if (!finder->initialise() || !proxy.initialise() || !proxy.registerServiceFinder(127, *finder)) return false;
        proxy.setCountry(country);
        air.tuner->attach(proxy);
        return true;
    }
    ~ScanChain() { stop(); }
    // Takes the chain down (again a no-op): the finder off the tuner, then the hubs.
    void stop() {
        if (air.tuner) {
            air.tuner->detach(proxy);
            if (nitHub) air.tuner->detach(*nitHub);
        }
        finder.reset();
        nitHub.reset();
        air.stop();
    }

    CommonServiceList list{0x9000};
    TunerWithHubs air;
    std::unique_ptr<NITHub> nitHub;
    std::unique_ptr<ServiceFinder> finder;
    ServiceFinderProxy proxy;
};

}  // namespace rangesearchtest

#endif
