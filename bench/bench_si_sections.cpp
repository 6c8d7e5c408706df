// Sections per second for the CRC check and the PAT/PMT parse of the receiver's SI library,
// beside libdvbpsi checking and decoding the same whole sections in the same run. The sections
// are the PAT and PMT sections of the stream fixtures (broadcast captures), reassembled once
// before timing. Each section is parsed into a fresh table and every field is read, as a hub
// does with a new table; libdvbpsi's decoders are reset before each section so that they too
// decode every section in full.
#include "slx/PAT.h"
#include "slx/PMT.h"
#include "slx/RawSection.h"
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

const std::vector<testsupport::TsSection>& sections() {
    static std::vector<testsupport::TsSection> all = [] {
        std::vector<testsupport::TsSection> out;
        for (const char* name : {"uk-dvbt-bbcnews-mheg-hbbtv.ts", "au-dvbt-abcnews-hbbtv.ts", "astra19e-canalplus-excerpt.ts",
                                 "astra19e-canalplus-sections.bin"}) {
            for (testsupport::TsSection& s : testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + name)) {
                if (!s.bytes.empty() && (s.bytes[0] == 0x00 || s.bytes[0] == 0x02)) {
                    if (s.pid == 0x1FFF && s.bytes[0] == 0x00) s.pid = 0;
                    out.push_back(s);
                }
            }
        }
        return out;
    }();
    return all;
}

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
        benchmark::DoNotOptimize(h);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(all.size()));
    state.SetLabel("sections/s: ours");
}

// libdvbpsi: a section of whole section bytes as its packet layer fills one.
dvbpsi_psi_section_t* makeSection(const std::vector<unsigned char>& bytes) {
    unsigned length = ((bytes[1] & 0x0Fu) << 8) | bytes[2];
    dvbpsi_psi_section_t* s = dvbpsi_NewPSISection(static_cast<int>(length + 3));
    std::memcpy(s->p_data, bytes.data(), length + 3u);
    s->i_table_id = s->p_data[0];
    s->b_syntax_indicator = (s->p_data[1] & 0x80) != 0;
    s->b_private_indicator = (s->p_data[1] & 0x40) != 0;
    s->i_length = static_cast<uint16_t>(length);
    s->p_payload_end = s->p_data + 3 + length - 4;
    s->i_extension = static_cast<uint16_t>((s->p_data[3] << 8) | s->p_data[4]);
    s->i_version = (s->p_data[5] & 0x3E) >> 1;
    s->b_current_next = s->p_data[5] & 0x01;
    s->i_number = s->p_data[6];
    s->i_last_number = s->p_data[7];
    s->p_payload_start = s->p_data + 8;
    return s;
}

unsigned s_dvbpsiSum = 0;

unsigned readDescriptors(const dvbpsi_descriptor_t* d) {
    unsigned h = 0;
    for (; d != nullptr; d = d->p_next) h += d->i_tag + d->i_length;
    return h;
}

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
        unsigned programme = (s.bytes[3] << 8) | s.bytes[4];
        if (s.bytes[0] != 0x02) continue;
        bool known = false;
        for (const auto& p : pmts) known = known || p.first == programme;
        if (known) continue;
        dvbpsi_t* h = dvbpsi_new(&quiet, DVBPSI_MSG_NONE);
        dvbpsi_pmt_attach(h, static_cast<uint16_t>(programme), &onPmt, nullptr);
        pmts.push_back({programme, h});
    }
    for (auto _ : state) {
        for (const testsupport::TsSection& s : all) {
            dvbpsi_psi_section_t* section = makeSection(s.bytes);
            if (!dvbpsi_ValidPSISection(section)) {
                dvbpsi_DeletePSISections(section);
                continue;
            }
            dvbpsi_t* h = pat;
            if (section->i_table_id == 0x02) {
                for (const auto& p : pmts) {
                    if (p.first == section->i_extension) h = p.second;
                }
            }
            dvbpsi_decoder_reset(h->p_decoder, true);
            h->p_decoder->pf_gather(h, section);
        }
        benchmark::DoNotOptimize(s_dvbpsiSum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(all.size()));
    state.SetLabel("sections/s: libdvbpsi");
    for (const auto& p : pmts) {
        dvbpsi_pmt_detach(p.second);
        dvbpsi_delete(p.second);
    }
    dvbpsi_pat_detach(pat);
    dvbpsi_delete(pat);
}

}  // namespace

BENCHMARK(BM_QuoltCrcAndPatPmt);
BENCHMARK(BM_LibdvbpsiCrcAndPatPmt);
