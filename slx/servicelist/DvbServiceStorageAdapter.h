// DvbServiceStorageAdapter: a service as its 96 bytes of DVB service data, then its raw name and
// raw provider name (each a length byte and at most 31 bytes):
//
//   0 channel handle (4, signed)   4 service handle (4, signed)   8 logical channel number (2,
//   read back sign-extended)  10 service id  12 original network id  14 transport stream id
//   16 network id  18 PLP id  20 NorDig simulcast replacement service id (each 2, read back
//   zero-extended, so -1 comes back as 65535)  22 country (1)  24 HD simulcast LCN (2)
//   26 service type (1)  28 flags (2: bits 0 to 5 and 10 to 13, the others 0)  30 network type
//   (1); every other byte 0.
//
// Nothing in the record is particular to one delivery system: the adapter serves every network
// type (mask ALL_NETWORK_TYPES), the network type byte before the record telling them apart.
#ifndef SLX_DVBSERVICESTORAGEADAPTER_H
#define SLX_DVBSERVICESTORAGEADAPTER_H

#include "slx/servicelist/ServiceStorageAdapter.h"

class DvbServiceStorageAdapter : public ServiceStorageAdapter {
public:
    enum : unsigned {
        DATA_BYTES = 96,
        STORED_FLAGS = 0x3C3Fu,  // bits 0 to 5 and 10 to 13
        ALL_NETWORK_TYPES = 0xFFu
    };

    explicit DvbServiceStorageAdapter(NetworkType mask = static_cast<NetworkType>(ALL_NETWORK_TYPES));

    bool readService(ServiceListEntry& entry, AnyStreamStorage& storage) const override;
    bool writeService(ServiceListEntry& entry, AnyStreamStorage& storage) const override;
};

#endif
