// The time of the broadcast: UTC as the tables carry it (a 16-bit modified Julian date and six
// BCD digits), the time and date section and the time offset section with its local time offset
// descriptors.
#ifndef PLATFORM_BROADCAST_TIMESECTIONS_H
#define PLATFORM_BROADCAST_TIMESECTIONS_H

#include "platform/broadcast/SectionBuilder.h"

#include <cstdint>
#include <string>

namespace sectionbuilder {

enum : unsigned { TDT_TABLE_ID = 0x70, TOT_TABLE_ID = 0x73, TIME_PID = 0x14 };

inline unsigned char bcdByte(unsigned v) { return static_cast<unsigned char>((v / 10) << 4 | (v % 10)); }

// Seconds since 1970-01-01 UTC as MJD and BCD hours, minutes and seconds (5 bytes).
inline void writeUtc(int64_t utc, unsigned char* out) {
    int64_t day = utc >= 0 ? utc / 86400 : (utc - 86399) / 86400;
    int64_t second = utc - day * 86400;
    unsigned mjd = static_cast<unsigned>(day + 40587);
    out[0] = static_cast<unsigned char>(mjd >> 8);
    out[1] = static_cast<unsigned char>(mjd);
    out[2] = bcdByte(unsigned(second / 3600));
    out[3] = bcdByte(unsigned(second / 60 % 60));
    out[4] = bcdByte(unsigned(second % 60));
}

inline Bytes utcBytes(int64_t utc) {
    Bytes b(5);
    writeUtc(utc, b.data());
    return b;
}

// The time and date section.
inline Bytes tdt(int64_t utc) {
    Bytes s = {static_cast<unsigned char>(TDT_TABLE_ID), 0x70, 0x05};
    return s + utcBytes(utc);
}

// The time offset section with its descriptor loop, CRC_32 last.
inline Bytes tot(int64_t utc, const Bytes& descriptors) {
    unsigned length = static_cast<unsigned>(5 + 2 + descriptors.size() + 4);
    Bytes s = {static_cast<unsigned char>(TOT_TABLE_ID), static_cast<unsigned char>(0x70 | (length >> 8)),
               static_cast<unsigned char>(length)};
    s = s + utcBytes(utc) + loop(descriptors);
    appendCrc(s);
    return s;
}

// One entry of a local time offset descriptor: offsets in minutes (negative west of Greenwich),
// the change at timeOfChange (UTC).
struct LocalTimeOffset {
    std::string country;  // three letters
    unsigned region = 0;
    int offsetMinutes = 0;
    int64_t timeOfChange = 0;
    int nextOffsetMinutes = 0;
};

inline Bytes localTimeOffsets(const std::vector<LocalTimeOffset>& entries) {
    auto hhmm = [](int minutes) {
        unsigned m = static_cast<unsigned>(minutes < 0 ? -minutes : minutes);
        return Bytes{bcdByte(m / 60), bcdByte(m % 60)};
    };
    Bytes p;
    for (const LocalTimeOffset& e : entries) {
        int polarity = e.offsetMinutes < 0 ? 1 : 0;
        p = p + text(e.country.c_str()) + Bytes{static_cast<unsigned char>((e.region & 0x3F) << 2 | 0x02 | polarity)} +
            hhmm(e.offsetMinutes) + utcBytes(e.timeOfChange) + hhmm(e.nextOffsetMinutes);
    }
    return descriptor(0x58, p);
}

}  // namespace sectionbuilder

#endif
