/*
 * Resolves the service handle, fetches the PMT of that service on the tuner and lets two builders
 * fill the list.
 */
#include "dvr/DvrInactiveServiceStreamProvider.h"

#include "dvr/DvrInactiveServiceStreamSetBuilder.h"
#include "slx/acquisition/AnyPmtProvider.h"
#include "slx/servicelist/Service.h"
#include "slx/servicelist/ServiceList.h"

bool DvrInactiveServiceStreamProvider::getDvrStreams(int tuner, int serviceHandle, VectorOfDvrStream& streams) const {
    Service service;
    if (!m_serviceList.lookupService(serviceHandle, service)) return false;
    CountedPointerOfPMT pmt = m_pmtProvider.getPmt(tuner, service.id());
    if (pmt.get() == nullptr) return false;
    // Cleared only after both lookups succeeded; addDvrStreams appends and would otherwise keep
    // old streams.
    streams.clear();
    DvrInactiveServiceStreamSetBuilder(*pmt, m_context).addDvrStreams(streams);
    m_psiBuilder.addPsiDvrStreams(streams, pmt->address().pid());
    return true;
}
