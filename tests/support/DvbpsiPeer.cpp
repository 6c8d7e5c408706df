/*
 * Turns raw MPEG-2 and DVB sections into plain records and back, with libdvbpsi doing most of the
 * coding. On the way in, bytes become a libdvbpsi section, are checked, and go to an attached
 * decoder, whose callback copies the finished table into a record and frees the table. The
 * callback runs inside feed(), so a decoder object's m_done carries the result from callback to
 * caller. On the way out, a generate function fills a libdvbpsi table, has it serialised, copies
 * the sections to byte vectors and frees the library objects. EIT sections take a separate path
 * that decodes one section at a time with no attached decoder.
 */
#include "tests/support/DvbpsiPeer.h"

#include <cstdint>
#include <cstring>
#include <stdbool.h>
#include <sys/types.h>

extern "C" {
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/demux.h>
#include <dvbpsi/pat.h>
#include <dvbpsi/pmt.h>
#include <dvbpsi/psi.h>
#include <dvbpsi/sdt.h>
#include <dvbpsi/bat.h>
#include <dvbpsi/nit.h>
#include <dvbpsi/tot.h>
#include <dvbpsi/eit.h>
// libdvbpsi's EIT section decoder: exported by the library, though its header leaves it out.
void dvbpsi_eit_sections_decode(dvbpsi_eit_t* p_eit, dvbpsi_psi_section_t* p_section);
#include <dvbpsi/dr_40.h>
#include <dvbpsi/dr_41.h>
#include <dvbpsi/dr_43.h>
#include <dvbpsi/dr_44.h>
#include <dvbpsi/dr_47.h>
#include <dvbpsi/dr_48.h>
#include <dvbpsi/dr_4e.h>
#include <dvbpsi/dr_58.h>
#include <dvbpsi/dr_5a.h>
#include <dvbpsi/dr_62.h>
#include <dvbpsi/dr_83.h>
}

namespace dvbpsipeer {

// A libdvbpsi section of whole section bytes, filled as its packet layer fills one.
dvbpsi_psi_section_t* makePsiSection(const Bytes& bytes) {
    // The table id and the 12-bit section length take up the first three bytes, so nothing can be
    // read from a shorter input.
    if (bytes.size() < 3) return nullptr;
    // The length counts the bytes after these three. For example 0xB0 0x0D gives 0x00D = 13, so
    // the whole section is 16 bytes.
    unsigned length = ((bytes[1] & 0x0Fu) << 8) | bytes[2];
    // A truncated section is refused, while bytes beyond the stated length are accepted and left
    // out of the copy.
    if (bytes.size() < length + 3u) return nullptr;
    dvbpsi_psi_section_t* s = dvbpsi_NewPSISection(4096);
    if (s == nullptr) return nullptr;
    std::memcpy(s->p_data, bytes.data(), length + 3u);
    s->i_table_id = s->p_data[0];
    s->b_syntax_indicator = (s->p_data[1] & 0x80) != 0;
    s->b_private_indicator = (s->p_data[1] & 0x40) != 0;
    s->i_length = static_cast<uint16_t>(length);
    s->p_payload_end = s->p_data + 3 + length;
    // In the long syntax the payload ends before the four CRC bytes. With length 13 the end is at
    // offset 16 - 4 = 12 and the start at 8, which leaves four payload bytes.
    if (s->b_syntax_indicator) s->p_payload_end -= 4;
    // Nine is the five remaining header bytes plus the CRC. A shorter long-syntax section keeps
    // its payload start at offset 3, and its end can then fall before its start, as with length 2,
    // where the end is at offset 1. Callers compare the two pointers for this reason.
    if (s->b_syntax_indicator && length >= 9) {
        s->i_extension = static_cast<uint16_t>((s->p_data[3] << 8) | s->p_data[4]);
        // The version sits in bits 5 to 1, between two reserved bits and the current/next flag:
        // 0xC3 & 0x3E = 0x02, shifted to version 1.
        s->i_version = (s->p_data[5] & 0x3E) >> 1;
        s->b_current_next = s->p_data[5] & 0x01;
        s->i_number = s->p_data[6];
        s->i_last_number = s->p_data[7];
        s->p_payload_start = s->p_data + 8;
    } else {
        s->p_payload_start = s->p_data + 3;
    }
    // The caller owns the section and must either free it with dvbpsi_DeletePSISections or pass it
    // to a decoder, which then takes it over.
    return s;
}

namespace {

// Flattens libdvbpsi's linked list into tag, length and data bytes, in list order. The copies
// outlive the table, and each has at least two bytes, so code that reads these vectors may index
// the tag without a size check. A null list gives an empty vector.
std::vector<Bytes> descriptorsOf(dvbpsi_descriptor_t* d) {
    std::vector<Bytes> out;
    for (; d != nullptr; d = d->p_next) {
        Bytes b = {d->i_tag, d->i_length};
        b.insert(b.end(), d->p_data, d->p_data + d->i_length);
        out.push_back(b);
    }
    return out;
}

// Message callback in the form dvbpsi_new expects. It drops its arguments, so malformed test input
// prints nothing.
void quiet(dvbpsi_t*, const dvbpsi_msg_level_t, const char*) {}

// Hands a section to the attached decoder as the packet layer would, after its checks.
void gather(dvbpsi_t* handle, const Bytes& bytes) {
    dvbpsi_psi_section_t* s = makePsiSection(bytes);
    if (s == nullptr) return;
    // The order matters: the pointers are compared before the CRC check walks the data up to the
    // payload end. A rejected section has not reached a decoder, so it is freed here.
    if (!s->b_syntax_indicator || s->p_payload_end < s->p_payload_start || !dvbpsi_ValidPSISection(s)) {
        dvbpsi_DeletePSISections(s);
        return;
    }
    // The attach call has set pf_gather. The decoder owns the section from here on, so it must not
    // be touched or freed afterwards. If it completes a table, the callback runs before this call
    // returns.
    handle->p_decoder->pf_gather(handle, s);
}

}  // namespace

// Checks the CRC_32 on a temporary section that is not given to a decoder, so this function frees
// it itself. Input too short for its stated length counts as invalid.
bool crcValid(const Bytes& section) {
    dvbpsi_psi_section_t* s = makePsiSection(section);
    if (s == nullptr) return false;
    if (s->i_table_id == 0x73 && !s->b_syntax_indicator) {
        // The time offset table has the short syntax and still ends in a CRC_32, which
        // libdvbpsi's time table decoder checks in the same way.
        s->b_syntax_indicator = true;
        // makePsiSection cut off the CRC only for the long syntax. The end must move back here
        // too, because the validity check expects the CRC in the four bytes after it.
        s->p_payload_end -= 4;
    }
    // The middle test needs room for a CRC after the three header bytes. With length 3 the end
    // would be at offset 6 - 4 = 2, inside the header, and the section is refused before the CRC
    // is computed.
    bool valid = s->b_syntax_indicator && s->p_payload_end >= s->p_data + 3 && dvbpsi_ValidPSISection(s);
    dvbpsi_DeletePSISections(s);
    return valid;
}

namespace {

// Runs inside PatDecoder::feed, with self being the pointer given at attach. The callback owns the
// table, so it copies what it needs first and deletes the table last.
void onPat(void* self, dvbpsi_pat_t* pat) {
    PatRecord r;
    r.tsid = pat->i_ts_id;
    r.version = pat->i_version;
    for (dvbpsi_pat_program_t* p = pat->p_first_program; p != nullptr; p = p->p_next) r.programmes.push_back({p->i_number, p->i_pid});
    static_cast<PatDecoder*>(self)->deliver(r);
    dvbpsi_pat_delete(pat);
}

// Keeps the two descriptor levels apart: those of the programme go to the record, those of an
// elementary stream to that stream's entry. Streams keep their order in the table.
void onPmt(void* self, dvbpsi_pmt_t* pmt) {
    PmtRecord r;
    r.programme = pmt->i_program_number;
    r.version = pmt->i_version;
    r.pcrPid = pmt->i_pcr_pid;
    r.descriptors = descriptorsOf(pmt->p_first_descriptor);
    for (dvbpsi_pmt_es_t* es = pmt->p_first_es; es != nullptr; es = es->p_next) {
        EsRecord e;
        e.type = es->i_type;
        e.pid = es->i_pid;
        e.descriptors = descriptorsOf(es->p_first_descriptor);
        r.streams.push_back(e);
    }
    static_cast<PmtDecoder*>(self)->deliver(r);
    dvbpsi_pmt_delete(pmt);
}

}  // namespace

// The handle must exist before a decoder can be attached to it. libdvbpsi stores this object's
// address for the callback, so the object has to stay where it was constructed while it is
// attached.
PatDecoder::PatDecoder() : m_handle(dvbpsi_new(&quiet, DVBPSI_MSG_NONE)) {
    dvbpsi_pat_attach(m_handle, &onPat, this);
}

PatDecoder::~PatDecoder() {
    // Detaching comes first because it needs a live handle. It also releases the decoder's state,
    // including sections of a table that is still incomplete.
    dvbpsi_pat_detach(m_handle);
    dvbpsi_delete(m_handle);
}

std::vector<PatRecord> PatDecoder::feed(const Bytes& section) {
    // Emptied first so that the result holds only what this section completed. The decoder itself
    // keeps state between calls: a table of three sections yields nothing for the first two and
    // one record when the last arrives.
    m_done.clear();
    gather(m_handle, section);
    return m_done;
}

PmtDecoder::PmtDecoder(unsigned programme) : m_handle(dvbpsi_new(&quiet, DVBPSI_MSG_NONE)) {
    // libdvbpsi's PMT decoder takes only sections whose extension equals this programme number, so
    // feeding another programme's PMT gives an empty result.
    dvbpsi_pmt_attach(m_handle, static_cast<uint16_t>(programme), &onPmt, this);
}

PmtDecoder::~PmtDecoder() {
    dvbpsi_pmt_detach(m_handle);
    dvbpsi_delete(m_handle);
}

std::vector<PmtRecord> PmtDecoder::feed(const Bytes& section) {
    m_done.clear();
    gather(m_handle, section);
    return m_done;
}


namespace {

// A copy of one libdvbpsi descriptor, so that decoding it leaves the table's list untouched.
dvbpsi_descriptor_t* copyOf(const Bytes& d) {
    // Tag and length must be present. The data size is taken from d[1] and not from the vector, so
    // at least d[1] bytes have to follow the two header bytes, as they do in what descriptorsOf
    // returns.
    if (d.size() < 2) return nullptr;
    return dvbpsi_NewDescriptor(d[0], d[1], const_cast<uint8_t*>(d.data() + 2));
}

unsigned bcd(uint32_t value) {
    // Reads each hexadecimal digit as a decimal one, so 0x01172750 becomes 1172750.
    return dvbpsi_Bcd8ToUint32(value);
}

// The delivery, service list, channel number and frequency list fields of a transport loop.
void decodeTransportLoop(const std::vector<Bytes>& descriptors, TsRecord& ts) {
    for (const Bytes& bytes : descriptors) {
        dvbpsi_descriptor_t* d = copyOf(bytes);
        if (d == nullptr) continue;
        switch (bytes[0]) {
            case 0x5A:
                // The decoded structure belongs to the descriptor d and goes when d is deleted, so
                // its fields are copied out within the case. A null result means the content could
                // not be decoded, and the descriptor then adds nothing to ts. The other cases work
                // the same way.
                if (dvbpsi_terr_deliv_sys_dr_t* t = dvbpsi_DecodeTerrDelivSysDr(d)) {
                    TerrestrialRecord r;
                    r.centreFrequency = t->i_centre_frequency;
                    r.bandwidth = t->i_bandwidth;
                    r.constellation = t->i_constellation;
                    r.hierarchy = t->i_hierarchy_information;
                    r.codeRateHP = t->i_code_rate_hp_stream;
                    r.codeRateLP = t->i_code_rate_lp_stream;
                    r.guardInterval = t->i_guard_interval;
                    r.transmissionMode = t->i_transmission_mode;
                    r.otherFrequency = t->i_other_frequency_flag;
                    ts.terrestrial.push_back(r);
                }
                break;
            case 0x43:
                if (dvbpsi_sat_deliv_sys_dr_t* t = dvbpsi_DecodeSatDelivSysDr(d)) {
                    SatelliteRecord r;
                    // The BCD value counts units of 10 kHz: 0x01172750 gives 1172750 * 10 =
                    // 11727500 kHz.
                    r.frequencyKHz = bcd(t->i_frequency) * 10;
                    // The position is in tenths of a degree, so 0x0192 gives 192 for 19.2 degrees.
                    // The east flag carries the direction separately.
                    r.orbitalPosition = bcd(t->i_orbital_position);
                    r.east = t->i_west_east_flag;
                    r.polarisation = t->i_polarization;
                    r.rollOff = t->i_roll_off;
                    r.s2 = t->i_modulation_system;
                    r.modulationType = t->i_modulation_type;
                    // The symbol rate counts hundreds of symbols per second: 0x0275000 gives
                    // 275000 / 10 = 27500 thousand symbols per second.
                    r.symbolRateK = bcd(t->i_symbol_rate) / 10;
                    r.fec = t->i_fec_inner;
                    ts.satellite.push_back(r);
                }
                break;
            case 0x44:
                if (dvbpsi_cable_deliv_sys_dr_t* t = dvbpsi_DecodeCableDelivSysDr(d)) {
                    CableRecord r;
                    // Cable frequencies count units of 100 Hz, unlike the satellite ones, so this
                    // divides where that case multiplies: 0x03460000 gives 3460000 / 10 = 346000
                    // kHz. The integer division drops a remainder below 1 kHz.
                    r.frequencyKHz = bcd(t->i_frequency) / 10;
                    r.modulation = t->i_modulation;
                    r.symbolRateK = bcd(t->i_symbol_rate) / 10;
                    r.fec = t->i_fec_inner;
                    ts.cable.push_back(r);
                }
                break;
            case 0x41:
                if (dvbpsi_service_list_dr_t* t = dvbpsi_DecodeServiceListDr(d)) {
                    for (unsigned i = 0; i < t->i_service_count; ++i) {
                        ts.services.push_back({t->i_service[i].i_service_id, t->i_service[i].i_service_type});
                    }
                }
                break;
            case 0x83:
                if (dvbpsi_lcn_dr_t* t = dvbpsi_DecodeLCNDr(d)) {
                    for (unsigned i = 0; i < t->i_number_of_entries; ++i) {
                        LcnRecord r;
                        r.serviceId = t->p_entries[i].i_service_id;
                        r.visible = t->p_entries[i].b_visible_service_flag != 0;
                        r.number = t->p_entries[i].i_logical_channel_number;
                        ts.lcns.push_back(r);
                    }
                }
                break;
            case 0x62:
                if (dvbpsi_frequency_list_dr_t* t = dvbpsi_DecodeFrequencyListDr(d)) {
                    // The numbers are stored as libdvbpsi gives them. The descriptor's coding type
                    // is not carried over, so a reader of the record has to know the delivery
                    // system to tell the unit.
                    for (unsigned i = 0; i < t->i_number_of_frequencies; ++i) ts.frequencies.push_back(t->p_center_frequencies[i]);
                }
                break;
            default:
                break;
        }
        dvbpsi_DeleteDescriptors(d);
    }
}

// Returns the raw name bytes from the first descriptor with this tag. That descriptor settles the
// result: if it cannot be decoded the name is empty, and later ones are not tried. Any tag but
// 0x40 goes to the bouquet name decoder, so callers pass 0x40 or 0x47.
Bytes nameOf(const std::vector<Bytes>& descriptors, unsigned tag) {
    for (const Bytes& bytes : descriptors) {
        if (bytes[0] != tag) continue;
        dvbpsi_descriptor_t* d = copyOf(bytes);
        Bytes name;
        if (tag == 0x40) {
            if (dvbpsi_network_name_dr_t* n = dvbpsi_DecodeNetworkNameDr(d)) name.assign(n->i_name_byte, n->i_name_byte + n->i_name_length);
        } else if (dvbpsi_bouquet_name_dr_t* n = dvbpsi_DecodeBouquetNameDr(d)) {
            name.assign(n->i_char, n->i_char + n->i_name_length);
        }
        dvbpsi_DeleteDescriptors(d);
        return name;
    }
    return Bytes();
}

// Called by the subtable decoder while SiDecoder::feed is running. The record is appended to the
// result that feed returns, and the table is freed once copied.
void onSdt(void* self, dvbpsi_sdt_t* sdt) {
    SdtRecord r;
    r.tableId = sdt->i_table_id;
    r.tsid = sdt->i_extension;
    r.onid = sdt->i_network_id;
    r.version = sdt->i_version;
    for (dvbpsi_sdt_service_t* s = sdt->p_first_service; s != nullptr; s = s->p_next) {
        ServiceRecord service;
        service.id = s->i_service_id;
        service.runningStatus = s->i_running_status;
        service.freeCa = s->b_free_ca;
        service.eitPresentFollowing = s->b_eit_present;
        service.descriptors = descriptorsOf(s->p_first_descriptor);
        for (const Bytes& bytes : service.descriptors) {
            // Only the first service descriptor fills type, provider and name, since the loop
            // breaks after it. Without one, these fields keep their initial values. The raw
            // descriptors stay in the record in either case.
            if (bytes[0] != 0x48) continue;
            dvbpsi_descriptor_t* d = copyOf(bytes);
            if (dvbpsi_service_dr_t* decoded = dvbpsi_DecodeServiceDr(d)) {
                service.type = decoded->i_service_type;
                service.provider.assign(decoded->i_service_provider_name,
                                        decoded->i_service_provider_name + decoded->i_service_provider_name_length);
                service.name.assign(decoded->i_service_name, decoded->i_service_name + decoded->i_service_name_length);
            }
            dvbpsi_DeleteDescriptors(d);
            break;
        }
        r.services.push_back(service);
    }
    static_cast<SiDecoder*>(self)->completed().sdts.push_back(r);
    dvbpsi_sdt_delete(sdt);
}

// The transport stream loop of a BAT or NIT as libdvbpsi decoded it.
template <class Entry>
std::vector<TsRecord> transportStreamsOf(Entry* first) {
    // BAT and NIT entries are different libdvbpsi types with the same field names, which is why
    // this is a template.
    std::vector<TsRecord> streams;
    for (Entry* t = first; t != nullptr; t = t->p_next) {
        TsRecord ts;
        ts.tsid = t->i_ts_id;
        ts.onid = t->i_orig_network_id;
        ts.descriptors = descriptorsOf(t->p_first_descriptor);
        // Reads the descriptors from the record it also writes to. This works because
        // decodeTransportLoop appends only to the other lists and leaves ts.descriptors alone
        // while iterating over it.
        decodeTransportLoop(ts.descriptors, ts);
        streams.push_back(ts);
    }
    return streams;
}

void onBat(void* self, dvbpsi_bat_t* bat) {
    BatRecord r;
    r.bouquetId = bat->i_extension;
    r.version = bat->i_version;
    r.descriptors = descriptorsOf(bat->p_first_descriptor);
    r.bouquetName = nameOf(r.descriptors, 0x47);
    r.streams = transportStreamsOf(bat->p_first_ts);
    static_cast<SiDecoder*>(self)->completed().bats.push_back(r);
    dvbpsi_bat_delete(bat);
}

void onNit(void* self, dvbpsi_nit_t* nit) {
    NitRecord r;
    r.tableId = nit->i_table_id;
    r.networkId = nit->i_network_id;
    r.version = nit->i_version;
    r.descriptors = descriptorsOf(nit->p_first_descriptor);
    r.networkName = nameOf(r.descriptors, 0x40);
    r.streams = transportStreamsOf(nit->p_first_ts);
    static_cast<SiDecoder*>(self)->completed().nits.push_back(r);
    dvbpsi_nit_delete(nit);
}

void onTot(void* self, dvbpsi_tot_t* tot) {
    TimeRecord r;
    r.tableId = tot->i_table_id;
    r.utc = tot->i_utc_time;
    // A time table may hold several local time offset descriptors, and their entries are joined in
    // order. A TDT, table id 0x70, has no descriptors, so its offsets stay empty. Other tags are
    // skipped.
    for (const Bytes& d : descriptorsOf(tot->p_first_descriptor)) {
        if (d[0] != 0x58) continue;
        std::vector<LocalTimeOffsetRecord> offsets = decodeLocalTimeOffsets(d);
        r.offsets.insert(r.offsets.end(), offsets.begin(), offsets.end());
    }
    static_cast<SiDecoder*>(self)->completed().times.push_back(r);
    dvbpsi_tot_delete(tot);
}

// Attaches the decoder of each new subtable the demultiplexer meets.
void onNewSubtable(dvbpsi_t* handle, uint8_t tableId, uint16_t extension, void* self) {
    // The demultiplexer calls this once it finds no decoder for a pair of table id and extension.
    // Attaching one lets it pass the current section straight on. For other table ids nothing is
    // attached, and the section is dropped without a result.
    switch (tableId) {
        case 0x42:
        case 0x46:
            dvbpsi_sdt_attach(handle, tableId, extension, &onSdt, self);
            break;
        case 0x4A:
            dvbpsi_bat_attach(handle, tableId, extension, &onBat, self);
            break;
        case 0x40:
        case 0x41:
            dvbpsi_nit_attach(handle, tableId, extension, &onNit, self);
            break;
        case 0x70:
        case 0x73:
            dvbpsi_tot_attach(handle, tableId, extension, &onTot, self);
            break;
        default:
            break;
    }
}

Bytes bytesOf(dvbpsi_psi_section_t* s) {
    // The payload end leaves out the CRC of a long-syntax section, so four bytes are added to
    // return the section whole.
    return Bytes(s->p_data, s->p_payload_end + (s->b_syntax_indicator ? 4 : 0));
}

// The MPEG-2 section CRC_32 over n bytes.
uint32_t crc32(const uint8_t* data, size_t n) {
    // Starts from all ones, takes the highest bit first and applies no final inversion. Running it
    // over a section together with its own CRC, stored high byte first, therefore gives 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// libdvbpsi's BAT generator writes every transport_descriptors_length one byte too long. The
// sections are mended here, each length set to the descriptors it really covers, and the CRC_32
// made again, so that the comparison reads well-formed sections.
void mendBatSection(Bytes& s) {
    // The smallest BAT has 8 header bytes, two 2-byte loop lengths and a 4-byte CRC, 16 in all.
    // Anything smaller is left as it is, and the reads at offsets 8 and 9 rely on this.
    if (s.size() < 16) return;
    size_t end = s.size() - 4;
    size_t p = 8;
    // Skips the bouquet descriptors: the 12-bit length at offset 8 plus its own two bytes leads to
    // the transport stream loop length.
    p += 2 + (((s[p] & 0x0Fu) << 8) | s[p + 1]);
    if (p + 2 > end) return;
    size_t loopEnd = p + 2 + (((s[p] & 0x0Fu) << 8) | s[p + 1]);
    if (loopEnd > end) return;
    p += 2;
    // An entry starts with six bytes: transport stream id, original network id and the descriptors
    // length that is to be corrected.
    while (p + 6 <= loopEnd) {
        unsigned claimed = ((s[p + 4] & 0x0Fu) << 8) | s[p + 5];
        size_t d = p + 6;
        unsigned covered = 0;
        // Counts whole descriptors until at most one claimed byte is left. Descriptors of 5 and 8
        // bytes are claimed as 14: covered goes 0, 5, 13, and 13 + 1 < 14 ends the loop. A claim
        // of 1 gives 0. A correct claim of 13 also stays 13, since a descriptor has at least two
        // bytes. The other two tests keep the reads inside the loop.
        while (covered + 1 < claimed && d + 2 <= loopEnd && d + 2 + s[d + 1] <= loopEnd) {
            covered += 2 + s[d + 1];
            d += 2 + s[d + 1];
        }
        // The upper four bits of this byte are reserved and not part of the length, so they are
        // preserved.
        s[p + 4] = static_cast<uint8_t>((s[p + 4] & 0xF0u) | (covered >> 8));
        s[p + 5] = static_cast<uint8_t>(covered);
        // The next entry is found with the corrected length. Using the claimed one would start a
        // byte too late and misread the rest of the loop.
        p += 6 + covered;
    }
    // Computed after the last length has changed, over everything before the CRC field, and then
    // stored high byte first.
    uint32_t crc = crc32(s.data(), end);
    for (int k = 0; k < 4; ++k) s[end + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
}

// Takes over the section list: the bytes are copied out in order and the whole chain is freed, so
// callers must not use it again. A null list gives an empty vector.
std::vector<Bytes> sectionsOf(dvbpsi_psi_section_t* first) {
    std::vector<Bytes> out;
    for (dvbpsi_psi_section_t* s = first; s != nullptr; s = s->p_next) out.push_back(bytesOf(s));
    dvbpsi_DeletePSISections(first);
    return out;
}

}  // namespace

// Returns false for a descriptor without tag and length or one libdvbpsi cannot decode, and leaves
// out unchanged then. Of the content, only the free text is copied. The itemised pairs are not.
bool decodeExtendedEvent(const Bytes& descriptor, ExtendedEventRecord& out) {
    dvbpsi_descriptor_t* d = copyOf(descriptor);
    if (d == nullptr) return false;
    dvbpsi_extended_event_dr_t* e = dvbpsi_DecodeExtendedEventDr(d);
    bool decoded = e != nullptr;
    if (decoded) {
        out.number = e->i_descriptor_number;
        out.last = e->i_last_descriptor_number;
        // The language code is three bytes with no terminator, so the length is given explicitly.
        out.language.assign(reinterpret_cast<const char*>(e->i_iso_639_code), 3);
        out.text.assign(e->i_text, e->i_text + e->i_text_length);
    }
    dvbpsi_DeleteDescriptors(d);
    return decoded;
}

std::vector<LocalTimeOffsetRecord> decodeLocalTimeOffsets(const Bytes& descriptor) {
    std::vector<LocalTimeOffsetRecord> out;
    dvbpsi_descriptor_t* d = copyOf(descriptor);
    if (d == nullptr) return out;
    if (dvbpsi_local_time_offset_dr_t* t = dvbpsi_DecodeLocalTimeOffsetDr(d)) {
        for (unsigned i = 0; i < t->i_local_time_offsets_number; ++i) {
            const dvbpsi_local_time_offset_t& o = t->p_local_time_offset[i];
            LocalTimeOffsetRecord r;
            r.country.assign(reinterpret_cast<const char*>(o.i_country_code), 3);
            r.regionId = o.i_country_region_id;
            // The sign is kept apart from the sizes: this one flag applies to both the current and
            // the next offset.
            r.polarity = o.i_local_time_offset_polarity;
            r.offset = o.i_local_time_offset;
            r.timeOfChange = o.i_time_of_change;
            r.nextOffset = o.i_next_time_offset;
            out.push_back(r);
        }
    }
    dvbpsi_DeleteDescriptors(d);
    return out;
}

SiDecoder::SiDecoder() : m_handle(dvbpsi_new(&quiet, DVBPSI_MSG_NONE)) {
    // A demultiplexer takes the place of a single table decoder, so one SiDecoder accepts mixed
    // tables and keeps separate state for each subtable it attaches.
    dvbpsi_AttachDemux(m_handle, &onNewSubtable, this);
}

SiDecoder::~SiDecoder() {
    dvbpsi_DetachDemux(m_handle);
    dvbpsi_delete(m_handle);
}

SiDecoder::Completed SiDecoder::feed(const Bytes& section) {
    m_done = Completed();
    dvbpsi_psi_section_t* s = makePsiSection(section);
    if (s == nullptr) return m_done;
    // Differs from gather() in letting short-syntax sections through, because the time tables use
    // that syntax. Their CRC, where there is one, is left to libdvbpsi's time table decoder.
    // Long-syntax sections must pass the check here.
    if (s->p_payload_end < s->p_payload_start || (s->b_syntax_indicator && !dvbpsi_ValidPSISection(s))) {
        dvbpsi_DeletePSISections(s);
        return m_done;
    }
    // Short sections have no extension field and makePsiSection does not set one, yet the
    // demultiplexer looks decoders up by table id and extension. A fixed 0 makes all sections of
    // one time table reach the same decoder.
    if (!s->b_syntax_indicator) s->i_extension = 0;
    m_handle->p_decoder->pf_gather(m_handle, s);
    return m_done;
}

std::vector<Bytes> generateSdt(bool actual, unsigned tsid, unsigned onid, unsigned version, const std::vector<GeneratedService>& services) {
    dvbpsi_t* handle = dvbpsi_new(&quiet, DVBPSI_MSG_NONE);
    dvbpsi_sdt_t* sdt = dvbpsi_sdt_new(actual ? 0x42 : 0x46, static_cast<uint16_t>(tsid), static_cast<uint8_t>(version), true,
                                       static_cast<uint16_t>(onid));
    for (const GeneratedService& g : services) {
        // The two constants say that the service has no EIT schedule but does have EIT
        // present/following. They are fixed because the input has no field for either.
        dvbpsi_sdt_service_t* s = dvbpsi_sdt_service_add(sdt, static_cast<uint16_t>(g.id), false, true,
                                                         static_cast<uint8_t>(g.runningStatus), g.freeCa);
        dvbpsi_service_dr_t decoded;
        std::memset(&decoded, 0, sizeof(decoded));
        decoded.i_service_type = static_cast<uint8_t>(g.type);
        decoded.i_service_provider_name_length = static_cast<uint8_t>(g.provider.size());
        std::memcpy(decoded.i_service_provider_name, g.provider.data(), g.provider.size());
        decoded.i_service_name_length = static_cast<uint8_t>(g.name.size());
        std::memcpy(decoded.i_service_name, g.name.data(), g.name.size());
        dvbpsi_descriptor_t* d = dvbpsi_GenServiceDr(&decoded, false);
        // The add call copies tag, length and data into the service, so the generated descriptor
        // can be freed right after it. The service descriptor is added first, and the extra ones
        // follow in the order given.
        dvbpsi_sdt_service_descriptor_add(s, d->i_tag, d->i_length, d->p_data);
        dvbpsi_DeleteDescriptors(d);
        for (const Bytes& more : g.descriptors) {
            if (more.size() < 2) continue;
            dvbpsi_sdt_service_descriptor_add(s, more[0], more[1], const_cast<uint8_t*>(more.data() + 2));
        }
    }
    // The sections are generated and copied while table and handle still exist. sectionsOf has
    // already freed the section chain, so only these two remain to be deleted.
    std::vector<Bytes> out = sectionsOf(dvbpsi_sdt_sections_generate(handle, sdt));
    dvbpsi_sdt_delete(sdt);
    dvbpsi_delete(handle);
    return out;
}

// Writes the record form that PmtDecoder returns, so a decoded PMT can be passed back in. It uses
// the programme, version, PCR PID, streams and both levels of raw descriptors. A descriptor of
// fewer than two bytes has no tag and length and is skipped.
std::vector<Bytes> generatePmt(const PmtRecord& record) {
    dvbpsi_t* handle = dvbpsi_new(&quiet, DVBPSI_MSG_NONE);
    dvbpsi_pmt_t* pmt = dvbpsi_pmt_new(static_cast<uint16_t>(record.programme), static_cast<uint8_t>(record.version), true,
                                       static_cast<uint16_t>(record.pcrPid));
    for (const Bytes& d : record.descriptors) {
        if (d.size() < 2) continue;
        dvbpsi_pmt_descriptor_add(pmt, d[0], d[1], const_cast<uint8_t*>(d.data() + 2));
    }
    for (const EsRecord& es : record.streams) {
        dvbpsi_pmt_es_t* e = dvbpsi_pmt_es_add(pmt, static_cast<uint8_t>(es.type), static_cast<uint16_t>(es.pid));
        for (const Bytes& d : es.descriptors) {
            if (d.size() < 2) continue;
            dvbpsi_pmt_es_descriptor_add(e, d[0], d[1], const_cast<uint8_t*>(d.data() + 2));
        }
    }
    std::vector<Bytes> out = sectionsOf(dvbpsi_pmt_sections_generate(handle, pmt));
    dvbpsi_pmt_delete(pmt);
    dvbpsi_delete(handle);
    return out;
}

namespace {

// Adds the transport loop descriptors of a generated stream through add(tag, length, data).
template <typename Add>
void addStreamDescriptors(const GeneratedStream& g, Add add) {
    // Each library structure is zeroed before it is filled, so that a field not set below is
    // encoded as zero and not as leftover stack content.
    for (const TerrestrialRecord& t : g.terrestrial) {
        dvbpsi_terr_deliv_sys_dr_t decoded;
        std::memset(&decoded, 0, sizeof(decoded));
        decoded.i_centre_frequency = t.centreFrequency;
        decoded.i_bandwidth = static_cast<uint8_t>(t.bandwidth);
        // These three flags have no counterpart in the record. Set to 1 they stand for high
        // priority, no time slicing and no MPE-FEC.
        decoded.i_priority = 1;
        decoded.i_time_slice_indicator = 1;
        decoded.i_mpe_fec_indicator = 1;
        decoded.i_constellation = static_cast<uint8_t>(t.constellation);
        decoded.i_hierarchy_information = static_cast<uint8_t>(t.hierarchy);
        decoded.i_code_rate_hp_stream = static_cast<uint8_t>(t.codeRateHP);
        decoded.i_code_rate_lp_stream = static_cast<uint8_t>(t.codeRateLP);
        decoded.i_guard_interval = static_cast<uint8_t>(t.guardInterval);
        decoded.i_transmission_mode = static_cast<uint8_t>(t.transmissionMode);
        decoded.i_other_frequency_flag = static_cast<uint8_t>(t.otherFrequency);
        dvbpsi_descriptor_t* d = dvbpsi_GenTerrDelivSysDr(&decoded, false);
        add(d->i_tag, d->i_length, d->p_data);
        dvbpsi_DeleteDescriptors(d);
    }
    // Frequency, orbital position and symbol rate are passed on without conversion, so here the
    // record must hold packed BCD and not the plain numbers that decoding produces. A frequencyKHz
    // of 0x01172750 comes back from decodeTransportLoop as 11727500, and a symbolRateK of
    // 0x0275000 as 27500.
    for (const SatelliteRecord& t : g.satellite) {
        dvbpsi_sat_deliv_sys_dr_t decoded;
        std::memset(&decoded, 0, sizeof(decoded));
        decoded.i_frequency = t.frequencyKHz;  // raw BCD here
        decoded.i_orbital_position = static_cast<uint16_t>(t.orbitalPosition);
        decoded.i_west_east_flag = static_cast<uint8_t>(t.east);
        decoded.i_polarization = static_cast<uint8_t>(t.polarisation);
        decoded.i_roll_off = static_cast<uint8_t>(t.rollOff);
        decoded.i_modulation_system = static_cast<uint8_t>(t.s2);
        decoded.i_modulation_type = static_cast<uint8_t>(t.modulationType);
        decoded.i_symbol_rate = t.symbolRateK;
        decoded.i_fec_inner = static_cast<uint8_t>(t.fec);
        dvbpsi_descriptor_t* d = dvbpsi_GenSatDelivSysDr(&decoded, false);
        add(d->i_tag, d->i_length, d->p_data);
        dvbpsi_DeleteDescriptors(d);
    }
    if (!g.services.empty()) {
        // Written by hand: libdvbpsi's service list generator gives its descriptor the tag 0x83.
        std::vector<uint8_t> list;
        // An entry is three bytes, the service id high byte first and then the type: id 0x1234
        // with type 1 gives 0x12 0x34 0x01. The descriptor's length byte thus has room for 85
        // services, or 255 bytes.
        for (const auto& service : g.services) {
            list.push_back(static_cast<uint8_t>(service.first >> 8));
            list.push_back(static_cast<uint8_t>(service.first));
            list.push_back(static_cast<uint8_t>(service.second));
        }
        add(0x41, static_cast<uint8_t>(list.size()), list.data());
    }
    if (!g.lcns.empty()) {
        uint8_t specifier[4] = {0x00, 0x00, 0x00, 0x28};
        // Tag 0x5F is the private data specifier descriptor. It has to come before the channel
        // numbers, because it sets the scope for the private descriptors after it in the same
        // loop.
        add(0x5F, 4, specifier);
        dvbpsi_lcn_dr_t decoded;
        std::memset(&decoded, 0, sizeof(decoded));
        decoded.i_number_of_entries = static_cast<uint8_t>(g.lcns.size());
        for (unsigned i = 0; i < g.lcns.size(); ++i) {
            decoded.p_entries[i].i_service_id = static_cast<uint16_t>(g.lcns[i].serviceId);
            decoded.p_entries[i].b_visible_service_flag = g.lcns[i].visible;
            decoded.p_entries[i].i_logical_channel_number = static_cast<uint16_t>(g.lcns[i].number);
        }
        dvbpsi_descriptor_t* d = dvbpsi_GenLCNDr(&decoded, false);
        add(d->i_tag, d->i_length, d->p_data);
        dvbpsi_DeleteDescriptors(d);
    }
    // These go last, after the descriptors built above. Tag and length are read directly, so each
    // entry must be a whole descriptor.
    for (const Bytes& more : g.descriptors) add(more[0], more[1], const_cast<uint8_t*>(more.data() + 2));
}

}  // namespace

std::vector<Bytes> generateNit(bool actual, unsigned networkId, unsigned version, const std::string& name,
                               const std::vector<GeneratedStream>& streams, const std::vector<Bytes>& networkDescriptors) {
    dvbpsi_t* handle = dvbpsi_new(&quiet, DVBPSI_MSG_NONE);
    uint8_t tableId = actual ? 0x40 : 0x41;
    // The network id is passed twice because a NIT carries it as its table id extension, and
    // libdvbpsi takes the two as separate arguments.
    dvbpsi_nit_t* nit = dvbpsi_nit_new(tableId, static_cast<uint16_t>(networkId), static_cast<uint16_t>(networkId),
                                       static_cast<uint8_t>(version), true);
    dvbpsi_network_name_dr_t decoded;
    std::memset(&decoded, 0, sizeof(decoded));
    decoded.i_name_length = static_cast<uint8_t>(name.size());
    std::memcpy(decoded.i_name_byte, name.data(), name.size());
    dvbpsi_descriptor_t* d = dvbpsi_GenNetworkNameDr(&decoded, false);
    // The network name goes first in the network loop, ahead of the caller's descriptors, and is
    // written even when the name is empty.
    dvbpsi_nit_descriptor_add(nit, d->i_tag, d->i_length, d->p_data);
    dvbpsi_DeleteDescriptors(d);
    for (const Bytes& more : networkDescriptors) {
        dvbpsi_nit_descriptor_add(nit, more[0], more[1], const_cast<uint8_t*>(more.data() + 2));
    }
    for (const GeneratedStream& g : streams) {
        dvbpsi_nit_ts_t* ts = dvbpsi_nit_ts_add(nit, static_cast<uint16_t>(g.tsid), static_cast<uint16_t>(g.onid));
        // The lambda ties the shared helper to this stream's entry. NIT and BAT entries have
        // different types and add functions, and this is the only place where the helper's callers
        // differ.
        addStreamDescriptors(g, [ts](uint8_t tag, uint8_t length, uint8_t* data) { dvbpsi_nit_ts_descriptor_add(ts, tag, length, data); });
    }
    std::vector<Bytes> out = sectionsOf(dvbpsi_nit_sections_generate(handle, nit, tableId));
    dvbpsi_nit_delete(nit);
    dvbpsi_delete(handle);
    return out;
}

std::vector<Bytes> generateEit(unsigned serviceId, unsigned tsid, unsigned onid, unsigned version, const std::vector<GeneratedEvent>& events) {
    dvbpsi_t* handle = dvbpsi_new(&quiet, DVBPSI_MSG_NONE);
    // Table id 0x4E is present/following for the actual transport stream. It is also given as the
    // last table id, with 0 as the last section number of the segment.
    dvbpsi_eit_t* eit = dvbpsi_eit_new(0x4E, static_cast<uint16_t>(serviceId), static_cast<uint8_t>(version), true, static_cast<uint16_t>(tsid),
                                       static_cast<uint16_t>(onid), 0, 0x4E);
    for (const GeneratedEvent& e : events) {
        uint16_t length = 0;
        // libdvbpsi wants the size of the event's descriptor loop when the event is created,
        // before the descriptors are added. Whole descriptors of 7 and 12 bytes give 19, and an
        // event without any gives 0.
        for (const Bytes& d : e.descriptors) length = static_cast<uint16_t>(length + d.size());
        dvbpsi_eit_event_t* event = dvbpsi_eit_event_add(eit, static_cast<uint16_t>(e.eventId), e.start, e.duration,
                                                         static_cast<uint8_t>(e.runningStatus), false, length);
        for (const Bytes& d : e.descriptors) dvbpsi_eit_event_descriptor_add(event, d[0], d[1], const_cast<uint8_t*>(d.data() + 2));
    }
    std::vector<Bytes> out = sectionsOf(dvbpsi_eit_sections_generate(handle, eit, 0x4E));
    dvbpsi_eit_delete(eit);
    dvbpsi_delete(handle);
    return out;
}

std::vector<Bytes> generateBat(unsigned bouquetId, unsigned version, const std::string& name, const std::vector<GeneratedStream>& streams) {
    dvbpsi_t* handle = dvbpsi_new(&quiet, DVBPSI_MSG_NONE);
    dvbpsi_bat_t* bat = dvbpsi_bat_new(0x4A, static_cast<uint16_t>(bouquetId), static_cast<uint8_t>(version), true);
    dvbpsi_bouquet_name_dr_t decoded;
    std::memset(&decoded, 0, sizeof(decoded));
    decoded.i_name_length = static_cast<uint8_t>(name.size());
    std::memcpy(decoded.i_char, name.data(), name.size());
    dvbpsi_descriptor_t* d = dvbpsi_GenBouquetNameDr(&decoded, false);
    dvbpsi_bat_bouquet_descriptor_add(bat, d->i_tag, d->i_length, d->p_data);
    dvbpsi_DeleteDescriptors(d);
    for (const GeneratedStream& g : streams) {
        dvbpsi_bat_ts_t* ts = dvbpsi_bat_ts_add(bat, static_cast<uint16_t>(g.tsid), static_cast<uint16_t>(g.onid));
        addStreamDescriptors(g, [ts](uint8_t tag, uint8_t length, uint8_t* data) { dvbpsi_bat_ts_descriptor_add(ts, tag, length, data); });
    }
    std::vector<Bytes> out = sectionsOf(dvbpsi_bat_sections_generate(handle, bat));
    // Works on the copied bytes, after the library has written its own CRC, and must come before
    // the sections are returned.
    for (Bytes& section : out) mendBatSection(section);
    dvbpsi_bat_delete(bat);
    dvbpsi_delete(handle);
    return out;
}

namespace {

// Has the form of a libdvbpsi callback, but decodeEitSection calls it directly and data is the
// output vector. The table's ids are repeated in each event's record, so a table without events
// adds nothing. It also deletes the table.
void onEit(void* data, dvbpsi_eit_t* eit) {
    std::vector<EitEventRecord>* out = static_cast<std::vector<EitEventRecord>*>(data);
    for (dvbpsi_eit_event_t* e = eit->p_first_event; e != nullptr; e = e->p_next) {
        EitEventRecord r;
        r.tableId = eit->i_table_id;
        r.serviceId = eit->i_extension;
        r.tsid = eit->i_ts_id;
        r.onid = eit->i_network_id;
        r.eventId = e->i_event_id;
        r.start = e->i_start_time;
        r.duration = e->i_duration;
        r.runningStatus = e->i_running_status;
        r.freeCa = e->b_free_ca;
        r.descriptors = descriptorsOf(e->p_first_descriptor);
        out->push_back(r);
    }
    dvbpsi_eit_delete(eit);
}

}  // namespace

std::vector<EitEventRecord> decodeEitSection(const Bytes& section) {
    std::vector<EitEventRecord> out;
    // This path bypasses gather(), so the CRC is checked here. Eighteen bytes are the 8 header
    // bytes, 6 fixed EIT bytes and the 4-byte CRC.
    if (!crcValid(section) || section.size() < 18) return out;
    dvbpsi_psi_section_t* s = makePsiSection(section);
    if (s == nullptr) return out;
    // Both tests are still needed: crcValid also accepts a short-syntax section with table id
    // 0x73, and section.size() may include bytes after the section's end. The payload must really
    // hold the six fixed bytes read next.
    if (!s->b_syntax_indicator || s->p_payload_end < s->p_payload_start + 6) {
        dvbpsi_DeletePSISections(s);
        return out;
    }
    const uint8_t* p = s->p_payload_start;
    // The section decoder adds only the events, so the header fields are set by hand: transport
    // stream id and original network id in two bytes each, then the segment's last section number
    // and the last table id.
    dvbpsi_eit_t* eit = dvbpsi_eit_new(s->i_table_id, s->i_extension, s->i_version, s->b_current_next,
                                       static_cast<uint16_t>(p[0] << 8 | p[1]), static_cast<uint16_t>(p[2] << 8 | p[3]), p[4], p[5]);
    dvbpsi_eit_sections_decode(eit, s);
    // onEit frees the table, so eit is invalid after this call. The section was only read by the
    // decoder and still has to be freed here.
    onEit(&out, eit);
    dvbpsi_DeletePSISections(s);
    return out;
}

}  // namespace dvbpsipeer
