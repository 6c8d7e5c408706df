/*
 * Turns a date and time into text by walking a pattern and replacing its percent codes. Both
 * public functions fill the same Fields record, from a DateTime or from a day number with seconds,
 * and hand it to expand. That runs expandInto twice, first to count the characters and then to
 * write them into an array of that size.
 */
#include "utilities/DateTimeFormat.h"

#include "utilities/ModifiedJulianDate.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <cstring>
#include <new>

static QuoltTracer s_tracer("utilities/datetimeformat", false);

namespace {

// The fields a pattern can show.
struct Fields {
    unsigned year, month, day, hour, minute, second, weekday;
};

unsigned getYear(const Fields& f) { return f.year; }
unsigned getShortYear(const Fields& f) { return f.year % 100; }
unsigned getMonth(const Fields& f) { return f.month + 1; }
unsigned getDay(const Fields& f) { return f.day + 1; }
unsigned getHour(const Fields& f) { return f.hour; }
// Hours 0 and 12 both give 12, and 13 gives 1.
unsigned getHour12(const Fields& f) { return f.hour % 12 == 0 ? 12 : f.hour % 12; }
unsigned getMinute(const Fields& f) { return f.minute; }
unsigned getSecond(const Fields& f) { return f.second; }

struct NumericCode {
    char code;
    unsigned (*getter)(const Fields&);
    // The least number of digits shown, so a longer value is never cut: with 1, month 4 gives 4
    // and month 12 gives 12.
    int digits;
};

const NumericCode NUMERIC_CODES[14] = {
    {'Y', getYear, 4},   {'y', getShortYear, 2}, {'X', getMonth, 2},  {'x', getMonth, 1},
    {'D', getDay, 2},    {'d', getDay, 1},       {'H', getHour, 2},   {'h', getHour, 1},
    {'I', getHour12, 2}, {'i', getHour12, 1},    {'M', getMinute, 2}, {'m', getMinute, 1},
    {'S', getSecond, 2}, {'s', getSecond, 1},
};

const char* const MONTH_NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const WEEKDAY_NAMES[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// A table name, or "" when the index lies outside the table (unchecked calendar values).
const char* nameAt(const char* const* names, unsigned count, unsigned index) {
    return index < count ? names[index] : "";
}

// Collects the expanded text: the first pass only counts, the second writes into the array.
class Output {
public:
    explicit Output(char* buffer) : m_buffer(buffer), m_length(0) {}
    void add(const char* text) {
        while (*text != '\0') add(*text++);
    }
    void add(char c) {
        // Without a buffer only the length grows, so the counting and the writing pass run the
        // same code and agree on the size.
        if (m_buffer != nullptr) m_buffer[m_length] = c;
        ++m_length;
    }
    unsigned length() const { return m_length; }

private:
    char* m_buffer;
    unsigned m_length;
};

// Walks the pattern once from left to right.
void expandInto(Output& out, const Fields& fields, const char* pattern) {
    if (pattern == nullptr) return;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p != '%') {
            out.add(*p);
            continue;
        }
        char code = *++p;
        // The percent sign was the last character. The walk ends here, before the loop's own step
        // would pass the terminator.
        if (code == '\0') return;
        bool numeric = false;
        for (const NumericCode& entry : NUMERIC_CODES) {
            if (entry.code == code) {
                char number[16];
                // The precision pads with leading zeros: minute 5 with 2 digits gives 05. A 32-bit
                // value has at most 10 digits, so 16 bytes hold it.
                snprintf(number, sizeof number, "%.*u", entry.digits, entry.getter(fields));
                out.add(number);
                numeric = true;
                break;
            }
        }
        if (numeric) continue;
        switch (code) {
        case 'A': out.add(fields.hour < 12 ? "AM" : "PM"); break;
        case 'a': out.add(fields.hour < 12 ? "am" : "pm"); break;
        case 'b': out.add(nameAt(MONTH_NAMES, 12, fields.month)); break;
        case 'e': out.add(nameAt(WEEKDAY_NAMES, 7, fields.weekday)); break;
        default: out.add(code); break;  // "%%" and unknown codes give the character itself
        }
    }
}

// The expanded pattern in a new array, or null when out of memory.
char* expand(const Fields& fields, const char* pattern) {
    Output counter(nullptr);
    expandInto(counter, fields, pattern);
    // One byte more than counted, for the terminator that expandInto does not write.
    char* text = new (std::nothrow) char[counter.length() + 1];
    if (text == nullptr) return nullptr;
    Output writer(text);
    expandInto(writer, fields, pattern);
    text[writer.length()] = '\0';
    return text;
}

}  // namespace

char* formatDateTime(const DateTime& t, const char* pattern) {
    Fields fields = {t.year(), t.month(), t.day(), t.hour(), t.minutes(), t.seconds(), t.dayOfWeek()};
    return expand(fields, pattern);
}

char* formatDateTime(int mjd, unsigned int seconds, const char* pattern) {
    // For example 90000 seconds become 3600, hour 1 of the same date; the day does not move on.
    if (seconds > 86400) seconds %= 86400;
    ModifiedJulianDate date(static_cast<unsigned>(mjd));
    Fields fields;
    fields.year = date.year();
    fields.month = date.month();
    fields.day = date.day();
    fields.hour = seconds / 3600;
    fields.minute = seconds / 60 % 60;
    fields.second = seconds % 60;
    // DateTime counts days from 1970-01-01, a Thursday: day 0 gives (0 + 4) % 7 = 4, the index of
    // Thu in WEEKDAY_NAMES.
    fields.weekday =
        DateTime(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second).dayOfWeek();
    return expand(fields, pattern);
}
