#include "slx/descriptors/CountryAvailabilityDescriptor.h"

CountryCode CountryAvailabilityDescriptor::countryCode(unsigned i) const {
    if (i >= numberOfCountries()) return CountryIF::OTHER;
    unsigned offset = 3 + 3 * i;
    char text[4] = {static_cast<char>(byteAt(offset)), static_cast<char>(byteAt(offset + 1)),
                    static_cast<char>(byteAt(offset + 2)), '\0'};
    return CountryIF::getCountryCode(text);
}
