// NetworkListSerialiser: the network name stream, table 200 of the data store, under an 8-byte
// version: 0 and the network list's version (little-endian 32-bit words). One delimited record
// per saved channel (see ChannelListSerialiser) that has a network name: the channel handle (4
// bytes) and the name's UTF-8 bytes, a length byte and at most 15 bytes.
#ifndef SLX_NETWORKLISTSERIALISER_H
#define SLX_NETWORKLISTSERIALISER_H

#include "utilities/QuoltString.h"

class AnyStreamStorage;
class ServiceList;

class NetworkListSerialiser {
public:
    enum : unsigned short { TABLE = 200 };

    NetworkListSerialiser(ServiceList& serviceList, AnyStreamStorage& storage);

    void generateVersion(quolt::String& version) const;
    bool write();
    bool read();
    const quolt::String& failure() const { return m_failure; }

private:
    bool fail(const char* what, int index = -1);

    ServiceList& m_serviceList;
    AnyStreamStorage& m_storage;
    quolt::String m_failure;
};

#endif
