// The target region descriptor (extension descriptor 0x7F/0x09): a country code, then region
// entries, each a byte with country_code_flag (bit 2) and region_depth (bits 1-0), its own
// country code when the flag is set, and the primary, secondary and tertiary region codes down
// to its depth. A descriptor of a country code only names the whole country.
#ifndef SLX_TARGETREGIONDESCRIPTOR_H
#define SLX_TARGETREGIONDESCRIPTOR_H

#include "slx/core/CountryIF.h"
#include "slx/descriptors/Descriptor.h"

class TargetRegionDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x7F, EXTENSION = 0x09, LOOP_START = 6 };

    explicit TargetRegionDescriptor(const Descriptor& d);

    // Whether there is at least one entry byte (length() above 6).
    bool containsLoop() const { return length() > LOOP_START; }
    unsigned numRegions() const { return m_count; }
    // 0 without a loop; else region_depth of entry i.
    unsigned regionDepth(unsigned i) const;
    // Entry i's own country when its flag is set and its code lies within the descriptor,
    // else the descriptor's country.
    CountryCode countryCode(unsigned i) const;
    // 255 (0xFFFF for the tertiary code) without a loop or above the entry's depth.
    unsigned primaryRegionCode(unsigned i) const;
    unsigned secondaryRegionCode(unsigned i) const;
    unsigned tertiaryRegionCode(unsigned i) const;

    // The offset of entry i's first byte, and the length of the entry at an offset.
    unsigned getStartOfRegion(unsigned i) const;
    unsigned getRegionLength(unsigned entry) const;

private:
    unsigned countRegions() const;
    // The offset of entry i's first region code (after its own country code).
    unsigned codesAt(unsigned i) const;

    unsigned m_count;
};

#endif
