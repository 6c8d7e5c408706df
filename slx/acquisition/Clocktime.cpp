/*
 * Keeps the offset from UTC, with one announced change to a next offset, and converts between UTC
 * and local time on both sides of that change. The constructor fills the state from a persistent
 * record that writeDataToNvram stores in the same layout. After that initialise must succeed
 * before an offset is set, since setting one takes the mutex. Country, region and user settings
 * end in internalSetOffset, which stores the offset and tells the observer.
 */
#include "slx/acquisition/Clocktime.h"

#include "slx/acquisition/AnyTimeOffsetObserver.h"
#include "profile/nvds/AnyPersistentStorage.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/clocktime", false);

// The countries whose announced offset change stays in force once it has passed.
const CountryCode s_keepChangeCountries[] = {13, 6, 22, 7, 9, 27, 15, 32, 37, 19, 30, 5};

// The record is little-endian whatever the processor.
void put32(unsigned char* p, uint32_t v) {
    for (unsigned i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
uint32_t get32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

enum : unsigned {
    AT_TAG = 0,
    AT_VERSION = 4,
    AT_OFFSET = 8,
    AT_NEXT_OFFSET = 12,
    AT_CHANGE_DATE = 16,
    AT_CHANGE_TIME = 20,
    AT_COUNTRY = 24,
    AT_REGION = 28,
    AT_STORED_UTC = 32
};

// Hours and minutes of an offset's BCD magnitude.
unsigned bcdField(uint32_t magnitude, unsigned shift) { return ((magnitude >> (shift + 4)) & 0xF) * 10 + ((magnitude >> shift) & 0xF); }

}  // namespace

Clocktime::Clocktime(AnyPersistentStorage& storage)
    : m_storage(storage),
      m_offset(UNKNOWN_OFFSET),
      m_changeDate(0),
      m_changeTime(0),
      m_nextOffset(UNKNOWN_OFFSET),
      m_country(0),
      m_region(0),
      m_storedUTC(0),
      m_userOffset(UNKNOWN_OFFSET),
      m_override(false),
      m_broadcastTimeKnown(false),
      m_recordLoaded(false) {
    // Without a readable record of the expected tag and version the initial values stand: both
    // offsets unknown, no change pending, m_recordLoaded false.
    unsigned char record[RECORD_SIZE];
    if (!m_storage.read(RECORD_TABLE, RECORD_KEY, 0, RECORD_SIZE, record)) return;
    if (get32(record + AT_TAG) != RECORD_TAG || get32(record + AT_VERSION) != RECORD_VERSION) return;
    m_offset = static_cast<int32_t>(get32(record + AT_OFFSET));
    m_nextOffset = static_cast<int32_t>(get32(record + AT_NEXT_OFFSET));
    m_changeDate = get16(record + AT_CHANGE_DATE);
    m_changeTime = get32(record + AT_CHANGE_TIME);
    m_country = get32(record + AT_COUNTRY);
    m_region = record[AT_REGION];
    m_storedUTC = get32(record + AT_STORED_UTC);
    m_recordLoaded = true;
}

bool Clocktime::initialise() { return m_rtc.initialise() && m_mutex.initialise(); }

DateTime Clocktime::getUTC(bool useStored) const {
    if (!m_broadcastTimeKnown && useStored) return getStoredUTCTime();
    return m_rtc.readClock();
}

DateTime Clocktime::getLocal(bool useStored) const {
    DateTime time = getUTC(useStored);
    TimeConversionAmbiguity ambiguity;
    convertUTCToLocal(time, ambiguity);
    return time;
}

void Clocktime::applyOffset(DateTime& time, int32_t offset) {
    // The sign is the integer's and the magnitude is BCD, so -0x013000 takes off 1 h 30 min. The
    // unknown offset is not negated; its low 24 bits go through the other branch.
    if (offset < 0 && offset != UNKNOWN_OFFSET) {
        time.decrementBCD(static_cast<unsigned>(-offset));
    } else {
        time.incrementBCD(static_cast<unsigned>(offset) & 0xFFFFFFu);
    }
}

namespace {

// Subtracts an offset: the inverse of applyOffset.
void removeOffset(DateTime& time, int32_t offset) {
    if (offset < 0 && offset != Clocktime::UNKNOWN_OFFSET) {
        time.incrementBCD(static_cast<unsigned>(-offset));
    } else {
        time.decrementBCD(static_cast<unsigned>(offset) & 0xFFFFFFu);
    }
}

}  // namespace

// At a backward change the d seconds before it and the d seconds after it give the same local
// times. With +2 h becoming +1 h at 01:00 UTC, d is 3600: 00:30 and 01:30 UTC both become 02:30,
// marked AMBIGUITY_FIRST and AMBIGUITY_SECOND.
void Clocktime::convertUTCToLocal(DateTime& time, TimeConversionAmbiguity& ambiguity) const {
    ambiguity = AMBIGUITY_NONE;
    int32_t offset = m_offset;
    if (m_changeDate != 0 && m_changeTime != 0) {
        DateTime change(m_changeDate, m_changeTime);
        DateTime before = change, after = change;
        applyOffset(before, m_offset);
        applyOffset(after, m_nextOffset);
        unsigned d = before.difference(after);
        if (time >= change) {
            offset = m_nextOffset;
            if (after < before && time.cTime32() < change.cTime32() + d) ambiguity = AMBIGUITY_SECOND;
        } else if (after < before && time.cTime32() >= change.cTime32() - d) {
            ambiguity = AMBIGUITY_FIRST;
        }
    }
    applyOffset(time, offset);
}

// Compares in local time: a and b are the change under the old and the new offset. For +1 h to +2
// h at 01:00 UTC they are 02:00 and 03:00, so 02:30 is CONVERSION_NONEXISTENT, yet still
// converted, to 00:30 UTC. For +2 h to +1 h, 02:30 occurs twice; with AMBIGUITY_NONE it is
// CONVERSION_AMBIGUOUS and taken as the second, 01:30 UTC.
void Clocktime::convertLocalToUTC(DateTime& time, TimeConversionStatus& status, const TimeConversionAmbiguity& ambiguity) const {
    status = CONVERSION_ORDINARY;
    int32_t offset = m_offset;
    if (m_changeDate != 0 && m_changeTime != 0) {
        DateTime change(m_changeDate, m_changeTime);
        DateTime a = change, b = change;
        applyOffset(a, m_offset);
        applyOffset(b, m_nextOffset);
        unsigned d = a.difference(b);
        if (b > a) {
            if (time >= a) {
                offset = m_nextOffset;
                if (time.cTime32() < a.cTime32() + d) status = CONVERSION_NONEXISTENT;
            }
        } else if (b < a && time >= b) {
            offset = m_nextOffset;
            if (time.cTime32() < b.cTime32() + d) {
                if (ambiguity == AMBIGUITY_NONE) {
                    status = CONVERSION_AMBIGUOUS;
                } else if (ambiguity == AMBIGUITY_FIRST) {
                    // Goes back by d because removeOffset below takes off the new offset: 02:30
                    // becomes 01:30, then 00:30 UTC.
                    time.decrement(d);
                }
            }
        }
    }
    removeOffset(time, offset);
}

// The offset belonged to the old country, so it is forgotten; setting the same country again keeps
// it.
bool Clocktime::setCountry(CountryCode country, AnyTimeOffsetObserver* observer, bool* notified) {
    if (country == m_country) return false;
    m_country = country;
    setUnknownOffsetFromUTC(observer, notified);
    return true;
}

bool Clocktime::setTimezone(Timezone timezone, AnyTimeOffsetObserver* observer, bool* notified) {
    // Just the low byte counts, so 0x0102 and 0x0202 are the same region; it fits the record's
    // single byte.
    unsigned region = timezone & 0xFFu;
    if (region == m_region) return false;
    m_region = region;
    setUnknownOffsetFromUTC(observer, notified);
    return true;
}

void Clocktime::setOffsetFromUTC(int32_t offset, AnyTimeOffsetObserver* observer, bool* notified) {
    m_userOffset = offset;
    internalSetOffset(offset, observer, notified);
}

// Returns whether the override is now on. Switching it off leaves m_userOffset, so switching it on
// again restores the user's offset.
bool Clocktime::overrideOffsetFromUTC(bool on, AnyTimeOffsetObserver* observer, bool* notified) {
    m_override = on;
    if (on) {
        internalSetOffset(m_userOffset, observer, notified);
        return true;
    }
    setUnknownOffsetFromUTC(observer, notified);
    return false;
}

void Clocktime::setUnknownOffsetFromUTC(AnyTimeOffsetObserver* observer, bool* notified) {
    internalSetOffset(UNKNOWN_OFFSET, observer, notified);
    m_nextOffset = UNKNOWN_OFFSET;
}

void Clocktime::internalSetOffset(int32_t offset, AnyTimeOffsetObserver* observer, bool* notified) {
    int32_t old = m_offset.exchange(offset);
    ZidadMutexLock lock(m_mutex);
    // With a notified flag, an unchanged offset is not reported again once the flag is set; with a
    // null flag it is reported on each call.
    if (observer == nullptr || (offset == old && notified != nullptr && *notified)) return;
    bool negative = offset < 0;
    unsigned hours = 0, minutes = 0;
    if (offset != UNKNOWN_OFFSET) {
        uint32_t magnitude = static_cast<uint32_t>(negative ? -offset : offset);
        hours = bcdField(magnitude, 16);
        minutes = bcdField(magnitude, 8);
    }
    observer->setTimeOffset(negative, hours, minutes);
    if (notified != nullptr) *notified = true;
}

// Clears a change whose moment is now or past, so that the conversions go back to m_offset alone.
// For a listed country it stays, and times from the change on keep using m_nextOffset.
void Clocktime::verifyNextChange(const DateTime& now) {
    if (m_changeDate == 0 || m_changeTime == 0) return;
    if (DateTime(m_changeDate, m_changeTime) > now) return;
    for (CountryCode keeps : s_keepChangeCountries) {
        if (keeps == m_country) return;
    }
    m_changeDate = 0;
    m_changeTime = 0;
}

bool Clocktime::writeDataToNvram() {
    // Zeroed first because the date and the region fill just part of their four-byte slots. The
    // constructor reads this layout back, so both must change together, with a new RECORD_VERSION
    // to have older records rejected.
    unsigned char record[RECORD_SIZE] = {};
    put32(record + AT_TAG, RECORD_TAG);
    put32(record + AT_VERSION, RECORD_VERSION);
    put32(record + AT_OFFSET, static_cast<uint32_t>(m_offset.load()));
    put32(record + AT_NEXT_OFFSET, static_cast<uint32_t>(m_nextOffset));
    put16(record + AT_CHANGE_DATE, m_changeDate);
    put32(record + AT_CHANGE_TIME, m_changeTime);
    put32(record + AT_COUNTRY, m_country);
    record[AT_REGION] = static_cast<unsigned char>(m_region);
    put32(record + AT_STORED_UTC, m_storedUTC.load());
    if (!m_storage.write(RECORD_TABLE, RECORD_KEY, 0, RECORD_SIZE, record)) return false;
    m_recordLoaded = true;
    return true;
}
