#include "slx/descriptors/CountryAvailabilityAccessor.h"

#include "slx/descriptors/CountryAvailabilityDescriptor.h"
#include "slx/descriptors/DescriptorList.h"

// Descriptors without a country entry have no first country and are passed over.
bool CountryAvailabilityAccessor::getFirstCountry(const DescriptorList& list, CountryCode& code, bool& available) {
    for (DescriptorList::const_iterator it = list.find(CountryAvailabilityDescriptor::TAG); it != list.end();
         it = list.find(CountryAvailabilityDescriptor::TAG, ++DescriptorList::const_iterator(it))) {
        CountryAvailabilityDescriptor d(it.descriptor());
        if (d.numberOfCountries() == 0) continue;
        available = d.availability();
        code = d.countryCode(0);
        return true;
    }
    return false;
}

CountryCode CountryAvailabilityAccessor::firstCountry(const DescriptorList& list) {
    CountryCode code = 0;
    bool available = false;
    return getFirstCountry(list, code, available) ? code : 0;
}

bool CountryAvailabilityAccessor::getFirstAvailableCountry(const DescriptorList& list, CountryCode& code) {
    for (DescriptorList::const_iterator it = list.find(CountryAvailabilityDescriptor::TAG); it != list.end();
         it = list.find(CountryAvailabilityDescriptor::TAG, ++DescriptorList::const_iterator(it))) {
        CountryAvailabilityDescriptor d(it.descriptor());
        if (!d.availability() || d.numberOfCountries() == 0) continue;
        code = d.countryCode(0);
        return true;
    }
    return false;
}
