// RadioFrequencyPlans: the terrestrial channel plan of a country: which channel numbers exist
// (getVhfUhfRange), the frequency, bandwidth and name of each (getRFChannelDetails), and the
// steps of the frequency search, the 250 kHz grid a scan over a frequency range walks.
//
// Channel numbers below 150 are channels of a country's plan; from 150 up they are frequency-
// search steps: step n (from 151) lies at 140000 + 250 * (n - 151) kHz. Frequencies and
// bandwidths are in kHz.
//
// All data is one constant table; an object is a pointer into it and a few option flags, cheap to
// build on the stack for each question. The two options choose one of four VHF tables per country;
// the full-band flag replaces VHF and UHF by the country's full-band list where it has one.
#ifndef SLX_RADIOFREQUENCYPLANS_H
#define SLX_RADIOFREQUENCYPLANS_H

#include "slx/core/CountryIF.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "slx/selection/VhfUhfRange.h"

// The channel bandwidth of a cable plan; stored with the plan, used by no look-up.
enum CableChannelBandwidth { CABLE_CHANNEL_BANDWIDTH_DEFAULT = 0 };

class RadioFrequencyPlans {
public:
    enum : CountryCode { AUSTRALIA = 1, FRANCE = 4, NORWAY = 8, IRELAND = 37, FREQUENCY_SEARCH = 52, DEFAULT_PLAN = 0xFFFF };
    enum : int { FREQUENCY_SEARCH_START_INDEX = 150 };

    struct Plan;

    // The country's plan with option1 set and option2 clear, except that France and Norway
    // always use option2 and their full band, and Ireland option2.
    RadioFrequencyPlans(CountryCode country, bool fullBand);
    // The country's plan with the options as given.
    RadioFrequencyPlans(CountryCode country, bool option1, bool option2, bool fullBand,
                        CableChannelBandwidth cableBandwidth);

    // With the full band: that band alone; otherwise the VHF table the options choose and UHF.
    VhfUhfRange getVhfUhfRange() const;
    bool isFullBand() const { return m_fullBand; }
    CableChannelBandwidth cableBandwidth() const { return m_cableBandwidth; }
    // The details (channel, network type 17, name, frequency, bandwidth) of a channel below 150
    // of the VHF, UHF or full-band range; false, details untouched, for any other number.
    bool getRFChannelDetails(int channel, RFChannelDetails& details) const;
    int getFrequencySearchStartIndex() const { return FREQUENCY_SEARCH_START_INDEX; }
    // The frequency-search step whose 250 kHz the frequency lies in (from 124 kHz below it to 125
    // kHz above it). Only the frequency-search plan answers. False for a frequency at or below 0;
    // below the first step index becomes 151 and above the last 3024, both false.
    bool getFrequencySearchChannelIndex(int frequency, int& index) const;
    // The details (channel, name, frequency, bandwidth; the network type is left) of a frequency-
    // search step 151 to 3024. Only the frequency-search plan answers.
    bool getFrequencySearchRFChannelDetails(int index, RFChannelDetails& details) const;

    // The first channel of the range, in range order, whose band holds the frequency strictly
    // (centre - bandwidth/2 < frequency < centre + bandwidth/2); false when none does.
    bool channelHoldingFrequency(long long frequency, int& channel) const;
    // Whether a frequency lies strictly inside the channel's band.
    static bool holdsStrictly(const RFChannelDetails& details, long long frequency);

    // Whether a number is a step of the frequency search (151 to 3023).
    static bool isFrequencySearchStep(int channel);

private:
    void select(CountryCode country);

    const Plan* m_plan;
    bool m_option1;
    bool m_option2;
    bool m_fullBand;
    CableChannelBandwidth m_cableBandwidth;
};

#endif
