#include "slx/dsmcc/DsmccSession.h"

#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/ModuleAssembler.h"
#include "slx/dsmcc/AnyDiruHost.h"
#include "slx/dsmcc/AnyDsmccSessionEngine.h"
#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DsmccPmtChangeClient.h"
#include "slx/dsmcc/DsmccPmtProcessor.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "slx/dsmcc/MhegBiopHeaderContextParser.h"
#include "slx/dsmcc/PreferredBootPidSelector.h"
#include "slx/dsmcc/ReportError.h"
#include "slx/dsmcc/ServiceLevelSignal.h"
#include "slx/dsmcc/UkMhegPmtProcessor.h"
#include "utilities/QuoltTracer.h"

#include <new>

static QuoltTracer s_tracer("dsmcc", false);

DsmccSession::DsmccSession(int sourceId, AnyDiruHost& host, AnyDsmccSessionEngine& engine,
                           SectionBufferManager& buffers, AnyDsmccMessageQueue& queue)
    : m_sourceId(sourceId), m_host(host), m_engine(engine), m_buffers(buffers), m_queue(queue) {}

DsmccSession::~DsmccSession() {
    if (m_transportStream) {
        m_transportStream->deregisterPmtObserver();
        if (m_sls) m_transportStream->cancelAllFilters(m_sls.get());
    }
    m_carousel.reset();
    m_sls.reset();
    m_transportStream.reset();
}

bool DsmccSession::initialise() {
    if (!m_mutex.initialise()) return false;
    m_pmtChangeClient.reset(new (std::nothrow) DsmccPmtChangeClient(*this, m_queue));
    m_transportStream.reset(new (std::nothrow) DsmccTransportStream(m_sourceId, m_buffers, m_host));
    if (!m_pmtChangeClient || !m_transportStream) return false;
    if (!m_transportStream->initialise(this, *m_pmtChangeClient, m_queue, *this)) return false;
    m_contextParser.reset(new (std::nothrow) MhegBiopHeaderContextParser(m_locator, m_host));
    m_sls.reset(new (std::nothrow) ServiceLevelSignal(*m_transportStream, *this));
    if (!m_contextParser || !m_sls || !m_sls->initialise()) return false;
    m_mhegProcessor.reset(new (std::nothrow) UkMhegPmtProcessor);
    m_selector.reset(new (std::nothrow) PreferredBootPidSelector);
    m_pmtProcessor.reset(new (std::nothrow) DsmccPmtProcessor);
    if (!m_pmtProcessor || !m_pmtProcessor->initialise(this, m_selector.get(), m_mhegProcessor.get())) return false;
    m_carousel.reset(new (std::nothrow) Carousel(m_contextParser.get(), *m_transportStream, *m_transportStream, *this,
                                                 *this));
    return m_carousel != nullptr;
}

void DsmccSession::configure(const DsmccCarouselSelectionOptions& options) {
    m_options = options;
    m_selector->configure(options);
    m_dataServiceNotified = false;
}

void DsmccSession::deactivate() {
    m_transportStream->deregisterPmtObserver();
    m_transportStream->cancelAllFilters(m_sls.get());
    m_transportStream->clearAllPmts();
    clearActivePmt();
    {
        ZidadMutexLock lock(m_mutex);
        m_networkBootInfo.clear();
        if (m_options.keepApplicationRunning()) m_networkBootInfo.ignoreNextVersionChange();
    }
    m_sls->clearServiceBootInfo(m_options.keepApplicationRunning());
    m_carousel->clearCarousel(m_options.keepApplicationRunning() ? 1 : 0);
    m_pmtProcessor->setPmtProcessed(false);
}

void DsmccSession::clearActivePmt() {
    m_carousel->setCarouselNotMounted();
    m_currentCarouselId = -1;
    m_pmtProcessor->clearCurrentServicePmtInfo();
    m_locator.reset();
    m_searchPending = false;
    m_transportStream->clearElementaryStreamList();
}

void DsmccSession::searchForMhegBootApp() {
    m_searchPending = true;
    m_transportStream->requestPmtForService(m_dvbService.serviceId);
}

int DsmccSession::suspendFiltering() { return m_transportStream->suspendFilters(m_sls.get()) ? 1 : 0; }

void DsmccSession::resumeFiltering() {
    int mode = Carousel::kHoover;
    {
        ZidadMutexLock lock(m_engine.mainMutex());
        m_carousel->restartSearchForTargetedModule();
        mode = m_carousel->getCarouselCurrentCollectionMode();
    }
    m_transportStream->resumeHooverAlwaysFilters(m_sls.get(), hasCacheExceededLimit());
    if (mode == Carousel::kControl) m_transportStream->startHooverForControlSections();
}

bool DsmccSession::getNetworkBootInfo(unsigned& length, unsigned char*& bytes) {
    ZidadMutexLock lock(m_mutex);
    return m_networkBootInfo.getBootInfo(length, bytes);
}

void DsmccSession::processSection(const unsigned char* section, unsigned pid) {
    if (!section || section[0] == 0x3D) return;
    ZidadMutexLock lock(m_engine.mainMutex());
    ElementaryStream* stream = m_transportStream->getElementaryStream(pid);
    if (!stream) return;
    unsigned status = stream->AcceptNewSection(section);
    m_carousel->newSectionReceived(status);
}

void DsmccSession::processPmt(int programNumber, std::vector<unsigned char> pmt, int numberOfPmtsInPat) {
    (void)numberOfPmtsInPat;
    std::vector<unsigned char> copy = pmt;
    m_transportStream->processChangedPmt(std::move(pmt));
    if (programNumber == m_dvbService.serviceId) processPmtForCurrentService(copy);
    ZidadMutexLock lock(m_engine.mainMutex());
    if (m_searchPending) {
        searchBootApplication(*m_carousel);
        m_searchPending = false;
    }
}

void DsmccSession::processPmtRemoved(int programNumber) {
    if (programNumber != m_dvbService.serviceId) return;
    {
        ZidadMutexLock lock(m_engine.mainMutex());
        clearActivePmt();
    }
    m_engine.mhegTerminateApplication(false, false);
}

void DsmccSession::processPmtForCurrentService(const std::vector<unsigned char>& pmt) {
    const bool mhegFlag = m_engine.mhegEnabled() && m_engine.usingDsmccForMhegFileSystem();
    int notification = 0, filterOperation = 0;
    bool changed = false;
    {
        ZidadMutexLock engineLock(m_engine.mainMutex());
        ZidadMutexLock sessionLock(m_mutex);
        ZidadMutexLock streamLock(m_transportStream->getMutex());
        changed = processPmtInner(pmt, mhegFlag, notification, filterOperation);
        if (m_networkBootInfo.infoChanged()) m_engine.mhegNetworkBootInfo(m_networkBootInfo.action());
    }
    if (mhegFlag && notification == 1) m_engine.mhegSendNotifyMhegAvailable(0);
    if (mhegFlag && notification == 2) m_engine.mhegSendNotifyMhegAvailable(1);
    switch (filterOperation) {
        case 1:
            m_transportStream->startHooverAlwaysForAllSections();
            break;
        case 2:
            m_transportStream->startHooverAlwaysForAllSections();
            m_transportStream->stopHooverForSections();
            break;
        case 3:
            m_transportStream->stopHooverForSections();
            break;
        case 4:
            m_transportStream->setServiceLevelSignalFilter();
            break;
        default:
            break;
    }
    if (changed) {
        ZidadMutexLock lock(m_engine.mainMutex());
        m_engine.cacheManager().Reset();
        updateCurrentCarousel();
        m_carousel->startCollectingServiceGateway();
    }
    if (mhegFlag && m_options.keepApplicationRunning() && notification == 1 && !m_dataServiceNotified) {
        m_engine.mhegGotDataService(m_serviceIndex);
        m_engine.mhegNonDestructiveTuneOK();
        m_dataServiceNotified = true;
    }
}

bool DsmccSession::processPmtInner(const std::vector<unsigned char>& pmt, bool mhegFlag, int& notification,
                                   int& filterOperation) {
    const bool processedBefore = m_pmtProcessor->isPmtProcessed();
    DsmccElementaryStreamList fresh;
    unsigned bootPid = 0x2000, carouselId = 0;
    bool bootSelected = false, mhegBoot = false, mhegCarouselIdFound = false;
    ServiceBootInfo serviceBootInfo;
    DsmccElementaryStreamList& current = m_transportStream->getElementaryStreamList();
    int comparison = m_pmtProcessor->processPmtForCurrentService(pmt, current, fresh, bootPid, bootSelected,
                                                                 serviceBootInfo, mhegBoot, mhegCarouselIdFound,
                                                                 carouselId, m_sls.get());
    bool carouselChanged = false;
    if (mhegBoot && mhegCarouselIdFound) {
        if (int(carouselId) != m_currentCarouselId && !m_options.keepApplicationRunning()) carouselChanged = true;
        m_currentCarouselId = int(carouselId);
    } else if (m_currentCarouselId != -1) {
        m_currentCarouselId = -1;
        carouselChanged = true;
    }
    if (m_sls->setServiceBootInfo(serviceBootInfo)) filterOperation = 4;
    if (comparison == DsmccPmtProcessor::kDifferent) {
        m_transportStream->clearElementaryStreamListWithLock();
        current = std::move(fresh);
        if (!bootSelected) {
            if (m_engine.usingDsmccForMhegFileSystem()) carouselChanged = true;
        } else if (!m_engine.targetSpecificModules() && !isDownloadInProgress()) {
            filterOperation = 1;
        }
    } else if (comparison == DsmccPmtProcessor::kBootPidMoved) {
        const BIOP_ID* gateway = m_carousel->getServiceGateway();
        if (gateway) {
            BIOP_ID moved = *gateway;
            moved.SetPid(bootPid);
            m_carousel->setServiceGateway(moved);
        }
    }
    if (mhegFlag) {
        if (carouselChanged && processedBefore) {
            m_engine.mhegTerminateApplication(false, false);
            m_locator.reset();
        }
        if (!isDownloadInProgress()) notification = bootSelected && mhegBoot ? 1 : 2;
    }
    if (comparison == DsmccPmtProcessor::kDifferent)
        filterOperation = filterOperation == 1 ? 2 : 3;
    else if (comparison == DsmccPmtProcessor::kBootPidMoved)
        filterOperation = 1;
    return comparison == DsmccPmtProcessor::kDifferent;
}

void DsmccSession::updateCurrentCarousel() {
    m_carousel->clearCarousel(m_options.keepApplicationRunning() ? 1 : 2);
    ElementaryStream* boot = nullptr;
    for (auto& stream : m_transportStream->getElementaryStreamList())
        if (!boot && stream->isBootPid()) boot = stream.get();
    // The modules of every stream belong to the carousel the boot stream mounts.
    for (auto& stream : m_transportStream->getElementaryStreamList())
        stream->attachCarousel(*m_carousel, m_engine.cacheManager(), boot ? boot->carouselType() : stream->carouselType(),
                               boot ? boot->carouselId() : stream->carouselId());
    if (boot) m_carousel->initialise(boot->carouselId(), boot->carouselType(), m_serviceIndex);
}

bool DsmccSession::anyHouseKeepingNeeded(ZIDAD_Time_t now) {
    if (ZIDAD_TimeSubtract(now, m_lastUnavailable) >= 2000) m_dueUnavailable = true;
    if (ZIDAD_TimeSubtract(now, m_lastTimeout) > 4000) m_dueTimeout = true;
    if (now / 1000 != m_lastActions / 1000) m_dueActions = true;
    return m_dueUnavailable || m_dueTimeout || m_dueActions;
}

void DsmccSession::doHouseKeeping(ZIDAD_Time_t now) {
    if (m_dueTimeout) {
        m_carousel->checkForTimedOutModules();
        for (auto& stream : m_transportStream->getElementaryStreamList())
            if (stream->assembler()) stream->assembler()->collectGarbage();
        m_dueTimeout = false;
        m_lastTimeout = now;
    }
    if (m_dueActions) {
        m_carousel->checkPendingModuleActions();
        m_dueActions = false;
        m_lastActions = now;
    }
    if (m_dueUnavailable) {
        m_dueUnavailable = false;
        m_lastUnavailable = now;
    }
}

bool DsmccSession::servesMhegFileSystem() const { return m_engine.usingDsmccForMhegFileSystem(); }

bool DsmccSession::ssuDataBroadcastIdFound(unsigned, const unsigned char* descriptor, unsigned length, int& type) {
    // Software update downloads are not run by this receiver: the SSU information is read as
    // signalling only, and the host declines every OUI but DVB's.
    return DsmccPmtProcessor::processSSUinfoStruct(m_host, descriptor, length, type);
}

void DsmccSession::mhegTerminateApplication(bool flag1, bool flag2) { m_engine.mhegTerminateApplication(flag1, flag2); }

bool DsmccSession::hasCacheExceededLimit() const { return m_engine.cacheManager().HasCacheExceededLimit(); }

unsigned DsmccSession::lookupPidFromAssociationTag(unsigned tag, bool lock) {
    return m_transportStream->lookupAssociationTagInPmt(tag, lock);
}

bool DsmccSession::lookupServiceFromAssociationTag(unsigned tag, DIRU_DVBService& service) {
    return m_pmtProcessor->lookupDeferredAssociationTag(tag, service);
}

CacheManager& DsmccSession::cacheManager() { return m_engine.cacheManager(); }

void DsmccSession::visitCache(DSMCC_Visitor& visitor) { m_engine.visitCache(visitor); }

void DsmccSession::setCarouselToTargetedMode() { m_engine.setCarouselToTargetedMode(); }

void DsmccSession::reportError(unsigned event, unsigned detail) { ReportError::reportErrorToDiru(int(event), detail); }

bool DsmccSession::searchBootApplication(Carousel& carousel) { return m_locator.search(carousel, *this); }

bool DsmccSession::bootSearchAllowed() {
    return m_engine.mhegEnabled() && m_engine.usingDsmccForMhegFileSystem() && !isDownloadInProgress();
}

void DsmccSession::bootApplicationFound(const char* path, int serviceIndex) {
    trace_output(&s_tracer, 4, 1, 0, trace_string("boot application \"%s\" (service %d)\n", path, serviceIndex));
    m_engine.mhegSendBootAppAvailabilityMessage("~", path, serviceIndex);
}
