// Builds long-form sections for the tests: a header, a body and a correct CRC_32.
#ifndef TESTS_SLX_SECTIONBUILDER_H
#define TESTS_SLX_SECTIONBUILDER_H

#include "utilities/QuoltCrc.h"

#include <vector>

namespace testsection {

// The defaults describe a current section 0 of 0. make() cuts values to their field width without
// complaint, so version 33 is written as 1.
struct Header {
    unsigned tid = 0x00;
    unsigned tidxt = 1;
    unsigned version = 0;
    unsigned sectionNo = 0;
    unsigned lastSectionNo = 0;
    // False clears only the syntax bit; make() still writes the long header and the CRC_32.
    bool syntax = true;
    bool current = true;
};

// The section with header h, the body bytes and the CRC_32 over both.
inline std::vector<unsigned char> make(const Header& h, const std::vector<unsigned char>& body) {
    // Five header bytes follow the length field, then the body and four CRC bytes: an 8-byte body
    // gives 17. The field has 12 bits, so a body may have at most 4086 bytes.
    unsigned length = static_cast<unsigned>(5 + body.size() + 4);
    std::vector<unsigned char> s = {
        static_cast<unsigned char>(h.tid),
        static_cast<unsigned char>((h.syntax ? 0x80 : 0x00) | 0x30 | ((length >> 8) & 0x0F)),
        static_cast<unsigned char>(length),
        static_cast<unsigned char>(h.tidxt >> 8),
        static_cast<unsigned char>(h.tidxt),
        static_cast<unsigned char>(0xC0 | ((h.version & 0x1F) << 1) | (h.current ? 1 : 0)),
        static_cast<unsigned char>(h.sectionNo),
        static_cast<unsigned char>(h.lastSectionNo)};
    for (unsigned char byte : body) s.push_back(byte);
    unsigned long crc = Quolt_CalculateCrcValue(0xFFFFFFFFul, s.data(), static_cast<unsigned>(s.size()));
    // The CRC goes out highest byte first: 0x12345678 is appended as 12 34 56 78.
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<unsigned char>(crc >> shift));
    return s;
}

// A PAT section body of (program_number, PID) pairs.
inline std::vector<unsigned char> patBody(const std::vector<std::pair<unsigned, unsigned>>& programmes) {
    std::vector<unsigned char> b;
    for (const auto& p : programmes) {
        b.push_back(static_cast<unsigned char>(p.first >> 8));
        b.push_back(static_cast<unsigned char>(p.first));
        // The three reserved bits are set above a 13-bit PID: 0x0100 becomes E1 00.
        b.push_back(static_cast<unsigned char>(0xE0 | (p.second >> 8)));
        b.push_back(static_cast<unsigned char>(p.second));
    }
    return b;
}

// One elementary stream entry of a PMT.
struct Stream {
    unsigned type;
    unsigned pid;
    // Ready-made descriptors end to end, each with its own tag and length.
    std::vector<unsigned char> descriptors;
};

// Both descriptor lengths count bytes, not descriptors: {0x52, 0x01, 0x07} is announced as F0 03.
// An empty list is written as F0 00 and the next field follows at once.
inline std::vector<unsigned char> pmtBody(unsigned pcrPid, const std::vector<unsigned char>& programmeDescriptors,
                                          const std::vector<Stream>& streams) {
    std::vector<unsigned char> b = {
        static_cast<unsigned char>(0xE0 | (pcrPid >> 8)), static_cast<unsigned char>(pcrPid),
        static_cast<unsigned char>(0xF0 | (programmeDescriptors.size() >> 8)),
        static_cast<unsigned char>(programmeDescriptors.size())};
    for (unsigned char byte : programmeDescriptors) b.push_back(byte);
    for (const Stream& s : streams) {
        b.push_back(static_cast<unsigned char>(s.type));
        b.push_back(static_cast<unsigned char>(0xE0 | (s.pid >> 8)));
        b.push_back(static_cast<unsigned char>(s.pid));
        b.push_back(static_cast<unsigned char>(0xF0 | (s.descriptors.size() >> 8)));
        b.push_back(static_cast<unsigned char>(s.descriptors.size()));
        for (unsigned char byte : s.descriptors) b.push_back(byte);
    }
    return b;
}

}  // namespace testsection

#endif
