/*
 * Decides from identity fields alone whether two entries are one service, ignoring their
 * positions; the country only settles whether the transport stream counts.
 */
#include "slx/servicelist/IVRADefaultDuplicateServiceComparer.h"

#include "slx/servicelist/UniqueID.h"

bool IVRADefaultDuplicateServiceComparer::areIdentical(const UniqueID& a, int, const UniqueID& b, int) const {
    if (a.serviceId != b.serviceId || a.originalNetworkId != b.originalNetworkId || a.serviceType != b.serviceType ||
        a.networkType != b.networkType) {
        return false;
    }
    return m_country == NORWAY || m_country == UNITED_KINGDOM || a.transportStreamId == b.transportStreamId;
}
