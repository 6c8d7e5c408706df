// Sections per second for the CRC check and the PAT/PMT parse of the receiver's SI library,
// beside libdvbpsi checking and decoding the same whole sections in the same run. The sections
// are the PAT and PMT sections of the stream fixtures (broadcast captures), reassembled once
// before timing. Each section is parsed into a fresh table and every field is read, as a hub
// does with a new table; libdvbpsi's decoders are reset before each section so that they too
// decode every section in full.
#include "slx/tables/PAT.h"
#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/SectionReassembler.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <stdbool.h>
#include <string>
#include <sys/types.h>
#include <vector>

extern "C" {
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/pat.h>
#include <dvbpsi/pmt.h>
#include <dvbpsi/psi.h>
}

namespace {

// The list is built on the first call and shared afterwards. Both benchmarks call this before
// entering their timed loop, so file reading and reassembly stay out of the measurement and both
// sides walk identical sections in the same order.
const std::vector<testsupport::TsSection>& sections() {
    static std::vector<testsupport::TsSection> all = [] {
        std::vector<testsupport::TsSection> out;
        for (const char* name : {"uk-dvbt-bbcnews-mheg-hbbtv.ts", "au-dvbt-abcnews-hbbtv.ts", "astra19e-canalplus-excerpt.ts",
                                 "astra19e-canalplus-sections.bin"}) {
            for (testsupport::TsSection& s : testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + name)) {
                // The empty test must come first because it guards the read of the table id in
                // byte 0: 0x00 is a PAT, 0x02 a PMT. Other tables are dropped.
                if (!s.bytes.empty() && (s.bytes[0] == 0x00 || s.bytes[0] == 0x02)) {
                    // A PAT labelled with the null-packet PID 0x1FFF is put back on PID 0, where
                    // MPEG-TS carries the PAT. The change has to precede push_back, which copies
                    // the section. PMT sections keep the PID they came with.
                    if (s.pid == 0x1FFF && s.bytes[0] == 0x00) s.pid = 0;
                    out.push_back(s);
                }
            }
        }
        return out;
    }();
    return all;
}

// Adds up tag and length only; payload bytes are not summed. The overload for libdvbpsi computes
// the same sum, so the two sides do matching work.
unsigned readDescriptors(const DescriptorList& list) {
    unsigned h = 0;
    for (DescriptorList::const_iterator it = list.begin(); it != list.end(); ++it) h += it.tag() + it.length();
    return h;
}

void BM_QuoltCrcAndPatPmt(benchmark::State& state) {
    const auto& all = sections();
    for (auto _ : state) {
        unsigned h = 0;
        for (const testsupport::TsSection& s : all) {
            RawSection raw(s.pid, s.bytes.data(), static_cast<unsigned>(s.bytes.size()));
            if (!raw.crcCheckPasses()) continue;
            if (raw.tid() == 0x00) {
                // The table is built and destroyed inside the timed loop, so its setup and
                // teardown are part of the measured cost.
                PAT pat(raw.tidxt());
                pat.insert(raw);
                for (PATSubtableConstIterator it = pat.begin(); it != pat.end(); ++it) h += it.programNo() + it.pmtPid();
            } else {
                PMT pmt(raw.pid(), raw.tidxt());
                pmt.insert(raw);
                h += pmt.pcrPid() + readDescriptors(pmt.programmeDescriptors());
                for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
                    h += it.streamType() + it.pid() + readDescriptors(it.descriptors());
                }
            }
        }
        // Keeps the compiler from discarding the sum, and with it the field reads that feed it.
        benchmark::DoNotOptimize(h);
    }
    // Every section in the list counts, including those skipped on a CRC failure: 1000 iterations
    // over 50 sections report 50000 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(all.size()));
    state.SetLabel("sections/s: ours");
}

// Collects what the callbacks read, since they return nothing and are attached with null user
// data. It is not cleared between iterations; unsigned wrap-around is well defined, and the value
// itself is not used as a result.
unsigned s_dvbpsiSum = 0;

unsigned readDescriptors(const dvbpsi_descriptor_t* d) {
    unsigned h = 0;
    for (; d != nullptr; d = d->p_next) h += d->i_tag + d->i_length;
    return h;
}

// The callback owns the decoded table, so it must delete it, and only after the program list has
// been walked.
void onPat(void*, dvbpsi_pat_t* pat) {
    for (dvbpsi_pat_program_t* p = pat->p_first_program; p != nullptr; p = p->p_next) s_dvbpsiSum += p->i_number + p->i_pid;
    dvbpsi_pat_delete(pat);
}

void onPmt(void*, dvbpsi_pmt_t* pmt) {
    s_dvbpsiSum += pmt->i_pcr_pid + readDescriptors(pmt->p_first_descriptor);
    for (dvbpsi_pmt_es_t* es = pmt->p_first_es; es != nullptr; es = es->p_next) {
        s_dvbpsiSum += es->i_type + es->i_pid + readDescriptors(es->p_first_descriptor);
    }
    dvbpsi_pmt_delete(pmt);
}

void quiet(dvbpsi_t*, const dvbpsi_msg_level_t, const char*) {}

void BM_LibdvbpsiCrcAndPatPmt(benchmark::State& state) {
    const auto& all = sections();
    // One PAT decoder and one PMT decoder per programme, as a receiver keeps them.
    dvbpsi_t* pat = dvbpsi_new(&quiet, DVBPSI_MSG_NONE);
    dvbpsi_pat_attach(pat, &onPat, nullptr);
    std::vector<std::pair<unsigned, dvbpsi_t*>> pmts;
    for (const testsupport::TsSection& s : all) {
        // Bytes 3 and 4 hold the table id extension, high byte first, which in a PMT is the
        // programme number: 0x10 and 0x44 give 0x1044, or 4164.
        unsigned programme = (s.bytes[3] << 8) | s.bytes[4];
        if (s.bytes[0] != 0x02) continue;
        bool known = false;
        for (const auto& p : pmts) known = known || p.first == programme;
        // A programme whose PMT recurs in the list gets a single decoder, made at its first
        // appearance.
        if (known) continue;
        dvbpsi_t* h = dvbpsi_new(&quiet, DVBPSI_MSG_NONE);
        dvbpsi_pmt_attach(h, static_cast<uint16_t>(programme), &onPmt, nullptr);
        pmts.push_back({programme, h});
    }
    for (auto _ : state) {
        for (const testsupport::TsSection& s : all) {
            dvbpsi_psi_section_t* section = dvbpsipeer::makePsiSection(s.bytes);
            if (!dvbpsi_ValidPSISection(section)) {
                dvbpsi_DeletePSISections(section);
                continue;
            }
            // The PAT decoder is the default; a PMT section replaces it with the decoder attached
            // for its programme number.
            dvbpsi_t* h = pat;
            if (section->i_table_id == 0x02) {
                for (const auto& p : pmts) {
                    if (p.first == section->i_extension) h = p.second;
                }
            }
            // Forgets the table already decoded; otherwise a repeat with the same version would be
            // dropped as a duplicate and cost almost nothing.
            dvbpsi_decoder_reset(h->p_decoder, true);
            // Hands the section straight to the decoder, bypassing packet reassembly. The decoder
            // takes ownership, so only the CRC failure path above deletes a section here. A
            // completed table reaches onPat or onPmt before this call returns.
            h->p_decoder->pf_gather(h, section);
        }
        benchmark::DoNotOptimize(s_dvbpsiSum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(all.size()));
    state.SetLabel("sections/s: libdvbpsi");
    for (const auto& p : pmts) {
        // Detach frees the decoder and must come before dvbpsi_delete, which releases just the
        // handle.
        dvbpsi_pmt_detach(p.second);
        dvbpsi_delete(p.second);
    }
    dvbpsi_pat_detach(pat);
    dvbpsi_delete(pat);
}

}  // namespace

BENCHMARK(BM_QuoltCrcAndPatPmt);
BENCHMARK(BM_LibdvbpsiCrcAndPatPmt);
