// TOT: a private copy of one received time offset table section (table id 0x73 on PID 0x14):
// UTC as in the TDT and a descriptor loop of local time offset descriptors. The time keeper
// checks the CRC before building one. A section too short to hold the time and the loop length
// (fewer than 14 bytes, or fewer bytes than its section_length announces) is taken as absent:
// the object stays empty, length() 0.
#ifndef SLX_TOT_H
#define SLX_TOT_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/CountedPointer.h"
#include "utilities/DateTime.h"

class RawSection;

class TOT {
public:
    enum : unsigned { TABLE_ID = 0x73, PID = 0x14, MINIMUM_LENGTH = 14, LOCAL_TIME_OFFSET_TAG = 0x58 };

    explicit TOT(const RawSection& section);
    ~TOT();

    unsigned length() const { return m_length; }
    unsigned pid() const { return m_pid; }
    DateTime utcTime() const;
    // The (n+1)-th local time offset descriptor of the loop (bounded by its length field and
    // by the CRC_32); the null view when there are not that many.
    Descriptor localTimeOffsetDescriptor(unsigned n) const;

private:
    TOT(const TOT&) = delete;
    TOT& operator=(const TOT&) = delete;

    unsigned char* m_bytes;
    unsigned m_length;
    unsigned m_pid;
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfTOT, TOT);

#endif
