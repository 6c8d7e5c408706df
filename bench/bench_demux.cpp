// A 40 Mbit/s multiplex pushed unpaced through the simulated demux, the section filter bank and
// the PMT hub, beside libdvbpsi demultiplexing and decoding the same PSI/SI PIDs of the same file
// in the same run. Figures: megabytes of transport stream per second of wall time, CPU seconds
// (all threads of the process) per second of broadcast, and for ours the times a thread of the
// process went to sleep waiting for work, per second of broadcast (each a hand-off that had to
// wake its thread).
//
// The multiplex is made at start in a folder under /tmp and removed at exit: 8 seconds at
// 40 Mbit/s (40 MB). Every 100 ms it carries a PAT of 40 programmes and their 40 PMTs; the SI of
// the French broadcast capture (NIT, SDT, EIT, TDT/TOT) spread over the whole file; the rest is
// video-like PES packets on the programmes' video PIDs and null packets.
//
// Ours: the file player's input of the demux, its bank, a PMT hub activated on the multiplex (it
// reads the PAT and cycles through the PMTs as after a lock) and one catch-all filter per SI PID
// whose sections are checked (CRC) by the requester. The file goes in as fast as the demux takes
// it, in steps of 1024 packets after each of which the pipeline is let drain (waiting on the
// bank's and the hub pool's conditions): the chip's 8 KiB message buffers would otherwise
// overflow and the figures would be those of lost sections. libdvbpsi: packets dispatched by PID to its
// PAT decoder, a PMT decoder per programme and a subtable demux per SI PID with the SDT/BAT, EIT,
// NIT and TDT/TOT decoders attached. Each iteration starts from a fresh lock (ours) and fresh
// decoders (libdvbpsi).
//
// The hand-off floor: what the road's thread hand-offs alone cost, doing no work. A section goes
// from the feeding thread (which posts the bank's data-ready notice itself) through three threads
// (the bank's section-ready and distribution threads, the hub's thread) and the feeder waits for
// the end at every drain; here one token takes that road per drain of ours, through plain mutex +
// condition queues, as many drains per iteration as ours makes.
#include "bench/DvbpsiSiDecoders.h"
#include "platform/chip/Demux.h"
#include "porting/media/zaz_section_filter.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/PMTClient.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/tables/RawSection.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/SectionReassembler.h"
#include "tests/support/TsPacketizer.h"
#include "utilities/QuoltTimer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdbool.h>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern "C" {
#include <dvbpsi/pat.h>
#include <dvbpsi/pmt.h>
}

namespace {

typedef std::vector<uint8_t> Bytes;

const uint64_t kBitsPerSecond = 40000000;
const unsigned kSeconds = 8;
const unsigned kProgrammes = 40;
const unsigned kTsid = 0x4040;
const unsigned kSiPids[] = {0x10, 0x11, 0x12, 0x14};

unsigned pmtPid(unsigned programme) { return 0x100 + 4 * programme; }
unsigned videoPid(unsigned programme) { return pmtPid(programme) + 1; }

Bytes patSection() {
    std::vector<std::pair<unsigned, unsigned>> entries = {{0, 0x10}};
    for (unsigned p = 1; p <= kProgrammes; ++p) entries.push_back({p, pmtPid(p)});
    testsection::Header h;
    h.tid = 0x00;
    h.tidxt = kTsid;
    h.version = 1;
    return testsection::make(h, testsection::patBody(entries));
}

Bytes pmtSection(unsigned programme) {
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = programme;
    h.version = 1;
    std::vector<testsection::Stream> streams = {{0x1B, videoPid(programme), {0x52, 0x01, 0x01}},
                                                {0x03, videoPid(programme) + 1, {0x0A, 0x04, 'e', 'n', 'g', 0x00, 0x52, 0x01, 0x02}}};
    return testsection::make(h, testsection::pmtBody(videoPid(programme), {}, streams));
}

// The multiplex file of the benchmark, made once in a folder of its own under /tmp and removed
// with the folder when the program ends.
class BenchMultiplex {
public:
    static BenchMultiplex& instance() {
        static BenchMultiplex multiplex;
        return multiplex;
    }

    const Bytes& bytes() const { return m_bytes; }
    // The SI sections of the file, counted by the tests' section walker.
    uint64_t siSections() const { return m_siSections; }
    double broadcastSeconds() const { return double(m_bytes.size()) * 8.0 / double(kBitsPerSecond); }
    bool ok() const { return !m_bytes.empty(); }

private:
    BenchMultiplex() {
        char folder[] = "/tmp/quolt-bench-demux-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        m_folder = folder;
        m_path = m_folder + "/mux40.ts";
        Bytes made = make();
        FILE* f = std::fopen(m_path.c_str(), "wb");
        if (f == nullptr) return;
        bool written = std::fwrite(made.data(), 1, made.size(), f) == made.size();
        std::fclose(f);
        if (written) m_bytes = testsupport::readFile(m_path);
        m_siSections = testsupport::reassembleSections(m_bytes, std::set<unsigned>(std::begin(kSiPids), std::end(kSiPids))).size();
    }
    ~BenchMultiplex() {
        std::remove(m_path.c_str());
        rmdir(m_folder.c_str());
    }

    static Bytes make() {
        const size_t total = size_t(kBitsPerSecond / 8 * kSeconds / 188);
        const size_t psiEvery = size_t(kBitsPerSecond / 8 / 188 / 10);  // 100 ms
        // The SI packets of the French capture, its PAT left out, spread evenly.
        Bytes capture = testsupport::readFile(std::string(QUOLT_FIXTURES_DIR) + "/streams/fr-dvbt-r4-si-epg.ts");
        std::vector<const uint8_t*> si;
        for (size_t i = 0; i + 188 <= capture.size(); i += 188) {
            unsigned pid = ((capture[i + 1] & 0x1Fu) << 8) | capture[i + 2];
            if (pid != 0) si.push_back(&capture[i]);
        }
        testsupport::TsPacketizer patPackets(0);
        std::map<unsigned, testsupport::TsPacketizer> pmtPackets;
        for (unsigned p = 1; p <= kProgrammes; ++p) pmtPackets.emplace(p, testsupport::TsPacketizer(pmtPid(p)));
        Bytes pat = patSection();
        std::vector<Bytes> pmts;
        for (unsigned p = 1; p <= kProgrammes; ++p) pmts.push_back(pmtSection(p));
        std::vector<unsigned> counters(kProgrammes + 1, 0);
        std::mt19937 random(42);
        Bytes out;
        out.reserve(total * 188);
        size_t siNext = 0;
        for (size_t packet = 0; out.size() / 188 < total; ++packet) {
            if (packet % psiEvery == 0) {
                Bytes b = patPackets.packets({pat}, false);
                out.insert(out.end(), b.begin(), b.end());
                for (unsigned p = 1; p <= kProgrammes; ++p) {
                    b = pmtPackets.at(p).packets({pmts[p - 1]}, false);
                    out.insert(out.end(), b.begin(), b.end());
                }
                continue;
            }
            if (siNext < si.size() && packet * si.size() / total >= siNext) {
                out.insert(out.end(), si[siNext], si[siNext] + 188);
                ++siNext;
                continue;
            }
            uint8_t p[188];
            if (random() % 10 == 0) {
                Bytes n = testsupport::nullPacket();
                out.insert(out.end(), n.begin(), n.end());
                continue;
            }
            unsigned programme = 1 + random() % kProgrammes;
            unsigned pid = videoPid(programme);
            bool start = random() % 50 == 0;
            p[0] = 0x47;
            p[1] = static_cast<uint8_t>((start ? 0x40 : 0) | (pid >> 8));
            p[2] = static_cast<uint8_t>(pid);
            p[3] = static_cast<uint8_t>(0x10 | (counters[programme]++ & 0x0F));
            for (unsigned i = 4; i < 188; ++i) p[i] = static_cast<uint8_t>(random());
            if (start) {
                p[4] = 0x00;
                p[5] = 0x00;
                p[6] = 0x01;
                p[7] = 0xE0;
            }
            out.insert(out.end(), p, p + 188);
        }
        return out;
    }

    std::string m_folder;
    std::string m_path;
    Bytes m_bytes;
    uint64_t m_siSections = 0;
};

// Voluntary context switches of all the process's threads: each is a thread that went to sleep
// waiting for the next hand-off.
double processSleeps() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_nvcsw);
}

double processCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// --- ours -----------------------------------------------------------------------------------

class CountingClient : public PMTClient {
public:
    void update(const TransportStreamAddress&, const CountedPointerOfPMT&, int) override { ++updates; }
    void remove(const TransportStreamAddress&, unsigned) override {}
    std::atomic<unsigned> updates{0};
};

// The SI requester: takes each section into one scratch buffer and checks its CRC.
struct SiRequester {
    static void* buffer(void* user, uint32_t) { return static_cast<SiRequester*>(user)->scratch; }
    static void ready(void* user, uint32_t pid, void* data) {
        SiRequester* self = static_cast<SiRequester*>(user);
        RawSection section(pid, static_cast<const unsigned char*>(data));
        if (section.sectionSyntaxIndicator() == 0 || section.crcCheckPasses()) ++self->sections;
    }
    unsigned char scratch[4096];
    std::atomic<uint64_t> sections{0};
};

// Waits until the demux has handed everything on and the bank and the hub's pool hold nothing,
// woken by the pipeline's threads (no polling).
void waitUntilDrained(const PMTHub& hub) {
    while (!zaz_filter_bank_wait_idle(60000) || !hub.sectionPool().waitUntilNoneLent(60000)) {
    }
}

void BM_OursDemuxFilterBankPmtHub(benchmark::State& state) {
    BenchMultiplex& mux = BenchMultiplex::instance();
    if (!mux.ok()) {
        state.SkipWithError("the multiplex could not be made");
        return;
    }
    QuoltTimerInitialise();
    Demux::instance().reset();
    FilterBank bank(ZAZ_SOURCE_TS_FILE_PLAYER);
    bank.initialise();
    PMTHub* hub = new PMTHub(bank);
    hub->initialise();
    CountingClient client;
    hub->registerForPMTUpdates(client, 0, false);
    SiRequester si;
    std::vector<ZAZ_FilterHandle> siFilters;
    for (unsigned pid : kSiPids) {
        ZAZ_SectionFilterRequest r = {};
        r.pid = pid;
        r.anyTableId = r.anyExtension = r.anyVersion = 1;
        r.userData = &si;
        r.requestBuffer = SiRequester::buffer;
        r.sectionReady = SiRequester::ready;
        siFilters.push_back(ZAZ_RequestFilter(bank.filterBankHandle(), &r));
    }
    DemuxInput* input = Demux::instance().playback(ZAZ_PLAYBACK_INPUT_TS_PLAYER);
    const TransportStreamAddress address = TransportStreamAddress(21);
    const Bytes& bytes = mux.bytes();
    const unsigned packets = unsigned(bytes.size() / 188);
    double cpu = 0;
    double sleeps = 0;
    uint64_t siBefore = si.sections;
    unsigned updatesBefore = client.updates;
    for (auto _ : state) {
        hub->activate(address);
        double cpuStart = processCpuSeconds();
        double sleepsStart = processSleeps();
        for (unsigned i = 0; i < packets; i += 256) {
            input->deliverPackets(&bytes[size_t(i) * 188], std::min(256u, packets - i));
            if ((i / 256) % 4 == 3) waitUntilDrained(*hub);
        }
        waitUntilDrained(*hub);
        cpu += processCpuSeconds() - cpuStart;
        sleeps += processSleeps() - sleepsStart;
    }
    double iterations = double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["cpu_s_per_broadcast_s"] = cpu / iterations / mux.broadcastSeconds();
    state.counters["TS_MB_per_s"] = benchmark::Counter(double(bytes.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["sleeps_per_broadcast_s"] = sleeps / iterations / mux.broadcastSeconds();
    state.counters["si_sections"] = double(si.sections - siBefore) / iterations;
    state.counters["si_in_file"] = double(mux.siSections());
    state.counters["pmt_updates"] = double(client.updates - updatesBefore) / iterations;
    state.SetLabel("ours: demux + filter bank + PMT hub, SI sections CRC-checked");
    for (ZAZ_FilterHandle f : siFilters) ZAZ_CancelFilter(f, nullptr);
    hub->deregisterFromPMTUpdates(client);
    delete hub;
}

// --- the hand-off floor ---------------------------------------------------------------------

// The drains of one iteration of ours: one after every four steps of 256 packets, one at the end.
unsigned drainsPerIteration(unsigned packets) {
    unsigned steps = (packets + 255) / 256;
    return steps / 4 + 1;
}

// A queue of tokens that one thread waits on.
class TokenQueue {
public:
    void post() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_tokens;
        }
        m_wake.notify_one();
    }
    // False once the queue is closed and empty.
    bool take() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_tokens > 0 || m_closed; });
        if (m_tokens == 0) return false;
        --m_tokens;
        return true;
    }
    void close() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    unsigned m_tokens = 0;
    bool m_closed = false;
};

void BM_HandOffFloor(benchmark::State& state) {
    BenchMultiplex& mux = BenchMultiplex::instance();
    if (!mux.ok()) {
        state.SkipWithError("the multiplex could not be made");
        return;
    }
    const unsigned kHops = 3;  // section-ready thread, distribution thread, hub
    std::vector<TokenQueue> queues(kHops + 1);
    std::vector<std::thread> threads;
    for (unsigned hop = 0; hop < kHops; ++hop) {
        threads.emplace_back([&queues, hop] {
            while (queues[hop].take()) queues[hop + 1].post();
        });
    }
    const unsigned drains = drainsPerIteration(unsigned(mux.bytes().size() / 188));
    double cpu = 0;
    double sleeps = 0;
    for (auto _ : state) {
        double cpuStart = processCpuSeconds();
        double sleepsStart = processSleeps();
        for (unsigned drain = 0; drain < drains; ++drain) {
            queues[0].post();
            queues[kHops].take();
        }
        cpu += processCpuSeconds() - cpuStart;
        sleeps += processSleeps() - sleepsStart;
    }
    for (unsigned hop = 0; hop < kHops; ++hop) queues[hop].close();
    for (std::thread& thread : threads) thread.join();
    double iterations = double(state.iterations());
    state.counters["cpu_s_per_broadcast_s"] = cpu / iterations / mux.broadcastSeconds();
    state.counters["sleeps_per_broadcast_s"] = sleeps / iterations / mux.broadcastSeconds();
    state.counters["drains"] = double(drains);
    state.SetLabel("floor: one token through three threads and back per drain, no work");
}

// --- libdvbpsi ------------------------------------------------------------------------------

struct DvbpsiCounts {
    uint64_t tables = 0;
};

void patDone(void* data, dvbpsi_pat_t* pat) {
    ++static_cast<DvbpsiCounts*>(data)->tables;
    dvbpsi_pat_delete(pat);
}
void pmtDone(void* data, dvbpsi_pmt_t* pmt) {
    ++static_cast<DvbpsiCounts*>(data)->tables;
    dvbpsi_pmt_delete(pmt);
}
void sdtDone(void* data, dvbpsi_sdt_t* sdt) {
    ++static_cast<DvbpsiCounts*>(data)->tables;
    dvbpsi_sdt_delete(sdt);
}
void eitDone(void* data, dvbpsi_eit_t* eit) {
    ++static_cast<DvbpsiCounts*>(data)->tables;
    dvbpsi_eit_delete(eit);
}
void nitDone(void* data, dvbpsi_nit_t* nit) {
    ++static_cast<DvbpsiCounts*>(data)->tables;
    dvbpsi_nit_delete(nit);
}
void batDone(void* data, dvbpsi_bat_t* bat) {
    ++static_cast<DvbpsiCounts*>(data)->tables;
    dvbpsi_bat_delete(bat);
}
void totDone(void* data, dvbpsi_tot_t* tot) {
    ++static_cast<DvbpsiCounts*>(data)->tables;
    dvbpsi_tot_delete(tot);
}


void BM_LibdvbpsiDemuxAndDecode(benchmark::State& state) {
    BenchMultiplex& mux = BenchMultiplex::instance();
    if (!mux.ok()) {
        state.SkipWithError("the multiplex could not be made");
        return;
    }
    const Bytes& bytes = mux.bytes();
    double cpu = 0;
    DvbpsiCounts counts;
    DvbpsiSiDecoders decoders = {sdtDone, batDone, eitDone, nitDone, totDone, &counts};
    for (auto _ : state) {
        double cpuStart = processCpuSeconds();
        std::vector<dvbpsi_t*> byPid(8192, nullptr);
        dvbpsi_t* pat = dvbpsi_new(nullptr, DVBPSI_MSG_NONE);
        dvbpsi_pat_attach(pat, patDone, &counts);
        byPid[0] = pat;
        std::vector<dvbpsi_t*> pmts;
        for (unsigned p = 1; p <= kProgrammes; ++p) {
            dvbpsi_t* h = dvbpsi_new(nullptr, DVBPSI_MSG_NONE);
            dvbpsi_pmt_attach(h, static_cast<uint16_t>(p), pmtDone, &counts);
            byPid[pmtPid(p)] = h;
            pmts.push_back(h);
        }
        std::vector<dvbpsi_t*> sis;
        for (unsigned pid : kSiPids) {
            dvbpsi_t* h = dvbpsi_new(nullptr, DVBPSI_MSG_NONE);
            dvbpsi_AttachDemux(h, attachSiDecoder, &decoders);
            byPid[pid] = h;
            sis.push_back(h);
        }
        for (size_t i = 0; i + 188 <= bytes.size(); i += 188) {
            const uint8_t* p = &bytes[i];
            dvbpsi_t* h = byPid[((p[1] & 0x1Fu) << 8) | p[2]];
            if (h != nullptr) dvbpsi_packet_push(h, const_cast<uint8_t*>(p));
        }
        dvbpsi_pat_detach(pat);
        dvbpsi_delete(pat);
        for (dvbpsi_t* h : pmts) {
            dvbpsi_pmt_detach(h);
            dvbpsi_delete(h);
        }
        for (dvbpsi_t* h : sis) {
            dvbpsi_DetachDemux(h);
            dvbpsi_delete(h);
        }
        cpu += processCpuSeconds() - cpuStart;
    }
    double iterations = double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["cpu_s_per_broadcast_s"] = cpu / iterations / mux.broadcastSeconds();
    state.counters["TS_MB_per_s"] = benchmark::Counter(double(bytes.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["tables"] = double(counts.tables) / iterations;
    state.SetLabel("libdvbpsi: PAT, 40 PMTs, SDT/EIT/NIT/TDT-TOT decoders on their PIDs");
}

BENCHMARK(BM_OursDemuxFilterBankPmtHub)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LibdvbpsiDemuxAndDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HandOffFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
