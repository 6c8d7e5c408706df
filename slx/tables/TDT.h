// TDT: a private copy of one received time and date table section (table id 0x70 on PID 0x14):
// UTC as a Modified Julian Date and six BCD digits hhmmss. A section too short to hold the time
// (fewer than 8 bytes, or fewer bytes than its section_length announces) is taken as absent:
// the object stays empty, length() 0.
#ifndef SLX_TDT_H
#define SLX_TDT_H

#include "utilities/DateTime.h"

class RawSection;

class TDT {
public:
    enum : unsigned { TABLE_ID = 0x70, PID = 0x14, MINIMUM_LENGTH = 8 };

    explicit TDT(const RawSection& section);
    ~TDT();

    // The bytes copied; 0 for an empty object.
    unsigned length() const { return m_length; }
    unsigned pid() const { return m_pid; }
    // The UTC time of bytes 3-7 (dates before 1970 give day 0); 0 for an empty object.
    DateTime utcTime() const;

private:
    TDT(const TDT&) = delete;
    TDT& operator=(const TDT&) = delete;

    unsigned char* m_bytes;
    unsigned m_length;
    unsigned m_pid;
};

#endif
