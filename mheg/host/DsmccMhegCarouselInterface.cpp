/*
 * Forwards carousel calls to the DSM-CC engine and remembers the id of the CAM application
 * announced last.
 */
#include "mheg/host/DsmccMhegCarouselInterface.h"

#include "slx/dsmcc/DsmccInterface.h"

bool DsmccMhegCarouselInterface::getNetworkBootInfo(unsigned& length, unsigned char*& data) {
    return m_dsmcc.getNetworkBootInfo(length, data);
}

void DsmccMhegCarouselInterface::searchForMhegBootApp(const char* name) { m_dsmcc.searchForMhegBootApp(name); }

void DsmccMhegCarouselInterface::configureDsmcc() { m_dsmcc.useDsmccForMhegFileSystem(true); }

void DsmccMhegCarouselInterface::resetForProfileChange() { m_dsmcc.resetForProfileChange(); }

bool DsmccMhegCarouselInterface::camApplicationAvailable(unsigned applicationId, const char* name, int profile) {
    // Stored before the engine answers, so the id changes even when the engine returns false.
    m_applicationId = applicationId;
    return m_dsmcc.camApplicationAvailable(name, SolvaneMHEGProfile(profile));
}

void DsmccMhegCarouselInterface::camApplicationNotAvailable(unsigned applicationId) {
    // A late withdrawal of a replaced application is ignored: after 5 and then 7 became available,
    // withdrawing 5 does nothing.
    if (applicationId == m_applicationId) m_dsmcc.camApplicationNotAvailable();
}
