// ServiceListFileData: one service of the XML service-list file (one dvb:SingleService element),
// as the file gives it. Texts are empty and numbers 0 unless the file sets them.
#ifndef SLX_SERVICELISTFILEDATA_H
#define SLX_SERVICELISTFILEDATA_H

#include "slx/servicelist/SharedString.h"
#include "utilities/CountedPointer.h"
#include "utilities/QuoltString.h"
#include "utilities/TypedArray.h"

struct ServiceListFileData {
    // Modulation values: "QPSK" 1, "8PSK" 2, "64QAM" 7, "256QAM" 9, "16_64QAM" 11, others 12.
    // TV systems: "M" 0, "BG" 1, "I" 2, "DK" 3, "L" 4, "LP" 5, others 6.
    ServiceListFileData()
        : port(0),
          serviceId(0),
          logicalChannelNumber(0),
          originalNetworkId(0),
          transportStreamId(0),
          serviceType(0),
          networkType(0),
          contentGenre(0),
          locked(false),
          frequency(0),
          polarisationHorizontal(false),
          symbolRate(0),
          diseqc(0),
          modulation(0),
          tvSystem(0) {}

    quolt::String serviceName;
    SharedString domainName;  // the same for every record, kept once: the provider name
    quolt::String ipAddress;
    unsigned short port;
    int serviceId;
    int logicalChannelNumber;
    int originalNetworkId;
    int transportStreamId;
    int serviceType;
    int networkType;  // "DVB-IP" 64, "DVB-S" 34, "DVB-T" 17, "DVB-C" 4, "Analog" 8, others 64
    int contentGenre;
    bool locked;
    int frequency;
    bool polarisationHorizontal;
    int symbolRate;
    int diseqc;
    quolt::String satellite;
    int modulation;
    quolt::String band;
    int tvSystem;
};

QUOLT_DECLARE_ARRAY(VectorOfServiceListFileData, ServiceListFileData);
QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfVectorOfServiceListFileData, VectorOfServiceListFileData);

#endif
