// The common part of the TDT and TOT views: the private copy of a received section and its UTC
// time field (bytes 3-4 Modified Julian Date, bytes 5-7 BCD hhmmss).
#ifndef SLX_TIMETABLECOPY_H
#define SLX_TIMETABLECOPY_H

#include "utilities/DateTime.h"

class RawSection;

namespace TimeTableCopy {

// A copy of the whole section (never-fail allocation), with its length and PID; null and
// length 0 when the section has no bytes, is shorter than minimumLength or is not whole.
unsigned char* copy(const RawSection& section, unsigned minimumLength, unsigned& length, unsigned& pid);
// The UTC time of a copy; 0 without one.
DateTime utcTime(const unsigned char* bytes, unsigned length);

}  // namespace TimeTableCopy

#endif
