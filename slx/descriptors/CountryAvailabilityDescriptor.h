// The country availability descriptor (tag 0x49): whether a service is available in the
// listed countries (flag 1) or not (flag 0).
#ifndef SLX_COUNTRYAVAILABILITYDESCRIPTOR_H
#define SLX_COUNTRYAVAILABILITYDESCRIPTOR_H

#include "slx/core/CountryIF.h"
#include "slx/descriptors/Descriptor.h"

class CountryAvailabilityDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x49 };
    explicit CountryAvailabilityDescriptor(const Descriptor& d) : Descriptor(d) {}

    // country_availability_flag (bit 7 of payload byte 0).
    bool availability() const { return (byteAt(2) & 0x80u) != 0; }
    // Whole three-byte country entries after the flag byte.
    unsigned numberOfCountries() const { return entryCount(3, 3); }
    // The country of entry i (OTHER beyond the entries).
    CountryCode countryCode(unsigned i) const;
};

#endif
