// IVRAServiceListSerialiser: saves and restores the whole service list: the service stream
// (table 0), the channel stream (table 204) and the network name stream (table 200).
//
// The three streams are written as one group of the stream storage: they replace the stored ones
// together, so that a failed save, or a power cut at any moment of one, leaves the old list
// whole, and the next start reads either the old list or the new one. After a complete save or
// read the service list's changed flags are cleared; a failed one leaves them set.
#ifndef SLX_IVRASERVICELISTSERIALISER_H
#define SLX_IVRASERVICELISTSERIALISER_H

#include "utilities/QuoltString.h"

class AnyServiceList;
class AnyStreamStorage;
class ServiceList;

class IVRAServiceListSerialiser {
public:
    IVRAServiceListSerialiser(AnyServiceList& applicationList, ServiceList& serviceList, AnyStreamStorage& storage);

    bool write();
    // Reads the three streams in the same order, stopping at the first that fails.
    bool read();
    // What made the last write or read fail ("table 204: ..."); empty after a success.
    const quolt::String& failure() const { return m_failure; }

private:
    AnyServiceList& m_applicationList;
    ServiceList& m_serviceList;
    AnyStreamStorage& m_storage;
    quolt::String m_failure;
};

#endif
