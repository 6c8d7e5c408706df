#include "ivra/diru/DiruHost.h"

#include "ivra/diru/DiruPmtClient.h"
#include "ivra/diru/FilterInstance.h"
#include "porting/system/zaz_settings.h"
#include "slx/acquisition/SectionMatchPattern.h"
#include "slx/selection/AnyServiceSupervisor.h"
#include "slx/servicelist/AnyServiceLookupProvider.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

static QuoltTracer s_tracer("slx/diru_tulve", false);

void* DiruHost::requestFilter(int tuner, const DIRU_FilterDescription& description) {
    AnyServiceSupervisor* supervisor = m_supervisors ? m_supervisors(tuner) : nullptr;
    if (!supervisor) return nullptr;
    if (supervisor->isPidInUse(int(description.pid))) {
        trace_output(&s_tracer, 4, 1, 0, trace_string("PID 0x%x is presented: no filter\n", description.pid));
        return nullptr;
    }
    AnyFilterBank* bank = m_banks ? m_banks(tuner) : nullptr;
    if (!bank) return nullptr;
    FilterInstance* instance = new (std::nothrow) FilterInstance(*bank, description);
    if (!instance) return nullptr;
    SectionMatchPattern pattern(description.pid);
    if (description.tableIdAny != 1 && description.extensionAny != 1)
        pattern = SectionMatchPattern(description.pid, description.tableId, description.tableIdExtension);
    else if (description.tableIdAny != 1)
        pattern = SectionMatchPattern(description.pid, description.tableId);
    if (description.versionAny != 1) pattern.excludeVersion(description.excludedVersion);
    AnyFilterBank::FilterHandle* handle = bank->requestFilter(pattern, instance);
    if (!handle) {
        delete instance;
        return nullptr;
    }
    instance->setHandle(handle);
    return instance;
}

int DiruHost::cancelFilter(void* filter) {
    if (!filter) return 0;
    FilterInstance* instance = static_cast<FilterInstance*>(filter);
    instance->bank().cancelFilter(instance->handle());
    delete instance;
    return 1;
}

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

void DiruHost::getLanguagePreference(char language[4]) { std::memcpy(language, "und", 4); }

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
