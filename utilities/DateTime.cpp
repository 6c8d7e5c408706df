#include "utilities/DateTime.h"

#include "utilities/ModifiedJulianDate.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

static QuoltTracer s_tracer("utilities/datetime", false);

namespace {

const unsigned MJD_1970 = 40587;
const unsigned SECONDS_PER_DAY = 86400;

// Seconds since 1970 of the start of a day given as Modified Julian Date; 0 before 1970.
unsigned datePart(unsigned mjd) { return mjd < MJD_1970 ? 0 : (mjd - MJD_1970) * SECONDS_PER_DAY; }

// The 16-bit date of the broadcast tables wraps to 0 after 2038-04-22 (MJD 65535). No broadcast
// names a day before 1970, so a date below MJD 40587 is one after the wrap: 65536 days later.
// The seconds stay an unsigned 32-bit count, good to 2106.
unsigned broadcastDatePart(unsigned short mjd) { return datePart(mjd < MJD_1970 ? mjd + 65536u : mjd); }

unsigned bcdByte(unsigned value) { return (value / 10) << 4 | (value % 10); }

}  // namespace

const DateTime DateTime::invalid;

DateTime::DateTime(unsigned short mjd, unsigned int bcd) {
    unsigned timeOfDay;
    convertFromBCDTime(bcd, timeOfDay);
    m_seconds = broadcastDatePart(mjd) + timeOfDay;
}

DateTime::DateTime(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second) {
    m_seconds = datePart(ModifiedJulianDate(day, month, year).value()) + hour * 3600 + minute * 60 + second;
}

unsigned DateTime::year() const { return ModifiedJulianDate(dayNumber() + MJD_1970).year(); }

unsigned DateTime::month() const { return ModifiedJulianDate(dayNumber() + MJD_1970).month(); }

unsigned DateTime::day() const { return ModifiedJulianDate(dayNumber() + MJD_1970).day(); }

// The Modified Julian Date as the broadcast tables carry it (16 bits).
unsigned short DateTime::modifiedJulianDate() const {
    return static_cast<unsigned short>(dayNumber() + MJD_1970);
}

// The time of day as the broadcast tables carry it: 24-bit BCD hhmmss.
unsigned DateTime::bcdTime() const { return bcdByte(hour()) << 16 | bcdByte(minutes()) << 8 | bcdByte(seconds()); }

// Moves the time forward by a BCD duration hhmmss, as given by event durations.
unsigned DateTime::incrementBCD(unsigned bcd) {
    unsigned s;
    convertFromBCDTime(bcd, s);
    return increment(s);
}

// Moves the time back by a BCD duration hhmmss.
unsigned DateTime::decrementBCD(unsigned bcd) {
    unsigned s;
    convertFromBCDTime(bcd, s);
    return decrement(s);
}

unsigned DateTime::difference(const DateTime& other) const {
    return m_seconds >= other.m_seconds ? m_seconds - other.m_seconds : other.m_seconds - m_seconds;
}

int DateTime::compare(const DateTime& other) const {
    if (m_seconds < other.m_seconds) return -1;
    return m_seconds > other.m_seconds ? 1 : 0;
}

// The short date and time text of event lists: "dd/mm/yy  hh:mm" and four spaces.
bool DateTime::convertToString(char* buf, unsigned len) const {
    if (len < 40) return false;
    snprintf(buf, len, "%02u/%02u/%02u  %02u:%02u    ", day() + 1, month() + 1, year() - 2000u, hour(), minutes());
    return true;
}

// The short date and time text followed by a duration: hours and minutes from one hour on,
// seconds up to one minute, otherwise minutes with the seconds when there are any.
bool DateTime::convertToStringWithDuration(char* buf, unsigned len, unsigned durationSeconds) const {
    if (len < 50) return false;
    convertToString(buf, len);
    unsigned used = 0;
    while (buf[used] != '\0') ++used;
    char* rest = buf + used;
    unsigned space = len - used;
    if (durationSeconds >= 3600) {
        snprintf(rest, space, "%uh %um", durationSeconds / 3600, durationSeconds % 3600 / 60);
    } else if (durationSeconds <= 60) {
        snprintf(rest, space, "%us", durationSeconds);
    } else if (durationSeconds % 60 == 0) {
        snprintf(rest, space, "%um", durationSeconds / 60);
    } else {
        snprintf(rest, space, "%um %us", durationSeconds / 60, durationSeconds % 60);
    }
    return true;
}

void convertFromBCDTime(unsigned bcd, unsigned& hours, unsigned& minutes, unsigned& seconds) {
    hours = 10 * (bcd >> 20 & 0xF) + (bcd >> 16 & 0xF);
    minutes = 10 * (bcd >> 12 & 0xF) + (bcd >> 8 & 0xF);
    seconds = 10 * (bcd >> 4 & 0xF) + (bcd & 0xF);
}

void convertFromBCDTime(unsigned bcd, unsigned& seconds) {
    unsigned h, m, s;
    convertFromBCDTime(bcd, h, m, s);
    seconds = h * 3600 + m * 60 + s;
}

DateTime c5DateTime(const unsigned char* p) {
    if (p == nullptr) return DateTime();
    unsigned short mjd = static_cast<unsigned short>(p[0] << 8 | p[1]);
    return DateTime(mjd, static_cast<unsigned>(p[2]) << 16 | static_cast<unsigned>(p[3]) << 8 | p[4]);
}
