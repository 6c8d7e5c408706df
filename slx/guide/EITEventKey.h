// EITEventKey: the identity and state of a stored event: its time range, event id, the flags
// byte (bit 7 actual table, bits 6-5 the event state, bits 4-0 the EIT version), the running
// status, the free-CA-mode bit and the three-letter language in which its texts were chosen.
#ifndef SLX_EITEVENTKEY_H
#define SLX_EITEVENTKEY_H

#include "slx/core/LanguageCode.h"
#include "slx/guide/EITEventTimeRange.h"

// How much of an event's descriptor loop a record keeps.
enum EventState { EVENT_NOT_WANTED = 0, EVENT_BASIC = 1, EVENT_FULL = 2 };

// The running status as broadcast, 0 to 6 (the reserved 7 is read as 6).
typedef unsigned char RunningStatus;

class EITEventKey {
public:
    // Bits of isEquivalentTo's mask.
    enum : unsigned short {
        SAME_STATE = 0x01,
        INTERSECTING_RANGE = 0x02,
        SAME_VERSION = 0x08,
        SAME_ACTUAL_FLAG = 0x10,
        SAME_LANGUAGE = 0x20,
        SAME_EVENT_ID = 0x40
    };

    EITEventKey();
    // State 0, running status 0, not scrambled, language "und"; the low 5 bits of version.
    EITEventKey(unsigned short eventId, const EITEventTimeRange& range, unsigned char version, bool actual);

    void setState(EventState state) { m_flags = static_cast<unsigned char>((m_flags & 0x9F) | ((state & 3) << 5)); }
    void setLanguageCode(const LanguageCode& language);
    void setRunningStatus(RunningStatus status) { m_runningStatus = status; }
    void setScrambled(bool scrambled) { m_scrambled = scrambled; }
    void setTimeRange(const EITEventTimeRange& range) { m_range = range; }

    const EITEventTimeRange& timeRange() const { return m_range; }
    unsigned short eventId() const { return m_eventId; }
    unsigned char version() const { return m_flags & 0x1F; }
    bool isActual() const { return (m_flags & 0x80) != 0; }
    EventState state() const { return static_cast<EventState>((m_flags >> 5) & 3); }
    LanguageCode languageCode() const;
    RunningStatus runningStatus() const { return m_runningStatus; }
    bool isScrambled() const { return m_scrambled; }

    // Actual flags, event ids, states, ranges and versions equal, and the languages equal once
    // normalised; running status and scrambled flag are not compared.
    bool operator==(const EITEventKey& other) const;
    bool operator!=(const EITEventKey& other) const { return !(*this == other); }
    // Mask 2 alone: the ranges intersect. Otherwise every test whose bit is set holds (bits not
    // listed above are ignored; mask 0 is always true).
    bool isEquivalentTo(const EITEventKey& other, unsigned short mask) const;

private:
    bool sameLanguage(const EITEventKey& other) const;

    EITEventTimeRange m_range;
    unsigned short m_eventId;
    unsigned char m_flags;
    RunningStatus m_runningStatus;
    bool m_scrambled;
    char m_language[3];
};

#endif
