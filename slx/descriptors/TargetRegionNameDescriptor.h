// The target region name descriptor (extension descriptor 0x7F/0x0A): a country code and a
// language, then named regions, each a byte of region_depth (bits 7-6) and name length (bits
// 5-0), the name in DVB text, the primary code and the secondary and tertiary codes down to
// its depth.
#ifndef SLX_TARGETREGIONNAMEDESCRIPTOR_H
#define SLX_TARGETREGIONNAMEDESCRIPTOR_H

#include "slx/core/CountryIF.h"
#include "slx/descriptors/Descriptor.h"
#include "slx/core/LanguageCode.h"
#include "utilities/UString.h"

class TargetRegionNameDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x7F, EXTENSION = 0x0A, LOOP_START = 9 };

    explicit TargetRegionNameDescriptor(const Descriptor& d);

    CountryCode countryCode() const;
    LanguageCode languageCode() const;
    unsigned numRegions() const { return m_count; }
    unsigned regionDepth(unsigned i) const { return byteAt(getStartOfRegion(i)) >> 6; }
    // The region's name decoded to UTF-8 (long form).
    UString regionName(unsigned i) const;
    unsigned primaryRegionCode(unsigned i) const;
    // 255 below depth 2; the tertiary code 0xFFFF below depth 3.
    unsigned secondaryRegionCode(unsigned i) const;
    unsigned tertiaryRegionCode(unsigned i) const;

    unsigned getStartOfRegion(unsigned i) const;
    unsigned getRegionLength(unsigned entry) const;

private:
    unsigned countRegions() const;
    // The offset of the entry's primary code (after its name).
    unsigned codesAt(unsigned i) const;

    unsigned m_count;
};

#endif
