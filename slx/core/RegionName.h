// RegionName: one named target region as the NIT hub hands it out.
#ifndef SLX_REGIONNAME_H
#define SLX_REGIONNAME_H

#include "slx/core/CountryIF.h"
#include "slx/core/LanguageCode.h"
#include "utilities/UString.h"

class RegionName {
public:
    RegionName(unsigned regionDepth, CountryCode countryCode, unsigned char primaryRegionCode,
               unsigned char secondaryRegionCode, unsigned short tertiaryRegionCode, const LanguageCode& languageCode,
               const UString& text)
        : m_regionDepth(regionDepth),
          m_countryCode(countryCode),
          m_primaryRegionCode(primaryRegionCode),
          m_secondaryRegionCode(secondaryRegionCode),
          m_tertiaryRegionCode(tertiaryRegionCode),
          m_languageCode(languageCode),
          m_text(text) {}

    unsigned regionDepth() const { return m_regionDepth; }
    CountryCode countryCode() const { return m_countryCode; }
    unsigned char primaryRegionCode() const { return m_primaryRegionCode; }
    unsigned char secondaryRegionCode() const { return m_secondaryRegionCode; }
    unsigned short tertiaryRegionCode() const { return m_tertiaryRegionCode; }
    const LanguageCode& languageCode() const { return m_languageCode; }
    const UString& text() const { return m_text; }

private:
    unsigned m_regionDepth;
    CountryCode m_countryCode;
    unsigned char m_primaryRegionCode;
    unsigned char m_secondaryRegionCode;
    unsigned short m_tertiaryRegionCode;
    LanguageCode m_languageCode;
    UString m_text;
};

#endif
