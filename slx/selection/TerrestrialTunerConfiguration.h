// TerrestrialTunerConfiguration: the RF plan setting of terrestrial reception: the country whose
// channel plan numbers the channels, the two band-table options and the full-band flag of that
// plan (handed to RadioFrequencyPlans in this order), and the analogue TV system.
#ifndef SLX_TERRESTRIALTUNERCONFIGURATION_H
#define SLX_TERRESTRIALTUNERCONFIGURATION_H

#include "slx/core/CountryIF.h"
#include "slx/core/TunerTypes.h"

struct TerrestrialTunerConfiguration {
    CountryCode country = CountryIF::OTHER;
    bool option1 = false;
    bool option2 = false;
    bool fullBand = false;
    AnalogTVSystem tvSystem = ANALOG_TV_SYSTEM_DEFAULT;

    TerrestrialTunerConfiguration() = default;
    TerrestrialTunerConfiguration(CountryCode countryCode, bool firstOption, bool secondOption, bool full, AnalogTVSystem system)
        : country(countryCode), option1(firstOption), option2(secondOption), fullBand(full), tvSystem(system) {}

    bool operator==(const TerrestrialTunerConfiguration& other) const {
        return country == other.country && option1 == other.option1 && option2 == other.option2 &&
               fullBand == other.fullBand && tvSystem == other.tvSystem;
    }
    bool operator!=(const TerrestrialTunerConfiguration& other) const { return !(*this == other); }
};

#endif
