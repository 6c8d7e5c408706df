// MultiNetworkHelper: the one network helper the control task and the scan code hold, in front of
// the helpers registered per network-type mask; each call goes to the first helper whose mask
// shares a bit with the network type at hand. Filled at start-up on one thread and read
// afterwards without a lock; owns none of the helpers.
#ifndef SLX_MULTINETWORKHELPER_H
#define SLX_MULTINETWORKHELPER_H

#include "slx/selection/AnyNetworkHelper.h"

#include <vector>

class ServiceList;

class MultiNetworkHelper : public AnyNetworkHelper {
public:
    explicit MultiNetworkHelper(ServiceList& list) : m_list(list) {}

    void addHelper(int mask, AnyNetworkHelper& helper) { m_helpers.push_back(NetworkHelperEntry{mask, &helper}); }

    bool createRangeSearchIterator(const RFScanParameters& scan, AnyRangeSearchIterator*& iterator) override;
    bool constructRFChannelDetails(const TransportStreamAddress& address, RFChannelDetails& details) const override;
    bool constructAddress(const RFChannelDetails& details, TransportStreamAddress& address) const override;
    bool getFirstTunerFrequency(RFChannelDetails& details) const override;
    bool getLastTunerFrequency(RFChannelDetails& details) const override;
    // The channel's type is terrestrial unless the service list knows the channel handle: then
    // it is the type of the channel's address, and a terrestrial channel is asked for by the
    // address's channel number.
    bool getRFChannelDetails(int channel, RFChannelDetails& details) const override;
    bool getSymbolRateList(ArrayOfSymbolRate& rates, NetworkType type) const override;
    void setConfiguration(CountryCode country, bool option1, bool option2, bool fullBand) override;
    void setTvSystem(AnalogTVSystem system) override;

private:
    struct NetworkHelperEntry {
        int mask;
        AnyNetworkHelper* helper;
    };
    AnyNetworkHelper* helperFor(unsigned type) const;

    ServiceList& m_list;
    std::vector<NetworkHelperEntry> m_helpers;
};

#endif
