// Builds related content table sections for the tests: links of a media URI with promotional
// texts and an icon, the section's own descriptor loop, and the bit that says the table applies
// to any service.
#ifndef TESTS_SUPPORT_RCTSECTIONBUILDER_H
#define TESTS_SUPPORT_RCTSECTIONBUILDER_H

#include "tests/support/SectionBuilder.h"
#include "utilities/QuoltCrc.h"

#include <string>
#include <utility>
#include <vector>

namespace testrct {

using testsection::Bytes;
using testsection::operator+;
using testsection::text;

struct Link {
    unsigned linkType = 0;
    unsigned scheme = 2;
    unsigned term = 2;
    std::string uri = "/series/1";
    std::vector<std::pair<const char*, std::string>> items;
    bool defaultIcon = false;
    unsigned iconId = 0;
    Bytes descriptors;
};

// Packs the link type into four bits, the scheme into six and the term into twelve, so larger
// values spill into other fields or are cut. The default link starts 0C 20 02. The URI's length
// has a single byte, which limits it to 255 characters.
inline Bytes linkBytes(const Link& l) {
    Bytes info = {static_cast<unsigned char>((l.linkType << 4) | 0x0C | (l.scheme >> 4)),
                  static_cast<unsigned char>(((l.scheme & 0x0F) << 4) | (l.term >> 8)), static_cast<unsigned char>(l.term), 0x11,
                  static_cast<unsigned char>(l.uri.size())};
    info = info + text(l.uri.c_str());
    // The count shares its byte with two set bits, which leaves room for 63 items.
    info.push_back(static_cast<unsigned char>(0xC0 | l.items.size()));
    for (const auto& item : l.items) {
        info = info + text(item.first) + Bytes{static_cast<unsigned char>(item.second.size())} + text(item.second.c_str());
    }
    unsigned n = static_cast<unsigned>(l.descriptors.size());
    // Flag, icon id and the length's top four bits share a byte: a default icon with id 3 and five
    // descriptor bytes gives B0 05. The id must stay below 8 to keep off the flag.
    info = info + Bytes{static_cast<unsigned char>((l.defaultIcon ? 0x80 : 0x00) | (l.iconId << 4) | (n >> 8)), static_cast<unsigned char>(n)} +
           l.descriptors;
    // The length leaves out its own two bytes, so it can only be written once the rest is built.
    return Bytes{static_cast<unsigned char>(0xF0 | (info.size() >> 8)), static_cast<unsigned char>(info.size())} + info;
}

inline Bytes rctSection(unsigned service, const std::vector<Link>& links, const Bytes& own, bool anyService = false, unsigned sectionNo = 0,
                        unsigned lastSectionNo = 0, unsigned version = 0) {
    testsection::Header h;
    h.tid = 0x76;
    h.tidxt = service;
    h.sectionNo = sectionNo;
    h.lastSectionNo = lastSectionNo;
    h.version = version;
    Bytes body = {0x00, 0x05, static_cast<unsigned char>(links.size())};
    for (const Link& l : links) body = body + linkBytes(l);
    body = body + testsection::loop(own);
    Bytes s = testsection::make(h, body);
    if (anyService) {
        s[1] |= 0x40;
        // The bit just set lies in the bytes the CRC covers, so the old four CRC bytes are dropped
        // and a new value is appended, high byte first.
        s.resize(s.size() - 4);
        unsigned long crc = Quolt_CalculateCrcValue(0xFFFFFFFFul, s.data(), static_cast<unsigned>(s.size()));
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<unsigned char>(crc >> shift));
    }
    return s;
}

}  // namespace testrct

#endif
