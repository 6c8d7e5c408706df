// AnyDiruHost: what the DSM-CC engine calls of the receiver (the host functions). The set-top core
// implements it and gives it to DIRU_Initialise; tests stand in for it. Every call may come from
// the engine thread or, for the section call-backs' owners, from the caller's thread; none is
// made with a lock of the host held.
#ifndef SLX_DSMCC_ANYDIRUHOST_H
#define SLX_DSMCC_ANYDIRUHOST_H

#include "slx/core/DIRU_DVBService.h"
#include "slx/dsmcc/DIRU_FilterDescription.h"

class AnyDiruHost {
public:
    // A filter on the source's demux as described; null when refused (no supervisor for the
    // source, the PID carries the presented service, or the filter bank refuses the pattern).
    virtual void* requestFilter(int sourceIndex, const DIRU_FilterDescription& description) = 0;
    // Cancels a filter from requestFilter; no call-back of it runs afterwards. Null gives 0.
    virtual int cancelFilter(void* filter) = 0;
    // PMT call-backs of a source: every update and removal reaches callback with userData.
    virtual bool registerForAllPMTs(int sourceIndex, DIRU_PmtCallback callback, void* userData) = 0;
    virtual bool deregisterForAllPMTs(int sourceIndex, DIRU_PmtCallback callback) = 0;
    // Delivers the service's current PMT again through the registered call-backs.
    virtual void getPMTforService(int sourceIndex, int serviceId) = 0;
    // The number of section buffers (96).
    virtual unsigned dsmccSectionQueueEntries() = 0;
    // The module cache limit in bytes.
    virtual unsigned dsmccMaximumCacheSize() = 0;
    // Whether modules are collected only when asked for (0 in this receiver).
    virtual int dsmccTargetSpecificModules() = 0;
    // The preferred language as three letters and a zero ("und" when unknown).
    virtual void getLanguagePreference(char language[4]) = 0;
    // Whether a software update description of a non-DVB OUI applies to this receiver.
    virtual bool softwareUpdateIsDescriptionApplicable(const DIRU_SsuSignallingDescription& description) = 0;
    // The DVB service of a service-list index; false when the list does not know it.
    virtual bool siGetDVBService(int serviceIndex, DIRU_DVBService& service) = 0;
    // The service-list index of a DVB service on the main tuner (each id -1 matches any); false
    // and nothing written when either pointer is null, false and -1 written when none is found.
    virtual bool siGetDVBServiceIndex(const DIRU_DVBService* service, int* index) = 0;
    virtual ~AnyDiruHost() {}
};

#endif
