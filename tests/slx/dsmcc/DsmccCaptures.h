// Reading the DSM-CC captures of the fixtures: a capture's bytes and the PMT section of one of
// its programs.
#ifndef TESTS_SLX_DSMCC_DSMCCCAPTURES_H
#define TESTS_SLX_DSMCC_DSMCCCAPTURES_H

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

}  // namespace dsmcccaptures

#endif
