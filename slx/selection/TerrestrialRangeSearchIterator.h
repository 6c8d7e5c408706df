// TerrestrialRangeSearchIterator: the channels of a range search from a first to a last channel
// of a plan, skipping channels without details; a frequency search walks the steps of the
// frequency-search plan the same way. It yields nothing unless both ends are channels of the
// plan's range (its full band when the plan has the full-band flag, else VHF or UHF).
#ifndef SLX_TERRESTRIALRANGESEARCHITERATOR_H
#define SLX_TERRESTRIALRANGESEARCHITERATOR_H

#include "slx/selection/AnyRangeSearchIterator.h"
#include "slx/core/TunerTypes.h"
#include "slx/selection/RadioFrequencyPlans.h"

class TerrestrialRangeSearchIterator : public AnyRangeSearchIterator {
public:
    TerrestrialRangeSearchIterator(CountryCode country, bool option1, bool option2, bool fullBand, int first, int last,
                                   NetworkType networkType);

    // The current channel under the iterator's network type, then moves on.
    bool nextTransportStream(TransportStreamAddress& address) override;

private:
    bool hasDetails(int channel) const;

    int m_current;  // -1 when finished
    int m_last;
    CountryCode m_country;
    bool m_option1;
    bool m_option2;
    bool m_fullBand;
    NetworkType m_networkType;
};

#endif
