// SatellitePositionExtractor: the orbital position of a transport stream's satellite, read from
// the satellite delivery descriptors of the actual NIT the NIT hub holds; the control task answers
// the query for the current satellite position with it.
#ifndef SLX_SCAN_SATELLITEPOSITIONEXTRACTOR_H
#define SLX_SCAN_SATELLITEPOSITIONEXTRACTOR_H

class AnyNITHubAccessor;
class ServiceList;
class TransportStreamAddress;

class SatellitePositionExtractor {
public:
    SatellitePositionExtractor(const AnyNITHubAccessor& nitHub, const ServiceList& serviceList) : m_nitHub(nitHub), m_serviceList(serviceList) {}

    // The position in tenths of a degree, negative for west. The NIT is the first fresh actual
    // one of the address's network (as the service list knows it), else the first fresh actual
    // one; the entry the best match of original network and transport stream id (2 and 1
    // points), the first among equals. False without such a NIT or a satellite-delivered entry.
    bool extractPosition(const TransportStreamAddress& address, int& position) const;

private:
    const AnyNITHubAccessor& m_nitHub;
    const ServiceList& m_serviceList;
};

#endif
