// The whole SI job of a receiver on one thread, beside libdvbpsi doing the same job in the same
// run: every section of the PAT, the PMT PIDs, the NIT, SDT/BAT, EIT and TDT/TOT PIDs reassembled
// from transport packets, CRC-checked and decoded (PAT, PMT, SDT, BAT, NIT, TDT, TOT, every EIT
// section with its event loop) with the descriptors a receiver reads there: network name, service
// list, delivery systems, bouquet name, service, short event, local time offset, logical channel.
// A third figure is the floor: our reassembly and CRC check alone.
//
// Input: the captures fr-dvbt-r4-si-epg.ts and astra19e-canalplus-excerpt.ts, taken from the
// folder named by QUOLT_SI_JOB_STREAMS, concatenated in turn to about QUOLT_SI_JOB_MB megabytes
// (100 unless set) with each PID's continuity counter rewritten so the stream stays continuous:
//
//   QUOLT_SI_JOB_STREAMS=/path/to/testdata/streams build/release/bench/bench_si_job
//
// Tables are kept as a receiver keeps them: a table is counted once when it completes (again only
// for a new version); PID 0 holds the PAT of one transport stream, so the PAT of the other capture
// at each join is a new table; TDT and TOT count every section; EIT is decoded per section, as a
// guide takes it. libdvbpsi gets the packets through its packet layer, the PAT decoder, a PMT
// decoder per programme (the captures use the same PMT PIDs for different programmes), and a
// subtable demux per SI PID whose EIT subtables hand each section to libdvbpsi's EIT section
// decoder (its own EIT table assembler never completes a segmented schedule, so it would decode
// only a few tables). Descriptors of the listed kinds are counted when decoded, on both sides.
//
// Counts: before timing, libdvbpsi's decoders are also given the sections of our reassembly (each
// made into a libdvbpsi section and CRC-checked by libdvbpsi): with the same sections in, all six
// counts (sections, CRC failures, tables, EIT sections, EIT events, descriptors) must be equal, and
// counts_equal says whether they are. Through libdvbpsi's own packet layer some counts differ, and
// legitimately so: when a new section starts in a packet while another is still open, that layer
// glues the new one onto the open one, so good sections fail its CRC check and are lost (per
// 100 MB pass it reports 1,589 CRC failures where there are 53, and gives 1,272 fewer EIT sections,
// with their events and short event descriptors). The label names every count that differs.
#include "bench/DvbpsiSiDecoders.h"
#include "platform/chip/SectionAssembler.h"
#include "slx/descriptors/BouquetNameDescriptor.h"
#include "slx/descriptors/CableDeliveryDescriptor.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/descriptors/LocalTimeOffsetDescriptor.h"
#include "slx/descriptors/LogicalChannelDescriptor.h"
#include "slx/descriptors/NetworkNameDescriptor.h"
#include "slx/descriptors/SatelliteDeliveryDescriptor.h"
#include "slx/descriptors/ServiceDescriptor.h"
#include "slx/descriptors/ServiceListDescriptor.h"
#include "slx/descriptors/ShortEventDescriptor.h"
#include "slx/descriptors/TerrestrialDeliveryDescriptor.h"
#include "slx/guide/RawEITSection.h"
#include "slx/tables/BAT.h"
#include "slx/tables/NIT.h"
#include "slx/tables/PAT.h"
#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "slx/tables/SDT.h"
#include "slx/tables/TDT.h"
#include "slx/tables/TOT.h"
#include "tests/support/SectionReassembler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdbool.h>
#include <string>
#include <sys/types.h>
#include <tuple>
#include <vector>

extern "C" {
#include <dvbpsi/dr_40.h>
#include <dvbpsi/dr_41.h>
#include <dvbpsi/dr_43.h>
#include <dvbpsi/dr_44.h>
#include <dvbpsi/dr_47.h>
#include <dvbpsi/dr_48.h>
#include <dvbpsi/dr_4d.h>
#include <dvbpsi/dr_58.h>
#include <dvbpsi/dr_5a.h>
#include <dvbpsi/dr_83.h>
#include <dvbpsi/pat.h>
#include <dvbpsi/pmt.h>
// libdvbpsi's EIT section decoder: exported by the library, declared only in its private header.
void dvbpsi_eit_sections_decode(dvbpsi_eit_t* p_eit, dvbpsi_psi_section_t* p_section);
}

namespace {

typedef std::vector<uint8_t> Bytes;

const unsigned kSiPids[] = {0x10, 0x11, 0x12, 0x14};

// What one side decoded in one pass over the input.
struct Counts {
    uint64_t sections = 0;      // whole sections offered to the decoders, CRC failures included
    uint64_t crcFailures = 0;
    uint64_t tables = 0;        // PAT, PMT, SDT, BAT, NIT completed (per version); TDT, TOT sections
    uint64_t eitSections = 0;
    uint64_t eitEvents = 0;
    uint64_t descriptors = 0;   // descriptors of the listed kinds decoded
    uint64_t check = 0;         // a sum of decoded values, so that nothing is optimised away
};

// --- the input --------------------------------------------------------------------------------

class JobInput {
public:
    static JobInput& instance() {
        static JobInput input;
        return input;
    }
    bool ok() const { return !m_bytes.empty(); }
    const std::string& error() const { return m_error; }
    const Bytes& bytes() const { return m_bytes; }
    const std::set<unsigned>& pids() const { return m_pids; }
    const std::set<std::pair<unsigned, unsigned>>& programmes() const { return m_programmes; }  // (PMT PID, programme)

private:
    JobInput() {
        const char* folder = std::getenv("QUOLT_SI_JOB_STREAMS");
        if (folder == nullptr || *folder == 0) {
            m_error = "set QUOLT_SI_JOB_STREAMS to the folder holding fr-dvbt-r4-si-epg.ts and astra19e-canalplus-excerpt.ts";
            return;
        }
        const char* mb = std::getenv("QUOLT_SI_JOB_MB");
        size_t target = size_t(mb != nullptr ? std::atoi(mb) : 100) * 1000000;
        std::vector<Bytes> parts;
        for (const char* name : {"fr-dvbt-r4-si-epg.ts", "astra19e-canalplus-excerpt.ts"}) {
            Bytes b = testsupport::readFile(std::string(folder) + "/" + name);
            b.resize(b.size() / 188 * 188);
            if (b.empty()) {
                m_error = std::string("cannot read ") + folder + "/" + name;
                return;
            }
            parts.push_back(b);
        }
        // The PMT PIDs of both captures' PATs.
        m_pids.insert(0);
        for (unsigned pid : kSiPids) m_pids.insert(pid);
        for (const Bytes& part : parts) {
            for (const testsupport::TsSection& s : testsupport::reassembleSections(part, {0})) {
                RawSection raw(0, s.bytes.data(), static_cast<unsigned>(s.bytes.size()));
                if (raw.tid() != 0 || !raw.crcCheckPasses()) continue;
                for (unsigned i = 8; i + 4 + 4 <= s.bytes.size(); i += 4) {
                    unsigned programme = (s.bytes[i] << 8) | s.bytes[i + 1];
                    unsigned pid = ((s.bytes[i + 2] & 0x1Fu) << 8) | s.bytes[i + 3];
                    if (programme == 0) continue;
                    m_pids.insert(pid);
                    m_programmes.insert({pid, programme});
                }
            }
        }
        // Concatenated in turn, each PID's continuity counter carried on across the joins.
        std::vector<int> counter(8192, -1);
        m_bytes.reserve(target + parts[0].size() + parts[1].size());
        for (size_t n = 0; m_bytes.size() < target; ++n) {
            const Bytes& part = parts[n % parts.size()];
            size_t start = m_bytes.size();
            m_bytes.insert(m_bytes.end(), part.begin(), part.end());
            for (size_t i = start; i < m_bytes.size(); i += 188) {
                uint8_t* p = &m_bytes[i];
                unsigned pid = ((p[1] & 0x1Fu) << 8) | p[2];
                bool payload = (p[3] & 0x10) != 0;
                int& c = counter[pid];
                if (payload) c = (c + 1) & 0x0F;
                if (c >= 0) p[3] = static_cast<uint8_t>((p[3] & 0xF0) | c);
            }
        }
    }

    std::string m_error;
    Bytes m_bytes;
    std::set<unsigned> m_pids;
    std::set<std::pair<unsigned, unsigned>> m_programmes;
};

unsigned pidOf(const uint8_t* p) { return ((p[1] & 0x1Fu) << 8) | p[2]; }

bool hasCrc(const unsigned char* section) { return (section[1] & 0x80) != 0 || section[0] == 0x73; }

// --- the floor: reassembly and CRC ------------------------------------------------------------

class FloorJob : public SectionAssembler::Output {
public:
    explicit FloorJob(Counts& counts) : m_counts(counts) {}
    void section(const unsigned char* bytes, unsigned length) override {
        ++m_counts.sections;
        RawSection raw(0, bytes, length);
        if (hasCrc(bytes) && !raw.crcCheckPasses()) ++m_counts.crcFailures;
    }

private:
    Counts& m_counts;
};

// --- ours -------------------------------------------------------------------------------------

// Tables by (table id, extension, second id): a new version replaces the table.
template <class Table>
class TableStore {
public:
    typedef std::tuple<unsigned, unsigned, unsigned> Key;
    // Offers the section; the table when it has just completed with it, else null. A table
    // of another version, or one that the section does not belong to (belongs false), is
    // replaced.
    template <class Make>
    const Table* offer(const Key& key, const RawSection& raw, Make make) {
        return offer(key, raw, make, [](const Table&) { return true; });
    }
    template <class Make, class Belongs>
    const Table* offer(const Key& key, const RawSection& raw, Make make, Belongs belongs) {
        std::unique_ptr<Table>& table = m_tables[key];
        if (table && (table->version() != raw.version() || !belongs(*table))) table.reset();
        if (!table) table.reset(make());
        if (!table->insert(raw)) return nullptr;
        return table->isComplete() ? table.get() : nullptr;
    }

private:
    std::map<Key, std::unique_ptr<Table>> m_tables;
};

class OurJob {
public:
    explicit OurJob(Counts& counts) : m_counts(counts) {}

    void section(unsigned pid, const unsigned char* bytes, unsigned length) {
        ++m_counts.sections;
        RawSection raw(pid, bytes, length);
        if (hasCrc(bytes) && !raw.crcCheckPasses()) {
            ++m_counts.crcFailures;
            return;
        }
        unsigned tid = raw.tid();
        if (pid == 0 && tid == 0x00) {
            pat(raw);
        } else if (tid == 0x02) {
            pmt(raw);
        } else if (pid == 0x10 && (tid == 0x40 || tid == 0x41)) {
            nit(raw);
        } else if (pid == 0x11 && (tid == 0x42 || tid == 0x46)) {
            sdt(raw);
        } else if (pid == 0x11 && tid == 0x4A) {
            bat(raw);
        } else if (pid == 0x12 && tid >= 0x4E && tid <= 0x6F) {
            eit(bytes, length);
        } else if (pid == 0x14 && tid == 0x70) {
            TDT tdt(raw);
            ++m_counts.tables;
            m_counts.check += tdt.utcTime().secondsSinceMidnight();
        } else if (pid == 0x14 && tid == 0x73) {
            TOT tot(raw);
            ++m_counts.tables;
            m_counts.check += tot.utcTime().secondsSinceMidnight();
            for (unsigned n = 0;; ++n) {
                Descriptor d = tot.localTimeOffsetDescriptor(n);
                if (d.isNull()) break;
                localTimeOffset(d);
            }
        }
    }

private:
    // PID 0 carries the PAT of one transport stream: a PAT of another (the input changes
    // multiplex at each join of the captures) replaces the one held.
    void pat(const RawSection& raw) {
        const PAT* t = m_pats.offer(TableStore<PAT>::Key(raw.tid(), 0, 0), raw, [&] { return new PAT(raw.tidxt()); },
                                    [&](const PAT& held) { return held.transportStreamId() == raw.tidxt(); });
        if (t == nullptr) return;
        ++m_counts.tables;
        for (PATSubtableConstIterator it = t->begin(); it != t->end(); ++it) m_counts.check += it.programNo() + it.pmtPid();
    }
    void pmt(const RawSection& raw) {
        const PMT* t = m_pmts.offer(TableStore<PMT>::Key(raw.pid(), raw.tidxt(), 0), raw, [&] { return new PMT(raw.pid(), raw.tidxt()); });
        if (t == nullptr) return;
        ++m_counts.tables;
        m_counts.check += t->pcrPid();
        for (PMTSubtableConstIterator it = t->begin(); it != t->end(); ++it) m_counts.check += it.streamType() + it.pid();
    }
    void nit(const RawSection& raw) {
        const NIT* t = m_nits.offer(TableStore<NIT>::Key(raw.tid(), raw.tidxt(), 0), raw,
                                    [&] { return new NIT(raw.pid(), raw.tidxt(), raw.tid() == 0x40); });
        if (t != nullptr) {
            transportLoopTable(*t, t->networkNameDescriptor(), [](const Descriptor& d) { return NetworkNameDescriptor(d).networkName().length(); });
        }
    }
    void sdt(const RawSection& raw) {
        unsigned onid = SDT::originalNetworkId(raw);
        const SDT* t = m_sdts.offer(TableStore<SDT>::Key(raw.tid(), raw.tidxt(), onid), raw,
                                    [&] { return new SDT(raw.pid(), raw.tidxt(), onid, raw.tid() == 0x42); });
        if (t == nullptr) return;
        ++m_counts.tables;
        for (SDTSubtableConstIterator it = t->begin(); it != t->end(); ++it) {
            m_counts.check += it.id() + it.runningStatus();
            DescriptorList list = it.descriptors();
            for (DescriptorList::const_iterator d = list.begin(); d != list.end(); ++d) {
                if (d.tag() != 0x48) continue;
                ServiceDescriptor service(d.descriptor());
                ++m_counts.descriptors;
                m_counts.check += service.type() + service.provider().length() + service.name().length();
            }
        }
    }
    void bat(const RawSection& raw) {
        const BAT* t = m_bats.offer(TableStore<BAT>::Key(raw.tid(), raw.tidxt(), 0), raw, [&] { return new BAT(raw.pid(), raw.tidxt()); });
        if (t != nullptr) {
            transportLoopTable(*t, t->bouquetNameDescriptor(), [](const Descriptor& d) { return BouquetNameDescriptor(d).bouquetName().length(); });
        }
    }
    // A completed NIT or BAT: its name descriptor (read by nameLength), then its transport
    // streams with their descriptors.
    template <class Table, class NameLength>
    void transportLoopTable(const Table& t, const Descriptor& name, NameLength nameLength) {
        ++m_counts.tables;
        if (!name.isNull()) {
            ++m_counts.descriptors;
            m_counts.check += nameLength(name);
        }
        for (auto it = t.begin(); it != t.end(); ++it) {
            m_counts.check += it.transportStreamId() + it.originalNetworkId();
            transportDescriptors(it.descriptors());
        }
    }
    // The transport loop of a NIT or BAT: service list, delivery systems, logical channels.
    void transportDescriptors(const DescriptorList& list) {
        for (DescriptorList::const_iterator d = list.begin(); d != list.end(); ++d) {
            switch (d.tag()) {
            case 0x41: {
                ServiceListDescriptor s(d.descriptor());
                ++m_counts.descriptors;
                for (unsigned i = 0; i < s.numberOfServices(); ++i) m_counts.check += s.serviceId(i) + s.serviceType(i);
                break;
            }
            case 0x43: {
                SatelliteDeliveryDescriptor s(d.descriptor());
                ++m_counts.descriptors;
                m_counts.check += s.frequency() + s.orbitalPosition() + s.symbolRate() + s.FEC() + s.polarisation();
                break;
            }
            case 0x44: {
                CableDeliveryDescriptor c(d.descriptor());
                ++m_counts.descriptors;
                m_counts.check += c.frequency() + c.symbolRate();
                break;
            }
            case 0x5A: {
                TerrestrialDeliveryDescriptor t(d.descriptor());
                ++m_counts.descriptors;
                m_counts.check += t.centreFrequency() + t.bandwidth() + t.constellation() + t.transmissionMode();
                break;
            }
            case 0x83: {
                LogicalChannelDescriptor l(d.descriptor(), 0);
                ++m_counts.descriptors;
                for (unsigned i = 0; i < l.numberOfServices(); ++i) m_counts.check += l.serviceID(i) + l.logicalChannelNumber(i);
                break;
            }
            default: break;
            }
        }
    }
    void localTimeOffset(const Descriptor& d) {
        LocalTimeOffsetDescriptor l(d);
        ++m_counts.descriptors;
        for (unsigned i = 0; i < l.numberOfOffsets(); ++i) {
            m_counts.check += l.countryCode(i).length() + l.localTimeOffset(i) + l.nextTimeOffset(i) + l.dateOfChange(i);
        }
    }
    void eit(const unsigned char* bytes, unsigned length) {
        RawEITSection section(bytes, length);
        ++m_counts.eitSections;
        for (EITSectionConstIterator it = section.begin(); it != section.end(); ++it) {
            ++m_counts.eitEvents;
            m_counts.check += it.id();
            DescriptorList list = it.descriptors().list();
            for (DescriptorList::const_iterator d = list.begin(); d != list.end(); ++d) {
                if (d.tag() != 0x4D) continue;
                // The language, and the name as the raw DVB text the guide keeps (converted only
                // when shown).
                ShortEventDescriptor e(d.descriptor());
                ++m_counts.descriptors;
                m_counts.check += e.langCode().charArray()[0] + e.nameLength();
            }
        }
    }

    Counts& m_counts;
    TableStore<PAT> m_pats;
    TableStore<PMT> m_pmts;
    TableStore<NIT> m_nits;
    TableStore<SDT> m_sdts;
    TableStore<BAT> m_bats;
};

// One reassembler per PID, handing each section to the job with its PID.
template <class Job>
class PidFeeder : public SectionAssembler::Output {
public:
    PidFeeder() : m_job(nullptr), m_pid(0) {}
    void bind(Job* job, unsigned pid) {
        m_job = job;
        m_pid = pid;
    }
    void section(const unsigned char* bytes, unsigned length) override { m_job->section(m_pid, bytes, length); }
    SectionAssembler assembler;

private:
    Job* m_job;
    unsigned m_pid;
};

class FloorAdapter {
public:
    explicit FloorAdapter(Counts& counts) : m_floor(counts) {}
    void section(unsigned, const unsigned char* bytes, unsigned length) { m_floor.section(bytes, length); }

private:
    FloorJob m_floor;
};

// One pass over the input (kept out of line, so that a profile shows each job's passes apart).
template <class Job>
__attribute__((noinline)) void runOurs(const JobInput& input, Job& job) {
    std::vector<std::unique_ptr<PidFeeder<Job>>> feeders(8192);
    for (unsigned pid : input.pids()) {
        feeders[pid].reset(new PidFeeder<Job>());
        feeders[pid]->bind(&job, pid);
    }
    const Bytes& bytes = input.bytes();
    for (size_t i = 0; i + 188 <= bytes.size(); i += 188) {
        PidFeeder<Job>* f = feeders[pidOf(&bytes[i])].get();
        if (f != nullptr) f->assembler.packet(&bytes[i], *f);
    }
}

// --- libdvbpsi --------------------------------------------------------------------------------

Counts* g_dvbpsiCounts = nullptr;

// The packet layer drops a section whose CRC fails with a message: counted as a section and as a
// CRC failure, as our side counts it.
std::set<dvbpsi_t*> g_secondHandles;  // handles that share a PID with one that counts

void onMessage(dvbpsi_t* handle, const dvbpsi_msg_level_t, const char* message) {
    if (std::strstr(message, "CRC") != nullptr && g_secondHandles.count(handle) == 0) {
        ++g_dvbpsiCounts->sections;
        ++g_dvbpsiCounts->crcFailures;
    }
    if (std::getenv("QUOLT_SI_JOB_TRACE") != nullptr) std::fprintf(stderr, "libdvbpsi: %s\n", message);
}

unsigned dvbpsiDescriptors(dvbpsi_descriptor_t* d) {
    unsigned check = 0;
    for (; d != nullptr; d = d->p_next) {
        switch (d->i_tag) {
        case 0x40:
            if (dvbpsi_network_name_dr_t* n = dvbpsi_DecodeNetworkNameDr(d)) {
                ++g_dvbpsiCounts->descriptors;
                check += n->i_name_length;
            }
            break;
        case 0x41:
            if (dvbpsi_service_list_dr_t* s = dvbpsi_DecodeServiceListDr(d)) {
                ++g_dvbpsiCounts->descriptors;
                for (unsigned i = 0; i < s->i_service_count; ++i) check += s->i_service[i].i_service_id + s->i_service[i].i_service_type;
            }
            break;
        case 0x43:
            if (dvbpsi_sat_deliv_sys_dr_t* s = dvbpsi_DecodeSatDelivSysDr(d)) {
                ++g_dvbpsiCounts->descriptors;
                check += s->i_frequency + s->i_orbital_position + s->i_symbol_rate + s->i_fec_inner + s->i_polarization;
            }
            break;
        case 0x44:
            if (dvbpsi_cable_deliv_sys_dr_t* c = dvbpsi_DecodeCableDelivSysDr(d)) {
                ++g_dvbpsiCounts->descriptors;
                check += c->i_frequency + c->i_symbol_rate;
            }
            break;
        case 0x47:
            if (dvbpsi_bouquet_name_dr_t* b = dvbpsi_DecodeBouquetNameDr(d)) {
                ++g_dvbpsiCounts->descriptors;
                check += b->i_name_length;
            }
            break;
        case 0x48:
            if (dvbpsi_service_dr_t* s = dvbpsi_DecodeServiceDr(d)) {
                ++g_dvbpsiCounts->descriptors;
                check += s->i_service_type + s->i_service_provider_name_length + s->i_service_name_length;
            }
            break;
        case 0x4D:
            if (dvbpsi_short_event_dr_t* e = dvbpsi_DecodeShortEventDr(d)) {
                ++g_dvbpsiCounts->descriptors;
                check += e->i_iso_639_code[0] + e->i_event_name_length;
            }
            break;
        case 0x58:
            if (dvbpsi_local_time_offset_dr_t* l = dvbpsi_DecodeLocalTimeOffsetDr(d)) {
                ++g_dvbpsiCounts->descriptors;
                for (unsigned i = 0; i < l->i_local_time_offsets_number; ++i) check += l->p_local_time_offset[i].i_local_time_offset;
            }
            break;
        case 0x5A:
            if (dvbpsi_terr_deliv_sys_dr_t* t = dvbpsi_DecodeTerrDelivSysDr(d)) {
                ++g_dvbpsiCounts->descriptors;
                check += t->i_centre_frequency + t->i_bandwidth + t->i_constellation + t->i_transmission_mode;
            }
            break;
        case 0x83:
            if (dvbpsi_lcn_dr_t* l = dvbpsi_DecodeLCNDr(d)) {
                ++g_dvbpsiCounts->descriptors;
                for (int i = 0; i < l->i_number_of_entries; ++i) check += l->p_entries[i].i_service_id + l->p_entries[i].i_logical_channel_number;
            }
            break;
        default: break;
        }
    }
    return check;
}

void patDone(void*, dvbpsi_pat_t* pat) {
    ++g_dvbpsiCounts->tables;
    for (dvbpsi_pat_program_t* p = pat->p_first_program; p != nullptr; p = p->p_next) g_dvbpsiCounts->check += p->i_number + p->i_pid;
    dvbpsi_pat_delete(pat);
}
void pmtDone(void*, dvbpsi_pmt_t* pmt) {
    ++g_dvbpsiCounts->tables;
    g_dvbpsiCounts->check += pmt->i_pcr_pid;
    for (dvbpsi_pmt_es_t* es = pmt->p_first_es; es != nullptr; es = es->p_next) g_dvbpsiCounts->check += es->i_type + es->i_pid;
    dvbpsi_pmt_delete(pmt);
}
void sdtDone(void*, dvbpsi_sdt_t* sdt) {
    ++g_dvbpsiCounts->tables;
    for (dvbpsi_sdt_service_t* s = sdt->p_first_service; s != nullptr; s = s->p_next) {
        g_dvbpsiCounts->check += s->i_service_id + s->i_running_status + dvbpsiDescriptors(s->p_first_descriptor);
    }
    dvbpsi_sdt_delete(sdt);
}
// A NIT or BAT: its own descriptors, then its transport streams with theirs.
template <class Table>
void transportLoopTableDone(Table* table) {
    ++g_dvbpsiCounts->tables;
    g_dvbpsiCounts->check += dvbpsiDescriptors(table->p_first_descriptor);
    for (auto* ts = table->p_first_ts; ts != nullptr; ts = ts->p_next) {
        g_dvbpsiCounts->check += ts->i_ts_id + ts->i_orig_network_id + dvbpsiDescriptors(ts->p_first_descriptor);
    }
}
void batDone(void*, dvbpsi_bat_t* bat) {
    transportLoopTableDone(bat);
    dvbpsi_bat_delete(bat);
}
void nitDone(void*, dvbpsi_nit_t* nit) {
    transportLoopTableDone(nit);
    dvbpsi_nit_delete(nit);
}
void totDone(void*, dvbpsi_tot_t* tot) {
    ++g_dvbpsiCounts->tables;
    g_dvbpsiCounts->check += static_cast<unsigned>(tot->i_utc_time) + dvbpsiDescriptors(tot->p_first_descriptor);
    dvbpsi_tot_delete(tot);
}
void eitDone(void*, dvbpsi_eit_t* eit) {
    for (dvbpsi_eit_event_t* e = eit->p_first_event; e != nullptr; e = e->p_next) {
        ++g_dvbpsiCounts->eitEvents;
        g_dvbpsiCounts->check += e->i_event_id + dvbpsiDescriptors(e->p_first_descriptor);
    }
    dvbpsi_eit_delete(eit);
}

// EIT per section. libdvbpsi's own EIT subtable decoder assembles tables, and a segmented
// schedule never completes there; a receiver's guide takes each section as it comes. So each EIT
// subtable gets a subtable decoder of ours that hands every section to libdvbpsi's section decoder
// (dvbpsi_eit_sections_decode, exported by the library though its header is private) and its
// events to eitDone.
void eitSectionGather(dvbpsi_t*, dvbpsi_decoder_t*, dvbpsi_psi_section_t* section) {
    ++g_dvbpsiCounts->eitSections;
    const uint8_t* p = section->p_payload_start;
    if (section->b_syntax_indicator && section->p_payload_end - p >= 6) {
        dvbpsi_eit_t* eit = dvbpsi_eit_new(section->i_table_id, section->i_extension, section->i_version, section->b_current_next,
                                           static_cast<uint16_t>((p[0] << 8) | p[1]), static_cast<uint16_t>((p[2] << 8) | p[3]), p[4],
                                           p[5]);
        if (eit != nullptr) {
            dvbpsi_eit_sections_decode(eit, section);
            eitDone(nullptr, eit);
        }
    }
    dvbpsi_DeletePSISections(section);
}

void eitSectionDetach(dvbpsi_t* handle, uint8_t tid, uint16_t extension) {
    dvbpsi_demux_t* demux = reinterpret_cast<dvbpsi_demux_t*>(handle->p_decoder);
    dvbpsi_demux_subdec_t* sub = dvbpsi_demuxGetSubDec(demux, tid, extension);
    if (sub == nullptr) return;
    dvbpsi_DetachDemuxSubDecoder(demux, sub);
    dvbpsi_DeleteDemuxSubDecoder(sub);
}

// The subtable demux's call-back: EIT per section, every other table by its libdvbpsi decoder.
void attachJobDecoder(dvbpsi_t* handle, uint8_t tid, uint16_t extension, void* decoders) {
    if (tid < 0x4E || tid > 0x6F) {
        attachSiDecoder(handle, tid, extension, decoders);
        return;
    }
    dvbpsi_decoder_t* decoder = static_cast<dvbpsi_decoder_t*>(dvbpsi_decoder_new(nullptr, 0, true, sizeof(dvbpsi_decoder_t)));
    if (decoder == nullptr) return;
    dvbpsi_demux_subdec_t* sub = dvbpsi_NewDemuxSubDecoder(tid, extension, eitSectionDetach, eitSectionGather, decoder);
    if (sub == nullptr) {
        dvbpsi_decoder_delete(decoder);
        return;
    }
    dvbpsi_AttachDemuxSubDecoder(reinterpret_cast<dvbpsi_demux_t*>(handle->p_decoder), sub);
}

// Every section gathered by a subtable demux passes here first, to be counted.
dvbpsi_callback_gather_t g_demuxGather = nullptr;

void countingGather(dvbpsi_t* handle, dvbpsi_psi_section_t* section) {
    ++g_dvbpsiCounts->sections;
    g_demuxGather(handle, section);
}

// The PAT and PMT decoders count their sections through the same hook, once per PID.
std::map<dvbpsi_t*, dvbpsi_callback_gather_t> g_tableGathers;

void countingTableGather(dvbpsi_t* handle, dvbpsi_psi_section_t* section) {
    if (g_secondHandles.count(handle) == 0) ++g_dvbpsiCounts->sections;
    g_tableGathers[handle](handle, section);
}

// libdvbpsi's handles for the job: the PAT decoder on PID 0, a PMT decoder per programme and a
// subtable demux per SI PID, each handle's gather wrapped to count its sections.
class DvbpsiHandles {
public:
    explicit DvbpsiHandles(const JobInput& input) : byPid(8192) {
        m_pat = dvbpsi_new(onMessage, DVBPSI_MSG_ERROR);
        dvbpsi_pat_attach(m_pat, patDone, nullptr);
        byPid[0].push_back(m_pat);
        m_tables.push_back(m_pat);
        // libdvbpsi's PMT decoder takes one programme per handle, and the two captures use the
        // same PMT PIDs for different programmes: a PID gets a handle per programme, each fed
        // every packet of the PID, and the first of them counts the PID's sections.
        g_secondHandles.clear();
        for (const auto& p : input.programmes()) {
            dvbpsi_t* h = dvbpsi_new(onMessage, DVBPSI_MSG_ERROR);
            dvbpsi_pmt_attach(h, static_cast<uint16_t>(p.second), pmtDone, nullptr);
            if (!byPid[p.first].empty()) g_secondHandles.insert(h);
            byPid[p.first].push_back(h);
            m_tables.push_back(h);
        }
        g_tableGathers.clear();
        for (dvbpsi_t* h : m_tables) {
            g_tableGathers[h] = h->p_decoder->pf_gather;
            h->p_decoder->pf_gather = countingTableGather;
        }
        for (unsigned pid : kSiPids) {
            dvbpsi_t* h = dvbpsi_new(onMessage, DVBPSI_MSG_ERROR);
            dvbpsi_AttachDemux(h, attachJobDecoder, &m_decoders);
            g_demuxGather = h->p_decoder->pf_gather;
            h->p_decoder->pf_gather = countingGather;
            byPid[pid].push_back(h);
            m_sis.push_back(h);
        }
    }
    ~DvbpsiHandles() {
        for (dvbpsi_t* h : m_tables) {
            h->p_decoder->pf_gather = g_tableGathers[h];
            if (h == m_pat) {
                dvbpsi_pat_detach(h);
            } else {
                dvbpsi_pmt_detach(h);
            }
            dvbpsi_delete(h);
        }
        for (dvbpsi_t* h : m_sis) {
            h->p_decoder->pf_gather = g_demuxGather;
            dvbpsi_DetachDemux(h);
            dvbpsi_delete(h);
        }
    }

    std::vector<std::vector<dvbpsi_t*>> byPid;

private:
    DvbpsiSiDecoders m_decoders = {sdtDone, batDone, eitDone, nitDone, totDone, nullptr};
    dvbpsi_t* m_pat;
    std::vector<dvbpsi_t*> m_tables;
    std::vector<dvbpsi_t*> m_sis;
};

void runDvbpsi(const JobInput& input) {
    DvbpsiHandles handles(input);
    const Bytes& bytes = input.bytes();
    for (size_t i = 0; i + 188 <= bytes.size(); i += 188) {
        for (dvbpsi_t* h : handles.byPid[pidOf(&bytes[i])]) dvbpsi_packet_push(h, const_cast<uint8_t*>(&bytes[i]));
    }
}

// libdvbpsi's decoders on the sections of our reassembly: each whole section made into a
// libdvbpsi section as its packet layer makes one, checked by libdvbpsi's CRC check and handed to
// the PID's decoder. With the same sections in, every count of both sides must match.
class DvbpsiSectionFeeder {
public:
    explicit DvbpsiSectionFeeder(const JobInput& input) : m_handles(input) {}
    void section(unsigned pid, const unsigned char* bytes, unsigned length) {
        bool first = true;
        for (dvbpsi_t* h : m_handles.byPid[pid]) {
            if (!offer(h, bytes, length, first)) return;
            first = false;
        }
    }

private:
    // One decoder's copy of the section; false when the CRC check dropped it (counted when first).
    bool offer(dvbpsi_t* h, const unsigned char* bytes, unsigned length, bool first) {
        if (length < 3) return false;
        dvbpsi_psi_section_t* s = dvbpsi_NewPSISection(4096);
        std::memcpy(s->p_data, bytes, length);
        s->i_table_id = bytes[0];
        s->b_syntax_indicator = (bytes[1] & 0x80) != 0;
        s->b_private_indicator = (bytes[1] & 0x40) != 0;
        s->i_length = static_cast<uint16_t>(((bytes[1] & 0x0F) << 8) | bytes[2]);
        s->p_payload_end = s->p_data + length - (s->b_syntax_indicator ? 4 : 0);
        bool noCrc = bytes[0] == 0x70 || bytes[0] == 0x71 || bytes[0] == 0x72 || bytes[0] == 0x7E;
        if (!noCrc && !dvbpsi_ValidPSISection(s)) {
            if (first) {
                ++g_dvbpsiCounts->sections;
                ++g_dvbpsiCounts->crcFailures;
            }
            dvbpsi_DeletePSISections(s);
            return false;
        }
        if (s->b_syntax_indicator && length >= 8) {
            s->i_extension = static_cast<uint16_t>((bytes[3] << 8) | bytes[4]);
            s->i_version = (bytes[5] >> 1) & 0x1F;
            s->b_current_next = (bytes[5] & 1) != 0;
            s->i_number = bytes[6];
            s->i_last_number = bytes[7];
            s->p_payload_start = s->p_data + 8;
        } else {
            s->i_extension = 0;
            s->i_version = 0;
            s->b_current_next = true;
            s->i_number = 0;
            s->i_last_number = 0;
            s->p_payload_start = s->p_data + 3;
        }
        h->p_decoder->pf_gather(h, s);
        return true;
    }

    DvbpsiHandles m_handles;
};

// --- the benchmarks -------------------------------------------------------------------------

Counts perPass(const Counts& c, uint64_t passes) {
    Counts p = c;
    p.sections /= passes;
    p.crcFailures /= passes;
    p.tables /= passes;
    p.eitSections /= passes;
    p.eitEvents /= passes;
    p.descriptors /= passes;
    return p;
}

// The counts that differ between two passes, as " what ours/theirs ..."; empty when all match.
std::string differences(const Counts& ours, const Counts& theirs) {
    std::string out;
    auto compare = [&](const char* what, uint64_t a, uint64_t b) {
        if (a != b) out += " " + std::string(what) + " " + std::to_string(a) + "/" + std::to_string(b);
    };
    compare("sections", ours.sections, theirs.sections);
    compare("crc_failures", ours.crcFailures, theirs.crcFailures);
    compare("tables", ours.tables, theirs.tables);
    compare("eit_sections", ours.eitSections, theirs.eitSections);
    compare("eit_events", ours.eitEvents, theirs.eitEvents);
    compare("descriptors", ours.descriptors, theirs.descriptors);
    return out;
}

// One untimed pass of ours, and one of libdvbpsi's decoders on the sections of our reassembly:
// the same sections in, so every count must match. Made once, on first use.
struct SectionLevelCheck {
    Counts ours;
    Counts theirs;
    std::string differences;
};

const SectionLevelCheck& sectionLevelCheck() {
    static SectionLevelCheck check = [] {
        SectionLevelCheck c;
        const JobInput& input = JobInput::instance();
        OurJob ours(c.ours);
        runOurs(input, ours);
        g_dvbpsiCounts = &c.theirs;
        {
            DvbpsiSectionFeeder feeder(input);
            runOurs(input, feeder);
        }
        g_dvbpsiCounts = nullptr;
        c.differences = differences(c.ours, c.theirs);
        return c;
    }();
    return check;
}

void report(benchmark::State& state, const Counts& c, const std::string& label) {
    const JobInput& input = JobInput::instance();
    double iterations = double(state.iterations());
    state.counters["sections_per_s"] = benchmark::Counter(double(c.sections) / iterations, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB_per_s"] = benchmark::Counter(double(input.bytes().size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["sections"] = double(c.sections) / iterations;
    state.counters["crc_failures"] = double(c.crcFailures) / iterations;
    state.counters["tables"] = double(c.tables) / iterations;
    state.counters["eit_sections"] = double(c.eitSections) / iterations;
    state.counters["eit_events"] = double(c.eitEvents) / iterations;
    state.counters["descriptors"] = double(c.descriptors) / iterations;
    state.SetLabel(label);
}

// The benchmark's passes of one of our jobs, made afresh for each pass and counting into counts;
// false (the benchmark skipped) when there is no input.
template <class Job>
bool runOurPasses(benchmark::State& state, Counts& counts) {
    const JobInput& input = JobInput::instance();
    if (!input.ok()) {
        state.SkipWithError(input.error().c_str());
        return false;
    }
    for (auto _ : state) {
        Job job(counts);
        runOurs(input, job);
    }
    return true;
}

void BM_OursSiJob(benchmark::State& state) {
    Counts counts;
    if (!runOurPasses<OurJob>(state, counts)) return;
    benchmark::DoNotOptimize(counts.check);
    report(state, counts, "ours: reassembly, CRC, tables, EIT, descriptors");
}

// libdvbpsi's passes through its packet layer. Its counts are printed as they come; the check of
// its decoders against ours (counts_equal) is made on the same sections (sectionLevelCheck), and
// the label names the counts of either comparison that differ.
void BM_LibdvbpsiSiJob(benchmark::State& state) {
    const JobInput& input = JobInput::instance();
    if (!input.ok()) {
        state.SkipWithError(input.error().c_str());
        return;
    }
    const SectionLevelCheck& check = sectionLevelCheck();
    Counts counts;
    g_dvbpsiCounts = &counts;
    for (auto _ : state) runDvbpsi(input);
    g_dvbpsiCounts = nullptr;
    benchmark::DoNotOptimize(counts.check);
    std::string label = "libdvbpsi: packet layer, demux, decoders, EIT per section; its decoders on our sections: ";
    label += check.differences.empty() ? "all counts equal" : "differ (ours/libdvbpsi):" + check.differences;
    std::string packetLayer = differences(check.ours, perPass(counts, uint64_t(state.iterations())));
    if (!packetLayer.empty()) label += "; through its packet layer (ours/libdvbpsi):" + packetLayer;
    state.counters["counts_equal"] = check.differences.empty() ? 1 : 0;
    report(state, counts, label);
}

void BM_FloorReassemblyAndCrc(benchmark::State& state) {
    Counts counts;
    if (!runOurPasses<FloorAdapter>(state, counts)) return;
    report(state, counts, "floor: our reassembly and CRC only");
}

}  // namespace

BENCHMARK(BM_OursSiJob)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_LibdvbpsiSiJob)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FloorReassemblyAndCrc)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
