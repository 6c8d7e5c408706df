// EITEventTimeRange: the time an event covers, start <= t < end, in seconds since 1970-01-01
// UTC (the 32-bit scale of DateTime). The cleared range is 0 to 0; the infinite range 0 to
// 0xFFFFFFFF. A value type without locks.
#ifndef SLX_EITEVENTTIMERANGE_H
#define SLX_EITEVENTTIMERANGE_H

#include "utilities/DateTime.h"

class EITEventTimeRange {
public:
    enum CompareType { INCLUDES = 0, INTERSECTS = 1 };
    enum : unsigned { INFINITE_END = 0xFFFFFFFFu, FIRST_MJD = 40587u, SECONDS_PER_DAY = 86400u };

    EITEventTimeRange() : m_start(0), m_end(0) {}
    // That range, or the cleared one when end lies before start.
    EITEventTimeRange(unsigned start, unsigned end);
    // start plus duration; the cleared range when the end would wrap past 2^32.
    EITEventTimeRange(const DateTime& start, unsigned duration) { set(start, duration); }
    // From the eight broadcast bytes of an event entry that begin at its start date (16-bit
    // MJD, BCD start time, BCD duration); null gives the cleared range. Nothing is checked.
    explicit EITEventTimeRange(const unsigned char* bytes) { set(bytes); }

    void set(const DateTime& start, unsigned duration);
    void set(const unsigned char* bytes);
    // Whether the eight bytes hold a valid start (MJD from 1970 on, hours 00-23, minutes and
    // seconds 00-59) and duration (hours and minutes any BCD 00-99, seconds 00-59).
    static bool isValidTimeRangeData(const unsigned char* bytes);

    void makeInfinite() {
        m_start = 0;
        m_end = INFINITE_END;
    }
    void clear() { m_start = m_end = 0; }
    bool isEmpty() const { return m_start == m_end; }
    bool isInfinite() const { return m_start == 0 && m_end == INFINITE_END; }
    unsigned cStartTime() const { return m_start; }
    unsigned cEndTime() const { return m_end; }
    unsigned duration() const { return m_end - m_start; }
    unsigned secondsSinceMidnight() const { return m_start % SECONDS_PER_DAY; }

    bool operator==(const EITEventTimeRange& o) const { return m_start == o.m_start && m_end == o.m_end; }
    bool operator!=(const EITEventTimeRange& o) const { return !(*this == o); }
    bool includes(const EITEventTimeRange& o) const { return o.m_start >= m_start && o.m_end <= m_end; }
    // Ranges that only touch do not intersect.
    bool intersectsWith(const EITEventTimeRange& o) const { return m_start < o.m_end && o.m_start < m_end; }
    bool startsBefore(const EITEventTimeRange& o) const { return m_start < o.m_start; }
    bool endsBeforeOrAtStart(const EITEventTimeRange& o) const { return m_end <= o.m_start; }
    // INCLUDES or INTERSECTS; any other type is false.
    bool compare(const EITEventTimeRange& o, int type) const;

    // Moves the start back and the end on by seconds; an open start (0) or end (0xFFFFFFFF)
    // stays. Unsigned arithmetic without clamping.
    void grow(int seconds);
    // The union of both ranges, a start or end of 0 counting as unset; an empty range becomes
    // a copy of the other.
    void mergeWith(const EITEventTimeRange& o);

private:
    unsigned m_start;
    unsigned m_end;
};

#endif
