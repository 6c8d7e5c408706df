// Builds sections: a long-form header, a body and a correct CRC_32, and the bodies and
// descriptors of the common tables. Used by the demo broadcast tool, the broadcast clock of the
// simulated tuners and the tests.
#ifndef PLATFORM_BROADCAST_SECTIONBUILDER_H
#define PLATFORM_BROADCAST_SECTIONBUILDER_H

#include "utilities/QuoltCrc.h"

#include <vector>

namespace sectionbuilder {

struct Header {
    unsigned tid = 0x00;
    unsigned tidxt = 1;
    unsigned version = 0;
    unsigned sectionNo = 0;
    unsigned lastSectionNo = 0;
    bool syntax = true;
    bool current = true;
};

// Appends the CRC_32 over the section's bytes so far.
inline void appendCrc(std::vector<unsigned char>& s) {
    unsigned long crc = Quolt_CalculateCrcValue(0xFFFFFFFFul, s.data(), static_cast<unsigned>(s.size()));
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<unsigned char>(crc >> shift));
}

// The section with header h, the body bytes and the CRC_32 over both.
inline std::vector<unsigned char> make(const Header& h, const std::vector<unsigned char>& body) {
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
    appendCrc(s);
    return s;
}

// A PAT section body of (program_number, PID) pairs.
inline std::vector<unsigned char> patBody(const std::vector<std::pair<unsigned, unsigned>>& programmes) {
    std::vector<unsigned char> b;
    for (const auto& p : programmes) {
        b.push_back(static_cast<unsigned char>(p.first >> 8));
        b.push_back(static_cast<unsigned char>(p.first));
        b.push_back(static_cast<unsigned char>(0xE0 | (p.second >> 8)));
        b.push_back(static_cast<unsigned char>(p.second));
    }
    return b;
}

// One elementary stream entry of a PMT.
struct Stream {
    unsigned type;
    unsigned pid;
    std::vector<unsigned char> descriptors;
};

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

typedef std::vector<unsigned char> Bytes;

// One descriptor: tag, length and payload.
inline Bytes descriptor(unsigned tag, const Bytes& payload) {
    Bytes d = {static_cast<unsigned char>(tag), static_cast<unsigned char>(payload.size())};
    d.insert(d.end(), payload.begin(), payload.end());
    return d;
}

// An extension descriptor (tag 0x7F): the extension tag, then the payload.
inline Bytes extension(unsigned extensionTag, const Bytes& payload) {
    Bytes p = {static_cast<unsigned char>(extensionTag)};
    p.insert(p.end(), payload.begin(), payload.end());
    return descriptor(0x7F, p);
}

// A private data specifier descriptor.
inline Bytes specifier(unsigned value) {
    return descriptor(0x5F, {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                             static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)});
}

// The bytes of a text.
inline Bytes text(const char* s) {
    Bytes b;
    while (*s != '\0') b.push_back(static_cast<unsigned char>(*s++));
    return b;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A descriptor loop led by its 12-bit length field (4 reserved bits set).
inline Bytes loop(const Bytes& descriptors) {
    Bytes b = {static_cast<unsigned char>(0xF0 | (descriptors.size() >> 8)), static_cast<unsigned char>(descriptors.size())};
    return b + descriptors;
}

// One service of an SDT.
struct Service {
    unsigned id;
    Bytes descriptors;
    unsigned runningStatus = 4;
    bool scrambled = false;
    bool eitPresentFollowing = true;
    bool eitSchedule = false;
};

inline Bytes sdtBody(unsigned originalNetworkId, const std::vector<Service>& services) {
    Bytes b = {static_cast<unsigned char>(originalNetworkId >> 8), static_cast<unsigned char>(originalNetworkId), 0xFF};
    for (const Service& s : services) {
        b.push_back(static_cast<unsigned char>(s.id >> 8));
        b.push_back(static_cast<unsigned char>(s.id));
        b.push_back(static_cast<unsigned char>(0xFC | (s.eitSchedule ? 2 : 0) | (s.eitPresentFollowing ? 1 : 0)));
        unsigned loopLength = static_cast<unsigned>(s.descriptors.size());
        b.push_back(static_cast<unsigned char>((s.runningStatus << 5) | (s.scrambled ? 0x10 : 0) | (loopLength >> 8)));
        b.push_back(static_cast<unsigned char>(loopLength));
        b = b + s.descriptors;
    }
    return b;
}

// One transport stream entry of a NIT or BAT.
struct TransportStream {
    unsigned tsid;
    unsigned onid;
    Bytes descriptors;
};

// The body of a NIT or BAT: the leading (network or bouquet) loop, then the transport streams.
inline Bytes networkBody(const Bytes& leading, const std::vector<TransportStream>& streams) {
    Bytes entries;
    for (const TransportStream& t : streams) {
        entries = entries + Bytes{static_cast<unsigned char>(t.tsid >> 8), static_cast<unsigned char>(t.tsid),
                                  static_cast<unsigned char>(t.onid >> 8), static_cast<unsigned char>(t.onid)};
        entries = entries + loop(t.descriptors);
    }
    return loop(leading) + loop(entries);
}

}  // namespace sectionbuilder

#endif
