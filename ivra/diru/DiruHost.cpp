#include "ivra/diru/DiruHost.h"

#include "ivra/diru/DiruPmtClient.h"
#include "ivra/diru/FilterInstance.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "porting/system/zaz_settings.h"
#include "slx/servicelist/AnyServiceLookupProvider.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("slx/diru_tulve", false);

void* DiruHost::requestFilter(int tuner, const DIRU_FilterDescription& description) {
    return FilterInstance::request(m_supervisors ? m_supervisors(tuner) : nullptr, m_banks ? m_banks(tuner) : nullptr, description);
}

int DiruHost::cancelFilter(void* filter) { return FilterInstance::cancel(static_cast<FilterInstance*>(filter)) ? 1 : 0; }

bool DiruHost::registerForAllPMTs(int tuner, DIRU_PmtCallback callback, void* userData) {
    return DiruPmtClient::registerPMTObserver(tuner, callback, userData);
}

bool DiruHost::deregisterForAllPMTs(int tuner, DIRU_PmtCallback callback) {
    return DiruPmtClient::deregisterPMTObserver(tuner, callback);
}

void DiruHost::getPMTforService(int tuner, int serviceId) {
    if (serviceId >= 0) DiruPmtClient::getPMTforService(tuner, unsigned(serviceId));
}

unsigned DiruHost::dsmccMaximumCacheSize() { return ZAZ_SettingsDsmccCacheLimit(); }

void DiruHost::getLanguagePreference(char language[4]) { DIRU_GetLanguagePreference(language); }

bool DiruHost::softwareUpdateIsDescriptionApplicable(const DIRU_SsuSignallingDescription&) { return false; }

bool DiruHost::siGetDVBService(int serviceIndex, DIRU_DVBService& service) {
    return m_services && m_services->lookupServiceInformation(serviceIndex, service);
}

bool DiruHost::siGetDVBServiceIndex(const DIRU_DVBService* service, int* index) {
    if (!service || !index) return false;
    int handle = -1;
    if (m_indexOf && m_indexOf(*service, handle)) {
        *index = handle;
        return true;
    }
    *index = -1;
    return false;
}
