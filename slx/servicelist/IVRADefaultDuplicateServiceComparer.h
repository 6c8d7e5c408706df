// IVRADefaultDuplicateServiceComparer: two services are the same when service id, original
// network id, service type and network type agree, and, except in Norway (8) and the United
// Kingdom (13), where one service is broadcast in several transport streams, also the transport
// stream id.
#ifndef SLX_IVRADEFAULTDUPLICATESERVICECOMPARER_H
#define SLX_IVRADEFAULTDUPLICATESERVICECOMPARER_H

#include "slx/core/CountryIF.h"
#include "slx/servicelist/AnyDuplicateServiceComparer.h"

class IVRADefaultDuplicateServiceComparer : public AnyDuplicateServiceComparer {
public:
    enum : CountryCode { NORWAY = 8, UNITED_KINGDOM = 13 };

    explicit IVRADefaultDuplicateServiceComparer(CountryCode country) : m_country(country) {}
    bool areIdentical(const UniqueID& a, int positionA, const UniqueID& b, int positionB) const override;

private:
    CountryCode m_country;
};

#endif
