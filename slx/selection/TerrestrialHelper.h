// TerrestrialHelper: the terrestrial network helper of scans and the control API: RF channel
// details of an address and back, channels found by frequency, the first and last channel of the
// plan, and the iterators of range searches. Its plan is the configured country's with the
// three plan flags (default: unknown country, option1 only).
#ifndef SLX_TERRESTRIALHELPER_H
#define SLX_TERRESTRIALHELPER_H

#include "slx/selection/AnyNetworkHelper.h"
#include "slx/selection/RadioFrequencyPlans.h"

class TerrestrialHelper : public AnyNetworkHelper {
public:
    TerrestrialHelper() : m_country(CountryIF::OTHER), m_option1(true), m_option2(false), m_fullBand(false) {}

    // From the channel nearest at or above the start frequency to the one nearest at or below
    // the end (a range inside one channel gives that channel); a frequency search gives the one
    // step of the middle frequency.
    bool createRangeSearchIterator(const RFScanParameters& scan, AnyRangeSearchIterator*& iterator) override;
    // The plan's details (below 150) or the frequency search's, network type 17 and the
    // address's hierarchy flags; always true.
    bool constructRFChannelDetails(const TransportStreamAddress& address, RFChannelDetails& details) const override;
    // The details' channel, or for a channel below 1 the channel holding its frequency.
    bool constructAddress(const RFChannelDetails& details, TransportStreamAddress& address) const override;
    bool getFirstTunerFrequency(RFChannelDetails& details) const override;
    bool getLastTunerFrequency(RFChannelDetails& details) const override;
    bool getRFChannelDetails(int channel, RFChannelDetails& details) const override;
    bool getSymbolRateList(ArrayOfSymbolRate&, NetworkType) const override { return true; }
    void setConfiguration(CountryCode country, bool option1, bool option2, bool fullBand) override;
    void setTvSystem(AnalogTVSystem) override {}

    // The channel whose centre is nearest the frequency, counting only channels at or above it
    // (direction +1), at or below it (-1) or either (0); the first on a tie. False when there is
    // none; otherwise channel is set and the answer is whether the frequency lies in the channel
    // (lower edge included, upper edge excluded).
    bool findChannelFromFrequency(int frequency, int direction, int& channel) const;
    bool validChannelIndex(int channel) const { return channel > 0; }

private:
    RadioFrequencyPlans plan() const;
    // findChannelFromFrequency's candidate: false when there is none.
    bool nearestChannel(int frequency, int direction, int& channel, bool& inside) const;

    CountryCode m_country;
    bool m_option1;
    bool m_option2;
    bool m_fullBand;
};

#endif
