#include "utilities/ModifiedJulianDate.h"

#include <cstdint>

// Splits a Modified Julian Date into day, month and year (the Fliegel and Van Flandern
// calendar arithmetic, shifted from Julian Day Numbers to Modified Julian Dates). The day
// number wraps as a 32-bit value, so a negative date passed as unsigned (before 1858) still
// gives its calendar date.
ModifiedJulianDate::ModifiedJulianDate(unsigned mjd) : m_value(mjd) {
    long long l = static_cast<int32_t>(mjd + 2468570u);
    long long n = (4 * l) / 146097;
    l = l - (146097 * n + 3) / 4;
    long long i = (4000 * (l + 1)) / 1461001;
    l = l - (1461 * i) / 4 + 31;
    long long j = (80 * l) / 2447;
    long long day = l - (2447 * j) / 80;
    long long k = j / 11;
    long long month = j + 2 - 12 * k;
    long long year = 100 * (n - 49) + i + k;
    m_day = static_cast<unsigned>(day - 1);
    m_month = static_cast<unsigned>(month - 1);
    m_year = static_cast<unsigned>(year);
}

// The Modified Julian Date of a calendar date given with month and day counted from 0.
ModifiedJulianDate::ModifiedJulianDate(unsigned day, unsigned month, unsigned year)
    : m_day(day), m_month(month), m_year(year) {
    long long d = day;
    long long m = static_cast<long long>(month) + 1;
    long long y = year;
    long long e = (m - 14) / 12;
    long long value = d - 2432075 + (1461 * (y + 4800 + e)) / 4 + (367 * (m - 2 - 12 * e)) / 12 -
                      (3 * ((y + 4900 + e) / 100)) / 4;
    m_value = static_cast<unsigned>(value);
}
