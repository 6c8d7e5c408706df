#include "slx/guide/EITEventTimeRange.h"

namespace {

bool isBcd(unsigned char b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; }
// A byte whose nibbles are both decimal digits, else 0.
unsigned bcd(unsigned char b) { return isBcd(b) ? (b >> 4) * 10u + (b & 0x0Fu) : 0u; }
bool bcdBelow(unsigned char b, unsigned limit) { return isBcd(b) && bcd(b) < limit; }

}  // namespace

EITEventTimeRange::EITEventTimeRange(unsigned start, unsigned end) : m_start(start), m_end(end) {
    if (end < start) clear();
}

void EITEventTimeRange::set(const DateTime& start, unsigned duration) {
    m_start = start.cTime32();
    m_end = m_start + duration;
    if (m_end < m_start) clear();
}

void EITEventTimeRange::set(const unsigned char* b) {
    if (b == nullptr) {
        clear();
        return;
    }
    unsigned mjd = b[0] * 256u + b[1];
    m_start = (mjd - FIRST_MJD) * SECONDS_PER_DAY + bcd(b[2]) * 3600u + bcd(b[3]) * 60u + bcd(b[4]);
    m_end = m_start + bcd(b[5]) * 3600u + bcd(b[6]) * 60u + bcd(b[7]);
}

bool EITEventTimeRange::isValidTimeRangeData(const unsigned char* b) {
    if (b == nullptr) return false;
    unsigned mjd = b[0] * 256u + b[1];
    return mjd >= FIRST_MJD && bcdBelow(b[2], 24) && bcdBelow(b[3], 60) && bcdBelow(b[4], 60) && isBcd(b[5]) && isBcd(b[6]) &&
           bcdBelow(b[7], 60);
}

bool EITEventTimeRange::compare(const EITEventTimeRange& o, int type) const {
    if (type == INCLUDES) return includes(o);
    if (type == INTERSECTS) return intersectsWith(o);
    return false;
}

void EITEventTimeRange::grow(int seconds) {
    if (m_start != 0) m_start -= static_cast<unsigned>(seconds);
    if (m_end != INFINITE_END) m_end += static_cast<unsigned>(seconds);
}

void EITEventTimeRange::mergeWith(const EITEventTimeRange& o) {
    if (isEmpty()) {
        *this = o;
        return;
    }
    if (m_start == 0 || o.m_start <= m_start) m_start = o.m_start;
    if (m_end == 0 || m_end < o.m_end) m_end = o.m_end;
}
