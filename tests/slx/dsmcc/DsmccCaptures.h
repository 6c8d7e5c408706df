// Reading the DSM-CC captures of the fixtures: a capture's bytes and the PMT section of one of
// its programs, and the PMT the object carousel capture is shown behind.
#ifndef TESTS_SLX_DSMCC_DSMCCCAPTURES_H
#define TESTS_SLX_DSMCC_DSMCCCAPTURES_H

#include "tests/support/SectionBuilder.h"
#include "tests/support/SectionReassembler.h"

#include <string>
#include <vector>

namespace dsmcccaptures {

using Bytes = std::vector<unsigned char>;

inline Bytes capture(const char* name) {
    return testsupport::readFile(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + name);
}

// The PMT section of a program in a capture; empty when the capture has none.
inline Bytes pmtOf(const Bytes& ts, unsigned program) {
    unsigned pmtPid = 0;
    for (auto& s : testsupport::reassembleSections(ts, {0})) {
        for (size_t at = 8; at + 8 <= s.bytes.size(); at += 4)
            if (unsigned((s.bytes[at] << 8) | s.bytes[at + 1]) == program) pmtPid = ((s.bytes[at + 2] & 0x1F) << 8) | s.bytes[at + 3];
    }
    for (auto& s : testsupport::reassembleSections(ts, {pmtPid}))
        if (s.bytes[0] == 0x02 && unsigned((s.bytes[3] << 8) | s.bytes[4]) == program) return s.bytes;
    return {};
}

// The PMT of service 4352 that dsmcc-object-carousel-complete.ts lacks: its DVB object carousel
// (carousel id 10, component tag 10) on PID 0x076A.
inline Bytes objectCarouselPmt() {
    using testsection::operator+;
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = 4352;
    Bytes descriptors = testsection::descriptor(0x52, {10}) + testsection::descriptor(0x13, {0, 0, 0, 10}) +
                        testsection::descriptor(0x66, {0x00, 0x07});
    return testsection::make(h, testsection::pmtBody(0x1FFF, {}, {{0x0B, 0x076A, descriptors}}));
}

}  // namespace dsmcccaptures

#endif
