// DateTime: a UTC instant in whole seconds since 1970-01-01 00:00:00 (Modified Julian Date
// 40587), with the conversions from and to the broadcast forms of the DVB time tables (a 16-bit
// Modified Julian Date and a 24-bit BCD time of day) and calendar accessors. No leap seconds;
// the unsigned 32-bit count ends in 2106. Month and day of month count from 0, weekday 0 is
// Sunday, years are full years, hours run 0 to 23. Time zones belong to the system clock, not
// here.
#ifndef UTILITIES_DATETIME_H
#define UTILITIES_DATETIME_H

#include <ctime>

class DateTime {
public:
    // 1970-01-01 00:00:00.
    DateTime() : m_seconds(0) {}
    explicit DateTime(unsigned int seconds) : m_seconds(seconds) {}
    // A broadcast time: Modified Julian Date and BCD hhmmss. The 16-bit date wraps to 0 after
    // 2038-04-22: a date below 1970 (MJD 40587) is read as after the wrap (MJD + 65536).
    DateTime(unsigned short mjd, unsigned int bcd);
    // A calendar time, month and day from 0, all values unchecked. Dates before 1970 give the
    // date part 0.
    DateTime(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second);

    // The value 0, used for "no time known".
    static const DateTime invalid;

    unsigned year() const;
    unsigned month() const;
    unsigned day() const;
    unsigned dayOfWeek() const { return (dayNumber() + 4) % 7; }
    unsigned hour() const { return m_seconds / 3600 % 24; }
    unsigned minutes() const { return m_seconds / 60 % 60; }
    unsigned seconds() const { return m_seconds % 60; }
    unsigned secondsSinceMidnight() const { return m_seconds % 86400; }

    unsigned short modifiedJulianDate() const;
    unsigned bcdTime() const;

    time_t cTime() const { return static_cast<time_t>(m_seconds); }
    unsigned cTime32() const { return m_seconds; }

    unsigned increment(unsigned s) { return m_seconds += s; }
    unsigned decrement(unsigned s) { return m_seconds -= s; }
    unsigned incrementBCD(unsigned bcd);
    unsigned decrementBCD(unsigned bcd);

    unsigned difference(const DateTime& other) const;
    int compare(const DateTime& other) const;

    bool operator==(const DateTime& other) const { return m_seconds == other.m_seconds; }
    bool operator!=(const DateTime& other) const { return m_seconds != other.m_seconds; }
    bool operator<(const DateTime& other) const { return m_seconds < other.m_seconds; }
    bool operator<=(const DateTime& other) const { return m_seconds <= other.m_seconds; }
    bool operator>(const DateTime& other) const { return m_seconds > other.m_seconds; }
    bool operator>=(const DateTime& other) const { return m_seconds >= other.m_seconds; }

    // "dd/mm/yy  hh:mm    "; false when buf holds fewer than 40 bytes.
    bool convertToString(char* buf, unsigned len) const;
    // convertToString followed by a duration ("1h 2m", "45s", "2m", "2m 5s"); false when buf
    // holds fewer than 50 bytes.
    bool convertToStringWithDuration(char* buf, unsigned len, unsigned durationSeconds) const;

private:
    unsigned dayNumber() const { return m_seconds / 86400; }

    unsigned m_seconds;
};

// Splits a 24-bit BCD time hhmmss into its fields (each 10 x high nibble + low nibble, nibbles
// above 9 used as they are).
void convertFromBCDTime(unsigned bcd, unsigned& hours, unsigned& minutes, unsigned& seconds);
// The same time as one count of seconds.
void convertFromBCDTime(unsigned bcd, unsigned& seconds);

// The DateTime of the 5-byte UTC field of the broadcast time and event tables (MJD high, MJD
// low, BCD hours, minutes, seconds); 0 for a null pointer.
DateTime c5DateTime(const unsigned char* p);

#endif
