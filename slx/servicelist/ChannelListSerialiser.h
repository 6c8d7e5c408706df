// ChannelListSerialiser: the channel stream, table 204 of the data store, under an 8-byte
// version: 0 and the channel list's version (little-endian 32-bit words). One delimited channel
// record per channel that carries a stored service (UI deleted ones included), in the order of
// the services, at most the maximum number of multiplexes (100). A write that fails stores
// nothing; reading stops at the first record that does not read.
#ifndef SLX_CHANNELLISTSERIALISER_H
#define SLX_CHANNELLISTSERIALISER_H

#include "utilities/BasicArrays.h"
#include "utilities/QuoltString.h"

class AnyStreamStorage;
class ServiceList;

class ChannelListSerialiser {
public:
    enum : unsigned short { TABLE = 204 };

    ChannelListSerialiser(ServiceList& serviceList, AnyStreamStorage& storage);

    void generateVersion(quolt::String& version) const;
    bool write();
    bool read();
    const quolt::String& failure() const { return m_failure; }

    // The distinct channel handles of the stored services in list order, at most the maximum
    // number of multiplexes; the temporary record's channel is left out.
    static void savedChannels(const ServiceList& serviceList, ArrayOfInt& channels);

private:
    bool fail(const char* what, int index = -1);

    ServiceList& m_serviceList;
    AnyStreamStorage& m_storage;
    quolt::String m_failure;
};

#endif
