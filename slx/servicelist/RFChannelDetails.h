// RFChannelDetails: one RF channel as the control API, the scan code and the application's
// service list exchange it. Fields a delivery system does not use stay at their defaults. The
// unnamed fields travel with the record; nothing in the service lists reads them.
#ifndef SLX_RFCHANNELDETAILS_H
#define SLX_RFCHANNELDETAILS_H

#include "utilities/QuoltString.h"
#include "utilities/TypedArray.h"

class RFChannelDetails {
public:
    // Channel -1, network type 0, every number 0 but the one that defaults to -1, flags false,
    // an empty address; the port and the last field are not set.
    RFChannelDetails();
    // That channel of a terrestrial network (type 17).
    explicit RFChannelDetails(int channel);

    int channelNumber;     // -1 when none
    int networkType;       // the address's network type bits: 17 terrestrial, 64 IP
    unsigned channelName;  // up to four characters, the first in the most significant non-zero byte
    int frequency;         // kHz, every network type
    int field4;
    int bandwidth;         // kHz, terrestrial
    int symbolRate;        // ksymbol/s, satellite and cable
    unsigned char polarisation;  // 1 linear horizontal, 0 otherwise (satellite)
    int field8;            // -1 by default, 0 for a satellite channel
    int modulation;        // a ZAZ_Constellation value (cable)
    int field10;
    bool hierarchical;
    bool lowPriority;
    int field13;
    int codeRate;          // a ZAZ_CodeRate value (satellite)
    quolt::String ipAddress;
    unsigned short ipPort;
    int field17;
};

QUOLT_DECLARE_ARRAY(ArrayOfRFChannelDetails, RFChannelDetails);

#endif
