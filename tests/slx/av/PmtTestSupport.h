// PMTs for the audio tests: a PMT object from whole sections, and the PMT sections of the first
// programme of a transport stream file.
#ifndef TESTS_SLX_AV_PMTTESTSUPPORT_H
#define TESTS_SLX_AV_PMTTESTSUPPORT_H

#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "tests/support/SectionReassembler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace audiotest {

typedef std::vector<unsigned char> Bytes;

// A PMT of the sections' programme; null without sections.
inline std::unique_ptr<PMT> pmtOf(const std::vector<Bytes>& sections, unsigned pmtPid = 0x100) {
    if (sections.empty() || sections[0].size() < 5) return nullptr;
    unsigned programme = (sections[0][3] << 8) | sections[0][4];
    std::unique_ptr<PMT> pmt(new PMT(pmtPid, programme));
    for (const Bytes& b : sections) EXPECT_TRUE(pmt->insert(RawSection(pmtPid, b.data(), static_cast<unsigned>(b.size()))));
    return pmt;
}

// The PMT section of the first programme of the file's PAT, and its PID; empty when none.
inline std::vector<Bytes> pmtSectionsOf(const std::string& path, unsigned* pmtPid) {
    std::vector<testsupport::TsSection> sections = testsupport::sectionsOfFixture(path);
    for (const testsupport::TsSection& s : sections) {
        if (s.pid != 0 || s.bytes.size() < 16 || s.bytes[0] != 0x00) continue;
        for (size_t i = 8; i + 8 <= s.bytes.size(); i += 4) {
            unsigned programme = (s.bytes[i] << 8) | s.bytes[i + 1];
            if (programme == 0) continue;
            *pmtPid = ((s.bytes[i + 2] & 0x1Fu) << 8) | s.bytes[i + 3];
            for (const testsupport::TsSection& p : sections) {
                if (p.pid == *pmtPid && !p.bytes.empty() && p.bytes[0] == 0x02) return {p.bytes};
            }
        }
    }
    return {};
}

inline std::unique_ptr<PMT> pmtOfFile(const std::string& path) {
    unsigned pmtPid = 0;
    std::vector<Bytes> sections = pmtSectionsOf(path, &pmtPid);
    return pmtOf(sections, pmtPid);
}

}  // namespace audiotest

#endif
