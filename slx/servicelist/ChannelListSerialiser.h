// ChannelListSerialiser: the channel stream, table 204 of the data store, under an 8-byte
// version: 0 and the channel list's version (little-endian 32-bit words). One delimited channel
// record per channel that carries a stored service (UI deleted ones included), in the order of
// the services, at most the maximum number of multiplexes (100). A write that fails stores
// nothing; reading stops at the first record that does not read.
#ifndef SLX_CHANNELLISTSERIALISER_H
#define SLX_CHANNELLISTSERIALISER_H

#include "slx/servicelist/StoredTableSerialiser.h"
#include "utilities/BasicArrays.h"

class ServiceList;

class ChannelListSerialiser : public StoredTableSerialiser {
public:
    enum : unsigned short { TABLE = 204 };

    ChannelListSerialiser(ServiceList& serviceList, AnyStreamStorage& storage);

    void generateVersion(quolt::String& version) const override;
    bool write();
    bool read();

    // The distinct channel handles of the stored services in list order, at most the maximum
    // number of multiplexes; the temporary record's channel is left out.
    static void savedChannels(const ServiceList& serviceList, ArrayOfInt& channels);
    // Writes one delimited record per saved channel with write; false at the first that fails.
    template <typename Write>
    static bool writeSavedChannels(const ServiceList& serviceList, AnyStreamStorage& storage, Write write, int& failed) {
        ArrayOfInt channels;
        savedChannels(serviceList, channels);
        for (int channel : channels) {
            if (!write(channel)) {
                failed = channel;
                return false;
            }
            delimit(storage);
        }
        return true;
    }

private:
    static void delimit(AnyStreamStorage& storage);

    ServiceList& m_serviceList;
};

#endif
