#include "slx/dsmcc/QuoltDsmcc.h"

#include "dsmcc_src/FileRequest.h"
#include "slx/dsmcc/AnyDiruHost.h"
#include "slx/dsmcc/AnyDsmccFileAccess.h"
#include "slx/dsmcc/AnyDsmccMhegHost.h"
#include "slx/dsmcc/AnyOadFactory.h"
#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DsmccCustomFileAccess.h"
#include "slx/dsmcc/DsmccMessageTypes.h"
#include "slx/dsmcc/DsmccPmtChangeClient.h"
#include "slx/dsmcc/DsmccSectionConsumer.h"
#include "slx/dsmcc/DsmccSession.h"
#include "slx/dsmcc/DsmccSessionDatabase.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "slx/dsmcc/FileInterface.h"
#include "slx/dsmcc/IdleOadFactory.h"
#include "slx/dsmcc/SectionBufferManager.h"
#include "slx/dsmcc/StreamInterface.h"
#include "utilities/QuoltTracer.h"
#include "utilities/StepClock.h"

#include <cstdint>
#include <new>

static QuoltTracer s_tracer("dsmcc", false);

namespace {
std::atomic<QuoltDsmcc*> s_instance{nullptr};
}

QuoltDsmcc::QuoltDsmcc(AnyDiruHost& host, AnyDsmccMhegHost& mheg, bool usesMhegFileSystem,
                       std::unique_ptr<AnyOadFactory> oadFactory)
    : m_host(host),
      m_mheg(mheg),
      m_oadFactory(oadFactory ? std::move(oadFactory) : createOadFactory(host)),
      m_usesMhegFileSystem(usesMhegFileSystem),
      m_cache(host.dsmccMaximumCacheSize()) {}

QuoltDsmcc::~QuoltDsmcc() {
    terminate();
    // The factory's helpers (the download engine among them) end once the engine thread, which
    // calls them, has stopped, and before the sessions go: a download worker may be inside a
    // synchronous open.
    if (m_oadFactory) m_oadFactory->terminate();
    // The clients' requests close their engine requests while the sessions still exist.
    if (m_fileInterface) m_fileInterface->closeAllRequests();
    if (m_streamInterface) m_streamInterface->closeAllRequests();
    runDeferredCloses();
    m_streamInterface.reset();
    m_fileInterface.reset();
    m_database.reset();
    m_cache.attach(nullptr);
}

QuoltDsmcc* QuoltDsmcc::instance() { return s_instance.load(); }

bool QuoltDsmcc::initialise() {
    // A product's custom file accessor, when one was installed.
    setFileAccessor(DsmccCustomFileAccess::installed());
    if (m_initialised || !m_oadFactory) return false;
    if (!m_mainMutex.initialise() || !m_serviceChangeMutex.initialise() || !m_changeDone.initialise(0)) return false;
    m_buffers.reset(new (std::nothrow) SectionBufferManager(m_host));
    if (!m_buffers || !m_buffers->initialise()) return false;
    m_database.reset(new (std::nothrow) DsmccSessionDatabase);
    if (!m_database || !m_database->initialise()) {
        m_database.reset();
        return false;
    }
    m_cache.Reset();
    m_fileInterface.reset(new (std::nothrow) dsmcc::FileInterface);
    m_streamInterface.reset(new (std::nothrow) dsmcc::StreamInterface);
    if (!m_fileInterface || !m_streamInterface || !m_fileInterface->initialise(*this) ||
        !m_streamInterface->initialise(*this))
        return false;
    QuoltDsmcc* none = nullptr;
    if (!s_instance.compare_exchange_strong(none, this)) return false;
    if (!m_sectionQueue.initialise(int(m_buffers->numberOfBuffers()) + kOwnSectionMessages, &m_wake) ||
        !m_controlQueue.initialise(kControlQueueSize, &m_wake) || !m_thread.initialise(this, 0x8000, 0, "DSMCC")) {
        s_instance.store(nullptr);
        return false;
    }
    m_initialised = true;
    return true;
}

void QuoltDsmcc::terminate() {
    {
        std::lock_guard<std::mutex> lock(m_changePostMutex);
        m_terminating = true;
    }
    if (m_thread.isStarted()) {
        ZIDAD_Message message{{kTerminate, 0, 0}};
        m_controlQueue.sendMessage(message, 100);
        m_thread.terminate();
        // A service change posted behind the stop is discarded, which releases its caller
        // (waiting for it with the change mutex held); then the change mutex is taken once so
        // that no caller is still inside when the engine goes.
        flushDsmccQueue(0);
        ZidadMutexLock changeLock(m_serviceChangeMutex);
    }
    QuoltDsmcc* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
    setFileAccessor(nullptr);
}

void QuoltDsmcc::threadMain() {
    m_running = true;
    dsmccMessageLoop();
    m_running = false;
}

// Control messages go first. With both queues empty the thread sleeps until a message or a
// deferred close raises the wake signal, or until the idle time that makes housekeeping due has
// passed.
void QuoltDsmcc::dsmccMessageLoop() {
    for (;;) {
        ZIDAD_Message message;
        bool got = m_controlQueue.receiveMessage(message, 0) || m_sectionQueue.receiveMessage(message, 0);
        if (!got) {
            const unsigned left = m_housekeeping.idleMsLeft();
            const ZIDAD_Time_t from = ZIDAD_Time();
            const bool raised = m_wake.wait(int(left));
            const unsigned waited = raised ? unsigned(ZIDAD_Time() - from) : left;
            if (m_housekeeping.idled(waited)) doHouseKeeping();
            runDeferredCloses();
            continue;
        }
        bool goOn = handle(message);
        if (m_housekeeping.messageHandled()) doHouseKeeping();
        runDeferredCloses();
        if (!goOn) break;
    }
    {
        ZidadMutexLock lock(m_mainMutex);
        m_database->freeSessionResources();
    }
    runDeferredCloses();
    flushDsmccQueue(100);
}

bool QuoltDsmcc::handle(const ZIDAD_Message& message) {
    switch (message.word[0]) {
        case kTerminate:
            return false;
        case kDsmccSectionArrived:
            DsmccSectionConsumer::deliver(message);
            break;
        case kDsmccDestroySectionConsumer:
            destroyConsumer(message);
            break;
        case kDsmccPmtUpdate:
        case kDsmccPmtRemoved:
            DsmccPmtChangeClient::deliver(message);
            break;
        case kServiceChanging:
            serviceChangingMessageReceived(reinterpret_cast<ServiceChangingMessage*>(message.word[1]));
            break;
        case kResumeFiltering:
            resumeFilteringReceived(int(message.word[1]));
            break;
        case kStartOadCaching:
            startOadCachingReceived(reinterpret_cast<OadBootInfo*>(message.word[1]));
            break;
        case kStopOadCaching:
            stopOadCachingReceived();
            break;
        default:
            break;
    }
    return true;
}

void QuoltDsmcc::discard(const ZIDAD_Message& message) {
    switch (message.word[0]) {
        case kDsmccSectionArrived:
            DsmccSectionConsumer::discard(message);
            break;
        case kDsmccDestroySectionConsumer:
            destroyConsumer(message);
            break;
        case kDsmccPmtUpdate:
            DsmccPmtChangeClient::discard(message);
            break;
        case kServiceChanging:
            delete reinterpret_cast<ServiceChangingMessage*>(message.word[1]);
            break;
        case kStartOadCaching:
            delete reinterpret_cast<OadBootInfo*>(message.word[1]);
            break;
        default:
            break;
    }
}

void QuoltDsmcc::destroyConsumer(const ZIDAD_Message& message) {
    reinterpret_cast<DsmccTransportStream*>(message.word[1])
        ->destroySectionConsumer(reinterpret_cast<DsmccSectionConsumer*>(message.word[2]), false);
}

void QuoltDsmcc::flushDsmccQueue(int waitMs) {
    ZIDAD_Message message;
    while (m_sectionQueue.receiveMessage(message, waitMs)) discard(message);
    while (m_controlQueue.receiveMessage(message, waitMs)) {
        discard(message);
        // The caller of a service change waits for it to be done: a change dropped is done too.
        if (message.word[0] == kServiceChanging) m_changeDone.signal();
    }
}

DsmccSession* QuoltDsmcc::sessionOf(int sourceId) {
    unsigned id = 0;
    return m_database->lookupSessionIdBySourceId(sourceId, id) ? m_database->lookupSession(id) : nullptr;
}

DsmccSession* QuoltDsmcc::serviceSession() { return m_database ? m_database->lookupSession(m_serviceSessionId) : nullptr; }

DsmccSession* QuoltDsmcc::downloadSession() {
    return m_database ? m_database->lookupSession(m_downloadSessionId) : nullptr;
}

unsigned QuoltDsmcc::createSessionFor(int operationType, int sourceId) {
    return m_database->createSession(operationType, sourceId, *m_buffers, *this, *m_oadFactory, m_host,
                                     m_sectionQueue);
}

void QuoltDsmcc::serviceChanging(int sourceId, int serviceIndex, const DsmccCarouselSelectionOptions* options,
                                 bool forProfileChange) {
    DsmccCarouselSelectionOptions copy = options ? *options : m_defaultOptions;
    ZidadMutexLock changeLock(m_serviceChangeMutex);
    m_serviceChanging = true;
    suspendFiltering(sourceId);
    {
        ZidadMutexLock lock(m_mainMutex);
        if (DsmccSession* service = serviceSession()) {
            service->transportStream().deregisterPmtObserver();
            if (service->carousel().isMounted()) copy.setCurrentCarouselId(service->carousel().getCarouselId());
        }
    }
    if (!copy.keepApplicationRunning()) mhegTerminateApplication(!forProfileChange, false);
    flushDsmccQueue(0);
    ServiceChangingMessage* record = new (std::nothrow) ServiceChangingMessage{sourceId, serviceIndex, copy};
    ZIDAD_Message message{{kServiceChanging, reinterpret_cast<uintptr_t>(record), 0}};
    bool posted = false;
    if (record) {
        std::lock_guard<std::mutex> lock(m_changePostMutex);
        posted = !m_terminating && m_controlQueue.sendMessage(message, 0);
    }
    if (posted) {
        m_changeDone.wait();
        resumeFiltering(sourceId);
    } else {
        // A change that could not be posted must not leave the flag set: it would block every
        // later profile reset.
        delete record;
        trace_output(&s_tracer, 4, 1, 0, trace_string("service change to %d not posted\n", serviceIndex));
    }
    m_serviceChanging = false;
}

void QuoltDsmcc::serviceChangingMessageReceived(ServiceChangingMessage* message) {
    if (!message) return;
    DsmccSession* session = nullptr;
    {
        ZidadMutexLock lock(m_mainMutex);
        if (DsmccSession* old = serviceSession()) {
            old->configure(message->options);
            m_database->deactivateSession(m_serviceSessionId);
            resetCache(nullptr);
            m_serviceSessionId = 0;
        }
        unsigned id = 0;
        if (!m_database->lookupSessionIdBySourceId(message->sourceId, id)) {
            id = createSessionFor(DsmccSessionDatabase::kViewedService, message->sourceId);
            m_serviceSessionId = id;
            session = m_database->lookupSession(id);
        }
        if (session) {
            session->configure(message->options);
            session->startSoftwareUpdateMonitor();
            session->setCurrentServiceIndex(message->serviceIndex);
            DIRU_DVBService service{-1, -1, -1, -1};
            if (m_host.siGetDVBService(message->serviceIndex, service)) session->setCurrentDvbService(service);
            else session->clearCurrentDvbService();
        }
    }
    if (session) session->transportStream().registerPmtObserver();
    {
        ZidadMutexLock lock(m_mainMutex);
        m_streamInterface->onServiceChanging();
        DsmccSession* current = serviceSession();
        m_streamInterface->setTransportStream(current ? &current->transportStream() : nullptr);
    }
    delete message;
    m_changeDone.signal();
}

int QuoltDsmcc::suspendFiltering(int sourceId) {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = sessionOf(sourceId);
    return session ? session->suspendFiltering() : 0;
}

bool QuoltDsmcc::isFilteringSuspended(int sourceId) {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = sessionOf(sourceId);
    return session && session->transportStream().isFilteringSuspended();
}

int QuoltDsmcc::resumeFiltering(int sourceId) {
    ZIDAD_Message message{{kResumeFiltering, uintptr_t(unsigned(sourceId)), 0}};
    return m_controlQueue.sendMessage(message, 0) ? 1 : 0;
}

void QuoltDsmcc::resumeFilteringReceived(int sourceId) {
    unsigned id = 0;
    if (m_database->lookupSessionIdBySourceId(sourceId, id)) resumeFilteringBySession(id);
}

void QuoltDsmcc::resumeFilteringBySession(unsigned sessionId) {
    DsmccSession* session = m_database->lookupSession(sessionId);
    if (session) session->resumeFiltering();
}

void QuoltDsmcc::searchForMhegBootApp(const char* name) {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = serviceSession();
    if (!session) return;
    AnyDsmccFileAccess* accessor = fileAccessor();
    if (accessor && accessor->searchBootApplication(name)) return;
    session->configure(DsmccCarouselSelectionOptions(DsmccCarouselSelectionOptions::kUkMheg, 0, false, false, 0));
    session->searchForMhegBootApp();
}

bool QuoltDsmcc::getNetworkBootInfo(unsigned& length, unsigned char*& data) {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = serviceSession();
    return session && session->getNetworkBootInfo(length, data);
}

bool QuoltDsmcc::getMhegBootPid(unsigned& pid) {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = serviceSession();
    return session && session->transportStream().getBootPid(pid);
}

void QuoltDsmcc::useDsmccForMhegFileSystem(bool value) {
    if (m_usesMhegFileSystem.exchange(value) != value) resetForProfileChange();
}

void QuoltDsmcc::resetForProfileChange() {
    int source = -1, index = -1;
    {
        ZidadMutexLock lock(m_mainMutex);
        DsmccSession* session = serviceSession();
        if (!session || m_serviceChanging) return;
        source = session->sourceId();
        index = session->currentServiceIndex();
    }
    serviceChanging(source, index, &m_defaultOptions, true);
}

void QuoltDsmcc::doHouseKeeping() {
    m_housekeepingRuns.fetch_add(1);
    ZIDAD_Time_t now = StepClock::instance().now();
    // The due flags are the sessions' own, which clients' threads read under the main mutex too.
    ZidadMutexLock lock(m_mainMutex);
    if (m_database->anyHouseKeepingNeeded(now)) m_database->doHouseKeeping(now);
}

void QuoltDsmcc::visitCache(DSMCC_Visitor& visitor) { m_database->visitCache(visitor); }

void QuoltDsmcc::setCarouselToTargetedMode() { m_database->setCarouselToTargetedMode(); }

void QuoltDsmcc::resetCache(Carousel* carousel) {
    if (carousel) carousel->clearCarousel(0);
    m_cache.Reset();
}

bool QuoltDsmcc::getSessionToDump(DsmccTransportStream** stream, Carousel** carousel) {
    unsigned id = 0;
    if (!m_database->firstActiveSessionId(id)) return false;
    DsmccSession* session = m_database->lookupSession(id);
    if (!session) return false;
    if (stream) *stream = &session->transportStream();
    if (carousel) *carousel = &session->carousel();
    return true;
}

// The carousel of another service of the multiplex: the current PMT information goes, so the new
// service's PMT mounts its carousel afresh even when it lists the same streams.
bool QuoltDsmcc::mountNewCarouselLocked(DsmccSession& session, DIRU_DVBService service,
                                        const DsmccCarouselSelectionOptions& options) {
    const DIRU_DVBService& current = session.currentDvbService();
    if (service.transportStreamId != 0 && service.transportStreamId != current.transportStreamId) return false;
    service.transportStreamId = current.transportStreamId;
    int index = -1;
    if (!m_host.siGetDVBServiceIndex(&service, &index)) return false;
    if (session.matchCarousel(index, options)) return true;
    session.transportStream().cancelAllFilters(session.serviceLevelSignal());
    session.carousel().clearCarousel(0);
    session.clearActivePmt();
    session.configure(options);
    session.setCurrentServiceIndex(index);
    session.setCurrentDvbService(service);
    session.transportStream().requestPmtForService(service.serviceId);
    return true;
}

bool QuoltDsmcc::mountNewCarousel(DIRU_DVBService service, const DsmccCarouselSelectionOptions& options) {
    bool mounted = false;
    {
        ZidadMutexLock lock(m_mainMutex);
        DsmccSession* session = serviceSession();
        mounted = session && mountNewCarouselLocked(*session, service, options);
    }
    runDeferredCloses();
    return mounted;
}

// A file of another carousel: that carousel by its id, the running application kept; the request
// waits on the new carousel's list for the carousel it names.
bool QuoltDsmcc::mountNewCarousel(FileRequest& request) {
    bool mounted = false;
    {
        ZidadMutexLock lock(m_mainMutex);
        DsmccSession* session = serviceSession();
        mounted = session && mountNewCarouselInternal(*session, request);
    }
    runDeferredCloses();
    return mounted;
}

bool QuoltDsmcc::mountNewCarouselInternal(DsmccSession& session, FileRequest& request) {
    const unsigned wanted = request.getCarouselId();
    const DsmccCarouselSelectionOptions options(DsmccCarouselSelectionOptions::kCarouselId, int(wanted), true, false, 0);
    if (!mountNewCarouselLocked(session, request.getDvbService(), options)) return false;
    session.carousel().addFileToWantedList(request);
    request.setCarouselId(wanted);
    request.setServiceIndex(session.currentServiceIndex());
    return true;
}

bool QuoltDsmcc::registerObserver(AnyDsmccObserver& observer) {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = serviceSession();
    return session && session->registerObserver(observer);
}

bool QuoltDsmcc::unregisterObserver(AnyDsmccObserver& observer) {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = serviceSession();
    return session && session->unregisterObserver(observer);
}

bool QuoltDsmcc::camApplicationAvailable(const char* name, SolvaneMHEGProfile) {
    mhegSendBootAppAvailabilityMessage("CI:", name ? name : "", kCamServiceIndex);
    m_camAppRunning = true;
    return true;
}

void QuoltDsmcc::camApplicationNotAvailable() {
    if (!m_camAppRunning.exchange(false)) return;
    mhegTerminateApplication(false, false);
    searchForMhegBootApp(nullptr);
}

bool QuoltDsmcc::startOadScan(int sourceId, DsmccOadClient* client) {
    DsmccSession* session = nullptr;
    {
        ZidadMutexLock lock(m_mainMutex);
        if (downloadSession()) return false;
        unsigned existing = 0;
        if (m_database->lookupSessionIdBySourceId(sourceId, existing)) {
            const bool wasService = existing == m_serviceSessionId;
            if (wasService) {
                if (usingDsmccForMhegFileSystem()) mhegTerminateApplication(true, false);
                m_serviceSessionId = 0;
            }
            m_database->deactivateSession(existing);
            resetCache(nullptr);
            m_downloadSessionId = createSessionFor(DsmccSessionDatabase::kOadScan, sourceId);
            if (!wasService) return false;
        } else {
            m_downloadSessionId = createSessionFor(DsmccSessionDatabase::kOadScan, sourceId);
        }
        session = downloadSession();
        if (!session) {
            m_downloadSessionId = 0;
            return false;
        }
        session->setOadClient(client);
        session->setDownloadState(true);
    }
    resumeFilteringReceived(sourceId);
    ZidadMutexLock lock(m_mainMutex);
    session->startSoftwareUpdateMonitor();
    session->sendDownloadDvbService();
    return true;
}

void QuoltDsmcc::stopOadScan() {
    ZidadMutexLock lock(m_mainMutex);
    if (m_downloadSessionId == 0) return;
    m_database->deactivateSession(m_downloadSessionId);
    resetCache(nullptr);
    m_downloadSessionId = 0;
}

bool QuoltDsmcc::isDownloadInProgress() {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = downloadSession();
    return session && session->downloadInProgress();
}

bool QuoltDsmcc::isEnhancedCarouselMounted() {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = downloadSession();
    return session && session->carousel().getMountedCarouselTypeID() == 2;
}

bool QuoltDsmcc::startOadPmtScan() {
    DsmccSession* session = nullptr;
    {
        ZidadMutexLock lock(m_mainMutex);
        session = downloadSession();
    }
    return session && session->transportStream().registerPmtObserver();
}

void QuoltDsmcc::startOadCaching(const unsigned char* pmtSection, unsigned length, int bootPid) {
    if (!pmtSection || length < 3 || !downloadSession()) return;
    const unsigned sectionLength = ((unsigned(pmtSection[1]) & 0x0Fu) << 8) | pmtSection[2];
    if (sectionLength == 0) return;
    // The copy covers the whole section only when the caller's length does; a section that claims
    // more than it was given is dropped.
    if (sectionLength + 3 > length) {
        trace_output(&s_tracer, 4, 1, 0, trace_string("OAD PMT of %u bytes claims %u: dropped\n", length, sectionLength + 3));
        return;
    }
    OadBootInfo* info = new (std::nothrow) OadBootInfo;
    if (!info) return;
    info->pmt.assign(pmtSection, pmtSection + sectionLength + 3);
    info->bootPid = bootPid;
    ZIDAD_Message message{{kStartOadCaching, reinterpret_cast<uintptr_t>(info), 0}};
    if (!m_sectionQueue.sendMessage(message, 0)) delete info;
}

void QuoltDsmcc::stopOadCaching() {
    ZIDAD_Message message{{kStopOadCaching, 0, 0}};
    m_sectionQueue.sendMessage(message, 0);
}

void QuoltDsmcc::startOadCachingReceived(OadBootInfo* info) {
    std::unique_ptr<OadBootInfo> owned(info);
    DsmccSession* session = downloadSession();
    if (!owned || !session || !session->downloadInProgress()) return;
    stopOadCachingReceived();
    session->setOadBootPid(unsigned(owned->bootPid));
    resumeFilteringBySession(m_downloadSessionId);
    session->processPmtForCurrentService(owned->pmt);
}

void QuoltDsmcc::stopOadCachingReceived() {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = downloadSession();
    if (!session) return;
    session->clearActivePmt();
    session->transportStream().clearAllPmts();
    session->clearNetworkBootInfo();
    resetCache(&session->carousel());
}

bool QuoltDsmcc::mhegEnabled() const { return m_mheg.mhegEnabled(); }

bool QuoltDsmcc::targetSpecificModules() const { return m_host.dsmccTargetSpecificModules() != 0; }

void QuoltDsmcc::mhegTerminateApplication(bool flag1, bool flag2) { m_mheg.terminateApplication(flag1, flag2); }

void QuoltDsmcc::mhegNetworkBootInfo(int action) { m_mheg.networkBootInfo(action); }

void QuoltDsmcc::mhegSendBootAppAvailabilityMessage(const char* source, const char* path, int serviceIndex) {
    m_mheg.bootApplicationAvailable(source, path, serviceIndex);
}

void QuoltDsmcc::mhegSendNotifyMhegAvailable(int value) {
    m_mheg.notifyMhegAvailable(value);
    m_availability.report(value);
}

void QuoltDsmcc::mhegGotDataService(int serviceIndex) { m_mheg.gotDataService(serviceIndex); }

void QuoltDsmcc::mhegNonDestructiveTuneOK() { m_mheg.nonDestructiveTuneOK(); }
