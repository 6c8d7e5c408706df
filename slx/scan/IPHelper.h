// IPHelper: the network helper of IP-delivered multiplexes: an IP address with its port as a
// transport-stream address and as RF channel details (network type 64). There is no plan, no
// range search and no symbol rate.
#ifndef SLX_SCAN_IPHELPER_H
#define SLX_SCAN_IPHELPER_H

#include "slx/selection/AnyNetworkHelper.h"

class IPHelper : public AnyNetworkHelper {
public:
    bool createRangeSearchIterator(const RFScanParameters&, AnyRangeSearchIterator*&) override { return false; }
    // Sets network type 64, the address's IP text and port; true.
    bool constructRFChannelDetails(const TransportStreamAddress& address, RFChannelDetails& details) const override;
    // The IP address and port of the details; false, address untouched, when the text is empty.
    bool constructAddress(const RFChannelDetails& details, TransportStreamAddress& address) const override;
    bool getFirstTunerFrequency(RFChannelDetails&) const override { return false; }
    bool getLastTunerFrequency(RFChannelDetails&) const override { return false; }
    bool getRFChannelDetails(int, RFChannelDetails&) const override { return false; }
    bool getSymbolRateList(ArrayOfSymbolRate&, NetworkType) const override { return true; }
    void setConfiguration(CountryCode, bool, bool, bool) override {}
    void setTvSystem(AnalogTVSystem) override {}
};

#endif
