// AnyNetworkHelper: a delivery system's rules for scans and the control API: addresses and RF
// channel details one from the other, the channels of the plan, and the iterator of a range
// search.
#ifndef SLX_ANYNETWORKHELPER_H
#define SLX_ANYNETWORKHELPER_H

#include "slx/core/CountryIF.h"
#include "slx/core/TunerTypes.h"
#include "utilities/TypedArray.h"

class AnyRangeSearchIterator;
class RFChannelDetails;
class TransportStreamAddress;
struct RFScanParameters;

// Symbol rates in ksymbol/s.
QUOLT_DECLARE_ARRAY(ArrayOfSymbolRate, unsigned);

class AnyNetworkHelper {
public:
    // A new iterator over the range (the caller owns it); false when the range holds nothing.
    virtual bool createRangeSearchIterator(const RFScanParameters& scan, AnyRangeSearchIterator*& iterator) = 0;
    virtual bool constructRFChannelDetails(const TransportStreamAddress& address, RFChannelDetails& details) const = 0;
    virtual bool constructAddress(const RFChannelDetails& details, TransportStreamAddress& address) const = 0;
    virtual bool getFirstTunerFrequency(RFChannelDetails& details) const = 0;
    virtual bool getLastTunerFrequency(RFChannelDetails& details) const = 0;
    virtual bool getRFChannelDetails(int channel, RFChannelDetails& details) const = 0;
    virtual bool getSymbolRateList(ArrayOfSymbolRate& rates, NetworkType type) const = 0;
    virtual void setConfiguration(CountryCode country, bool option1, bool option2, bool fullBand) = 0;
    virtual void setTvSystem(AnalogTVSystem system) = 0;
    virtual ~AnyNetworkHelper() {}
};

#endif
