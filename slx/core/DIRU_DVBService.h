// DIRU_DVBService: a broadcast service named by its DVB identifiers, as the MHEG host and the
// service list exchange it. In a service-list query a field of -1 matches any value.
#ifndef SLX_DIRU_DVBSERVICE_H
#define SLX_DIRU_DVBSERVICE_H

struct DIRU_DVBService {
    int networkId;
    int originalNetworkId;
    int transportStreamId;
    int serviceId;
};

#endif
