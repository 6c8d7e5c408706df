// Clocktime: the middleware's system clock. It reads and sets UTC through the porting layer's
// real-time clock, keeps the local time offset of the receiver's country and region with the
// announced next offset change, converts between UTC and local time across that change, and
// keeps a 36-byte record (offsets, change, country, region, last stored UTC) under key 0 of
// table 3 of the data store, so that a restarted receiver knows its offset and an approximate
// time before broadcast time arrives.
//
// Offsets are signed 32-bit values whose magnitude is a BCD hhmmss (+0x010000 is one hour ahead
// of UTC); 0x80000000 is unknown and applies as zero. The time keeper owns the clock and calls
// its setters and conversions under its own lock; the clock has no lock around its fields.
#ifndef SLX_CLOCKTIME_H
#define SLX_CLOCKTIME_H

#include "slx/acquisition/TimeConversion.h"
#include "slx/acquisition/ZazRealTimeClock.h"
#include "slx/core/CountryIF.h"
#include "utilities/DateTime.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <cstdint>

class AnyPersistentStorage;
class AnyTimeOffsetObserver;

class Clocktime {
public:
    enum : int32_t { UNKNOWN_OFFSET = static_cast<int32_t>(0x80000000u) };
    enum : uint32_t { RECORD_TABLE = 3, RECORD_KEY = 0, RECORD_SIZE = 36, RECORD_TAG = 0, RECORD_VERSION = 4 };

    // Loads the record (ignored when missing, unreadable or not tag 0 version 4).
    explicit Clocktime(AnyPersistentStorage& storage);

    bool initialise();

    // The stored UTC while broadcast time is not known and useStored is set, else the clock.
    DateTime getUTC(bool useStored) const;
    DateTime getLocal(bool useStored) const;
    void writeClock(const DateTime& time) { m_rtc.writeClock(time); }

    void convertUTCToLocal(DateTime& time, TimeConversionAmbiguity& ambiguity) const;
    void convertLocalToUTC(DateTime& time, TimeConversionStatus& status, const TimeConversionAmbiguity& ambiguity) const;

    bool isLocalTimeOffsetKnown() const { return m_offset != UNKNOWN_OFFSET; }
    bool isBroadcastTimeKnown() const { return m_broadcastTimeKnown; }
    void setIsBroadcastTimeKnown(bool known) { m_broadcastTimeKnown = known; }
    bool isNvramTimeLoaded() const { return m_recordLoaded; }

    // Each setter that may change the current offset tells the observer (when given) through
    // internalSetOffset.
    bool setCountry(CountryCode country, AnyTimeOffsetObserver* observer, bool* notified);
    bool setTimezone(Timezone timezone, AnyTimeOffsetObserver* observer, bool* notified);
    void setOffsetFromUTC(int32_t offset, AnyTimeOffsetObserver* observer, bool* notified);
    bool overrideOffsetFromUTC(bool on, AnyTimeOffsetObserver* observer, bool* notified);
    void setUnknownOffsetFromUTC(AnyTimeOffsetObserver* observer, bool* notified);
    void internalSetOffset(int32_t offset, AnyTimeOffsetObserver* observer, bool* notified);
    // Drops an announced change that lies in the past, except for the countries that keep it.
    void verifyNextChange(const DateTime& now);
    bool writeDataToNvram();

    bool getOverrideOffset() const { return m_override; }
    unsigned getCountryRegionId() const { return m_region; }
    CountryCode getCountryCode() const { return m_country; }
    int32_t getLocalOffsetInBcdTime() const { return m_offset; }
    int32_t getNextLocalOffsetInBcdTime() const { return m_nextOffset; }
    void setNextLocalOffsetInBcdTime(int32_t offset) { m_nextOffset = offset; }
    unsigned short getDateOfNextChange() const { return m_changeDate; }
    void setDateOfNextChange(unsigned short date) { m_changeDate = date; }
    unsigned getTimeOfNextChange() const { return m_changeTime; }
    void setTimeOfNextChange(unsigned time) { m_changeTime = time; }
    DateTime getStoredUTCTime() const { return DateTime(m_storedUTC.load()); }
    void setStoredUTCTime(const DateTime& time) { m_storedUTC = time.cTime32(); }

    // Applies an offset to a time: forward for a positive offset, back for a negative one.
    static void applyOffset(DateTime& time, int32_t offset);

private:
    ZazRealTimeClock m_rtc;
    AnyPersistentStorage& m_storage;
    std::atomic<int32_t> m_offset;
    unsigned short m_changeDate;
    unsigned m_changeTime;
    int32_t m_nextOffset;
    CountryCode m_country;
    unsigned m_region;
    std::atomic<unsigned> m_storedUTC;
    int32_t m_userOffset;
    bool m_override;
    std::atomic<bool> m_broadcastTimeKnown;
    bool m_recordLoaded;
    ZidadMutex m_mutex;  // held while an offset observer is told
};

#endif
