// Timestamper: a logger that puts the current UTC time in front of every message, as
// "2019-03-18 14:28:50Z message", and writes it through the debug output. Its message buffer
// grows as longer messages come.
#ifndef UTILITIES_TIMESTAMPER_H
#define UTILITIES_TIMESTAMPER_H

#include "utilities/DateTime.h"

#include <cstdarg>

class Timestamper {
public:
    // The time stamp pattern: date, 24-hour time and "Z", then a space.
    static const char* const STAMP_PATTERN;

    Timestamper();
    ~Timestamper();

    // The time stamp of the current system clock (seconds since 1970 taken as UTC); it stays
    // valid until the next call.
    const char* getUTC();
    // The time stamp of a given time.
    const char* getUTC(const DateTime& now);

    // Writes one message: the time stamp, then the printf-style text.
    void log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void valog(const char* format, va_list args);

    // Replaces the message buffer by one with room for a message of needed bytes after the time
    // stamp (twice the capacity when needed is negative); false when out of memory.
    bool reallocate(int needed);

private:
    Timestamper(const Timestamper&) = delete;
    Timestamper& operator=(const Timestamper&) = delete;

    int m_stampLength;
    char* m_stamp;
    int m_capacity;
    char* m_buffer;
};

#endif
