// The target region name descriptor (extension descriptor 0x7F/0x0A): a country code and a
// language, then named regions, each a byte of region_depth (bits 7-6) and name length (bits
// 5-0), the name in DVB text, the primary code and the secondary and tertiary codes down to
// its depth.
#ifndef SLX_TARGETREGIONNAMEDESCRIPTOR_H
#define SLX_TARGETREGIONNAMEDESCRIPTOR_H

#include "slx/core/CountryIF.h"
#include "slx/descriptors/TargetRegionLoop.h"
#include "slx/core/LanguageCode.h"
#include "utilities/UString.h"

class TargetRegionNameDescriptor : public TargetRegionLoop {
public:
    enum : unsigned { TAG = 0x7F, EXTENSION = 0x0A, LOOP_START = 9 };

    explicit TargetRegionNameDescriptor(const Descriptor& d);

    CountryCode countryCode() const;
    LanguageCode languageCode() const;
    unsigned regionDepth(unsigned i) const override { return byteAt(getStartOfRegion(i)) >> 6; }
    // The region's name decoded to UTF-8 (long form).
    UString regionName(unsigned i) const;
    unsigned primaryRegionCode(unsigned i) const;

private:
    // The depth and name-length byte, the name and the codes.
    unsigned entryLength(unsigned entry) const override;
    // After the entry's name.
    unsigned codesAt(unsigned i) const override;
};

#endif
