// DiruHost: the host functions the DSM-CC engine calls, over the set-top's tuners: section
// filters on the tuner's filter bank (refused for a PID the tuner's service supervisor presents),
// the PMT call-backs of the MHEG PMT client, the DSM-CC sizes, the language preference and the
// service index rows. Software update signalling of any OUI but DVB's is declined: no download
// runs in this receiver.
#ifndef IVRA_DIRU_DIRUHOST_H
#define IVRA_DIRU_DIRUHOST_H

#include "slx/dsmcc/AnyDiruHost.h"

#include <functional>

class AnyFilterBank;
class AnyServiceLookupProvider;
class AnyServiceSupervisor;

class DiruHost : public AnyDiruHost {
public:
    typedef std::function<AnyFilterBank*(int tuner)> BankOf;
    typedef std::function<AnyServiceSupervisor*(int tuner)> SupervisorOf;
    // The service list's preferred handle of a DVB service on the main tuner, skipping services
    // kept out of lookups; false when there is none (or no list or tuner).
    typedef std::function<bool(const DIRU_DVBService& service, int& handle)> IndexOf;

    DiruHost(BankOf banks, SupervisorOf supervisors, const AnyServiceLookupProvider* services, IndexOf indexOf = IndexOf())
        : m_banks(std::move(banks)), m_supervisors(std::move(supervisors)), m_services(services), m_indexOf(std::move(indexOf)) {}

    void* requestFilter(int tuner, const DIRU_FilterDescription& description) override;
    int cancelFilter(void* filter) override;
    bool registerForAllPMTs(int tuner, DIRU_PmtCallback callback, void* userData) override;
    bool deregisterForAllPMTs(int tuner, DIRU_PmtCallback callback) override;
    void getPMTforService(int tuner, int serviceId) override;
    unsigned dsmccSectionQueueEntries() override { return 96; }
    unsigned dsmccMaximumCacheSize() override;
    int dsmccTargetSpecificModules() override { return 0; }
    // The first subtitle language the viewer prefers (DIRU_GetLanguagePreference).
    void getLanguagePreference(char language[4]) override;
    bool softwareUpdateIsDescriptionApplicable(const DIRU_SsuSignallingDescription& description) override;
    bool siGetDVBService(int serviceIndex, DIRU_DVBService& service) override;
    bool siGetDVBServiceIndex(const DIRU_DVBService* service, int* index) override;

private:
    BankOf m_banks;
    SupervisorOf m_supervisors;
    const AnyServiceLookupProvider* m_services;
    IndexOf m_indexOf;
};

#endif
