#include "tests/fuzz/FuzzTargets.h"

#include "platform/chip/SectionAssembler.h"

#include <cstdlib>
#include <cstring>

namespace {

// Checks each section the assembler hands out: whole, within the longest a section may be, and
// as long as its own length field says.
class CheckingOutput : public SectionAssembler::Output {
public:
    void section(const unsigned char* bytes, unsigned length) override {
        if (length < 3 || length > 4096 || length != 3u + (((bytes[1] & 0x0Fu) << 8) | bytes[2])) abort();
        h = h * 31u + length + bytes[length - 1];
    }
    void sectionTooLong() override { ++h; }
    unsigned h = 0;
};

}  // namespace

// The input is cut into 188-byte packets; each gets the sync byte and a PID of 0x100 so that
// the mutations go into the parts the assembler reads (flags, continuity, adaptation field,
// pointer field and payload).
unsigned fuzzSectionReassembly(const uint8_t* data, size_t size) {
    SectionAssembler assembler;
    CheckingOutput output;
    uint8_t packet[188];
    for (size_t at = 0; at < size; at += 188) {
        size_t n = size - at < 188 ? size - at : 188;
        memset(packet, 0xFF, sizeof packet);
        memcpy(packet, data + at, n);
        packet[0] = 0x47;
        packet[1] = static_cast<uint8_t>((packet[1] & 0xE0) | 0x01);
        packet[2] = 0x00;
        assembler.packet(packet, output);
    }
    return output.h;
}
