// A day number of the Modified Julian Date calendar (day 0 is 1858-11-17) together with its
// calendar date. Month and day of month count from 0; the year is the full year. Dates are not
// validated: out-of-range months or days flow through the arithmetic as they are.
#ifndef UTILITIES_MODIFIEDJULIANDATE_H
#define UTILITIES_MODIFIEDJULIANDATE_H

class ModifiedJulianDate {
public:
    // The calendar date of a Modified Julian Date.
    explicit ModifiedJulianDate(unsigned mjd);
    // The Modified Julian Date of a calendar date (month and day from 0).
    ModifiedJulianDate(unsigned day, unsigned month, unsigned year);

    unsigned value() const { return m_value; }
    unsigned day() const { return m_day; }
    unsigned month() const { return m_month; }
    unsigned year() const { return m_year; }

    bool operator==(const ModifiedJulianDate& other) const { return m_value == other.m_value; }
    bool operator!=(const ModifiedJulianDate& other) const { return m_value != other.m_value; }
    bool operator<(const ModifiedJulianDate& other) const { return m_value < other.m_value; }
    bool operator>(const ModifiedJulianDate& other) const { return m_value > other.m_value; }
    bool operator<=(const ModifiedJulianDate& other) const { return m_value <= other.m_value; }
    bool operator>=(const ModifiedJulianDate& other) const { return m_value >= other.m_value; }

private:
    unsigned m_value;
    unsigned m_day;
    unsigned m_month;
    unsigned m_year;
};

#endif
