#include "platform/broadcast/SectionBuilder.h"
#include "platform/broadcast/SectionPacketizer.h"
#include "platform/broadcast/SectionReassembler.h"

#include <gtest/gtest.h>

#include <vector>

extern "C" {
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/psi.h>
}

namespace {

typedef std::vector<uint8_t> Bytes;

// A schedule-like section of size bytes in all (header, body of filler, CRC).
Bytes sectionOf(size_t size, unsigned number) {
    sectionbuilder::Header h;
    h.tid = 0x50;
    h.tidxt = 0x100 + number;
    h.sectionNo = number & 0xFF;
    h.lastSectionNo = 0xFF;
    Bytes body(size - 12);
    for (size_t i = 0; i < body.size(); ++i) body[i] = uint8_t(i * 7 + number);
    return sectionbuilder::make(h, body);
}

// The sections libdvbpsi's packet layer reassembles from the packets.
std::vector<Bytes> throughLibdvbpsi(const Bytes& packets) {
    std::vector<Bytes> out;
    dvbpsi_t* handle = dvbpsi_new(nullptr, DVBPSI_MSG_NONE);
    handle->p_sys = &out;
    handle->p_decoder = static_cast<dvbpsi_decoder_t*>(dvbpsi_decoder_new(
        [](dvbpsi_t* h, dvbpsi_psi_section_t* section) {
            for (dvbpsi_psi_section_t* s = section; s != nullptr; s = s->p_next) {
                static_cast<std::vector<Bytes>*>(h->p_sys)->push_back(Bytes(s->p_data, s->p_data + 3 + s->i_length));
            }
            dvbpsi_DeletePSISections(section);
        },
        4096, true, sizeof(dvbpsi_decoder_t)));
    for (size_t at = 0; at + 188 <= packets.size(); at += 188) dvbpsi_packet_push(handle, const_cast<uint8_t*>(&packets[at]));
    dvbpsi_decoder_delete(handle->p_decoder);
    handle->p_decoder = nullptr;
    dvbpsi_delete(handle);
    return out;
}

// Sections packed back to back come out whole and in order from libdvbpsi's packet layer and
// from our reassembler, in as many packets as packetsTogether says, whatever byte of a packet a
// section starts or ends on: the first section's size walks the next one's start across the end
// of the first packet (where fewer than its 3 header bytes fit, it starts the next packet), and
// the sizes after it end sections on and around the later packets' ends.
TEST(SectionPacketizerTest, SectionsPackedBackToBackComeOutWholeAndInOrder) {
    for (size_t first = 166; first <= 192; ++first) {
        SCOPED_TRACE(first);
        const std::vector<size_t> sizes = {first, 30, 181, 182, 183, 184, 12, 366, 367, 1000, 4096};
        std::vector<Bytes> sections;
        for (size_t k = 0; k < sizes.size(); ++k) sections.push_back(sectionOf(sizes[k], unsigned(k)));
        SectionPacketizer packetizer(0x12);
        const Bytes packets = packetizer.packetizeTogether(sections);
        ASSERT_EQ(0u, packets.size() % 188);
        const size_t count = packets.size() / 188;
        EXPECT_EQ(SectionPacketizer::packetsTogether(sizes), count);
        EXPECT_EQ(count % 16, packetizer.counter());

        // Packed: every packet but the last is full but for at most the 2 bytes where a header
        // did not fit, so the packets are the fewest that hold the bytes and pointer fields.
        size_t total = 0, starts = 0;
        for (size_t k = 0; k < count; ++k) {
            const uint8_t* p = &packets[k * 188];
            ASSERT_EQ(0x47, p[0]);
            EXPECT_EQ(0x12u, ((p[1] & 0x1Fu) << 8) | p[2]);
            EXPECT_EQ(0x10u | (k & 0x0F), p[3]);
            if (p[1] & 0x40) {
                ++starts;
                EXPECT_LE(p[4], 180u);
            }
        }
        for (size_t size : sizes) total += size;
        EXPECT_LE(count * 184, total + starts + 2 * sizes.size() + 183);

        EXPECT_EQ(sections, throughLibdvbpsi(packets));
        SectionReassembler reassembler;
        std::vector<SectionReassembler::Section> ours;
        for (size_t at = 0; at < packets.size(); at += 188) reassembler.feed(&packets[at], ours);
        ASSERT_EQ(sections.size(), ours.size());
        for (size_t k = 0; k < sections.size(); ++k) EXPECT_EQ(sections[k], ours[k].bytes) << "section " << k;
    }
}

// One section packed alone is laid out as packetize lays it out.
TEST(SectionPacketizerTest, OneSectionPackedAloneIsPacketizedAsAlone) {
    for (size_t size : {12u, 183u, 184u, 500u}) {
        const Bytes section = sectionOf(size, 1);
        EXPECT_EQ(SectionPacketizer(0x12).packetize(section), SectionPacketizer(0x12).packetizeTogether({section})) << size;
    }
}

}  // namespace
