#include "slx/tables/TimeTableCopy.h"

#include "slx/core/BitReader.h"
#include "slx/tables/RawSection.h"
#include "utilities/NeverFail.h"

#include <cstring>

namespace TimeTableCopy {

unsigned char* copy(const RawSection& section, unsigned minimumLength, unsigned& length, unsigned& pid) {
    pid = section.pid();
    length = 0;
    if (section.body() == nullptr || !section.isWhole()) return nullptr;
    unsigned n = section.length();
    if (n < minimumLength) return nullptr;
    unsigned char* bytes = new (quolt::neverFail) unsigned char[n];
    std::memcpy(bytes, section.body(), n);
    length = n;
    return bytes;
}

DateTime utcTime(const unsigned char* bytes, unsigned length) {
    BitReader r(bytes, length);
    r.skip(3);
    unsigned mjd = r.getUInt16();
    unsigned bcd = r.getUInt24();
    if (r.error()) return DateTime();
    return DateTime(static_cast<unsigned short>(mjd), bcd);
}

}  // namespace TimeTableCopy
