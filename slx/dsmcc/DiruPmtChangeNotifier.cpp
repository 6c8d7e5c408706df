#include "slx/dsmcc/DiruPmtChangeNotifier.h"

#include "slx/dsmcc/AnyDiruHost.h"
#include "slx/dsmcc/AnyDiruPmtChangeClient.h"

bool DiruPmtChangeNotifier::registerPmtObserver() {
    if (!m_registered) m_registered = m_host.registerForAllPMTs(m_sourceId, dsmccPmtChangedCallback, &m_client);
    return m_registered;
}

void DiruPmtChangeNotifier::deregisterPmtObserver() {
    if (m_registered && m_host.deregisterForAllPMTs(m_sourceId, dsmccPmtChangedCallback)) m_registered = false;
}

void DiruPmtChangeNotifier::requestPmtForService(int serviceId) {
    if (m_registered) m_host.getPMTforService(m_sourceId, serviceId);
}

void DiruPmtChangeNotifier::dsmccPmtChangedCallback(int programNumber, const unsigned char* pmt, unsigned length,
                                                    int numberOfPmtsInPat, void* changeClient) {
    AnyDiruPmtChangeClient* client = static_cast<AnyDiruPmtChangeClient*>(changeClient);
    if (!client) return;
    if (pmt)
        client->pmtUpdate(programNumber, pmt, length, numberOfPmtsInPat);
    else
        client->pmtRemoved(programNumber);
}
