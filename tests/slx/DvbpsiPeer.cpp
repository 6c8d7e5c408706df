/*
 * Each feed() empties m_done, turns the bytes into a libdvbpsi section and passes it to the
 * decoder attached to m_handle. When that section completes a table, the decoder calls onPat or
 * onPmt before feed() returns; the call-back copies the table into a record and appends it through
 * deliver(). State between feeds lives in m_handle, so a table of several sections comes out of
 * the feed that brings its last missing one. crcValid() shares the section building but needs no
 * decoder.
 */
#include "tests/slx/DvbpsiPeer.h"

#include <cstdint>
#include <cstring>
#include <stdbool.h>
#include <sys/types.h>

extern "C" {
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/pat.h>
#include <dvbpsi/pmt.h>
#include <dvbpsi/psi.h>
}

namespace dvbpsipeer {

namespace {

// A libdvbpsi section of whole section bytes, filled as its packet layer fills one.
dvbpsi_psi_section_t* makeSection(const Bytes& bytes) {
    if (bytes.size() < 3) return nullptr;
    // The length counts the bytes after the first three: 0xB0 0x11 gives 17, so 20 bytes must be
    // present. Bytes beyond that are ignored.
    unsigned length = ((bytes[1] & 0x0Fu) << 8) | bytes[2];
    if (bytes.size() < length + 3u) return nullptr;
    dvbpsi_psi_section_t* s = dvbpsi_NewPSISection(4096);
    if (s == nullptr) return nullptr;
    std::memcpy(s->p_data, bytes.data(), length + 3u);
    s->i_table_id = s->p_data[0];
    s->b_syntax_indicator = (s->p_data[1] & 0x80) != 0;
    s->b_private_indicator = (s->p_data[1] & 0x40) != 0;
    s->i_length = static_cast<uint16_t>(length);
    s->p_payload_end = s->p_data + 3 + length;
    if (s->b_syntax_indicator) s->p_payload_end -= 4;
    // Nine is the five header bytes after the length field plus the CRC_32, the least a long
    // section can hold.
    if (s->b_syntax_indicator && length >= 9) {
        s->i_extension = static_cast<uint16_t>((s->p_data[3] << 8) | s->p_data[4]);
        // A byte of 0xC3 gives version 1, with the current bit set.
        s->i_version = (s->p_data[5] & 0x3E) >> 1;
        s->b_current_next = s->p_data[5] & 0x01;
        s->i_number = s->p_data[6];
        s->i_last_number = s->p_data[7];
        s->p_payload_start = s->p_data + 8;
    } else {
        s->p_payload_start = s->p_data + 3;
    }
    return s;
}

std::vector<Bytes> descriptorsOf(dvbpsi_descriptor_t* d) {
    std::vector<Bytes> out;
    for (; d != nullptr; d = d->p_next) {
        // Tag and length go back in front of the data, since libdvbpsi keeps them apart and the
        // records compare whole descriptors.
        Bytes b = {d->i_tag, d->i_length};
        b.insert(b.end(), d->p_data, d->p_data + d->i_length);
        out.push_back(b);
    }
    return out;
}

void quiet(dvbpsi_t*, const dvbpsi_msg_level_t, const char*) {}

// Hands a section to the attached decoder as the packet layer would, after its checks.
void gather(dvbpsi_t* handle, const Bytes& bytes) {
    dvbpsi_psi_section_t* s = makeSection(bytes);
    if (s == nullptr) return;
    if (!s->b_syntax_indicator || s->p_payload_end < s->p_payload_start || !dvbpsi_ValidPSISection(s)) {
        dvbpsi_DeletePSISections(s);
        return;
    }
    // The decoder takes over the section here, so only the rejected ones are deleted in this
    // function.
    handle->p_decoder->pf_gather(handle, s);
}

}  // namespace

bool crcValid(const Bytes& section) {
    dvbpsi_psi_section_t* s = makeSection(section);
    if (s == nullptr) return false;
    if (s->i_table_id == 0x73 && !s->b_syntax_indicator) {
        // The time offset table has the short syntax and still ends in a CRC_32, which
        // libdvbpsi's time table decoder checks in the same way.
        s->b_syntax_indicator = true;
        s->p_payload_end -= 4;
    }
    // With a length below 4 there is no room for a CRC_32 and the payload end falls before the
    // third byte, so the answer is false without a CRC run.
    bool valid = s->b_syntax_indicator && s->p_payload_end >= s->p_data + 3 && dvbpsi_ValidPSISection(s);
    dvbpsi_DeletePSISections(s);
    return valid;
}

namespace {

void onPat(void* self, dvbpsi_pat_t* pat) {
    PatRecord r;
    r.tsid = pat->i_ts_id;
    r.version = pat->i_version;
    for (dvbpsi_pat_program_t* p = pat->p_first_program; p != nullptr; p = p->p_next) r.programmes.push_back({p->i_number, p->i_pid});
    static_cast<PatDecoder*>(self)->deliver(r);
    // The call-back owns the table; the record holds copies and outlives it.
    dvbpsi_pat_delete(pat);
}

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

PatDecoder::PatDecoder() : m_handle(dvbpsi_new(&quiet, DVBPSI_MSG_NONE)) {
    // The decoder keeps this pointer for its call-back, so the object must stay at its address
    // while attached.
    dvbpsi_pat_attach(m_handle, &onPat, this);
}

PatDecoder::~PatDecoder() {
    // The decoder must be detached before its handle is deleted.
    dvbpsi_pat_detach(m_handle);
    dvbpsi_delete(m_handle);
}

std::vector<PatRecord> PatDecoder::feed(const Bytes& section) {
    m_done.clear();
    gather(m_handle, section);
    return m_done;
}

PmtDecoder::PmtDecoder(unsigned programme) : m_handle(dvbpsi_new(&quiet, DVBPSI_MSG_NONE)) {
    // Sections for another program_number complete nothing here.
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

}  // namespace dvbpsipeer
