// TargetRegion: a region a multiplex or service is meant for, down to a depth of 0 (the whole
// country) to 3 (down to the tertiary region). Two regions are equal when depth and country
// agree and their codes agree down to that depth; codes below the depth are not compared.
#ifndef SLX_TARGETREGION_H
#define SLX_TARGETREGION_H

#include "slx/core/CountryIF.h"
#include "utilities/TypedArray.h"

typedef unsigned RegionDepth;

class TargetRegion {
public:
    enum : unsigned { NO_CODE = 255, NO_TERTIARY_CODE = 0xFFFF };

    TargetRegion(RegionDepth depth, CountryCode country, unsigned char primary, unsigned char secondary, unsigned short tertiary)
        : m_depth(depth), m_country(country), m_primary(primary), m_secondary(secondary), m_tertiary(tertiary) {}

    RegionDepth regionDepth() const { return m_depth; }
    CountryCode countryCode() const { return m_country; }
    unsigned char primaryRegionCode() const { return m_primary; }
    unsigned char secondaryRegionCode() const { return m_secondary; }
    unsigned short tertiaryRegionCode() const { return m_tertiary; }

    bool operator==(const TargetRegion& other) const;
    bool operator!=(const TargetRegion& other) const { return !(*this == other); }

private:
    RegionDepth m_depth;
    CountryCode m_country;
    unsigned char m_primary;
    unsigned char m_secondary;
    unsigned short m_tertiary;
};

QUOLT_DECLARE_ARRAY(ArrayOfTargetRegion, TargetRegion);

#endif
