// The local time offset descriptor (tag 0x58): per country and region, 13 bytes: the country
// code, country_region_id and the offset's polarity, the offset (BCD hhmm), the UTC time of the
// next change (Modified Julian Date and BCD hhmmss) and the offset after it (BCD hhmm). The
// values are returned raw; the time keeper turns an offset into the clock's signed BCD form as
// polarity * (offset * 256).
#ifndef SLX_LOCALTIMEOFFSETDESCRIPTOR_H
#define SLX_LOCALTIMEOFFSETDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/UString.h"

class LocalTimeOffsetDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x58, ENTRY_LENGTH = 13 };
    explicit LocalTimeOffsetDescriptor(const Descriptor& d) : Descriptor(d) {}

    // Whole entries; a trailing partial one is not counted.
    unsigned numberOfOffsets() const { return entryCount(2, ENTRY_LENGTH); }
    UString countryCode(unsigned i) const;
    unsigned countryRegionId(unsigned i) const { return byteAt(5 + ENTRY_LENGTH * i) >> 2; }
    // -1 when the polarity bit is set, else +1.
    int localTimeOffsetPolarity(unsigned i) const { return (byteAt(5 + ENTRY_LENGTH * i) & 0x01u) != 0 ? -1 : 1; }
    unsigned localTimeOffset(unsigned i) const { return uint16At(6 + ENTRY_LENGTH * i); }
    unsigned dateOfChange(unsigned i) const { return uint16At(8 + ENTRY_LENGTH * i); }
    unsigned timeOfChange(unsigned i) const;
    unsigned nextTimeOffset(unsigned i) const { return uint16At(13 + ENTRY_LENGTH * i); }
};

#endif
