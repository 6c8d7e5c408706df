// The three-letter ISO 3166 country codes inside descriptors, read as CountryCodes of the
// receiver's country table.
#ifndef SLX_DESCRIPTORCOUNTRY_H
#define SLX_DESCRIPTORCOUNTRY_H

#include "slx/core/BitReader.h"
#include "slx/core/CountryIF.h"

namespace DescriptorCountry {

// The country of the three bytes at the reader's position (OTHER when fewer are there).
inline CountryCode read(BitReader r) {
    char text[4];
    for (unsigned i = 0; i < 3; ++i) text[i] = static_cast<char>(r.getUInt8());
    text[3] = '\0';
    if (r.error()) return CountryIF::OTHER;
    return CountryIF::getCountryCode(text);
}

}  // namespace DescriptorCountry

#endif
