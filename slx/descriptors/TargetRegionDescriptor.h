// The target region descriptor (extension descriptor 0x7F/0x09): a country code, then region
// entries, each a byte with country_code_flag (bit 2) and region_depth (bits 1-0), its own
// country code when the flag is set, and the primary, secondary and tertiary region codes down
// to its depth. A descriptor of a country code only names the whole country.
#ifndef SLX_TARGETREGIONDESCRIPTOR_H
#define SLX_TARGETREGIONDESCRIPTOR_H

#include "slx/core/CountryIF.h"
#include "slx/descriptors/TargetRegionLoop.h"

class TargetRegionDescriptor : public TargetRegionLoop {
public:
    enum : unsigned { TAG = 0x7F, EXTENSION = 0x09, LOOP_START = 6 };

    explicit TargetRegionDescriptor(const Descriptor& d);

    // Whether there is at least one entry byte (length() above 6).
    bool containsLoop() const { return length() > LOOP_START; }
    // 1 for a descriptor without a loop (the whole country); else the entries.
    unsigned numRegions() const { return containsLoop() ? TargetRegionLoop::numRegions() : 1u; }
    // 0 without a loop; else region_depth of entry i.
    unsigned regionDepth(unsigned i) const override;
    // Entry i's own country when its flag is set and its code lies within the descriptor,
    // else the descriptor's country.
    CountryCode countryCode(unsigned i) const;
    // 255 (0xFFFF for the tertiary code) without a loop or above the entry's depth.
    unsigned primaryRegionCode(unsigned i) const;

private:
    // The flag byte, the entry's own country code when flagged, and its codes.
    unsigned entryLength(unsigned entry) const override;
    // After the entry's own country code.
    unsigned codesAt(unsigned i) const override;
};

#endif
