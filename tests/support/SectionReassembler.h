// Section reassembly for the tests, the fuzz seeds and the benchmark, over the broadcast
// library's reassembler: whole sections of a stream (as the section filters deliver them),
// good CRC or not.
#ifndef TESTS_SUPPORT_SECTIONREASSEMBLER_H
#define TESTS_SUPPORT_SECTIONREASSEMBLER_H

#include "platform/broadcast/SectionReassembler.h"

#include <set>
#include <string>
#include <vector>

namespace testsupport {

using TsSection = SectionReassembler::Section;

// The bytes of a file; empty when it cannot be read.
std::vector<unsigned char> readFile(const std::string& path);

// Every whole section of the 188-byte packets, in order of completion; only PIDs in pids
// when that set is not empty.
std::vector<TsSection> reassembleSections(const std::vector<unsigned char>& ts, const std::set<unsigned>& pids = {});

// The sections of a file of raw sections back to back (PID given as 0x1FFF).
std::vector<TsSection> splitSectionFile(const std::vector<unsigned char>& bytes);

// The sections of a fixture file: raw sections for ".bin", else a transport stream.
std::vector<TsSection> sectionsOfFixture(const std::string& path);

}  // namespace testsupport

#endif
