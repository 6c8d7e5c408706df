// ServiceListSerialiser: the service stream, table 0 of the data store, under a 12-byte version:
// 0, the application list's version, the service list's version (little-endian 32-bit words).
//
// The stream: a count (2 bytes, big-endian), then count records, each a service record followed
// by the application's record of the same service, in the application's order; then, to the end,
// a service record for each service the application's view does not hold (UI deleted). Every
// record is delimited. The count and the whole stream stop at the maximum number of services
// (1000). The temporary record of a direct-address selection is never saved.
//
// Writing purges the list first (services both not found in the last scan and UI deleted). A
// write that fails stores nothing: the table keeps the stream it had. Reading adds to what the
// lists hold; a failure stops it where it was and names the fault (failure()).
#ifndef SLX_SERVICELISTSERIALISER_H
#define SLX_SERVICELISTSERIALISER_H

#include "slx/servicelist/StoredTableSerialiser.h"

class AnyServiceList;
class ServiceList;

class ServiceListSerialiser : public StoredTableSerialiser {
public:
    enum : unsigned short { TABLE = 0 };

    ServiceListSerialiser(AnyServiceList& applicationList, ServiceList& serviceList, AnyStreamStorage& storage);

    void generateVersion(quolt::String& version) const override;
    bool write();
    bool read();

private:
    AnyServiceList& m_applicationList;
    ServiceList& m_serviceList;
};

#endif
