// Reading the country availability descriptors of a descriptor loop.
#ifndef SLX_COUNTRYAVAILABILITYACCESSOR_H
#define SLX_COUNTRYAVAILABILITYACCESSOR_H

#include "slx/core/CountryIF.h"

class DescriptorList;

class CountryAvailabilityAccessor {
public:
    // The flag and first country of the first country availability descriptor that names a
    // country; false when there is none.
    static bool getFirstCountry(const DescriptorList& list, CountryCode& code, bool& available);
    // getFirstCountry's country whatever its flag; 0 when there is none.
    static CountryCode firstCountry(const DescriptorList& list);
    // The first country of the first descriptor whose flag is 1; false when there is none.
    static bool getFirstAvailableCountry(const DescriptorList& list, CountryCode& code);
};

#endif
