// SDT and NIT sections per second through the receiver's acquisition: the French capture pushed
// unpaced through the simulated demux, the section filter bank, the hubs' section pools and the
// SDT and NIT hubs, beside libdvbpsi's SDT and NIT decoders on the same sections in the same run.
//
// Ours: each iteration locks the hubs on another multiplex address, so their caches restart and
// every SDT and NIT of the capture is assembled and published afresh, then hands the capture's
// packets to the file player's input 256 at a time, letting the pipeline drain after each step
// (the hubs have 8 section buffers each; without the drain the figures would be those of lost
// sections). libdvbpsi: the same SDT and NIT sections, reassembled once before timing, fed whole
// to its subtable demultiplexer with the SDT and NIT decoders attached, a fresh one per iteration.
#include "IndexZeroTuner.h"
#include "platform/chip/Demux.h"
#include "platform/chip/DemuxInput.h"
#include "porting/media/zaz_section_filter.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/NITClient.h"
#include "slx/acquisition/NITHub.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/acquisition/SDTHub.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/SectionReassembler.h"
#include "utilities/QuoltTimer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::vector<unsigned char>& capture() {
    static std::vector<unsigned char> bytes = testsupport::readFile(std::string(QUOLT_FIXTURES_DIR) + "/streams/fr-dvbt-r4-si-epg.ts");
    return bytes;
}

// The SDT and NIT sections of the capture, good CRC or not, as the hubs' filters receive them.
const std::vector<testsupport::TsSection>& sdtNitSections() {
    static std::vector<testsupport::TsSection> sections = testsupport::reassembleSections(capture(), {0x10, 0x11});
    return sections;
}

struct SdtCounter : SDTClient {
    void update(const CountedPointerOfSDT&, bool) override { ++tables; }
    std::atomic<uint64_t> tables{0};
};

struct NitCounter : NITClient {
    void update(const CountedPointerOfNIT&, bool) override { ++tables; }
    std::atomic<uint64_t> tables{0};
};

void waitUntilDrained(const SDTHub& sdt, const NITHub& nit) {
    for (;;) {
        Demux::instance().waitForCallbacks();
        ZAZ_FilterBankCounters counters;
        zaz_filter_bank_counters(&counters);
        if (Demux::instance().heldBytes() == 0 && counters.blocksInUse == 0 && sdt.sectionPool().buffersLent() == 0 &&
            nit.sectionPool().buffersLent() == 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void BM_OursDemuxBankSdtAndNitHubs(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = capture();
    if (bytes.empty()) {
        state.SkipWithError("the capture could not be read");
        return;
    }
    QuoltTimerInitialise();
    Demux::instance().reset();
    FilterBank bank(ZAZ_SOURCE_TS_FILE_PLAYER);
    bank.initialise();
    SDTHub* sdt = new SDTHub(bank, nullptr);
    NITHub* nit = new NITHub(bank);
    sdt->initialise();
    nit->initialise();
    SdtCounter sdts;
    NitCounter nits;
    sdt->registerForUpdates(sdts);
    nit->registerForUpdates(nits);
    IndexZeroTuner tuner;
    DemuxInput* input = Demux::instance().playback(ZAZ_PLAYBACK_INPUT_TS_PLAYER);
    const unsigned packets = unsigned(bytes.size() / 188);
    int channel = 21;
    uint64_t sdtBefore = sdts.tables, nitBefore = nits.tables;
    for (auto _ : state) {
        TransportStreamAddress address(channel++);
        sdt->lockSucceeded(address, VectorRazidud_uint8(), tuner);
        nit->lockSucceeded(address, VectorRazidud_uint8(), tuner);
        for (unsigned i = 0; i < packets; i += 256) {
            input->deliverPackets(&bytes[size_t(i) * 188], std::min(256u, packets - i));
            waitUntilDrained(*sdt, *nit);
        }
    }
    double iterations = double(state.iterations());
    state.counters["sections_per_s"] =
        benchmark::Counter(double(sdtNitSections().size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["sdt_nit_sections"] = double(sdtNitSections().size());
    state.counters["sdts_published"] = double(sdts.tables - sdtBefore) / iterations;
    state.counters["nits_published"] = double(nits.tables - nitBefore) / iterations;
    state.SetLabel("ours: demux + filter bank + pools + SDT and NIT hubs");
    sdt->deregisterFromUpdates(sdts);
    nit->deregisterFromUpdates(nits);
    delete sdt;
    delete nit;
}

void BM_LibdvbpsiSdtAndNitDecoders(benchmark::State& state) {
    const std::vector<testsupport::TsSection>& sections = sdtNitSections();
    uint64_t tables = 0;
    for (auto _ : state) {
        dvbpsipeer::SiDecoder decoder;
        for (const testsupport::TsSection& s : sections) {
            dvbpsipeer::SiDecoder::Completed done = decoder.feed(s.bytes);
            tables += done.sdts.size() + done.nits.size();
        }
    }
    state.counters["sections_per_s"] = benchmark::Counter(double(sections.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["tables_completed"] = double(tables) / double(state.iterations());
    state.SetLabel("libdvbpsi: SDT and NIT decoders on the same sections");
}

}  // namespace

BENCHMARK(BM_OursDemuxBankSdtAndNitHubs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibdvbpsiSdtAndNitDecoders)->Unit(benchmark::kMillisecond);
