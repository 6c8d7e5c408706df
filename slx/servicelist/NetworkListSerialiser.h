// NetworkListSerialiser: the network name stream, table 200 of the data store, under an 8-byte
// version: 0 and the network list's version (little-endian 32-bit words). One delimited record
// per saved channel (see ChannelListSerialiser) that has a network name: the channel handle (4
// bytes) and the name's UTF-8 bytes, a length byte and at most 15 bytes.
#ifndef SLX_NETWORKLISTSERIALISER_H
#define SLX_NETWORKLISTSERIALISER_H

#include "slx/servicelist/StoredTableSerialiser.h"

class ServiceList;

class NetworkListSerialiser : public StoredTableSerialiser {
public:
    enum : unsigned short { TABLE = 200 };

    NetworkListSerialiser(ServiceList& serviceList, AnyStreamStorage& storage);

    void generateVersion(quolt::String& version) const override;
    bool write();
    bool read();

private:
    ServiceList& m_serviceList;
};

#endif
